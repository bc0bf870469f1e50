#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <random>
#include <vector>

#include "common/dictionaries.h"
#include "common/number_chars.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "registry/export/export_spatial_texts.h"
#include "registry/geopoint_methods.h"
#include "support/msk50.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

const QString kNewParcel = QStringLiteral("Package/FormParcels/NewParcel");
const QString kExistParcel = QStringLiteral("Package/SpecifyParcel/ExistParcel");
const QString kNewBuilding = QStringLiteral("Building/Package/NewBuildings/NewBuilding");

// Lands of one category whose standard accuracy is 0.20.
void SpatialCategoryMt() {
    Array2D& table = Servis::settings().arrKatZemli;
    table.Dim(1, 3);
    table(0, 0) = QStringLiteral("Земли населённых пунктов");
    table(0, 2) = QStringLiteral("0,2");
}

struct SpatialPoint {
    const char* name;
    double x, y;
};

Pol SpatialContour(const QString& name, qint32 kind, const QList<SpatialPoint>& points, double skp = 0.1,
                   const QString& fixing = QStringLiteral("Временный межевой знак")) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    for (const SpatialPoint& p : points) contour->AddTochka(QString::fromUtf8(p.name), p.x, p.y, true, fixing, QStringLiteral("-"), skp);
    contour->KalkMaxMin(true);
    return contour;
}

// The formed rectangle: new points 1-4, X north, clockwise, 30 by 40.
Pol SpatialRectangle(qint32 kind = 5, double skp = 0.1) {
    return SpatialContour(QStringLiteral(":ЗУ1"), kind, {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}, {"4", 100, 140}}, skp);
}

class SpatialWriters : public testing::Test {
protected:
    void SetUp() override {
        auto& p = Servis::project();
        p.bytProjectType = 0;
        p.strCoordSystemProject = QStringLiteral("МСК-50");
        p.bytCoordZoneProject = 2;
        Servis::settings().bytVersionSchema = 6;
        Servis::settings().bytClockWise = 0;
        registry_testing::ListMsk50();
        SpatialCategoryMt();
    }
    ExportContext context_;
};

}  // namespace

TEST_F(SpatialWriters, FormedRectangleInABoundaryPlan) {
    Skeleton mp(QStringLiteral("mp08-formed"));
    const Pol contour = SpatialRectangle();
    mp.Write(kNewParcel + QStringLiteral("/EntitySpatial"),
             [&](const XmlNode& parcel) { context_.AddEntitySpatial(contour, parcel); });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();

    const QString es = kNewParcel + QStringLiteral("/EntitySpatial");
    EXPECT_EQ(mp.Value(es + QStringLiteral("/@CsCode")), QStringLiteral("50.2"));
    EXPECT_EQ(mp.Value(es + QStringLiteral("/@Name")), QStringLiteral("МСК-50"));
    EXPECT_EQ(mp.Count(es + QStringLiteral("/SpatialElement")), 1);
    const QString units = es + QStringLiteral("/SpatialElement/SpelementUnit");
    ASSERT_EQ(mp.Count(units), 5);
    EXPECT_EQ(mp.Value(units + QStringLiteral("[5]/Ordinate/@NumGeopoint")), QStringLiteral("1"));
    EXPECT_EQ(mp.Count(units + QStringLiteral("[@TypeUnit='Точка']")), 5);
    EXPECT_EQ(mp.Count(units + QStringLiteral("/@SuNmb")), 0);
    const QString first = units + QStringLiteral("[1]/Ordinate");
    EXPECT_EQ(mp.Value(first + QStringLiteral("/@NumGeopoint")), QStringLiteral("1"));
    EXPECT_EQ(mp.Value(first + QStringLiteral("/@X")), QStringLiteral("100.00"));
    EXPECT_EQ(mp.Value(first + QStringLiteral("/@Y")), QStringLiteral("100.00"));
    EXPECT_EQ(mp.Value(first + QStringLiteral("/@PointPref")), QStringLiteral("н"));
    EXPECT_EQ(mp.Value(first + QStringLiteral("/@GeopointZacrep")), QStringLiteral("Временный межевой знак"));
    EXPECT_EQ(mp.Value(first + QStringLiteral("/@DeltaGeopoint")), QStringLiteral("0.10"));

    const QString borders = es + QStringLiteral("/Borders/Border");
    ASSERT_EQ(mp.Count(borders), 4);
    const QStringList ends = {QStringLiteral("1-2"), QStringLiteral("2-3"), QStringLiteral("3-4"), QStringLiteral("4-1")};
    const QStringList lengths = {QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("40")};
    for (int i = 0; i < 4; ++i) {
        const QString b = borders + QStringLiteral("[%1]").arg(i + 1);
        EXPECT_EQ(mp.Value(b + QStringLiteral("/@Spatial")), QStringLiteral("1"));
        EXPECT_EQ(mp.Value(b + QStringLiteral("/@Point1")) + u'-' + mp.Value(b + QStringLiteral("/@Point2")), ends[i]);
        EXPECT_EQ(mp.Value(b + QStringLiteral("/Edge/Length")), lengths[i]);
        EXPECT_EQ(mp.Count(b + QStringLiteral("/Edge/Definition")), 0);  // the sides are described "-"
    }
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
    EXPECT_TRUE(context_.strPointsDashSKP.isEmpty());
    EXPECT_TRUE(context_.strPointsOverMt.isEmpty());
}

TEST_F(SpatialWriters, ContoursOfFewPoints) {
    const QList<SpatialPoint> all = {{"1", 100, 100}, {"2", 130, 100}};
    const int units[] = {0, 2, 3};    // with the closing unit
    const int borders[] = {0, 1, 2};  // one per point with current coordinates
    for (int n = 0; n <= 2; ++n) {
        ExportContext context;
        platform::XmlDocument doc;
        const XmlNode parcel = doc.setDocumentElement(doc.createElement(QStringLiteral("NewParcel")));
        context.AddEntitySpatial(SpatialContour(QStringLiteral(":ЗУ1"), 5, all.mid(0, n)), parcel);
        EXPECT_EQ(parcel.selectNodes(QStringLiteral("EntitySpatial/SpatialElement")).size(), 1) << n;
        EXPECT_EQ(parcel.selectNodes(QStringLiteral("EntitySpatial/SpatialElement/SpelementUnit")).size(), units[n]) << n;
        EXPECT_EQ(parcel.selectNodes(QStringLiteral("EntitySpatial/Borders/Border")).size(), borders[n]) << n;
        EXPECT_TRUE(context.strZamech.isEmpty()) << n;
    }
    // The empty element is left for the schema check to report.
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(kNewParcel + QStringLiteral("/EntitySpatial"), [&](const XmlNode& parcel) {
        context_.AddEntitySpatial(SpatialContour(QStringLiteral(":ЗУ1"), 5, {}), parcel);
    });
    EXPECT_FALSE(mp.Valid(registry_testing::kMp08));
}

TEST_F(SpatialWriters, CoordinatesRoundBySettingWithAPointInAnyLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QList<std::pair<quint8, QString>> cases = {{0, QStringLiteral("512.13")}, {1, QStringLiteral("512.12")}};
    for (const auto& [rounding, expected] : cases) {
        Servis::settings().bytOkruglType = rounding;
        ExportContext context;
        platform::XmlDocument doc;
        const XmlNode parcel = doc.setDocumentElement(doc.createElement(QStringLiteral("NewParcel")));
        context.AddEntitySpatial(SpatialContour(QStringLiteral(":ЗУ1"), 5, {{"1", 512.125, 100}, {"2", 530, 100}, {"3", 530, 140}}), parcel);
        EXPECT_EQ(parcel.selectSingleNode(QStringLiteral("EntitySpatial/SpatialElement/SpelementUnit[1]/Ordinate/@X")).text(),
                  expected)
            << "rounding " << int(rounding);
    }
    QLocale::setDefault(saved);
}

TEST_F(SpatialWriters, TheWorkingCopyTurnsButTheProjectOrderStays) {
    Servis::settings().bytClockWise = 1;  // the registry gets parcels anticlockwise
    const Pol contour = SpatialRectangle();
    platform::XmlDocument doc;
    const XmlNode parcel = doc.setDocumentElement(doc.createElement(QStringLiteral("NewParcel")));
    context_.AddEntitySpatial(contour, parcel);
    QStringList written;
    for (const XmlNode& n : parcel.selectNodes(QStringLiteral("EntitySpatial/SpatialElement/SpelementUnit/Ordinate/@NumGeopoint")))
        written.append(n.text());
    EXPECT_EQ(written.join(u','), QStringLiteral("1,4,3,2,1"));
    QStringList project;
    for (const auto& p : *contour->objTochki) project.append(p->Name());
    EXPECT_EQ(project.join(u','), QStringLiteral("1,2,3,4"));
    // The borders follow the written order: the first runs from point 1 to the former point 4.
    EXPECT_EQ(parcel.selectSingleNode(QStringLiteral("EntitySpatial/Borders/Border[1]/Edge/Length")).text(), QStringLiteral("40"));
}

TEST_F(SpatialWriters, RefinedAgainstItsRegistryContour) {
    const Pol contour = SpatialContour(QStringLiteral("50:12:0101010:15"), 0,
                                       {{"1", 100.01, 100}, {"2", 130, 100}, {"3", 130, 140}, {"4", 100, 140}});
    for (const auto& p : *contour->objTochki) p->IsNew = false;
    const Pol old = SpatialContour(QStringLiteral("старый"), 15,
                                   {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}, {"4", 100, 140}});
    old->IsObozn2 = true;
    old->Obozn2 = contour->Name;
    for (const auto& p : *old->objTochki) p->IsNew = false;
    Servis::project().collPolygonsUtr->Add(old, old->Name);

    Skeleton mp(QStringLiteral("mp08-specify"));
    mp.Write(kExistParcel + QStringLiteral("/EntitySpatial"),
             [&](const XmlNode& parcel) { context_.AddEntitySpatial(contour, parcel, nullptr, true, true); });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    const QString unit = kExistParcel + QStringLiteral("/EntitySpatial/SpatialElement/SpelementUnit[1]");
    EXPECT_EQ(mp.Value(unit + QStringLiteral("/*[1]/@X")), QStringLiteral("100.00"));  // OldOrdinate first
    EXPECT_EQ(mp.Value(unit + QStringLiteral("/OldOrdinate/@NumGeopoint")), QStringLiteral("1"));
    EXPECT_EQ(mp.Value(unit + QStringLiteral("/OldOrdinate/@X")), QStringLiteral("100.00"));
    EXPECT_EQ(mp.Count(unit + QStringLiteral("/OldOrdinate/@DeltaGeopoint")), 0);
    EXPECT_EQ(mp.Value(unit + QStringLiteral("/*[2]/@X")), QStringLiteral("100.01"));  // then NewOrdinate
    EXPECT_EQ(mp.Count(kExistParcel + QStringLiteral("/EntitySpatial/SpatialElement/SpelementUnit/NewOrdinate")), 5);
    EXPECT_EQ(mp.Count(kExistParcel + QStringLiteral("/EntitySpatial/SpatialElement/SpelementUnit/Ordinate")), 0);
    // The project's points keep no old data from the merge.
    EXPECT_FALSE(contour->objTochki->Item(1)->IsOldKoord());
}

// A point with neither old nor current coordinates keeps its place in the contour: its unit is
// written empty, so that the document fails its check rather than pass with a vertex fewer, and
// the remark names the point once (the closing unit repeats the first point, not this one).
TEST_F(SpatialWriters, APointWithoutCoordinatesKeepsItsEmptyUnit) {
    const Pol contour = SpatialRectangle();
    auto& second = *contour->objTochki->Item(2);
    second.X = 0;
    second.Y = 0;
    ASSERT_FALSE(second.IsNewKoord());
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(kNewParcel + QStringLiteral("/EntitySpatial"),
             [&](const XmlNode& parcel) { context_.AddEntitySpatial(contour, parcel); });
    const QString units = kNewParcel + QStringLiteral("/EntitySpatial/SpatialElement/SpelementUnit");
    EXPECT_EQ(mp.Count(units), 5);
    EXPECT_EQ(mp.Count(units + QStringLiteral("[2]/*")), 0);
    EXPECT_EQ(mp.Count(units + QStringLiteral("[2]/@*")), 0);
    EXPECT_EQ(mp.Value(units + QStringLiteral("[3]/Ordinate/@NumGeopoint")), QStringLiteral("3"));
    EXPECT_EQ(context_.strZamech, QStringLiteral("Точка '2' контура ':ЗУ1' не имеет координат: укажите их в окне "
                                                 "«Координаты контура» или удалите точку: документ не пройдёт проверку по XML-схеме\r\n"));
    QString reason;
    EXPECT_FALSE(mp.Valid(registry_testing::kMp08, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("SpelementUnit"))) << reason.toStdString();
}

TEST_F(SpatialWriters, BordersOverPointsWithoutCurrentCoordinates) {
    // Point 3 survives only in the registry: no current coordinates. As in a merged contour, the
    // project contour it pairs with gives the orientation.
    const Pol contour = SpatialRectangle(0);
    const Pol paired = SpatialRectangle(0);
    contour->SetPolSmegNew(paired);
    auto& third = *contour->objTochki->Item(3);
    third.SetXold(130);
    third.SetYold(140);
    third.SetNameOld(QStringLiteral("3"));
    third.X = 0;
    third.Y = 0;
    contour->objTochki->Item(2)->SetGran(QStringLiteral("-"));
    contour->objTochki->Item(4)->SetGran(QStringLiteral("По забору"));
    platform::XmlDocument doc;
    const XmlNode parcel = doc.setDocumentElement(doc.createElement(QStringLiteral("ExistParcel")));
    context_.AddEntitySpatial(contour, parcel, nullptr, true, false);
    const auto borders = parcel.selectNodes(QStringLiteral("EntitySpatial/Borders/Border"));
    ASSERT_EQ(borders.size(), 3);
    EXPECT_EQ(borders[1].attribute(QStringLiteral("Point1")), QStringLiteral("2"));
    EXPECT_EQ(borders[1].attribute(QStringLiteral("Point2")), QStringLiteral("4"));
    EXPECT_EQ(borders[2].attribute(QStringLiteral("Point1")), QStringLiteral("4"));
    EXPECT_EQ(borders[1].selectNodes(QStringLiteral("Edge/Definition")).size(), 0);
    EXPECT_EQ(borders[2].selectSingleNode(QStringLiteral("Edge/Definition")).text(), QStringLiteral("По забору"));
    // The third unit holds only its old ordinate.
    const XmlNode unit3 = parcel.selectSingleNode(QStringLiteral("EntitySpatial/SpatialElement/SpelementUnit[3]"));
    EXPECT_EQ(unit3.childElements().size(), 1);
    EXPECT_EQ(unit3.firstChildElement().name(), QStringLiteral("OldOrdinate"));

    // "-" counts as a description under its setting.
    Servis::settings().blnAddProcherkToDefinition = true;
    const XmlNode again = doc.createElement(QStringLiteral("Borders"));
    context_.AddBorders(contour, again, 1);
    EXPECT_EQ(again.selectSingleNode(QStringLiteral("Border[2]/Edge/Definition")).text(), QStringLiteral("-"));

    // A line of four points has three sides.
    const Pol line = SpatialContour(QStringLiteral("линия"), 80, {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}, {"4", 100, 140}});
    const XmlNode lineBorders = doc.createElement(QStringLiteral("Borders"));
    context_.AddBorders(line, lineBorders, 1);
    EXPECT_EQ(lineBorders.selectNodes(QStringLiteral("Border")).size(), 3);
}

TEST_F(SpatialWriters, AccuracyDashNamesAndRepeatedLastPoint) {
    // Point 2 has no accuracy ("-"), point 3 one above the standard 0.20, point 4 is named "0",
    // point 5 "1а", and the last point repeats the first.
    const Pol contour = SpatialContour(QStringLiteral(":ЗУ1"), 5,
                                       {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}, {"0", 120, 150}, {"1а", 100, 140}, {"1", 100, 100}});
    contour->objTochki->Item(2)->SKP = -1;
    contour->objTochki->Item(3)->SKP = 0.3;
    contour->SKPkontur = 0.15;
    platform::XmlDocument doc;
    const XmlNode parcel = doc.setDocumentElement(doc.createElement(QStringLiteral("NewParcel")));
    context_.AddEntitySpatial(contour, parcel);
    const QString units = QStringLiteral("EntitySpatial/SpatialElement/SpelementUnit");
    EXPECT_EQ(parcel.selectSingleNode(units + QStringLiteral("[2]/Ordinate/@DeltaGeopoint")).text(), QStringLiteral("0.15"));
    EXPECT_EQ(context_.strPointsDashSKP, QStringLiteral("н2"));
    EXPECT_EQ(context_.strPointsOverMt, QStringLiteral("н3"));
    EXPECT_EQ(parcel.selectNodes(units).size(), 7);  // the repeat and the closing unit all the same
    EXPECT_EQ(context_.strZamech,
              QStringLiteral("Номер точки '0' должен иметь числовое значение, больше ноля\r\n"
                             "Номер точки '1а' должен иметь числовое значение, больше ноля\r\n"
                             "Контур ':ЗУ1' последняя точка дублирует первую\r\n"));

    // Written as an old ordinate the "-" point gets no accuracy, and is not listed.
    ExportContext old;
    auto& point = *contour->objTochki->Item(2);
    point.SetSKPold(-1);
    const XmlNode element = doc.createElement(QStringLiteral("OldOrdinate"));
    old.AddOrdinate(contour, point, element, 2, true, true);
    EXPECT_FALSE(element.hasAttribute(QStringLiteral("DeltaGeopoint")));
    EXPECT_TRUE(old.strPointsDashSKP.isEmpty());
    // A changed border never takes the contour's accuracy for a "-".
    const XmlNode change = doc.createElement(QStringLiteral("SpecifyRelatedParcel"));
    old.AddChangeBorder(contour, point, change, 2);
    EXPECT_FALSE(change.selectSingleNode(QStringLiteral("ChangeBorder/NewOrdinate")).hasAttribute(QStringLiteral("DeltaGeopoint")));
}

TEST_F(SpatialWriters, CircleAndUndergroundInATechnicalPlan) {
    Servis::project().bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 2;
    const Pol circle = SpatialContour(QStringLiteral("1"), 90, {{"1", 100, 100}});
    circle->r = 2.5;
    circle->Underground = 1;
    Skeleton tp(QStringLiteral("tp06-building"));
    tp.Write(kNewBuilding + QStringLiteral("/EntitySpatial"),
             [&](const XmlNode& building) { context_.AddEntitySpatial(circle, building); });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    const QString element = kNewBuilding + QStringLiteral("/EntitySpatial/SpatialElement");
    ASSERT_EQ(tp.Count(element + QStringLiteral("/SpelementUnit")), 1);
    EXPECT_EQ(tp.Value(element + QStringLiteral("/SpelementUnit/@TypeUnit")), QStringLiteral("Окружность"));
    EXPECT_EQ(tp.Value(element + QStringLiteral("/SpelementUnit/@SuNmb")), QStringLiteral("1"));
    EXPECT_EQ(tp.Value(element + QStringLiteral("/SpelementUnit/R")), QStringLiteral("2.5"));
    EXPECT_EQ(tp.Value(element + QStringLiteral("/@Underground")), QStringLiteral("2"));
    EXPECT_EQ(tp.Count(kNewBuilding + QStringLiteral("/EntitySpatial/Borders")), 0);
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();

    platform::XmlDocument doc;
    const XmlNode node = doc.setDocumentElement(doc.createElement(QStringLiteral("SpatialElement")));
    circle->Underground = 2;
    context_.AddUnderground(node, circle, 100);
    EXPECT_EQ(node.attribute(QStringLiteral("Underground")), QStringLiteral("1"));
    circle->Underground = 0;
    context_.AddUnderground(node, circle, 100);
    EXPECT_EQ(node.attribute(QStringLiteral("Underground")), QStringLiteral("0"));

    circle->r = 0;
    const XmlNode other = doc.createElement(QStringLiteral("Building"));
    context_.AddEntitySpatial(circle, other);
    EXPECT_EQ(context_.strZamech, QStringLiteral("Радиус контура '1' должен быть больше ноля\r\n"));

    // A removed building contour writes its old ordinates straight into the parent, no position.
    const Pol removed = SpatialContour(QStringLiteral("2"), 63, {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}});
    const XmlNode former = doc.createElement(QStringLiteral("OldBuilding"));
    context_.AddEntitySpatial(removed, former);
    EXPECT_EQ(former.selectNodes(QStringLiteral("OldOrdinate")).size(), 3);
    EXPECT_EQ(former.selectNodes(QStringLiteral(".//@Underground")).size(), 0);
    EXPECT_EQ(former.selectNodes(QStringLiteral("EntitySpatial")).size(), 0);
}

TEST_F(SpatialWriters, MapPlanDocumentsPrefixTheSpatialNames) {
    Servis::project().bytProjectType = 3;
    Array2D& methods = tavXSD::dicts().dicGeopointOpred;
    methods.Dim(1, 2);
    methods(0, 0) = QStringLiteral("Геодезический метод");
    methods(0, 1) = QStringLiteral("692001000000");

    const QList<std::tuple<QString, QString, QString, const char*>> documents = {
        {QStringLiteral("territorytogkn01"), QStringLiteral("Spa2:"), QString(), registry_testing::kTerritory01},
        {QStringLiteral("mapplan01"), QStringLiteral("Spa1:"), QStringLiteral("Object/Bound/"), registry_testing::kMapPlan01},
    };
    for (const auto& [name, prefix, path, schema] : documents) {
        ExportContext context;
        context.strSpaPrefix = prefix;
        const Pol zone = SpatialContour(QStringLiteral("Зона"), 40, {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}});
        zone->objTochki->Item(1)->SetGeopointOpred(QStringLiteral("Геодезический метод"));
        zone->objTochki->Item(2)->SetGeopointOpred(QStringLiteral("Спутниковые наблюдения"));
        Skeleton kp(name);
        kp.Write(path + QStringLiteral("EntitySpatial"), [&](const XmlNode& parent) { context.AddEntitySpatial(zone, parent); });
        if (name == QStringLiteral("mapplan01"))  // its coordinate-system list names "cs1"
            kp.WriteInto(QStringLiteral("CoordSystems/Spa1:CoordSystem"), [](const XmlNode& e) {
                XmlNode(e).setAttribute(QStringLiteral("CsId"), QStringLiteral("ID7"));
            });
        QString reason;
        EXPECT_TRUE(kp.Valid(QString::fromUtf8(schema), &reason)) << name.toStdString() << ": " << reason.toStdString();
        const QString es = path + QStringLiteral("EntitySpatial");
        EXPECT_EQ(kp.Count(es + QStringLiteral("/") + prefix + QStringLiteral("SpatialElement/") + prefix +
                           QStringLiteral("SpelementUnit/") + prefix + QStringLiteral("Ordinate")),
                  4)
            << name.toStdString();
        const QString first = es + QStringLiteral("/") + prefix + QStringLiteral("SpatialElement/") + prefix +
                              QStringLiteral("SpelementUnit[1]/") + prefix + QStringLiteral("Ordinate");
        EXPECT_EQ(kp.Value(first + QStringLiteral("/@GeopointOpred")), QStringLiteral("692001000000"));
        EXPECT_EQ(kp.Count(first + QStringLiteral("/@PointPref")), 0);
        EXPECT_EQ(kp.Count(es + QStringLiteral("/") + prefix + QStringLiteral("Borders/") + prefix + QStringLiteral("Border")), 3);
        EXPECT_EQ(context.strPointMethodsReplaced, QStringLiteral("2"));
    }
}

TEST_F(SpatialWriters, MapPlanBordersMergeSidesOfOneDescription) {
    Servis::project().bytProjectType = 3;
    Servis::settings().blnKPmergeEdge = true;
    const Pol zone = SpatialContour(QStringLiteral("Зона"), 40,
                                    {{"1", 100, 100}, {"2", 130, 100}, {"3", 140, 120}, {"4", 130, 140}, {"5", 100, 140}, {"6", 90, 120}});
    const char* descriptions[] = {"Дорога", "Река", "Река", "Река", "Лес", "Поле"};
    for (int i = 0; i < 6; ++i) zone->objTochki->Item(i + 1)->SetGran(QString::fromUtf8(descriptions[i]));
    platform::XmlDocument doc;
    const XmlNode borders = doc.setDocumentElement(doc.createElement(QStringLiteral("Borders")));
    context_.AddBorders(zone, borders, 1);
    const auto list = borders.selectNodes(QStringLiteral("Border"));
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[1].attribute(QStringLiteral("Point1")), QStringLiteral("2"));
    EXPECT_EQ(list[1].attribute(QStringLiteral("Point2")), QStringLiteral("5"));
    EXPECT_EQ(list[1].selectSingleNode(QStringLiteral("Edge/Definition")).text(), QStringLiteral("Река"));
    EXPECT_EQ(list[3].attribute(QStringLiteral("Point2")), QStringLiteral("1"));
}

TEST_F(SpatialWriters, SurveyProjectNeighboursByCadastralNumber) {
    Servis::project().bytProjectType = 2;
    const Pol parcel = SpatialContour(QStringLiteral(":ЗУ1"), 5, {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}});
    auto neighbour = [](const QString& kn) {
        auto s = std::make_shared<tavSmegnik>();
        s->KN = kn;
        return s;
    };
    parcel->objTochki->Item(1)->Smeg->Add(neighbour(QStringLiteral("50:01:1:1; 50:01:1:2")));
    parcel->objTochki->Item(2)->Smeg->Add(neighbour(QStringLiteral("50:01:1:3")));
    parcel->objTochki->Item(2)->Smeg->Add(neighbour(QStringLiteral("50:01:1:3")));
    auto inner = SpatialContour(QStringLiteral(":ЗУ1 внутренний"), 30, {{"4", 110, 110}, {"5", 120, 110}, {"6", 120, 120}});
    inner->objTochki->Item(1)->Smeg->Add(neighbour(QString()));
    platform::XmlDocument doc;
    const XmlNode borders = doc.setDocumentElement(doc.createElement(QStringLiteral("Borders")));
    context_.AddBorders(inner, borders, 2);
    EXPECT_EQ(borders.selectSingleNode(QStringLiteral("Border[1]/Edge/Neighbours/CadastralNumber")).text(), QStringLiteral("-"));
    // The side of the hole was set to "-" in the record itself.
    EXPECT_EQ(inner->objTochki->Item(1)->Smeg->Item(1)->KN, QStringLiteral("-"));

    // Neighbours of the outer contour come from its points when its neighbour table is set.
    const XmlNode outer = doc.createElement(QStringLiteral("Borders"));
    const auto side1 = [&](const XmlNode& b) { return b.selectNodes(QStringLiteral("Border[1]/Edge/Neighbours/CadastralNumber")); };
    context_.AddBorders(parcel, outer, 1);
    EXPECT_EQ(side1(outer).size(), 0);  // no neighbour table: no neighbours wanted
    EXPECT_EQ(outer.selectSingleNode(QStringLiteral("Border[1]/Edge/Length")).text(), QStringLiteral("30"));
    EXPECT_EQ(outer.selectSingleNode(QStringLiteral("Border[1]/Edge/Direction_Angle/Degree")).text(), QStringLiteral("0"));
    EXPECT_EQ(outer.selectSingleNode(QStringLiteral("Border[2]/Edge/Direction_Angle/Degree")).text(), QStringLiteral("90"));
}

TEST_F(SpatialWriters, RemovedBoundaryAndRelatedRing) {
    const Pol parcel = SpatialRectangle(0);
    const Pol hole = SpatialContour(QStringLiteral("50:12:0101010:15 внутренний"), 30,
                                    {{"5", 110, 110}, {"6", 120, 110}, {"7", 120, 120}});
    parcel->VnutrKonturs = std::make_shared<PolygonList>();
    parcel->VnutrKonturs->Add(hole, hole->Name);
    platform::XmlDocument doc;
    const XmlNode related = doc.setDocumentElement(doc.createElement(QStringLiteral("SpecifyRelatedParcel")));
    context_.AddDeleteAllBorder(parcel, related, QStringLiteral("3"));
    const auto removed = related.selectNodes(QStringLiteral("DeleteAllBorder"));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].attribute(QStringLiteral("NumberRecord")), QStringLiteral("3"));
    const auto olds = removed[0].selectNodes(QStringLiteral("OldOrdinate"));
    ASSERT_EQ(olds.size(), 7);
    EXPECT_EQ(olds[4].attribute(QStringLiteral("NumGeopoint")), QStringLiteral("5"));
    // The current name and coordinates, nothing more.
    EXPECT_EQ(olds[0].attributes().size(), 3);

    const XmlNode package = doc.createElement(QStringLiteral("Package"));
    XmlNode(package).appendElement(QStringLiteral("SpecifyParcelApproximal"));
    const Pol ring = SpatialContour(QStringLiteral("кольцо"), 30,
                                    {{"1", 100, 100}, {"2", 130, 100}, {"3", 130, 140}, {"4", 110, 150}, {"5", 100, 140}});
    const Pol neighbour = SpatialRectangle(0);
    neighbour->Name = QStringLiteral("50:12:0101010:20");
    context_.AddSpecifyRelatedRing(ring, package, *neighbour, true);
    EXPECT_EQ(package.firstChildElement().name(), QStringLiteral("SpecifyRelatedParcel"));
    const auto changes = package.selectNodes(QStringLiteral("SpecifyRelatedParcel/ChangeBorder"));
    ASSERT_EQ(changes.size(), 6);
    EXPECT_EQ(changes[5].selectSingleNode(QStringLiteral("NewOrdinate/@NumGeopoint")).text(), QStringLiteral("1"));
    EXPECT_EQ(changes[5].attribute(QStringLiteral("TypeUnit")), QStringLiteral("Точка"));
    EXPECT_EQ(package.selectSingleNode(QStringLiteral("SpecifyRelatedParcel/@CadastralNumber")).text(),
              QStringLiteral("50:12:0101010:20"));
}

// The texts the spatial writers make their own way at every point are the program's number texts:
// coordinates as FormatChars makes them (rounded values, halves at the third decimal, long
// decimals, small, negative, huge, not finite, and random ones); accuracies as SKPtoDoc gives them
// with "." for every rule, one after another and under another separator; the accuracy read back
// under the separator of the moment.
TEST_F(SpatialWriters, PointTextsAreTheProgramsNumberTexts) {
    std::vector<double> values = {0.0,        -0.0,   0.5,      0.005,        1.0,     -1.0,          1.005,
                                  2.675,      12.345, 512.125,  -512.125,     1234.5,  99999.995,     0.1 + 0.2,
                                  1e12 + 0.25, 9999999999999.99, 1e13, 1e14 + 0.5, 1e16, 1e-9, 7e-5,
                                  std::nan(""), INFINITY, -INFINITY};
    std::mt19937_64 random(139);
    std::uniform_real_distribution<double> spread(-2e7, 2e7);
    for (int i = 0; i < 20000; ++i) {
        const double x = spread(random);
        values.insert(values.end(), {x, std::round(x * 100) / 100, std::round(x * 1000) / 1000, std::round(x * 10) / 10, std::round(x)});
    }
    for (const double v : values) {
        char fast[Servis::kFormatChars], slow[Servis::kFormatChars];
        ASSERT_EQ(std::string(fast, size_t(ExportCoordinateChars(v, fast))),
                  std::string(slow, size_t(Servis::FormatChars(v, 1, 2, 2, slow))))
            << v;
    }

    const Pol contour = SpatialRectangle();
    contour->SKPkontur = 0.15;
    Servis::settings().dblSKPuch = 0.3;
    tavTochka& point = *contour->objTochki->Item(1);
    struct Case {
        double skp, skpOld;
        bool old, ofContour;
    } cases[] = {{0.1, 0, false, true},  {0.1, 0, false, true},   {0.125, 0, false, true}, {0, 0, false, true},
                 {0, 0, false, false},   {-1, 0, false, true},    {0.1, 0.07, true, true}, {0.1, -1, true, true},
                 {0.1, 0, true, false},  {1.005, 0, false, true}, {0.1, 0, false, true}};
    const QString saved = Servis::startup().DecimalSeparator;
    for (const char* separator : {",", ";", "."}) {
        Servis::startup().DecimalSeparator = QString::fromLatin1(separator);
        for (const Case& c : cases) {
            point.SKP = c.skp;
            point.SetSKPold(c.skpOld);
            const tavPolygon* of = c.ofContour ? contour.get() : nullptr;
            EXPECT_EQ(ExportAccuracyText(point, of, c.old), Servis::CommaToPoint(point.SKPtoDoc(of, c.old)))
                << separator << " " << c.skp << " " << c.skpOld << " " << c.old << " " << c.ofContour;
        }
    }
    // "0.30" is over the standard 0.20 where it reads as a number, and nothing where it does not.
    for (const char* separator : {",", ";", "."}) {
        Servis::startup().DecimalSeparator = QString::fromLatin1(separator);
        ExportContext context;
        context.CheckPointSKP(QStringLiteral("0.30"), *contour, point);
        EXPECT_EQ(context.strPointsOverMt.isEmpty(), QByteArray(separator) == ";") << separator;
    }
    Servis::startup().DecimalSeparator = saved;
}

TEST(GeopointMethodCodes, FirstFifteenCharactersDecide) {
    Array2D& methods = tavXSD::dicts().dicGeopointOpred;
    methods.Dim(2, 2);
    methods(0, 0) = QStringLiteral("Геодезический метод");
    methods(0, 1) = QStringLiteral("692001000000");
    methods(1, 0) = QStringLiteral("Метод спутниковых геодезических измерений");
    methods(1, 1) = QStringLiteral("692002000000");
    QString list;
    EXPECT_EQ(tavXML::GetGeopointOpredCode(QStringLiteral("Метод спутниковых наблюдений"), QStringLiteral("x"), list, QStringLiteral("1")),
              QStringLiteral("692002000000"));
    EXPECT_EQ(tavXML::GetGeopointOpredCode(QStringLiteral("Картометрия"), QStringLiteral("-"), list, QStringLiteral("2")),
              QStringLiteral("692004000000"));
    EXPECT_TRUE(list.isEmpty());
    tavXML::GetGeopointOpredCode(QStringLiteral("Картометрия"), QStringLiteral("Картометрия"), list, QStringLiteral("3"));
    tavXML::GetGeopointOpredCode(QStringLiteral("Иной"), QStringLiteral("Иной"), list, QStringLiteral("4"));
    EXPECT_EQ(list, QStringLiteral("3, 4"));
}
