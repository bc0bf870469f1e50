#include "model/rules/kind_step.h"

#include "common/predicates.h"
#include "common/project_state.h"
#include "model/services/contour_naming.h"

namespace Servis {

qint32 KindOfMenuIndex(qint32 index) { return index > 1000 ? index / 100 : index; }

KindClass KindClassOf(qint32 kind) {
    if (kind < 70) return KindClass::Areal;
    if (kind < 90) return KindClass::Line;
    return KindClass::Point;
}

bool AssignKind(tavPolygon& c, qint32 k) {
    switch (KindClassOf(k)) {
    case KindClass::Areal:
        c.TestZamyk(false);
        if (c.objTochki->Count() < 3) return false;
        if (k == 5 && c.KodUchValue() == 5) c.KodUch = 1;
        break;
    case KindClass::Line:
        if (c.objTochki->Count() < 2) return false;
        break;
    case KindClass::Point:
        break;
    }
    c.SetTipPod(k);
    return true;
}

bool RenameAfterKindChange(tavPolygon& c, qint32 kindBefore, const QString& designation, qint32& j) {
    if (IsSameTipPodGroup(kindBefore, c.TipPod)) return false;
    PrepareNewPolygon(c, designation, j, QString(), &project().collPolygons);
    RekeyPolygon(c, c.Name);
    return true;
}

QString KindRefusalText(const QString& name, qint32 k) {
    if (KindClassOf(k) == KindClass::Areal)
        return QStringLiteral("Контур '") + name + QStringLiteral("' не может быть площадным");
    return QStringLiteral("Контур '") + name + QStringLiteral("'не может быть линейным");
}

QString KindRefusalTitle(qint32 k) {
    return KindClassOf(k) == KindClass::Areal ? QStringLiteral("Количество точек контура менее трех")
                                              : QStringLiteral("Количество точек контура менее двух");
}

QString KindRefusalsText(const QStringList& names, qint32 k) {
    return QStringLiteral("Контуры: ") + names.join(QStringLiteral("; ")) + QStringLiteral(" - не могут быть ") +
           (k < 70 ? QStringLiteral("площадными") : QStringLiteral("линейными"));
}

quint8 BindingListKind(qint32 k, qsizetype count, quint8 projectType) {
    if (count != 1) return 0;
    if (k == 15) return 28;
    if ((k == 63 && projectType == 0) || (k == 83 && projectType == 3)) return 41;
    return 0;
}

QStringList BindingCandidates(qint32 k, const PolygonList& polygons) {
    QStringList texts;
    auto add = [&texts](const QString& t) {
        if (!texts.contains(t)) texts << t;
    };
    for (const auto& p : polygons) {
        bool candidate = false;
        if (k == 15 && (p->TipPod == 0 || p->TipPod == 2)) {
            candidate = true;
            if (p->IsNameMK()) add(p->NameMK());
            add(p->Name);
        } else if ((k == 63 && (p->TipPod == 45 || p->TipPod == 47 || p->TipPod == 35)) || (k == 83 && p->TipPod == 80)) {
            candidate = true;
            if (p->IsNameMK()) add(p->OboznT(true));
            add(p->OboznT(false));
        }
        if (candidate && p->IsVnutrKonturs())
            for (const auto& v : *p->VnutrKonturs) add(v->Name);
    }
    return texts;
}

QString DefaultMKDesignation(qint32 k, const PolygonList& selected) {
    bool found = false;
    QString designation;
    for (const auto& p : selected) {
        if (p->TipPod == k) return p->NameMK();
        if (p->TipPod == k - 2 && !found) {
            designation = p->Name;
            found = true;
        }
    }
    if (found) return designation;
    tavPolygon fresh;
    fresh.SetTipPod(k - 2);
    qint32 j = 1;
    fresh.GetFreeName(j, QString(), QString(), false, &project().collPolygons);
    return fresh.NameMK();
}

qsizetype AppendPastedPolygons(const PolygonList& pasted) {
    auto& coll = project().collPolygons;
    for (const auto& p : pasted) {
        if (coll.Exists(p->Name)) {
            qint32 j = 1;
            PrepareNewPolygon(*p, QString(), j, QString(), &coll);
        }
        coll.Add(p, p->Name);
    }
    return pasted.Count();
}

}  // namespace Servis
