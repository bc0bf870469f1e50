#include "reports/complex_works/area_rows.h"

#include "common/numbers.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"

namespace VedKKR {

namespace {

QString At(const QString& column, int row) { return column + QString::number(row); }

// "(label) area±tolerance" of one contour of a single land use or a multi-contour parcel.
QString ContourLine(tavPolygon& owner, tavPolygon& contour, bool separator) {
    const bool ez = owner.isEZ();
    const QString label = ez ? contour.OboznT(false) : contour.MKnomer();
    return QStringLiteral("(") + label + QStringLiteral(")") + (separator ? QStringLiteral(" ") : QString()) +
           Servis::NumText(contour.TAVtoDoc(0)) + QStringLiteral("±") + Servis::NumText(contour.dopusk(ez ? 0 : 2));
}

}  // namespace

void AddAreaRows(office::Sheet* sheet, tavPolygon& parcel, int& r, int offset, int column, const QString& first,
                 const QString& second, const QString& third, const QString& fourth) {
    QString T = Servis::NumText(parcel.TAVtoDocMK(0)) + QStringLiteral("±") + Servis::NumText(parcel.DopuskMK());
    if ((parcel.isEZ() || parcel.IsMK()) && parcel.VneshKonturs) {
        const int N = int(parcel.VneshKonturs->Count());
        if (N > 20) {
            const int at = r + offset;
            Servis::InsertRows(sheet, at + 1, N, true);
            Servis::MergeCells(sheet, At(QStringLiteral("A"), at), At(QStringLiteral("A"), at + N), false, false);
            Servis::MergeCells(sheet, At(first, at), At(second, at + N), false, false);
            Servis::SetCellValue(sheet, at, column, T);
            for (const auto& q : *parcel.VneshKonturs) {
                ++r;
                Servis::MergeCells(sheet, At(third, r + offset), At(fourth, r + offset), false, false);
                Servis::SetCellValue(sheet, r + offset, column, ContourLine(parcel, *q, true));
                tavOffice::AutoFitRow(sheet, r + offset, false);
            }
            return;
        }
        for (const auto& q : *parcel.VneshKonturs) T += u'\n' + ContourLine(parcel, *q, true);
    }
    Servis::SetCellValue(sheet, r + offset, column, T);
}

}  // namespace VedKKR
