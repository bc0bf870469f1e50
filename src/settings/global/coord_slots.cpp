#include "settings/global/coord_slots.h"

#include <array>
#include <optional>

#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/text.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "settings/global/settings_lists.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"

namespace Servis {

namespace {

const QString kTransKoor = QStringLiteral("TransKoor");
constexpr int kOldVariants = 13;

// The fields of an old variant: plain key, the preferred key is "w" and the plain one.
struct OldField {
    const char* key;
    double tavWGSconvert::*field;
};
const std::array<OldField, 22> kOldFields{{
    {"aP", &tavWGSconvert::aP},     {"alP", &tavWGSconvert::alP},   {"aW", &tavWGSconvert::aW},
    {"alW", &tavWGSconvert::alW},   {"dX84", &tavWGSconvert::dx},   {"dY84", &tavWGSconvert::dy},
    {"dZ84", &tavWGSconvert::dZ},   {"wX", &tavWGSconvert::wx},     {"wY", &tavWGSconvert::wy},
    {"wZ", &tavWGSconvert::wz},     {"ms", &tavWGSconvert::ms},     {"lon0", &tavWGSconvert::lon0},
    {"lat0", &tavWGSconvert::lat0}, {"Ko", &tavWGSconvert::Ko},     {"FE", &tavWGSconvert::FE},
    {"FN", &tavWGSconvert::FN},     {"a0", &tavWGSconvert::a0},     {"a1", &tavWGSconvert::a1},
    {"a2", &tavWGSconvert::a2},     {"b0", &tavWGSconvert::b0},     {"b1", &tavWGSconvert::b1},
    {"b2", &tavWGSconvert::b2},
}};

// An old variant as stored; a number that does not read raises.
std::shared_ptr<tavWGSconvert> OldVariant(const platform::XmlNode& section, int v) {
    auto t = std::make_shared<tavWGSconvert>();
    const QString index = QString::number(v);
    for (const OldField& f : kOldFields) {
        const QString key = QString::fromLatin1(f.key) + index;
        const std::optional<QString> preferred = section.findAttribute(QStringLiteral("w") + key);
        double value = StrToDbl(preferred ? *preferred : tavXML::GetAttr(section, key, "0"));
        // Earlier versions stored some flattenings as the fraction itself.
        if (f.field == &tavWGSconvert::alP || f.field == &tavWGSconvert::alW)
            if (value < 1 && value != 0) value = 1 / value;
        t.get()->*f.field = value;
    }
    return t;
}

void PointSlotAt(quint8& type, QString& system, quint8& zone, const QString& name) {
    type = 1;
    system = name;
    zone = 1;
}

}  // namespace

QString CoordSystemByCategory() {
    const auto& p = project();
    if (p.bytProjectType == 1 || p.bytProjectType == 3) return p.strCoordSystemProject;
    const Array2D& table = settings().arrKatZemli;
    if (!table.IsDim()) return QString();
    return table.At(p.bytZemli, 3);
}

QString CoordSystemName() {
    const auto& p = project();
    if (p.objCoordSystemProject && p.objCoordSystemProject->IsName()) return p.objCoordSystemProject->Name;
    return p.strCoordSystemProject;
}

QString ZoneNumberText() {
    const quint8 zone = project().bytCoordZoneProject;
    return zone == 0 ? QString() : QString::number(zone);
}

std::shared_ptr<tavWGSconvert> GetWGSConvert(quint8 type, const QString& system, quint8 zone) {
    std::shared_ptr<tavCoordSystem> cs;
    std::shared_ptr<tavCoordZone> cz;
    if (type == 0) {
        cs = project().objCoordSystemProject;
        cz = project().objCoordZoneProject;
    } else if (type == 1) {
        cs = FindCoordSystem(system, false);
        if (!cs) return nullptr;
        cz = cs->GetZoneObj(zone);
    } else {
        return nullptr;
    }
    if (!cz || !cz->objWGSconvert) return nullptr;
    tavWGSconvert& t = *cz->objWGSconvert;
    if (cs) {
        // A system without a region number (one moved from the old variants has none) is region 0.
        t.bytRegion = cs->Region.trimmed().isEmpty() ? 0 : ToByte(cs->Region);
        if (!IsNotEmpty(t.Name)) {
            t.Name = cs->Name;
            if (!cs->Name.toLower().contains(QStringLiteral("зона")))
                t.Name += QStringLiteral(" зона ") + QString::number(cz->Number);
        }
    }
    t.bytZone = cz->Number;
    return cz->objWGSconvert;
}

bool LoadWGSConvert(quint8 slot, bool ask) {
    const auto& g = settings();
    auto load = [&] {
        quint8 type = 0;
        QString system;
        quint8 zone = 0;
        if (slot == 0) {
            type = g.bytPKKconvertType;
            system = g.strPKKconvertCS;
            zone = g.bytPKKconvertCZ;
        } else if (slot == 1) {
            type = g.bytExpConvertType;
            system = g.strExpConvertCS;
            zone = g.bytExpConvertCZ;
        }
        std::shared_ptr<tavWGSconvert> t = GetWGSConvert(type, system, zone);
        // The converter keeps its transformation when given no ellipsoid: an emptied set then
        // stands in, so that an earlier system's transformation never serves this slot.
        if (!t || !(t->aP > 0) || !(t->aW > 0)) {
            t = std::make_shared<tavWGSconvert>();
            t->SetEmpty();
        }
        tavCoordinatesConvert::SetWGSconvert(*t);
    };
    load();
    if (ask && !tavCoordinatesConvert::CheckWGSParams(true, false)) load();
    return tavCoordinatesConvert::CheckWGSParams(false, false);
}

void ImportOldTransKoor() {
    // Read through the settings layer: the root is found whether or not the file has a declaration.
    if (!tavXML::GetSection(QString())) return;
    if (tavXML::GetSettingXML(kTransKoor, QStringLiteral("fromOld"), QString()) == QStringLiteral("1")) return;
    tavXML::SettingWriteReport report;  // the lists and the mark make one message
    const qint32 oldExport = ToInt32(tavXML::GetSettingXML(kTransKoor, QStringLiteral("memI-1"), QStringLiteral("-1")));
    const platform::XmlNode section = tavXML::GetSection(kTransKoor);
    if (section) {
        auto& g = settings();
        // The new systems join the list only when every variant has been read.
        auto systems = std::make_shared<CoordSystemList>(*collCoordSystems());
        std::optional<QString> webMap, exchange;
        for (int v = 0; v < kOldVariants; ++v) {
            std::shared_ptr<tavWGSconvert> t = OldVariant(section, v);
            if (t->IsEmptyMercator()) continue;
            auto cs = std::make_shared<tavCoordSystem>();
            cs->Name = tavXML::GetAttr(section, QStringLiteral("WGS_Caption") + QString::number(v),
                                       QStringLiteral("Вариант ") + QString::number(v));
            auto zone = std::make_shared<tavCoordZone>();
            zone->Number = 1;
            zone->objWGSconvert = t;
            cs->collZones.Add(zone);
            systems->Add(cs);
            if (v == g.intPKKconvert) webMap = cs->Name;
            if (v == oldExport) exchange = cs->Name;
        }
        if (webMap) PointSlotAt(g.bytPKKconvertType, g.strPKKconvertCS, g.bytPKKconvertCZ, *webMap);
        if (exchange) PointSlotAt(g.bytExpConvertType, g.strExpConvertCS, g.bytExpConvertCZ, *exchange);
        tavXML::SaveCoordSystems(systems);
    }
    tavXML::SaveSettingXML(kTransKoor, QStringLiteral("fromOld"), QStringLiteral("1"));
}

}  // namespace Servis
