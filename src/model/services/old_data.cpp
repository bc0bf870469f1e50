// Contours with old data (see old_data.h).

#include "model/services/old_data.h"

#include "common/predicates.h"
#include "common/project_state.h"
#include "common/text.h"

namespace Servis {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// A contour that holds an old boundary in this kind of project.
bool IsOldKind(const tavPolygon& p) {
    return p.TipPod == 15 || (p.TipPod == 63 && IsMP()) || (p.TipPod == 83 && IsKP());
}

bool IsExistingPart(const Pol& p) { return p && p->IsChastUcht(false); }

// The designation without the multi-contour cut (OboznT with every flag clear) and the main one.
QString Full(const tavPolygon& p) { return p.OboznT(false, false, false); }
QString Main(const tavPolygon& p) { return p.OboznT(true, false, false); }

// The stored old contour found by designation, or null.
Pol FindByDesignation(const tavPolygon& G, const PolygonList& S) {
    const bool inner = G.TipPod == 30 || (G.TipPod == 65 && IsMP());
    for (const Pol& c : S) {
        if (!c->ToDoc || !IsOldKind(*c)) continue;
        const QString t = Full(*c);
        if (inner) {
            if (t == G.Name) {
                if (c->Name != G.Name) return c;
            } else if (G.IsVnutr() && G.Parent() && c->Parent() && c->Obozn2 == G.NameOrObozn() &&
                       IsExistingPart(G.Parent())) {
                return c;
            }
        } else if (t == Full(G) && c->Name != G.Name) {
            return c;
        }
    }
    return nullptr;
}

// The ceasing contour of the same main designation that shares the most point names with G.
Pol FindBySharedPoints(const tavPolygon& G, const PolygonList& S) {
    Pol choice;
    qint32 best = 0;
    const QString main = Main(G);
    for (const Pol& c : S) {
        if (!c->ToDoc || !IsOldKind(*c) || !HasContourNumber(Full(*c)) || Main(*c) != main) continue;
        if (!choice) choice = c;
        const qint32 k = G.CountPointEqualName(*c);
        if (k > 0 && k > best && c->Name != G.Name) {
            choice = c;
            best = k;
        }
    }
    return choice;
}

// The points of G and of the old contour O merged into R (see old_data.h).
void MergePoints(tavPolygon& R, const tavPolygon& G, tavPolygon& O) {
    const qsizetype n = G.objTochki->Count();
    const qsizetype m = O.objTochki->Count();
    auto oldName = [&O](qsizetype j) { return O.objTochki->Item(j)->NameFull(true); };
    bool paired = false;
    qsizetype s = 1;
    for (qsizetype i = 1; i <= n; ++i) {
        const auto g = G.objTochki->Item(i);
        const QString name = g->NameFull(true);
        qsizetype j = 0;
        for (qsizetype k = s; k <= m; ++k)
            if (oldName(k) == name) {
                j = k;
                break;
            }
        if (j == 0) {
            R.AddObjTochka(g);
            continue;
        }
        if (!paired && j > 1) {
            // the old boundary is turned to start at the first pair
            for (qsizetype k = 1; k < j; ++k) {
                auto first = O.objTochki->Item(1);
                O.objTochki->Remove(1);
                O.objTochki->Add(first);
            }
            j = 1;
        }
        paired = true;
        g->SetOldData(*O.objTochki->Item(j));
        R.AddObjTochka(g);
        s = j + 1;
        if (i == n) {
            for (; s <= m; ++s) R.AddTochkaAsOld(*O.objTochki->Item(s));
        } else {
            for (; s <= m; ++s) {
                bool later = false;
                for (qsizetype k = i + 1; k <= n && !later; ++k)
                    later = G.objTochki->Item(k)->NameFull(true) == oldName(s);
                if (later) break;
                R.AddTochkaAsOld(*O.objTochki->Item(s));
            }
        }
    }
    if (paired) return;
    if (R.IsTochkiAllNewOrOld(true) && O.IsTochkiAllNewOrOld(false)) {
        // no name in common: the old points follow R's first point in their own order
        for (qsizetype i = 1; i <= m; ++i) {
            auto p = std::make_shared<tavTochka>();
            p->SetOldData(*O.objTochki->Item(i));
            if (i <= R.objTochki->Count())
                R.objTochki->AddAfter(p, i);
            else
                R.objTochki->Add(p);
        }
    } else {
        // otherwise the old data are laid onto the new points by position
        for (qsizetype i = 1; i <= m; ++i) {
            if (i <= n)
                R.objTochki->Item(i)->SetOldData(*O.objTochki->Item(i));
            else
                R.AddTochkaAsOld(*O.objTochki->Item(i));
        }
    }
}

}  // namespace

Pol PolygonWithOldData(const Pol& contour, bool skipOldInner, bool mergeApproximal) {
    auto& pr = project();
    const Pol G = contour->Clone(false, false, false);
    if (contour->IsChastUcht(false) || (contour->IsVnutr() && IsExistingPart(contour->Parent())))
        G->Parents = contour->Parents.Shared();
    const PolygonList& S = contour->IsUch(false) ? *pr.collPolygonsUtr : pr.collPolygons;

    Pol stored;
    Pol O;
    bool fromOwnLink = false;
    if (IsKKR() && contour->IsOKS(true, true, true, false)) {
        if (const Pol own = contour->PolSmegOld()) {
            O = own->Clone(false, false, false);
            fromOwnLink = true;
        }
    } else {
        stored = FindByDesignation(*G, S);
    }
    if (!O && !stored && !G->IsMK() && !G->IsVnutr()) stored = FindBySharedPoints(*G, S);
    if (stored) O = stored->Clone(false, false, false);
    if (!O) return nullptr;
    if (IsPlanDocument() && contour->IsSpecifyParcelApproximal && !mergeApproximal) return G;

    const bool againstOld = skipOldInner && !O->IsPoChasovoy() && !IsMPorKKR();
    G->TochkiPoChasovoy(againstOld || O->TAVreal() < 0, false, 0);
    O->ClearOldKoor();
    G->ClearOldKoor();
    const Pol R = G->Clone(false, false, false);
    R->objTochki = std::make_shared<TochkaList>();
    MergePoints(*R, *G, *O);
    R->SetPolSmegNew(contour);
    R->SetPolSmegOld(fromOwnLink ? nullptr : stored);

    if (!skipOldInner && stored && stored->IsVnutrKonturs()) {
        // a hole that exists only in the old situation becomes part of the old boundary
        for (const Pol& J : *stored->VnutrKonturs) {
            if (!J->ToDoc || J->isChVnutrDel(contour->Name) || !contour->VnutrKonturs) continue;
            bool kept = false;
            for (const Pol& v : *contour->VnutrKonturs) kept = kept || v->Name == J->Name;
            if (kept || J->ParentsReal(true, false)->Count() != 1) continue;
            for (const auto& p : *J->objTochki) R->AddTochkaAsOld(*p);
        }
    }
    return R;
}

bool AddPolygonWithOldData(const Pol& contour, PolygonList& collection, bool skipOldInner, bool& hasOld,
                           Pol& matched, bool mergeApproximal) {
    hasOld = false;
    bool result = false;
    Pol merged = PolygonWithOldData(contour, skipOldInner, mergeApproximal);
    if (merged) {
        merged->Chasti = contour->Chasti;
        collection.Add(merged);
        hasOld = true;
        result = true;
    } else if (contour->IsMK()) {
        const QString main = Main(*contour);
        for (const Pol& u : *project().collPolygonsUtr) {
            if (Main(*u) != main || u->Name == contour->Name) continue;
            merged = contour->Clone(false, false, false);
            merged->objTochki = std::make_shared<TochkaList>();
            merged->SetPolSmegNew(contour);
            merged->Chasti = contour->Chasti;
            collection.Add(merged);
            matched = u;
            result = true;
            break;
        }
    }
    if (contour->IsVnutrKonturs()) {
        for (const Pol& v : *contour->VnutrKonturs) {
            const Pol r = PolygonWithOldData(v, skipOldInner, mergeApproximal);
            if (r) {
                if (mergeApproximal || !contour->IsSpecifyParcelApproximal) r->Name = contour->Name;
                collection.Add(r);
                result = true;
                if (merged) {
                    if (!merged->VnutrKonturs) merged->VnutrKonturs = std::make_shared<PolygonList>();
                    merged->VnutrKonturs->Add(r);
                    r->Parents->Add(merged);
                }
            } else if (merged) {
                if (!merged->VnutrKonturs) merged->VnutrKonturs = std::make_shared<PolygonList>();
                merged->VnutrKonturs->Add(v);
            }
        }
    }
    return result;
}

bool CollectChangedPolygons(const Pol& contour, PolygonList& collection, bool skipOldInner, bool& hasOld) {
    if (contour->isEZ()) {
        hasOld = true;
        collection.Add(contour);
        return true;
    }
    hasOld = false;
    bool result = false;
    Pol matched;
    if (contour->IsMK()) {
        // A multi-contour object without a member list has nothing of its own to add.
        if (contour->VneshKonturs) {
            for (const Pol& member : *contour->VneshKonturs) {
                bool memberOld = false;
                if (AddPolygonWithOldData(member, collection, skipOldInner, memberOld, matched, false)) result = true;
                if (memberOld) hasOld = true;
            }
        }
    } else {
        result = AddPolygonWithOldData(contour, collection, skipOldInner, hasOld, matched, false);
    }

    const auto& parcels = project().collPolygonsUch;
    if (!(contour->IsSpecifyParcelApproximal && IsPlanDocument())) {
        const QString main = Main(*contour);
        for (const Pol& u : parcels) {
            if (u->TipPod != 15 || !u->ToDoc || !HasContourNumber(Full(*u))) continue;
            bool taken = false;
            for (const Pol& c : collection) {
                const Pol old = c->PolSmegOld();
                taken = taken || (old && old->Name == u->Name);
            }
            if (taken) continue;
            const QString full = Full(*u);
            bool counterpart = false;
            for (const Pol& p : parcels) counterpart = counterpart || p->Name == full;
            if (counterpart || main != Main(*u)) continue;
            // a ceasing contour of this parcel that no contour of it took: an empty copy carries it
            const Pol copy = contour->Clone(false, false, false);
            copy->objTochki = std::make_shared<TochkaList>();
            copy->SetPolSmegOld(u);
            collection.Add(copy);
            result = true;
        }
    }
    if (!IsKKR() && !result && contour->IsSpecifyParcelApproximal) {
        collection.Add(contour);
        return true;
    }
    return result;
}

}  // namespace Servis
