#include <gtest/gtest.h>

#include <QLocale>

#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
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

// A multi-contour parcel: the object of the given kind named ":ЗУ1", without points of its own, and
// its two contours, squares of 30 and 40 metres (900 and 1600 square metres).
Pol AreasTwoContours(qint32 kind) {
    auto object = std::make_shared<tavPolygon>();
    object->Name = QStringLiteral(":ЗУ1");
    object->TipPod = kind;
    object->VneshKonturs = std::make_shared<PolygonList>();
    int i = 0;
    for (double side : {30.0, 40.0}) {
        const Pol c = AreasRectangle(QStringLiteral(":ЗУ1(%1)").arg(++i), kind, side, side);
        c->SetParentMK(object);
        object->VneshKonturs->Add(c);
    }
    return object;
}

// A land-category table whose first row gives Mt = 1 / 3.5: each contour's admissible error is
// then the root of its area.
void AreasRootTolerance() {
    auto& s = Servis::settings();
    s.strKatZemli = QStringLiteral("Земли населённых пунктов\tЗНП\t0,285714285714286\tМСК-50\t003002000000");
    s.arrKatZemli = Servis::StringToArray2D(s.strKatZemli, QStringLiteral("\r"), QStringLiteral("\t"));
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

    // Both limits: the minimum first, each with its area before its unit, as the schema orders them.
    Servis::project().objLandUse->lngMin_Area = 300;
    const XmlNode both = doc_.createElement(QStringLiteral("NewParcel"));
    context_.AddMinMaxArea(*parcel, both);
    EXPECT_EQ(both.toString(), QStringLiteral("<NewParcel><MinArea><Area>300</Area><Unit>055</Unit></MinArea>"
                                              "<MaxArea><Area>1500</Area><Unit>055</Unit></MaxArea></NewParcel>"));
}

TEST_F(AreaWriters, RegistryAreaAndItsDifference) {
    struct Case {
        const char* what;
        quint8 schema;
        double registry;
        const char* areaInGkn;  // nullptr: none written
        const char* delta;      // nullptr: none written
        const char* remark;     // the start of the remark, nullptr: none
        bool twoContours;
    };
    const Case cases[] = {
        {"fraction rounded", 6, 1200.4, "1200", "0", "Площадь исходного участка", false},
        {"equal, newest", 6, 1200, "1200", "0", nullptr, false},
        {"equal, older", 5, 1200, "1200", nullptr, nullptr, false},
        {"different, older", 5, 1100, "1100", "100", nullptr, false},
        {"none, newest", 6, 0, nullptr, "1200", "Не указана площадь по сведениям ЕГРН участка '", false},
        {"none, older", 5, 0, nullptr, nullptr, nullptr, false},
        // The document's area of a multi-contour parcel is the sum over its contours (2500).
        {"two contours, older", 5, 2400, "2400", "100", nullptr, true},
        {"two contours equal, newest", 6, 2500, "2500", "0", nullptr, true},
    };
    for (const Case& c : cases) {
        Servis::settings().bytVersionSchema = c.schema;
        const Pol parcel =
            c.twoContours ? AreasTwoContours(12) : AreasRectangle(QStringLiteral("50:12:0101010:15"), 0, 30, 40);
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

    // A multi-contour parcel: its area and its admissible error are those of all its contours
    // (30 + 40), whichever of them is written.
    AreasRootTolerance();
    const Pol object = AreasTwoContours(7);
    for (const Pol& written : {object, object->VneshKonturs->Item(2)}) {
        const XmlNode whole = doc_.createElement(QStringLiteral("NewParcel"));
        context_.AddArea(written, whole, true, false);
        EXPECT_EQ(whole.selectSingleNode(QStringLiteral("Area/Area")).text(), QStringLiteral("2500")) << written->Name.toStdString();
        EXPECT_EQ(whole.selectSingleNode(QStringLiteral("Area/Inaccuracy")).text(), QStringLiteral("70")) << written->Name.toStdString();
    }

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
        {0, 0, "0.0", "Площадь объекта недвижимости должна отличаться от ноля: документ не пройдёт проверку по XML-схеме\r\n"},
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
