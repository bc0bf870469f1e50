// The parcel sheets of the boundary plan's text part, formed and specified: the characteristic
// points, the parts of the boundary, (for formed parcels) the redistribution, the general data and
// the adjacent parcels, one block of each table per parcel, on one sheet or one sheet per parcel.

#include <QHash>
#include <QStringList>
#include <cmath>
#include <vector>

#include "common/lists.h"
#include "common/numbers.h"
#include "common/office_text.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/services/contour_naming.h"
#include "model/land_use/land_use.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "reports/boundary_plan/ved_mp.h"
#include "reports/complex_works/area_rows.h"
#include "reports/office/office_layer.h"
#include "reports/report_tables.h"
#include "settings/date_texts.h"

namespace VedMP {

namespace {

QString At(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

void Grid(office::Sheet* sheet, int firstRow, int lastRow, bool bottom = false, const char* last = "E") {
    Servis::RangeGrid(sheet, At("A", firstRow), At(last, lastRow), bottom);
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
void MergeHeading(office::Sheet* sheet, int row, const QString& text, const char* last = "E") {
    if (Servis::settings().intOffice == 2) {
        Servis::InsertRows(sheet, row, 1, false);
        Servis::DeleteRow(sheet, row);
    }
    Servis::MergeCells(sheet, At("A", row), At(last, row), true);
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
    set(9, KatZemliText(P.ZemliValue(), 0) + P.ForestUseText(true));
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

// One neighbour row at R for a line of the neighbours table: the number in B:C and the person in
// D:E, or (wide) B:D and E:G.
void NeighbourRow(office::Sheet* sheet, int R, const QStringList& line, const tavSmegnik& who, bool wide) {
    Servis::InsertRows(sheet, R, 1, false);
    QString points = Servis::TextBeforeBracket(line.value(0));
    if (!line.value(1).isEmpty()) points += QStringLiteral(" - ") + Servis::TextBeforeBracket(line.value(1));
    Servis::SetCellValue(sheet, R, 1, points);
    Servis::MergeArea(sheet, office::Area{R, 2, R, wide ? 4 : 3}, false, false);
    Servis::MergeArea(sheet, office::Area{R, wide ? 5 : 4, R, wide ? 7 : 5}, false, false);
    Servis::SetCellValue(sheet, R, 2, who.KN.size() < 2 ? QStringLiteral("-") : who.KN);
    QString text = QStringLiteral("-");
    if (who.Name.size() > 1) {
        text = who.Name + QStringLiteral(". ");
        if (who.VidPrava.size() >= 2) text += QStringLiteral("Вид права: ") + who.VidPrava + QStringLiteral(". ");
        const QString docs = who.Docs();
        if (docs.size() >= 2) text += docs + QStringLiteral(". ");
        if (who.Propiska.size() >= 2) text += QStringLiteral("Адрес для связи: ") + who.Propiska + u'.';
    }
    Servis::SetCellValue(sheet, R, wide ? 5 : 4, text);
    tavOffice::AutoFitRow(sheet, R, false);
}

// The project's neighbours a table line can name, by their list names, each name's in the
// project's order; one with established boundaries is never listed. Made once per sheet.
using NeighboursByName = QHash<QString, std::vector<std::shared_ptr<tavSmegnik>>>;

NeighboursByName ListedNeighbours() {
    NeighboursByName out;
    for (const auto& who : Servis::project().collSmegniki)
        if (who && !who->GZK) out[who->NameToList()].push_back(who);
    return out;
}

// The neighbour rows of one contour at R (advanced): a row for each neighbour a line names; the
// number written.
int NeighbourRows(office::Sheet* sheet, const tavPolygon& contour, const NeighboursByName& neighbours, int& R, bool wide) {
    int written = 0;
    if (contour.SmegnikiClip.isEmpty()) return 0;
    for (const QStringList& line : Servis::StringToColl2DRows(contour.SmegnikiClip, QStringLiteral("\r"), QStringLiteral("\t"))) {
        const auto named = neighbours.constFind(line.value(2));
        if (named == neighbours.constEnd()) continue;
        for (const auto& who : *named) {
            NeighbourRow(sheet, R, line, *who, wide);
            ++R;
            ++written;
        }
    }
    return written;
}

// The member contours of a single land use or a multi-contour parcel, else the entry itself.
std::vector<std::shared_ptr<tavPolygon>> Members(const std::shared_ptr<tavPolygon>& entry, bool& members) {
    members = (entry->isEZ() || entry->IsMK()) && entry->VneshKonturs;
    std::vector<std::shared_ptr<tavPolygon>> out;
    if (members) {
        for (const auto& c : *entry->VneshKonturs)
            if (c) out.push_back(c);
    } else {
        out.push_back(entry);
    }
    return out;
}

// The side rows of a contour's boundary below R, headed by a merged row with its designation for
// a member contour, each hole for documents after an empty merged row.
void BoundaryRows(office::Sheet* sheet, tavPolygon& c, bool member, int& R, bool wide) {
    const char* last = wide ? "G" : "E";
    if (member) {
        ++R;
        Servis::InsertRows(sheet, R, 1, false);
    }
    tavOffice::AddGranRows(sheet, R, c, wide);
    if (member) MergeHeading(sheet, R - PointCount(c), c.OboznT(false, false, false), last);
    if (!c.IsVnutrKonturs()) return;
    for (const auto& inner : *c.VnutrKonturs) {
        if (!inner || !inner->ToDoc) continue;
        ++R;
        Servis::InsertRows(sheet, R, 1, false);
        tavOffice::AddGranRows(sheet, R, *inner, wide);
        MergeHeading(sheet, R - PointCount(*inner), QString(), last);
    }
}

// The neighbour rows of an entry's contours at R, a member contour's under a merged heading
// row that goes again when it got no row.
void AdjacentRows(office::Sheet* sheet, const std::shared_ptr<tavPolygon>& entry, const NeighboursByName& neighbours, int& R,
                  bool wide) {
    bool members = false;
    for (const auto& c : Members(entry, members)) {
        int H = 0;
        if (members) {
            Servis::InsertRows(sheet, R, 1, false);
            H = R++;
        }
        const int rows = NeighbourRows(sheet, *c, neighbours, R, wide);
        if (H == 0) continue;
        if (rows == 0) {
            Servis::DeleteRow(sheet, H);
            --R;
        } else {
            MergeHeading(sheet, H, c->OboznT(false, false, false), wide ? "G" : "E");
        }
    }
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
                Servis::SetCellValue(sheet, R, 2, C->Kvartal.str());
                Servis::SetCellValue(sheet, R, 3, QStringLiteral("-"));
            } else {
                Servis::SetCellValue(sheet, R, 2, parent->OboznT(true));
                tavOffice::SetCellNumber(sheet, R, 3, parent->TAVtoDocMK(0), 0);
            }
            Servis::SetCellValue(sheet, R, 4, C->OboznT(true));
            tavOffice::SetCellNumber(sheet, R, 5, C->TAVtoDocMK(0), 0);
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
            bool members = false;
            for (const auto& c : Members(formed.Item(w), members))
                BoundaryRows(sheet, *c, members && P.IsMK(), R, false);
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
    const NeighboursByName neighbours = ListedNeighbours();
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
            AdjacentRows(sheet, P, neighbours, R, false);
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

void FillUtochnyaemye(office::Sheet* sheet, int index) {
    const auto& p = Servis::project();
    const bool withAddress = Servis::settings().blnAddAdresToUtochn;
    const auto& doc = *p.collPolygonsDoc;
    const qsizetype count = doc.Count();
    const auto qualifies = [&doc](qsizetype i) {
        const auto& x = doc.Item(i);
        return x && (x->isEZ() || x->TipPod == 2 || x->TipPod == 0);
    };
    const auto taken = [&](qsizetype i) { return qualifies(i) && (index == 0 || index == i); };
    const auto progress = [count](qsizetype i) { Servis::ProgressValue(float(i) / float(count) * 100.0f); };
    Servis::ProgressStart();

    // 1. Characteristic points, existing and new side by side.
    int R = 10, B = 4, W = 0;
    KoorFlags both;
    both.oldNew = true;
    for (qsizetype i = 1; i <= count; ++i) {
        if (taken(i)) {
            AddKoorTable(sheet, doc.Item(i), R, B, int(i), W, QStringLiteral("G"), 7, both);
            Grid(sheet, B + 6, R, true, "G");
        }
        progress(i);
    }
    if (W > 0) Servis::DeleteRow(sheet, R + 1);
    B = R + 1;
    R += 5;
    W = 0;

    // 2. Parts of the boundary.
    for (qsizetype i = 1; i <= count; ++i) {
        if (taken(i)) {
            if (W > 0) {
                office::Sheet* same = nullptr;
                Servis::InsertRows(sheet, R + 1, 5, false);
                Servis::CopyRows(sheet, B, B + 4, R + 1, same);
                Grid(sheet, R, R + 1, true, "G");
                B = R + 1;
                R += 5;
            }
            ++W;
            Servis::SetCellValue(sheet, R - 3, 4, doc.Item(i)->OboznT(true, false, false));
            bool members = false;
            for (const auto& c : Members(doc.Item(i), members)) BoundaryRows(sheet, *c, members, R, true);
            Grid(sheet, B + 4, R, true, "G");
        }
        progress(i);
    }
    if (W > 0) Servis::DeleteRow(sheet, R + 1);
    W = 0;
    B = R + 1;

    // 3. General data; a further block from the first block's heads and characteristic rows.
    const int E = withAddress ? 3 : 0;
    for (qsizetype i = 1; i <= count; ++i) {
        if (taken(i)) {
            tavPolygon& P = *doc.Item(i);
            if (W > 0) {
                office::Sheet* same = nullptr;
                Servis::InsertRows(sheet, R + 11, 10, true);
                Servis::CopyRows(sheet, B, B + 3, R + 11, same);
                Servis::CopyRows(sheet, B + 4 + E, B + 9 + E, R + 15, same);
                Grid(sheet, R + 3, R + 11, true, "G");
                R += 10;
            }
            ++W;
            Servis::SetCellValue(sheet, R + 2, 4, P.OboznT(true, false, false));
            VedKKR::AddAreaRows(sheet, P, R, 5, 6, QStringLiteral("B"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"));
            if (P.AreaInGKN > 0) {
                Servis::SetCellValue(sheet, R + 6, 6, P.AreaInGKN);
                Servis::SetCellValue(sheet, R + 7, 6, std::abs(P.AreaInGKN - P.TAVtoDocMK(0)));
            }
            Servis::SetCellValue(sheet, R + 8, 6, LandUseSizesText(P));
            Servis::SetCellText(sheet, R + 9, 6, P.ObjectRealtyString(true, true, false, QStringLiteral(", "), true, false));
            const QString T = P.Harakteristika.size() > 1 ? tavOffice::TextLF(P.Harakteristika) : QString();
            const QString addresses = P.ObjectRealtyString(false, false, true, QStringLiteral(", "), true, false);
            const QString S = addresses.isEmpty() ? QString() : (T.isEmpty() ? QString() : QStringLiteral("\r\n")) + addresses;
            Servis::SetCellText(sheet, R + 10, 6, T + S);
            if (withAddress) {
                Servis::InsertRows(sheet, R + 5, 3, true);
                const auto use = P.LandUseOrProject();
                const QString rows[3][2] = {
                    {QStringLiteral("Адрес земельного участка или его местоположение"), P.AdresT()},
                    {QStringLiteral("Категория земель"), KatZemliText(P.ZemliValue(), 0) + P.ForestUseText(true)},
                    {QStringLiteral("Вид разрешенного использования"), use ? use->StringToTxt(false) : QString()},
                };
                for (int k = 0; k < 3; ++k) {
                    Servis::MergeCells(sheet, At("B", R + 5 + k), At("E", R + 5 + k), false, false);
                    Servis::MergeCells(sheet, At("F", R + 5 + k), At("G", R + 5 + k), false, false);
                    Servis::SetCellValue(sheet, R + 5 + k, 2, rows[k][0]);
                    Servis::SetCellValue(sheet, R + 5 + k, 6, rows[k][1]);
                }
                for (int k = 0; k < 9; ++k) Servis::SetCellValue(sheet, R + 5 + k, 1, k + 1);
                R += 3;
            }
        }
        progress(i);
    }
    B = R + 11;
    R += 15;
    W = 0;

    // 4. Adjacent parcels.
    const NeighboursByName neighbours = ListedNeighbours();
    for (qsizetype i = 1; i <= count; ++i) {
        if (qualifies(i)) {
            const auto& P = doc.Item(i);
            if (i == 1 || i == index) Servis::SetCellValue(sheet, R - 3, 4, P->OboznT(true, false, false));
            if ((index == 0 || index == i) && (P->isEZ() || P->SmegnikiClip.size() > 4)) {
                if (W > 0) {
                    office::Sheet* same = nullptr;
                    Servis::InsertRows(sheet, R, 4, true);
                    Servis::CopyRows(sheet, B, B + 3, R, same);
                    Grid(sheet, B + 4, R - 1, true, "G");
                    B = R;
                    R += 4;
                }
                ++W;
                Servis::SetCellValue(sheet, R - 3, 4, P->OboznT(true, false, false));
                AdjacentRows(sheet, P, neighbours, R, true);
            }
        }
        progress(i);
    }
    if (W > 0) {
        if (B + 4 < R) Servis::DeleteRow(sheet, R);
        Grid(sheet, B + 4, R - 1, false, "G");
    }
    Servis::ProgressEnd();
    Servis::SelectCell(sheet, 3, 1);
}

}  // namespace VedMP
