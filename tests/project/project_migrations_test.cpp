#include <gtest/gtest.h>

#include "common/registry_codes.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "project/project_defaults.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "model/buildings/flat.h"
#include "model/polygon/polygon.h"
#include "model/buildings/sub.h"
#include "model/records/client.h"
#include "model/records/ish_punkt.h"
#include "model/records/records.h"
#include "project_test_util.h"

using namespace project_test;
using ProjectFile::ParseProject;

namespace {

QString Flags(const QStringList& f) { return f.join(u'\r'); }
QString Stored(const QStringList& f) { return f.join(QChar(0x00A6)); }
const Servis::Project& P() { return Servis::project(); }

}  // namespace

TEST(ProjectMigrations, SectionLists) {
    // Technical plan of 380: 20 flags become 22, a "0" after the 11th and after the 7th of the grown list.
    QStringList tp;
    for (int k = 1; k <= 20; ++k) tp << QString::number(k % 2);
    ASSERT_TRUE(ParseProject(FileBuilder(380).Tag(106, Stored(tp)).Lines()));
    // 1010101 0 0101 0 010101010: the first "0" after the 7th flag, the second after the
    // original 11th.
    EXPECT_EQ(P().strRazdelTP, Flags({"1", "0", "1", "0", "1", "0", "1", "0", "0", "1", "0", "1",
                                      "0", "0", "1", "0", "1", "0", "1", "0", "1", "0"}));

    // Missing: the default list, unchanged by the migrations.
    ASSERT_TRUE(ParseProject(FileBuilder(380).Lines()));
    EXPECT_EQ(P().strRazdelTP, Flags({"1", "1", "1", "1", "1", "1", "0", "0", "0", "1", "1", "1", "0", ""}));
    EXPECT_EQ(P().strRazdelPM, Flags({"1", "1", "1", "1", "1", "1", "1", "1", ""}));

    // Survey project of 391 loses its fifth flag; of 392 keeps it.
    const QStringList pm = {"1", "1", "1", "1", "0", "1", "1", "1", ""};
    ASSERT_TRUE(ParseProject(FileBuilder(391).Tag(27, Stored(pm)).Lines()));
    EXPECT_EQ(P().strRazdelPM, Flags({"1", "1", "1", "1", "1", "1", "1", ""}));
    ASSERT_TRUE(ParseProject(FileBuilder(392).Tag(27, Stored(pm)).Lines()));
    EXPECT_EQ(P().strRazdelPM, Flags(pm));

    // Map-plan of 385: "1" after 10 characters, then "0" after 10 characters.
    const QStringList kp = {"3", "1", "1", "1", "1", "1"};
    ASSERT_TRUE(ParseProject(FileBuilder(385).Tag(158, Stored(kp)).Lines()));
    EXPECT_EQ(P().strRazdelKP, Flags({"3", "1", "1", "1", "1", "0", "1", "1"}));
}

TEST(ProjectMigrations, MapPlanObjectKindAndPurpose) {
    const struct {
        int version;
        const char* kind;
        int expected;
    } kinds[] = {{31201, "2", 3}, {31201, "1", 1}, {31202, "2", 2}, {40108, "6", 6}};
    for (const auto& c : kinds) {
        ASSERT_TRUE(ParseProject(FileBuilder(c.version).Tag(151, c.kind).Lines()));
        EXPECT_EQ(P().bytObjectKP, c.expected) << c.version << " " << c.kind;
    }
    ASSERT_TRUE(ParseProject(FileBuilder().Tag(153, "659010009000").Lines()));
    EXPECT_EQ(P().bytVisitPurpose, 3);
    ASSERT_TRUE(ParseProject(FileBuilder().Tag(153, "2").Lines()));
    EXPECT_EQ(P().bytVisitPurpose, 2);
}

// Contour blocks take the project type and the kind of works read before them.
TEST(ProjectMigrations, TechnicalPlanLineAndPointKinds) {
    const struct {
        int version;
        const char* type;
        const char* works;
        int line, points;
    } cases[] = {
        {40000, "1", "0", 82, 92},
        {40000, "1", "2", 80, 90},
        {40001, "1", "0", 80, 90},
        {40000, "0", "0", 80, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_TRUE(ParseProject(FileBuilder(c.version)
                                     .Tag(100, c.type)
                                     .Tag(102, c.works)
                                     .Contour(QStringLiteral("Линия"), 80)
                                     .Contour(QStringLiteral("Точки"), 90)
                                     .Lines()));
        EXPECT_EQ(P().collPolygons.Item(1)->TipPod, c.line);
        EXPECT_EQ(P().collPolygons.Item(2)->TipPod, c.points);
    }
}

TEST(ProjectMigrations, PointMethodsOfFilesBefore31106AreDropped) {
    const QStringList contour = {"51", "ЗУ1", "57", "5", "81", "1", "88", "Метод"};
    ASSERT_TRUE(ParseProject(FileBuilder(31105).Tag(100, "0").Block(13, contour).Lines()));
    EXPECT_TRUE(P().collPolygons.Item(1)->objTochki->Item(1)->GeopointOpred().isEmpty());
    ASSERT_TRUE(ParseProject(FileBuilder(31105).Tag(100, "3").Block(13, contour).Lines()));
    EXPECT_EQ(P().collPolygons.Item(1)->objTochki->Item(1)->GeopointOpred(), QStringLiteral("Метод"));
}

TEST(ProjectMigrations, DrawingScales) {
    // Before 365 the first four come from the index tags; before 31203 the plan's is 100.
    ASSERT_TRUE(ParseProject(FileBuilder(364).Tag(9, "6").Tag(22, "3").Tag(34, "777").Tag(50, "250").Lines()));
    EXPECT_EQ(P().lngAcadMashtab, 500);
    EXPECT_EQ(P().lngAcadMashtabGP, 10000);
    EXPECT_EQ(P().lngAcadMashtabRasp, 100000);
    EXPECT_EQ(P().lngAcadMashtabPlan, 100);
    EXPECT_EQ(P().lngAcadMashtabTP, 100);  // 369 or lower keeps the default
    // An index outside its list gives no scale (0) instead of refusing the file.
    ASSERT_TRUE(ParseProject(FileBuilder(364).Tag(9, "12").Tag(22, "8").Tag(23, "7").Tag(31, "200").Lines()));
    EXPECT_EQ(P().lngAcadMashtab, 0);
    EXPECT_EQ(P().lngAcadMashtabGP, 0);
    EXPECT_EQ(P().lngAcadMashtabRasp, 500);
    EXPECT_EQ(P().lngAcadMashtabPM, 0);
    // A current file without tag 34 has 0, not the setting's 500.
    ASSERT_TRUE(ParseProject(FileBuilder().Tag(50, "250").Lines()));
    EXPECT_EQ(P().lngAcadMashtab, 0);
    EXPECT_EQ(P().lngAcadMashtabTP, 0);
    EXPECT_EQ(P().lngAcadMashtabPlan, 250);
}

TEST(ProjectMigrations, SourcePointRowsOf31103GetTheirThreeLaterFields) {
    // Five cells a row: name, type, class and the two coordinates; state and the rest came later.
    ASSERT_TRUE(ParseProject(
        FileBuilder(31103).Tag(17, QStringLiteral("П1\tпп\tГГС\t100\t200¦П2\t\tОМС\t1,5\t2")).Lines()));
    const auto& points = P().objIshPunkty->collIshPunkty;
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points.Item(2)->Klass, QStringLiteral("ОМС"));
    EXPECT_DOUBLE_EQ(points.Item(2)->X(), 1.5);
    EXPECT_EQ(P().objIshPunkty->Save(),
              QStringLiteral("П1\tпп\tГГС\t100\t200\t\t\t\t0\x1c" "0\x1c" "0\t0\x1c" "0\x1c" "0\r"
                             "П2\t\tОМС\t1,5\t2\t\t\t\t0\x1c" "0\x1c" "0\t0\x1c" "0\x1c" "0"));
}

TEST(ProjectMigrations, FilesOf369AndLower) {
    ASSERT_TRUE(ParseProject(FileBuilder(369)
                                 .Tag(100, "1")
                                 .Tag(1, "г. Тула")
                                 .Tag(17, QStringLiteral("П1\tГГС\t100\t200¦П2\tОМС\t\t"))
                                 .Tag(246, "Контракт")
                                 .Lines()));
    EXPECT_EQ(P().bytProjectType, 0);
    EXPECT_EQ(P().objAddress->Note, QStringLiteral("г. Тула"));
    // The row with an empty third field is dropped; three empty fields follow (before 31104).
    EXPECT_EQ(P().objIshPunkty->Save(), QStringLiteral("П1\t\tГГС\t100\t200\t\t\t\t0\x1c" "0\x1c" "0\t0\x1c" "0\x1c" "0"));
    EXPECT_EQ(P().strNameDogovor, QStringLiteral("Договор"));
}

TEST(ProjectMigrations, OlderSourcePointsReplaceTheCurrentOnes) {
    // Tag 17 holds grid rows (eight cells, no layouts); tag 244 record lines.
    const QString current = QStringLiteral("Новый\tпп\tГГС\t1\t2\t\t\t\t5\x1c" "6\x1c" "7\t0\x1c" "0\x1c" "0");
    ASSERT_TRUE(ParseProject(
        FileBuilder().Tag(244, current).Tag(17, QStringLiteral("Старый\tпп\tОМС\t3,5\t4\tутрачен\t\t¦Короткий\tпп")).Lines()));
    const auto& old = P().objIshPunkty->collIshPunkty;
    ASSERT_EQ(old.Count(), 2);
    EXPECT_EQ(old.Item(1)->NameWithTip(), QStringLiteral("пп Старый"));
    EXPECT_DOUBLE_EQ(old.Item(1)->X(), 3.5);
    EXPECT_EQ(old.Item(1)->ZnakNar, QStringLiteral("утрачен"));
    EXPECT_TRUE(old.Item(2)->Name().isEmpty());  // a short row gives a record at its defaults
    ASSERT_TRUE(ParseProject(FileBuilder().Tag(244, current).Lines()));
    EXPECT_EQ(P().objIshPunkty->Save(), current);
    // A record line the record cannot read refuses the file, naming the tag.
    EXPECT_FALSE(ParseProject(FileBuilder().Tag(244, QStringLiteral("только имя")).Lines()));
}

TEST(ProjectMigrations, ContractTypeFrom40102) {
    ASSERT_TRUE(ParseProject(FileBuilder(40101).Tag(246, "Контракт").Lines()));
    EXPECT_EQ(P().strNameDogovor, QStringLiteral("Договор"));
    ASSERT_TRUE(ParseProject(FileBuilder(40102).Tag(246, "Контракт").Lines()));
    EXPECT_EQ(P().strNameDogovor, QStringLiteral("Контракт"));
}

TEST(ProjectMigrations, OldTechnicalPlanMovesProjectDataToABuilding) {
    // 394, a building with premises and no building contour: a new kind-40 contour gets them,
    // the part of the older four fields in the current form.
    tavFlat premises;
    premises.strName = QStringLiteral("Помещение 1");
    const QString flat = premises.Save();
    const QChar rs(30);
    ASSERT_TRUE(ParseProject(FileBuilder(394)
                                 .Tag(100, "1")
                                 .Tag(101, "0")
                                 .Tag(124, flat)
                                 .Tag(44, QStringLiteral("план.jpg"))
                                 .Tag(122, QStringLiteral("1") + rs + QStringLiteral("Часть 1") + rs + rs)
                                 .Contour(QStringLiteral("ЗУ1"), 5)
                                 .Contour(QStringLiteral("ЗУ2"), 5)
                                 .Lines()));
    const auto& list = P().collPolygons;
    ASSERT_EQ(list.Count(), 3);
    const auto& added = *list.Item(3);
    EXPECT_EQ(added.TipPod, 40);
    EXPECT_EQ(added.Flats, flat);
    EXPECT_EQ(added.DiagramTP, QStringLiteral("план.jpg"));
    EXPECT_EQ(added.Subs.split(rs).size(), 7);
    EXPECT_EQ(added.SubsColl().Item(1)->Encumbrance, QStringLiteral("Часть 1"));
    EXPECT_TRUE(P().strFlatsProject.isEmpty());
    EXPECT_TRUE(P().strDiagramTP.isEmpty());
    // Tree levels: every contour after the first is on level 1.
    EXPECT_EQ(list.Item(1)->TreeLevel, 0);
    EXPECT_EQ(list.Item(2)->TreeLevel, 1);

    // A current technical plan keeps its project data.
    ASSERT_TRUE(ParseProject(FileBuilder().Tag(100, "1").Tag(124, flat).Lines()));
    EXPECT_EQ(P().strFlatsProject, flat);
    EXPECT_EQ(P().collPolygons.Count(), 0);
}

TEST(ProjectMigrations, NewParcelOfOlderKindPairs) {
    // Kind pair 0/0 is the new parcel: its kind follows the work kind.
    ASSERT_TRUE(ParseProject(FileBuilder(31000)
                                 .Tag(16, "8")
                                 .Block(13, {"51", "ЗУ1", "52", "0", "53", "0"})
                                 .Lines()));
    EXPECT_EQ(P().collPolygons.Item(1)->TipPod, 0);
    ASSERT_TRUE(ParseProject(FileBuilder(31000)
                                 .Tag(16, "1")
                                 .Block(13, {"51", "ЗУ1", "52", "0", "53", "0"})
                                 .Lines()));
    EXPECT_EQ(P().collPolygons.Item(1)->TipPod, 5);
}

namespace {
// A document line with its blnToDeclaration (field 20).
QString DocumentLine(const char* name, const char* declaration) {
    QStringList f = {QStringLiteral("558502029900"), QString::fromUtf8(name)};
    for (int k = 2; k < 23; ++k) f << QString();
    for (int k : {4, 7, 11, 12, 17, 18}) f[k] = QStringLiteral("0:00:00");
    f[19] = QStringLiteral("1");
    f[20] = QString::fromUtf8(declaration);
    f[21] = QStringLiteral("1");
    f[22] = QStringLiteral("0");
    return f.join(u'\t');
}
QString Field20(const QString& documents) { return documents.split(u'\t').value(20); }
}  // namespace

// blnToDeclaration came with 396 (false before) and for map-plans changed with 3103 (true before).
TEST(ProjectMigrations, DocumentsToDeclaration) {
    const QString one = DocumentLine("Акт", "1");
    const QString zero = DocumentLine("Акт", "0");
    ASSERT_TRUE(ParseProject(FileBuilder(395).Tag(100, "3").Tag(104, one).Lines()));
    EXPECT_EQ(Field20(P().strDocuments), QStringLiteral("0"));
    ASSERT_TRUE(ParseProject(FileBuilder(3102).Tag(100, "3").Tag(104, zero).Lines()));
    EXPECT_EQ(Field20(P().strDocuments), QStringLiteral("1"));
    ASSERT_TRUE(ParseProject(FileBuilder(3103).Tag(100, "3").Tag(104, zero).Lines()));
    EXPECT_EQ(P().strDocuments, zero);
    ASSERT_TRUE(ParseProject(FileBuilder(3102).Tag(100, "0").Tag(104, zero).Lines()));
    EXPECT_EQ(P().strDocuments, zero);
    // A line that does not read is kept for the document editor to report.
    ASSERT_TRUE(ParseProject(FileBuilder(395).Tag(104, one + QChar(0xA6) + QStringLiteral("испорчен")).Lines()));
    EXPECT_EQ(P().strDocuments, zero + QStringLiteral("\rиспорчен"));
}

TEST(ProjectMigrations, OlderCustomersAndDocuments) {
    ASSERT_TRUE(ParseProject(FileBuilder(369)
                                 .Tag(18, "Иванов Иван Иванович,ООО Ромашка")
                                 .Tag(32, "паспорт")
                                 .Tag(33, "дов. 1")
                                 .Lines()));
    const QStringList lines = P().strClients.split(u'\r');
    ASSERT_EQ(lines.size(), 2);
    tavClient first, second;
    ASSERT_TRUE(first.Import(lines[0]));
    ASSERT_TRUE(second.Import(lines[1]));
    EXPECT_EQ(first.Patronymic, QStringLiteral("Иванович"));
    EXPECT_EQ(second.Surname, QStringLiteral("ООО Ромашка"));
    for (const tavClient* c : {&first, &second}) {
        EXPECT_EQ(c->Udost, QStringLiteral("паспорт"));
        EXPECT_EQ(c->Dov, QStringLiteral("дов. 1"));
    }
    const QString converted = QStringLiteral(
        "558502029900\tАкт\t\t\t0:00:00\t\t\t0:00:00\t\t\t\t0:00:00\t0:00:00\t\t\t\t\t0:00:00\t0:00:00\t0\t0\t2\t0");
    ASSERT_TRUE(ParseProject(FileBuilder(384).Tag(20, "Акт\t-\t2").Lines()));
    EXPECT_EQ(P().strDocuments, converted);
    ASSERT_TRUE(ParseProject(FileBuilder(40000).Tag(100, "2").Tag(105, "Акт\t-\t2").Lines()));
    EXPECT_EQ(P().strDocuments, converted);
    QString error;
    EXPECT_FALSE(ParseProject(FileBuilder(384).Tag(20, "Акт").Lines(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("строка 4: тег 20: Документ (прежняя запись), поле 1"))) << error;
}

// Addresses that do not read fail the file, naming the tag and the line, and leave the open project.
TEST(ProjectMigrations, AddressesOfTheFile) {
    Servis::project().strNotes = QStringLiteral("открытый");
    QString error;
    EXPECT_FALSE(ParseProject(FileBuilder().Tag(1, "50\tМосква").Lines(), &error));
    EXPECT_EQ(error, QStringLiteral("строка 4: тег 1: Адрес, поле 2: поле отсутствует"));
    QStringList contour = {QStringLiteral("51"), QStringLiteral("ЗУ1"), QStringLiteral("76"),
                           QStringLiteral("50\tМосковская обл.\tг. Подольск")};
    EXPECT_FALSE(ParseProject(FileBuilder().Block(13, contour).Lines(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("тег 76")) && error.contains(QStringLiteral("Адрес, поле 3"))) << error;
    EXPECT_EQ(Servis::project().strNotes, QStringLiteral("открытый"));

    // Empty or absent: a new address. Older contour tags set the contour's codes.
    ASSERT_TRUE(ParseProject(FileBuilder().Tag(1, "").Lines()));
    EXPECT_EQ(P().objAddress->Region, QStringLiteral("50"));
    EXPECT_EQ(P().objAddress->Level1Type, tavAddress().Level1Type);
    contour = {QStringLiteral("51"), QStringLiteral("ЗУ1"), QStringLiteral("713"), QStringLiteral("46228000000"),
               QStringLiteral("714"), QStringLiteral("Подольск¦центр")};
    ASSERT_TRUE(ParseProject(FileBuilder(384).Block(13, contour).Lines()));
    const auto& a = P().collPolygons.Item(1)->AddressObj;
    EXPECT_EQ(a->Code_OKATO, QStringLiteral("46228000000"));
    EXPECT_EQ(a->LocalityName, QStringLiteral("Подольск\rцентр"));
    EXPECT_EQ(P().collPolygons.Item(1)->BoundaryOKATO1(), QStringLiteral("46228000000"));
}

// A customer whose address holds a "|" (typed, and between two image files of its basis document)
// comes back whole through the project file.
TEST(ProjectFileRecords, CustomerAddressWithAPipeSurvivesTheFile) {
    tavClient c;
    c.Surname = QStringLiteral("Иванов");
    c.objAdresClient->Other = QStringLiteral("секция 1|2");
    c.objAdresClient->Document = std::make_shared<tavDocument>();
    c.objAdresClient->Document->strImage = QStringLiteral("a.jpg\rb.jpg");
    Servis::project().strClients = c.Save() + u'\r' + tavClient().Save();
    const QString clients = Servis::project().strClients;
    ASSERT_TRUE(ParseProject(ProjectFile::SplitFileLines(ProjectFile::ProjectFileBytes())));
    EXPECT_EQ(P().strClients, clients);
    tavClient back;
    ASSERT_TRUE(back.Import(P().strClients.section(u'\r', 0, 0)));
    EXPECT_EQ(back.objAdresClient->Other, QStringLiteral("секция 1|2"));
    EXPECT_EQ(back.objAdresClient->Document->strImage, QStringLiteral("a.jpg\rb.jpg"));
}
