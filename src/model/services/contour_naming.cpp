// Contour lookups and the automatic designation of contours.

#include "model/services/contour_naming.h"

#include "common/project_state.h"
#include "common/state.h"

namespace Servis {

qsizetype FindPolygonByName(const QString& text) {
    const auto& all = project().collPolygons;
    for (qsizetype i = 1; i <= all.Count(); ++i)
        if (all(i) && all(i)->Name == text) return i;
    return 0;
}

qsizetype FindPolygonByOboznT(const QString& text, std::shared_ptr<tavPolygon>& found) {
    const auto& all = project().collPolygons;
    for (qsizetype i = 1; i <= all.Count(); ++i) {
        if (!all(i) || all(i)->OboznT() != text) continue;
        found = all(i);
        return i;
    }
    return 0;
}

qsizetype FindMKByName(const QString& text) {
    const auto& mk = project().collPolygonsMK;
    for (qsizetype i = 1; i <= mk.Count(); ++i)
        if (mk(i) && mk(i)->NameMK() == text) return i;
    return 0;
}

std::shared_ptr<tavPolygon> FindDocMKByFirstContour(const tavPolygon& polygon) {
    for (const auto& p : *project().collPolygonsDoc) {
        if (!p || !p->VneshKonturs || p->VneshKonturs->isEmpty()) continue;
        const auto& first = p->VneshKonturs->Item(1);
        if (first && first->Name == polygon.Name) return p;
    }
    return nullptr;
}

void RekeyPolygon(const tavPolygon& polygon, const QString& key) {
    auto& all = project().collPolygons;
    qsizetype i = RenamingRun::Position(polygon);
    if (i < 1 || i > all.Count() || all(i).get() != &polygon) {
        i = 0;
        for (qsizetype k = 1; k <= all.Count() && i == 0; ++k)
            if (all(k).get() == &polygon) i = k;
        if (i == 0) return;
    }
    all.Rekey(i, key);
}

namespace {

void NameFree(tavPolygon& p) {
    qint32 j = 1;
    p.GetFreeName(j, QString(), QString(), true, nullptr);
}

}  // namespace

void AutoNumMK(std::shared_ptr<tavPolygon>& polygon) {
    if (polygon->IsNameMK()) return;
    if (auto parent = polygon->ParentMK()) polygon = parent;
    tavPolygon& mk = *polygon;
    NameFree(mk);
    const QString D = mk.NameMK();
    if (!mk.ToDoc) mk.Name = D;
    // The members are taken as they stand now; naming changes no membership.
    QList<std::shared_ptr<tavPolygon>> members;
    if (mk.VneshKonturs) members = mk.VneshKonturs->values();
    auto nameMembers = [&](bool inDoc) {
        for (const auto& m : members) {
            if (!m || m->ToDoc != inDoc) continue;
            qint32 j = 1;
            m->GetFreeName(j, D, QString(), true, nullptr);
        }
    };
    nameMembers(true);
    if (!mk.ToDoc) NameFree(mk);
    nameMembers(false);
}

void AutoNumColl(const PolygonList* coll, double share, qint32 total, bool blnAll) {
    if (!coll) return;
    const QList<std::shared_ptr<tavPolygon>> items = coll->values();
    const qsizetype n = items.size();
    for (qsizetype c = 1; c <= n; ++c) {
        auto p = items[c - 1];
        if (p) {
            if (p->IsMK()) {
                if (!p->IsNameMK()) AutoNumMK(p);
            } else if (p->Name.isEmpty() && (blnAll || p->ToDoc)) {
                NameFree(*p);
            }
        }
        ProgressValue(static_cast<float>((c * 100.0 / n) * (share / total)));
    }
}

void AutoNumPolygons() {
    Project& pr = project();
    // Contours are renamed in place: each rename costs its own contour.
    const RenamingRun renaming;
    const QList<std::shared_ptr<tavPolygon>> all = pr.collPolygons.values();
    for (const auto& p : all) {
        if (!p) continue;
        if (p->IsObr()) {
            RekeyPolygon(*p, QString());
            p->Name.clear();
        } else if (p->IsMK()) {
            RekeyPolygon(*p, QString());
            p->Name = p->NameMK();
        }
    }
    const QList<std::shared_ptr<tavPolygon>> parcels = pr.collPolygonsUch.values();
    const qsizetype n = parcels.size();
    for (qsizetype i = 1; i <= n; ++i) {
        auto p = parcels[i - 1];
        if (!p || !p->ToDoc) continue;
        if (p->IsMK() && !p->IsNameMK()) AutoNumMK(p);
        else if (p->Name.isEmpty()) NameFree(*p);
        AutoNumColl(p->VnutrKonturs.get(), i / 2.0, static_cast<qint32>(n), false);
        AutoNumColl(p->Chasti.get(), n / 2.0 + i / 2.0, static_cast<qint32>(n), false);
    }
    AutoNumColl(&pr.collPolygonsShema, 1, 1, false);
    AutoNumColl(&pr.collPolygons, 1, 1, true);
    pr.boolSaveZapros = true;
}

void PrepareNewPolygon(tavPolygon& polygon, const QString& strOboznMK, qint32& j, const QString& strNameDefault,
                       PolygonList* polygonsFind) {
    PolygonList* names = polygonsFind ? polygonsFind : &project().collPolygons;
    const qsizetype points = polygon.objTochki->Count();
    QString designation = strOboznMK;
    if (polygon.IsTochki(true, true) || points < 2) {
        if (!polygon.IsTochki(true, true)) polygon.SetTipPod(92);
        designation.clear();
    } else if (polygon.IsLine(true, true) || points < 3) {
        if (!polygon.IsLine(true, true)) polygon.SetTipPod(82);
        if (polygon.TipPod == 70) polygon.TochkiIsNew(false);
        designation.clear();
    } else if (polygon.TipPod == 61) {
        polygon.GetFreeName(j, QString(), strNameDefault, false, names);
        polygon.SetTipPod(50);
        return;
    } else if (polygon.TipPod == 15) {
        polygon.TochkiIsNew(false);
    }
    polygon.GetFreeName(j, designation, strNameDefault, false, names);
}

std::shared_ptr<tavPolygon> NewVirtualPolygon() {
    auto p = std::make_shared<tavPolygon>();
    p->SetTipPod(33);
    p->SetVirtualCoordinats(false, false);
    // Its caches stay empty: a file holds them so, and a reading keeps the record's own.
    return p;
}

}  // namespace Servis
