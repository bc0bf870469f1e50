// The location sheet of the technical plan: the coordinates of one building block, its lowest and
// highest heights, its points on other objects' boundaries, and one block of 21 rows per parking
// space (distances from the marks, side lengths, the marks' coordinates).

#include "common/lists.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/zadachi_points.h"
#include "model/buildings/flat.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"
#include "reports/technical_plan/sheet_cells.h"
#include "reports/technical_plan/ved_tp.h"

namespace VedTP {

namespace {

using Points = OrderedCollection<std::shared_ptr<tavTochka>>;

void MergeBordered(office::Sheet* sheet, const char* first, const char* last, int row) {
    cells::Merge(sheet, first, last, row, true);
}

void LocationGrid(office::Sheet* sheet, int firstRow, int lastRow) { cells::Grid(sheet, firstRow, "K", lastRow); }

// A row of a distance table inserted below row: A from, D to, H the distance (a number shown with
// its decimals, or the text typed).
void AddDistanceRow(office::Sheet* sheet, int& row, const QString& from, const QString& to, const QVariant& distance,
                    int decimals) {
    ++row;
    Servis::InsertRows(sheet, row, 1, false);
    MergeDistanceRowCells(sheet, row);
    Servis::SetCellValue(sheet, row, 1, from);
    Servis::SetCellValue(sheet, row, 4, to);
    tavOffice::SetCellNumber(sheet, row, 8, distance, decimals);
}

// After a distance table begun below start: the spare row goes and the grid is drawn, or the row
// moves onto the spare row.
void CloseDistanceTable(office::Sheet* sheet, int& row, int start) {
    if (start < row) {
        Servis::DeleteRow(sheet, row + 1);
        LocationGrid(sheet, start, row);
    } else {
        ++row;
    }
}

// One parking space's block from its designation row r.
void FillParkingBlock(office::Sheet* sheet, int& r, tavFlat& record, const tavPolygon* skpContour) {
    Points used;
    Servis::SetCellText(sheet, r, 5, record.Obozn(false, false));
    const std::shared_ptr<tavPolygon> own = record.PolMM.lock();
    // Distances from the marks to every point of the parking space.
    if (record.strMetki.size() > 2 && own) {
        r += 4;
        const int t = r;
        const auto& marks = Servis::project().collMetkiTochki;
        for (const QString& item : record.strMetki.split(u'\r')) {
            const std::shared_ptr<tavTochka>* found = marks.Find(item);
            if (!found || !*found) {
                Servis::SetCellValue(sheet, r + 1, 1, Servis::TextAfterSlash(item));
                continue;
            }
            tavTochka& mark = **found;
            if (!used.Find(item)) used.Add(*found, item);
            for (const auto& point : *own->objTochki)
                AddDistanceRow(sheet, r, mark.Name(), point->Name(), Zadachi::RasstDirrRound(mark, *point, true, true), 2);
        }
        CloseDistanceTable(sheet, r, t);
    } else {
        r += 5;
    }
    // Side lengths of its own contour, or the distances typed for a parking space without one.
    if (own) {
        r += 3;
        const int t = r;
        const qsizetype n = own->objTochki->Count();
        for (qsizetype v = 1; v <= n; ++v)
            AddDistanceRow(sheet, r, own->objTochki->Item(v)->Name(), own->objTochki->Item(v % n + 1)->Name(),
                           own->Rasst(v, true), tavOffice::RoundingDecimals());
        CloseDistanceTable(sheet, r, t);
    } else if (!Servis::StringToColl2DRows(record.strDist, QStringLiteral("\r"), QStringLiteral("\t")).isEmpty()) {
        r += 3;
        const int t = r;
        for (const QStringList& cells : Servis::StringToColl2DRows(record.strDist, QStringLiteral("\r"), QStringLiteral("\t"))) {
            if (cells.join(QString()).trimmed().isEmpty()) continue;
            AddDistanceRow(sheet, r, cells.value(0), cells.value(1), cells.value(2), 2);
        }
        CloseDistanceTable(sheet, r, t);
    } else {
        r += 4;
    }
    // The coordinates of the marks used and of the other points.
    if (used.isEmpty()) {
        r += 12;
        return;
    }
    AddMarkPointRows(sheet, used, skpContour, r, false);
    AddMarkPointRows(sheet, used, skpContour, r, true);
    r += 2;
}

}  // namespace

void MergeDistanceRowCells(office::Sheet* sheet, int row) {
    MergeBordered(sheet, "A", "C", row);
    MergeBordered(sheet, "D", "G", row);
    MergeBordered(sheet, "H", "K", row);
}

void AddMarkPointRows(office::Sheet* sheet, const Points& points, const tavPolygon* skpContour, int& row, bool notMark) {
    const int headerEnd = row + 4;
    row = headerEnd;
    for (const auto& point : points) {
        if (point->IsNotMetka != notMark) continue;
        ++row;
        Servis::InsertRows(sheet, row, 1, false);
        MergeBordered(sheet, "A", "B", row);
        MergeBordered(sheet, "C", "D", row);
        MergeBordered(sheet, "E", "G", row);
        MergeBordered(sheet, "H", "K", row);
        Servis::SetCellValue(sheet, row, 1, point->Name());
        Servis::SetCellValue(sheet, row, 3, point->X2_2str(0));
        Servis::SetCellValue(sheet, row, 5, point->Y2_2str(0));
        Servis::SetCellValue(sheet, row, 8, point->SKPtoDoc(skpContour, false));
    }
    if (row == headerEnd) {
        ++row;
        return;
    }
    MergeBordered(sheet, "A", "K", row + 2);
    Servis::DeleteRow(sheet, row + 1);
    LocationGrid(sheet, headerEnd, row);
}

void FillLocationSheet(TPReport& report, office::Sheet* sheet, int b) {
    int r = 9;
    const tavPolygon* skpContour = nullptr;
    if (Servis::IsTPMM()) {
        r = 21;
    } else {
        tavOKS& block = *Servis::project().collOKS->Item(b);
        skpContour = block.FirstPolygon.get();
        qint32 zones = 1, zone = 0;
        block.GetZones(zones, zone);
        AddOksKoorRows(sheet, block, r, 9, zones, zone, false, false);
        bool heights = false;
        block.KalkMaxMinH(heights);
        Servis::SetCellValue(sheet, r + 2, 9, block.Hmin());
        Servis::SetCellValue(sheet, r + 3, 9, block.Hmax());
        r += 8;
        if (block.IsKNcross()) {
            AddOksKoorRows(sheet, block, r, r, zones, zone, true, false);
            r += 2;
        } else {
            r += 3;
        }
    }
    const auto& records = *report.MMColl;
    const qsizetype n = records.Count();
    for (qsizetype i = 1; i <= n; ++i) {
        // The next block copied from this one while it is still empty.
        if (i < n) reports::CopyBlock(sheet, r - 1, 21, r + 20);
        FillParkingBlock(sheet, r, *records.Item(i), skpContour);
    }
    Servis::SelectCell(sheet, 3, 1);
}

}  // namespace VedTP
