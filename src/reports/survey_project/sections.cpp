// The section sheets of the survey project's text part. Each writes fixed cells of its template
// sheet and grows its tables from their spare rows; the tables that repeat per parcel are blocks
// copied from the first one. Errors reach FillPMSheet.

#include <QDate>

#include "common/cadastral_numbers.h"
#include "common/engineers.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "reports/survey_project/ved_pm.h"
#include "reports/text_part_frame.h"

namespace vedPM {

namespace {

QString At(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

void Merge(office::Sheet* sheet, const char* first, const char* last, int from, int to, bool unmergeFirst = false) {
    Servis::MergeCells(sheet, At(first, from), At(last, to), false, unmergeFirst);
}

void Grid(office::Sheet* sheet, int firstRow, const char* lastColumn, int lastRow, bool bottom = false) {
    Servis::RangeGrid(sheet, At("A", firstRow), At(lastColumn, lastRow), bottom);
}

const PolygonList& Formed() { return *Servis::project().collPolygonsObr; }

QString PublicLand() { return QStringLiteral("земли (земельные участки) общего пользования"); }

// The document rows of the project's source documents (all, or those marked for the source
// data): fields split at TAB; none when the text holds no more than one character.
OrderedCollection<QStringList> DocumentRows(bool onlyMarked) {
    const QString text = Servis::DocumentsToTxt(onlyMarked, true, 1);
    if (text.trimmed().size() <= 1) return {};
    return Servis::StringToColl2DRows(text, QStringLiteral("\r"), QStringLiteral("\t"));
}

// A sheet count as a number; anything else counts as 0.
int CountOf(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// One row per part of the parcel that goes into the document (kind 63 ceasing parts never):
// inserted at the row (the block's spare row moves down with it) or, with below, after it.
void AddPartRows(office::Sheet* sheet, const tavPolygon& parcel, int& q, int& total, bool below) {
    if (!parcel.Chasti) return;
    int m = 0;
    for (const auto& part : *parcel.Chasti) {
        if (!part || !part->ToDocMK() || part->TipPod == 63) continue;
        if (below) ++q;
        Servis::InsertRows(sheet, q, 1, false);
        ++m;
        Servis::SetCellValue(sheet, q, 1, m);
        Servis::SetCellValue(sheet, q, 2, part->OboznT(true, false, false));
        tavOffice::SetCellNumber(sheet, q, 3, part->TAVtoDocMK(0), 0);
        Servis::SetCellValue(sheet, q, 4, tavOffice::HarakteristikaText(*part));
        Merge(sheet, "D", "E", q, q);
        tavOffice::AutoFitRow(sheet, q, false);
        if (!below) ++q;
        ++total;
    }
}

// After a table of the formed-parcels sheet: with rows written its spare row goes and its grid is
// drawn. r moves to the next block's first row, q to the row that block's filler starts from.
void NextFormedBlock(office::Sheet* sheet, bool written, int& r, int& q) {
    if (written) {
        Servis::DeleteRow(sheet, q + 1);
        Grid(sheet, r, "E", q);
        r = q + 2;
        q += 6;
    } else {
        r = q + 3;
        q += 7;
    }
}

}  // namespace

// ---- Title

void FillTitul(office::Sheet* sheet) {
    const auto& p = Servis::project();
    QStringList numbers;
    for (const auto& v : collIzmPM()) numbers << v->KonturMain->KN;
    Servis::SetCellValue(sheet, 5, 1, numbers.join(QStringLiteral("; ")));
    // The formed parcels of the document, a multi-contour parcel once.
    Servis::SetCellValue(sheet, 7, 1, int(p.collPolygonsObr->Count()));
    Servis::SetCellValue(sheet, 9, 1, Servis::ClientsToText(false, true, true, false, false, false));
    const QString signature = Servis::GetCellValue(sheet, 11, 1).toString();
    Servis::SetCellValue(sheet, 11, 1, signature + u'\n' + Servis::ClientsPodpis(signature + u'\n'));
    qint32 slot = -1;
    Servis::SetCellValue(sheet, 14, 3, Servis::KIFio(slot));
    const auto& e = Servis::engineers();
    const size_t k = slot >= 0 && slot < Servis::kKISlots ? size_t(slot) : 0;
    Servis::SetCellValue(sheet, 15, 3, e.strKIattestat[k]);
    Servis::SetCellValue(sheet, 16, 3, e.strKItelefon[k]);
    Servis::SetCellValue(sheet, 18, 1, e.strKIadresa[k] + QStringLiteral(", ") + e.strKIemail[k]);
    Servis::SetCellValue(sheet, 20, 2, e.strKIooo[k]);
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
    for (const QString& name : {QStringLiteral("KAD_ING_DATE"), QStringLiteral("UTV_DATE")})
        Servis::SetRangeValue(sheet, name,
                              Servis::GetRangeValue(sheet, name).toString().replace(QStringLiteral("#YEAR#"), year));
}

// ---- Contents

void FillSoderg(office::Sheet* sheet) {
    const QStringList titles = Servis::ContentsPM().split(u'\r');
    const bool noTitle = Servis::settings().blnNoTitulInSoderg;
    int page = 1 + (noTitle ? SheetCount(0) + SheetCount(1) : 0);
    int row = 5;
    const int last = LastSection();
    for (int i = noTitle ? 2 : 0; i <= last; ++i) {
        if (SheetCount(i) <= 0) continue;
        ++row;
        // The appendix takes the template's own row and no page number.
        if (i != last) Servis::InsertRows(sheet, row, 1, false);
        Servis::SetCellValue(sheet, row, 1, row - 5);
        Servis::SetCellValue(sheet, row, 2, titles.value(i));
        if (i != last) {
            Servis::SetCellValue(sheet, row, 3, page);
            page += SheetCount(i);
        }
        tavOffice::AutoFitRow(sheet, row, false);
    }
    if (row < 6) return;
    if (!Servis::project().strDocuments.isEmpty()) {
        for (const QStringList& fields : DocumentRows(false)) {
            const int n = CountOf(fields.value(2));
            if (n <= 0) continue;
            Servis::SetCellValue(sheet, row, 2,
                                 Servis::GetCellValue(sheet, row, 2).toString() + QStringLiteral("\n  ") +
                                     fields.value(0) + QStringLiteral(" - ") + Servis::ListovText(n));
        }
        tavOffice::AutoFitRow(sheet, row, false);
    }
    Grid(sheet, 6, "C", row);
}

// ---- Explanatory note, conclusion

void FillPoyasn(office::Sheet* sheet) {
    Servis::SetCellValue(sheet, 4, 1, tavOffice::TextLF(Servis::project().strPZ));
}

void FillZakluch(office::Sheet* sheet) {
    Servis::SetCellValue(sheet, 3, 1, tavOffice::TextLF(Servis::project().strZakluchPM));
}

// ---- Source documents

void FillIsh(office::Sheet* sheet) {
    int row = 6;
    int n = 0;
    for (const QStringList& fields : DocumentRows(true)) {
        const QString details = fields.value(1).isEmpty() ? QStringLiteral("0") : fields.value(1);
        if (details.trimmed() == u"0") continue;
        ++row;
        ++n;
        Servis::InsertRows(sheet, row, 1, false);
        Merge(sheet, "B", "C", row, row);
        Merge(sheet, "D", "E", row, row);
        Servis::SetCellValue(sheet, row, 1, n);
        Servis::SetCellValue(sheet, row, 2, fields.value(0));
        Servis::SetCellValue(sheet, row, 4, details);
        tavOffice::AutoFitRow(sheet, row, false);
    }
    if (n > 0) {
        Servis::DeleteRow(sheet, row + 1);
        Grid(sheet, 7, "E", row);
    }
}

// ---- Formed parcels

void FillObr(office::Sheet* sheet) {
    // 1. The formed parcels with their owners, one row per owner.
    int q = 6, r = 6;
    int k = 0;
    for (const auto& parcel : Formed()) {
        ++k;
        ++q;
        Servis::InsertRows(sheet, q, 1, false);
        Servis::SetCellValue(sheet, q, 1, k);
        Servis::SetCellValue(sheet, q, 2, parcel->OboznT(true, false, false));
        tavOffice::SetCellNumber(sheet, q, 3, parcel->TAVtoDocMK(0), 0);
        const QStringList owners = parcel->Sobstvenniki.isEmpty() ? QStringList() : parcel->SobstvennikiColl();
        for (int j = 0; j < owners.size(); ++j) {
            if (j > 0) {
                ++q;
                Servis::InsertRows(sheet, q, 1, false);
            }
            const QStringList fields = owners[j].split(u'\t');
            Servis::SetCellValue(sheet, q, 4, fields.value(0));
            Servis::SetCellValue(sheet, q, 5, fields.value(1));
            tavOffice::AutoFitRow(sheet, q, false);
        }
        if (owners.size() > 1) {
            const int first = q - int(owners.size()) + 1;
            for (const char* c : {"A", "B", "C"}) Merge(sheet, c, c, first, q);
        } else if (owners.isEmpty()) {
            tavOffice::AutoFitRow(sheet, q, false);
        }
    }
    NextFormedBlock(sheet, q > r, r, q);
    // 2. The boundary of each formed parcel segment by segment: a block of five rows per parcel.
    int p = 0;
    for (const auto& parcel : Formed()) {
        if (p > 0) {
            reports::CopyBlock(sheet, r, 5, q + 1);
            q += 5;
        }
        ++p;
        Servis::SetCellValue(sheet, q - 4, 3, parcel->OboznT(true, false, false));
        const bool mk = parcel->IsMK() && parcel->VneshKonturs;
        PolygonList self;
        if (!mk) self.Add(parcel);
        for (const auto& contour : mk ? *parcel->VneshKonturs : self) {
            int h = q;
            if (mk) {
                ++q;
                Servis::InsertRows(sheet, q, 1, false);
                h = q;
            }
            tavOffice::AddGranRows(sheet, q, *contour, false);
            if (mk) {
                Merge(sheet, "A", "E", h, h, true);
                Servis::SetCellValue(sheet, h, 1, contour->OboznT(false, false, false));
            }
            if (!contour->IsVnutrKonturs()) continue;
            for (const auto& inner : *contour->VnutrKonturs) {
                if (!inner || !inner->ToDoc) continue;
                ++q;
                Servis::InsertRows(sheet, q, 1, false);
                h = q;
                tavOffice::AddGranRows(sheet, q, *inner, false);
                Merge(sheet, "A", "E", h, h, true);
            }
        }
    }
    NextFormedBlock(sheet, p > 0, r, q);
    // 3. The parts of each formed parcel: a block of four rows per parcel that has parts.
    p = 0;
    int t = 0;
    for (const auto& parcel : Formed()) {
        if (parcel->ChastiCount(false) <= 0) continue;
        if (p > 0) {
            reports::CopyBlock(sheet, r, 4, q);
            q += 4;
        }
        Servis::SetCellValue(sheet, q - 4, 3, parcel->OboznT(true, false, false));
        AddPartRows(sheet, *parcel, q, t, false);
        ++p;
    }
    if (t == 0) {
        Servis::SetCellValue(sheet, q - 3, 3, QStringLiteral("-"));
        ++q;
    } else {
        Servis::DeleteRow(sheet, q);
        Grid(sheet, r, "E", q - 1, true);
    }
    Servis::SelectCell(sheet, 7, 1);
}

// ---- Changed parcels

void FillIzm(office::Sheet* sheet) {
    const IzmPMList& list = collIzmPM();
    if (list.isEmpty()) {
        Servis::SelectCell(sheet, 7, 1);
        return;
    }
    // 1. The changed parcel with its contours, the areas left and the formed parcels taken.
    int q = 6, r = 6;
    int k = 0;
    for (const auto& v : list) {
        ++q;
        ++k;
        Servis::InsertRows(sheet, q, 1, false);
        Servis::SetCellValue(sheet, q, 1, k);
        Servis::SetCellValue(sheet, q, 2, v->KonturMain->KN);
        if (v->Konturs.isEmpty()) {
            Servis::SetCellValue(sheet, q, 3, QStringLiteral("-"));
            Servis::SetCellValue(sheet, q, 4, v->KonturMain->TAV);
            Servis::SetCellValue(sheet, q, 5, v->KonturMain->ObrToStr());
        } else {
            QStringList names, areas, formed;
            for (const auto& c : v->Konturs) {
                names << c->KN;
                areas << Servis::NumText(c->TAV);
                formed << c->ObrToStr();
            }
            Servis::SetCellValue(sheet, q, 3, names.join(u'\n'));
            Servis::SetCellValue(sheet, q, 4, areas.join(u'\n'));
            Servis::SetCellValue(sheet, q, 5, formed.join(u'\n'));
        }
    }
    if (q > r) {
        Servis::DeleteRow(sheet, q + 1);
        Grid(sheet, r, "E", q);
    }
    r = q + 2;
    q += 4;
    // 2. The parts of the changed parcels: a block of three rows per parcel that has parts.
    int p = 0, t = 0;
    for (const auto& parcel : *Servis::project().collPolygonsDoc) {
        if (!parcel || (parcel->TipPod != 10 && parcel->TipPod != 12) || parcel->ChastiCount(false) <= 0) continue;
        if (p > 0) {
            reports::CopyBlock(sheet, r, 3, q + 1);
            q += 3;
        }
        Servis::SetCellValue(sheet, q - 2, 3, parcel->OboznT(true, false, false));
        AddPartRows(sheet, *parcel, q, t, true);
        ++p;
    }
    if (p == 0) {
        Servis::SetCellValue(sheet, q - 2, 3, Servis::GetFirstKNIsh());
        ++q;
    }
    if (t > 0) {
        Servis::DeleteRow(sheet, q + 1);
        Grid(sheet, r, "E", q);
    }
    Servis::SelectCell(sheet, 7, 1);
}

// ---- Access

void FillDostup(office::Sheet* sheet) {
    int q = 5;
    QStringList listed;
    auto addRow = [&](const QString& designation, const QString& access) {
        if (q > 5) reports::CopyBlock(sheet, q, 1, q + 1);
        ++q;
        listed << designation;
        Servis::SetCellValue(sheet, q, 1, q - 5);
        Servis::SetCellValue(sheet, q, 2, designation);
        Servis::SetCellValue(sheet, q, 3, access.isEmpty() ? PublicLand() : access);
        tavOffice::AutoFitRow(sheet, q, false);
    };
    for (const auto& parcel : *Servis::project().collPolygonsDoc) {
        if (!parcel) continue;
        const qint32 kind = parcel->TipPod;
        if (kind != 5 && kind != 7 && kind != 10 && kind != 12) continue;
        addRow(parcel->OboznT(true, false, false), QString(parcel->Providing).replace(u'\r', QStringLiteral("; ")));
    }
    for (const auto& v : collIzmPM())
        if (!listed.contains(v->KonturMain->KN)) addRow(v->KonturMain->KN, QString());
    if (q < 6) Servis::SetCellValue(sheet, 6, 2, Servis::GetFirstKNIsh());
    else Grid(sheet, 5, "D", q);
    Servis::SelectCell(sheet, 6, 2);
}

}  // namespace vedPM
