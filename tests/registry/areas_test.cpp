#include <gtest/gtest.h>

#include <QLocale>

#include "common/project_state.h"
#include "common/state.h"
#include "model/land_use.h"
#include "model/polygon.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// A rectangle of width by height metres (area width * height).
Pol AreasRectangle(const QString& name, qint32 kind, double width, double height) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    contour->AddTochka(QStringLiteral("1"), 100, 100);
    contour->AddTochka(QStringLiteral("2"), 100 + height, 100);
    contour->AddTochka(QStringLiteral("3"), 100 + height, 100 + width);
    contour->AddTochka(QStringLiteral("4"), 100, 100 + width);
    contour->KalkMaxMin(true);
    return contour;
}

class AreaWriters : public testing::Test {
protected:
    void SetUp() override {
        Servis::project().bytProjectType = 0;
        Servis::settings().bytVersionSchema = 6;
        root_ = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Parcel")));
    }
    QString Text(const QString& path) const { return root_.selectSingleNode(path).text(); }
    int Count(const QString& path) const { return static_cast<int>(root_.selectNodes(path).size()); }
    ExportContext context_;
    platform::XmlDocument doc_;
    XmlNode root_;
};

}  // namespace

TEST_F(AreaWriters, LimitSizesOfTheLandUse) {
    Servis::project().objLandUse = std::make_shared<tavLandUse>();
    Servis::project().objLandUse->lngMax_Area = 1500;
    const Pol parcel = AreasRectangle(QStringLiteral(":ЗУ1"), 5, 30, 40);
    context_.AddMinMaxArea(*parcel, root_);
    EXPECT_EQ(Count(QStringLiteral("MinArea")), 0);
    EXPECT_EQ(Count(QStringLiteral("MaxArea")), 1);
    EXPECT_EQ(Text(QStringLiteral("MaxArea/Area")), QStringLiteral("1500"));
    EXPECT_EQ(Text(QStringLiteral("MaxArea/Unit")), QStringLiteral("055"));
    EXPECT_TRUE(context_.strZamech.isEmpty());
    Servis::settings().blnNoticeLimMinMax = true;
    context_.AddMinMaxArea(*parcel, doc_.createElement(QStringLiteral("Other")));
    EXPECT_EQ(context_.strZamech, QStringLiteral("Не указан предельный минимальный размер земельного участка :ЗУ1\r\n"));
}

TEST_F(AreaWriters, RegistryAreaAndItsDifference) {
    struct Case {
        const char* what;
        quint8 schema;
        double registry;
        const char* areaInGkn;  // nullptr: none written
        const char* delta;      // nullptr: none written
        const char* remark;     // the start of the remark, nullptr: none
    };
    const Case cases[] = {
        {"fraction rounded", 6, 1200.4, "1200", "0", "Площадь исходного участка"},
        {"equal, newest", 6, 1200, "1200", "0", nullptr},
        {"equal, older", 5, 1200, "1200", nullptr, nullptr},
        {"different, older", 5, 1100, "1100", "100", nullptr},
        {"none, newest", 6, 0, nullptr, "1200", "Не указана площадь по сведениям ЕГРН участка '"},
        {"none, older", 5, 0, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Servis::settings().bytVersionSchema = c.schema;
        const Pol parcel = AreasRectangle(QStringLiteral("50:12:0101010:15"), 0, 30, 40);
        parcel->AreaInGKN = c.registry;
        ExportContext context;
        const XmlNode element = doc_.createElement(QStringLiteral("ExistParcel"));
        context.AddAreaInGKN(*parcel, element);
        context.AddDeltaArea(*parcel, element);
        // A boundary plan drops the underscores of the older names in every version.
        const XmlNode inGkn = element.firstChildElement(QStringLiteral("AreaInGKN"));
        const XmlNode delta = element.firstChildElement(QStringLiteral("DeltaArea"));
        EXPECT_EQ(inGkn.isNull() ? QString() : inGkn.text(), c.areaInGkn ? QString::fromUtf8(c.areaInGkn) : QString()) << c.what;
        EXPECT_EQ(delta.isNull() ? QString() : delta.text(), c.delta ? QString::fromUtf8(c.delta) : QString()) << c.what;
        if (c.remark)
            EXPECT_TRUE(context.strZamech.startsWith(QString::fromUtf8(c.remark))) << c.what << ": " << context.strZamech.toStdString();
        else
            EXPECT_TRUE(context.strZamech.isEmpty()) << c.what << ": " << context.strZamech.toStdString();
    }
    ExportContext rounded;
    const Pol parcel = AreasRectangle(QStringLiteral("50:12:0101010:15"), 0, 30, 40);
    parcel->AreaInGKN = 1200.4;
    rounded.AddAreaInGKN(*parcel, doc_.createElement(QStringLiteral("ExistParcel")));
    EXPECT_TRUE(rounded.strZamech.endsWith(QStringLiteral("' должна быть целым числом. Значение округлено до 1200\r\n")))
        << rounded.strZamech.toStdString();
}

TEST_F(AreaWriters, DifferenceValidInTheNewestBoundaryPlan) {
    Skeleton mp(QStringLiteral("mp08-specify"));
    const QString parcelPath = QStringLiteral("Package/SpecifyParcel/ExistParcel");
    const Pol parcel = AreasRectangle(QStringLiteral("50:12:0101010:15"), 0, 25, 40);
    parcel->AreaInGKN = 1000;
    mp.Write(parcelPath + QStringLiteral("/AreaInGKN"), [&](const XmlNode& element) { context_.AddAreaInGKN(*parcel, element); });
    mp.Write(parcelPath + QStringLiteral("/DeltaArea"), [&](const XmlNode& element) { context_.AddDeltaArea(*parcel, element); });
    EXPECT_EQ(mp.Value(parcelPath + QStringLiteral("/DeltaArea")), QStringLiteral("0"));
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
}

TEST_F(AreaWriters, AreaBlocksOfParcelsAndParts) {
    // A multi-contour sum of 0 is written as 1 with a remark; a single contour of 0 as 0.
    const Pol empty = std::make_shared<tavPolygon>();
    empty->Name = QStringLiteral(":ЗУ1");
    empty->TipPod = 7;
    context_.AddArea(empty, root_, true, false);
    EXPECT_EQ(Text(QStringLiteral("Area/Area")), QStringLiteral("1"));
    EXPECT_EQ(context_.strZamech,
              QStringLiteral("Площадь контура ':ЗУ1' принята равной 1 кв.м., в связи с ограничением XML-схемы\r\n"));
    ExportContext single;
    const XmlNode one = doc_.createElement(QStringLiteral("Contour"));
    empty->TipPod = 5;
    single.AddArea(empty, one, false, false);
    EXPECT_EQ(one.selectSingleNode(QStringLiteral("Area/Area")).text(), QStringLiteral("0"));
    EXPECT_TRUE(single.strZamech.isEmpty());

    // A ceasing contour paired with the new one reports the new area.
    const Pol ceasing = AreasRectangle(QStringLiteral("старый"), 15, 10, 10);
    const Pol formed = AreasRectangle(QStringLiteral(":ЗУ1"), 5, 30, 40);
    ceasing->SetPolSmegNew(formed);
    const XmlNode paired = doc_.createElement(QStringLiteral("Contour"));
    context_.AddArea(ceasing, paired, false, false);
    EXPECT_EQ(paired.selectSingleNode(QStringLiteral("Area/Area")).text(), QStringLiteral("1200"));
    EXPECT_EQ(paired.selectSingleNode(QStringLiteral("Area/Unit")).text(), QStringLiteral("055"));

    // Inaccuracy of an existing part neither formed nor refined: by document kind and mode.
    struct Case {
        const char* what;
        quint8 projectType;
        quint8 status;
        bool refined;
        bool inaccuracy;
    };
    const Case cases[] = {
        {"boundary plan", 0, 0, false, false},  {"boundary plan, refined part", 0, 0, true, true},
        {"complex works", 4, 0, false, true},   {"scheme of parcel layout", 0, 10, true, false},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.projectType;
        Servis::startup().bytStatusXML = c.status;
        const Pol part = AreasRectangle(QStringLiteral("1"), 45, 10, 10);
        part->ChUtochn = c.refined;
        ExportContext context;
        const XmlNode element = doc_.createElement(QStringLiteral("SubParcel"));
        context.AddArea(part, element, false, false);
        EXPECT_EQ(element.selectNodes(QStringLiteral("Area/Inaccuracy")).size(), c.inaccuracy ? 1 : 0) << c.what;
        EXPECT_EQ(element.selectNodes(QStringLiteral("Area/Formula")).size(), c.projectType == 4 ? 1 : 0) << c.what;
    }
    Servis::startup().bytStatusXML = 0;
}

TEST_F(AreaWriters, BuildingAreaByKindOfWorks) {
    Servis::project().bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 2;
    struct Case {
        double area;
        quint8 works;
        const char* written;  // nullptr: no element
        const char* remark;   // nullptr: none
    };
    const Case cases[] = {
        {0.04, 0, "0.0", nullptr},
        {0.04, 1, nullptr, "Площадь объекта недвижимости = 0кв.м., не экспортирована в файл\r\n"},
        {0, 0, "0.0", "Площадь объекта недвижимости должна отличаться от ноля\r\n"},
        {123.45, 0, "123.5", nullptr},
    };
    for (const Case& c : cases) {
        ExportContext context;
        context.bytVidRabot = c.works;
        const XmlNode building = doc_.createElement(QStringLiteral("Building"));
        context.AddAreaOKS(building, c.area);
        const XmlNode area = building.firstChildElement(QStringLiteral("Area"));
        EXPECT_EQ(area.isNull() ? QString() : area.text(), c.written ? QString::fromUtf8(c.written) : QString()) << c.area;
        EXPECT_EQ(context.strZamech, c.remark ? QString::fromUtf8(c.remark) : QString()) << c.area;
    }
}

TEST_F(AreaWriters, DecimalsWithAPointInARussianLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    context_.AddAreaValue(root_, 1234.56, QStringLiteral(":ЗУ1"), false);
    EXPECT_EQ(Text(QStringLiteral("Area")), QStringLiteral("1234.56"));
    QLocale::setDefault(saved);
}
