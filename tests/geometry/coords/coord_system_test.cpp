// Coordinate systems and zones: the stored elements, the list texts and lookups, and the
// MapInfo projection text.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/error.h"
#include "geometry/coords/coord_system.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/mapinfo_list.h"
#include "platform/codec.h"

namespace {

std::shared_ptr<tavCoordZone> makeZone(quint8 number, double lon0, bool affine) {
    auto z = std::make_shared<tavCoordZone>();
    z->Number = number;
    z->ID = QStringLiteral("ID") + QString::number(number);
    z->objWGSconvert = std::make_shared<tavWGSconvert>();
    tavWGSconvert& w = *z->objWGSconvert;
    w.lon0 = lon0;
    w.FE = number * 1000000 + 250000;
    w.FN = -5811057.63;
    w.lat0 = 0.1;
    if (affine) {
        w.a0 = 1.0000021, w.a1 = -1.53e-5, w.a2 = 12.5;
        w.b0 = 1.47e-5, w.b1 = 0.9999984, w.b2 = -31.25;
    }
    return z;
}

std::shared_ptr<tavCoordSystem> twoZoneSystem() {
    auto s = std::make_shared<tavCoordSystem>();
    s->Name = QStringLiteral("МСК-50");
    s->Region = QStringLiteral("50");
    s->AdditionalInfo = QStringLiteral("Москва и область");
    s->collZones.Add(makeZone(1, 35.48333333333, false));
    s->collZones.Add(makeZone(2, 38.48333333333, true));
    return s;
}

void expectSameSet(const tavWGSconvert& a, const tavWGSconvert& b) {
    for (auto f : {&tavWGSconvert::aP, &tavWGSconvert::alP, &tavWGSconvert::aW, &tavWGSconvert::alW,
                   &tavWGSconvert::dx, &tavWGSconvert::dy, &tavWGSconvert::dZ, &tavWGSconvert::wx, &tavWGSconvert::wy,
                   &tavWGSconvert::wz, &tavWGSconvert::ms, &tavWGSconvert::FN, &tavWGSconvert::FE, &tavWGSconvert::Ko,
                   &tavWGSconvert::lat0, &tavWGSconvert::lon0, &tavWGSconvert::a0, &tavWGSconvert::a1,
                   &tavWGSconvert::a2, &tavWGSconvert::b0, &tavWGSconvert::b1, &tavWGSconvert::b2})
        EXPECT_NEAR(a.*f, b.*f, std::fabs(b.*f) * 1e-14);
}

// The list as Setting.xml keeps it, written and parsed again.
CoordSystemList roundTrip(const CoordSystemList& systems, QStringList* errors = nullptr) {
    QString xml = SaveCoordSystemsElement(systems).toString();
    return ImportCoordSystems(coordsxml::ParseElement(xml), errors);
}

}  // namespace

TEST(CoordSystem, TwoZoneSystemSavedAndImportedGivesBackEveryValue) {
    CoordSystemList list;
    list.Add(twoZoneSystem());
    QStringList errors;
    CoordSystemList back = roundTrip(list, &errors);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(back.Count(), 1);
    const tavCoordSystem& s = *back.Item(1);
    EXPECT_EQ(s.Name, QStringLiteral("МСК-50"));
    EXPECT_EQ(s.Region, QStringLiteral("50"));
    EXPECT_EQ(s.AdditionalInfo, QStringLiteral("Москва и область"));
    ASSERT_EQ(s.collZones.Count(), 2);
    for (qsizetype i = 1; i <= 2; ++i) {
        const tavCoordZone& z = *s.collZones.Item(i);
        const tavCoordZone& orig = *list.Item(1)->collZones.Item(i);
        EXPECT_EQ(z.Number, orig.Number);
        EXPECT_EQ(z.ID, orig.ID);
        ASSERT_TRUE(z.objWGSconvert);
        expectSameSet(*z.objWGSconvert, *orig.objWGSconvert);
        EXPECT_TRUE(z.IsWGS());
    }
    EXPECT_TRUE(s.collZones.Item(2)->objWGSconvert->IsAffin());
    EXPECT_FALSE(s.collZones.Item(1)->objWGSconvert->IsAffin());
}

TEST(CoordSystem, NonNumericValueFailsThatSystemOnly) {
    CoordSystemList list;
    auto first = twoZoneSystem();
    auto second = twoZoneSystem();
    second->Name = QStringLiteral("МСК-77");
    auto third = twoZoneSystem();
    third->Name = QStringLiteral("МСК-23");
    list.Add(first);
    list.Add(second);
    list.Add(third);
    coordsxml::Element section = SaveCoordSystemsElement(list);
    // A parameter of the second system's second zone, then the zone number of the third.
    QList<coordsxml::Element> systems = section.childElements();
    systems[1].firstChildElement(QStringLiteral("Zones")).childElements()[1].firstChildElement(QStringLiteral("WGSconvert"))
        .setAttribute(QStringLiteral("wlon0"), QStringLiteral("3x,5"));
    systems[2].firstChildElement(QStringLiteral("Zones")).childElements()[0].setAttribute(QStringLiteral("Number"),
                                                                                        QStringLiteral("один"));
    section = coordsxml::ParseElement(section.toString());
    QStringList errors;
    CoordSystemList back = ImportCoordSystems(section, &errors);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Item(1)->Name, QStringLiteral("МСК-50"));
    EXPECT_EQ(back.Item(1)->collZones.Count(), 2);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], QStringLiteral("Система координат \"МСК-77\": Ошибка: Несоответствие типа(13)"));
    EXPECT_EQ(errors[1], QStringLiteral("Система координат \"МСК-23\": Ошибка: Несоответствие типа(13)"));

    // The reader of one system raises the conversion error with the zones before it kept.
    tavCoordSystem partial;
    coordsxml::Element el = section.childElements().at(1);
    EXPECT_THROW(partial.Import(el), AppError);
    EXPECT_EQ(partial.collZones.Count(), 1);
}

TEST(CoordSystem, MissingAttributesReadAsTheirDefaults) {
    auto list = ImportCoordSystems(coordsxml::ParseElement(QStringLiteral(
        "<CoordSystems><CoordSystem/><CoordSystem Name=\"МСК-77\"/><CoordSystem Name=\"Местная\"/>"
        "<CoordSystem Name=\"МСК-05\"><Zones><Zone/><Z Number=\"0\" ID=\"a b\"/></Zones></CoordSystem>"
        "</CoordSystems>")));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(1)->Name, QStringLiteral("МСК-"));
    EXPECT_EQ(list.Item(1)->Region, QStringLiteral("50"));
    EXPECT_TRUE(list.Item(1)->collZones.isEmpty());
    EXPECT_EQ(list.Item(2)->Region, QStringLiteral("77"));
    EXPECT_EQ(list.Item(3)->Region, QStringLiteral("50"));
    EXPECT_EQ(list.Item(4)->Region, QStringLiteral("05"));
    const auto& zones = list.Item(4)->collZones;
    ASSERT_EQ(zones.Count(), 2);
    EXPECT_EQ(zones.Item(1)->Number, 1);
    EXPECT_EQ(zones.Item(1)->ID, QStringLiteral("ID0"));
    ASSERT_TRUE(zones.Item(1)->objWGSconvert);
    EXPECT_FALSE(zones.Item(1)->IsWGS());
    EXPECT_EQ(zones.Item(2)->Number, 0);
    EXPECT_EQ(zones.Item(2)->ID, QStringLiteral("a b"));  // read unchanged
}

TEST(CoordSystem, SaveLeavesOutEmptyValuesAndCleansTheZoneId) {
    tavCoordSystem s;
    s.Name.clear();
    coordsxml::Element el = s.Save();
    EXPECT_FALSE(el.hasAttribute(QStringLiteral("Name")));
    EXPECT_FALSE(el.hasAttribute(QStringLiteral("Region")));
    EXPECT_TRUE(el.firstChildElement(QStringLiteral("Zones")).isNull());

    struct Case {
        QString id;
        QString stored;
        bool written;
    } cases[] = {
        {QStringLiteral(" I D 7\t"), QStringLiteral("ID7"), true},
        {QString(), QStringLiteral("ID0"), true},
        {QStringLiteral("  \t \r\n"), QString(), false},
    };
    for (const Case& c : cases) {
        tavCoordZone z;
        z.ID = c.id;
        coordsxml::Element ze = z.Save();
        EXPECT_EQ(z.ID, c.stored);
        EXPECT_EQ(ze.hasAttribute(QStringLiteral("ID")), c.written);
        EXPECT_EQ(ze.attribute(QStringLiteral("Number")), QStringLiteral("1"));
        EXPECT_TRUE(ze.firstChildElement(QStringLiteral("WGSconvert")).isNull());
        tavCoordZone back;
        back.Import(coordsxml::ParseElement(ze.toString()));
        EXPECT_EQ(back.ID, c.written ? c.stored : QStringLiteral("ID0"));
    }
}

TEST(CoordSystem, ListTextsAndLookups) {
    tavCoordSystem s;
    EXPECT_FALSE(s.IsName());
    for (const char* name : {"", "   ", "-"}) {
        s.Name = QString::fromUtf8(name);
        EXPECT_FALSE(s.IsName()) << name;
    }
    s.Name = QStringLiteral("МСК-50");
    EXPECT_TRUE(s.IsName());
    EXPECT_EQ(s.NameToList(), QStringLiteral("МСК-50"));
    s.AdditionalInfo = QStringLiteral("зона Москвы");
    EXPECT_EQ(s.NameToList(), QStringLiteral("МСК-50. зона Москвы"));

    tavCoordZone z;
    z.Number = 0;
    EXPECT_EQ(z.StringToList(), QStringLiteral("0 (без зоны)"));
    z.Number = 7;
    EXPECT_EQ(z.StringToList(), QStringLiteral("7"));

    auto a = std::make_shared<tavCoordZone>(), b = std::make_shared<tavCoordZone>();
    a->Number = b->Number = 2;
    s.collZones.Add(a);
    s.collZones.Add(b);
    EXPECT_EQ(s.GetZoneObj(2), a);
    EXPECT_EQ(s.GetZoneObj(3), nullptr);

    CoordSystemList list;
    auto plain = std::make_shared<tavCoordSystem>();
    plain->Name = QStringLiteral("МСК-50. зона Москвы");
    list.Add(plain);
    auto noted = std::make_shared<tavCoordSystem>(s);
    list.Add(noted);
    EXPECT_EQ(tavCoordSystem::Find(list, QStringLiteral(" МСК-50. зона Москвы ")), plain);
    EXPECT_EQ(tavCoordSystem::Find(list, QStringLiteral("МСК-50")), noted);
    EXPECT_EQ(tavCoordSystem::Find(list, QStringLiteral("мск-50")), nullptr);
}

TEST(CoordSystem, MapInfoTextOfASystemAndItsZones) {
    auto s = twoZoneSystem();
    s->collZones.Item(1)->objWGSconvert->ms = -2.2e-7;
    const QString text = s->ExportSystemMapInfo();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("\"--- МСК-50 ---\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"МСК-50 зона 1\", 8, 9999, 3, 23.57, -140.95, -79.8, 0, -0.35, -0.79, -0.22, 0, 7, "
                                       "35.48333333333, 0.1, 1, 1250000, -5811057.63"));
    EXPECT_EQ(lines[2].split(QStringLiteral(", ")).size(), 25);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"МСК-50 зона 2\", 1008, 9999, 3,")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(", 7, 1.0000021, -1.53E-05, 12.5, 1.47E-05, 0.9999984, -31.25")));
    EXPECT_EQ(lines[3], QString());

    tavCoordSystem bare;
    bare.Name = QStringLiteral("Местная");
    EXPECT_EQ(bare.ExportSystemMapInfo(), QStringLiteral("\"--- Местная ---\"\r\n"));
}

TEST(CoordSystem, MapInfoTextNamesTheZonesOwnEllipsoidAndReadsBack) {
    tavCoordinatesConvert::ResetState();
    auto s = twoZoneSystem();
    s->Name = QStringLiteral("МСК-50 ГОСТ");
    s->collZones.Item(1)->objWGSconvert->SetBessel();
    s->collZones.Item(2)->objWGSconvert->SetGOST2008(1);
    const QStringList lines = s->ExportSystemMapInfo().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1].split(QStringLiteral(", ")).at(3), QStringLiteral("10"));
    EXPECT_EQ(lines[2].split(QStringLiteral(", ")).at(3), QStringLiteral("52"));

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("export.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::toCp1251(s->ExportSystemMapInfo()));
    f.close();
    auto groups = tavCoordinatesConvert::LoadMapInfoList(path);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->Count(), 1);
    const auto& sets = groups->Item(1)->objCollection;
    ASSERT_EQ(sets.Count(), 2);
    for (qsizetype i = 1; i <= 2; ++i) expectSameSet(*sets.Item(i), *s->collZones.Item(i)->objWGSconvert);
    EXPECT_EQ(tavCoordinatesConvert::GetMapInfoConvert(50, 2), sets.Item(2));

    // An ellipsoid MapInfo has no code for is refused rather than written as another.
    s->collZones.Item(1)->objWGSconvert->aP = 6378000;
    EXPECT_THROW(s->ExportSystemMapInfo(), AppError);
    s->collZones.Item(1)->objWGSconvert.reset();
    EXPECT_THROW(s->ExportSystemMapInfo(), AppError);
}
