// The parcel sheets of complex works: the specified parcels ("Уточняемые"), the specified parcels
// whose registry error is corrected ("Исправляемые") and the formed parcels ("Образуемые"), one
// block of rows per parcel: its points, the parts of its boundary, its attributes and, for a
// formed parcel, the access to it.

#include <cmath>
#include <vector>

#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "model/polygon/tolerance_texts.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/complex_works/kkr_common.h"
#include "reports/complex_works/ved_kkr.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"

namespace VedKKR {

namespace {

// Merges a row from A to the last column after undoing any merge there.
void MergeAcross(office::Sheet* sheet, int row, const char* lastColumn) {
    Servis::MergeCells(sheet, kkr::At("A", row), kkr::At(lastColumn, row), false, true);
}

// The land of the state or a municipality: the method code 7, read as a number.
bool IsStateLandMethod(const tavPolygon& parcel) {
    bool ok = false;
    const double code = parcel.MethodKKR.trimmed().toDouble(&ok);
    return ok && code == 7;
}

}  // namespace

void AddGranBlock(office::Sheet* sheet, tavPolygon& parcel, int& r, bool specified) {
    const char* last = specified ? "H" : "F";
    Servis::SetCellValue(sheet, r - 3, specified ? 8 : 4, parcel.OboznT(true, false, false));
    const bool several = (parcel.isEZ() || parcel.IsMK()) && parcel.VneshKonturs;
    std::vector<tavPolygon*> contours;
    if (several) {
        for (const auto& item : *parcel.VneshKonturs) contours.push_back(item.get());
    } else {
        contours.push_back(&parcel);
    }
    for (tavPolygon* item : contours) {
        tavPolygon& q = *item;
        int heading = 0;
        if (several) {
            heading = ++r;
            Servis::InsertRows(sheet, r, 1, false);
        }
        tavOffice::AddGranRows(sheet, r, q, specified);
        if (several) {
            MergeAcross(sheet, heading, last);
            Servis::SetCellValue(sheet, heading, 1, q.OboznT(false, false, false));
        }
        if (!q.IsVnutrKonturs() || !q.VnutrKonturs) continue;
        for (const auto& v : *q.VnutrKonturs) {
            if (!v || !v->ToDoc) continue;
            const int caption = ++r;
            Servis::InsertRows(sheet, r, 1, false);
            tavOffice::AddGranRows(sheet, r, *v, specified);
            MergeAcross(sheet, caption, last);
        }
    }
    Servis::DeleteRow(sheet, r + 1);
}

void AddAccessRow(office::Sheet* sheet, const tavPolygon& contour, int& r, int number) {
    Servis::InsertRows(sheet, r + 1, 1, false);
    ++r;
    Servis::SetCellValue(sheet, r, 1, number);
    Servis::MergeCells(sheet, kkr::At("B", r), kkr::At("C", r));
    Servis::MergeCells(sheet, kkr::At("D", r), kkr::At("F", r));
    Servis::SetCellValue(sheet, r, 2, contour.OboznT(false, false, false));
    Servis::SetCellTextLines(sheet, r, 4, contour.Providing);
}

void FillSpecifiedSheet(office::Sheet* sheet, bool corrections) {
    const int h = corrections ? 16 : 23;
    const auto& list = *Servis::project().collPolygonsDoc;
    const qsizetype n = list.Count();
    kkr::Progress progress(n);
    office::Sheet* same = nullptr;
    int r = 3;
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& p = list.Item(i);
        const bool kind = p->TipPod == 0 || p->TipPod == 2 || p->isEZ();
        if (kind && p->IsSpecifyParcelApproximal == corrections) {
            Servis::CopyRows(sheet, r, r + h, r + h + 1, same);
            int first = r;
            r += 4;
            int counter = 0;
            VedMP::KoorFlags flags;
            flags.oldNew = true;
            VedMP::AddKoorTable(sheet, p, r, first, int(i), counter, QStringLiteral("H"), 5, flags);
            Servis::DeleteRow(sheet, r + 1);
            r += 4;
            AddGranBlock(sheet, *p, r, true);
            Servis::SetCellValue(sheet, r + 1, 7, p->OboznT(true, false, false));
            if (!corrections) {
                const auto a = p->AddresOrProject();
                const QString t = a->StringToTxt();
                if (a->IsAddress) {
                    Servis::SetCellValue(sheet, r + 4, 7, tavOffice::TextOrDash(t));
                } else {
                    Servis::SetCellValue(sheet, r + 5, 7, tavOffice::TextOrDash(t));
                    Servis::SetCellValue(sheet, r + 6, 7, tavOffice::TextOrDash(a->Other));
                }
            }
            int e = corrections ? -3 : 0;
            AddAreaRows(sheet, *p, r, e + 7, 7, QStringLiteral("B"), QStringLiteral("F"), QStringLiteral("G"),
                        QStringLiteral("H"));
            Servis::SetCellValue(sheet, r + e + 8, 7, Servis::DopuskFormulaText(*p));
            if (!corrections) {
                if (p->AreaInGKN > 0) {
                    Servis::SetCellValue(sheet, r + 9, 7, p->AreaInGKN);
                    Servis::SetCellValue(sheet, r + 10, 7, std::abs(p->AreaInGKN - p->TAVtoDocMK(0)));
                }
                Servis::SetCellValue(sheet, r + 11, 7, VedMP::LandUseSizesText(*p));
                Servis::SetCellText(sheet, r + 12, 7,
                                    p->ObjectRealtyString(true, true, true, QStringLiteral(", "), true, false));
            } else {
                e = -7;
            }
            Servis::SetCellText(sheet, r + e + 13, 7, kkr::CharacteristicText(*p));
            r += e + 14;
        }
        progress.Step(i);
    }
    // The copy no parcel used (with none, the template's own block).
    Servis::DeleteRows(sheet, r, r + h);
    Servis::SelectCell(sheet, 2, 1);
}

void FillFormedSheet(office::Sheet* sheet) {
    const auto& list = *Servis::project().collPolygonsObr;
    const qsizetype n = list.Count();
    kkr::Progress progress(n);
    office::Sheet* same = nullptr;
    int r = 3;
    for (qsizetype i = 1; i <= n; ++i) {
        const auto& p = list.Item(i);
        if (i < n) Servis::CopyRows(sheet, r, r + 30, r + 31, same);
        int first = r;
        r += 5;
        int counter = 0;
        VedMP::AddKoorTable(sheet, p, r, first, int(i), counter, QStringLiteral("F"), 5, VedMP::KoorFlags{});
        Servis::DeleteRow(sheet, r + 1);
        r += 5;
        AddGranBlock(sheet, *p, r, false);
        Servis::SetCellValue(sheet, r + 2, 4, p->OboznT(true, false, false));
        Servis::SetCellValue(sheet, r + 5, 5, tavOffice::TextOrDash(p->AddresOrProject()->StringToTxt()));
        // The category's name (column 0 of the category table).
        Servis::SetCellValue(sheet, r + 6, 5, VedMP::KatZemliText(p->Zemli, 0) + p->ForestUseText(true));
        const bool zop = tavOffice::IsTextFilled(p->ZOP);
        Servis::SetCellTextLines(sheet, r + 7, 5,
                                 p->LandUseOrProject()->StringToTxt(false) + (zop ? u'\n' + p->ZOP : QString()));
        AddAreaRows(sheet, *p, r, 8, 5, QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"));
        Servis::SetCellValue(sheet, r + 9, 5, Servis::DopuskFormulaText(*p));
        Servis::SetCellValue(sheet, r + 10, 5, VedMP::LandUseSizesText(*p));
        Servis::SetCellText(sheet, r + 11, 5, p->ObjectRealtyString(true, true, true, QStringLiteral(", "), true, false));
        Servis::SetCellTextLines(sheet, r + 12, 5, p->prev);
        if (IsStateLandMethod(*p))
            Servis::SetCellTextLines(sheet, r + 13, 5,
                                     QStringLiteral("земли, находящиеся в государственной или муниципальной собственности"));
        Servis::SetCellText(sheet, r + 14, 5, kkr::CharacteristicText(*p));
        r += 17;
        if (zop) {
            // The access table's spare row stays empty.
            r += 2;
        } else {
            AddAccessRow(sheet, *p, r, 1);
            if (p->IsMK() && p->VneshKonturs) {
                int m = 0;
                for (const auto& q : *p->VneshKonturs) AddAccessRow(sheet, *q, r, ++m + 1);
            }
            Servis::DeleteRow(sheet, r + 1);
            ++r;
        }
        progress.Step(i);
    }
    Servis::SelectCell(sheet, 2, 1);
}

}  // namespace VedKKR
