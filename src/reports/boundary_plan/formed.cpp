// The formed parcels' sheet of the boundary plan's text part: the characteristic points, the parts
// of the boundary, the redistribution, the general data and the adjacent parcels, one block of
// each table per parcel, on one sheet or one sheet per parcel.

#include <QStringList>

#include "common/lists.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/address.h"
#include "model/contour_naming.h"
#include "model/land_use.h"
#include "model/point.h"
#include "model/polygon.h"
#include "model/smegnik.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/complex_works/area_rows.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "settings/date_texts.h"

namespace VedMP {

namespace {

QString At(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

void Grid(office::Sheet* sheet, int firstRow, int lastRow, bool bottom = false) {
    Servis::RangeGrid(sheet, At("A", firstRow), At("E", lastRow), bottom);
}

// A block of `height` rows copied from blockStart below row R; R moves onto its last row.
void NextBlock(office::Sheet* sheet, int blockStart, int height, int& R) {
    office::Sheet* same = nullptr;
    Servis::InsertRows(sheet, R + 1, height, false);
    Servis::CopyRows(sheet, blockStart, blockStart + height - 1, R + 1, same);
    R += height;
}

int PointCount(const tavPolygon& contour) { return contour.objTochki ? int(contour.objTochki->Count()) : 0; }

// A heading row merged across A:E with the contour's own designation, or an empty separator.
void MergeHeading(office::Sheet* sheet, int row, const QString& text) {
    if (Servis::settings().intOffice == 2) {
        Servis::InsertRows(sheet, row, 1, false);
        Servis::DeleteRow(sheet, row);
    }
    Servis::MergeCells(sheet, At("A", row), At("E", row), true);
    if (!text.isEmpty()) Servis::SetCellValue(sheet, row, 1, text);
}

QString DashIfEmpty(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("-") : text; }

void GeneralData(office::Sheet* sheet, tavPolygon& P, int& R) {
    const auto set = [&](int blockRow, const QString& value) { Servis::SetCellValue(sheet, R + 1 + blockRow, 4, value); };
    set(1, P.OboznT(true));
    const auto address = P.AddresOrProject();
    const QString where = address ? address->StringToTxt(true, true, true, false) : QString();
    if (address && address->IsAddress) {
        set(4, DashIfEmpty(where));
        if (address->IsAddressDate.isValid()) set(6, tavXSD::DateToText(address->IsAddressDate));
    } else {
        set(7, DashIfEmpty(where));
        set(8, DashIfEmpty(address ? address->Other : QString()));
    }
    set(9, KatZemliText(P.Zemli, 0) + P.ForestUseText(true));
    const auto use = P.LandUseOrProject();
    set(10, DashIfEmpty(tavOffice::TextLF(use ? use->StringToTxt(false) : QString())));
    VedKKR::AddAreaRows(sheet, P, R, 12, 4, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"));
    set(12, LandUseSizesText(P));
    set(13, DashIfEmpty(P.ObjectRealtyString(true, true, false, QStringLiteral(", "), true, false)));
    set(14, DashIfEmpty(P.ConditionalNumber));
    set(15, DashIfEmpty(Servis::project().strProjectAccountNumber));
    QStringList zones;
    bool registered = false;
    QString zone;
    if (P.IsCollTerritorialZone(zones, registered, zone)) set(16, DashIfEmpty(tavOffice::TextLF(zone)));
    const QString Z = tavOffice::IsTextFilled(P.ZOP) ? P.ZOP : QString();
    const QString O = P.ObjectRealtyString(false, false, true, QStringLiteral(", "), true, false);
    QString first = Z;
    if (!Z.isEmpty() && !O.isEmpty()) first += QStringLiteral("\r\n");
    first += O;
    QString text = first;
    if (P.Harakteristika.size() > 1) text = (first.isEmpty() ? QString() : first + u'\n') + tavOffice::TextLF(P.Harakteristika);
    set(17, DashIfEmpty(text));
}

// One neighbour row at R for a line of the neighbours table.
void NeighbourRow(office::Sheet* sheet, int R, const QStringList& line, const tavSmegnik& who) {
    Servis::InsertRows(sheet, R, 1, false);
    QString points = Servis::TextBeforeBracket(line.value(0));
    if (!line.value(1).isEmpty()) points += QStringLiteral(" - ") + Servis::TextBeforeBracket(line.value(1));
    Servis::SetCellValue(sheet, R, 1, points);
    Servis::MergeCells(sheet, At("B", R), At("C", R), false, false);
    Servis::MergeCells(sheet, At("D", R), At("E", R), false, false);
    Servis::SetCellValue(sheet, R, 2, who.KN.size() < 2 ? QStringLiteral("-") : who.KN);
    QString text = QStringLiteral("-");
    if (who.Name.size() > 1) {
        text = who.Name + QStringLiteral(". ");
        if (who.VidPrava.size() >= 2) text += QStringLiteral("Вид права: ") + who.VidPrava + QStringLiteral(". ");
        const QString docs = who.Docs();
        if (docs.size() >= 2) text += docs + QStringLiteral(". ");
        if (who.Propiska.size() >= 2) text += QStringLiteral("Адрес для связи: ") + who.Propiska + u'.';
    }
    Servis::SetCellValue(sheet, R, 4, text);
    tavOffice::AutoFitRow(sheet, R, false);
}

// The neighbour rows of one contour at R (advanced); the number written.
int NeighbourRows(office::Sheet* sheet, const tavPolygon& contour, int& R) {
    int written = 0;
    if (contour.SmegnikiClip.isEmpty()) return 0;
    for (const QStringList& line : Servis::StringToColl2DRows(contour.SmegnikiClip, QStringLiteral("\r"), QStringLiteral("\t"))) {
        for (const auto& who : Servis::project().collSmegniki) {
            if (!who || who->GZK || who->NameToList() != line.value(2)) continue;
            NeighbourRow(sheet, R, line, *who);
            ++R;
            ++written;
        }
    }
    return written;
}

}  // namespace

void AddPereraspredRows(office::Sheet* sheet, tavPolygon& P, int& R) {
    Servis::SetCellValue(sheet, R - 3, 4, P.OboznT(true));
    QStringList previous;
    for (const QString& item : P.PrevColl()) previous << item;
    int n = 0;
    if (P.ChastiProtocol) {
        for (const auto& C : *P.ChastiProtocol) {
            if (!C || !C->ToDoc) continue;
            ++R;
            Servis::InsertRows(sheet, R, 1, false);
            Servis::SetCellValue(sheet, R, 1, ++n);
            const auto parent = C->Parent();
            if (!parent) {
                Servis::SetCellValue(sheet, R, 2, C->Kvartal);
                Servis::SetCellValue(sheet, R, 3, QStringLiteral("-"));
            } else {
                Servis::SetCellValue(sheet, R, 2, parent->OboznT(true));
                Servis::SetCellValue(sheet, R, 3, parent->TAVtoDocMK(0));
            }
            Servis::SetCellValue(sheet, R, 4, C->OboznT(true));
            Servis::SetCellValue(sheet, R, 5, C->TAVtoDocMK(0));
            if (C->Parents)
                for (const auto& weak : *C->Parents)
                    if (const auto owner = weak.lock())
                        for (qsizetype k = previous.size() - 1; k >= 0; --k)
                            if (previous[k] == owner->OboznT(true)) previous.removeAt(k);
        }
    }
    for (const QString& item : previous) {
        ++R;
        Servis::InsertRows(sheet, R, 1, false);
        Servis::SetCellValue(sheet, R, 1, ++n);
        Servis::SetCellValue(sheet, R, 2, item);
        std::shared_ptr<tavPolygon> found;
        Servis::SetCellValue(sheet, R, 3,
                             Servis::FindPolygonByOboznT(item, found) > 0 && found ? Servis::NumText(found->TAVtoDocMK(0))
                                                                                   : QStringLiteral("-"));
        Servis::SetCellValue(sheet, R, 4, QStringLiteral("-"));
        Servis::SetCellValue(sheet, R, 5, QStringLiteral("-"));
    }
}

void FillObrazuemye(office::Sheet* sheet, int index) {
    const auto& p = Servis::project();
    const auto& formed = *p.collPolygonsObr;
    const qsizetype count = formed.Count();
    const auto covered = [index](qsizetype w) { return index == 0 || index == w; };
    const auto progress = [count](qsizetype w) { Servis::ProgressValue(float(w) / float(count) * 100.0f); };
    Servis::ProgressStart();
    Servis::ProgressValue(0);

    // 1. Characteristic points.
    int R = 9, start = 5, K = 0;
    for (qsizetype w = 1; w <= count; ++w) {
        if (covered(w)) AddKoorTable(sheet, formed.Item(w), R, start, int(w), K, QStringLiteral("E"), 5, {});
        progress(w);
    }
    int L = R + 1;
    if (K > 0) {
        Servis::DeleteRow(sheet, R + 1);
        Grid(sheet, start, R);
        L = R;
    }

    // 2. Parts of the boundary.
    start = L + 2;
    const int firstStart = start;
    R = L + 5;
    K = 0;
    for (qsizetype w = 1; w <= count; ++w) {
        if (covered(w)) {
            tavPolygon& P = *formed.Item(w);
            if (K > 0) NextBlock(sheet, start, 4, R);
            ++K;
            Servis::SetCellValue(sheet, R - 3, 4, P.OboznT(true));
            const bool mk = P.IsMK() && P.VneshKonturs;
            std::vector<std::shared_ptr<tavPolygon>> contours;
            if (mk) {
                for (const auto& c : *P.VneshKonturs) contours.push_back(c);
            } else {
                contours.push_back(formed.Item(w));
            }
            for (const auto& c : contours) {
                if (mk) {
                    ++R;
                    Servis::InsertRows(sheet, R, 1, false);
                }
                tavOffice::AddGranRows(sheet, R, *c, false);
                if (mk) MergeHeading(sheet, R - PointCount(*c), c->OboznT(false, false, false));
                if (c->IsVnutrKonturs())
                    for (const auto& inner : *c->VnutrKonturs) {
                        if (!inner || !inner->ToDoc) continue;
                        ++R;
                        Servis::InsertRows(sheet, R, 1, false);
                        tavOffice::AddGranRows(sheet, R, *inner, false);
                        MergeHeading(sheet, R - PointCount(*inner), QString());
                    }
            }
        }
        progress(w);
    }
    if (K > 0) {
        Servis::DeleteRow(sheet, R + 1);
        Grid(sheet, firstStart, R);
    } else {
        ++R;
    }

    // 3. Redistribution.
    int B = R + 6;
    if (p.bytVidRabot == 2 || p.bytVidRabot == 12) {
        start = R + 2;
        R += 5;
        K = 0;
        for (qsizetype w = 1; w <= count; ++w) {
            if (covered(w)) {
                if (K > 0) NextBlock(sheet, start, 4, R);
                ++K;
                AddPereraspredRows(sheet, *formed.Item(w), R);
            }
            progress(w);
        }
        if (K == 0) {
            Servis::SetCellValue(sheet, R - 4, 3, QStringLiteral("-"));
            ++R;
        } else {
            Servis::DeleteRow(sheet, R + 1);
            Grid(sheet, start, R, true);
        }
        B = R;
    }

    // 4. General data: a blank copy of the block always waits below the one being filled.
    start = B + 2;
    R = B;
    K = 0;
    for (qsizetype w = 1; w <= count; ++w) {
        if (covered(w)) {
            office::Sheet* same = nullptr;
            Servis::InsertRows(sheet, R + 19, 17, true);
            if (K == 0) {
                Servis::CopyRows(sheet, start, start + 16, R + 19, same);
            } else {
                Servis::CopyRows(sheet, R + 36, R + 52, R + 19, same);
                R += 17;
            }
            ++K;
            GeneralData(sheet, *formed.Item(w), R);
        }
        progress(w);
    }
    Servis::DeleteRows(sheet, R + 19, R + 35);
    if (K > 0) Grid(sheet, start, R + 12);

    // 5. Adjacent parcels.
    start = R + 19;
    R = start + 4;
    K = 0;
    for (qsizetype w = 1; w <= count; ++w) {
        const auto& P = formed.Item(w);
        if (w == 1 || w == index) Servis::SetCellValue(sheet, R - 3, 3, P->OboznT(true));
        if (!P->SmegnikiClip.isEmpty() && covered(w)) {
            if (K > 0) {
                office::Sheet* same = nullptr;
                Servis::InsertRows(sheet, R, 4, true);
                Servis::CopyRows(sheet, start, start + 3, R, same);
                Grid(sheet, start + 4, R - 1, true);
                start = R;
                R += 4;
            }
            ++K;
            Servis::SetCellValue(sheet, R - 3, 3, P->OboznT(true));
            const bool members = (P->isEZ() || P->IsMK()) && P->VneshKonturs;
            std::vector<std::shared_ptr<tavPolygon>> contours;
            if (members) {
                for (const auto& c : *P->VneshKonturs) contours.push_back(c);
            } else {
                contours.push_back(P);
            }
            for (const auto& c : contours) {
                int H = 0;
                if (members) {
                    Servis::InsertRows(sheet, R, 1, false);
                    H = R++;
                }
                const int rows = NeighbourRows(sheet, *c, R);
                if (H == 0) continue;
                if (rows == 0) {
                    Servis::DeleteRow(sheet, H);
                    --R;
                } else {
                    MergeHeading(sheet, H, c->OboznT(false, false, false));
                }
            }
        }
        progress(w);
    }
    if (K > 0) {
        if (R > start + 4) Servis::DeleteRow(sheet, R);
        Grid(sheet, start + 4, R - 1);
    }
    Servis::ProgressEnd();
    Servis::SelectCell(sheet, 3, 1);
}

}  // namespace VedMP
