#include "geometry/coords/coord_system.h"

#include <QStringList>

#include "common/error.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/text.h"
#include "geometry/coords/mapinfo_list.h"

namespace {

// The general text of a number with a decimal point, as MapInfo's list writes it.
QString mapInfoNumber(double value) { return Servis::CommaToPoint(Servis::NumText(value)); }

bool isTextFilled(const QString& text) {
    QString t = text.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

}  // namespace

// ---- tavCoordZone ----

void tavCoordZone::Import(const coordsxml::Element& element) {
    Number = Servis::ToByte(coordsxml::GetAttr(element, QStringLiteral("Number"), QStringLiteral("1")));
    ID = coordsxml::GetAttr(element, QStringLiteral("ID"), QStringLiteral("ID0"));
    objWGSconvert = std::make_shared<tavWGSconvert>();
    coordsxml::Element wgs = element.firstChildElement(QStringLiteral("WGSconvert"));
    if (!wgs.isNull()) objWGSconvert->ImportEl(wgs);
}

coordsxml::Element tavCoordZone::Save() {
    coordsxml::Element el = coordsxml::NewElement(QStringLiteral("Zone"));
    coordsxml::SetAttr(el, QStringLiteral("Number"), QString::number(Number));
    ID = ID.isEmpty() ? QStringLiteral("ID0") : Servis::RemoveSpaces(Servis::CleanString(ID, 255));
    coordsxml::SetAttr(el, QStringLiteral("ID"), ID);
    if (objWGSconvert) el.appendChild(objWGSconvert->SaveEL());
    return el;
}

bool tavCoordZone::IsWGS() const { return objWGSconvert && !objWGSconvert->IsEmptyMercator(); }

QString tavCoordZone::StringToList() const {
    return Number == 0 ? QStringLiteral("0 (без зоны)") : QString::number(Number);
}

QString tavCoordZone::ExportZoneMapInfo(const QString& systemName) const {
    if (!objWGSconvert) Servis::Raise(Err::ObjectNotSet);
    const tavWGSconvert& w = *objWGSconvert;
    const int ellipsoid = tavCoordinatesConvert::MapInfoEllipsoidCode(w);
    if (ellipsoid < 0)
        Servis::Raise(Err::InvalidCall, QStringLiteral("Эллипсоид зоны ") + QString::number(Number) +
                                            QStringLiteral(" (a = ") + Servis::NumText(w.aP) + QStringLiteral(", 1/f = ") +
                                            Servis::NumText(w.alP) +
                                            QStringLiteral(") не может быть записан в список MapInfo"));
    const bool affine = w.IsAffin();
    QStringList f;
    f << u'"' + systemName + QStringLiteral(" зона ") + QString::number(Number) + u'"';
    f << (affine ? QStringLiteral("1008") : QStringLiteral("8")) << QStringLiteral("9999") << QString::number(ellipsoid);
    for (double v : {w.dx, w.dy, w.dZ, w.wx, w.wy, w.wz, w.GetMsInMillions()}) f << mapInfoNumber(v);
    f << QStringLiteral("0") << QStringLiteral("7");
    for (double v : {w.lon0, w.lat0, w.Ko, w.FE, w.FN}) f << mapInfoNumber(v);
    if (affine) {
        f << QStringLiteral("7");
        for (double v : {w.a0, w.a1, w.a2, w.b0, w.b1, w.b2}) f << mapInfoNumber(v);
    }
    return f.join(QStringLiteral(", "));
}

// ---- tavCoordSystem ----

void tavCoordSystem::Import(const coordsxml::Element& element) {
    Name = coordsxml::GetAttr(element, QStringLiteral("Name"), Name);
    Region = coordsxml::GetAttr(element, QStringLiteral("Region"), StoredRegionDefault());
    AdditionalInfo = coordsxml::GetAttr(element, QStringLiteral("AdditionalInfo"), QString());
    coordsxml::Element zones = element.firstChildElement(QStringLiteral("Zones"));
    for (const coordsxml::Element& child : zones.childElements()) {
        auto zone = std::make_shared<tavCoordZone>();
        zone->Import(child);
        collZones.Add(zone);
    }
}

coordsxml::Element tavCoordSystem::Save() {
    coordsxml::Element el = coordsxml::NewElement(QStringLiteral("CoordSystem"));
    coordsxml::SetAttr(el, QStringLiteral("Name"), Name);
    coordsxml::SetAttr(el, QStringLiteral("Region"), Region);
    coordsxml::SetAttr(el, QStringLiteral("AdditionalInfo"), AdditionalInfo);
    if (!collZones.isEmpty()) {
        coordsxml::Element zones = el.appendElement(QStringLiteral("Zones"));
        for (const auto& zone : collZones) zones.appendChild(zone->Save());
    }
    return el;
}

bool tavCoordSystem::IsName() const { return Name != QStringLiteral("МСК-") && isTextFilled(Name); }

QString tavCoordSystem::NameToList() const {
    return AdditionalInfo.isEmpty() ? Name : Name + QStringLiteral(". ") + AdditionalInfo;
}

std::shared_ptr<tavCoordZone> tavCoordSystem::GetZoneObj(quint8 zone) const {
    for (const auto& z : collZones)
        if (z && z->Number == zone) return z;
    return nullptr;
}

QString tavCoordSystem::SetRegionDefault() const {
    const QString tail = Name.right(2);
    qint32 value = 0;
    if (Servis::IsLongText(tail, value, true)) return tail;
    if (Servis::project().objAddress) return Servis::ProjectAddressRegion();
    return tail;
}

QString tavCoordSystem::StoredRegionDefault() const {
    const QString region = SetRegionDefault();
    double number = 0;
    return Servis::TryStrToDbl(region, number) ? region : QStringLiteral("50");
}

QString tavCoordSystem::ExportSystemMapInfo() const {
    QString out = QStringLiteral("\"--- ") + Name + QStringLiteral(" ---\"") + Servis::CrLf();
    for (const auto& zone : collZones) out += zone->ExportZoneMapInfo(Name) + Servis::CrLf();
    return out;
}

std::shared_ptr<tavCoordSystem> tavCoordSystem::Find(const CoordSystemList& systems, const QString& text) {
    const QString t = text.trimmed();
    for (const auto& s : systems)
        if (s && s->NameToList() == t) return s;
    for (const auto& s : systems)
        if (s && s->Name == t) return s;
    return nullptr;
}

// ---- the list ----

CoordSystemList ImportCoordSystems(const coordsxml::Element& section, QStringList* errors) {
    CoordSystemList systems;
    for (const coordsxml::Element& child : section.childElements()) {
        auto system = std::make_shared<tavCoordSystem>();
        try {
            system->Import(child);
        } catch (const AppError& e) {
            if (errors)
                errors->append(QStringLiteral("Система координат \"") + system->Name + QStringLiteral("\": ") +
                               Servis::ErrorText(e));
            continue;
        }
        systems.Add(system);
    }
    return systems;
}

coordsxml::Element SaveCoordSystemsElement(const CoordSystemList& systems) {
    coordsxml::Element el = coordsxml::NewElement(QStringLiteral("CoordSystems"));
    for (const auto& system : systems) el.appendChild(system->Save());
    return el;
}

namespace Servis {

std::shared_ptr<CoordSystemList>& collCoordSystems() {
    static std::shared_ptr<CoordSystemList> systems = std::make_shared<CoordSystemList>();
    if (!systems) systems = std::make_shared<CoordSystemList>();
    return systems;
}

std::shared_ptr<tavCoordSystem> FindCoordSystem(const QString& text, bool create) {
    auto found = tavCoordSystem::Find(*collCoordSystems(), text);
    if (!found && create) found = std::make_shared<tavCoordSystem>();
    return found;
}


QString RegistryCsCode(const QString& region, quint8 zone) {
    QString r = region.trimmed();
    if (r.size() == 1 && r[0].isDigit()) r.prepend(u'0');
    return r + u'.' + QString::number(zone);
}
}  // namespace Servis
