// The map-plan's characteristics sheet: the object's name, its location, its area with the
// admissible discrepancy and the further information on the zone or boundary. The boundary
// description has the cells in column C, the map-plan in column D. Errors reach FillKPSheet.

#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/documents/doc_selectors.h"
#include "model/polygon/polygon.h"
#include "reports/map_plan/ved_kp.h"
#include "reports/office/office_layer.h"

namespace VedKP {

namespace {

// The area and its tolerance: hectares with two decimals for a map-plan of a million square
// metres or more, else whole square metres.
QString AreaText(double area, double tolerance, bool zone) {
    if (!zone && area >= 1000000) {
        auto ha = [](double v) {
            return Servis::PointToComma(QString::number(Servis::RoundBySetting(v / 10000, 2), 'f', 2)) + QStringLiteral("га");
        };
        return ha(area) + QStringLiteral(" ± ") + ha(tolerance);
    }
    auto m2 = [](double v) { return Servis::NumText(Servis::RoundBySetting(v, 0)) + QStringLiteral("кв.м."); };
    return m2(area) + QStringLiteral(" ± ") + m2(tolerance);
}

// The further information built from the object's first contour.
QString ContourInformation(const tavPolygon& c, quint8 kind) {
    QString e;
    if (kind == 0 || kind == 1) {
        if (tavOffice::IsTextFilled(c.NameZone)) e = QStringLiteral("Вид зоны: ") + c.NameZone + u'\n';
        e += QStringLiteral("Номер зоны: ") + c.NumberZone;
    }
    if (kind == 0 && c.ContentRestrictions.size() > 1) {
        if (!e.isEmpty()) e += u'\n';
        e += QStringLiteral("Содержание ограничений: ") + c.ContentRestrictions;
    }
    if (kind == 1 && c.PermittedUses.size() > 1) {
        const QStringList lines = c.PermitedToOld().split(u'\r', Qt::SkipEmptyParts);
        if (!lines.isEmpty()) {
            e = QStringLiteral("Виды разрешенного использования земельных участков:");
            for (const QString& line : lines) {
                const QStringList fields = line.split(u'\t');
                if (fields.size() > 1) e += u'\n' + fields[0] + u' ' + fields[1];
            }
        }
    }
    if (kind == 5) {
        if (!e.isEmpty()) e += u'\n';
        e += QStringLiteral("Наименование смежного субъекта Российской Федерации: \n") +
             QString(c.SubjectsBoundary).replace(u'\r', u'\n');
        e.replace(u'\t', u' ');
    }
    return e;
}

}  // namespace

void FillCharacteristics(office::Sheet* sheet) {
    const auto& p = Servis::project();
    const bool zone = Servis::IsOpisanieZone();
    const quint8 kind = p.bytObjectKP;
    const auto first = Servis::GetFirstKPContour();
    Servis::SetCellValue(sheet, 3, 1, ObjectNameText());
    // Location.
    QString location;
    if (p.objAddress && !p.objAddress->IsEmpty()) {
        if (!zone && (kind == 3 || kind == 4)) location = QStringLiteral("граница\n");
        location += tavOffice::TextOrDash(p.objAddress->StringToTxt(true, true, true, false, true));
        if (first && (kind == 0 || kind == 1) && first->AddressCollDop)
            for (const auto& a : *first->AddressCollDop)
                if (a) location += u'\n' + a->StringToTxt();
    }
    if (zone) {
        Servis::SetCellValueFit(sheet, 10, 3, location);
    } else {
        const QString text = first ? (Servis::IsKPZone() ? first->Harakteristika : first->BoundaryText) : QString();
        if (tavOffice::IsTextFilled(text)) location += u'\n' + text;
        Servis::SetCellValue(sheet, 8, 4, tavOffice::TextOrDash(location));
    }
    // Area and tolerance; none written for an area of 0.
    double tolerance = 0;
    const double area = ObjectArea(tolerance);
    if (area != 0) Servis::SetCellValue(sheet, zone ? 11 : 9, zone ? 3 : 4, AreaText(area, tolerance, zone));
    // Further information: the conclusion of a boundary description, else from the first contour.
    QString information = zone ? tavOffice::TextOrDash(p.strPZ) : QString();
    if (!tavOffice::IsTextFilled(information) && first) {
        const QString built = ContourInformation(*first, kind);
        if (kind != 2 && kind != 3 && kind != 4 && kind != 6) information = built;
    }
    const int r0 = zone ? 12 : 10;
    int r = r0;
    Servis::SetCellLongText(sheet, information, r, zone ? 3 : 4, zone ? 3 : 5, zone ? 3 : 5);
    if (r > r0) {
        Servis::MergeCells(sheet, QStringLiteral("A%1").arg(r0), QStringLiteral("A%1").arg(r), false, false);
        if (zone) Servis::MergeCells(sheet, QStringLiteral("B%1").arg(r0), QStringLiteral("B%1").arg(r), false, false);
        else Servis::MergeCells(sheet, QStringLiteral("B%1").arg(r0), QStringLiteral("C%1").arg(r), false, true);
    }
}

}  // namespace VedKP
