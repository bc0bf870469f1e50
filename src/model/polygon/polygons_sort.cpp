// The contour relations of polygons_sort.h. One run classifies every contour, orders them by
// area, attaches holes (by an explicit owner or by containment, largest candidate first), finds
// the label anchors, attaches parts and constructions (smallest candidate first) and groups the
// multi-contour objects. A keyed addition never ends the run: a clashing name is added without a
// key and remembered for the one message at the end.

#include "model/polygon/polygons_sort.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/error.h"
#include "common/lists.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/sized_list.h"
#include "model/buildings/oks_blocks.h"
#include "model/polygon/polygon.h"
#include "model/point/zadachi_points.h"
#include "platform/ui.h"

namespace Servis {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// Names met twice in one keyed collection, each once, in the order met.
struct Clashes {
    QStringList names;
    void Add(const QString& name) {
        if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
    }
};

// Adds the contour under its name; a name already there (or none) adds it without a key.
void AddKeyed(PolygonList& coll, const Pol& p, Clashes& clashes) {
    if (!p->Name.isEmpty() && !coll.Exists(p->Name)) {
        coll.Add(p, p->Name);
        return;
    }
    if (!p->Name.isEmpty()) clashes.Add(p->Name);
    coll.Add(p);
}

bool Holds(const PolygonList& coll, const tavPolygon* p) {
    return std::any_of(coll.begin(), coll.end(), [p](const Pol& q) { return q.get() == p; });
}

// Positions 1..n ordered by decreasing area, equal areas in list order (the stable insertion of
// the contour list); an area that is not a number counts as the smallest.
QList<qint32> DrawOrder(const QList<double>& area) {
    QList<qint32> order = SizedList<qint32>(area.size());
    std::iota(order.begin(), order.end(), 1);
    auto key = [&area](qint32 i) {
        const double a = area[i - 1];
        return std::isnan(a) ? -INFINITY : a;
    };
    std::stable_sort(order.begin(), order.end(), [&key](qint32 a, qint32 b) { return key(a) > key(b); });
    return order;
}

void AttachHole(tavPolygon& owner, const Pol& v, bool& exclusion, Clashes& clashes) {
    if (!v->isChVnutrDel(owner.Name)) {
        if (!owner.VnutrKonturs) owner.VnutrKonturs = std::make_shared<PolygonList>();
        AddKeyed(*owner.VnutrKonturs, v, clashes);
    } else {
        exclusion = true;
    }
    v->Parents->Add(owner.shared_from_this());
}

// The point 4 mm from the hole's first point, away from that point's callout direction.
std::shared_ptr<tavTochka> HoleTestPoint(const tavPolygon& v) {
    if (v.objTochki->Count() == 0) return nullptr;
    double dirr = v.dirrVynos(1, false) + 180;
    return Zadachi::PolarTochka(*v.objTochki->Item(1), dirr, 0.004);
}

// rounded6: every contour's cached area rounded to 6 decimals by the setting, in list order.
void FindHoleOwners(const Pol& v, const PolygonList& all, const QList<qint32>& order, const QList<double>& rounded6,
                    bool& exclusion, Clashes& clashes) {
    if (v->VnutrFalse.compare(QStringLiteral("-"), Qt::CaseInsensitive) != 0 && v->TipPod == 30) {
        const Pol o = GetItemByKey(all, v->VnutrFalse);
        if (o && o->IsUch(false)) {
            if (!o->VnutrKonturs) o->VnutrKonturs = std::make_shared<PolygonList>();
            if (!Holds(*o->VnutrKonturs, v.get())) {
                AddKeyed(*o->VnutrKonturs, v, clashes);
                v->Parents->Add(o);
                return;
            }
        }
    }
    const auto P = HoleTestPoint(*v);
    if (!P) return;
    const double vArea = v->TAVrealAbsTemp();
    const double vRounded = RoundBySetting(vArea, 6);
    for (qint32 pos : order) {
        const Pol& c = all.Item(pos);
        if (c->IsUch(false)) {
            if (v->TipPod == 65) continue;
            if (vRounded >= rounded6[pos - 1]) return;
            if (c->IsPointInPolygon(P->X, P->Y, true, false)) AttachHole(*c, v, exclusion, clashes);
        } else if (c->IsChast(true, true, false, true, true) && c->IsPointInPolygon(P->X, P->Y, true, false)) {
            if (c->TAVrealAbsTemp() <= vArea) return;
            AttachHole(*c, v, exclusion, clashes);
        }
    }
}

void FindPartOwners(const Pol& q, const PolygonList& all, const QList<qint32>& order, Clashes& clashes) {
    std::shared_ptr<tavTochka> L = q->Label1();
    if (!L) L = q->UgolTyg();
    if (L) {
        for (auto it = order.crbegin(); it != order.crend(); ++it) {
            const Pol& c = all.Item(*it);
            if (!c->IsUch(false) || !c->IsPointInPolygon(L->X, L->Y, true, false)) continue;
            bool inHole = false;
            if (c->VnutrKonturs)
                for (const Pol& h : *c->VnutrKonturs)
                    if (h->ToDoc && h->IsPointInPolygon(L->X, L->Y, true, false)) {
                        inHole = true;
                        break;
                    }
            if (inHole) continue;
            if (q->IsChast(true, false, false, true, false)) {
                if (!q->isChVnutrDel(c->Name)) AddKeyed(*c->Chasti, q, clashes);
            } else if (q->TipPod == 68) {
                if (!q->isChVnutrDel(c->Name)) AddKeyed(*c->ChastiProtocol, q, clashes);
            }
            q->Parents->Add(c);
        }
    }
    q->SetParent();
}

void GroupMultiContours(Project& pr) {
    pr.mkGroups.clear();
    const auto& mk = pr.collPolygonsMK;
    for (qsizetype i = 1; i <= mk.Count(); ++i) {
        const Pol& h = mk.Item(i);
        if (h->ParentMK()) continue;
        const QString name = h->NameMK();
        pr.mkGroups.append({h->TipPod, name});
        for (qsizetype j = i + 1; j <= mk.Count(); ++j) {
            const Pol& g = mk.Item(j);
            if (g->TipPod != h->TipPod || g->ParentMK() || g->NameMK().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            g->SetParentMK(h);
            h->VneshKonturs->Add(g);
        }
    }
}

void SortContours(bool ReKalkMaxMin, Clashes& clashes) {
    Project& pr = project();
    pr.collPolygonsUch.Clear();
    pr.collPolygonsShema.Clear();
    pr.collPolygonsPrekr.Clear();
    pr.collPolygonsMK.Clear();
    pr.collChastiProtocolFree.Clear();
    pr.collPolygonsEZ.Clear();
    const PolygonList& all = pr.collPolygons;
    const qsizetype n = all.Count();
    if (n == 0) return;

    QList<double> area = SizedList<double>(n);
    QList<Pol> inner;
    PolygonList innerByName;
    for (qsizetype i = 1; i <= n; ++i) {
        const Pol& c = all.Item(i);
        c->Parents.Reset();
        c->SetParentObject(nullptr);
        c->SetParentMK(nullptr);
        if (ReKalkMaxMin) c->KalkMaxMin(true);
        area[i - 1] = c->TAVrealAbsTemp();
        if (c->IsUch(false)) {
            pr.collPolygonsUch.Add(c);
            c->VnutrKonturs = std::make_shared<PolygonList>();
            c->Chasti = std::make_shared<PolygonList>();
            c->ChastiProtocol = std::make_shared<PolygonList>();
            if (c->TipPod == 15) AddKeyed(pr.collPolygonsPrekr, c, clashes);
            else if (c->TipPod == 3) AddKeyed(pr.collPolygonsEZ, c, clashes);
        } else if (c->IsChast(true, true, false, true, true)) {
            c->VnutrKonturs = std::make_shared<PolygonList>();
        } else if (c->IsVnutr()) {
            AddKeyed(innerByName, c, clashes);
            inner.append(c);
        } else if (c->IsShema()) {
            AddKeyed(pr.collPolygonsShema, c, clashes);
        }
        if (c->IsMK()) pr.collPolygonsMK.Add(c);
        c->VneshKonturs = std::make_shared<PolygonList>();
    }
    pr.arrDrawOrder = DrawOrder(area);

    bool exclusion = false;
    QList<double> rounded6;
    if (!inner.isEmpty()) {
        rounded6.reserve(n);
        for (const Pol& c : all) rounded6.append(c->IsUch(false) ? RoundBySetting(c->TAVrealAbsTemp(), 6) : 0);
    }
    for (const Pol& v : inner) {
        FindHoleOwners(v, all, pr.arrDrawOrder, rounded6, exclusion, clashes);
        v->SetParent();
    }
    for (const Pol& c : all) c->GetCollLabels();
    for (const Pol& q : all) {
        if (!q->IsChast(true, true, false, true, false) && !q->IsConstruction(false, nullptr)) continue;
        FindPartOwners(q, all, pr.arrDrawOrder, clashes);
        if (q->TipPod == 68 && !q->Parent()) pr.collChastiProtocolFree.Add(q);
    }
    if (IsKKR()) BuildOKSColl(false, true, false);
    GroupMultiContours(pr);
    if (exclusion) PolygonsSortLite();
}

void TellClashes(const Clashes& clashes) {
    if (!clashes.names.isEmpty())
        platform::MsgBox(ErrorText(Err::DuplicateKey, QStringLiteral("Несколько контуров одной роли с одним именем: ") +
                                                          clashes.names.join(QStringLiteral(", "))));
}

}  // namespace

void PolygonsSort(bool ReKalkMaxMin) {
    Clashes clashes;
    RunCommand([&] { SortContours(ReKalkMaxMin, clashes); });
    TellClashes(clashes);
}

void PolygonsSortRaising(bool ReKalkMaxMin) {
    Clashes clashes;
    SortContours(ReKalkMaxMin, clashes);
    TellClashes(clashes);
}

void PolygonsSortLite() {
    Project& pr = project();
    const qsizetype n = pr.collPolygons.Count();
    if (n == 0) return;
    QList<double> area = SizedList<double>(n);
    for (qsizetype i = 1; i <= n; ++i) area[i - 1] = pr.collPolygons.Item(i)->TAVdbl();
    pr.arrDrawOrder = DrawOrder(area);
}

qint32 KonturTreeLevel(qsizetype row, qint32 levelAbove) {
    if (!IsTP() && !IsKKR()) return -1;
    const PolygonList& all = project().collPolygons;
    if (row < 0 || row >= all.Count()) return -1;
    tavPolygon& c = *all.Item(row + 1);
    if (row == 0) {
        c.TreeLevel = 0;
    } else if (c.TreeLevel == 2) {
        const bool keep = c.IsSub() && levelAbove >= 1 && all.Item(row)->IsSub();
        if (!keep) c.TreeLevel = 1;
    }
    return c.TreeLevel;
}

QList<qint32> KonturTreeLevels() {
    QList<qint32> levels;
    const qsizetype n = project().collPolygons.Count();
    qint32 above = -1;
    for (qsizetype r = 0; r < n; ++r) {
        above = KonturTreeLevel(r, above);
        levels.append(above);
    }
    return levels;
}

}  // namespace Servis
