#include "reports/ved_podg.h"

#include "common/numbers.h"
#include "common/project_state.h"
#include "geometry/angle_texts.h"
#include "geometry/plane_geodesy.h"
#include "model/records/address.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "reports/office/office_layer.h"

namespace VedWord {

QString MakeVedPodg(const tavTochka& station, const tavTochka& orientation, const tavPolygon& contour) {
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString(), 2);
    if (!book) return QString();
    const int n = int(contour.objTochki->Count());
    const QString last = QString::number(n + 5);
    for (int r = 1; r <= 4; ++r)
        Servis::MergeCells(sheet, QStringLiteral("A%1").arg(r), QStringLiteral("C%1").arg(r));
    const auto& address = Servis::project().objAddress;
    Servis::SetCellValue(sheet, 1, 1, QStringLiteral("Ведомость вычисленных углов и длин линий"));
    Servis::SetCellValue(sheet, 2, 1, address ? address->StringToTxt(true, true, true) : QString());
    Servis::SetCellValue(sheet, 3, 1, QStringLiteral("Точка стояния: ") + station.NameFull());
    Servis::SetCellValue(sheet, 4, 1, QStringLiteral("Точка наведения: ") + orientation.NameFull());
    Servis::SetCellValue(sheet, 5, 1, QStringLiteral("Точка"));
    Servis::SetCellValue(sheet, 5, 2, QStringLiteral("Угол"));
    Servis::SetCellValue(sheet, 5, 3, QStringLiteral("Расстояние"));
    Servis::ScaleRowHeight(sheet, 2, 1.2);
    for (int i = 1; i <= n; ++i) {
        const tavTochka& p = *contour.objTochki->Item(i);
        Servis::SetCellValue(sheet, 5 + i, 1, p.NameFull());
        Servis::SetCellValue(sheet, 5 + i, 2, Zadachi::DegToDMS(Zadachi::UgolTochki(orientation, station, p), 0));
        tavOffice::SetCellNumber(sheet, 5 + i, 3, Servis::RoundBySetting(Zadachi::RasstDirr(station, p, true), 3), 3);
    }
    Servis::RangeBorders(sheet, QStringLiteral("A5"), QStringLiteral("C") + last, false, false, true, true, true);
    tavOffice::SetFontBold(sheet, QStringLiteral("A1"), QStringLiteral("C5"), 1);
    tavOffice::SetFontSize(sheet, QStringLiteral("A3"), QStringLiteral("C") + last, 9);
    tavOffice::SetHorAlign(sheet, QStringLiteral("A1"), QStringLiteral("C2"), 2);
    // A long address wraps within the table's width; its row grows to its lines when finished.
    tavOffice::SetWrapText(sheet, QStringLiteral("A2"), QStringLiteral("C2"), true);
    tavOffice::SetHorAlign(sheet, QStringLiteral("A3"), QStringLiteral("C") + last, 3);
    tavOffice::SetFontColor(sheet, QStringLiteral("A5"), QStringLiteral("C5"), 16777215);
    tavOffice::SetBackColor(sheet, QStringLiteral("A5"), QStringLiteral("C5"), 0);
    for (int c = 1; c <= 3; ++c) tavOffice::SetColumnWidth(sheet, c, 35);
    Servis::SelectCell(sheet, 2, 1);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace VedWord
