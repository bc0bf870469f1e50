// The technical plan's text part: the sections and their sheets, which sheets a document keeps,
// the per-block copies of the location sheet, the report's lists and the two entries (the whole
// text part, one section).

#include "reports/technical_plan/ved_tp.h"

#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_readiness.h"
#include "model/buildings/flat.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"
#include "reports/technical_plan/sheet_cells.h"

namespace VedTP {

namespace {

using Workbook = std::unique_ptr<office::Workbook>;
using Servis::FlatList;

const QString kTemplate = QString::fromLatin1(kTemplateTP);

using cells::Blocks;

std::shared_ptr<FlatList> FlatsOf(const QString& text) {
    auto list = std::make_shared<FlatList>();
    Servis::GetFlatsColl(text, *list);
    return list;
}

// The lists of a block reported on its own: its first contour's premises and parking spaces, the
// parking spaces followed by the first record of each of the block's parking-space contours.
void BlockLists(TPReport& report, int b) {
    const tavOKS& block = *Blocks().Item(b);
    report.FlatsColl = FlatsOf(block.FirstPolygon->Flats);
    report.MMColl = FlatsOf(block.FirstPolygon->MM);
    Servis::GetMMColl(report.MMColl.get(), &block);
}

// The location sheet once per block: the sheet itself for block 1, its copies "<name> (c)" for the
// others; the copy left over after the last block is deleted.
void LocationPerBlock(TPReport& report, office::Workbook* book, office::Sheet* sheet) {
    const QString base = Servis::OfficeSheetName(sheet);
    office::Sheet* current = sheet;
    const qsizetype count = Blocks().Count();
    for (qsizetype c = 1; c <= count; ++c) {
        tavOffice::CopySheet(book, current, base + QStringLiteral(" (") + Servis::NumText(double(c + 1)) + u')');
        current = Servis::OfficeGetSheet(book, 0, false, Servis::OfficeSheetName(current));
        FillLocationSheet(report, current, int(c));
        current = tavOffice::GetSheetByIndex(book, tavOffice::GetSheetIndex(current) + 1, true);
    }
    if (count >= 1) tavOffice::DeleteSheet(book, Servis::OfficeSheetName(current));
}

void FillSection(TPReport& report, int section, office::Workbook* book, office::Sheet* sheet, int b) {
    const LaterSectionWriters& later = LaterSections();
    auto run = [&](const LaterSectionWriters::Writer& writer, const std::function<void()>& own) {
        if (writer) writer(report, book, sheet, b);
        else own();
    };
    switch (section) {
    case 0: FillTitleSheet(sheet); break;
    case 2: FillSourceSheet(report, sheet, b); break;
    case 3: FillMeasurementsSheet(report, sheet, b); break;
    case 4:
        if (Servis::IsTPMM()) FillLocationSheet(report, sheet, 0);
        else if (b > 0) FillLocationSheet(report, sheet, b);
        else LocationPerBlock(report, book, sheet);
        break;
    case 5: run(later.characteristics, [&] { FillCharacteristics(report, sheet, b); }); break;
    case 6: run(later.parts, [&] { FillParts(report, sheet, b); }); break;
    case 7: run(later.premises, [&] { FillPremises(report, book, sheet); }); break;
    case 8: run(later.conclusion, [&] { FillConclusion(sheet, b); }); break;
    case 9: run(later.appendix, [&] { FillAppendix(sheet, b); }); break;
    default: break;
    }
}

}  // namespace

QString TPSheetName(int section) {
    static const char* const keys[] = {"Титул",          "",          "Исходные", "Измерения",  "Местоположение",
                                       "Характеристики", "Части", "Помещения", "Заключение", "Приложение"};
    if (section < 0 || section > 9) return QString();
    return QString::fromUtf8(keys[section]);
}

QString TPTemplatePath() { return kTemplate; }

LaterSectionWriters& LaterSections() {
    static LaterSectionWriters writers;
    return writers;
}

void InitTPReport(TPReport& report) {
    auto& p = Servis::project();
    p.blnIsSubsInOKSs = false;
    p.blnIsCoordinatsInOKSs = false;
    if (!Servis::IsTPPomeshenie()) Servis::BuildOKSColl(false, true, false);
    if (Servis::IsTPPomeshenieOrMM()) {
        report.FlatsColl = FlatsOf(p.strFlatsProject);
        report.MMColl = FlatsOf(p.strMMProject);
    } else {
        report.FlatsColl = std::make_shared<FlatList>();
        report.MMColl = std::make_shared<FlatList>();
        if (!Blocks().isEmpty()) {
            const auto& first = Blocks().Item(1)->FirstPolygon;
            report.FirstOKSFlats = FlatsOf(first->Flats);
            report.FirstOKSMM = FlatsOf(first->MM);
            if (p.bytCodeTypeTP == 0) {
                report.FlatsColl = report.FirstOKSFlats;
                report.MMColl = report.FirstOKSMM;
            }
        }
    }
    if (Servis::IsTPMM()) {
        Servis::GetMMColl(report.MMColl.get(), nullptr);
        return;
    }
    if (Blocks().isEmpty()) return;
    Servis::GetMMColl(report.MMColl.get(), Blocks().Item(1).get());
}

QString FillTPSheet(TPReport& report, int section, bool inWorkbook, Workbook& book, bool complex, int b) {
    const QString key = TPSheetName(section);
    try {
        office::Sheet* sheet = nullptr;
        if (inWorkbook) {
            sheet = key.isEmpty() ? Servis::OfficeGetSheet(book.get(), 1, true, QString())
                                  : Servis::OfficeGetSheet(book.get(), 0, true, key);
        } else {
            report.blnTPENK = complex;
            report.blnTPENKBlocks = !complex && Servis::IsTPENK();
            book = Servis::OfficeOpenWorkbook(sheet, 1, kTemplate, 0, key);
            if (!book) return QString();
            InitTPReport(report);
            b = complex ? 0 : Servis::project().SelectedOKS;
            if (b > 0 && b <= Blocks().Count()) BlockLists(report, b);
            else b = 0;
        }
        FillSection(report, section, book.get(), sheet, b);
        if (inWorkbook) return QString();
        // A document keeps one sheet at least: the contents alone (which have no sheet) keep the first.
        for (int j = 9; j >= 0; --j) {
            if (j == section || j == 1) continue;
            if (book->findSheet(TPSheetName(j)) && book->sheetCount() > 1)
                tavOffice::DeleteSheet(book.get(), TPSheetName(j));
        }
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

QString MakeTPWorkbook(TPReport& report, int b) {
    office::Sheet* sheet = nullptr;
    Workbook book = Servis::OfficeOpenWorkbook(sheet, 1, kTemplate, 0);
    if (!book) return QString();
    try {
        const auto& p = Servis::project();
        const bool premisesPlan = Servis::IsTPPomeshenieOrMM();
        int K = p.bytTipTP;
        QString F, M, Z = p.strPZ;
        bool C = p.blnIsCoordinatsInOKSs, S = p.blnIsSubsInOKSs;
        std::shared_ptr<tavPolygon> first;
        if (b > 0) {
            const tavOKS& block = *Blocks().Item(b);
            first = block.FirstPolygon;
            K = first->TPValue();
            F = first->Flats;
            // A block always counts as having parking spaces.
            M = first->MM.isEmpty() ? QStringLiteral("\x01") : first->MM;
            C = block.IsCoordinatsInOKSs;
            S = block.IsSubsInOKSs;
            Z = first->Conclusion;
            BlockLists(report, b);
        } else if (premisesPlan) {
            F = p.strFlatsProject;
            M = p.strMMProject;
        } else if (!Blocks().isEmpty() && p.bytCodeTypeTP == 0) {
            F = Blocks().Item(1)->FirstPolygon->Flats;
            M = Blocks().Item(1)->FirstPolygon->MM;
        }
        const int works = p.bytCodeTypeTP;
        if (Blocks().isEmpty() && !premisesPlan) return Servis::OfficeFinishWorkbook(book, 1, QString());
        for (int i = 0; i <= 9; ++i) {
            const bool skip = ((i == 4 || i == 5) && works == 2) || ((i == 3 || i == 4) && K == 4) ||
                              (i == 6 && (K == 2 || K == 3 || K == 6)) ||
                              (i == 7 && (K > 1 || (F.isEmpty() && M.isEmpty()))) || (i == 4 && report.blnTPENK);
            if (skip) continue;
            const QString written = FillTPSheet(report, i, true, book, false, b);
            // The section failed: its error path has written what there was.
            if (!book) return written;
        }
        auto drop = [&](int section, bool when) {
            if (when) tavOffice::DeleteSheet(book.get(), TPSheetName(section));
        };
        drop(7, K > 1 || (report.FlatsColl->isEmpty() && report.MMColl->isEmpty() && b == 0));
        drop(6, K == 2 || K == 3 || K == 6 || !S);
        drop(3, K == 4);
        drop(4, K == 4 || report.blnTPENK || works == 2 || (M.isEmpty() && !C));
        drop(5, works == 2);
        drop(8, !tavOffice::IsTextFilled(Z));
        if (b > 0) {
            drop(0, true);
            drop(9, first->Documents.isEmpty());
        }
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

QStringList MakeTP(bool complex) {
    QStringList written;
    if (Servis::NoDataForDoc(true, true, false)) return written;
    TPReport report;
    report.blnTPENK = complex;
    report.blnTPENKBlocks = !complex && Servis::IsTPENK();
    auto& p = Servis::project();
    p.boolSaveZapros = true;
    try {
        if (Servis::IsTPPomeshenieOrMM()) p.collOKS = std::make_shared<OKSList>();
        InitTPReport(report);
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return written;
    }
    auto add = [&written](const QString& path) {
        if (!path.isEmpty()) written << path;
    };
    if (!report.blnTPENKBlocks) {
        add(MakeTPWorkbook(report, 0));
        return written;
    }
    bool any = false;
    for (qsizetype b = 1; b <= Blocks().Count(); ++b)
        if (Blocks().Item(b)->IsBlockSelected) any = true;
    // A complex reported by blocks writes the selected ones; with none there is nothing to write.
    if (!any) {
        platform::MsgBox(QStringLiteral("В списке контуров не выбран ни один объект комплекса"),
                         platform::vbOKOnly | platform::vbExclamation);
        return written;
    }
    for (qsizetype b = 1; b <= Blocks().Count(); ++b)
        if (Blocks().Item(b)->IsBlockSelected) add(MakeTPWorkbook(report, int(b)));
    return written;
}

}  // namespace VedTP
