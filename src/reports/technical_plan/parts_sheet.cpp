// The parts sheet of the technical plan (a block of 14 rows per part, or the complex's one list of
// parts), the engineer's conclusion (once, or once per object) and the appendix's list of
// documents.

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/formulas.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/buildings/sub.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/sheet_cells.h"
#include "reports/technical_plan/ved_tp.h"

namespace VedTP {

namespace {

using cells::Blocks;

// Inserts the 14 rows of a new block below the one at base and copies the still empty block there.
void CopyPartBlock(office::Sheet* sheet, int base) {
    Servis::InsertRows(sheet, base + 14, 14, false);
    office::Sheet* source = nullptr;
    Servis::CopyRows(sheet, base, base + 13, base + 14, source);
}

// "номер на плане: 1; номер на плане: 2, кладовая; <description>"
QString LevelsText(const tavSub& part) {
    QString text;
    for (const auto& level : Servis::GetLevelsColl(part.Levels)) {
        if (!tavOffice::IsTextFilled(level->strNumberOnPlan)) continue;
        if (!text.isEmpty()) text += QStringLiteral("; ");
        text += QStringLiteral("номер на плане: ") + level->strNumberOnPlan;
        if (tavOffice::IsTextFilled(level->strDescription)) text += QStringLiteral(", ") + level->strDescription;
    }
    if (tavOffice::IsTextFilled(part.Description)) {
        if (!text.isEmpty()) text += QStringLiteral("; ");
        text += part.Description;
    }
    return text;
}

// The block of a part drawn as a contour, its header row at r; r comes back on the next block's.
void ContourPartBlock(office::Sheet* sheet, const std::shared_ptr<tavPolygon>& self, int decimals, int& r) {
    tavPolygon& part = *self;
    const int base = r - 6;
    CopyPartBlock(sheet, base);
    Servis::SetCellValue(sheet, base, 3, part.TempNumberKontur.str());
    const bool members = part.VneshKonturs && !part.VneshKonturs->isEmpty();
    if (members) {
        const auto& first = part.VneshKonturs->Item(1);
        first->TestZones();
        part.Zones = first->Zones;
    } else {
        part.TestZones();
    }
    std::vector<int> passes;
    if (part.CoordZone() != 0 && part.Zones && !part.Zones->isEmpty())
        for (quint8 z : *part.Zones) passes.push_back(z);
    else
        passes.push_back(0);
    for (size_t g = 0; g < passes.size(); ++g) {
        const int zone = passes[g];
        if (g > 0) {
            Servis::InsertRows(sheet, r + 1, 4, false);
            office::Sheet* source = nullptr;
            Servis::CopyRows(sheet, base + 3, base + 6, r + 1, source);
            r += 4;
        }
        Servis::SetCellValue(sheet, r - 3, 2, zone == 0 ? QStringLiteral("-") : Servis::NumText(zone));
        QString number;
        if (!members) {
            AddKonturKoorRows(sheet, r, self, 0, QStringLiteral("F"), zone, false, number, false);
            continue;
        }
        for (const auto& member : *part.VneshKonturs) {
            ++r;
            Servis::InsertRows(sheet, r, 1, false);
            const int caption = r;
            AddKonturKoorRows(sheet, r, member, 0, QStringLiteral("F"), zone, false, number, false);
            cells::Merge(sheet, "A", "F", caption, true);
            Servis::SetCellValue(sheet, caption, 1, member->TempNumberKontur.str());
        }
    }
    Servis::DeleteRow(sheet, r + 1);
    Servis::SetCellTextLines(sheet, r + 2, 1, part.SubDescription);
    PartListRow(sheet, r + 6, part.TempNumberKontur, part.Area, decimals, part.Harakteristika, 1, QString());
    r += 13;
}

// The block of a part without contour at r; r comes back on the next block's.
void RecordPartBlock(office::Sheet* sheet, const tavSub& part, int decimals, int& r) {
    const int base = r - 6;
    CopyPartBlock(sheet, base);
    Servis::SetCellValue(sheet, base, 3, part.Obozn2);
    const QString text = LevelsText(part);
    if (!text.isEmpty()) {
        Servis::SetCellValue(sheet, r + 3, 1, text);
        tavOffice::AutoFitRow(sheet, r + 3, true);
    }
    PartListRow(sheet, r + 7, part.Obozn2, part.Area, decimals, part.Encumbrance, 1, QString());
    r += 14;
}

// Every part the sheet lists, in its order: the contour parts of each block, then its record parts
// (of the premises when the plan is of premises). Only block index when it is above 0.
void ForEachPart(const TPReport& report, bool premisesPlan, int index,
                 const std::function<void(const std::shared_ptr<tavPolygon>&)>& contour,
                 const std::function<void(const tavSub&)>& record) {
    const qsizetype blocks = premisesPlan ? 1 : Blocks().Count();
    for (qsizetype n = 1; n <= blocks; ++n) {
        if (index > 0 && n != index) continue;
        if (premisesPlan) {
            for (const auto& flat : *report.FlatsColl) {
                if (flat->strSubsFlat.size() <= 1) continue;
                for (const auto& part : Servis::GetSubsColl(flat->strSubsFlat)) record(*part);
            }
            continue;
        }
        for (const auto& part : Blocks().Item(n)->collPolygonsSubs) contour(part);
        if (const auto& first = Blocks().Item(n)->FirstPolygon)
            for (const auto& part : Servis::GetSubsColl(first->Subs)) record(*part);
    }
}

QString ConclusionOf(int index) {
    if (index == 0) return Servis::project().strPZ;
    const auto& first = Blocks().Item(index)->FirstPolygon;
    return first ? first->Conclusion : QString();
}

}  // namespace

int AreaDecimals(double area) {
    for (int d = 0; d < 2; ++d)
        if (std::abs(Servis::RoundDecimal(area, d, true) - area) < 1e-9) return d;
    return 2;
}

void PartListRow(office::Sheet* sheet, int row, const QString& designation, double area, int decimals,
                 const QString& description, int number, const QString& prefix) {
    Servis::SetCellValue(sheet, row, 1, number);
    Servis::SetCellValue(sheet, row, 2, prefix.isEmpty() ? designation : prefix + u'\n' + designation);
    tavOffice::SetCellNumber(sheet, row, 3, area, decimals);
    cells::Merge(sheet, "D", "F", row);
    Servis::SetCellValue(sheet, row, 4, tavOffice::TextOrDash(description));
    tavOffice::AutoFitRow(sheet, row, true);
}

void FillParts(TPReport& report, office::Sheet* sheet, int index) {
    const bool premisesPlan = Servis::project().bytTipTP == 4;
    const qsizetype blocks = premisesPlan ? 1 : Blocks().Count();
    if (report.blnTPENK) {
        // One column of areas: all with the decimals of the finest of them ("48,75", "12,50", "8,00").
        int decimals = 0;
        for (qsizetype n = 1; n <= blocks; ++n) {
            const tavOKS& block = *Blocks().Item(n);
            for (const auto& part : block.collPolygonsSubs) decimals = std::max(decimals, AreaDecimals(part->Area));
            if (block.FirstPolygon)
                for (const auto& part : Servis::GetSubsColl(block.FirstPolygon->Subs))
                    decimals = std::max(decimals, AreaDecimals(part->Area));
        }
        int row = 17;
        for (qsizetype n = 1; n <= blocks; ++n) {
            const tavOKS& block = *Blocks().Item(n);
            const QString kn = block.KN();
            for (const auto& part : block.collPolygonsSubs) {
                Servis::InsertRows(sheet, row, 1, false);
                PartListRow(sheet, row, part->TempNumberKontur, part->Area, decimals, part->Harakteristika, row - 16, kn);
                ++row;
            }
            if (!block.FirstPolygon) continue;
            for (const auto& part : Servis::GetSubsColl(block.FirstPolygon->Subs)) {
                Servis::InsertRows(sheet, row, 1, false);
                PartListRow(sheet, row, part->Obozn2, part->Area, decimals, part->Encumbrance, row - 16, kn);
                ++row;
            }
        }
        if (row > 17) Servis::DeleteRows(sheet, row, row);
        Servis::SelectCell(sheet, 3, 1);
        return;
    }
    // Every part's table prints its area with the decimals of the finest area of the sheet.
    int decimals = 0;
    ForEachPart(
        report, premisesPlan, index,
        [&decimals](const std::shared_ptr<tavPolygon>& part) { decimals = std::max(decimals, AreaDecimals(part->Area)); },
        [&decimals](const tavSub& part) { decimals = std::max(decimals, AreaDecimals(part.Area)); });
    int r = 10;
    ForEachPart(
        report, premisesPlan, index,
        [&](const std::shared_ptr<tavPolygon>& part) { ContourPartBlock(sheet, part, decimals, r); },
        [&](const tavSub& part) { RecordPartBlock(sheet, part, decimals, r); });
    if (r > 10) Servis::DeleteRows(sheet, r - 6, r + 7);
    Servis::SelectCell(sheet, 3, 1);
}

void ConclusionCell(office::Sheet* sheet, int index, int row) {
    const QString text = tavOffice::TextLF(Servis::FormulaToSymbols(ConclusionOf(index)));
    Servis::SetCellValue(sheet, row, 1, text);
    tavOffice::AutoFitRow(sheet, row, false);
}

void FillConclusion(office::Sheet* sheet, int index) {
    const auto& p = Servis::project();
    if (Servis::IsNewSchema() && !Servis::IsTPENK() && p.blnOKSConclusion) {
        for (qsizetype n = 1; n <= Blocks().Count(); ++n) {
            const auto& first = Blocks().Item(n)->FirstPolygon;
            const int used = first && tavOffice::IsTextFilled(first->Conclusion) ? int(n) : 0;
            if (n > 1) {
                office::Sheet* source = nullptr;
                Servis::CopyRows(sheet, 1, 4, int(4 * n - 3), source);
            }
            ConclusionCell(sheet, used, int(4 * n));
        }
        return;
    }
    ConclusionCell(sheet, index, 4);
}

void FillAppendix(office::Sheet* sheet, int index) {
    const auto documents = index > 0 && index <= Blocks().Count() && Blocks().Item(index)->FirstPolygon
                               ? Servis::GetDocumentsColl(4, Blocks().Item(index)->FirstPolygon->Documents)
                               : Servis::GetDocumentsColl(1);
    int row = 5, number = 0;
    for (const auto& document : documents) {
        if (!document->ToPril()) continue;
        ++row;
        Servis::InsertRows(sheet, row, 1, false);
        ++number;
        Servis::SetCellValue(sheet, row, 1, number);
        Servis::SetCellValueFit(sheet, row, 2, document->NameStringToTxt());
    }
    if (number == 0) return;
    Servis::DeleteRow(sheet, row + 1);
    Servis::RangeGrid(sheet, cells::At("A", 6), cells::At("B", row), false);
}

}  // namespace VedTP
