#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "geometry/coords/coord_system.h"
#include "model/records/address.h"
#include "model/records/coordination.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/old_number.h"
#include "model/buildings/oks.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/buildings/sub.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/msk50.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kTpNewBuilding = QStringLiteral("Building/Package/NewBuildings/NewBuilding");

struct TpPoint {
    const char* name;
    double x, y;
};

Pol TpContour(const QString& name, qint32 kind, const QList<TpPoint>& points) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    contour->Geopoint_Opred = S("Геодезический метод");
    contour->FormulaTP = S("Mt = √(m0² + m1²)");
    for (const TpPoint& p : points) contour->AddTochka(S(p.name), p.x, p.y, true, QStringLiteral("-"), QStringLiteral("-"), 0.1);
    contour->KalkMaxMin(true);
    return contour;
}

// A formed building 10 by 12 with points 1-4.
Pol TpBuilding(const char* name = "Здание") {
    return TpContour(S(name), 40, {{"1", 100, 100}, {"2", 110, 100}, {"3", 110, 112}, {"4", 100, 112}});
}

QString TpLevelLine(const char* type, const char* number, const QString& plans, const char* numberOnPlan) {
    tavLevel level;
    level.strType = S(type);
    level.strNumber = S(number);
    level.strPlans = plans;
    level.strNumberOnPlan = S(numberOnPlan);
    return level.Save();
}

std::shared_ptr<tavOKS> TpBlock(const Pol& first) {
    auto block = std::make_shared<tavOKS>();
    block->FirstPolygon = first;
    block->collPolygonsON.Add(first);
    return block;
}

// A new part "чп1" of 8 square metres leased out, added to the block's part contours.
Pol TpPart(const std::shared_ptr<tavOKS>& block) {
    Pol p = TpContour(S("Часть"), 58, {{"5", 101, 101}, {"6", 105, 101}, {"7", 105, 105}});
    p->Obozn2 = S("чп1");
    p->TempNumberKontur = S("чп1");
    p->Area = 8;
    p->Harakteristika = S("Аренда");
    block->collPolygonsSubs.Add(p);
    return p;
}

void TpSetBlocks(const QList<std::shared_ptr<tavOKS>>& blocks) {
    auto list = std::make_shared<OKSList>();
    for (const auto& b : blocks) list->Add(b);
    Servis::project().collOKS = list;
}

std::shared_ptr<tavAddress> TpAddress() {
    auto a = std::make_shared<tavAddress>();
    a->Code_OKATO = S("46000000000");
    a->Code_KLADR = S("5000000000000");
    a->Region = S("50");
    a->Other = S("г. Москва, ул. Тверская, д. 1");
    return a;
}

class TpSections : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Servis::Project& p = Servis::project();
        p.bytProjectType = 1;
        p.bytTipTP = 0;
        p.bytCodeTypeTP = 0;
        p.strCoordSystemProject = QStringLiteral("МСК-50");
        p.bytCoordZoneProject = 2;
        Servis::settings().bytVersionSchemaTP = 2;
        Servis::startup().bytStatusXML = 0;
        tavXSD::LoadDictionaries();
        registry_testing::ListMsk50();
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out/App"))));
        context_.strDirXMLfull = dir_.filePath(QStringLiteral("out"));
        context_.txtDateRabot = QDate(2024, 3, 1);
        root_ = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Root")));
    }
    // A file under the test folder (a JPG by default).
    QString Source(const QString& name) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 image");
        return path;
    }
    XmlNode Fresh() { return root_.appendElement(QStringLiteral("Object")); }
    static QString Text(const XmlNode& node, const QString& path) {
        const XmlNode n = node.selectSingleNode(path);
        return n ? n.text() : QString();
    }
    static qsizetype Count(const XmlNode& node, const QString& path) { return node.selectNodes(path).size(); }
    QStringList Remarks() const { return context_.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
    bool Remarked(const QString& text) const { return context_.strZamech.contains(text); }
    void Works(quint8 kindOfObject, quint8 works) {
        context_.bytObjectType = kindOfObject;
        context_.bytVidRabot = works;
    }

    registry_testing::RegistryXsdHome home_;
    QTemporaryDir dir_;
    ExportContext context_;
    platform::XmlDocument doc_;
    XmlNode root_;
};

}  // namespace

// ---- Characteristics

TEST_F(TpSections, YearOfTheObject) {
    struct Case {
        const char* year;
        quint8 type;
        quint8 works;
        const char* attribute;  // the attribute written, nullptr: no element at all
        const char* value;
        bool remark;
    } cases[] = {
        {"20 15", 0, 1, "YearUsed", "2015", false},
        {"2015 г.", 0, 1, "YearUsed", "2015", false},
        {"2O15", 0, 1, "YearUsed", "2O15", true},
        {"1998", 1, 0, "YearBuilt", "1998", false},
        {"", 0, 1, nullptr, "", false},
        {"", 0, 0, "YearUsed", "", true},
    };
    for (const Case& c : cases) {
        context_.strZamech.clear();
        Works(0, c.works);
        Pol building = TpBuilding();
        building->YearTP = S(c.year);
        building->YearTPtype = c.type;
        const XmlNode parent = Fresh();
        context_.AddExploitationChar(*building, parent);
        const XmlNode element = parent.firstChildElement(QStringLiteral("ExploitationChar"));
        EXPECT_EQ(element.isNull(), c.attribute == nullptr) << c.year;
        if (c.attribute) {
            EXPECT_EQ(element.attribute(S(c.attribute)), S(c.value)) << c.year;
        }
        const QString word = c.type == 0 ? S("ввода в эксплуатацию") : S("завершения строительства");
        const QStringList expected = c.remark ? QStringList{S("Год ") + word + S(" в данных контура: 'Здание' указан не верно.")}
                                              : QStringList{};
        EXPECT_EQ(Remarks(), expected) << c.year;
    }
}

TEST_F(TpSections, WallsKeyParametersNamesAndUses) {
    const Array2D& walls = tavXSD::dicts().dicWall;
    ASSERT_GT(walls.UBound(1), 1);
    Pol building = TpBuilding();
    building->Wall = walls(2, 0) + QStringLiteral("\rСоломенные");
    XmlNode parent = Fresh();
    context_.AddElementsConstruct(*building, parent);
    const QList<XmlNode> materials = parent.selectNodes(QStringLiteral("ElementsConstruct/Material"));
    ASSERT_EQ(materials.size(), 2);
    EXPECT_EQ(materials[0].attribute(QStringLiteral("Wall")), walls(2, 1));
    EXPECT_EQ(materials[1].attribute(QStringLiteral("Wall")), walls(0, 1));
    building->Wall = QStringLiteral("-");
    context_.AddElementsConstruct(*building, Fresh());
    EXPECT_EQ(Remarks(), QStringList{S("Не установлен материал стен в данных контура: 'Здание': документ не пройдёт проверку по XML-схеме")});

    // Volume in whole units, height with one decimal, both rounded.
    Works(1, 0);
    Pol construction = TpBuilding("Сооружение");
    construction->KeyParameterAdd(QStringLiteral("03"), 1234.56);
    construction->KeyParameterAdd(QStringLiteral("04"), 12.34);
    construction->KeyParameterAdd(QStringLiteral("01"), 0);
    parent = Fresh();
    context_.AddKeyParameters(*construction, parent, true);
    EXPECT_EQ(Count(parent, QStringLiteral("KeyParameters/KeyParameter")), 2);
    EXPECT_EQ(Text(parent, QStringLiteral("KeyParameters/KeyParameter[@Type='03']/@Value")), QStringLiteral("1235"));
    EXPECT_EQ(Text(parent, QStringLiteral("KeyParameters/KeyParameter[@Type='04']/@Value")), QStringLiteral("12.3"));

    // A part whose main characteristic is a height is written and reported.
    context_.strZamech.clear();
    tavSub part;
    part.Obozn2 = S("чп1");
    part.Key_Parameter_Type = QStringLiteral("04");
    part.Area = 7.25;
    parent = Fresh();
    context_.AddKeyParameters(part, parent, false);
    EXPECT_EQ(Text(parent, QStringLiteral("KeyParameterSubObject/@Value")), QStringLiteral("7.3"));
    EXPECT_EQ(Remarks(), QStringList{S("Основной характеристика части: 'чп1' не может быть глубина или высота")});

    // Without its main characteristic outside works 0: a part being formed needs it (the registry
    // requires it of a new part), a changed one does not.
    part.Key_Parameter_Type.clear();
    Works(1, 1);
    for (const bool existing : {false, true}) {
        context_.strZamech.clear();
        parent = Fresh();
        context_.AddKeyParameters(part, parent, existing);
        EXPECT_EQ(Count(parent, QStringLiteral("KeyParameterSubObject")), 0);
        EXPECT_EQ(Remarks(), existing ? QStringList() : QStringList{S("Не установлена характеристика части: чп1: документ не пройдёт проверку по XML-схеме")})
            << existing;
    }
    Works(1, 0);

    // The construction's purpose: reported in registration only.
    context_.strZamech.clear();
    context_.AddAssignationName(*construction, Fresh());
    EXPECT_EQ(Remarks(), QStringList{S("Не указано назначение сооружения Сооружение")});

    // Permitted uses only in the newest schema.
    for (quint8 version : {quint8(2), quint8(1)}) {
        Servis::settings().bytVersionSchemaTP = version;
        parent = Fresh();
        context_.AddObjectPermittedUses(S(" Склад \rОфис"), parent);
        EXPECT_EQ(Count(parent, QStringLiteral("ObjectPermittedUses/ObjectPermittedUse")), version == 2 ? 2 : 0);
        if (version == 2) {
            EXPECT_EQ(Text(parent, QStringLiteral("ObjectPermittedUses/ObjectPermittedUse[1]")), S("Склад"));
        }
    }

    // A previous number equal to the building's is written and reported; an invalid one too.
    context_.strZamech.clear();
    tavFlat flat;
    flat.strKNflatOKS = QStringLiteral("50:12:0101010:10");
    flat.strCad_Number_Prev_Flat = QStringLiteral("50:12:0101010:10\r50:12:0101010:15\r5 0:12");
    parent = Fresh();
    context_.AddPrevCadastralNumbers(parent, flat);
    EXPECT_EQ(Count(parent, QStringLiteral("PrevCadastralNumbers/CadastralNumber")), 3);
    EXPECT_EQ(Text(parent, QStringLiteral("PrevCadastralNumbers/CadastralNumber[3]")), QStringLiteral("50:12"));
    EXPECT_EQ(Remarks(), (QStringList{S("Кадастровый номер здания 50:12:0101010:10 не может являться предыдущим номером помещения"),
                                      S("Некорректный предыдущий кадастровый номер помещения 5 0:12")}));
}

TEST_F(TpSections, CharacteristicsValidateInABuilding) {
    Skeleton tp(QStringLiteral("tp06-building"));
    const XmlNode building = tp.Node(kTpNewBuilding);
    XmlNode(building).removeChild(tp.Node(kTpNewBuilding + QStringLiteral("/ExploitationChar")));
    XmlNode(building).removeChild(tp.Node(kTpNewBuilding + QStringLiteral("/Floors")));
    Pol contour = TpBuilding();
    contour->Wall = tavXSD::dicts().dicWall(1, 0);
    contour->YearTP = QStringLiteral("2015");
    contour->floors = QStringLiteral("3");
    contour->Underground_Floors = QStringLiteral("1");
    tp.Write(kTpNewBuilding + QStringLiteral("/ElementsConstruct"), [&](const XmlNode& parent) {
        context_.AddElementsConstruct(*contour, parent);
        context_.AddExploitationChar(*contour, parent);
        context_.AddFloors(*contour, parent);
    });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    EXPECT_EQ(tp.Value(kTpNewBuilding + QStringLiteral("/ExploitationChar/@YearUsed")), QStringLiteral("2015"));
    EXPECT_EQ(tp.Value(kTpNewBuilding + QStringLiteral("/Floors/@UndergroundFloors")), QStringLiteral("1"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

// A list kept as CR rows may end in the blank row an editor grid leaves open for entry: that
// row is no material, block or number.
TEST_F(TpSections, BlankRowsOfListsWriteNothing) {
    Skeleton tp(QStringLiteral("tp06-building"));
    Pol contour = TpBuilding();
    contour->Wall = tavXSD::dicts().dicWall(1, 0) + QStringLiteral("\r");
    tp.Write(kTpNewBuilding + QStringLiteral("/ElementsConstruct"),
             [&](const XmlNode& parent) { context_.AddElementsConstruct(*contour, parent); });
    tp.Write(kTpNewBuilding + QStringLiteral("/CadastralBlocks"), [&](const XmlNode& parent) {
        context_.AddCadastralBlocks(parent, QStringLiteral("50:12:0101010\r "), S("здания 1"));
    });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    EXPECT_EQ(tp.Count(kTpNewBuilding + QStringLiteral("/ElementsConstruct/Material")), 1);
    EXPECT_EQ(tp.Value(kTpNewBuilding + QStringLiteral("/ElementsConstruct/Material/@Wall")), tavXSD::dicts().dicWall(1, 1));
    EXPECT_EQ(tp.Count(kTpNewBuilding + QStringLiteral("/CadastralBlocks/CadastralBlock")), 1);
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();

    XmlNode parent = Fresh();
    EXPECT_EQ(context_.AddProvidingPass(QStringLiteral("50:12:0101010:5\r"), parent, QStringLiteral("ParentCadastralNumbers"), true), 1);
    EXPECT_EQ(Text(parent, QStringLiteral("ParentCadastralNumbers/CadastralNumber")), QStringLiteral("50:12:0101010:5"));
    EXPECT_EQ(context_.AddProvidingPass(QStringLiteral("\r"), parent, QStringLiteral("PrevCadastralNumbers"), true), 0);
    EXPECT_EQ(Count(parent, QStringLiteral("PrevCadastralNumbers")), 0);
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();

    // Only a blank row: no material, as with none at all.
    contour->Wall = QStringLiteral("\r");
    context_.AddElementsConstruct(*contour, Fresh());
    EXPECT_EQ(Remarks(), QStringList{S("Не установлен материал стен в данных контура: 'Здание': документ не пройдёт проверку по XML-схеме")});
}

// ---- Levels and plans

TEST_F(TpSections, LevelsAndPositions) {
    const QString plan = Source(QStringLiteral("plan.jpg")) + QStringLiteral("\t1:100");
    Works(4, 0);
    // One level "01" without a number: the position straight under the parent.
    XmlNode parent = Fresh();
    context_.AddLevels(TpLevelLine("01", "", plan, "5"), parent, S("помещения"), false, S("Квартира"));
    EXPECT_EQ(Count(parent, QStringLiteral("Position")), 1);
    EXPECT_EQ(Count(parent, QStringLiteral("Levels|Level|*/@Number|*/@Type")), 0);
    EXPECT_EQ(Text(parent, QStringLiteral("Position/@NumberOnPlan")), QStringLiteral("5"));
    EXPECT_EQ(Text(parent, QStringLiteral("Position/Plans/Plan/@Name")), QStringLiteral("App\\doc1.jpg"));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("out/App/doc1.jpg"))));
    EXPECT_TRUE(context_.blnPlanWritten);
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();

    // Level "01" with number 2: Levels/Level with its position and attributes.
    parent = Fresh();
    context_.AddLevels(TpLevelLine("01", "2", plan, "5"), parent, S("помещения"), false, S("Квартира"));
    EXPECT_EQ(Text(parent, QStringLiteral("Levels/Level/@Number")), QStringLiteral("2"));
    EXPECT_EQ(Text(parent, QStringLiteral("Levels/Level/@Type")), QStringLiteral("01"));
    EXPECT_EQ(Count(parent, QStringLiteral("Levels/Level/Position/Plans/Plan")), 1);

    // A parking space on two levels: the first one straight under the parent.
    Works(6, 0);
    parent = Fresh();
    context_.AddLevels(TpLevelLine("01", "1", plan, "7") + u'\r' + TpLevelLine("01", "2", plan, "8"), parent,
                       S("машино-места"), true, S("ММ"));
    EXPECT_EQ(Count(parent, QStringLiteral("Level")), 1);
    EXPECT_EQ(Count(parent, QStringLiteral("Levels")), 0);
    EXPECT_EQ(Text(parent, QStringLiteral("Level/@Number")), QStringLiteral("1"));
    EXPECT_EQ(Remarks(), QStringList{S("У машино-места может быть только один уровень на плане этажа")});

    // Premises without levels in registration: one empty level is still written.
    context_.strZamech.clear();
    Works(4, 0);
    parent = Fresh();
    context_.AddLevels(QString(), parent, S("помещения"), false, S("Квартира"));
    EXPECT_EQ(Count(parent, QStringLiteral("Position[@NumberOnPlan='']")), 1);
    const QStringList remarks = Remarks();
    ASSERT_EQ(remarks.size(), 2);
    EXPECT_EQ(remarks[0], S("Не установлено расположение помещения: документ не пройдёт проверку по XML-схеме"));
    EXPECT_TRUE(remarks[1].startsWith(S("Не установлен номер на плане уровня: "))) << remarks[1].toStdString();
}

TEST_F(TpSections, PlanImagesAndTheirScales) {
    Works(0, 0);
    tavLevel level;
    level.strType = QStringLiteral("01");
    level.strNumber = QStringLiteral("1");
    level.strNumberOnPlan = QStringLiteral("1");
    struct Case {
        QString path;
        const char* scale;
        QStringList remarks;  // fragments, in order
        bool named;           // the Plan carries a Name
    };
    const QString jpg = Source(QStringLiteral("floor.jpg"));
    const QString png = Source(QStringLiteral("floor.png"));
    const Case cases[] = {
        {jpg, "1:100", {}, true},
        {jpg, "1/100", {S("Масштаб плана '") + jpg + S("' задан не корректно")}, true},
        {png, "1:200", {S("Образ файла '") + png + S("' должен быть приложен в формате: JPG")}, true},
        {QStringLiteral("-"), "1:100", {S("' не найден"), S("Не установлен образ плана уровня: ")}, false},
    };
    for (const Case& c : cases) {
        context_.strZamech.clear();
        const XmlNode plan = Fresh();
        context_.AddPlanImage(plan, {c.path, S(c.scale)}, level);
        EXPECT_EQ(plan.hasAttribute(QStringLiteral("Name")), c.named) << c.path.toStdString();
        EXPECT_EQ(plan.attribute(QStringLiteral("Scale")), S(c.scale));
        const QStringList remarks = Remarks();
        ASSERT_EQ(remarks.size(), c.remarks.size()) << c.path.toStdString() << context_.strZamech.toStdString();
        for (qsizetype i = 0; i < remarks.size(); ++i)
            EXPECT_TRUE(remarks[i].contains(c.remarks[i])) << remarks[i].toStdString();
    }

    // A level whose plan path is "-": a Plan is appended and both remarks follow.
    context_.strZamech.clear();
    level.strPlans = QStringLiteral("-\t1:100");
    const XmlNode position = Fresh();
    context_.AddPosition(level, position, S("Квартира"));
    EXPECT_EQ(Count(position, QStringLiteral("Position/Plans/Plan")), 1);
    EXPECT_TRUE(Remarked(S("Не установлен образ плана уровня: ")));
}

TEST_F(TpSections, PlansOfABuilding) {
    Works(0, 0);
    Pol building = TpBuilding();
    const QString first = Source(QStringLiteral("a.jpg"));
    const QString second = Source(QStringLiteral("b.jpg"));
    building->SubLevels = TpLevelLine("01", "1", first + S("\t1:100\r") + second + S("\t1:100"), "");
    XmlNode parent = Fresh();
    context_.AddPlans(parent, *building);
    EXPECT_EQ(Count(parent, QStringLiteral("Plans/Plan")), 1);
    EXPECT_EQ(Text(parent, QStringLiteral("Plans/Plan/@Name")), QStringLiteral("App\\doc1.jpg"));
    EXPECT_EQ(Text(parent, QStringLiteral("Plans/Plan/@Number")), QStringLiteral("1"));
    ASSERT_EQ(Remarks().size(), 1);
    EXPECT_TRUE(Remarks()[0].startsWith(S("Для одного уровня плана этажа может быть добавлен только один образ документа: ")));

    // Without levels: reported in registration, not in works on parts.
    building->SubLevels.clear();
    for (quint8 works : {quint8(0), quint8(2)}) {
        context_.strZamech.clear();
        Works(0, works);
        parent = Fresh();
        context_.AddPlans(parent, *building);
        EXPECT_EQ(Count(parent, QStringLiteral("Plans")), 0);
        EXPECT_EQ(Remarks(), works == 0 ? QStringList{S("Не добавлены планы этажей (объекта недвижмости) в данных контура: Здание: документ не пройдёт проверку по XML-схеме")}
                                        : QStringList{});
    }
}

// ---- Parts

TEST_F(TpSections, PartContoursOrderNumbersAndEncumbrances) {
    Pol building = TpBuilding();
    auto block = TpBlock(building);
    auto part = [&](const char* name, const char* number, bool existing, const char* encumbrance) {
        Pol p = TpContour(S(name), 58, {{"5", 101, 101}, {"6", 105, 101}, {"7", 105, 105}});
        p->Obozn2 = S(number);
        p->IsObozn2 = existing;
        p->TempNumberKontur = S(number);
        p->Area = 8;
        p->Harakteristika = S(encumbrance);
        block->collPolygonsSubs.Add(p);
        return p;
    };
    part("Часть 1", "1", true, "Аренда");

    // Registration: an existing part is only reported.
    Works(0, 0);
    XmlNode parent = Fresh();
    context_.AddSubs(parent, block, nullptr, false);
    EXPECT_EQ(Count(parent, QStringLiteral("SubBuildings/*")), 0);
    EXPECT_EQ(Remarks(), QStringList{S("При образовании объекта недвижимости не допускаются изменяемые части")});
    EXPECT_TRUE(context_.blnSubsWritten);

    // Changes: new parts precede the existing ones whatever their order; an existing part "2а"
    // keeps its number and is reported; an encumbrance "-" is left out and reported.
    context_.strZamech.clear();
    part("Часть 2", "чп2", false, "Сервитут");
    part("Часть 3", "2а", true, "-");
    part("Часть 4", "чп4", false, "Аренда");
    Works(0, 1);
    parent = Fresh();
    context_.AddSubs(parent, block, nullptr, false);
    const QList<XmlNode> parts = parent.selectNodes(QStringLiteral("SubBuildings/*"));
    QStringList names;
    for (const XmlNode& n : parts) names << n.name() + u':' + n.attribute(QStringLiteral("Definition")) + n.attribute(QStringLiteral("NumberRecord"));
    EXPECT_EQ(names, (QStringList{S("NewSubBuilding:чп2"), S("NewSubBuilding:чп4"), S("ExistSubBuilding:1"),
                                  S("ExistSubBuilding:2а")}));
    EXPECT_EQ(Text(parent, QStringLiteral("SubBuildings/NewSubBuilding[1]/Area")), QStringLiteral("8.0"));
    EXPECT_EQ(Count(parent, QStringLiteral("SubBuildings/NewSubBuilding[1]/EntitySpatial")), 1);
    EXPECT_EQ(Count(parent, QStringLiteral("SubBuildings/ExistSubBuilding[@NumberRecord='2а']/Encumbrance")), 0);
    EXPECT_EQ(Remarks(), (QStringList{S("Не указано содержание ограничения для части: Часть 3"),
                                      S("Обозначение существующей части '2а' должно быть числом")}));
}

TEST_F(TpSections, PartsOfAConstructionAndPartRecordsBySchema) {
    // A construction's parts carry their main characteristic, not an area.
    Pol construction = TpBuilding("Сооружение");
    auto block = TpBlock(construction);
    Pol p = TpContour(S("Часть"), 58, {{"5", 101, 101}, {"6", 105, 101}, {"7", 105, 105}});
    p->Obozn2 = S("чп1");
    p->TempNumberKontur = S("чп1");
    p->Key_Parameter_Type = QStringLiteral("05");
    p->Area = 12;
    p->Harakteristika = S("Аренда");
    block->collPolygonsSubs.Add(p);
    Works(1, 0);
    XmlNode parent = Fresh();
    context_.AddSubs(parent, block, nullptr, false);
    EXPECT_EQ(Text(parent, QStringLiteral("SubConstructions/NewSubConstruction/KeyParameterSubObject/@Value")),
              QStringLiteral("12.0"));
    EXPECT_EQ(Count(parent, QStringLiteral("SubConstructions/NewSubConstruction/Area")), 0);

    // A building with three part records in schema "03": none is written.
    QStringList records;
    for (int i = 1; i <= 3; ++i) {
        tavSub r;
        r.Obozn2 = QStringLiteral("чп%1").arg(i);
        r.Area = 5;
        r.Encumbrance = S("Аренда");
        records << r.Save();
    }
    Pol building = TpBuilding();
    building->Subs = records.join(QChar(31));
    auto houseBlock = TpBlock(building);
    Servis::settings().bytVersionSchemaTP = 1;
    Works(0, 2);
    context_.strZamech.clear();
    parent = Fresh();
    context_.AddSubs(parent, houseBlock, nullptr, false);
    EXPECT_FALSE(parent.hasChildNodes());
    EXPECT_EQ(Remarks(), (QStringList{S("Части здания без координат не предусмотрены выбранной XML-схемой"),
                                      S("В проекте отсутствуют данные частей объекта недвижимости")}));

    // In the newest schema the records are written with their position.
    Servis::settings().bytVersionSchemaTP = 2;
    Works(0, 1);
    context_.strZamech.clear();
    parent = Fresh();
    context_.AddSubs(parent, houseBlock, nullptr, false);
    EXPECT_EQ(Count(parent, QStringLiteral("SubBuildings/NewSubBuilding/PositionInObject/Position")), 3);
}

TEST_F(TpSections, PartsWorksWriteStraightUnderTheObjectAndValidate) {
    Servis::project().bytCodeTypeTP = 2;
    Pol building = TpBuilding();
    building->ChKN = QStringLiteral("50:12:0101010:10");
    auto block = TpBlock(building);
    TpPart(block)->SubDescription = S("Часть под аренду");
    Works(0, 2);
    Skeleton tp(QStringLiteral("tp06-parts"));
    tp.Write(QStringLiteral("Building/Package/SubBuildings/NewSubBuilding"),
             [&](const XmlNode& parent) { context_.AddSubs(parent, block, nullptr, false); });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    const QString sub = QStringLiteral("Building/Package/SubBuildings/NewSubBuilding");
    EXPECT_EQ(tp.Value(sub + QStringLiteral("/@Definition")), S("чп1"));
    EXPECT_EQ(tp.Value(sub + QStringLiteral("/Description")), S("Часть под аренду"));
    EXPECT_EQ(tp.Count(sub + QStringLiteral("/EntitySpatial/SpatialElement/SpelementUnit")), 4);
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

// ---- Premises and parking spaces

namespace {

std::shared_ptr<tavFlat> TpFlat(const char* number, const char* code, double area, const QString& levels) {
    auto flat = std::make_shared<tavFlat>();
    flat->strKNflat = S(number);
    flat->strAssignation_Code_Flat = S(code);
    flat->dblAreaFlat = area;
    flat->strLevelsFlat = levels;
    flat->strKvartal = QStringLiteral("50:12:0101010");
    flat->strKNflatOKS = QStringLiteral("50:12:0101010:10");
    flat->AddressObj = TpAddress();
    return flat;
}

}  // namespace

TEST_F(TpSections, PremisesInChangesAndInAnApartmentHouse) {
    const QString levels = TpLevelLine("01", "", Source(QStringLiteral("p.jpg")) + QStringLiteral("\t1:100"), "3");
    // Changes: only the first premises, straight into the parent.
    Works(4, 1);
    Servis::project().bytTipTP = 4;
    Servis::project().bytCodeTypeTP = 1;
    for (const char* n : {"50:12:0101010:101", "50:12:0101010:102", "50:12:0101010:103"})
        context_.collFlats.Add(TpFlat(n, "205001000000", 40, levels));
    XmlNode parent = Fresh();
    context_.AddFlat(parent, false, false);
    EXPECT_EQ(parent.attribute(QStringLiteral("CadastralNumber")), QStringLiteral("50:12:0101010:101"));
    EXPECT_EQ(Count(parent, QStringLiteral("NewFlat|Flat")), 0);
    EXPECT_EQ(Count(parent, QStringLiteral("Area")), 1);
    EXPECT_TRUE(Remarks().contains(S("При учете изменений в файл может быть экспортировано только первое по списку помещение")))
        << context_.strZamech.toStdString();

    // An apartment house: a premises with a valid number is named by it alone and remembered.
    Servis::project().bytTipTP = 0;
    Servis::project().bytCodeTypeTP = 0;
    Works(0, 0);
    context_.collFlats.Clear();
    context_.collFlats.Add(TpFlat("50:12:0101010:101", "205001000000", 40, levels));
    context_.collFlats.Add(TpFlat("", "205001000000", 52.5, levels));
    parent = Fresh();
    context_.AddFlat(parent, false, true);
    ASSERT_EQ(Count(parent, QStringLiteral("Flats/Flat")), 2);
    EXPECT_EQ(Count(parent, QStringLiteral("Flats/Flat[1]/*")), 1);
    EXPECT_EQ(Text(parent, QStringLiteral("Flats/Flat[1]/CadastralNumber")), QStringLiteral("50:12:0101010:101"));
    ASSERT_EQ(context_.collDocFlats.Count(), 1);
    EXPECT_EQ(context_.collDocFlats.Item(1), QStringLiteral("50:12:0101010:101"));
    EXPECT_EQ(Text(parent, QStringLiteral("Flats/Flat[2]/Area")), QStringLiteral("52.5"));
    EXPECT_EQ(Text(parent, QStringLiteral("Flats/Flat[2]/Assignation/AssignationType")), QStringLiteral("205001000000"));
    EXPECT_EQ(Count(parent, QStringLiteral("Flats/Flat[2]/PositionInObject/Position")), 1);
    EXPECT_EQ(Count(parent, QStringLiteral("Flats/Flat[2]/CadastralBlock")), 0);

    // An empty list writes nothing, not even the group.
    context_.collMM.Clear();
    parent = Fresh();
    context_.AddFlat(parent, true, true);
    EXPECT_FALSE(parent.hasChildNodes());
}

TEST_F(TpSections, PremisesRegistrationValidates) {
    Servis::project().bytTipTP = 4;
    Works(4, 0);
    const QString levels = TpLevelLine("01", "", Source(QStringLiteral("p.jpg")) + QStringLiteral("\t1:100"), "3");
    auto room = TpFlat("", "205002000000", 18.2, levels);
    room->strKNroomFlat = QStringLiteral("50:12:0101010:55");
    room->strNumberRoom = QStringLiteral("2");
    auto common = TpFlat("", "206001000000", 30, levels);
    common->blnCommon = true;
    common->blnAncillary = true;
    context_.collFlats.Add(room);
    context_.collFlats.Add(common);
    Skeleton tp(QStringLiteral("tp06-flat"));
    tp.Write(QStringLiteral("Flat/Package/NewFlats/NewFlat"),
             [&](const XmlNode& parent) { context_.AddFlat(parent, false, false); });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    const QString flats = QStringLiteral("Flat/Package/NewFlats/NewFlat");
    ASSERT_EQ(tp.Count(flats), 2);
    EXPECT_EQ(tp.Value(flats + QStringLiteral("[1]/Assignation/AssignationCode")), QStringLiteral("206002000000"));
    EXPECT_EQ(tp.Value(flats + QStringLiteral("[1]/Assignation/AssignationType")), QStringLiteral("205002000000"));
    EXPECT_EQ(tp.Value(flats + QStringLiteral("[1]/ParentCadastralNumber/CadastralNumberFlat")), QStringLiteral("50:12:0101010:55"));
    EXPECT_EQ(tp.Value(flats + QStringLiteral("[1]/Address/NumberRoom")), QStringLiteral("2"));
    EXPECT_EQ(tp.Value(flats + QStringLiteral("[2]/Assignation/TotalAssets")), QStringLiteral("true"));
    EXPECT_EQ(tp.Count(flats + QStringLiteral("[2]/Assignation/AuxiliaryFlat")), 0);
    EXPECT_EQ(tp.Value(flats + QStringLiteral("[2]/ParentCadastralNumber/CadastralNumberOKS")), QStringLiteral("50:12:0101010:10"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

TEST_F(TpSections, BuildingOfThePremisesInTheOlderSchema) {
    Servis::project().bytTipTP = 4;
    Servis::settings().bytVersionSchemaTP = 1;
    Works(4, 0);
    tavOldNumber old;
    old.TypeN = QStringLiteral("01");
    old.Number = QStringLiteral("123-45");
    const QString levels = TpLevelLine("01", "", Source(QStringLiteral("p.jpg")) + QStringLiteral("\t1:100"), "3");
    struct Case {
        quint8 way;
        bool filled;
        const char* path;    // what the building is named by, under the premises
        const char* remark;  // the remark when it is not given
    } cases[] = {
        {0, true, "ParentCadastralNumber/CadastralNumberOKS", nullptr},
        {0, false, nullptr, "Не установлен кадастровый номер объекта недвижимости, в котором расположено помещение: "},
        {1, true, "ParentCadastralNumber/OldNumbersOKS/OldNumber/@Number", nullptr},
        {1, false, nullptr, "Не установлены ранее присвоенные номера объекта недвижимости, в котором расположено помещение: "},
        {2, true, "ParentCadastralNumber/Address/Region", nullptr},
        {2, false, nullptr, "Не установлен адрес объекта недвижимости, в котором расположено помещение: "},
    };
    for (const Case& c : cases) {
        context_.strZamech.clear();
        context_.collFlats.Clear();
        auto flat = TpFlat("", "205001000000", 40, levels);
        flat->bytFlatOKS = c.way;
        if (!c.filled || c.way != 0) flat->strKNflatOKS.clear();
        if (c.filled && c.way == 1) flat->strOldNumbersFlatOKS = old.Save();
        if (c.filled && c.way == 2) flat->AddressOKSObj = TpAddress();
        flat->strOldNumbersFlat = old.Save();
        context_.collFlats.Add(flat);
        const XmlNode parent = Fresh();
        context_.AddFlat(parent, false, false);
        const XmlNode el = parent.firstChildElement(QStringLiteral("NewFlat"));
        EXPECT_EQ(Text(el, QStringLiteral("OldNumbers/OldNumber/@Number")), QStringLiteral("123-45")) << int(c.way);
        if (c.path) {
            EXPECT_FALSE(Text(el, S(c.path)).isEmpty()) << c.path;
        } else {
            EXPECT_EQ(Count(el, QStringLiteral("ParentCadastralNumber/*")), 0) << int(c.way);
            EXPECT_TRUE(Remarked(S(c.remark))) << int(c.way) << context_.strZamech.toStdString();
        }
    }
}

TEST_F(TpSections, PremisesAreaThatRoundsToZero) {
    Servis::project().bytTipTP = 4;
    const QString levels = TpLevelLine("01", "", Source(QStringLiteral("p.jpg")) + QStringLiteral("\t1:100"), "3");
    for (quint8 works : {quint8(0), quint8(1)}) {
        context_.strZamech.clear();
        context_.collFlats.Clear();
        context_.collFlats.Add(TpFlat("50:12:0101010:101", "205001000000", 0.04, levels));
        Works(4, works);
        const XmlNode parent = Fresh();
        context_.AddFlat(parent, false, false);
        const QString area = works == 0 ? Text(parent, QStringLiteral("NewFlat/Area")) : Text(parent, QStringLiteral("Area"));
        EXPECT_EQ(area, works == 0 ? QStringLiteral("0.0") : QString());
        EXPECT_EQ(Count(parent, QStringLiteral("Area|NewFlat/Area")), works == 0 ? 1 : 0);
        const QString remark = works == 0 ? S("Площадь помещения должна отличаться от ноля: ")
                                          : S("Площадь помещения = 0кв.м., не экспортирована в файл");
        EXPECT_TRUE(Remarked(remark)) << int(works) << context_.strZamech.toStdString();
    }
}

TEST_F(TpSections, ParkingSpaceDistancesMarksAndSurveyValidate) {
    Servis::project().bytTipTP = 6;
    Works(6, 0);
    // A space of 5 by 2.5 and two marks south and east of its first point.
    Pol space = TpContour(S("ММ1"), 34, {{"1", 100, 100}, {"2", 105, 100}, {"3", 105, 102.5}, {"4", 100, 102.5}});
    Pol marks = TpContour(S("Метки"), 95, {{"101", 87.5, 100}, {"102", 100, 110}});
    Servis::Project& p = Servis::project();
    p.collMetki.Add(marks, marks->Name);
    for (const auto& point : *marks->objTochki) p.collMetkiTochki.Add(point, marks->Name + u'/' + point->Name());
    auto flat = TpFlat("", "205001000000", 12.5, QString());
    flat->IsMM = true;
    flat->strMetki = S("Метки/101\rМетки/102");
    flat->PolMM = space;
    context_.collMM.Add(flat);
    Skeleton tp(QStringLiteral("tp06-parking"));
    tp.Write(QStringLiteral("CarParkingSpace/Package/NewCarParkingSpaces/NewCarParkingSpace"),
             [&](const XmlNode& parent) { context_.AddFlat(parent, true, false); });
    tp.Write(QStringLiteral("CarParkingSpace/Survey"), [&](const XmlNode& parent) { context_.AddSurvey(parent, 0); });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    const QString location = QStringLiteral("CarParkingSpace/Package/NewCarParkingSpaces/NewCarParkingSpace/SpecificLocation");
    EXPECT_EQ(tp.Count(location + QStringLiteral("/SpecificMarkDistances/SpecificMarkDistance")), 8);
    EXPECT_EQ(tp.Value(location + QStringLiteral("/SpecificMarkDistances/SpecificMarkDistance[1]/Distance")), QStringLiteral("12.5"));
    EXPECT_EQ(tp.Value(location + QStringLiteral("/SpecificMarkDistances/SpecificMarkDistance[5]/NumberMark")), QStringLiteral("102"));
    EXPECT_EQ(tp.Value(location + QStringLiteral("/SpecificMarkDistances/SpecificMarkDistance[5]/Distance")), QStringLiteral("10"));
    EXPECT_EQ(tp.Count(location + QStringLiteral("/CharacterPointDistances/CharacterPointDistance")), 4);
    EXPECT_EQ(tp.Value(location + QStringLiteral("/CharacterPointDistances/CharacterPointDistance[2]/Distance")), QStringLiteral("2.5"));
    EXPECT_EQ(tp.Value(location + QStringLiteral("/CharacterPointDistances/CharacterPointDistance[4]/NumberPoint2")), QStringLiteral("1"));
    EXPECT_EQ(tp.Count(location + QStringLiteral("/SpecificMarksLocation/SpecificMarks/SpecificMark[@TypeUnit='Точка']")), 2);
    EXPECT_EQ(tp.Value(location + QStringLiteral("/SpecificMarksLocation/SpecificMarks/SpecificMark[2]/MarkOrdinate/@NumberMark")),
              QStringLiteral("102"));
    EXPECT_EQ(tp.Value(location + QStringLiteral("/SpecificMarksLocation/@CsCode")), QStringLiteral("50.2"));
    EXPECT_EQ(tp.Count(location + QStringLiteral("/ContoursLocationFlat")), 0);
    // The survey of a parking space without object blocks lists its marks.
    EXPECT_EQ(tp.Count(QStringLiteral("CarParkingSpace/Survey/GeopointsOpred/Element")), 2);

    // Without marks the sides are still measured; an unknown key is reported.
    for (const char* keys : {"", "Метки/999"}) {
        context_.strZamech.clear();
        flat->strMetki = S(keys);
        const XmlNode parent = Fresh();
        context_.AddFlat(parent, true, false);
        EXPECT_EQ(Count(parent, QStringLiteral("NewCarParkingSpace/SpecificLocation/CharacterPointDistances/CharacterPointDistance")), 4);
        EXPECT_EQ(Count(parent, QStringLiteral("NewCarParkingSpace/SpecificLocation/SpecificMarkDistances")), 0);
        const QString remark = *keys ? S("Не найдена спец.метка: 'Метки/999', указанная в данных машино-места: ММ1")
                                     : S("Не указаны спец.метки для машино-места: ММ1");
        EXPECT_TRUE(Remarked(remark)) << keys << context_.strZamech.toStdString();
    }
}

// ---- Survey

TEST_F(TpSections, BuildingWithPlansPartAndSurveyValidates) {
    Works(0, 0);
    Pol building = TpBuilding();
    building->SubLevels = TpLevelLine("01", "1", Source(QStringLiteral("f1.jpg")) + S("\t1:100"), "") + u'\r' +
                          TpLevelLine("01", "2", Source(QStringLiteral("f2.jpg")) + S("\t1:100"), "");
    building->TempNumberKontur = QStringLiteral("1");
    auto block = TpBlock(building);
    TpPart(block);
    TpSetBlocks({block});
    building->Wall = tavXSD::dicts().dicWall(1, 0);
    building->YearTP = QStringLiteral("2015");
    building->floors = QStringLiteral("2");
    Skeleton tp(QStringLiteral("tp06-building"));
    const XmlNode newBuilding = tp.Node(kTpNewBuilding);
    XmlNode(newBuilding).removeChild(tp.Node(kTpNewBuilding + QStringLiteral("/ExploitationChar")));
    XmlNode(newBuilding).removeChild(tp.Node(kTpNewBuilding + QStringLiteral("/Floors")));
    tp.Write(kTpNewBuilding + QStringLiteral("/ElementsConstruct"), [&](const XmlNode& parent) {
        context_.AddElementsConstruct(*building, parent);
        context_.AddExploitationChar(*building, parent);
        context_.AddFloors(*building, parent);
    });
    tp.Write(kTpNewBuilding + QStringLiteral("/Plans"), [&](const XmlNode& parent) {
        context_.AddPlans(parent, *building);
        context_.AddSubs(parent, block, nullptr, false);
    });
    // The survey goes before the drawing of the contour.
    tp.WriteInto(QStringLiteral("Building"), [&](const XmlNode& parent) {
        context_.AddSurvey(parent, 0);
        XmlNode(parent).insertBefore(parent.firstChildElement(QStringLiteral("Survey")),
                                     parent.firstChildElement(QStringLiteral("DiagramContour")));
    });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    EXPECT_EQ(tp.Count(kTpNewBuilding + QStringLiteral("/Plans/Plan")), 2);
    EXPECT_EQ(tp.Value(kTpNewBuilding + QStringLiteral("/Plans/Plan[2]/@Name")), QStringLiteral("App\\doc2.jpg"));
    EXPECT_EQ(tp.Value(kTpNewBuilding + QStringLiteral("/Floors/@Floors")), QStringLiteral("2"));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("out/App/doc2.jpg"))));
    EXPECT_EQ(tp.Count(kTpNewBuilding + QStringLiteral("/SubBuildings/NewSubBuilding")), 1);
    EXPECT_EQ(tp.Count(QStringLiteral("Building/Survey/GeopointsOpred/Element")), 7);
    EXPECT_EQ(tp.Count(QStringLiteral("Building/Survey/TochnGeopointsObject/Element[@Number='1']")), 4);
    EXPECT_EQ(tp.Value(QStringLiteral("Building/Survey/TochnGeopointsSubObject/Element[1]/@NumberRecordDefinition")), S("чп1"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

TEST_F(TpSections, SurveyWhatIsListed) {
    // Works on parts without a part contour: no section.
    Pol building = TpBuilding();
    auto block = TpBlock(building);
    TpSetBlocks({block});
    Works(0, 2);
    context_.AddSurvey(root_, 0);
    EXPECT_TRUE(root_.firstChildElement(QStringLiteral("Survey")).isNull());

    // Only unmeasured contours: the newest schema leaves no empty section, an older one keeps it.
    Works(0, 0);
    building->NotIzmer = true;
    for (quint8 version : {quint8(2), quint8(1)}) {
        Servis::settings().bytVersionSchemaTP = version;
        const XmlNode parent = Fresh();
        context_.AddSurvey(parent, 0);
        EXPECT_EQ(Count(parent, QStringLiteral("Survey")), version == 2 ? 0 : 1);
    }
    Servis::settings().bytVersionSchemaTP = 2;
    building->NotIzmer = false;

    // An empty contour list lists the first contour, which stays in it; a number "-" gives no Number.
    block->collPolygonsON.Clear();
    building->TempNumberKontur = QStringLiteral("-");
    XmlNode parent = Fresh();
    context_.AddSurvey(parent, 0);
    EXPECT_EQ(block->collPolygonsON.Count(), 1);
    EXPECT_EQ(Count(parent, QStringLiteral("Survey/GeopointsOpred/Element")), 4);
    EXPECT_EQ(Count(parent, QStringLiteral("Survey/*/Element/@Number")), 0);

    // The second building of an apartment house is not listed; every block of a complex is.
    building->Assignation_Code = QStringLiteral("204003000000");
    building->TempNumberKontur = QStringLiteral("1");
    Pol second = TpBuilding("Здание 2");
    TpSetBlocks({block, TpBlock(second)});
    parent = Fresh();
    context_.AddSurvey(parent, 0);
    EXPECT_EQ(Count(parent, QStringLiteral("Survey/GeopointsOpred/Element")), 4);
    Servis::project().bytTipTP = 5;
    parent = Fresh();
    context_.AddSurvey(parent, 0);
    EXPECT_EQ(Count(parent, QStringLiteral("Survey/GeopointsOpred/Element")), 8);
    Servis::project().bytTipTP = 0;

    // A part of two contours: each contour's number, the part's number as the record.
    building->Assignation_Code.clear();
    TpSetBlocks({block});
    Pol part = TpContour(S("Часть"), 58, {{"123456789012345678901234567890", 101, 101}, {"6", 105, 101}, {"7", 105, 105}});
    part->TempNumberKontur = S("чп1");
    Pol member1 = TpContour(S("Часть(1)"), 58, {{"8", 101, 106}, {"9", 103, 106}, {"10", 103, 108}});
    Pol member2 = TpContour(S("Часть(2)"), 58, {{"11", 101, 109}, {"12", 103, 109}, {"13", 103, 111}});
    member1->TempNumberKontur = QStringLiteral("1");
    member2->TempNumberKontur = QStringLiteral("2");
    part->VneshKonturs = std::make_shared<PolygonList>();
    part->VneshKonturs->Add(member1);
    part->VneshKonturs->Add(member2);
    block->collPolygonsSubs.Add(part);
    parent = Fresh();
    context_.AddSurvey(parent, 0);
    const QString sub = QStringLiteral("Survey/TochnGeopointsSubObject/Element");
    EXPECT_EQ(Count(parent, sub), 6);
    EXPECT_EQ(Count(parent, sub + QStringLiteral("[@Number='1'][@NumberRecordDefinition='чп1']")), 3);
    EXPECT_EQ(Count(parent, sub + QStringLiteral("[@Number='2'][@NumberRecordDefinition='чп1']")), 3);
    EXPECT_EQ(Count(parent, QStringLiteral("Survey/GeopointsOpred/Element[@Number='чп1 2']")), 3);

    // The part described whole: its 30-character point name is cut to 22.
    part->VneshKonturs.reset();
    parent = Fresh();
    context_.AddSurvey(parent, 0);
    EXPECT_EQ(Text(parent, sub + QStringLiteral("[1]/@NumGeopoint")), QStringLiteral("1234567890123456789012"));
    EXPECT_EQ(Count(parent, sub + QStringLiteral("[@NumberRecordDefinition='чп1']")), 3);
}

// ---- Intersection points and redistributed parts

TEST_F(TpSections, IntersectionPoints) {
    Pol building = TpContour(S("Здание"), 40,
                             {{"1", 100, 100}, {"2", 105, 100}, {"3", 110, 100}, {"4", 110, 105}, {"5", 110, 110},
                              {"6", 105, 110}, {"7", 100, 110}, {"8", 100, 105}});
    XmlNode parent = Fresh();
    context_.AddIntersection(parent, building, 100);
    EXPECT_FALSE(parent.hasChildNodes());
    EXPECT_FALSE(parent.hasAttribute(QStringLiteral("CsCode")));

    building->objTochki->Item(3)->SetKNcross(QStringLiteral("50:12:0101010:20"));
    building->objTochki->Item(3)->H2 = 5.5;
    building->objTochki->Item(7)->SetKNcross(QStringLiteral("50:12:0101010:21"));
    building->objTochki->Item(7)->H1 = 1.2;
    parent = Fresh();
    context_.AddIntersection(parent, building, 100);
    EXPECT_EQ(parent.attribute(QStringLiteral("CsCode")), QStringLiteral("50.2"));
    const QString units = QStringLiteral("SpatialElementIntersection/SpelementUnitIntersection");
    ASSERT_EQ(Count(parent, units), 2);
    EXPECT_EQ(Text(parent, units + QStringLiteral("[1]/@SuNmb")), QStringLiteral("3"));
    EXPECT_EQ(Text(parent, units + QStringLiteral("[2]/@SuNmb")), QStringLiteral("7"));
    EXPECT_EQ(Text(parent, units + QStringLiteral("[1]/OrdinateIntersection/@X")), QStringLiteral("110.00"));
    EXPECT_FALSE(parent.selectSingleNode(units + QStringLiteral("[1]/OrdinateIntersection")).hasAttribute(QStringLiteral("H1")));
    EXPECT_EQ(Text(parent, units + QStringLiteral("[2]/IntersectionCadastralNumbers/CadastralNumber")),
              QStringLiteral("50:12:0101010:21"));
    EXPECT_EQ(Text(parent, units + QStringLiteral("[2]/OrdinateIntersection/@H1")), QStringLiteral("+1.2"));
    EXPECT_EQ(Text(parent, units + QStringLiteral("[1]/OrdinateIntersection/@H2")), QStringLiteral("+5.5"));

    // The heights go into the document as numbers the registry reads.
    Skeleton tp(QStringLiteral("tp06-building"));
    tp.WriteInto(kTpNewBuilding, [&](const XmlNode& newBuilding) {
        XmlNode point = XmlNode(newBuilding).appendElement(QStringLiteral("IntersectionPoints")).appendElement(QStringLiteral("IntersectionPoint"));
        point.setAttribute(QStringLiteral("Definition"), QStringLiteral("1"));
        context_.AddIntersection(point.appendElement(QStringLiteral("EntitySpatialIntersection")), building, 100);
    });
    QString reason;
    EXPECT_TRUE(tp.Valid(registry_testing::kTp06, &reason)) << reason.toStdString();
    EXPECT_EQ(Text(parent, QStringLiteral("SpatialElementIntersection/@Underground")), QStringLiteral("0"));
}

TEST_F(TpSections, RedistributedParts) {
    Servis::Project& p = Servis::project();
    p.bytProjectType = 0;
    p.bytVidRabot = 2;
    Servis::settings().bytVersionSchema = 6;
    Pol formed = TpContour(S(":ЗУ1"), 5, {{"1", 100, 100}, {"2", 110, 100}, {"3", 110, 110}});
    formed->ChastiProtocol = std::make_shared<PolygonList>();

    // No part of redistribution: the remark once per formed parcel.
    XmlNode parent = Fresh();
    context_.AddPrevWithRedistributed(parent, formed);
    EXPECT_FALSE(parent.hasChildNodes());
    EXPECT_EQ(Remarks(), QStringList{S("В проекте не найдены контуры с типом: 'Часть исходного участка (перераспределение)'")});

    // A part whose source parcel is designated by one character.
    context_.strZamech.clear();
    Pol source = TpContour(S("А"), 0, {{"1", 100, 100}, {"2", 110, 100}, {"3", 110, 110}});
    Pol part = TpContour(S("Часть А"), 68, {{"1", 100, 100}, {"2", 105, 100}, {"3", 105, 105}});
    part->SetParentObject(source);
    formed->ChastiProtocol->Add(part);
    parent = Fresh();
    context_.AddPrevWithRedistributed(parent, formed);
    ASSERT_EQ(Count(parent, QStringLiteral("PrevWithRedistributed/PrevWithRedistribute")), 1);
    EXPECT_EQ(Count(parent, QStringLiteral("PrevWithRedistributed/PrevWithRedistribute/CadastralNumber")), 1);
    EXPECT_EQ(Text(parent, QStringLiteral("PrevWithRedistributed/PrevWithRedistribute/CadastralNumber")), QString());
    EXPECT_TRUE(Remarked(S("Некорректный номер кадастровый номер участка: 'А'"))) << context_.strZamech.toStdString();
    EXPECT_EQ(Count(parent, QStringLiteral("PrevWithRedistributed/PrevWithRedistribute/IncludedPart")), 1);

    // An older schema writes nothing and reports nothing.
    context_.strZamech.clear();
    Servis::settings().bytVersionSchema = 5;
    parent = Fresh();
    context_.AddPrevWithRedistributed(parent, formed);
    EXPECT_FALSE(parent.hasChildNodes());
    EXPECT_TRUE(context_.strZamech.isEmpty());
}

// ---- Map-plan agreements and archive information

TEST_F(TpSections, AgreementsAndArchiveInformation) {
    Servis::Project& p = Servis::project();
    p.bytProjectType = 3;
    p.blnIsMapPlan = true;
    context_.strNsTns = QStringLiteral("tns:");

    // A zone without agreements: one agreement of dashes; its information of dashes and the date of works.
    p.bytObjectKP = 0;
    XmlNode parent = Fresh();
    context_.AddCoordinations(parent);
    context_.AddInformation(parent);
    EXPECT_EQ(Count(parent, QStringLiteral("Coordinations/Coordination")), 1);
    for (const char* path : {"Coordinations/Coordination/Name", "Coordinations/Coordination/Official/Appointment",
                             "Coordinations/Coordination/Official/tns:FamilyName",
                             "Coordinations/Coordination/Official/tns:FirstName", "Information/NumberReg",
                             "Information/NameArchive"})
        EXPECT_EQ(Text(parent, S(path)), QStringLiteral("-")) << path;
    EXPECT_EQ(Text(parent, QStringLiteral("Information/DateReg")), QStringLiteral("2024-03-01"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();

    // A territory without agreements: none, and the remark.
    p.bytObjectKP = 5;
    parent = Fresh();
    context_.AddCoordinations(parent);
    EXPECT_FALSE(parent.hasChildNodes());
    EXPECT_EQ(Remarks(), QStringList{S("Отсутствуют сведения о согласованиях (в данных проекта): документ не пройдёт проверку по XML-схеме")});

    // Three agreements: the title validates; without its surname the third is reported.
    QStringList lines;
    for (const char* surname : {"Сидоров", "Петров", "Иванов"}) {
        tavCoordination c;
        c.SetName(S("Комитет"));
        c.strAppointment = S("Председатель");
        c.strFamilyName = S(surname);
        c.strFirstName = S("Семён");
        lines << c.Save();
    }
    p.strCoordinations = lines.join(QChar(29));
    p.strInformationNumberReg = QStringLiteral("77-123");
    p.dateInformationReg = QDate(2024, 2, 20);
    p.strInformationNameArchive = S("Архив");
    context_.strZamech.clear();
    Skeleton kp(QStringLiteral("mapplan01"));
    XmlNode(kp.Node(QStringLiteral("Title"))).removeChild(kp.Node(QStringLiteral("Title/Information")));
    kp.Write(QStringLiteral("Title/Coordinations"), [&](const XmlNode& title) {
        context_.AddCoordinations(title);
        context_.AddInformation(title);
    });
    QString reason;
    EXPECT_TRUE(kp.Valid(registry_testing::kMapPlan01, &reason)) << reason.toStdString();
    EXPECT_EQ(kp.Count(QStringLiteral("Title/Coordinations/Coordination")), 3);
    EXPECT_EQ(kp.Value(QStringLiteral("Title/Information/DateReg")), QStringLiteral("2024-02-20"));
    EXPECT_EQ(kp.Value(QStringLiteral("Title/Coordinations/Coordination[3]/Official/tns:FamilyName")), S("Иванов"));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
    tavCoordination third;
    third.Import(lines[2]);
    third.strFamilyName.clear();
    lines[2] = third.Save();
    p.strCoordinations = lines.join(QChar(29));
    context_.AddCoordinations(Fresh());
    EXPECT_EQ(Remarks(), QStringList{S("Не установлена фамилия представителя в сведениях о согласованиях (3): документ не пройдёт проверку по XML-схеме")});
}
