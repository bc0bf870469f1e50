// The boundary plan's text part: the sections and their sheets, which sheets a job keeps, the
// per-parcel copies of a sheet, and the two entries (the whole text part, one section).

#include "reports/boundary_plan/ved_mp.h"

#include <vector>

#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_readiness.h"
#include "model/polygon/polygon.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"

namespace VedMP {

namespace {

using Workbook = std::unique_ptr<office::Workbook>;
using SheetFill = std::function<void(office::Sheet*)>;

const QString kTemplate = QString::fromLatin1(kTemplateMP);

// Writes what there is of the workbook after an error; a failure of the writing is shown too.
QString FinishAfterError(Workbook& book) {
    try {
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        book.reset();
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return QString();
    }
}

// One sheet per entry: the first fills the sheet itself, the k-th its copy "<name> (k)"; the
// copy left over after the last (or the sheet itself when there is no entry) is deleted.
void PerParcelSheets(office::Workbook* book, office::Sheet* sheet, const std::vector<SheetFill>& fills) {
    const QString base = Servis::OfficeSheetName(sheet);
    office::Sheet* current = sheet;
    int n = 0;
    for (const SheetFill& fill : fills) {
        tavOffice::CopySheet(book, current, base + QStringLiteral(" (") + QString::number(n + 2) + u')');
        current = Servis::OfficeGetSheet(book, 0, true, Servis::OfficeSheetName(current));
        fill(current);
        current = tavOffice::GetSheetByIndex(book, tavOffice::GetSheetIndex(current) + 1, true);
        ++n;
    }
    tavOffice::DeleteSheet(book, Servis::OfficeSheetName(current));
}

void FillSection(int section, office::Workbook* book, office::Sheet* sheet, const QString& objectText) {
    const auto& p = Servis::project();
    const auto& s = Servis::settings();
    const LaterSectionBuilders& later = LaterSections();
    switch (section) {
    case 0: FillTitul(sheet); break;
    case 2: FillIshodnye(sheet); break;
    case 3: FillIzmereniya(sheet); break;
    case 4:
        if (!later.obrazuemye) break;
        if (s.blnObraz2) {
            std::vector<SheetFill> fills;
            for (qsizetype i = 1; i <= p.collPolygonsObr->Count(); ++i)
                fills.push_back([&later, i](office::Sheet* x) { later.obrazuemye(x, int(i)); });
            PerParcelSheets(book, sheet, fills);
        } else {
            later.obrazuemye(sheet, 0);
        }
        break;
    case 5: FillIzmenennye(sheet); break;
    case 6: FillDostup(sheet); break;
    case 7:
        if (!later.utochnyaemye) break;
        if (s.blnUtochn2) {
            std::vector<SheetFill> fills;
            for (qsizetype i = 1; i <= p.collPolygonsDoc->Count(); ++i) {
                const auto& x = p.collPolygonsDoc->Item(i);
                if (x && (x->isEZ() || x->TipPod == 2 || x->TipPod == 0))
                    fills.push_back([&later, i](office::Sheet* y) { later.utochnyaemye(y, int(i)); });
            }
            PerParcelSheets(book, sheet, fills);
        } else {
            later.utochnyaemye(sheet, 0);
        }
        break;
    case 8: {
        std::vector<SheetFill> fills;
        for (const auto& x : *p.collPolygonsDoc)
            if (x && x->ChastiCount(false) > 0) fills.push_back([x](office::Sheet* y) { FillChasti(y, *x); });
        PerParcelSheets(book, sheet, fills);
        break;
    }
    case 9: FillZaklyuchenie(sheet); break;
    case 10:
        if (later.soglasovaniya) later.soglasovaniya(book, sheet);
        break;
    case 11:
        if (later.raznoglasiya) later.raznoglasiya(book, sheet);
        break;
    case 12:
        if (later.izveshchenie) later.izveshchenie(book, sheet, objectText);
        break;
    case 13: FillPublikaciya(sheet, objectText); break;
    default: break;
    }
}

}  // namespace

QString MPSheetKey(int section) {
    static const char* const keys[] = {"Титул",      "Содержание", "Исходные", "Измерения",   "Образуемые",
                                       "Измененные", "Доступ",     "Уточняемые", "Части",     "Заключение",
                                       "Согласования", "Разногласия", "Извещение", "Публикация"};
    if (section < 0 || section > 13) return QString();
    return QString::fromUtf8(keys[section]);
}

LaterSectionBuilders& LaterSections() {
    static LaterSectionBuilders builders = [] {
        LaterSectionBuilders b;
        b.obrazuemye = [](office::Sheet* sheet, int index) { FillObrazuemye(sheet, index); };
        b.utochnyaemye = [](office::Sheet* sheet, int index) { FillUtochnyaemye(sheet, index); };
        b.soglasovaniya = [](office::Workbook* book, office::Sheet* sheet) { FillSoglasovaniya(book, sheet); };
        b.raznoglasiya = [](office::Workbook* book, office::Sheet* sheet) { FillRaznoglasiya(book, sheet); };
        b.izveshchenie = [](office::Workbook* book, office::Sheet* sheet, const QString& object) {
            FillIzveshchenie(book, sheet, object);
        };
        return b;
    }();
    return builders;
}

QString FillMPSheet(int section, bool inWorkbook, Workbook& book, const QString& objectText) {
    const QString key = MPSheetKey(section);
    try {
        office::Sheet* sheet = nullptr;
        if (inWorkbook) {
            sheet = Servis::OfficeGetSheet(book.get(), 0, true, key);
        } else {
            book = Servis::OfficeOpenWorkbook(sheet, 0, kTemplate, 0, key);
            if (!book) return QString();
            CollectDocContours(false, false);
        }
        FillSection(section, book.get(), sheet, objectText);
        if (inWorkbook) return QString();
        for (int j = 13; j >= 0; --j) {
            if (j == section || j == 1) continue;
            if (book->findSheet(MPSheetKey(j))) tavOffice::DeleteSheet(book.get(), MPSheetKey(j));
        }
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return FinishAfterError(book);
    }
}

QString MakeMP() {
    if (Servis::NoDataForDoc(true, true, false)) return QString();
    office::Sheet* sheet = nullptr;
    Workbook book = Servis::OfficeOpenWorkbook(sheet, 1, kTemplate, 0);
    if (!book) return QString();
    auto& p = Servis::project();
    p.boolSaveZapros = true;
    try {
        CollectDocContours(false, false);
        const qsizetype F = p.collPolygonsObr->Count();
        const qsizetype C = p.collPolygonsIzmen->Count();
        const qsizetype U = p.collPolygonsUtochn->Count();
        const qsizetype P = Servis::CountChastiToDoc();
        const bool partsOnly = Servis::IsChastiOnly();
        for (int j = 0; j <= 10; ++j) {
            if (j == 1) continue;
            const bool empty = (j == 3 && p.bytVidRabot == 0) ||
                               ((j == 4 || j == 5 || j == 6 || j == 7 || j == 10) && partsOnly) ||
                               (j == 4 && F == 0) || (j == 5 && C == 0) || (j == 6 && F + C == 0) ||
                               (j == 7 && U == 0) || (j == 8 && P == 0) ||
                               (j == 9 && !tavOffice::IsTextFilled(p.strPZ)) ||
                               (j == 10 && U == 0 && !p.blnObrSmeg);
            if (empty) {
                tavOffice::DeleteSheet(book.get(), MPSheetKey(j));
                continue;
            }
            const QString written = FillMPSheet(j, true, book, QString());
            // The section failed: its error path has written what there was.
            if (!book) return written;
        }
        for (int j : {11, 12, 13}) tavOffice::DeleteSheet(book.get(), MPSheetKey(j));
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        platform::MsgBox(e.description(), platform::vbOKOnly);
        return FinishAfterError(book);
    }
}

void FillPublikaciya(office::Sheet* sheet, const QString& objectText) {
    tavOffice::TagArguments arguments;
    arguments.number = objectText;
    arguments.notice = true;
    tavOffice::ReplaceInRange(sheet, 1, 49, 1, 9, arguments);
    Servis::SelectCell(sheet, 1, 1);
}

}  // namespace VedMP
