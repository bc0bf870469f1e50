// Drawing scales and the older scale indices.

#include "model/drawing_scales.h"

#include "common/error.h"
#include "common/project_state.h"
#include "geometry/step_values.h"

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

}  // namespace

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
