// The complex-works workbook of the objects without registered rights: the title, one block of
// rows per parcel and one per building, every block after the first on a page of its own.

#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/documents/doc_contours.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/complex_works/kkr_common.h"
#include "reports/complex_works/ved_kkr.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/ved_tp.h"

namespace VedKKR_NO {

namespace {

constexpr int kSections = 3;

void FillSection(int section, office::Sheet* sheet) {
    switch (section) {
    case 0: FillTitleSheet(sheet); break;
    case 1: FillParcelsSheet(sheet); break;
    case 2: FillOKSSheet(sheet); break;
    default: break;
    }
}

std::function<bool(int)> Deletion() {
    const auto& p = Servis::project();
    const bool noParcels = p.collPolygonsDoc->Count() == 0;
    const bool noBlocks = !p.collOKS || p.collOKS->Count() == 0;
    return [noParcels, noBlocks](int section) { return (section == 1 && noParcels) || (section == 2 && noBlocks); };
}

const kkr::TextPart& Part() {
    static const kkr::TextPart part{kTemplateKKRNO, kSections, KKRNOSheetName,
                                    [](bool) {
                                        VedMP::CollectDocContours(true, true);
                                        Servis::BuildOKSColl(false, true, true, true);
                                    },
                                    Deletion, FillSection};
    return part;
}

// The address cells of a block: the address, or the description of the location and its further
// description.
void WriteLocation(office::Sheet* sheet, const tavPolygon& contour, int r) {
    const auto a = contour.AddresOrProject();
    const QString t = a->StringToTxt(a->IsAddress);
    if (a->IsAddress) {
        Servis::SetCellText(sheet, r + 3, 4, t);
    } else {
        Servis::SetCellText(sheet, r + 4, 4, t);
        Servis::SetCellText(sheet, r + 6, 4, a->Other);
    }
}

// The next object's block copied below this one and started on a new page.
void NextBlock(office::Sheet* sheet, int r, int rows) {
    office::Sheet* same = nullptr;
    Servis::CopyRows(sheet, r, r + rows - 1, r + rows, same);
    tavOffice::SetPageBreak(sheet, r + rows);
}

}  // namespace

QString KKRNOSheetName(int section) {
    static const char* const keys[kSections] = {"Титул", "Участок", "ОКС"};
    if (section < 0 || section >= kSections) return QString();
    return QString::fromUtf8(keys[section]);
}

QString FillKKRNOSheet(int section, bool inWorkbook, std::unique_ptr<office::Workbook>& book) {
    return kkr::FillTextPartSheet(Part(), section, inWorkbook, book);
}

QString MakeKKRNO() { return kkr::MakeTextPart(Part()); }

void FillEngineerBlock(office::Sheet* sheet, int engineer, int first) {
    kkr::WriteEngineer(sheet, engineer, first, kkr::EngineerCells{2, 8, 2, true, 10});
}

void FillTitleSheet(office::Sheet* sheet) {
    const auto& p = Servis::project();
    Servis::SetCellValue(sheet, 4, 1, tavOffice::TextOrDash(QString(p.strKvartalKKR).replace(u'\r', QStringLiteral(", "))));
    if (p.dateCadastral.isValid()) Servis::SetCellValue(sheet, 7, 2, Servis::DateText(p.dateCadastral) + QStringLiteral("г."));
    Servis::SetCellValue(sheet, 10, 1, Servis::ClientsToList2014());
    FillEngineerBlock(sheet, Servis::CurrentKIIndex(), 14);
    const int c = kkr::AdditionalEngineers(sheet, 12, 14, 2,
                                           [sheet](int engineer, int first) { FillEngineerBlock(sheet, engineer, first); });
    if (!p.strDocumentTitleKP.isEmpty()) Servis::SetCellValue(sheet, 14 * c + 27, 1, kkr::DocumentText(p.strDocumentTitleKP));
}

void FillParcelsSheet(office::Sheet* sheet) {
    const auto& list = *Servis::project().collPolygonsDoc;
    const qsizetype n = list.Count();
    kkr::Progress progress(n);
    int r = 2;
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& p = list.Item(i);
        if (i < n) NextBlock(sheet, r, 17);
        WriteLocation(sheet, *p, r);
        VedKKR::AddAreaRows(sheet, *p, r, 8, 4, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("E"));
        QString number = p->OboznT(true, false, false);
        if (Servis::TestKN(number, 1)) Servis::SetCellValue(sheet, r + 9, 4, number);
        Servis::SetCellText(sheet, r + 10, 4, kkr::CharacteristicText(*p));
        r += 15;
        int start = r - 3, counter = 0;
        VedMP::KoorFlags flags;
        flags.noFormula = true;
        VedMP::AddKoorTable(sheet, p, r, start, int(i), counter, QStringLiteral("E"), 5, flags);
        Servis::DeleteRow(sheet, r + 1);
        ++r;
        progress.Step(i);
    }
    Servis::SelectCell(sheet, 2, 1);
}

void FillOKSSheet(office::Sheet* sheet) {
    const auto& p = Servis::project();
    const qsizetype n = p.collOKS ? p.collOKS->Count() : 0;
    kkr::Progress progress(n);
    int r = 2;
    for (qsizetype i = 1; i <= n; ++i) {
        tavOKS& b = *p.collOKS->Item(i);
        if (i < n) NextBlock(sheet, r, 18);
        if (b.FirstPolygon) {
            tavPolygon& f = *b.FirstPolygon;
            WriteLocation(sheet, f, r);
            Servis::SetCellText(sheet, r + 8, 4,
                                Servis::NumText(f.TAVtoDocMK(0)) + QStringLiteral("±") + Servis::NumText(f.dopusk(2)));
            Servis::SetCellText(sheet, r + 9, 4, b.KNorObozn());
            Servis::SetCellText(sheet, r + 10, 4, kkr::CharacteristicText(f));
        }
        r += 16;
        VedTP::AddOksKoorRows(sheet, b, r, r, 1, 0, false, true);
        ++r;
        progress.Step(i);
    }
    Servis::SelectCell(sheet, 2, 1);
}

}  // namespace VedKKR_NO
