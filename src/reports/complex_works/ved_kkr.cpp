// The complex-works text part: its sections and sheets, the two entries (the whole text part, one
// section), and the title sheet with the blocks of the cadastral engineers.

#include "reports/complex_works/ved_kkr.h"

#include "common/dates.h"
#include "common/engineers.h"
#include "common/lists.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/records/document.h"
#include "model/documents/map_plan_area.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/records/record_lists.h"
#include "reports/complex_works/kkr_common.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "settings/global/coord_slots.h"

namespace VedKKR {

namespace {

using Workbook = std::unique_ptr<office::Workbook>;

constexpr int kSections = 7;

// What the whole text part reads to decide which sheets it deletes.
struct SectionCounts {
    qsizetype specified = 0, formed = 0, corrected = 0, blocks = 0, errorBlocks = 0;
};

SectionCounts CountSections() {
    const auto& p = Servis::project();
    SectionCounts c;
    c.specified = p.collPolygonsUtochn->Count();
    c.formed = p.collPolygonsObr->Count();
    c.corrected = p.collPolygonsUtochnApprox->Count();
    if (p.collOKS) {
        c.blocks = p.collOKS->Count();
        for (const auto& b : *p.collOKS)
            if (b && b->IsErrors()) ++c.errorBlocks;
    }
    return c;
}

std::function<bool(int)> Deletion() {
    const SectionCounts c = CountSections();
    return [c](int section) {
        switch (section) {
        case 1: return c.specified == 0;
        case 2: return c.formed == 0;
        case 3: return c.corrected == 0;
        case 4: return c.blocks == c.errorBlocks;
        case 5: return c.errorBlocks == 0;
        default: return false;
        }
    };
}

void FillSection(int section, office::Sheet* sheet) {
    switch (section) {
    case 0: FillTitleSheet(sheet); break;
    case 1: FillSpecifiedSheet(sheet, false); break;
    case 2: FillFormedSheet(sheet); break;
    case 3: FillSpecifiedSheet(sheet, true); break;
    case 4: FillOKSSheet(sheet, false); break;
    case 5: FillOKSSheet(sheet, true); break;
    case 6: FillAgreementSheet(sheet); break;
    default: break;
    }
}

const kkr::TextPart& Part() {
    static const kkr::TextPart part{kTemplateKKR, kSections, KKRSheetName,
                                    [](bool whole) {
                                        VedMP::CollectDocContours(whole, false);
                                        Servis::BuildOKSColl(false, true, true, false);
                                    },
                                    Deletion, FillSection};
    return part;
}

}  // namespace

QString KKRSheetName(int section) {
    static const char* const keys[kSections] = {"Титул", "Уточняемые",       "Образуемые",  "Исправляемые",
                                                "ОКСы",  "ОКСыИсправляемые", "Согласования"};
    if (section < 0 || section >= kSections) return QString();
    return QString::fromUtf8(keys[section]);
}

QString FillKKRSheet(int section, bool inWorkbook, Workbook& book) {
    return kkr::FillTextPartSheet(Part(), section, inWorkbook, book);
}

QString MakeKKR() { return kkr::MakeTextPart(Part()); }

// ---- Title

void FillEngineerBlock(office::Sheet* sheet, int engineer, int first) {
    kkr::WriteEngineer(sheet, engineer, first, kkr::EngineerCells{4, 7, 6, false, 9});
}

void FillTitleSheet(office::Sheet* sheet) {
    const auto& p = Servis::project();
    Servis::SetCellValue(sheet, 3, 1, tavOffice::TextOrDash(QString(p.strKvartalKKR).replace(u'\r', QStringLiteral(", "))));
    if (p.dateCadastral.isValid()) Servis::SetCellValue(sheet, 6, 5, Servis::DateText(p.dateCadastral) + QStringLiteral("г."));
    Servis::SetCellValue(sheet, 9, 1, Servis::ClientsToList2014());
    if (!p.strDocumentMapPlan.isEmpty()) Servis::SetCellValue(sheet, 11, 1, kkr::DocumentText(p.strDocumentMapPlan));
    FillEngineerBlock(sheet, Servis::CurrentKIIndex(), 14);
    const int c = kkr::AdditionalEngineers(sheet, 13, 11, 1,
                                           [sheet](int engineer, int first) { FillEngineerBlock(sheet, engineer, first); });
    int r = 11 * c + 25;
    if (!p.strDocumentTitleKP.isEmpty()) Servis::SetCellValue(sheet, r, 1, kkr::DocumentText(p.strDocumentTitleKP));

    // The source documents that have sheets.
    r += 4;
    int j = 0;
    for (const QStringList& fields :
         Servis::StringToColl2DRows(Servis::DocumentsToTxt(true, true, 1), QStringLiteral("\r"), QStringLiteral("\t"))) {
        const QString count = fields.value(2).isEmpty() ? QStringLiteral("0") : fields.value(2);
        if (count.trimmed() == u"0") continue;
        ++r;
        ++j;
        Servis::InsertRows(sheet, r, 1, false);
        Servis::MergeCells(sheet, kkr::At("B", r), kkr::At("D", r));
        Servis::MergeCells(sheet, kkr::At("E", r), kkr::At("H", r));
        Servis::SetCellValue(sheet, r, 1, j);
        Servis::SetCellValue(sheet, r, 2, (fields.value(0) + u' ' + fields.value(1)).trimmed());
        Servis::SetCellValue(sheet, r, 5, count);
        tavOffice::AutoFitRow(sheet, r, false);
    }
    if (j > 0) Servis::DeleteRow(sheet, r + 1);
    else ++r;

    r += 5;
    Servis::SetCellValue(sheet, r - 3, 5, Servis::CoordSystemName());
    tavOffice::AddIshPunktRows(sheet, r);
    r += 3;
    tavOffice::AddPriborRows(sheet, r);
    r += 2;
    Servis::SetCellTextLines(sheet, r, 1, PZText(p.strPZKKR));
}

}  // namespace VedKKR
