// The object block's own answers and its locations.

#include "model/oks.h"

#include "common/lists.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "model/polygon.h"

bool tavOKS::IsObr() const { return FirstPolygon && FirstPolygon->IsObr(); }

QString tavOKS::KN() const {
    if (!FirstPolygon || IsObr()) return QString();
    return FirstPolygon->ChKNValue();
}

QString tavOKS::KNorObozn() const {
    if (!FirstPolygon) return QString();
    return IsObr() ? FirstPolygon->OboznT(true, false, false) : KN();
}

namespace {

void AddTo(tavOKS& block, const std::shared_ptr<tavAddress>& address, const QString& key) {
    Servis::AddObjectIfNew(block.collLocations, key, address);
    QString region = address->Region;
    Servis::GetOrAddString(block.collRegions, region, region);
}

}  // namespace

void tavOKS::AddLocation(const std::shared_ptr<tavAddress>& objAddress) {
    AddLocation(objAddress, Servis::IsTPENK() ? Servis::project().OKSENK.get() : nullptr);
}

void tavOKS::AddLocation(const std::shared_ptr<tavAddress>& objAddress, tavOKS* whole) {
    if (!objAddress || objAddress->IsEmpty()) return;
    const QString key = objAddress->StringToTxt(true, true, true, false);
    AddTo(*this, objAddress, key);
    if (whole && whole != this) AddTo(*whole, objAddress, key);
}
