// Small facts the document producers ask about a contour: how many of an object's contours go
// into the document, whether a parcel is the first of its kind, the order of the parts in the
// registry XML, the registry status and the old boundary descriptions of the map-plan.

#include "common/project_state.h"
#include "model/model_support.h"
#include "model/polygon/polygon.h"

namespace {
// The first parcel of the project's parcel list of kind a or b (in the document with inDocOnly).
std::shared_ptr<tavPolygon> FirstParcelOfKind(qint32 a, qint32 b, bool inDocOnly) {
    for (const auto& p : Servis::project().collPolygons) {
        if (!p || !p->IsUch()) continue;
        if (p->TipPod != a && p->TipPod != b) continue;
        if (inDocOnly && !p->ToDoc) continue;
        return p;
    }
    return nullptr;
}
}  // namespace

qint32 tavPolygon::CountKonturs() const {
    if (!IsMK()) return ToDoc ? 1 : 0;
    const auto parent = ParentMK();
    const tavPolygon& object = parent ? *parent : *this;
    qint32 count = object.ToDoc ? 1 : 0;
    if (object.VneshKonturs)
        for (const auto& k : *object.VneshKonturs)
            if (k && k->ToDoc) ++count;
    return count;
}

bool tavPolygon::IsFirstIzmen(bool inDocOnly) const {
    if (TipPod != 10 && TipPod != 12) return false;
    const auto first = FirstParcelOfKind(10, 12, inDocOnly);
    return first && first->NameMK() == NameMK();
}

bool tavPolygon::IsFirstUcht(bool inDocOnly) const {
    const auto first = FirstParcelOfKind(0, 2, inDocOnly);
    return first && first->NameMK() == NameMK();
}

std::shared_ptr<PolygonList> tavPolygon::ChastiSortToXML() const {
    if (!Chasti || Chasti->isEmpty()) return nullptr;
    auto sorted = std::make_shared<PolygonList>();
    for (const auto& c : *Chasti)
        if (c->IsObr()) sorted->Add(c);
    for (const auto& c : *Chasti)
        if (!c->IsObr() && (c->IsSub() || c->ChUtochn)) sorted->Add(c);
    for (const auto& c : *Chasti)
        if (!c->IsObr() && !c->IsSub() && !c->ChUtochn) sorted->Add(c);
    return sorted;
}

bool tavPolygon::IsStatusCDgood(bool AddTempory) const {
    if (StatusCD.isEmpty() || StatusCD == QLatin1String("01") || StatusCD == QLatin1String("06")) return true;
    return StatusCD == QLatin1String("05") && AddTempory;
}

void tavPolygon::GranToKP() {
    const qsizetype n = objTochki->Count();
    for (qsizetype i = n; i >= 1; --i) {
        const auto& p = objTochki->Item(i);
        const auto& prev = objTochki->Item(i == 1 ? n : i - 1);
        if (!p->IsNewKoord() && model_detail::IsTextFilled(p->GranOld()) &&
            !model_detail::IsTextFilled(prev->GranOld()))
            prev->SetGranOld(p->GranOld());
    }
}
