// The building sheets of complex works ("ОКСы", and "ОКСыИсправляемые" for the objects whose
// registry error is corrected), one block of rows per building block, and the agreement act
// ("Согласования"), one pair of rows per stretch of boundary shared with a neighbour.

#include "common/lists.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/buildings/oks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "reports/complex_works/kkr_common.h"
#include "reports/complex_works/ved_kkr.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/ved_tp.h"

namespace VedKKR {

namespace {

QString KindName(const tavPolygon& contour) {
    quint8 kind = contour.TP;
    return Servis::OKSKindName(kind, false);
}

// The neighbour's details in the act: name, kind of right with its documents, address, e-mail.
QString NeighbourDetails(const tavSmegnik& g) {
    // The documents one to a line (their text ends with blanks where a field is empty).
    QStringList lines;
    for (const QString& line : g.Docs().split(u'\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    const QString documents = lines.join(u'\n');
    QString right = g.VidPrava;
    if (!right.isEmpty() && !documents.isEmpty()) right += QStringLiteral(". ");
    QString text = g.Name + QStringLiteral("\nВид права: ") + right + documents + QStringLiteral("\nАдрес: ") + g.Propiska;
    if (tavOffice::IsTextFilled(g.Email)) text += QStringLiteral("\nE-mail: ") + g.Email;
    return text;
}

const tavSmegnik* FindNeighbour(const QString& name) {
    for (const auto& g : Servis::project().collSmegniki)
        if (g && g->NameToList() == name) return g.get();
    return nullptr;
}

}  // namespace

void FillOKSSheet(office::Sheet* sheet, bool corrections) {
    const int h = corrections ? 9 : 19;
    const auto& p = Servis::project();
    const qsizetype n = p.collOKS ? p.collOKS->Count() : 0;
    kkr::Progress progress(n);
    office::Sheet* same = nullptr;
    int r = 3;
    for (qsizetype i = 1; i <= n; ++i) {
        tavOKS& b = *p.collOKS->Item(i);
        if (b.IsErrors() == corrections && b.FirstPolygon) {
            Servis::CopyRows(sheet, r, r + h, r + h + 1, same);
            const tavPolygon& f = *b.FirstPolygon;
            if (corrections) {
                Servis::SetCellValue(sheet, r + 1, 8, b.KNorObozn());
                r += 6;
            } else {
                Servis::SetCellValue(sheet, r + 1, 10, KindName(f));
                Servis::SetCellValue(sheet, r + 2, 10, b.KNorObozn());
                r += 7;
            }
            qint32 zones = 1, zone = 0;
            b.GetZones(zones, zone);
            VedTP::AddOksKoorRows(sheet, b, r, r, zones, zone, false, false);
            if (!corrections) {
                Servis::SetCellValue(sheet, r + 1, 11, b.KNorObozn());
                Servis::SetCellValue(sheet, r + 4, 9, KindName(f));
                VedTP::OldNumbersText(sheet, f.OldNumbersOKS, r - 3);
                Servis::SetCellText(sheet, r + 6, 9, tavOffice::TextComma(f.Parent_CadastralNumbers));
                Servis::SetCellText(sheet, r + 7, 9, tavOffice::TextComma(f.Kvartal));
                const auto a = f.AddresOrProject();
                if (a->IsAddress) {
                    Servis::SetCellText(sheet, r + 8, 9, a->StringToTxt(true));
                } else {
                    Servis::SetCellText(sheet, r + 9, 9, a->StringToTxt(false));
                    Servis::SetCellText(sheet, r + 10, 9, a->Other);
                }
            }
            if (corrections) Servis::SetCellText(sheet, r + 2, 1, kkr::CharacteristicText(f));
            else Servis::SetCellText(sheet, r + 11, 9, kkr::CharacteristicText(f));
            r += corrections ? 3 : 12;
        }
        progress.Step(i);
    }
    // The copy no block used (with none, the template's own block).
    Servis::DeleteRows(sheet, r, r + h);
    Servis::SelectCell(sheet, 2, 1);
}

bool IsDisputedStretch(const tavPolygon& contour, const tavSmegnik& neighbour) {
    const auto& points = *contour.objTochki;
    const qsizetype n = points.Count();
    qsizetype from = 0;
    for (qsizetype i = 1; i <= n && from == 0; ++i)
        if (points.Item(i)->NameFull() == neighbour.strFrom) from = i;
    if (from == 0) return false;
    if (points.Item(from)->LandDispute) return true;
    // From the next point round past the last one back to the first point of the stretch.
    for (qsizetype k = 1; k < n; ++k) {
        const tavTochka& pt = *points.Item((from + k - 1) % n + 1);
        if (pt.NameFull() == neighbour.strTo) return false;
        if (pt.LandDispute) return true;
    }
    return false;
}

void FillAgreementSheet(office::Sheet* sheet) {
    const auto& p = Servis::project();
    Servis::SetCellTextLines(sheet, 2, 1, tavOffice::TextOrDash(p.strKvartalKKR));
    const qsizetype count = p.collPolygons.Count();
    kkr::Progress progress(count);
    office::Sheet* same = nullptr;
    int r = 7, n = 0;
    for (qsizetype i = 1; i <= count; ++i) {
        const tavPolygon& c = *p.collPolygons.Item(i);
        const bool parcel = c.TipPod == 0 || c.TipPod == 2 || c.TipPod == 5 || c.TipPod == 7;
        if (c.ToDoc && parcel && !c.SmegnikiClip.isEmpty()) {
            for (const QStringList& fields :
                 Servis::StringToColl2DRows(c.SmegnikiClip, QStringLiteral("\r"), QStringLiteral("\t"))) {
                tavSmegnik s;
                s.Name = fields.value(2);
                s.strFrom = Servis::TextBeforeBracket(fields.value(0));
                s.strTo = tavOffice::TextOrDash(Servis::TextBeforeBracket(fields.value(1)));
                // The template's two entry rows, copied above themselves.
                Servis::InsertRows(sheet, r, 2, true);
                Servis::CopyRows(sheet, r + 2, r + 3, r, same);
                Servis::SetCellValue(sheet, r, 1, ++n);
                QString points = s.PointFrom();
                if (tavOffice::IsTextFilled(s.strTo)) points += QStringLiteral(" - ") + s.PointTo();
                Servis::SetCellValue(sheet, r, 2, points);
                const bool disputed = IsDisputedStretch(c, s);
                Servis::SetCellValue(sheet, r, 3, disputed ? QStringLiteral("спорное") : QStringLiteral("согласовано"));
                Servis::SetCellValue(sheet, r, 4, c.OboznT(false, false, true));
                if (const tavSmegnik* g = FindNeighbour(s.Name)) {
                    Servis::SetCellValue(sheet, r + 1, 4, tavOffice::TextOrDash(g->KN));
                    if (disputed) Servis::SetCellValue(sheet, r + 1, 5, NeighbourDetails(*g));
                    tavOffice::AutoFitRow(sheet, r + 1, false);
                }
                r += 2;
            }
        }
        progress.Step(i);
    }
    if (n > 0) Servis::DeleteRows(sheet, r, r + 1);
    Servis::SelectCell(sheet, 1, 1);
}

}  // namespace VedKKR
