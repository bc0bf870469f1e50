// The title and source-data sheets of the technical plan, and the earlier-numbers text of a
// building, premises or parking space.

#include <QSet>

#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/engineers.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "model/buildings/flat.h"
#include "model/buildings/oks.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "reports/technical_plan/sheet_cells.h"
#include "reports/technical_plan/ved_tp.h"
#include "settings/global/coord_slots.h"

namespace VedTP {

namespace {

using cells::Blocks;
using cells::Grid;
using cells::Merge;

// " от dd.MM.yyyy" of a stored date text; nothing for no date. A text that is no date stays as typed.
QString FromDate(const QString& text) {
    QDate date;
    if (!Servis::TryReadStoredDate(text, date)) return QStringLiteral(" от ") + text.trimmed();
    return date.isValid() ? QStringLiteral(" от ") + Servis::DateText(date) : QString();
}

// A row of a one-column list table (A the number, B:H the text) inserted below row.
void AddListRow(office::Sheet* sheet, int& row, int number, const QString& text) {
    ++row;
    Servis::InsertRows(sheet, row, 1, false);
    Merge(sheet, "B", "H", row);
    Servis::SetCellValue(sheet, row, 1, number);
    Servis::SetCellValue(sheet, row, 2, text);
    tavOffice::AutoFitRow(sheet, row, false);
}

// After a list table of count rows: the spare row goes and the grid is drawn from the heading's
// last row (minGrid rows at least), or the row moves onto the spare row.
void CloseListTable(office::Sheet* sheet, int& row, int count, int minGrid = 1) {
    if (count == 0) {
        ++row;
        return;
    }
    Servis::DeleteRow(sheet, row + 1);
    if (count >= minGrid) Grid(sheet, row - count, "H", row);
}

// The cadastral numbers the object was formed from, CR between them.
QString EarlierNumbers(const TPReport& report, int b) {
    const auto& p = Servis::project();
    if (b > 0) {
        const tavOKS& block = *Blocks().Item(b);
        return block.IsObr() ? block.FirstPolygon->Cad_Number_Prev : QString();
    }
    if (p.bytCodeTypeTP != 0) return QString();
    if (report.blnTPENK) return p.PolENK ? p.PolENK->Cad_Number_Prev : QString();
    QString T;
    auto add = [&T](const QString& value) {
        if (value.isEmpty()) return;
        if (!T.isEmpty() && !T.endsWith(u'\r')) T += u'\r';
        T += value;
    };
    if (Servis::IsTPPomeshenie()) {
        for (const auto& f : *report.FlatsColl) add(f->strCad_Number_Prev_Flat);
    } else if (Servis::IsTPMM()) {
        for (const auto& f : *report.MMColl) add(f->strCad_Number_Prev_Flat);
    } else {
        for (const auto& block : Blocks()) add(block->FirstPolygon->Cad_Number_Prev);
    }
    return T;
}

}  // namespace

// ---- Title

void FillTitleSheet(office::Sheet* sheet) {
    const auto& p = Servis::project();
    qint32 slot = -1;
    const QString fio = Servis::KIFio(slot);
    const auto& e = Servis::engineers();
    const int k = slot >= 0 && slot < Servis::kKISlots ? slot : 0;
    Servis::SetCellValue(sheet, 3, 1, Servis::OKSKindNameGenitive().toUpper());
    Servis::SetCellValue(sheet, 7, 1, p.strVidRabot);
    Servis::SetCellValue(sheet, 9, 1, Servis::ClientsToList2014());
    Servis::SetCellValue(sheet, 11, 3, fio);
    Servis::SetCellValue(sheet, 12, 3, e.strKIsnils[k]);
    Servis::SetCellValue(sheet, 13, 3, QStringLiteral("№ ") + e.strKIsroNumber[k] + FromDate(e.strKIsroDate[k]));
    Servis::SetCellValue(sheet, 14, 3, e.strKItelefon[k]);
    Servis::SetCellValue(sheet, 16, 1, e.strKIadresa[k] + QStringLiteral(", ") + e.strKIemail[k]);
    Servis::SetCellValue(sheet, 18, 1, e.strKIsro[k]);
    Servis::SetCellText(sheet, 20, 1,
                        tavOffice::IsTextFilled(e.strKIooo[k]) ? e.strKIooo[k] + u'\n' + e.strKIadresUr[k] : QString());
    Servis::SetCellValue(sheet, 21, 4,
                         p.strNameDogovor + QStringLiteral(" № ") + p.strNomerDogovor +
                             (p.dateDogovor.isValid() ? QStringLiteral(" от ") + Servis::DateText(p.dateDogovor)
                                                      : QString()));
}

// ---- Source data

void FillSourceSheet(TPReport& report, office::Sheet* sheet, int b) {
    const auto& p = Servis::project();
    int r = 6;
    // 1. Documents.
    QString documents;
    if (b > 0) {
        const tavOKS& block = *Blocks().Item(b);
        documents = Servis::DocumentsToTxt(true, true, 4, block.FirstPolygon->Documents);
        Servis::SetCellValue(sheet, 3, 1,
                             QStringLiteral("Исходные данные (№") + Servis::NumText(b) + u' ' + block.GetTPtypeENK() + u')');
    } else {
        documents = Servis::DocumentsToTxt(true, true, 1);
        if (documents.trimmed().size() <= 1) documents.clear();
    }
    int n = 0;
    for (const QStringList& fields : Servis::StringToColl2DRows(documents, QStringLiteral("\r"), QStringLiteral("\t"))) {
        if (fields.size() < 2 || fields[1].isEmpty() || fields[1].trimmed() == u"0") continue;
        ++r;
        ++n;
        Servis::InsertRows(sheet, r, 1, false);
        Merge(sheet, "B", "D", r);
        Merge(sheet, "E", "H", r);
        Servis::SetCellValue(sheet, r, 1, n);
        Servis::SetCellValue(sheet, r, 2, fields[0]);
        Servis::SetCellValue(sheet, r, 5, fields[1]);
        tavOffice::AutoFitRow(sheet, r, false);
    }
    if (n == 0) {
        ++r;
    } else {
        Servis::DeleteRow(sheet, r + 1);
        Grid(sheet, 7, "H", r);
    }
    // 2. Coordinate system and geodetic basis, 3. instruments.
    if (Servis::IsTPPomeshenieOrMM()) {
        r += 6;
    } else {
        r += 5;
        Servis::SetCellValue(sheet, r - 3, 3, Servis::CoordSystemName());
        tavOffice::AddIshPunktRows(sheet, r);
    }
    r += 3;
    tavOffice::AddPriborRows(sheet, r);
    r += 3;
    // 4. The objects the object was formed from, each number once.
    const QString T = EarlierNumbers(report, b);
    n = 0;
    if (T.size() > 1) {
        QSet<QString> seen;
        for (const QString& item : T.split(u'\r')) {
            if (item.trimmed().isEmpty() || seen.contains(item)) continue;
            seen.insert(item);
            AddListRow(sheet, r, ++n, item);
        }
    }
    CloseListTable(sheet, r, n, 2);
    r += 4;
    // 5. Premises and parking spaces of the building.
    if (p.bytCodeTypeTP == 0 && (p.bytTipTP == 0 || p.bytTipTP == 1 || report.blnTPENKBlocks)) {
        AddKNflatRows(sheet, *report.FlatsColl, r);
        r += 3;
        AddKNflatRows(sheet, *report.MMColl, r);
        r += 3;
    } else {
        r += 8;
    }
    // 6. The complex's objects, selected or not.
    if (!report.blnTPENK) return;
    Servis::SetCellValue(sheet, r, 6, 3);
    n = 0;
    for (const auto& block : Blocks()) {
        ++r;
        ++n;
        Servis::InsertRows(sheet, r, 1, false);
        Merge(sheet, "B", "E", r);
        Merge(sheet, "F", "H", r);
        Servis::SetCellValue(sheet, r, 1, n);
        Servis::SetCellValue(sheet, r, 2, block->GetTPtypeENK());
        Servis::SetCellText(sheet, r, 6, block->KN());
    }
    if (n > 0) {
        Servis::DeleteRow(sheet, r + 1);
        Grid(sheet, r - n, "H", r);
    }
}

void AddKNflatRows(office::Sheet* sheet, const Servis::FlatList& list, int& row) {
    int n = 0;
    for (const auto& flat : list) {
        QString number = flat->strKNflat;
        if (!Servis::TestKN(number, 1)) continue;
        AddListRow(sheet, row, ++n, flat->strKNflat);
    }
    CloseListTable(sheet, row, n);
}

// ---- Earlier numbers

void OldNumbersText(office::Sheet* sheet, const QString& oldNumbers, int baseRow) {
    if (oldNumbers.size() <= 1) return;
    const auto records = Servis::GetOldNumbersColl(oldNumbers);
    if (records.isEmpty()) return;
    QString text;
    for (const auto& record : records) {
        if (!text.isEmpty()) text += u'\n';
        text += record->TypeText() + QStringLiteral(": ") + record->Number;
        const bool dated = record->DateN.isValid();
        const bool organ = record->Organ.size() > 1;
        if (dated || organ) {
            text += QStringLiteral(" (");
            if (dated) text += Servis::DateText(record->DateN);
            if (dated && organ) text += QStringLiteral(", ");
            if (organ) text += record->Organ;
            text += u')';
        }
    }
    if (Servis::IsKKR()) Servis::SetCellText(sheet, baseRow + 8, 9, text);
    else Servis::SetCellValueFit(sheet, baseRow + 8, 3, tavOffice::TextOrDash(text));
}

}  // namespace VedTP
