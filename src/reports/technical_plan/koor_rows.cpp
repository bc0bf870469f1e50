// The coordinate tables of buildings: one block's contours once per coordinate zone, each contour's
// point rows in one of five layouts (the technical plan's full table and its table of points on
// other objects' boundaries, complex works' existing and new coordinates, the parts sheet's plain
// listing, the short table of objects without rights), and the inner contours below their outer one.

#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "model/services/old_data.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"
#include "reports/technical_plan/ved_tp.h"

namespace VedTP {

namespace {

QString Cell(const QString& column, int row) { return column + QString::number(row); }
QString Cell(int column, int row) { return tavOffice::LetterOfColumn(column) + QString::number(row); }

void MergeRange(office::Sheet* sheet, int firstColumn, int firstRow, int lastColumn, int lastRow, bool border = false) {
    Servis::MergeCells(sheet, Cell(firstColumn, firstRow), Cell(lastColumn, lastRow), border);
}

// The zone a contour's points are read in: 0 (their own coordinates) for the project's zone, and
// for the contour's own zone when it stores nothing for it.
int ZoneOf(const tavPolygon& contour, int zone) {
    if (zone <= 0 || zone == Servis::project().bytCoordZoneProject) return 0;
    if (zone == contour.CoordZone() && !contour.IsTochkiInZone(quint8(zone))) return 0;
    return zone;
}

QString TextOrDashIfZero(double value, const QString& text) { return value == 0 ? QStringLiteral("-") : text; }

// A coordinate of the point in the zone as a number of the reports' decimals, "-" when the point
// has none there (noted for the run's remarks under the contour's name).
void CoordinateCell(office::Sheet* sheet, int row, int column, const tavPolygon& contour, const tavTochka& point,
                    const QString& label, int zone, bool isX) {
    if (!reports::HasZoneCoordinates(point, zone)) {
        reports::ZoneGapRemarks::Note(zone, contour.Name, label);
        Servis::SetCellValue(sheet, row, column, QStringLiteral("-"));
        return;
    }
    tavOffice::SetCellNumber(sheet, row, column, isX ? point.X2(quint8(zone)) : point.Y2(quint8(zone)),
                             tavOffice::RoundingDecimals());
}

// The radius of a circle contour as a number, else "-".
QVariant Radius(const tavPolygon* contour) {
    if (!contour || !contour->IsTochki(false, true)) return QStringLiteral("-");
    return contour->r;
}

// Complex works: existing coordinates in C, D, E and new ones in F, G, H; a removed contour keeps
// its coordinates in the existing columns. Method, accuracy and formula from the merged contour.
void WriteComplexWorksRow(office::Sheet* sheet, int row, const tavPolygon& contour, const tavPolygon& source,
                          tavTochka& point, int zone) {
    const quint8 z = quint8(zone);
    const QString dash = QStringLiteral("-");
    if (point.IsNewKoord() && !reports::HasZoneCoordinates(point, zone))
        reports::ZoneGapRemarks::Note(zone, contour.Name, point.NameFullOKS());
    if (contour.IsDeleteKontur()) {
        Servis::SetCellValue(sheet, row, 3, TextOrDashIfZero(point.X2_2(z), point.X2_2str(z)));
        Servis::SetCellValue(sheet, row, 4, TextOrDashIfZero(point.Y2_2(z), point.Y2_2str(z)));
        tavOffice::SetCellNumber(sheet, row, 5, Radius(&contour), tavOffice::RoundingDecimals());
        for (int column : {6, 7, 8}) Servis::SetCellValue(sheet, row, column, dash);
    } else {
        Servis::SetCellValue(sheet, row, 3, TextOrDashIfZero(point.Xold(), point.Xold_2str()));
        Servis::SetCellValue(sheet, row, 4, TextOrDashIfZero(point.Yold(), point.Yold_2str()));
        const auto old = contour.PolSmegOld();
        tavOffice::SetCellNumber(sheet, row, 5, contour.IsTochki(false, true) && old ? Radius(old.get()) : QVariant(dash),
                                 tavOffice::RoundingDecimals());
        Servis::SetCellValue(sheet, row, 6, TextOrDashIfZero(point.X2_2(z), point.X2_2str(z)));
        Servis::SetCellValue(sheet, row, 7, TextOrDashIfZero(point.Y2_2(z), point.Y2_2str(z)));
        tavOffice::SetCellNumber(sheet, row, 8, Radius(&contour), tavOffice::RoundingDecimals());
    }
    Servis::SetCellValue(sheet, row, 9, point.GeopointOpredToDoc(&source));
    Servis::SetCellValue(sheet, row, 10, point.SKPtoDoc(&source, false));
    tavOffice::SetCellTextSup(sheet, row, 11, point.FormulaToDoc(&source));
    tavOffice::AutoFitRow(sheet, row, false);
}

}  // namespace

void AddKonturKoorRows(office::Sheet* sheet, int& row, const std::shared_ptr<tavPolygon>& contour, int index,
                       const QString& lastColumn, int zone, bool knCross, QString& numberText, bool shortTable) {
    tavPolygon& X = *contour;
    const qsizetype n = X.objTochki ? X.objTochki->Count() : 0;
    const int first = row + 1;
    zone = ZoneOf(X, zone);
    qsizetype pointIndex = 0;
    if (index == 0 || shortTable) {
        // The plain listing of the parts sheet and the short table. A contour without points has
        // no point to close with: it gets no rows.
        const qsizetype rows = n == 0 ? 0 : (X.IsLine(true, true) ? n : n + 1);
        // The contour's rows inserted together: one at a time, each insert looked back over the
        // rows above it for merges to grow, and the table grew as the square of its contours' size.
        if (rows > 0) Servis::InsertRows(sheet, row + 1, int(rows), false);
        for (qsizetype j = 1; j <= rows; ++j) {
            tavTochka& pt = *X.objTochki->Item(j == n + 1 ? 1 : j);
            ++row;
            Servis::SetCellValue(sheet, row, 1, pt.NameFull(false));
            CoordinateCell(sheet, row, 2, X, pt, pt.NameFull(false), zone, true);
            CoordinateCell(sheet, row, 3, X, pt, pt.NameFull(false), zone, false);
            if (shortTable) {
                Servis::SetCellValue(sheet, row, 4, pt.GeopointOpredToDoc(&X));
                Servis::SetCellValue(sheet, row, 5, pt.SKPtoDoc(&X, false));
            } else {
                Servis::SetCellValue(sheet, row, 4, pt.SKPtoDoc(&X, false));
                Servis::SetCellValue(sheet, row, 6, QStringLiteral("-"));
            }
        }
        if (!shortTable && row >= first) {
            MergeRange(sheet, 5, first, 5, row);
            Servis::SetCellValue(sheet, first, 5, X.UndergroundText());
        }
    } else if (!knCross || X.IsKNcross(true, false, pointIndex)) {
        if (numberText.isEmpty()) numberText = tavOffice::TextOrDash(X.TempNumberKontur);
        const bool kkr = Servis::IsKKR();
        std::shared_ptr<tavPolygon> merged = kkr ? Servis::PolygonWithOldData(contour, false, false) : nullptr;
        const tavPolygon& P = merged ? *merged : X;
        const int zoneP = kkr ? ZoneOf(P, zone) : zone;
        const qsizetype available = P.objTochki ? P.objTochki->Count() : 0;
        // A construction drawn as a line or a point is not closed; nor is a contour without points.
        const qsizetype rows = n == 0 ? 0 : (X.IsConstruction(false, nullptr) ? n : n + 1);
        // The points that get a row, counted first so that their rows are inserted together.
        const auto takes = [&](qsizetype j, qsizetype& i) {
            i = j == n + 1 ? 1 : j;
            if (i > available) return -1;
            return knCross && !(P.objTochki->Item(i)->IsKNcross() && i == j) ? 0 : 1;
        };
        qsizetype taken = 0;
        for (qsizetype j = 1, i = 0, t = 0; j <= rows && (t = takes(j, i)) >= 0; ++j) taken += t;
        if (taken > 0) Servis::InsertRows(sheet, row + 1, int(taken), false);
        for (qsizetype j = 1, i = 0; j <= rows; ++j) {
            const int take = takes(j, i);
            if (take < 0) break;
            if (take == 0) continue;
            tavTochka& pt = *P.objTochki->Item(i);
            ++row;
            // The row's own merges first, while it is empty: nothing to measure for its height.
            if (!kkr && knCross) {
                MergeRange(sheet, 5, row, 6, row);
                MergeRange(sheet, 10, row, 11, row);
            } else if (!kkr) {
                MergeRange(sheet, 6, row, 7, row);
            }
            Servis::SetCellValue(sheet, row, 2, pt.NameFullOKS());
            if (kkr) {
                WriteComplexWorksRow(sheet, row, X, P, pt, zoneP);
                continue;
            }
            CoordinateCell(sheet, row, 3, X, pt, pt.NameFullOKS(), zone, true);
            CoordinateCell(sheet, row, 4, X, pt, pt.NameFullOKS(), zone, false);
            if (knCross) {
                Servis::SetCellValue(sheet, row, 5, pt.SKPtoDoc(&X, false));
                Servis::SetCellValue(sheet, row, 8, pt.H1str());
                Servis::SetCellValue(sheet, row, 9, pt.H2str());
                Servis::SetCellValue(sheet, row, 10, pt.KNcross());
            } else {
                tavOffice::SetCellNumber(sheet, row, 5, Radius(&X), tavOffice::RoundingDecimals());
                Servis::SetCellValue(sheet, row, 6, pt.SKPtoDoc(&X, false));
                Servis::SetCellValue(sheet, row, 10, pt.H1str());
                Servis::SetCellValue(sheet, row, 11, pt.H2str());
            }
        }
        if (row >= first) {
            MergeRange(sheet, 1, first, 1, row);
            Servis::SetCellValue(sheet, first, 1, numberText);
            if (!kkr) {
                if (knCross) MergeRange(sheet, 7, first, 7, row);
                else MergeRange(sheet, 8, first, 9, row);
                Servis::SetCellValue(sheet, first, knCross ? 7 : 8, X.UndergroundText());
            }
        }
    }
    // Inner contours, each under a caption row.
    if (!X.IsVnutrKonturs() || !X.VnutrKonturs) return;
    for (const auto& inner : *X.VnutrKonturs) {
        if (!inner || !inner->ToDoc) continue;
        if (knCross && !inner->IsKNcross(true, true, pointIndex)) continue;
        ++row;
        Servis::InsertRows(sheet, row, 1, false);
        const int caption = row;
        QString outerNumber = X.TempNumberKontur;
        AddKonturKoorRows(sheet, row, inner, index, lastColumn, zone, knCross, outerNumber, shortTable);
        Servis::MergeCells(sheet, Cell(QStringLiteral("A"), caption), Cell(lastColumn, caption), true);
        Servis::SetCellValue(sheet, caption, 1, QStringLiteral("внутренний контур"));
    }
}

void AddOksKoorRows(office::Sheet* sheet, tavOKS& block, int& row, int startRow, int zoneCount, int firstZone,
                    bool knCross, bool shortTable) {
    const QString lastColumn = shortTable ? QStringLiteral("E") : QStringLiteral("K");
    const qsizetype count = block.collPolygonsON.Count();
    const bool kkr = Servis::IsKKR();
    const int d = kkr ? 1 : 0;
    int zone = firstZone;
    for (int c = 1; c <= zoneCount; ++c) {
        if (c > 1) {
            if (shortTable) break;
            // The header block again below the rows of the zone before, for the next zone.
            reports::CopyBlock(sheet, startRow - 3 - d, d + 4, row + 1);
            const auto& zones = block.FirstPolygon->Zones;
            zone = zones && c <= zones->Count() ? zones->Item(c) : 0;
            row += d + 4;
        }
        if (!shortTable)
            Servis::SetCellValue(sheet, row - 3 - d, 3, zone == 0 ? QStringLiteral("-") : Servis::NumText(zone));
        qsizetype pointIndex = 0;
        for (qsizetype e = 1; e <= count; ++e) {
            const auto& contour = block.collPolygonsON.Item(e);
            QString number = count == 1 ? QStringLiteral("-")
                                        : tavOffice::TextOrDash(kkr ? contour->TempNumberKonturOnly
                                                                    : contour->TempNumberKontur);
            if (contour->NotIzmerValue() || (knCross && !contour->IsKNcross(true, true, pointIndex)) ||
                (kkr && contour->IsDeleteKontur() && contour->PolSmegNew()))
                continue;
            int heading = 0;
            if (count > 1) {
                heading = ++row;
                Servis::InsertRows(sheet, row, 1, false);
            }
            AddKonturKoorRows(sheet, row, contour, int(e), lastColumn, zone, knCross, number, shortTable);
            if (count > 1) {
                Servis::MergeCells(sheet, Cell(QStringLiteral("A"), heading), Cell(lastColumn, heading), true);
                Servis::SetCellValue(sheet, heading, 1, contour->TempNumberKontur.str());
            }
        }
    }
    if (row > startRow) {
        Servis::DeleteRow(sheet, row + 1);
        Servis::RangeGrid(sheet, Cell(QStringLiteral("A"), startRow), Cell(lastColumn, row));
    } else {
        ++row;
    }
}

}  // namespace VedTP
