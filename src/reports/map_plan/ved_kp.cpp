// The map-plan's text part: the sections and their sheets, the section counts, the two entries
// (the whole text part, one section), and the title, contents and source-document sheets.

#include "reports/map_plan/ved_kp.h"

#include <QDate>
#include <vector>

#include "common/engineers.h"
#include "common/lists.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/coordination.h"
#include "model/documents/doc_contours.h"
#include "model/documents/doc_selectors.h"
#include "model/records/document.h"
#include "model/records/record_lists.h"
#include "platform/error.h"
#include "reports/office/office_layer.h"
#include "reports/text_part_frame.h"

namespace VedKP {

namespace {

using Workbook = std::unique_ptr<office::Workbook>;

std::vector<int>& Counts() {
    static std::vector<int> counts;
    return counts;
}

int Count(int section) {
    const std::vector<int>& counts = Counts();
    return section >= 0 && section < int(counts.size()) ? counts[size_t(section)] : 0;
}

QString TemplateName() {
    return QString::fromLatin1(Servis::IsOpisanieZone() ? kTemplateOG : kTemplateKP);
}

// The three sheets of the title section by their names.
QString TitleSheet(int k) { return SheetKey(0) + (k > 1 ? QString::number(k) : QString()); }

// Deletes a section's sheets that the workbook holds.
void DeleteSection(office::Workbook* book, int section) {
    const int sheets = section == 0 ? 3 : 1;
    for (int k = 1; k <= sheets; ++k) {
        const QString name = section == 0 ? TitleSheet(k) : SheetKey(section);
        if (book->findSheet(name)) tavOffice::DeleteSheet(book, name);
    }
}

// A step of the title sheets that passes over what the template lacks.
template <class F>
void Step(F&& step) {
    try {
        step();
    } catch (const AppError&) {
    }
}

void FillSection(int section, office::Workbook* book, office::Sheet* sheet) {
    switch (section) {
    case 0:
        FillTitle(sheet);
        for (int k : {2, 3}) {
            office::Sheet* further = book->findSheet(TitleSheet(k));
            if (!further) continue;
            if (k == 2) FillTitle2(further);
            else FillTitle3(further);
        }
        break;
    case 1: FillContents(sheet); break;
    case 2: FillSources(sheet); break;
    case 3: FillCharacteristics(sheet); break;
    case 4: FillLocation(sheet, false); break;
    case 5: FillLocation(sheet, true); break;
    case 6: FillTextDescription(sheet); break;
    default: break;
    }
}

QString At(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

OrderedCollection<QStringList> Rows(const QString& text) {
    if (text.trimmed().size() <= 1) return {};
    return Servis::StringToColl2DRows(text, QStringLiteral("\r"), QStringLiteral("\t"));
}

}  // namespace

QString SheetKey(int section) {
    static const char* const keys[] = {"Титул",         "Содержание",     "Исходные",
                                       "Характеристики", "Местоположение", "МестоположениеУточнение",
                                       "ТекстовоеОписание"};
    if (section < 0 || section > 6) return QString();
    return QString::fromUtf8(keys[section]);
}

void PrepareSections() {
    std::vector<int>& counts = Counts();
    counts.clear();
    if (!Servis::IsOpisanieZone()) {
        for (const QString& value : Servis::project().strRazdelKP.split(u'\r')) {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            counts.push_back(ok && n > 0 ? n : 0);
        }
    }
}

bool SectionNeeded(int section) { return Servis::IsOpisanieZone() || Count(section) > 0; }

QString ObjectNameText() {
    const auto& p = Servis::project();
    QString name = p.strNameKP;
    if (!Servis::IsOpisanieZone()) {
        const quint8 purpose = p.bytVisitPurpose;
        if (purpose == 1 || purpose == 5) name += QStringLiteral(" (изменение местоположения)");
        else if (purpose == 2 || purpose == 6) name += QStringLiteral(" (уточнение местоположения)");
    }
    return name;
}

QString FillKPSheet(int section, bool inWorkbook, Workbook& book) {
    const QString key = SheetKey(section);
    try {
        office::Sheet* sheet = nullptr;
        if (inWorkbook) {
            sheet = Servis::OfficeGetSheet(book.get(), 0, true, key);
            if (!SectionNeeded(section)) {
                DeleteSection(book.get(), section);
                return QString();
            }
        } else {
            book = Servis::OfficeOpenWorkbook(sheet, 0, TemplateName(), 0, key);
            if (!book) return QString();
            VedMP::CollectDocContours(false, false);
            PrepareSections();
        }
        FillSection(section, book.get(), sheet);
        if (inWorkbook) return QString();
        const bool zone = Servis::IsOpisanieZone();
        for (int j = zone ? 6 : 5; j >= (zone ? 3 : 0); --j)
            if (j != section) DeleteSection(book.get(), j);
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

QString MakeKP() {
    Workbook book = reports::StartTextPart(TemplateName());
    if (!book) return QString();
    try {
        VedMP::CollectDocContours(false, false);
        PrepareSections();
        if (Servis::IsOpisanieZone()) {
            const int location = Servis::IsKPNotObr() ? 5 : 4;
            for (int j : {3, location}) {
                const QString written = FillKPSheet(j, true, book);
                // The section failed: its error path has written what there was.
                if (!book) return written;
            }
            tavOffice::DeleteSheet(book.get(), SheetKey(location == 5 ? 4 : 5));
            tavOffice::DeleteSheet(book.get(), SheetKey(6));
        } else {
            for (int j = 0; j <= 5; ++j) {
                const QString written = FillKPSheet(j, true, book);
                if (!book) return written;
            }
        }
        return Servis::OfficeFinishWorkbook(book, 1, QString());
    } catch (const AppError& e) {
        return reports::FinishAfterError(book, e);
    }
}

// ---- Title

void FillTitle(office::Sheet* sheet) {
    Servis::SetCellValue(sheet, 3, 1, ObjectNameText());
    Servis::SetCellValue(sheet, 9, 1, tavOffice::TextOrDash(Servis::ClientsToText(false, true, true, false, false, false)));
    QString countries, signatures;
    const QString names = Servis::ClientsUrToText(countries, signatures);
    // Line breaks inside a cell are line feeds.
    Servis::SetCellValue(sheet, 12, 1, tavOffice::TextOrDash(tavOffice::TextLF(names)));
    Servis::SetCellValue(sheet, 14, 1, tavOffice::TextOrDash(tavOffice::TextLF(countries)));
    Servis::SetCellValue(sheet, 16, 1, tavOffice::TextOrDash(tavOffice::TextLF(signatures)));
}

void FillTitle2(office::Sheet* sheet) {
    const auto& p = Servis::project();
    const auto& e = Servis::engineers();
    const size_t k = Servis::CurrentKIIndex() < Servis::kKISlots ? Servis::CurrentKIIndex() : 0;
    const QString contact = QStringLiteral("т.") + e.strKItelefon[k] + QStringLiteral(". ") + e.strKIadresa[k];
    const quint8 kind = e.bytKIfiz[k];
    if (kind == 0 || kind == 3) {
        Step([&] {
            qint32 slot = -1;
            Servis::SetCellValue(sheet, 5, 1, Servis::KIFio(slot));
        });
        Step([&] { Servis::SetCellValue(sheet, 6, 3, e.strKIINN[k]); });
        Step([&] { Servis::SetCellValue(sheet, 8, 1, contact); });
        Step([&] { Servis::SetCellValue(sheet, 10, 3, tavOffice::TextOrDash(e.strKIattestat[k])); });
    } else {
        Step([&] { Servis::SetCellValue(sheet, 13, 1, e.strKIdolj[k]); });
        Step([&] { Servis::SetCellValue(sheet, 14, 3, e.strKIOGRN[k]); });
        Step([&] { Servis::SetCellValue(sheet, 16, 1, contact); });
        Step([&] {
            qint32 slot = -1;
            QString person = Servis::KIFio(slot);
            if (e.strKIAppointment[k].size() > 1) person += QStringLiteral(". ") + e.strKIAppointment[k];
            if (e.strKIDov[k].size() > 1) person += QStringLiteral(". Доверенность ") + e.strKIDov[k];
            Servis::SetCellValue(sheet, 18, 1, person);
        });
    }
    Step([&] {
        const QString name = QStringLiteral("KAD_ING_DATE");
        const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
        Servis::SetRangeValue(sheet, name,
                              Servis::GetRangeValue(sheet, name).toString().replace(QStringLiteral("#YEAR#"), year));
    });
    Step([&] {
        if (p.strCoordinations.trimmed().size() <= 1) return;
        const CoordinationList records = Servis::GetCoordinationColl(p.strCoordinations);
        const qsizetype n = records.Count();
        int b = 24;
        for (qsizetype i = 1; i <= n; ++i) {
            // The next record's block is copied from this one while it is still empty.
            if (i < n) reports::CopyBlock(sheet, b, 6, b + 6);
            const tavCoordination& record = *records.Item(i);
            if (record.bytCoordination == 0) {
                Servis::SetCellValue(sheet, b + 1, 1, record.NameAndFIO());
            } else if (record.bytCoordination == 1 && record.Document && record.Document->IsNameOrNumber()) {
                Servis::SetCellValue(sheet, b + 3, 1, record.Document->StringToTxt(false, true, false));
            }
            b += 6;
        }
    });
    Step([&] { Servis::SelectCell(sheet, 2, 1); });
}

void FillTitle3(office::Sheet* sheet) {
    const auto& p = Servis::project();
    Step([&] { Servis::SetCellValue(sheet, 3, 2, tavOffice::TextOrDash(p.strInformationNumberReg)); });
    Step([&] {
        if (p.dateInformationReg.isValid()) Servis::SetCellValue(sheet, 4, 2, p.dateInformationReg);
    });
    Step([&] { Servis::SetCellValue(sheet, 5, 1, tavOffice::TextOrDash(p.strInformationNameArchive)); });
    Step([&] { Servis::SelectCell(sheet, 2, 1); });
}

// ---- Contents

void FillContents(office::Sheet* sheet) {
    Servis::SetCellValue(sheet, 3, 1, ObjectNameText());
    const QStringList titles = Servis::ContentsKP().split(u'\r');
    const auto documents = Rows(Servis::DocumentsToTxt(false, true, 1));
    const bool noTitle = Servis::settings().blnNoTitulInSoderg;
    int page = 1 + (noTitle ? Count(0) + Count(1) : 0);
    const int last = int(Counts().size()) - 1;
    int r = 6;
    for (int i = noTitle ? 2 : 0; i <= last; ++i) {
        if (Count(i) <= 0) continue;
        ++r;
        // The appendix takes the template's own row and no sheet number.
        if (i < last) Servis::InsertRows(sheet, r, 1, false);
        Servis::SetCellValue(sheet, r, 1, r - 6);
        Servis::SetCellValue(sheet, r, 2, titles.value(i));
        if (i < last) {
            Servis::SetCellValue(sheet, r, 3, page);
            page += Count(i);
        }
        tavOffice::AutoFitRow(sheet, r, false);
    }
    if (r < 7) return;
    for (const QStringList& fields : documents) {
        bool ok = false;
        const int n = fields.value(2).trimmed().toInt(&ok);
        if (!ok || n <= 0) continue;
        Servis::SetCellValue(sheet, r, 2,
                             Servis::GetCellValue(sheet, r, 2).toString() + QStringLiteral("\n  ") + fields.value(0) +
                                 QStringLiteral(" - ") + Servis::ListovText(n));
    }
    tavOffice::AutoFitRow(sheet, r, false);
    Servis::RangeGrid(sheet, At("A", 7), At("C", r));
}

// ---- Source documents

void FillSources(office::Sheet* sheet) {
    Servis::SetCellValue(sheet, 3, 1, ObjectNameText());
    const auto documents = Rows(Servis::DocumentsToTxtKPish(true));
    Servis::InsertRows(sheet, 6, 1, true);
    Servis::MergeCells(sheet, At("A", 6), At("C", 6), false, false);
    Servis::SetCellValue(sheet, 6, 1, QStringLiteral("Перечень документов"));
    tavOffice::AutoFitRow(sheet, 6, false);
    Servis::SetCellValue(sheet, 7, 3, QStringLiteral("Сведения об органе (организации), подготовившем или принявшем документ"));
    int r = 8, n = 0;
    for (const QStringList& fields : documents) {
        ++r;
        ++n;
        Servis::InsertRows(sheet, r, 1, false);
        Servis::SetCellValue(sheet, r, 1, n);
        Servis::SetCellValue(sheet, r, 2, tavOffice::TextOrDash(fields.value(0)));
        Servis::SetCellValue(sheet, r, 3, tavOffice::TextOrDash(fields.value(1)));
        tavOffice::AutoFitRow(sheet, r, false);
    }
    if (n > 0) {
        Servis::DeleteRow(sheet, r + 1);
        Servis::RangeGrid(sheet, At("A", 8), At("C", r));
    }
}

}  // namespace VedKP
