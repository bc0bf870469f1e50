// The point tables of contours and the catalogue rows, written into a sheet below a running row.

#include <cmath>
#include <vector>

#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/services/old_data.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"

namespace VedMP {

namespace {

QString Cell(const QString& column, int row) { return column + QString::number(row); }
QString Cell(int column, int row) { return tavOffice::LetterOfColumn(column) + QString::number(row); }

// The zone a contour's points are read in for the pass's zone: 0 (their own coordinates) for the
// project's zone, and for the contour's own zone when it stores nothing for it.
quint8 ZoneOf(const tavPolygon& contour, int zone) {
    if (zone <= 0 || zone == Servis::project().bytCoordZoneProject) return 0;
    if (zone == contour.CoordZone() && !contour.IsTochkiInZone(quint8(zone))) return 0;
    return quint8(zone);
}

QString CoordOrDash(double value, const QString& text) { return value == 0 ? QStringLiteral("-") : text; }

// The point's coordinate text in the zone, "-" when the point has none there (noted for the run's
// remarks under the contour's name).
QString ZoneCoord(const tavPolygon& contour, const tavTochka& pt, quint8 zone, bool isX) {
    if (!reports::HasZoneCoordinates(pt, zone)) {
        reports::ZoneGapRemarks::Note(zone, contour.Name, pt.Name().isEmpty() ? pt.NameOld() : pt.NameFullUch());
        return QStringLiteral("-");
    }
    return isX ? pt.X2_2str(zone) : pt.Y2_2str(zone);
}

// Existing and new coordinates of points that have a merged contour, or the plain layouts.
void WritePointRows(office::Sheet* sheet, int& row, const std::shared_ptr<tavPolygon>& contour, int zone,
                    const KoorFlags& f) {
    const bool kkr = Servis::IsKKR();
    const bool wantMerged = f.oldNew || (f.parts && f.partsOld);
    const bool pair = f.parts && !f.partsOld;
    std::shared_ptr<tavPolygon> merged = wantMerged ? Servis::PolygonWithOldData(contour, false, false) : nullptr;
    const tavPolygon& P = merged ? *merged : *contour;
    const quint8 zc = ZoneOf(*contour, zone);
    const quint8 zp = ZoneOf(P, zone);
    const qsizetype n = P.objTochki ? P.objTochki->Count() : 0;
    // A contour without points has no point to close its table with: it gets no rows.
    if (n == 0) return;
    const bool noMarkerNoAccuracy = Servis::settings().blnNoMZnoSKP;
    bool two = false;
    for (qsizetype i = 1; i <= n + 1; ++i) {
        const tavTochka& pt = *P.objTochki->Item(i <= n ? i : 1);
        row += two ? 2 : 1;
        two = false;
        Servis::InsertRows(sheet, row, 1, false);
        if (pair) {
            Servis::MergeCells(sheet, Cell(2, row), Cell(3, row));
            Servis::MergeCells(sheet, Cell(4, row), Cell(5, row));
        }
        Servis::SetCellValue(sheet, row, 1, pt.Name().isEmpty() ? pt.NameOld() : pt.NameFullUch());
        if (!merged && wantMerged) {
            Servis::SetCellValue(sheet, row, 2, pt.IsNew ? QStringLiteral("-") : ZoneCoord(*contour, pt, zc, true));
            Servis::SetCellValue(sheet, row, 3, pt.IsNew ? QStringLiteral("-") : ZoneCoord(*contour, pt, zc, false));
            Servis::SetCellValue(sheet, row, 4, ZoneCoord(*contour, pt, zc, true));
            Servis::SetCellValue(sheet, row, 5, ZoneCoord(*contour, pt, zc, false));
        } else if (!merged) {
            Servis::SetCellValue(sheet, row, 2, ZoneCoord(*contour, pt, zc, true));
            Servis::SetCellValue(sheet, row, pair ? 4 : 3, ZoneCoord(*contour, pt, zc, false));
        } else {
            if (pt.IsNewKoord() && !reports::HasZoneCoordinates(pt, zp))
                reports::ZoneGapRemarks::Note(zp, contour->Name, pt.Name().isEmpty() ? pt.NameOld() : pt.NameFullUch());
            Servis::SetCellValue(sheet, row, 4, CoordOrDash(pt.X2_2(zp), pt.X2_2str(zp)));
            Servis::SetCellValue(sheet, row, 5, CoordOrDash(pt.Y2_2(zp), pt.Y2_2str(zp)));
            const bool changed = (pt.Name() != pt.NameOld() || pt.IsNew) && pt.IsOldKoord() && pt.IsNewKoord();
            int oldRow = row;
            if (changed) {
                Servis::SetCellValue(sheet, row, 2, QStringLiteral("-"));
                Servis::SetCellValue(sheet, row, 3, QStringLiteral("-"));
                oldRow = row + 1;
                Servis::InsertRows(sheet, oldRow, 1, false);
                Servis::SetCellValue(sheet, oldRow, 1, pt.NameOld());
                Servis::SetCellValue(sheet, oldRow, 4, QStringLiteral("-"));
                Servis::SetCellValue(sheet, oldRow, 5, QStringLiteral("-"));
                if (kkr) {
                    const int first = f.oldNew ? 6 : 4;
                    Servis::SetCellValue(sheet, oldRow, first, QStringLiteral("-"));
                    Servis::SetCellValue(sheet, oldRow, first + 1, QStringLiteral("-"));
                    tavOffice::SetCellTextSup(sheet, oldRow, first + 2, QStringLiteral("-"));
                    tavOffice::AutoFitRow(sheet, oldRow, false);
                } else {
                    Servis::SetCellValue(sheet, oldRow, 6, QStringLiteral("-"));
                    Servis::SetCellValue(sheet, oldRow, 7, QStringLiteral("-"));
                }
                two = true;
            }
            Servis::SetCellValue(sheet, oldRow, 2, CoordOrDash(pt.Xold(), pt.Xold_2str()));
            Servis::SetCellValue(sheet, oldRow, 3, CoordOrDash(pt.Yold(), pt.Yold_2str()));
        }
        if (f.areaHeader || f.noHeader) continue;
        const bool dashAccuracy = pt.MZ() == u"-" && noMarkerNoAccuracy;
        if (kkr) {
            const bool none = pt.X2_2(zp) == 0 && pt.Y2_2(zp) == 0;
            const int method = f.oldNew ? 6 : 4;
            Servis::SetCellValue(sheet, row, method, none ? QStringLiteral("-") : pt.GeopointOpredToDoc(&P));
            Servis::SetCellValue(sheet, row, method + 1,
                                 none || dashAccuracy ? QStringLiteral("-") : pt.SKPtoDoc(&P, false));
            if (!f.noFormula)
                tavOffice::SetCellTextSup(sheet, row, method + 2, none ? QStringLiteral("-") : pt.FormulaToDoc(&P));
            if (!none) tavOffice::AutoFitRow(sheet, row, false);
        } else {
            const int accuracy = f.parts || f.oldNew ? 6 : 4;
            Servis::SetCellValue(sheet, row, accuracy, dashAccuracy ? QStringLiteral("-") : pt.SKPtoDoc(&P, false));
            Servis::SetCellValue(sheet, row, accuracy + 1, pt.MZ());
        }
    }
    if (two) ++row;
}

// A row inserted below row, merged across the table: the heading of an outer contour, or the
// empty separator before an inner one.
int MergedRow(office::Sheet* sheet, int& row) {
    ++row;
    Servis::InsertRows(sheet, row, 1, false);
    return row;
}

void MergeAcross(office::Sheet* sheet, int row, const QString& lastColumn) {
    Servis::MergeCells(sheet, Cell(QStringLiteral("A"), row), Cell(lastColumn, row), true);
}

void InnerContours(office::Sheet* sheet, int& row, const tavPolygon& owner, int zone, const QString& lastColumn,
                   const KoorFlags& f) {
    if (!owner.IsVnutrKonturs() || !owner.VnutrKonturs) return;
    for (const auto& inner : *owner.VnutrKonturs) {
        if (!inner || !inner->ToDoc) continue;
        const int h = MergedRow(sheet, row);
        AddKoorRows(sheet, row, inner, zone, f);
        MergeAcross(sheet, h, lastColumn);
    }
}

}  // namespace

void AddKoorRows(office::Sheet* sheet, int& row, const std::shared_ptr<tavPolygon>& contour, int zone,
                 const KoorFlags& flags) {
    WritePointRows(sheet, row, contour, zone, flags);
}

void AddKoorTable(office::Sheet* sheet, const std::shared_ptr<tavPolygon>& contour, int& row, int& templateRow,
                  int index, int& blockCounter, const QString& lastColumn, int blockHeight, const KoorFlags& f) {
    const bool kkr = Servis::IsKKR();
    office::Sheet* same = nullptr;
    // A further block: a copy of the template block below the rows written so far.
    if (blockCounter >= 1 || ((f.areaHeader || f.parts) && index > 1)) {
        if (blockHeight > 0) {
            Servis::InsertRows(sheet, row + 1, blockHeight, false);
            Servis::CopyRows(sheet, templateRow, templateRow + blockHeight - 1, row + 1, same);
        }
        if (f.oldNew) {
            Servis::RangeGrid(sheet, Cell(QStringLiteral("A"), row), Cell(QStringLiteral("G"), row + 1), true);
            templateRow = row + 1;
        }
        row += blockHeight;
    }
    ++blockCounter;

    // The zones of the table: those of the first outer contour for a multi-contour object.
    std::vector<int> zones;
    if (contour->VneshKonturs && contour->VneshKonturs->Count() > 0) {
        const auto& first = contour->VneshKonturs->Item(1);
        first->TestZones();
        contour->Zones = static_cast<std::shared_ptr<ZoneNumberList>>(first->Zones);
    } else {
        contour->TestZones();
    }
    if (contour->CoordZone() != 0 && !f.noHeader && !f.noFormula)
        for (const quint8 z : *contour->Zones) zones.push_back(z);
    if (zones.empty()) zones.push_back(0);

    // The scheme's area cell: whole square metres, the 2 raised.
    const auto areaText = [&] { return Servis::NumText(std::round(contour->TAVtoDocMK(0))) + QStringLiteral("м^2"); };
    if (!f.noHeader && !f.noFormula) {
        const int first = row - blockHeight + 1;
        if (f.areaHeader) {
            if (Servis::project().collPolygonsObr->Count() > 1)
                Servis::SetCellValue(sheet, row - 4, 3, contour->OboznT(true, true));
            tavOffice::SetCellTextSup(sheet, row - 3, 3, areaText());
        } else if (kkr) {
            Servis::SetCellValue(sheet, first, f.oldNew ? 8 : 4, contour->OboznT(true));
        } else {
            Servis::SetCellValue(sheet, f.oldNew ? first + 1 : first, 4, contour->OboznT(true));
        }
        if (!f.areaHeader)
            Servis::SetCellValue(sheet, f.oldNew && !kkr ? first + 2 : first + 1, 2,
                                 zones.front() == 0 ? QStringLiteral("-") : QString::number(zones.front()));
    }

    const bool outers = (contour->IsMK() || contour->isEZ()) && contour->VneshKonturs &&
                        contour->VneshKonturs->Count() > 0;
    for (size_t k = 0; k < zones.size(); ++k) {
        const int z = zones[k];
        if (k > 0) {
            // The block again without its title rows.
            const int skip = !kkr && f.oldNew ? 2 : 1;
            const int rows = blockHeight - skip;
            if (rows > 0) {
                Servis::InsertRows(sheet, row + 1, rows, false);
                Servis::CopyRows(sheet, templateRow + skip, templateRow + blockHeight - 1, row + 1, same);
            }
            Servis::SetCellValue(sheet, kkr && !f.oldNew ? row + 2 : row + 1, 2, QString::number(z));
            // The scheme's copy carries the area row of the template block, filled for the first
            // parcel: this parcel's area again.
            if (f.areaHeader && rows > 0)
                tavOffice::SetCellTextSup(sheet, row + 1, 3, areaText());
            row += std::max(rows, 0);
        }
        if (outers) {
            for (const auto& outer : *contour->VneshKonturs) {
                const int h = MergedRow(sheet, row);
                AddKoorRows(sheet, row, outer, z, f);
                MergeAcross(sheet, h, lastColumn);
                if (!f.noFormula) Servis::SetCellValue(sheet, h, 1, outer->OboznT(false, false, false));
                InnerContours(sheet, row, *outer, z, lastColumn, f);
            }
        } else {
            AddKoorRows(sheet, row, contour, z, f);
            InnerContours(sheet, row, *contour, z, lastColumn, f);
        }
    }
    if (f.noHeader) Servis::DeleteRow(sheet, row + 1);
}

void AddCatalogRows(office::Sheet* sheet, int& row, const tavPolygon& contour, int offset) {
    const qsizetype n = contour.objTochki ? contour.objTochki->Count() : 0;
    // Without points there is no point 1 to close the catalogue with.
    if (n == 0) return;
    for (qsizetype i = 1; i <= n + 1; ++i) {
        const tavTochka& pt = *contour.objTochki->Item(i <= n ? i : 1);
        ++row;
        Servis::InsertRows(sheet, offset + row, i <= n ? 2 : 1, false);
        Servis::SetCellValue(sheet, offset + row, 1, pt.NameFull(false));
        tavOffice::SetCellNumber(sheet, offset + row, 3, pt.X2(), tavOffice::RoundingDecimals());
        tavOffice::SetCellNumber(sheet, offset + row, 4, pt.Y2(), tavOffice::RoundingDecimals());
        if (i <= n) {
            ++row;
            tavOffice::SetCellNumber(sheet, offset + row, 2, contour.Rasst(i, true), tavOffice::RoundingDecimals());
        }
    }
}

QString KatZemliText(int row, int column) {
    const Array2D& table = Servis::settings().arrKatZemli;
    if (!table.IsDim()) return QString();
    if (row < 0 || row > table.Rows() - 1) row = 0;
    return table.At(row, column);
}

QString LandUseSizesText(const tavPolygon& contour) {
    const auto use = contour.LandUseOrProject();
    const QString min = tavOffice::NumberOrDash(use ? use->lngMin_Area : 0);
    const QString max = tavOffice::NumberOrDash(use ? use->lngMax_Area : 0);
    if (min == u"-" && max == u"-") return QStringLiteral("-");
    return min + u'\n' + max;
}

}  // namespace VedMP
