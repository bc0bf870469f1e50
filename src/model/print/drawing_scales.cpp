// Drawing scales and the older scale indices.

#include "model/print/drawing_scales.h"

#include <algorithm>

#include "common/cadastral_numbers.h"
#include "common/error.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "geometry/step_values.h"
#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"

namespace Servis {

namespace {

template <std::size_t N>
qint32 FromList(const qint32 (&list)[N], quint8 index) {
    if (index >= N) Raise(Err::InvalidCall);
    return list[index];
}

constexpr qint32 kSecondList[] = {100000, 50000, 25000, 10000, 5000, 2000, 1000, 500};

// The denominator of the drawing kind; 0 for a project type without drawings, -1 for the
// technical plan's floor plan, which has no scale of its own.
qint32 Denominator(quint8 kind) {
    const Project& p = project();
    if (kind == 6) kind = 2;
    switch (p.bytProjectType) {
    case 0:
    case 2:
    case 3:
        switch (kind) {
        case 0: return p.lngAcadMashtab;
        case 1: return p.lngAcadMashtabGP;
        case 2: return p.lngAcadMashtabRasp;
        case 3: return p.lngAcadMashtabPM;
        case 4: return p.lngAcadMashtabTP;
        case 5: return p.lngAcadMashtabPM;
        default: break;
        }
        break;
    case 1:
        switch (kind) {
        case 0: return p.lngAcadMashtabTP;
        case 1: return p.lngAcadMashtabGPTP;
        case 2: return p.lngAcadMashtabRaspTP;
        case 3: return p.lngAcadMashtabTP;
        case 4: return -1;
        default: break;
        }
        break;
    case 4:
        switch (kind) {
        case 20: return p.lngAcadMashtab;
        case 21: return p.lngAcadMashtabGP;
        case 40: return p.lngAcadMashtab;
        default: break;
        }
        break;
    default: return 0;
    }
    Raise(Err::InvalidCall, QStringLiteral("Нет чертежа вида %1 для этого типа проекта").arg(kind));
}

void SetIfEmpty(QString& text, const QString& value) {
    if (text.isEmpty()) text = value;
}

QString Designation(const tavPolygon& c) { return c.Obozn(false, true, false, false); }

QString FirstPointName(const tavPolygon& c, bool full) {
    if (c.objTochki->isEmpty()) return QString();
    const auto& p = c.objTochki->Item(1);
    return full ? p->NameFull() : p->Name();
}

// The name of the point at which the contour crosses other cadastral numbers; empty when none.
// The position the contour answers may be one of an inner contour's points.
QString CrossingPointName(const tavPolygon& c) {
    qsizetype i = 0;
    if (!c.IsKNcross(true, true, i)) return QString();
    if (i <= c.objTochki->Count() && c.objTochki->Item(i)->IsKNcross()) return c.objTochki->Item(i)->Name();
    if (c.VnutrKonturs)
        for (const auto& inner : *c.VnutrKonturs)
            if (inner && i <= inner->objTochki->Count() && inner->objTochki->Item(i)->IsKNcross())
                return inner->objTochki->Item(i)->Name();
    return QString();
}

// The technical plan's texts from the buildings of the blocks; true when all three are filled.
bool FromBuildings(QString& knUch, QString& nT, QString& cT) {
    for (const auto& block : *project().collOKS) {
        for (const auto& c : block->collPolygonsON) {
            SetIfEmpty(nT, FirstPointName(*c, false));
            if (cT.isEmpty()) cT = CrossingPointName(*c);
            if (const auto parent = c->Parent(); parent && knUch.isEmpty()) {
                QString number = parent->OboznT(true, false, false);
                QString copy = number;
                if (TestKN(copy, 1)) knUch = number;
            }
            if (!nT.isEmpty() && !cT.isEmpty() && !knUch.isEmpty()) return true;
        }
    }
    return false;
}

}  // namespace

void GetChertegPlaceholders(QString& knUch, QString& knCh, QString& nT, QString& oT, QString& knOldUch, QString& cT,
                            const PolygonList* drawn) {
    const auto isDrawn = [drawn](const std::shared_ptr<tavPolygon>& part) {
        return !drawn || std::any_of(drawn->begin(), drawn->end(), [&part](const auto& c) { return c == part; });
    };
    const Project& pr = project();
    const bool kkr = IsKKR();
    if ((IsTP() || kkr) && pr.collOKS) {
        if (kkr) {
            // The first block not being formed ends the walk, with or without a first contour.
            for (const auto& block : *pr.collOKS) {
                if (block->IsObr()) continue;
                if (block->FirstPolygon) SetIfEmpty(knCh, Designation(*block->FirstPolygon));
                break;
            }
        } else if (FromBuildings(knUch, nT, cT)) {
            return;
        }
    }
    if (IsTP()) return;
    if (IsMPorKKR() && pr.collPolygonsUtr && !pr.collPolygonsUtr->isEmpty())
        SetIfEmpty(oT, FirstPointName(*pr.collPolygonsUtr->Item(1), true));
    for (const auto& c : pr.collPolygonsUch) {
        if (!c->ToDoc) continue;
        if (c->TipPod == 15) {
            SetIfEmpty(knOldUch, Designation(*c));
            continue;
        }
        if (!(kkr && c->IsObr())) SetIfEmpty(knUch, Designation(*c));
        SetIfEmpty(nT, FirstPointName(*c, true));
        if (knCh.isEmpty() && c->Chasti)
            for (const auto& part : *c->Chasti)
                if (part && part->TipPod != 63 && part->ToDoc && isDrawn(part)) knCh = Designation(*part);
    }
}

qint32 MashtabFromIndex(quint8 index) {
    static constexpr qint32 kList[] = {50000, 25000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10};
    return FromList(kList, index);
}

qint32 MashtabFromIndex2(quint8 index) { return FromList(kSecondList, index); }
qint32 MashtabFromIndex3(quint8 index) { return FromList(kSecondList, index); }
qint32 MashtabFromIndex4(quint8 index) { return FromList(kSecondList, index); }

double GetMashtabCAD(quint8 drawingKind) {
    const qint32 denominator = Denominator(drawingKind);
    double factor = denominator < 0 ? 1.0 : denominator / 1000.0;
    if (project().blnVynoska) {
        const std::vector<double> steps = Zadachi::GetStepValuesFine();
        double snapped = steps[74];
        for (std::size_t i = 0; i <= 74; ++i) {
            if (steps[i] >= factor) {
                snapped = steps[i];
                break;
            }
        }
        factor = snapped;
    }
    return factor;
}

}  // namespace Servis
