// The characteristics sheet of the technical plan (one block of 35 rows per object, values in
// column C) and the premises sheet (one block of 11 rows per premises or parking space), with the
// address, previous-number and purpose cells both share.

#include "common/dictionaries.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/registry_codes.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/buildings/flat.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"
#include "reports/office/office_layer.h"
#include "reports/technical_plan/sheet_cells.h"
#include "reports/technical_plan/ved_tp.h"
#include "settings/date_texts.h"

namespace VedTP {

namespace {

using cells::Blocks;

constexpr int kC = 3;

QString Dash(const QString& text) { return tavOffice::TextOrDash(text); }
void Put(office::Sheet* sheet, int row, const QVariant& value) { Servis::SetCellValue(sheet, row, kC, value); }
void Fit(office::Sheet* sheet, int row, const QVariant& value) { Servis::SetCellValueFit(sheet, row, kC, value); }
QString CrTo(const QString& text, const QString& with) {
    QString t = text;
    return t.replace(u'\r', with);
}
QString Area1(double area) { return Servis::Format(area, QStringLiteral("0.0")); }

// The purpose of a building as the sheet words it.
QString BuildingPurposeWord(const tavPolygon& object) {
    const QString text = tavXSD::CodeToText(tavXSD::dicts().dicAssBuilding, object.Assignation_Code).trimmed();
    if (text == u"Жилой дом") return QStringLiteral("жилое");
    if (text == u"Нежилое здание") return QStringLiteral("нежилое");
    return text.toLower();
}

void BuildingRows(office::Sheet* sheet, int base, const tavPolygon& X, int kind, bool indexed) {
    const auto& p = Servis::project();
    const auto r = [base](int row) { return base + row; };
    if (p.bytCodeTypeTP != 0) Put(sheet, r(7), Dash(X.ChKN));
    OldNumbersText(sheet, X.OldNumbersOKS, base);
    PrevNumbersCell(sheet, X.Cad_Number_Prev, r(9));
    Fit(sheet, r(10), Dash(CrTo(X.Parent_CadastralNumbers, QStringLiteral(", "))));
    QString quarter = X.Kvartal;
    quarter.replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(u'\r', QStringLiteral(", ")).replace(u'\n', QStringLiteral(", "));
    Fit(sheet, r(11), Dash(quarter));
    if (indexed) Put(sheet, r(12), Dash(p.PolENK ? p.PolENK->ChKN : QString()));
    if (kind != 5) {
        const auto address = X.AddresOrProject();
        if (address) {
            AddressRows(sheet, *address, base, 16, false);
            Put(sheet, r(20), Dash(address->Other));
            tavOffice::AutoFitRow(sheet, r(20), false);
        }
    }
    if (kind == 0) Fit(sheet, r(21), BuildingPurposeWord(X));
    if (kind == 1 || kind == 5) Fit(sheet, r(21), Dash(X.Assignation_Name));
    if (kind == 2 || kind == 3) Fit(sheet, r(22), Dash(X.Assignation_Name));
    Fit(sheet, r(23), Dash(X.Construction_Name));
    // The complex's block ends with its name.
    if (kind == 5) return;
    if (kind == 0 || kind == 1) {
        Put(sheet, r(24), Dash(X.floors));
        Put(sheet, r(25), Dash(X.Underground_Floors));
        Put(sheet, X.YearTPtype == 0 ? r(27) : r(28), Dash(X.YearTP));
    }
    if (kind == 0) {
        QString wall = X.Wall;
        wall.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\r', QStringLiteral("\r\n"));
        Fit(sheet, r(26), Dash(wall));
        if (X.Area != 0) Put(sheet, r(29), Area1(X.Area));
    }
    if (kind != 2 && kind != 3) {
        QString uses = X.UtilizationTP;
        uses.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        Fit(sheet, r(30), uses);
    }
    if (kind == 1) Fit(sheet, r(31), X.KeyParametersToDoc(false));
    if (kind == 2 || kind == 3) {
        Fit(sheet, r(32), X.KeyParametersToDoc(false));
        bool ok = false;
        const int degree = X.Degree_Readiness.trimmed().toInt(&ok);
        Put(sheet, r(33), ok ? QVariant(degree) : QVariant(X.Degree_Readiness));
    }
}

void FlatRows(office::Sheet* sheet, int base, tavFlat& F, bool premisesPlan) {
    const auto r = [base](int row) { return base + row; };
    if (Servis::project().bytCodeTypeTP != 0) Put(sheet, r(7), Dash(F.strKNflat));
    OldNumbersText(sheet, F.strOldNumbersFlat, base);
    PrevNumbersCell(sheet, F.strCad_Number_Prev_Flat, r(9));
    Put(sheet, r(11), Dash(F.strKvartal));
    if (premisesPlan && F.strAssignation_Code_Flat == u"205002000000") Put(sheet, r(12), Dash(F.strKNroomFlat));
    else if (F.bytFlatOKS == 0) Put(sheet, r(12), Dash(F.strKNflatOKS));
    Fit(sheet, premisesPlan ? r(13) : r(14), Dash(F.LevelsFloor(QStringLiteral("\n"))));
    Fit(sheet, r(15), Dash(F.Obozn(false, false)));
    if (const auto address = F.AddresOrProject()) AddressRows(sheet, *address, base, 16, false);
    if (premisesPlan) {
        FlatPurposeCell(sheet, F, r(21));
        Fit(sheet, r(23), Dash(F.strName));
    }
    if (F.dblAreaFlat != 0) Put(sheet, r(29), Area1(F.dblAreaFlat));
    if (premisesPlan) Fit(sheet, r(30), Dash(F.strUtilization));
}

}  // namespace

void AddressRows(office::Sheet* sheet, const tavAddress& address, int base, int offset, bool compact) {
    const int row = base + offset;
    const QString text = Dash(address.StringToTxt(false, true, true, false, false));
    if (address.IsAddress) {
        Fit(sheet, row, text);
        if (!compact && address.IsAddressDate.isValid()) Fit(sheet, row + 2, tavXSD::DateToText(address.IsAddressDate));
    } else {
        Fit(sheet, compact ? row + 1 : row + 3, text);
    }
    Fit(sheet, compact ? row + 2 : row + 4, Dash(address.Other));
}

void PrevNumbersCell(office::Sheet* sheet, const QString& text, int row) {
    Fit(sheet, row, Dash(CrTo(text, QStringLiteral(", "))));
}

void FlatPurposeCell(office::Sheet* sheet, const tavFlat& flat, int row) {
    const QString purpose =
        tavXSD::CodeToText(tavXSD::dicts().dicAssFlat, flat.strAssignation_Code_Flat).trimmed().toLower();
    if (!tavOffice::IsTextFilled(purpose)) return;
    QString text;
    if (purpose == u"нежилое помещение") {
        text = QStringLiteral("нежилое");
        if (flat.blnAncillary) text += QStringLiteral("\nпомещение вспомогательного использования");
        if (flat.blnCommon) text += QStringLiteral("\nобщее имущество в многоквартирном доме");
    } else if (purpose == u"комната") {
        text = QStringLiteral("жилое\nкомната (в квартире)");
    } else if (purpose == u"квартира") {
        text = QStringLiteral("жилое\nквартира");
    } else {
        text = QStringLiteral("жилое");
    }
    Fit(sheet, row, text);
}

void FillCharacteristics(TPReport& report, office::Sheet* sheet, int index) {
    const auto& p = Servis::project();
    const bool premisesPlan = Servis::IsTPPomeshenie();
    const bool parkingPlan = Servis::IsTPMM();
    const Servis::FlatList* flats = premisesPlan ? report.FlatsColl.get() : parkingPlan ? report.MMColl.get() : nullptr;
    const qsizetype count = flats ? flats->Count() : report.blnTPENK ? 1 : Blocks().Count();
    int base = 0;
    for (qsizetype n = 1; n <= count; ++n) {
        if (index > 0 && n != index) continue;
        if (index == 0 && n < count) {
            office::Sheet* source = nullptr;
            Servis::CopyRows(sheet, base + 3, base + 37, base + 38, source);
        }
        quint8 kind = p.bytTipTP;
        if (index > 0 && !flats && !report.blnTPENK && index <= Blocks().Count())
            kind = Blocks().Item(index)->FirstPolygon->TPValue();
        Put(sheet, base + 6, Servis::OKSKindName(kind, false));
        if (flats) {
            FlatRows(sheet, base, *flats->Item(n), premisesPlan);
        } else {
            const auto object = report.blnTPENK ? p.PolENK : Blocks().Item(n)->FirstPolygon;
            if (object) BuildingRows(sheet, base, *object, kind, index > 0);
        }
        base += 35;
    }
    Servis::SelectCell(sheet, 3, 1);
}

void PremisesBlocks(office::Sheet* sheet, const Servis::FlatList& list) {
    const qsizetype count = list.Count();
    for (qsizetype n = 1; n <= count; ++n) {
        const int base = int(11 * (n - 1));
        const auto r = [base](int row) { return base + row; };
        if (n < count) {
            Servis::InsertRows(sheet, r(17), 10, false);
            office::Sheet* source = nullptr;
            Servis::CopyRows(sheet, r(6), r(16), r(17), source);
        }
        tavFlat& F = *list.Item(n);
        if (tavOffice::IsTextFilled(F.strKNflat)) {
            Put(sheet, r(6), Dash(F.strKNflat));
            continue;
        }
        OldNumbersText(sheet, F.strOldNumbersFlat, base - 2);
        PrevNumbersCell(sheet, F.strCad_Number_Prev_Flat, r(7));
        Fit(sheet, r(8), Dash(F.LevelsFloor(QStringLiteral("\n"))));
        Fit(sheet, r(9), Dash(F.Obozn(false, false)));
        if (const auto address = F.AddresOrProject()) AddressRows(sheet, *address, base, 10, true);
        if (!F.IsMM) {
            FlatPurposeCell(sheet, F, r(13));
            Fit(sheet, r(14), Dash(F.strUtilization));
        }
        if (F.dblAreaFlat != 0) Fit(sheet, r(15), Area1(F.dblAreaFlat));
        if (!F.IsMM) Fit(sheet, r(16), Dash(F.strName));
    }
    Servis::SelectCell(sheet, 3, 1);
}

void FillPremises(TPReport& report, office::Workbook* book, office::Sheet* sheet) {
    const QString name = Servis::OfficeSheetName(sheet);
    const QString parking = QStringLiteral("Машино-места");
    if (!report.MMColl->isEmpty()) tavOffice::CopySheet(book, sheet, parking);
    if (!report.FlatsColl->isEmpty())
        PremisesBlocks(Servis::OfficeGetSheet(book, 0, true, name), *report.FlatsColl);
    else
        tavOffice::DeleteSheet(book, name);
    if (!report.MMColl->isEmpty()) PremisesBlocks(Servis::OfficeGetSheet(book, 0, true, parking), *report.MMColl);
}

}  // namespace VedTP
