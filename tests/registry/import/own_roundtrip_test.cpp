// Round trips: a project written by the program's boundary-plan and technical-plan writers and
// read back into an empty project gives the same objects.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>

#include "common/dictionaries.h"
#include "common/engineers.h"
#include "common/setting_defaults.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "model/buildings/level.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/msk50.h"
#include "import/own_test_support.h"

namespace {

using Pol = std::shared_ptr<tavPolygon>;
using own_test::Import;
using own_test::Names;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A rectangle of new points (accuracy 0.10) with the given point names.
Pol TripRectangle(const QString& name, qint32 kind, double x0, double y0, const QStringList& points) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    contour->Kvartal = QStringLiteral("50:01:0010101");
    const double xy[4][2] = {{x0, y0}, {x0 + 30.123, y0}, {x0 + 30.123, y0 + 40.456}, {x0, y0 + 40.456}};
    for (int i = 0; i < 4; ++i)
        contour->AddTochka(points[i], xy[i][0], xy[i][1], true, QStringLiteral("-"), QStringLiteral("-"), 0.1);
    contour->KalkMaxMin(true);
    return contour;
}

// What one contour is, for comparing before and after: name, kind, points with coordinates.
QString TripShape(const tavPolygon& c) {
    QStringList points;
    for (const auto& p : *c.objTochki)
        points << p->NameFull() + QStringLiteral("=") + QString::number(std::round(p->X * 100) / 100, 'f', 2) +
                      QStringLiteral(",") + QString::number(std::round(p->Y * 100) / 100, 'f', 2);
    return c.Name + QStringLiteral(":") + QString::number(c.TipPod) + QStringLiteral(" ") + points.join(u' ');
}

class OwnRoundTrip : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        auto& p = Servis::project();
        auto& s = Servis::settings();
        Servis::startup().bytStatusXML = 0;
        s.bytVersionSchema = 6;
        s.bytClockWise = 0;
        tavXSD::LoadDictionaries();
        p.strCoordSystemProject = S("МСК-50");
        p.bytCoordZoneProject = 2;
        registry_testing::ListMsk50();
        Array2D& table = s.arrKatZemli;
        table.Dim(1, 5);
        table(0, 0) = S("Земли населённых пунктов");
        table(0, 2) = QStringLiteral("0,1");
        table(0, 4) = QStringLiteral("003002000000");
        QStringList cells(Servis::kKIFields);
        cells[0] = S("Иванов");
        cells[1] = S("Иван");
        cells[4] = S("77-11-123");
        cells[5] = S("+7 495 000-00-00");
        cells[6] = S("Москва");
        cells[7] = S("ivanov@example.ru");
        cells[10] = QStringLiteral("0");
        cells[18] = S("123-456-789 01");
        cells[21] = S("4567");
        cells[22] = S("СРО");
        Servis::engineers().SetRow(0, cells);
        p.bytKIproject = 1;
        tavClient client;
        client.Surname = S("Петров");
        client.First = S("Пётр");
        client.SNILS = S("109-876-543 21");
        p.strClients = client.Save();
        p.strVidRabot = S("Раздел");
        p.strPZ = S("Заключение");
        p.objAddress = std::make_shared<tavAddress>();
        p.objAddress->Code_OKATO = QStringLiteral("46000000000");
        p.objAddress->Region = QStringLiteral("50");
        p.objAddress->Note = S("Московская область");
        p.dateCadastral = QDate(2024, 3, 1);
        QDir().mkpath(out_.filePath(QStringLiteral("App")));
        context_.strDirXMLfull = out_.path();
        context_.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        context_.txtDateRabot = QDate(2024, 3, 1);
        ExportContext::remarksWindow() = [](quint8, const QString&) -> quint8 { return 0; };
    }
    void TearDown() override {
        ExportContext::remarksWindow() = nullptr;
        Servis::collCoordSystems()->Clear();
        Servis::startup().bytStatusXML = 0;
    }
    // Empties the project's objects, keeping its settings, and reads the file back.
    void ReadBack(const QString& path) {
        auto& p = Servis::project();
        p.collPolygons.Clear();
        p.collSmegniki.Clear();
        p.strFlatsProject.clear();
        ASSERT_TRUE(Import(path).read);
    }

    own_test::Home home_;
    QTemporaryDir out_;
    ExportContext context_;
};

}  // namespace

TEST_F(OwnRoundTrip, BoundaryPlanOfFormedParcelsPartAndNeighbours) {
    auto& p = Servis::project();
    p.bytProjectType = 0;
    p.bytVidRabot = 1;
    const QString source = QStringLiteral("50:01:0010101:10");
    const Pol first = TripRectangle(S("ЗУ1"), 5, 1000, 2000, {S("1"), S("2"), S("3"), S("4")});
    const Pol second1 = TripRectangle(S("ЗУ2(1)"), 7, 1100, 2000, {S("5"), S("6"), S("7"), S("8")});
    const Pol second2 = TripRectangle(S("ЗУ2(2)"), 7, 1200, 2000, {S("9"), S("10"), S("11"), S("12")});
    const Pol part = TripRectangle(S("чзу1"), 50, 1005, 2005, {S("13"), S("14"), S("15"), S("16")});
    for (const Pol& c : {first, second1, second2}) c->prev = source;
    // The number lists each formed parcel carries, the one-contour and the multi-contour kind.
    first->Providing = QStringLiteral("50:01:0010101:41\r50:01:0010101:42");
    second1->prev = source + QStringLiteral("\r50:01:0010101:11");
    second1->Providing = QStringLiteral("50:01:0010101:43");
    first->LandUse.Edit().lngMin_Area = 300;
    first->LandUse.Edit().lngMax_Area = 5000;
    first->IsUtilization = true;
    auto neighbour = std::make_shared<tavSmegnik>();
    neighbour->Name = S("Сидоров С. С.");
    neighbour->KN = QStringLiteral("50:01:0010101:40");
    neighbour->VidPrava = S("Собственность");
    neighbour->Propiska = S("Москва");
    p.collSmegniki.Add(neighbour);
    first->SmegnikiClip = S("н1\tн2\t") + neighbour->NameToList();
    for (const Pol& c : {first, second1, second2, part}) p.collPolygons.Add(c, c->Name);
    QStringList before;
    for (const auto& c : p.collPolygons) before << TripShape(*c);

    const QString path = out_.filePath(QStringLiteral("GKUZU.xml"));
    ASSERT_TRUE(context_.tavSaveMPxml(path)) << context_.strZamech.toStdString();
    ReadBack(path);
    QStringList after;
    for (const auto& c : p.collPolygons) after << TripShape(*c);
    before.sort();
    after.sort();
    EXPECT_EQ(after.join(u'\n').toStdString(), before.join(u'\n').toStdString());
    ASSERT_EQ(p.collSmegniki.Count(), 1);
    EXPECT_EQ(p.collSmegniki(1)->NameToList(), neighbour->NameToList());
    const auto back = own_test::Contour(S("ЗУ1"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SmegnikiClip, first->SmegnikiClip);
    for (const Pol& c : {first, second1}) {
        const auto read = own_test::Contour(c->Name);
        ASSERT_TRUE(read) << c->Name.toStdString();
        EXPECT_EQ(read->prev, c->prev) << c->Name.toStdString();
        EXPECT_EQ(read->Providing, c->Providing) << c->Name.toStdString();
    }
    EXPECT_EQ(back->LandUse->lngMin_Area, 300);
    EXPECT_EQ(back->LandUse->lngMax_Area, 5000);
}

TEST_F(OwnRoundTrip, TechnicalPlanOfABuildingWithTwoLevelsAndAPremises) {
    auto& p = Servis::project();
    p.bytProjectType = 1;
    p.bytTipTP = 0;
    p.bytCodeTypeTP = 0;
    Servis::settings().bytVersionSchemaTP = 2;
    const auto image = [this](const QString& name) {
        const QString path = out_.filePath(QStringLiteral("src-") + name);
        testing_support::WriteBytes(path, QByteArray("\xFF\xD8\xFF\xE0 ") + name.toUtf8());
        return path;
    };
    const Pol b = TripRectangle(S("А"), 40, 100, 100, {S("1"), S("2"), S("3"), S("4")});
    b->ToDoc = true;
    b->Geopoint_Opred = S("Геодезический метод");
    b->FormulaTP = S("Mt = √(m0² + m1²)");
    b->Kvartal = S("50:01:0010101");
    b->Assignation_Code = S("204001000000");
    b->Wall = tavXSD::dicts().dicWall(1, 0);
    b->YearTP = S("2015");
    b->floors = S("2");
    b->Area = 100;
    QStringList levels;
    for (const char* number : {"1", "2"}) {
        tavLevel level;
        level.strType = S("01");
        level.strNumber = S(number);
        level.strPlans = image(QStringLiteral("plan%1.jpg").arg(QLatin1String(number))) + S("\t1:100");
        levels << level.Save();
    }
    b->SubLevels = levels.join(QChar(13));
    tavFlat flat;
    flat.dblAreaFlat = 40.5;
    flat.strAssignation_Code_Flat = S("206002000000");
    flat.strNumberRoom = S("1");
    b->Flats = flat.Save();
    b->DiagramTP = image(QStringLiteral("dia.pdf"));
    b->SchemeGeodesicTP = image(QStringLiteral("geo.pdf"));
    p.collPolygons.Add(b, b->Name);
    const QString before = TripShape(*b);

    const QString path = out_.filePath(QStringLiteral("tp.xml"));
    ASSERT_TRUE(context_.tavSaveTPxml(path)) << context_.strZamech.toStdString();
    ReadBack(path);
    ASSERT_EQ(p.collPolygons.Count(), 1) << Names().toStdString();
    const auto back = p.collPolygons(1);
    // The contour: its points and coordinates, its kind (the name is the document's object number).
    EXPECT_EQ(TripShape(*back).section(u' ', 1), before.section(u' ', 1));
    EXPECT_EQ(back->TipPod, 40);
    EXPECT_EQ(back->YearTP, S("2015"));
    EXPECT_DOUBLE_EQ(back->Area, 100);
    // Two levels with their plans copied into the project.
    const QStringList backLevels = back->SubLevels.split(QChar(13), Qt::SkipEmptyParts);
    ASSERT_EQ(backLevels.size(), 2) << back->SubLevels.toStdString();
    tavLevel second;
    second.Import(backLevels[1]);
    EXPECT_EQ(second.strNumber, S("2"));
    EXPECT_TRUE(second.strPlans.startsWith(S("\\App\\"))) << second.strPlans.toStdString();
    // The premises.
    const QStringList flats = back->Flats.split(QChar(29), Qt::SkipEmptyParts);
    ASSERT_EQ(flats.size(), 1) << back->Flats.toStdString();
    tavFlat backFlat;
    backFlat.Import(flats[0]);
    EXPECT_DOUBLE_EQ(backFlat.dblAreaFlat, 40.5);
    EXPECT_EQ(backFlat.strAssignation_Code_Flat, S("206002000000"));
}
