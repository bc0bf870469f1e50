// Free point numbers and the through numbering of the document's points.

#include "model/point/point_numbering.h"

#include <QHash>

#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_contours.h"
#include "model/buildings/oks_blocks.h"
#include "platform/ui.h"
#include "settings/setting_file.h"

namespace Servis {

qint32 NextFreePointNumber(std::shared_ptr<OrderedCollection<QString>>& names, qint32& counter) {
    if (!names) {
        names = std::make_shared<OrderedCollection<QString>>();
        const Project& pr = project();
        for (const auto& p : {pr.PolAll, pr.PolAc})
            if (p) p->TochkiToColl(*names);
        for (const auto& p : pr.collPolygons)
            if (p) p->TochkiToColl(*names);
    }
    do {
        ++counter;
    } while (names->Exists(QString::number(counter)));
    return counter;
}

AutoNumSettings AutoNumSettings::Read() {
    const QString section = QStringLiteral("Utilits");
    AutoNumSettings s;
    s.bytMode = ToByte(tavXML::GetSettingXML(section, QStringLiteral("AutoNum"), QStringLiteral("0")));
    s.blnUtrPointName = ToBool(tavXML::GetSettingXML(section, QStringLiteral("UtrPointName"), QStringLiteral("False")));
    s.blnConstructionPointName =
        ToBool(tavXML::GetSettingXML(section, QStringLiteral("ConstructionPointName"), QStringLiteral("False")));
    return s;
}

void AddPolygonForAutoNum(const std::shared_ptr<tavPolygon>& polygon, PolygonList& target, quint8 bytMode) {
    target.Add(polygon);
    polygon->TochkiNameClear(bytMode);
    if (!polygon->VnutrKonturs) return;
    for (const auto& inner : *polygon->VnutrKonturs) {
        if (!inner || !inner->ToDoc) continue;
        target.Add(inner);
        inner->TochkiNameClear(bytMode);
    }
}

void AddChastiForAutoNum(const PolygonList* chasti, PolygonList& target, quint8 bytMode) {
    if (!chasti) return;
    for (const auto& part : *chasti) {
        if (!part || !part->ToDocMK()) continue;
        // A multi-contour part is numbered by its outer contours, in the document or not.
        if (part->IsMK() && part->VneshKonturs) {
            for (const auto& member : *part->VneshKonturs)
                if (member) AddPolygonForAutoNum(member, target, bytMode);
        } else {
            AddPolygonForAutoNum(part, target, bytMode);
        }
    }
}

namespace {

// The points of the later contours by their rounded coordinates (X2, Y2), for giving a
// numbered point's name to the points that coincide with it. Equal coordinates are found by their
// exact values, as the comparison of the numbering asks.
class SharedPointIndex {
public:
    struct Entry {
        qsizetype contour;  // 1-based position in the numbered collection
        tavTochka* point;
    };
    void Add(qsizetype contour, tavTochka* point) {
        map_[Key(point->X2(0), point->Y2(0), point->IsNew)].append({contour, point});
    }
    const QList<Entry>* Find(double x, double y, bool isNew) const {
        auto it = map_.constFind(Key(x, y, isNew));
        return it == map_.constEnd() ? nullptr : &it.value();
    }

private:
    struct K {
        double x, y;
        bool isNew;
        bool operator==(const K& o) const { return x == o.x && y == o.y && isNew == o.isNew; }
    };
    friend size_t qHash(const K& k, size_t seed) { return qHashMulti(seed, k.x, k.y, k.isNew); }
    // +0.0 makes -0 and 0 one key, as they compare equal.
    static K Key(double x, double y, bool isNew) { return {x + 0.0, y + 0.0, isNew}; }
    QHash<K, QList<Entry>> map_;
};

}  // namespace

void AutoNumPointsColl(const PolygonList& contours, quint8 bytMode, bool blnConstructionPointName, bool blnProgress,
                       bool blnFreeNumbers) {
    const QList<std::shared_ptr<tavPolygon>> items = contours.values();
    const qsizetype n = items.size();
    const bool tp = project().bytProjectType == 1;
    auto qualifies = [&](const tavPolygon& h) { return h.ToDoc && (!tp || blnConstructionPointName || h.IsSub()); };
    qint32 counter = 0;
    qint32 counterExisting = 0;
    std::shared_ptr<OrderedCollection<QString>> names;
    SharedPointIndex index;
    bool indexed = false;
    for (qsizetype c = 1; c <= n; ++c) {
        if (blnProgress) ProgressValue(static_cast<float>(static_cast<double>(c) / n * 100));
        const tavPolygon& C = *items[c - 1];
        if (!C.ToDoc) continue;
        for (const auto& t : *C.objTochki) {
            const bool N = t->IsNew;
            if (!((bytMode != 0 || N) && t->Name().isEmpty())) continue;
            const double X = t->X2(0);
            const double Y = t->Y2(0);
            qint32 number = 0;
            if (bytMode == 2 && !N) number = ++counterExisting;
            else if (blnFreeNumbers) number = NextFreePointNumber(names, counter);
            else number = ++counter;
            const QString name = QString::number(number);
            t->SetName(name);
            if (!indexed) {
                // The later contours' rounded coordinates, taken when the first number is given.
                for (qsizetype h = c + 1; h <= n; ++h) {
                    tavPolygon& H = *items[h - 1];
                    if (!qualifies(H)) continue;
                    for (const auto& q : *H.objTochki) index.Add(h, q.get());
                }
                indexed = true;
            }
            const auto* matches = index.Find(X, Y, N);
            if (!matches) continue;
            for (const auto& m : *matches)
                if (m.contour > c && C.IsCrossPre(*items[m.contour - 1])) m.point->SetName(name);
        }
    }
}

PolygonList AutoNumPointsTargets(const AutoNumSettings& settings) {
    const Project& pr = project();
    const quint8 mode = settings.bytMode;
    PolygonList T;
    PolygonList P;
    if (!IsTP()) {
        const QList<std::shared_ptr<tavPolygon>> parcels = pr.collPolygonsUch.values();
        for (const auto& parcel : parcels) {
            if (!parcel || !parcel->ToDocMK()) continue;
            if (!(parcel->IsUchToDoc(false) || (parcel->TipPod == 15 && settings.blnUtrPointName))) continue;
            QList<std::shared_ptr<tavPolygon>> units{parcel};
            if (parcel->IsMK() && parcel->VneshKonturs) units += parcel->VneshKonturs->values();
            for (const auto& unit : units) {
                if (!unit || !unit->ToDoc) continue;
                AddPolygonForAutoNum(unit, T, mode);
                if (!IsKKR()) {
                    AddChastiForAutoNum(unit->Chasti.get(), P, mode);
                    AddChastiForAutoNum(unit->ChastiProtocol.get(), P, mode);
                }
            }
        }
    }
    if (IsTP() || IsKKR()) {
        // The buildings, constructions and parking spaces of the document, each once; the inner
        // contours of each follow after all of them.
        std::shared_ptr<PolygonList> oks;
        CollectOKSToDoc(oks, false);
        QList<std::shared_ptr<tavPolygon>> inners;
        for (const auto& c : *oks) {
            T.Add(c);
            c->TochkiNameClear(mode);
            if (!c->IsVnutrKonturs()) continue;
            for (const auto& inner : *c->VnutrKonturs)
                if (inner && inner->ToDoc) inners.append(inner);
        }
        for (const auto& inner : inners) {
            T.Add(inner);
            inner->TochkiNameClear(mode);
        }
        if (!IsKKR()) {
            P = GetSubsCollNumbered();
            for (const auto& sub : P) {
                T.Add(sub);
                sub->TochkiNameClear(mode);
            }
        }
    }
    for (const auto& part : P) T.Add(part);
    for (const auto& p : pr.collPolygons) {
        if (!p || !p->ToDoc) continue;
        const bool freePart = p->IsChast(true, false, true, true, false) && !p->Parent();
        const bool line = IsKP() && !IsKPZone() && p->IsLine(false, false);
        if (!freePart && !line) continue;
        T.Add(p);
        p->TochkiNameClear(mode);
    }
    return T;
}

void AutoNumPoints(bool silent) {
    if (!silent && platform::MsgBox(QStringLiteral("Заменить имена точек на сквозную нумерацию?"),
                                    platform::vbQuestion | platform::vbYesNo) != platform::vbYes)
        return;
    try {
        ProgressStart();
        AddUndo(5, 26);
        VedMP::CollectDocContours(false, false);
        const AutoNumSettings settings = AutoNumSettings::Read();
        const PolygonList T = AutoNumPointsTargets(settings);
        AutoNumPointsColl(T, settings.bytMode, settings.blnConstructionPointName, true, false);
        ProgressEnd();
        project().boolSaveZapros = true;
        Draw(true, true);
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    } catch (const std::exception& e) {
        platform::MsgBox(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace Servis
