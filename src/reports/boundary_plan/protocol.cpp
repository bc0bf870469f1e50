// The protocol of formation of parcels: the old parcels' and the formed parcels' formulas, and
// the protocol workbook.

#include "reports/boundary_plan/protocol.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "geometry/plane_geodesy.h"
#include "model/documents/doc_contours.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "reports/office/office_layer.h"
#include "reports/placeholders.h"

namespace VedMP {

namespace {

const QString kEq = QStringLiteral(" = ");
const QString kPlus = QStringLiteral(" + ");
const QString kSqm = QStringLiteral("кв.м.");

// An area's text ("1234кв.м.") added to a text in place.
void AppendArea(QString& text, double area) {
    text += Servis::NumText(area);
    text += kSqm;
}
// The designation of the whole object, without the contour suffix.
QString Ob(const tavPolygon& c) { return c.OboznT(true, false, false); }
// The full designation, with the contour suffix.
QString Full(const tavPolygon& c) { return c.OboznT(false, false, false); }

// Full designations worked out once for both texts of one protocol: an old parcel taken over
// whole is named in the old parcels' text and in the formed parcel's sources. Nothing changes the
// project while a protocol is made.
class FullNames {
public:
    const QString& of(const tavPolygon& c) {
        QString& name = names_[&c];
        if (name.isNull()) name = Full(c);
        return name;
    }

private:
    std::unordered_map<const tavPolygon*, QString> names_;
};

// An old parcel taken over whole: its point 0.01 m inward from its first point.
struct WholeOld {
    const tavPolygon* parcel;
    Zadachi::XY test;
};

// The old parcels in the document without pieces, each with its test point; worked out once for
// every formed contour tested against them, and sorted by the test point's X so that a contour
// tests only the points within its extent.
struct WholeOldSet {
    std::vector<WholeOld> items;
    std::vector<std::pair<double, size_t>> byX;  // the test point's X, the index in items
};

WholeOldSet WholeOldParcels() {
    WholeOldSet out;
    for (const auto& u : Servis::project().collPolygonsPrekr) {
        if (!u || !u->ToDoc || (u->ChastiProtocol && u->ChastiProtocol->Count() > 0)) continue;
        if (!u->objTochki || u->objTochki->Count() == 0) continue;
        double dirr = u->dirrVynos(1, false) + 180;
        out.items.push_back({u.get(), Zadachi::PolarTochka(Zadachi::ToXY(*u->objTochki->Item(1)), dirr, 0.01)});
        out.byX.emplace_back(out.items.back().test.X, out.items.size() - 1);
    }
    std::sort(out.byX.begin(), out.byX.end());
    return out;
}

// One source of a formed parcel: " + " unless the text ends in "= ".
void AppendSource(const QString& designation, double area, int& count, QString& designations, QString& areas) {
    ++count;
    if (!designations.endsWith(QStringLiteral("= "))) designations += kPlus;
    designations += designation;
    if (!areas.endsWith(QStringLiteral("= "))) areas += kPlus;
    AppendArea(areas, area);
}

void AddSources(const tavPolygon& x, const WholeOldSet& whole, FullNames& full, int& count, QString& designations, QString& areas) {
    if (x.ChastiProtocol)
        for (const auto& p : *x.ChastiProtocol)
            if (p) AppendSource(full.of(*p), p->TAVtoDoc(0), count, designations, areas);
    // A point outside the contour's extent is never inside it; a point object is a circle, so it
    // tests them all. The sources keep the order of the old parcels.
    std::vector<size_t> near;
    if (x.IsTochki(false, true)) {
        for (size_t i = 0; i < whole.items.size(); ++i) near.push_back(i);
    } else {
        // Within the extent in X by the sorted list, then in Y: the contour's own first test.
        const auto byFirst = [](const std::pair<double, size_t>& a, double v) { return a.first < v; };
        for (auto it = std::lower_bound(whole.byX.begin(), whole.byX.end(), x.minX, byFirst);
             it != whole.byX.end() && it->first <= x.maxX; ++it) {
            const double y = whole.items[it->second].test.Y;
            if (y >= x.minY && y <= x.maxY) near.push_back(it->second);
        }
        std::sort(near.begin(), near.end());
    }
    for (const size_t i : near) {
        const WholeOld& u = whole.items[i];
        if (x.IsPointInPolygon(u.test.X, u.test.Y, true, false))
            AppendSource(full.of(*u.parcel), u.parcel->TAVtoDoc(0), count, designations, areas);
    }
}

}  // namespace

void AddOldParcelPieces(const tavPolygon& x, int& count, QString& designations, QString& areas) {
    if (!x.ChastiProtocol) return;
    for (const auto& p : *x.ChastiProtocol) {
        const auto parent = p ? p->Parent() : nullptr;
        if (!parent || parent->Name != x.Name) continue;
        if (count > 0) {
            designations += kPlus;
            areas += kPlus;
        }
        designations += Full(*p);
        AppendArea(areas, p->TAVtoDoc(0));
        ++count;
    }
}

void AddNewParcelSources(const tavPolygon& x, int& count, QString& designations, QString& areas) {
    FullNames full;
    AddSources(x, WholeOldParcels(), full, count, designations, areas);
}

namespace {

QString FormedText(bool inlineForm, FullNames& full) {
    const WholeOldSet whole = WholeOldParcels();
    QString T;
    for (const auto& f : *Servis::project().collPolygonsDoc) {
        if (!f || !f->IsObr()) continue;
        if (!T.isEmpty()) T += inlineForm ? QStringLiteral("; ") : QStringLiteral("\n");
        const QString ob = Ob(*f);
        T += ob;
        T += kEq;
        QString L2 = inlineForm ? kEq : ob + kEq;
        int k = 0;
        if (f->IsMK() && f->VneshKonturs && f->VneshKonturs->Count() > 0) {
            for (const auto& c : *f->VneshKonturs)
                if (c) AddSources(*c, whole, full, k, T, L2);
        } else {
            AddSources(*f, whole, full, k, T, L2);
        }
        if (k > 1) {
            L2 += kEq;
            AppendArea(L2, f->TAVtoDocMK(0));
        }
        if (!inlineForm) T += u'\n';
        T += L2;
    }
    return T;
}

QString OldText(FullNames& full) {
    // The ceasing parcels of the document with their full designations, each worked out once.
    struct CeasingParcel {
        const tavPolygon* c;
        QString full;
    };
    std::vector<CeasingParcel> ceasing;
    for (const auto& c : Servis::project().collPolygonsUch)
        if (c && c->TipPod == 15 && c->ToDoc) ceasing.push_back({c.get(), full.of(*c)});
    // The contour number of a ceasing parcel: none without a closing bracket (MKnomer's shortcut).
    const auto nomerOf = [](const CeasingParcel& x) { return x.full.endsWith(u')') ? x.c->MKnomer(true) : QString(); };
    QString P;
    for (const CeasingParcel& x : ceasing) {
        const tavPolygon& c = *x.c;
        const QString nomer = nomerOf(x);
        if (!nomer.isEmpty() && nomer != u"1") continue;
        QString L, A;
        int k = 0;
        double S = c.TAVtoDoc(2);
        AddOldParcelPieces(c, k, L, A);
        // The first contour of a multi-contour ceasing parcel gathers the other contours.
        if (Servis::HasContourNumber(x.full)) {
            const QString nameMK = c.NameMK();
            for (const CeasingParcel& y : ceasing) {
                if (y.c == x.c || !Servis::HasContourNumber(y.full) || y.c->NameMK() != nameMK || nomerOf(y) == u"1")
                    continue;
                AddOldParcelPieces(*y.c, k, L, A);
                S += y.c->TAVtoDoc(2);
            }
        }
        const QString ob = Ob(c);
        if (!P.isEmpty()) P += u'\n';
        P += ob;
        P += kEq;
        P += k > 0 ? L : ob;
        P += u'\n';
        P += ob;
        if (k > 1) {
            P += kEq;
            P += A;
        }
        P += kEq;
        AppendArea(P, Servis::RoundBySetting(S, 0));
    }
    return P;
}

}  // namespace

QString ProtocolText(bool inlineForm) {
    FullNames full;
    return FormedText(inlineForm, full);
}

QString ProtocolOldText() {
    FullNames full;
    return OldText(full);
}

void FillProtocol(office::Sheet* sheet) {
    FullNames full;
    const QString P = OldText(full);
    const QString N = FormedText(false, full);
    const tavOffice::TagArguments arguments;
    // Each row that changed is fitted once, when all its cells are filled: a fit reads only the
    // row's own cells, so fitting it after each cell ended at the same height.
    std::vector<int> changed;
    for (int column = 1; column <= 10; ++column) {
        for (int row = 1; row <= 50; ++row) {
            const QVariant value = Servis::GetCellValue(sheet, row, column);
            // Numbers and dates hold no placeholder and stay typed.
            if (value.typeId() != QMetaType::QString) continue;
            QString text = value.toString();
            if (text.isEmpty()) continue;
            const QString before = text;
            tavOffice::ReplaceTags(text, arguments);
            text.replace(QStringLiteral("#PROTOCOL_OLD_PARCELS#"), P);
            text.replace(QStringLiteral("#PROTOCOL_NEW_PARCELS#"), N);
            if (text == before) continue;
            Servis::SetCellValue(sheet, row, column, text);
            changed.push_back(row);
        }
    }
    if (changed.empty()) return;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    Servis::SelectCell(sheet, 1, 1);
    for (const int row : changed) tavOffice::AutoFitRow(sheet, row, false);
}

QString MakeProtocol() {
    office::Sheet* sheet = nullptr;
    auto book = Servis::OfficeOpenWorkbook(sheet, 1, QString::fromLatin1(kTemplateProtocol), 0);
    if (!book) return QString();
    CollectDocContours(false);
    FillProtocol(sheet);
    return Servis::OfficeFinishWorkbook(book, 1, QString());
}

}  // namespace VedMP
