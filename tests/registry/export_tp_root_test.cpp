// The technical plan and the inspection act written whole through their roots from projects
// built in code: the object element and its container by kind of works, the block limits, the
// object rules, contours and heights, the root remarks, and the act's namespaces.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include "common/dictionaries.h"
#include "common/engineers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/buildings/level.h"
#include "model/buildings/oks.h"
#include "model/point/point.h"
#include "model/buildings/sub.h"
#include "model/documents/vid_rabot_texts.h"
#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "project/project_reader.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "settings/xsd_validation.h"
#include "support/complete_projects.h"
#include "support/msk50.h"
#include "support/scripted_ui.h"
#include "support/skeleton.h"
#include "support/test_env.h"

using platform::XmlNode;

namespace {

using Pol = std::shared_ptr<tavPolygon>;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The written file judged by xmllint and by the program's validator: both verdicts must agree.
bool RootValid(const QString& file, const QString& schema, QString* reason) {
    return registry_testing::FileValid(file, schema, reason);
}

class TpRoot : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Servis::ResetState();
        Servis::Project& p = Servis::project();
        p.bytProjectType = 1;
        p.bytTipTP = 0;
        p.bytCodeTypeTP = 0;  // the kind of works stays the boundary plan's default
        p.strCoordSystemProject = QStringLiteral("МСК-50");
        p.bytCoordZoneProject = 2;
        p.strVidRabot = S("Договор");
        p.bytKIproject = 1;
        p.strNomerDogovor = S("7");
        p.dateDogovor = QDate(2024, 2, 1);
        p.objAddress = Address();
        p.PolENK = std::make_shared<tavPolygon>();
        p.PolENK->TipPod = 33;
        tavClient client;
        client.ClientType = 0;
        client.Surname = S("Петров");
        client.First = S("Пётр");
        client.SNILS = S("109-876-543 21");
        p.strClients = client.Save();
        p.strDocuments = Document("558101010000", "Разрешение", "") + u'\r' +
                         Document("558401010000", "Декларация", Source(QStringLiteral("decl.pdf")).toUtf8().constData());
        Servis::settings().bytVersionSchemaTP = 2;
        Servis::settings().bytVersionSchemaIA = 1;
        Servis::startup().bytStatusXML = 0;
        tavXSD::LoadDictionaries();
        Engineer();
        registry_testing::ListMsk50();
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out/App"))));
        context_.strDirXMLfull = dir_.filePath(QStringLiteral("out"));
        context_.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        context_.txtDateRabot = QDate(2024, 3, 1);
    }
    void TearDown() override {
        ExportContext::remarksWindow() = nullptr;
        QStringList empty(Servis::kKIFields);
        empty[10] = QStringLiteral("0");
        Servis::engineers().SetRow(0, empty);
        Servis::ResetState();
    }

    static std::shared_ptr<tavAddress> Address() {
        auto a = std::make_shared<tavAddress>();
        a->Code_OKATO = S("46000000000");
        a->Code_KLADR = S("5000000000000");
        a->Region = S("50");
        a->Other = S("г. Москва, ул. Тверская, д. 1");
        return a;
    }
    static void Engineer() {
        QStringList cells(Servis::kKIFields);
        cells[0] = S("Иванов");
        cells[1] = S("Иван");
        cells[4] = S("77-11-123");
        cells[5] = S("+7 495 000-00-00");
        cells[6] = S("Москва");
        cells[7] = S("ivanov@example.ru");
        cells[10] = QStringLiteral("0");
        cells[18] = S("123-456-789 01");
        cells[21] = S("1234");
        cells[22] = S("СРО");
        Servis::engineers().SetRow(0, cells);
    }
    // A document line; with an image it goes into the appendix.
    static QString Document(const char* code, const char* name, const char* image) {
        tavDocument d;
        d.strCode = S(code);
        d.strName = S(name);
        d.strNumber = QStringLiteral("1");
        d.Date1 = QDate(2024, 1, 15);
        d.strImage = S(image);
        d.strListov = *image ? QStringLiteral("1") : QString();
        d.blnToIsh = !*image;
        return d.Save();
    }
    QString Source(const QString& name) {
        const QString path = dir_.filePath(name);
        testing_support::WriteBytes(path, name.endsWith(QStringLiteral(".jpg")) ? QByteArray("\xFF\xD8\xFF\xE0 image")
                                                                                  : QByteArray("%PDF-1.4 image"));
        return path;
    }
    // A building contour of the kind at the outline level, a 10 by 12 rectangle shifted east by
    // shift, appended to the project, with what a valid building needs.
    Pol Building(qint32 kind, const QString& name, quint8 level, double shift = 0) {
        const Pol c = registry_testing::TechnicalPlanObject(kind, name, shift, points_ + 1,
                                                            [this](const QString& file) { return Source(file); });
        points_ += 4;
        c->TreeLevel = level;
        return c;
    }

    QString Write(bool expectSaved = true) {
        const QString path = dir_.filePath(QStringLiteral("out/tp.xml"));
        QFile::remove(path);
        QDir().mkpath(dir_.filePath(QStringLiteral("out/App")));  // as the run makes it for every document
        const bool saved = Servis::IsAktObsled() ? context_.tavSaveAIxml(path) : context_.tavSaveTPxml(path);
        EXPECT_EQ(saved, expectSaved);
        if (saved) {
            EXPECT_TRUE(written_.load(path)) << written_.errorText().toStdString();
        }
        return path;
    }
    QString Value(const QString& path) const {
        const XmlNode n = written_.selectSingleNode(path);
        return n ? n.text() : QString();
    }
    int Count(const QString& path) const { return static_cast<int>(written_.selectNodes(path).size()); }
    bool Remarked(const QString& text) const { return context_.strZamech.contains(text); }
    std::string Remarks() const { return context_.strZamech.toStdString(); }

    registry_testing::RegistryXsdHome home_;
    QTemporaryDir dir_;
    ExportContext context_;
    platform::XmlDocument written_;
    int points_ = 0;
};

}  // namespace

// The project fixture of a technical plan opens and its plan is written: a document line the
// project keeps but that does not read (three fields) is named in the remarks, not the end of
// the export.
TEST_F(TpRoot, TheTechnicalPlanFixtureProjectIsWritten) {
    QString error;
    ASSERT_TRUE(ProjectFile::ParseProject(
        testing_support::ReadBytes(testing_support::SourceDir() + QStringLiteral("/tests/project/fixtures/project_tp.tv3")), &error))
        << error.toStdString();
    // Its customer record does not read either: a remark names it, what is wrong and where to enter
    // it again, and no message box stops the export.
    testing_support::ScopedScriptedUi ui;
    Write();
    EXPECT_TRUE(Remarked(S("Документ «558101010000 Выписка 01.02.2024» не прочитан и не записан: Документ, поле 1: "
                           "поле отсутствует")))
        << Remarks();
    const qsizetype at = context_.strZamech.indexOf(S("Заказчик «"));
    ASSERT_GE(at, 0) << Remarks();
    const QString line = context_.strZamech.mid(at, context_.strZamech.indexOf(u'\r', at) - at);
    // It is the project's only customer: the document's list of customers stays empty.
    EXPECT_TRUE(line.endsWith(S("» не прочитан и не записан (Заказчик, поле 0: Несоответствие типа): введите его "
                                "заново в окне «Заказчики...» свойств проекта: документ не пройдёт проверку по XML-схеме")))
        << line.toStdString();
}

TEST_F(TpRoot, RegistrationOfTwoBuildingsIsAValidTechnicalPlan) {
    Building(40, QStringLiteral("А"), 0);
    Building(40, QStringLiteral("Б"), 0, 50);
    const QString path = Write();
    QString reason;
    EXPECT_TRUE(RootValid(path, registry_testing::kTp06, &reason)) << reason.toStdString() << Remarks();
    const QString news = QStringLiteral("/TP/Building/Package/NewBuildings/NewBuilding");
    EXPECT_EQ(Count(news), 2);
    EXPECT_EQ(Count(news + QStringLiteral("/@CadastralNumber")), 0);
    EXPECT_EQ(Count(QStringLiteral("//CadastralNumber")), 0);
    EXPECT_EQ(Value(QStringLiteral("/TP/@Version")), QStringLiteral("06"));
    EXPECT_EQ(Value(QStringLiteral("/TP/@GUID")), context_.strGUID);
    EXPECT_EQ(Value(QStringLiteral("/TP/Building/GeneralCadastralWorks/Reason")), S("Договор"));
    // Each block's graphic part carries its own number.
    const QStringList names = {Value(QStringLiteral("/TP/Building/SchemeGeodesicPlotting/AppliedFile[1]/@Name")),
                               Value(QStringLiteral("/TP/Building/SchemeGeodesicPlotting/AppliedFile[2]/@Name"))};
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("App\\geo1"))) << names[0].toStdString();
    EXPECT_TRUE(names[1].startsWith(QStringLiteral("App\\geo2"))) << names[1].toStdString();
    EXPECT_EQ(Count(QStringLiteral("/TP/Building/DiagramContour/AppliedFile")), 2);
}

// Remarks that say where the engineer fixes what they name: a coordinate system the settings'
// list lacks, and a kind of works still holding its template's blank.
TEST_F(TpRoot, RemarksNameTheWindowAndTabWhereTheDataIsFixed) {
    Building(40, QStringLiteral("А"), 0);
    Servis::project().strCoordSystemProject = S("МСК-99 (нет в настройках)");
    Servis::project().strVidRabot = S("Постановка на учет здания, расположенного по адресу: __ (указывается адрес или "
                                      "описание местоположения здания)");
    Write();
    EXPECT_TRUE(Remarked(S("Система координат, указанная в данных проекта (контура), не найдена в настройках: выберите "
                           "систему из списка в рамке «Система координат» вкладки «Настройка» окна «Проект» (у контура "
                           "— на вкладке «Образы, измерения и расчеты» окна «Контур») или добавьте её в окне «Настройки "
                           "параметров систем координат и зон картографической проекции»")))
        << Remarks();
    EXPECT_TRUE(Remarked(S("Вид работ в данных проекта содержит незаполненный пропуск шаблона: «__ (указывается адрес "
                           "или описание местоположения здания)» — замените его сведениями в поле «Вид работ» вкладки "
                           "«Технический план» окна «Проект»\r\n")))
        << Remarks();
}

// Every object kind of the project dialog under each kind of works of the technical plan, set up
// as the dialog sets it (the boundary plan's kind of works left at its default), written whole:
// the works container follows the technical plan's kind of works and the file validates.
TEST_F(TpRoot, EveryObjectKindUnderEachKindOfWorksValidates) {
    ASSERT_EQ(Servis::project().bytVidRabot, 8);
    struct Case {
        quint8 kind;
        quint8 works;
        const char* container;  // under /TP; nullptr: the schema has none
    };
    const Case cases[] = {
        {0, 0, "Building/Package/NewBuildings/NewBuilding"},
        {0, 1, "Building/Package/ExistBuilding"},
        {0, 2, "Building/Package/SubBuildings/NewSubBuilding"},
        {1, 0, "Construction/Package/NewConstructions/NewConstruction"},
        {1, 1, "Construction/Package/ExistConstruction"},
        {1, 2, "Construction/Package/SubConstructions/NewSubConstruction"},
        {2, 0, "Uncompleted/Package/NewUncompleteds/NewUncompleted"},
        {2, 1, "Uncompleted/Package/ExistUncompleted"},
        {3, 0, "Uncompleted/Package/NewUncompleteds/NewUncompleted"},
        {3, 1, "Uncompleted/Package/ExistUncompleted"},
        {4, 0, "Flat/Package/NewFlats/NewFlat"},
        {4, 1, "Flat/Package/ExistFlat"},
        {4, 2, "Flat/Package/SubFlats/NewSubFlat"},
        {5, 0, "UnifiedRealEstateComplex/EntryUnifiedComplex/EntryENK/Package/NewBuilding"},
        {5, 1, "UnifiedRealEstateComplex/UnifiedComplex/Package/ExistUnifiedComplex"},
        {6, 0, "CarParkingSpace/Package/NewCarParkingSpaces/NewCarParkingSpace"},
        {6, 1, "CarParkingSpace/Package/ExistCarParkingSpace"},
        // Parts the schema has no place for: said in the remarks.
        {2, 2, nullptr},
        {3, 2, nullptr},
        {6, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", works " << int(c.works));
        Servis::Project& p = Servis::project();
        p.collPolygons.Clear();
        p.collOKS.reset();
        p.strFlatsProject.clear();
        p.strMMProject.clear();
        p.bytTipTP = c.kind;
        p.bytCodeTypeTP = c.works;
        const bool formed = c.works == 0;
        const QString number = S("50:12:0101010:11");
        // The complex's own record, as its contour dialog fills it.
        p.PolENK->ChKN = c.works == 0 ? QString() : number;
        p.PolENK->Kvartal = S("50:12:0101010");
        p.PolENK->Method = QStringLiteral("-");
        p.PolENK->Cad_Number_Prev = QStringLiteral("-");
        p.PolENK->Assignation_Name = S("Производственный комплекс");
        p.PolENK->Documents = Document("558101010000", "Разрешение", "");
        if (c.kind == 4 || c.kind == 6) {
            tavFlat flat = registry_testing::PremisesRecord([this](const QString& file) { return Source(file); });
            flat.strKNflat = formed ? QString() : S("50:12:0101010:55");
            if (c.works == 2) {
                tavSub part;
                part.Obozn2 = S("чп1");
                part.Area = 4;
                part.Encumbrance = S("Аренда");
                part.Levels = flat.strLevelsFlat;
                flat.strSubsFlat = part.Save();
            }
            if (c.kind == 4) {
                p.strFlatsProject = flat.Save();
            } else {
                flat.IsMM = true;
                flat.strMetki = S("Метки/101\rМетки/102");
                const Pol space = Building(34, S("ММ1"), 0);
                space->MM = flat.Save();
                const Pol marks = Building(95, S("Метки"), 0, 20);
                marks->objTochki->Item(1)->SetName(S("101"));
                marks->objTochki->Item(2)->SetName(S("102"));
            }
        } else {
            const Pol building = Building(formed ? 40 : 35, QStringLiteral("А"), 0);
            if (!formed) building->ChKN = number;
            building->Documents = p.PolENK->Documents;
            building->Assignation_Name = S("Склад");
            if (c.kind == 1 || c.kind == 3) {
                building->KeyParameters.clear();
                building->KeyParameterAdd(QStringLiteral("05"), 100);
            }
            if (c.works == 2) {
                const Pol part = Building(58, S("Часть"), 1);
                part->Obozn2 = S("чп1");
                part->Harakteristika = S("Аренда");
                part->Area = 8;
            }
        }
        context_.strZamech.clear();
        const QString path = Write();
        const bool noPlace = Remarked(S("XML-схема технического плана не предусматривает образование частей "));
        EXPECT_EQ(noPlace, c.container == nullptr) << Remarks();
        if (!c.container) continue;
        EXPECT_EQ(Count(QStringLiteral("/TP/") + S(c.container)), 1) << Remarks();
        QString reason;
        EXPECT_TRUE(RootValid(path, registry_testing::kTp06, &reason)) << reason.toStdString() << Remarks();
    }
}

TEST_F(TpRoot, BlockLimitsOfApartHouseAndChanges) {
    // An apartment house: only the first building, under NewApartHouse.
    const Pol first = Building(40, QStringLiteral("Дом"), 0);
    first->Assignation_Code = S("204003000000");
    Building(40, QStringLiteral("Гараж"), 0, 50);
    Write();
    EXPECT_EQ(Count(QStringLiteral("/TP/Building/Package/NewApartHouse")), 1);
    EXPECT_EQ(Count(QStringLiteral("/TP/Building/Package/NewApartHouse/NewBuilding")), 1);
    EXPECT_TRUE(Remarked(S("При постановке на учет многоквартирного дома в файл может быть экспортирован только первый "
                           "по списку ОКС: 'Дом'")))
        << Remarks();
    EXPECT_TRUE(Remarked(S("Данные помещений не заполнены")) ||
                Remarked(S("В техническом плане многокваритирного дома должны быть заполнены сведения о помещениях")))
        << Remarks();

    // Changes with two existing objects: the first only, its number on the container.
    first->Assignation_Code = S("204001000000");
    first->TipPod = 35;
    first->ChKN = S("50:12:0101010:11");
    Servis::project().collPolygons.Item(2)->TipPod = 35;
    Servis::project().bytCodeTypeTP = 1;
    const QString path = Write();
    QString reason;
    EXPECT_TRUE(RootValid(path, registry_testing::kTp06, &reason)) << reason.toStdString() << Remarks();
    EXPECT_EQ(Value(QStringLiteral("/TP/Building/Package/ExistBuilding/@CadastralNumber")), S("50:12:0101010:11"));
    EXPECT_EQ(Count(QStringLiteral("/TP/Building/Package/ExistBuilding")), 1);
    EXPECT_TRUE(Remarked(S("При учете изменений в файл может быть экспортирован только первый по списку ОКС: 'Дом'")))
        << Remarks();
}

TEST_F(TpRoot, ObjectRules) {
    struct Case {
        const char* label;
        quint8 kind;   // the project's object kind
        quint8 works;  // the project's kind of works
        quint8 version;
        std::function<void(tavPolygon&)> setUp;
        const char* path;    // under /TP; empty: nothing to look at
        const char* value;   // its text; nullptr: the path selects nothing
        const char* remark;  // a remark expected; nullptr: none of the object
    };
    const Case cases[] = {
        {"assignation 204005", 0, 0, 2, [](tavPolygon& c) { c.Assignation_Code = S("204005000000"); },
         "Building/Package/NewBuildings/NewBuilding/AssignationBuilding", "204001000000",
         "Назначение объекта: А изменено на 'Нежилое', в связи с ограничением XML-схемы"},
        {"assignation 204004 under 06", 0, 0, 2, [](tavPolygon& c) { c.Assignation_Code = S("204004000000"); },
         "Building/Package/NewBuildings/NewBuilding/AssignationBuilding", "204004000000", nullptr},
        {"assignation 204004 under 03", 0, 0, 1, [](tavPolygon& c) { c.Assignation_Code = S("204004000000"); },
         "Building/Package/NewBuildings/NewBuilding/AssignationBuilding", "204002000000",
         "Назначение объекта: А изменено на 'Жилой дом', в связи с ограничением XML-схемы"},
        {"source numbers without method", 0, 0, 2, [](tavPolygon& c) { c.Cad_Number_Prev = S("50:12:0101010:5"); },
         "Building/Package/NewBuildings/NewBuilding/PrevCadastralNumbers/CadastralNumber", "50:12:0101010:5",
         "При указании исходных кадастровых номеров ОКС: 'А' необходимо выбрать способ образования в данных контура"},
        {"method without source numbers", 0, 0, 2, [](tavPolygon& c) { c.Method = S("1"); },
         "Building/Package/NewBuildings/NewBuilding/Method", "1",
         "При указании способа образования ОКС: 'А' необходимо добавить кадастровые номера исходных объектов в данных "
         "контура"},
        // A blank row of the source numbers is no number: the remark is the one of a method alone.
        {"method and a blank row of source numbers", 0, 0, 2,
         [](tavPolygon& c) {
             c.Method = S("1");
             c.Cad_Number_Prev = S("\r");
         },
         "Building/Package/NewBuildings/NewBuilding/PrevCadastralNumbers", nullptr,
         "При указании способа образования ОКС: 'А' необходимо добавить кадастровые номера исходных объектов в данных "
         "контура"},
        {"a blank row of source numbers alone", 0, 0, 2, [](tavPolygon& c) { c.Cad_Number_Prev = S(" \r"); },
         "Building/Package/NewBuildings/NewBuilding/PrevCadastralNumbers", nullptr, nullptr},
        // A stored empty code is no choice, as "-" is.
        {"an empty method code", 0, 0, 2, [](tavPolygon& c) { c.Method.clear(); },
         "Building/Package/NewBuildings/NewBuilding/Method", nullptr, nullptr},
        {"an empty purpose code", 0, 0, 2, [](tavPolygon& c) { c.Assignation_Code.clear(); },
         "Building/Package/NewBuildings/NewBuilding/AssignationBuilding", nullptr, "Не указано назначение объекта А"},
        {"construction without key parameters", 1, 0, 2, [](tavPolygon& c) { c.KeyParameters.clear(); },
         "Construction/Package/NewConstructions/NewConstruction/KeyParameters", nullptr,
         "Не установлены характеристики сооружения в данных контура: А"},
        {"the same under changes", 1, 1, 2,
         [](tavPolygon& c) {
             c.KeyParameters.clear();
             c.TipPod = 35;
             c.ChKN = S("50:12:0101010:11");
         },
         "Construction/Package/ExistConstruction/@CadastralNumber", "50:12:0101010:11", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Servis::project().collPolygons.Clear();
        Servis::project().bytTipTP = c.kind;
        Servis::project().bytCodeTypeTP = c.works;
        Servis::settings().bytVersionSchemaTP = c.version;
        const Pol building = Building(40, QStringLiteral("А"), 0);
        c.setUp(*building);
        Write();
        const QString path = QStringLiteral("/TP/") + S(c.path);
        if (c.value) {
            EXPECT_EQ(Count(path), 1);
            EXPECT_EQ(Value(path), S(c.value));
        } else {
            EXPECT_EQ(Count(path), 0);
        }
        if (c.remark) {
            EXPECT_TRUE(Remarked(S(c.remark))) << Remarks();
        }
        for (const char* other : {"необходимо выбрать способ", "необходимо добавить кадастровые", "изменено на",
                                  "Не установлены характеристики сооружения"})
            if (!c.remark || !QString(S(c.remark)).contains(S(other))) {
                EXPECT_FALSE(Remarked(S(other))) << other << "\n" << Remarks();
            }
    }
}

TEST_F(TpRoot, FormationOfPartsAndRegionsAndPremisesWithoutRecords) {
    // Formation of parts: the number and the parts only.
    Servis::project().bytCodeTypeTP = 2;
    const Pol building = Building(35, QStringLiteral("А"), 0);
    building->ChKN = S("50:12:0101010:11");
    Write();
    const XmlNode container = written_.selectSingleNode(QStringLiteral("/TP/Building/Package/SubBuildings"));
    ASSERT_FALSE(container.isNull());
    QStringList children;
    for (const XmlNode& child : container.childElements()) children << child.name();
    EXPECT_EQ(children.first(), QStringLiteral("CadastralNumber"));
    EXPECT_FALSE(children.contains(QStringLiteral("AssignationBuilding")));
    EXPECT_FALSE(children.contains(QStringLiteral("Address")));
    EXPECT_EQ(Value(QStringLiteral("/TP/Building/Package/SubBuildings/CadastralNumber")), S("50:12:0101010:11"));

    // A construction over two regions: the regions under the newest schema only.
    Servis::project().bytCodeTypeTP = 0;
    Servis::project().bytTipTP = 1;
    building->TipPod = 40;
    building->KeyParameters.clear();
    const Pol second = Building(40, QStringLiteral("Б"), 1, 50);
    second->KeyParameters.clear();
    second->AddressObj = Address();
    second->AddressObj.Edit().Region = S("77");
    second->AddressObj.Edit().Other = S("г. Москва, ул. Арбат, д. 2");
    for (const quint8 version : {quint8(2), quint8(1)}) {
        Servis::settings().bytVersionSchemaTP = version;
        Write();
        EXPECT_EQ(Count(QStringLiteral("//CadastralRegions/CadastralRegion")), version == 2 ? 2 : 0) << int(version);
    }
}

TEST_F(TpRoot, PremisesWithoutRecordsWriteNoSurveyNorGraphicPart) {
    Servis::project().bytTipTP = 4;
    Servis::project().strFlatsProject.clear();
    // The remark as the remarks window shows it: its own words, then the sentence, with no second
    // mark between them.
    QString shown;
    ExportContext::remarksWindow() = [&shown](quint8, const QString& text) {
        shown = text;
        return quint8(0);
    };
    for (const quint8 version : {quint8(2), quint8(1)}) {
        Servis::settings().bytVersionSchemaTP = version;
        context_.strZamech.clear();
        Write();
        EXPECT_TRUE(shown.startsWith(S("Данные помещений не заполнены: документ не пройдёт проверку по XML-схеме\r\n")) ||
                    shown.contains(S("\r\nДанные помещений не заполнены: документ не пройдёт проверку по XML-схеме\r\n")))
            << shown.toStdString();
        EXPECT_EQ(Count(QStringLiteral("/TP/Flat/Survey")), 0);
        EXPECT_EQ(Count(QStringLiteral("/TP/Flat/CoordSystems")), 0);
        EXPECT_EQ(Count(QStringLiteral("/TP/Flat/DiagramContour")), 0);
        EXPECT_EQ(Count(QStringLiteral("/TP/Flat/SchemeGeodesicPlotting")), 0);
    }
}

TEST_F(TpRoot, ContoursOfATwoContourBuilding) {
    const Pol first = Building(40, QStringLiteral("А"), 0);
    const Pol second = Building(40, QStringLiteral("Б"), 1, 50);
    const QString contours = QStringLiteral("/TP/Building/Package/NewBuildings/NewBuilding/Contours");
    const QString path = Write();
    QString reason;
    EXPECT_TRUE(RootValid(path, registry_testing::kTp06, &reason)) << reason.toStdString() << Remarks();
    EXPECT_EQ(Count(contours + QStringLiteral("/NewContour")), 2);
    EXPECT_EQ(Value(contours + QStringLiteral("/NewContour[1]/@Definition")), first->TempNumberKontur);
    EXPECT_EQ(Value(contours + QStringLiteral("/NewContour[2]/@Definition")), second->TempNumberKontur);
    EXPECT_FALSE(first->TempNumberKontur.isEmpty());

    // An existing contour at registration is left out.
    second->TipPod = 35;
    Write();
    EXPECT_EQ(Count(contours + QStringLiteral("/*")), 1);
    EXPECT_TRUE(Remarked(S("Контур: 'Б' не экспортирован в файл, т.к. при постановке на учёт допускаются только "
                           "образуемые объекты")))
        << Remarks();

    // Changes: new, existing and removed in that order whatever the list order.
    Servis::project().collPolygons.Clear();
    Servis::project().bytCodeTypeTP = 1;
    const Pol head = Building(35, QStringLiteral("А"), 0);
    head->ChKN = S("50:12:0101010:11");
    Building(63, QStringLiteral("Б"), 1, 50);
    Building(35, QStringLiteral("В"), 1, 100);
    Building(40, QStringLiteral("Г"), 1, 150);
    Write();
    const XmlNode list = written_.selectSingleNode(QStringLiteral("/TP/Building/Package/ExistBuilding/Contours"));
    ASSERT_FALSE(list.isNull()) << Remarks();
    QStringList order;
    for (const XmlNode& child : list.childElements()) order << child.name();
    EXPECT_EQ(order, (QStringList{"NewContour", "ExistContour", "ExistContour", "DeleteAllBorder"}));
    EXPECT_FALSE(list.selectSingleNode(QStringLiteral("DeleteAllBorder/@NumberRecord")).isNull());
    EXPECT_FALSE(list.selectSingleNode(QStringLiteral("ExistContour/@NumberRecord")).isNull());
}

TEST_F(TpRoot, HeightsAndReadiness) {
    const Pol building = Building(40, QStringLiteral("А"), 0);
    building->objTochki->Item(1)->H1 = -3;
    building->objTochki->Item(2)->H1 = 12.345;
    Write();
    const QString heights = QStringLiteral("/TP/Building/Package/NewBuildings/NewBuilding/MaximumDepthHeight");
    EXPECT_EQ(Value(heights + QStringLiteral("/Depth")), QStringLiteral("-3.0")) << Remarks();
    EXPECT_EQ(Value(heights + QStringLiteral("/Height")), QStringLiteral("12.3"));

    // Readiness of an unfinished object: 1 to 99 as it stands; 0 remarked; 100 and more not written.
    Servis::project().bytTipTP = 2;
    struct Case {
        const char* readiness;
        const char* written;
        const char* remark;
    } cases[] = {
        {"45", "45", nullptr},
        {"0", "0", "Степень готовности в данных контура: 'А' должна отличаться от ноля процентов"},
        {"100", "", "Степень готовности в данных контура: 'А' должна быть меньше 100 процентов"},
    };
    for (const Case& c : cases) {
        building->Degree_Readiness = S(c.readiness);
        Write();
        EXPECT_EQ(Value(QStringLiteral("/TP/Uncompleted/Package/NewUncompleteds/NewUncompleted/DegreeReadiness")), S(c.written))
            << c.readiness;
        EXPECT_EQ(Remarked(S("Степень готовности")), c.remark != nullptr) << c.readiness << Remarks();
        if (c.remark) {
            EXPECT_TRUE(Remarked(S(c.remark))) << Remarks();
        }
    }
}

TEST_F(TpRoot, RootRemarks) {
    Building(40, QStringLiteral("А"), 0);
    context_.strGUID.clear();
    Servis::project().strVidRabot = QStringLiteral("Д");
    Servis::project().strPZ = QStringLiteral("-");
    Write();
    EXPECT_EQ(Count(QStringLiteral("/TP/@GUID")), 0);
    EXPECT_TRUE(Remarked(S("Не установлен номер файла экспорта")));
    EXPECT_EQ(Count(QStringLiteral("/TP/Building/GeneralCadastralWorks/Reason")), 1);
    EXPECT_EQ(Value(QStringLiteral("/TP/Building/GeneralCadastralWorks/Reason")), QString());
    EXPECT_TRUE(Remarked(S("Не установлен вид работ в данных проекта")));
    EXPECT_EQ(Count(QStringLiteral("/TP/Building/Conclusion")), 0);
    EXPECT_FALSE(Remarked(S("с 01.01.2017г.")));

    Servis::settings().bytVersionSchemaTP = 1;
    Servis::project().strPZ = S("Заключение");
    Write();
    EXPECT_EQ(Value(QStringLiteral("/TP/@Version")), QStringLiteral("03"));
    EXPECT_EQ(Value(QStringLiteral("/TP/Building/Conclusion")), S("Заключение"));
    EXPECT_TRUE(Remarked(S("Выбранная версия XML-схемы не предусматривает сведения, добавленные в состав технического "
                           "плана с 01.01.2017г.")));

    // Stopping in the remarks window saves nothing.
    ExportContext::remarksWindow() = [](quint8, const QString&) -> quint8 { return 1; };
    const QString path = Write(false);
    ExportContext::remarksWindow() = nullptr;
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Without a sentence of its own the kind of works is the one "Обновить" of the project dialog
// composes for the kinds shown there; without an object to compose it from it stays missing.
TEST_F(TpRoot, AnEmptyKindOfWorksIsTheDialogsSentence) {
    Servis::Project& p = Servis::project();
    p.strVidRabot.clear();
    Building(40, QStringLiteral("А"), 0);
    const QString expected = Servis::VidRabotTPText(0, 0, p.objAddress->StringToTxt());
    ASSERT_TRUE(expected.contains(S("здания"))) << expected.toStdString();
    QString reason;
    EXPECT_TRUE(RootValid(Write(), registry_testing::kTp06, &reason)) << reason.toStdString() << Remarks();
    EXPECT_EQ(Value(QStringLiteral("/TP/Building/GeneralCadastralWorks/Reason")), expected);
    EXPECT_FALSE(Remarked(S("Не установлен вид работ"))) << Remarks();
    EXPECT_TRUE(p.strVidRabot.isEmpty());  // the project keeps what the engineer entered

    p.collPolygons.Clear();
    Write();
    EXPECT_EQ(Value(QStringLiteral("/TP/Building/GeneralCadastralWorks/Reason")), QString());
    EXPECT_TRUE(Remarked(S("Не установлен вид работ в данных проекта"))) << Remarks();
}

// Points whose accuracy is a dash take the contour's: each is named once in the remark, the first
// one too although the closed ring meets it again.
TEST_F(TpRoot, DashAccuracyRemarkNamesEachPointOnce) {
    const Pol building = Building(40, QStringLiteral("А"), 0);
    for (const auto& point : *building->objTochki) point->SKP = -1;
    Write();
    const qsizetype at = context_.strZamech.indexOf(S("СКП точек: '"));
    ASSERT_GE(at, 0) << Remarks();
    const qsizetype from = at + S("СКП точек: '").size();
    const QStringList names = context_.strZamech.mid(from, context_.strZamech.indexOf(u'\'', from) - from).split(u',');
    EXPECT_EQ(names.size(), 4) << names.join(u',').toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4) << names.join(u',').toStdString();
}

// ---- Inspection act

TEST_F(TpRoot, InspectionActByVersion) {
    Servis::project().bytCodeTypeTP = 3;
    Servis::project().strVidRabot = S("50:01:0010101:77\r\n");
    Servis::project().blnRightInEGRN = true;
    Servis::project().strDocuments = Document("558101010000", "Разрешение", "");
    ASSERT_TRUE(Servis::IsAktObsled());

    Servis::settings().bytVersionSchemaIA = 0;
    Write();
    const XmlNode root = written_.documentElement();
    EXPECT_EQ(root.namespaceUri(), QStringLiteral("urn://x-artefacts-rosreestr-ru/incoming/inspection/1.0.1"));
    const QString text = QString::fromUtf8(written_.toBytes());
    for (const char* declaration : {"xmlns:CadEng1=", "xmlns:Doc1=", "xmlns:tns="})
        EXPECT_TRUE(text.contains(S(declaration))) << declaration;
    EXPECT_FALSE(text.contains(QStringLiteral("RightRegisteredUnregistered")));
    EXPECT_TRUE(Remarked(S("Выбранная версия XML-схемы не предусматривает сведения, добавленные в состав акта "
                           "обследования с 01.01.2017г.")));
    EXPECT_FALSE(Remarked(S("Некорректный кадастровый номер")));
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("out/App"))));

    Servis::settings().bytVersionSchemaIA = 1;
    Servis::project().strPZ.clear();
    Write();
    const QString act = QString::fromUtf8(written_.toBytes());
    EXPECT_TRUE(act.contains(QStringLiteral("urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1")));
    EXPECT_TRUE(act.contains(QStringLiteral("xmlns:CadEng7=")));
    EXPECT_TRUE(act.contains(QStringLiteral("xmlns:Doc7=")));
    EXPECT_FALSE(context_.strZamech.contains(S("01.01.2017")));
    const QString object = QStringLiteral("/*[local-name()='InspectionAct']/*[local-name()='Object']/*[local-name()='%1']");
    EXPECT_EQ(Value(object.arg(QStringLiteral("CadastralNumber"))), S("50:01:0010101:77"));
    EXPECT_EQ(Value(object.arg(QStringLiteral("ObjectType"))), S("002001002000"));
    EXPECT_EQ(Value(object.arg(QStringLiteral("RightRegisteredUnregistered"))), QStringLiteral("1"));
    EXPECT_EQ(written_.selectNodes(QStringLiteral("/*/*[local-name()='Conclusion']")).size(), 1);
    EXPECT_EQ(Value(QStringLiteral("/*/*[local-name()='Conclusion']")), QString());
    // The engineer and the documents in their namespaces.
    EXPECT_FALSE(written_.selectSingleNode(QStringLiteral("/*/*[local-name()='Documents']")).isNull()) << act.toStdString();

    struct Case {
        quint8 kind;
        const char* code;
        bool remark;
    } kinds[] = {{4, "002001003000", false}, {5, "002001006000", true}};
    for (const Case& c : kinds) {
        Servis::project().bytTipTP = c.kind;
        Write();
        EXPECT_EQ(Value(object.arg(QStringLiteral("ObjectType"))), S(c.code));
        EXPECT_EQ(Remarked(S("Акт обследования единого недвижимого комплекса не предусмотрен актуальной XML-схемой")),
                  c.remark);
    }
}

TEST_F(TpRoot, EntriesOfAComplexCarryTheirOwnGraphicPart) {
    Servis::project().bytTipTP = 5;
    Building(40, QStringLiteral("А"), 0);
    const Pol second = Building(40, QStringLiteral("Б"), 0, 50);
    second->SchemeDispositionTP = Source(QStringLiteral("Б-dis.pdf"));
    Write();
    const QString entries = QStringLiteral("/TP/UnifiedRealEstateComplex/EntryUnifiedComplex/EntryENK");
    ASSERT_EQ(Count(entries), 2) << Remarks();
    const QString entry = entries + QStringLiteral("[2]");
    EXPECT_TRUE(Value(entry + QStringLiteral("/SchemeGeodesicPlotting/@Name")).startsWith(QStringLiteral("App\\geo2")));
    EXPECT_TRUE(Value(entry + QStringLiteral("/SchemeDisposition/@Name")).startsWith(QStringLiteral("App\\dis2")));
    EXPECT_TRUE(Value(entry + QStringLiteral("/DiagramContour/@Name")).startsWith(QStringLiteral("App\\dia2")));
    EXPECT_EQ(Count(entry + QStringLiteral("/Package/NewBuilding")), 1);
}
