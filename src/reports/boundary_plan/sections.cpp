// The section sheets of the boundary plan's text part: title, source data, measurements, changed
// parcels, access, parts and conclusion. Each writes fixed cells of its template sheet and grows
// its tables from their spare rows; errors reach FillMPSheet.

#include <QSet>
#include <algorithm>

#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/engineers.h"
#include "common/lists.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/services/contour_naming.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/polygon/tolerance_texts.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/office/fit.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "settings/global/coord_slots.h"

namespace VedMP {

namespace {

// The decimals of a contour's area as tavPolygon::TAVtoDoc(0) rounds it: two for a contour of a
// multi-contour parcel (an entry of a single land use too, where the settings count it as one)
// when the setting asks for them, else none.
int ContourAreaDecimals(const tavPolygon& X) {
    const auto& s = Servis::settings();
    return (X.IsMK() || (s.blnEZasMK && X.IsEntryEZ())) && s.blnOkruglCountMK2 ? 2 : 0;
}

QString At(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

void Merge(office::Sheet* sheet, const char* first, const char* last, int row, bool copyLeftLine = false) {
    Servis::MergeCells(sheet, At(first, row), At(last, row), copyLeftLine);
}

void Grid(office::Sheet* sheet, int firstRow, const char* lastColumn, int lastRow, bool bottom = false) {
    Servis::RangeGrid(sheet, At("A", firstRow), At(lastColumn, lastRow), bottom);
}

// The row fitted to its texts and then made twice as tall, as AutoFitRow and ScaleRowHeight(2)
// leave it, with the texts measured once: the height read back after a fit is the larger of the
// height written and the one fitted.
void FitDoubled(office::Sheet* sheet, int row) {
    const double fitted = office::fittedRowHeightPt(*sheet, row);
    office::setRowHeight(*sheet, row, fitted, true);
    tavOffice::SetRowHeight(sheet, row, std::max(office::rowHeightPt(*sheet, row), fitted) * 2);
}

// Line breaks of a stored text (CR LF, CR) as the cell's line feeds.
QString Lines(const QString& text) { return tavOffice::TextLF(text); }

const PolygonList& DocParcels() { return *Servis::project().collPolygonsDoc; }

}  // namespace

// ---- Title

void FillTitul(office::Sheet* sheet) {
    const auto& p = Servis::project();
    qint32 slot = -1;
    const QString fio = Servis::KIFio(slot);
    const auto& e = Servis::engineers();
    const int k = slot >= 0 && slot < Servis::kKISlots ? slot : 0;
    Servis::SetCellValue(sheet, 5, 1, p.strVidRabot);
    Servis::SetCellValue(sheet, 7, 1, tavOffice::TextOrDash(p.strPurpose));
    Servis::SetCellValue(sheet, 9, 1, Servis::ClientsToList2014());
    Servis::SetCellValue(sheet, 12, 3, fio);
    Servis::SetCellValue(sheet, 13, 3, e.strKIreestr[k]);
    Servis::SetCellValue(sheet, 14, 3, e.strKIsnils[k]);
    Servis::SetCellValue(sheet, 15, 3, e.strKItelefon[k]);
    Servis::SetCellValue(sheet, 17, 1, e.strKIadresa[k] + QStringLiteral(", ") + e.strKIemail[k]);
    Servis::SetCellText(sheet, 19, 2,
                        tavOffice::IsTextFilled(e.strKIdolj[k]) ? e.strKIdolj[k] + u'\n' + e.strKIadresUr[k] : QString());
    Servis::SetCellValue(sheet, 20, 3, p.dateDogovor.isValid() ? Servis::DateText(p.dateDogovor) : QString());
    Servis::SetCellValue(sheet, 20, 4, QStringLiteral("№ ") + p.strNomerDogovor);
    Servis::SetCellValue(sheet, 22, 1, e.strKIsro[k]);
}

// ---- Source data

namespace {

// A row of the buildings or the parts table, inserted at the next row: A the next number, B:C the
// parcel, D:H the entry.
void AddSourceRow(office::Sheet* sheet, int& R, int& count, const QString& parcel, const QString& entry, bool fit) {
    ++R;
    ++count;
    Servis::InsertRows(sheet, R, 1, false);
    Merge(sheet, "B", "C", R);
    Merge(sheet, "D", "H", R);
    Servis::SetCellValue(sheet, R, 1, count);
    Servis::SetCellValue(sheet, R, 2, parcel);
    Servis::SetCellValue(sheet, R, 4, entry);
    if (fit) tavOffice::AutoFitRow(sheet, R, false);
}

}  // namespace

void FillIshodnye(office::Sheet* sheet) {
    const auto& p = Servis::project();
    // 1. Documents.
    int R = 6;
    int D = 0;
    const QString documents = Servis::DocumentsToTxt(true, true, 1);
    if (documents.trimmed().size() > 1) {
        for (const QStringList& fields : Servis::StringToColl2DRows(documents, QStringLiteral("\r"), QStringLiteral("\t"))) {
            const QString details = fields.size() > 1 && !fields[1].isEmpty() ? fields[1] : QStringLiteral("0");
            if (details.trimmed() == u"0") continue;
            ++R;
            ++D;
            Servis::InsertRows(sheet, R, 1, false);
            Merge(sheet, "B", "D", R);
            Merge(sheet, "E", "H", R);
            Servis::SetCellValue(sheet, R, 1, D);
            Servis::SetCellValue(sheet, R, 2, fields.value(0));
            Servis::SetCellValue(sheet, R, 5, details);
            tavOffice::AutoFitRow(sheet, R, false);
        }
    }
    if (D >= 1) {
        Servis::DeleteRow(sheet, R + 1);
        Grid(sheet, 7, "H", R);
    } else {
        ++R;
    }
    R += 5;
    // 2. The geodetic basis, 3. the instruments.
    Servis::SetCellValue(sheet, R - 4, 1,
                         QStringLiteral("2. Сведения о геодезической основе, использованной при подготовке межевого плана"));
    Servis::SetCellValue(sheet, R - 3, 5, Servis::CoordSystemName());
    tavOffice::AddIshPunktRows(sheet, R);
    R += 3;
    tavOffice::AddPriborRows(sheet, R);
    R += 3;
    // 4. Buildings on the source parcels, each record of a parcel once.
    QSet<QString> used;
    int i = 0;
    for (const auto& parcel : p.collPolygonsUch) {
        if (!parcel || !parcel->IsUchIshodToDoc()) continue;
        QString designation = parcel->OboznT(true);
        if (parcel->TipPod == 15) {
            QString probe = designation;
            if (!Servis::TestKN(probe, 3)) continue;
        }
        bool ok = false;
        const QString W = Servis::TestKNFormat(designation, 1, ok);
        std::shared_ptr<tavPolygon> M = parcel;
        if (parcel->IsMK()) M = Servis::FindDocMKByFirstContour(*parcel);
        if (!M || !tavOffice::IsTextFilled(M->OldNumbersOKS)) continue;
        const QString owner = M->OboznT(true);
        for (const auto& record : M->ObjectRealty(true, true, true)) {
            if (!record) continue;
            const QString T = record->StringToList(true, false);
            const QString key = owner + u'+' + T;
            if (used.contains(key)) continue;
            used.insert(key);
            AddSourceRow(sheet, R, i, W, T, true);
        }
    }
    if (i >= 1) {
        Servis::DeleteRow(sheet, R + 1);
        Grid(sheet, R - i, "H", R);
    } else {
        ++R;
    }
    R += 3;
    // 5. Parts of the source parcels.
    used.clear();
    int j = 0;
    for (const auto& parcel : p.collPolygonsUch) {
        if (!parcel || !parcel->IsUchIshodToDoc() || !parcel->Chasti) continue;
        const QString owner = parcel->OboznT(true);
        for (const auto& part : *parcel->Chasti) {
            if (!part || !part->IsChastUcht(true) || !part->ToDocMK()) continue;
            const QString name = part->OboznT(true);
            const QString key = owner + u'+' + name;
            if (used.contains(key)) continue;
            used.insert(key);
            AddSourceRow(sheet, R, j, owner, name, false);
        }
    }
    if (j >= 1) {
        Servis::DeleteRow(sheet, R + 1);
        Grid(sheet, R - j, "H", R);
    }
    Servis::SelectCell(sheet, 3, 1);
}

// ---- Measurements

namespace {

// The five tables of the measurements sheet, each grown above its own template row.
struct IzmTables {
    enum { A, B, C, D, E };
    int t[5] = {7, 11, 15, 19, 23};
    int count[5] = {0, 0, 0, 0, 0};
    office::Sheet* sheet;
    explicit IzmTables(office::Sheet* s) : sheet(s) {}
    int Insert(int k) {
        const int row = t[k];
        Servis::InsertRows(sheet, row, 1, false);
        for (int j = k; j < 5; ++j) ++t[j];
        ++count[k];
        return row;
    }
    void GridData(int k) { Grid(sheet, t[k] - count[k], "E", t[k] - 1); }
    void DeleteTemplate(int k) {
        Servis::DeleteRow(sheet, t[k]);
        for (int j = k + 1; j < 5; ++j) --t[j];
    }
};

QString MethodText(const tavPolygon& X, bool whole) {
    const QString M0 = X.Geopoint_Metod(nullptr);
    QString first;
    if (X.IsGeopoint_Opred_Tochki_Different(M0, whole, first)) {
        OrderedCollection<std::shared_ptr<tavLevel>> groups;
        QString remarks;
        X.Geopoint_Opred_Tochki_Collection(groups, M0, remarks, true);
        QStringList lines;
        for (const auto& g : groups)
            if (g) lines << g->strType + QStringLiteral(" - Точки: ") + g->strNumber;
        return lines.join(u'\n');
    }
    if (X.objTochki && X.objTochki->Count() > 0 && tavOffice::IsTextFilled(X.objTochki->Item(1)->GeopointOpred()))
        return X.objTochki->Item(1)->GeopointOpred();
    return M0;
}

// One contour: table A, and for a parcel tables B and D under the number n.
void AddIzmereniyaRows(IzmTables& t, tavPolygon& X, bool whole, int& n, int& m) {
    office::Sheet* sheet = t.sheet;
    const bool parcel = X.IsUch(false);
    const int a = t.Insert(IzmTables::A);
    int b = 0, d = 0;
    if (parcel) {
        b = t.Insert(IzmTables::B);
        d = t.Insert(IzmTables::D);
    }
    Merge(sheet, "C", "E", a);
    Servis::SetCellValue(sheet, a, 1, ++m);
    const QString designation = X.OboznT(whole, false, false);
    Servis::SetCellValue(sheet, a, 2, designation);
    Servis::SetCellValue(sheet, a, 3, MethodText(X, whole));
    tavOffice::AutoFitRow(sheet, a, false);
    if (!parcel) return;
    ++n;
    Merge(sheet, "C", "E", b);
    Merge(sheet, "D", "E", d);
    Servis::SetCellValue(sheet, b, 1, n);
    Servis::SetCellValue(sheet, d, 1, n);
    Servis::SetCellValue(sheet, b, 2, designation);
    Servis::SetCellValue(sheet, d, 2, designation);
    tavOffice::SetCellTextSup(sheet, b, 3, X.Geopoint_Formula(nullptr, QString(), QString()));
    FitDoubled(sheet, b);
    tavOffice::SetCellNumber(sheet, d, 3, whole ? X.TAVtoDocMK(0) : X.TAVtoDoc(0), whole ? 0 : ContourAreaDecimals(X));
    tavOffice::SetCellTextSup(sheet, d, 4, Servis::DopuskFormulaText(X));
    FitDoubled(sheet, d);
}

}  // namespace

void FillIzmereniya(office::Sheet* sheet) {
    const auto& p = Servis::project();
    const auto& s = Servis::settings();
    const bool partsWorks = p.bytVidRabot == 7 || p.bytVidRabot == 11;
    IzmTables t(sheet);
    int n = 0, m = 0;
    for (const auto& P : DocParcels()) {
        if (!P) continue;
        const bool measured = !P->NotIzmerValue();
        if (!partsWorks && !measured && !(P->isEZ() && s.blnEZasMK)) continue;
        if (!partsWorks) {
            if (measured) AddIzmereniyaRows(t, *P, true, n, m);
            if ((P->isEZ() || P->IsMK()) && s.blnMKtoIzmer && P->VneshKonturs)
                for (const auto& outer : *P->VneshKonturs)
                    if (outer) AddIzmereniyaRows(t, *outer, false, n, m);
        }
        if (P->ChastiCount(false) <= 0 || !P->Chasti) continue;
        for (const auto& part : *P->Chasti) {
            if (!part || part->TipPod == 63 || !part->ToDocMK()) continue;
            if (!part->ChUtochn && part->IsChastUcht(false)) continue;
            const int a = t.Insert(IzmTables::A);
            Merge(sheet, "C", "E", a);
            Servis::SetCellValue(sheet, a, 1, ++m);
            Servis::SetCellValue(sheet, a, 2, part->OboznT(true));
            Servis::SetCellValue(sheet, a, 3, part->Geopoint_Metod(nullptr));
            tavOffice::AutoFitRow(sheet, a, false);
            if (part->IsMK() && s.blnMKtoIzmer && part->VneshKonturs)
                for (const auto& outer : *part->VneshKonturs)
                    if (outer) AddIzmereniyaRows(t, *outer, false, n, m);
        }
    }
    if (t.count[IzmTables::B] > 0) {
        for (int k : {IzmTables::A, IzmTables::B, IzmTables::D}) t.GridData(k);
        for (int k : {IzmTables::D, IzmTables::B, IzmTables::A}) t.DeleteTemplate(k);
    } else if (t.count[IzmTables::A] > 0) {
        t.GridData(IzmTables::A);
        t.DeleteTemplate(IzmTables::A);
        Servis::SetCellValue(sheet, t.t[IzmTables::B], 2, QStringLiteral("-"));
        Servis::SetCellValue(sheet, t.t[IzmTables::D], 2, QStringLiteral("-"));
    } else {
        Servis::SetCellValue(sheet, t.t[IzmTables::A], 3, QStringLiteral("-"));
    }
    // Parts in tables C and E, numbered together.
    int k = 0;
    for (const auto& P : DocParcels()) {
        if (!P || !P->Chasti) continue;
        const QString owner = P->OboznT(true);
        for (const auto& part : *P->Chasti) {
            if (!part || !part->ToDocMK() || !(part->ChUtochn || part->IsChastObr())) continue;
            ++k;
            const int c = t.Insert(IzmTables::C);
            const int e = t.Insert(IzmTables::E);
            Merge(sheet, "D", "E", c);
            const QString name = part->OboznT(true);
            Servis::SetCellValue(sheet, c, 1, k);
            Servis::SetCellValue(sheet, c, 2, owner);
            Servis::SetCellValue(sheet, c, 3, name);
            tavOffice::SetCellTextSup(sheet, c, 4, part->Geopoint_Formula(P.get(), QString(), QString()));
            FitDoubled(sheet, c);
            Servis::SetCellValue(sheet, e, 1, k);
            Servis::SetCellValue(sheet, e, 2, owner);
            Servis::SetCellValue(sheet, e, 3, name);
            tavOffice::SetCellNumber(sheet, e, 4, part->TAVtoDocMK(0), 0);
            tavOffice::SetCellTextSup(sheet, e, 5, Servis::DopuskFormulaText(*part));
            tavOffice::AutoFitRow(sheet, e, false);
        }
    }
    if (k > 0) {
        t.GridData(IzmTables::C);
        t.GridData(IzmTables::E);
        t.DeleteTemplate(IzmTables::E);
        t.DeleteTemplate(IzmTables::C);
    }
    Servis::SelectCell(sheet, 3, 1);
}

// ---- Changed parcels

void FillIzmenennye(office::Sheet* sheet) {
    std::shared_ptr<tavPolygon> P;
    for (const auto& x : DocParcels())
        if (x && (x->TipPod == 12 || x->TipPod == 10)) {
            P = x;
            break;
        }
    if (!P) {
        Servis::SetCellValue(sheet, 4, 3, Servis::GetFirstKNIsh());
        Servis::SelectCell(sheet, 3, 1);
        return;
    }
    Servis::SetCellValue(sheet, 4, 3, P->OboznT(true));
    Servis::SetCellValue(sheet, 7, 3, tavOffice::TextOrDash(Lines(P->EZdel)));
    tavOffice::AutoFitRow(sheet, 7, false);
    QStringList list;
    bool firstTen = true;
    for (const auto& x : DocParcels()) {
        if (!x || x->TipPod != 10) continue;
        if (firstTen) {
            firstTen = false;
            continue;
        }
        list << x->OboznT(true);
    }
    for (const auto& x : Servis::project().collPolygons)
        if (x && x->TipPod == 12 && x->ToDoc) list << x->OboznT(false, false, false);
    if (!list.isEmpty()) Servis::SetCellValue(sheet, 8, 3, list.join(u'\n'));
    tavOffice::AutoFitRow(sheet, 8, false);
    Servis::SetCellText(sheet, 9, 2,
                        QStringLiteral("Кадастровый или иной номер объекта недвижимости, расположенного на измененном "
                                       "земельном участке"));
    Servis::SetCellText(sheet, 9, 3, P->ObjectRealtyString(true, true, false, QStringLiteral(", "), true));
    tavOffice::AutoFitRow(sheet, 9, false);
    const QString H = P->Harakteristika.size() > 1 ? Lines(P->Harakteristika) : QString();
    const QString O = P->ObjectRealtyString(false, false, true, QStringLiteral(", "), true);
    QString text = H;
    if (!H.isEmpty() && !O.isEmpty()) text += QStringLiteral("\r\n");
    text += O;
    Servis::SetCellText(sheet, 10, 3, text);
    tavOffice::AutoFitRow(sheet, 10, false);
    Grid(sheet, 6, "C", 9);
    Servis::SelectCell(sheet, 3, 1);
}

// ---- Access

void AddDostupRow(office::Sheet* sheet, const tavPolygon& contour, int& row) {
    if (row > 5) {
        office::Sheet* same = nullptr;
        Servis::InsertRows(sheet, row + 1, 1, false);
        Servis::CopyRows(sheet, row, row, row + 1, same);
    }
    ++row;
    Servis::SetCellValue(sheet, row, 1, row - 5);
    Servis::SetCellValue(sheet, row, 2, contour.OboznT(false, false, false));
    QString providing = contour.Providing;
    providing.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    providing.replace(u'\r', QStringLiteral("; "));
    Servis::SetCellValue(sheet, row, 3, providing.isEmpty() ? QStringLiteral("земли общего пользования") : providing);
    tavOffice::AutoFitRow(sheet, row, false);
}

void FillDostup(office::Sheet* sheet) {
    int R = 5;
    for (const auto& P : DocParcels()) {
        if (!P) continue;
        const qint32 kind = P->TipPod;
        if (kind != 5 && kind != 7 && kind != 10 && kind != 12) continue;
        if (tavOffice::IsTextFilled(P->ZOP)) continue;
        AddDostupRow(sheet, *P, R);
        if (P->IsMK() && P->VneshKonturs)
            for (const auto& outer : *P->VneshKonturs)
                if (outer) AddDostupRow(sheet, *outer, R);
    }
    if (R == 5) Servis::SetCellValue(sheet, 6, 2, Servis::GetFirstKNIsh());
    else Grid(sheet, 5, "C", R);
    Servis::SelectCell(sheet, 6, 2);
}

// ---- Parts

void FillChasti(office::Sheet* sheet, tavPolygon& parcel) {
    if (!parcel.Chasti || parcel.Chasti->Count() == 0) return;
    const QString designation = parcel.OboznT(true, false, false);
    // 1. Points of the parts being formed.
    int R = 10, B = 6, n = 0;
    KoorFlags formed;
    formed.parts = true;
    for (const auto& part : *parcel.Chasti) {
        if (!part || !part->IsChastObr() || !part->ToDocMK()) continue;
        int blocks = 0;
        AddKoorTable(sheet, part, R, B, ++n, blocks, QStringLiteral("G"), 5, formed);
    }
    Servis::SetCellValue(sheet, 5, 6, designation);
    int b = R + 1;
    if (n > 0) {
        Servis::DeleteRow(sheet, R + 1);
        b = R;
    }
    B = b + 3;
    R = b + 8;
    n = 0;
    // 2. Points of the registered parts being refined.
    KoorFlags refined = formed;
    refined.partsOld = true;
    for (const auto& part : *parcel.Chasti) {
        if (!part || !part->IsChastUcht(false) || !part->ChUtochn || !part->ToDocMK()) continue;
        int blocks = 0;
        AddKoorTable(sheet, part, R, B, ++n, blocks, QStringLiteral("G"), 6, refined);
    }
    if (n == 0) {
        ++R;
    } else {
        Servis::SetCellValue(sheet, B - 1, 6, designation);
        Servis::DeleteRow(sheet, R + 1);
    }
    // 3. General data of the parts.
    const bool tolerancesOfRegistered = Servis::settings().blnAddChastiUchtKoor;
    int i = 0;
    for (const auto& part : *parcel.Chasti) {
        if (!part || !part->IsChast(false, false, false, true, false) || !part->ToDocMK()) continue;
        ++i;
        const int X = R + i + 4;
        Servis::InsertRows(sheet, X, 1, false);
        Merge(sheet, "B", "C", X, true);
        Merge(sheet, "F", "G", X, true);
        Servis::SetCellValue(sheet, X, 1, i);
        Servis::SetCellValue(sheet, X, 2, part->OboznT(true));
        tavOffice::SetCellNumber(sheet, X, 4, part->TAVtoDocMK(0), 0);
        // A formed part always carries its tolerance; a registered one when it is refined or asked for.
        const bool tolerance = part->IsObr() || part->IsChastObr() || tolerancesOfRegistered || part->ChUtochn;
        if (tolerance) Servis::SetCellValue(sheet, X, 5, part->DopuskMK());
        else Servis::SetCellValue(sheet, X, 5, QStringLiteral("-"));
        Servis::SetCellValue(sheet, X, 6, tavOffice::HarakteristikaText(*part));
        tavOffice::AutoFitRow(sheet, X, true);
    }
    if (i > 0) {
        Servis::SetCellValue(sheet, R + 2, 6, designation);
        Servis::DeleteRow(sheet, R + i + 5);
        Grid(sheet, R + 4, "G", R + i + 3);
    }
    Servis::SelectCell(sheet, 3, 1);
}

// ---- Conclusion

void FillZaklyuchenie(office::Sheet* sheet) {
    Servis::SetCellValue(sheet, 4, 1, tavOffice::TextLF(Servis::project().strPZ));
    tavOffice::AutoFitRow(sheet, 4, false);
}

}  // namespace VedMP
