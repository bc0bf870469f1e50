// Single-object documents read back through detection and the dispatcher: the program's own
// map-plan and inspection act, and the registry's zone description.

#include <gtest/gtest.h>

#include "model/records/client.h"
#include "model/records/document.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "import/own_test_support.h"

namespace {

using own_test::Contour;
using own_test::FixtureText;
using own_test::Import;
using own_test::Names;
using own_test::Option;

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

std::shared_ptr<tavPolygon> AddSquare(const QString& name, double x) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    c->SetTipPod(0);
    c->AddTochka(QStringLiteral("1"), x, 0, false, QStringLiteral("-"), QStringLiteral("-"), 0.1);
    c->AddTochka(QStringLiteral("2"), x, 5, false, QStringLiteral("-"), QStringLiteral("-"), 0.1);
    c->AddTochka(QStringLiteral("3"), x + 5, 5, false, QStringLiteral("-"), QStringLiteral("-"), 0.1);
    Servis::project().collPolygons.Add(c, c->Name);
    return c;
}

}  // namespace

// A boundary alone is "Граница" (made unique), kind 20; into a project of three contours it is
// the fourth, ahead of its inner contour.
TEST(OwnMapPlan, BoundaryAfterTheProjectsContoursAheadOfItsInnerContour) {
    own_test::Home home;
    for (const char* name : {"А", "Граница", "В"}) AddSquare(S(name), 5000);
    ASSERT_TRUE(Import(home.Put(QStringLiteral("kp.xml"), FixtureText(QStringLiteral("mapplan01-bound.xml")))).read);
    auto& c = Servis::project().collPolygons;
    ASSERT_EQ(c.Count(), 5) << Names().toStdString();
    EXPECT_EQ(c(4)->Name, S("Граница_1"));
    EXPECT_EQ(c(4)->TipPod, 20);
    EXPECT_EQ(c(4)->objTochki->Count(), 4);
    EXPECT_EQ(c(5)->TipPod, 30);
}

TEST(OwnMapPlan, TerritoryIsAZoneIntoAnEmptyProject) {
    own_test::Home home;
    ASSERT_TRUE(Import(home.Put(QStringLiteral("t.xml"), FixtureText(QStringLiteral("territorytogkn01.xml")))).read);
    EXPECT_EQ(Names(), S("Зона:20"));
    // A map-plan without "Object/Zone" or "Object/Bound" adds nothing.
    own_test::Home other;
    ASSERT_TRUE(Import(other.Put(QStringLiteral("kp.xml"), QStringLiteral("<MapPlan><Object/></MapPlan>"))).read);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
}

// Without the replace option the act still takes its object, documents, conclusion and customer;
// with it the project becomes an inspection act. An unknown object code gives kind 0.
TEST(OwnInspectionAct, TakesTheActsData) {
    for (const bool replace : {false, true}) {
        own_test::Home home;
        Option("ImportXMLReplaceTP", replace ? "1" : "0");
        auto& p = Servis::project();
        p.bytProjectType = 0;
        p.bytCodeTypeTP = 0;
        ASSERT_TRUE(Import(home.Put(QStringLiteral("act.xml"), FixtureText(QStringLiteral("act.xml")))).read);
        SCOPED_TRACE(replace ? "replace" : "without");
        EXPECT_EQ(p.bytTipTP, 1);
        EXPECT_EQ(p.strVidRabot, QStringLiteral("50:01:0010101:300"));
        EXPECT_TRUE(p.blnRightInEGRN);
        EXPECT_EQ(p.strPZ, S("Объект прекратил существование"));
        tavClient client;
        ASSERT_TRUE(client.Import(p.strClients));
        EXPECT_EQ(client.Surname, S("Петров"));
        const auto docs = Servis::GetDocumentsColl(1);
        ASSERT_EQ(docs.Count(), 1);
        EXPECT_EQ(docs.Item(1)->strNumber, QStringLiteral("17"));
        EXPECT_EQ(docs.Item(1)->strListov, QStringLiteral("0"));
        EXPECT_EQ(p.bytProjectType, replace ? 1 : 0);
        EXPECT_EQ(p.bytCodeTypeTP, replace ? 3 : 0);
    }
    own_test::Home home;
    QString text = FixtureText(QStringLiteral("act.xml"));
    text.replace(QStringLiteral("002001004000"), QStringLiteral("999"));
    Servis::project().bytTipTP = 5;
    ASSERT_TRUE(Import(home.Put(QStringLiteral("act.xml"), text)).read);
    EXPECT_EQ(Servis::project().bytTipTP, 0);
}

TEST(OwnKVZone, ZoneDataUsesRestrictionsAndTheSourceDocument) {
    struct Case {
        const char* what;
        bool replace;
    };
    for (const Case c : {Case{"territorial", false}, Case{"territorial", true}, Case{"special", false}, Case{"neither", false}}) {
        own_test::Home home;
        Option("ImportXMLReplace", c.replace ? "1" : "0");
        auto& p = Servis::project();
        QString text = FixtureText(QStringLiteral("kvzone.xml"));
        const QString what = QLatin1String(c.what);
        if (what != QStringLiteral("territorial")) {
            const QString special = what == QStringLiteral("special")
                                        ? S("<SpecialZone><ContentRestrictions>Запрет застройки</ContentRestrictions></SpecialZone>")
                                        : QString();
            text.replace(QRegularExpression(QStringLiteral("<TerritorialZone>.*</TerritorialZone>"),
                                            QRegularExpression::DotMatchesEverythingOption),
                         special);
        }
        ASSERT_TRUE(Import(home.Put(QStringLiteral("zone.xml"), text)).read);
        SCOPED_TRACE(std::string(c.what) + (c.replace ? " replace" : ""));
        ASSERT_EQ(p.collPolygons.Count(), 1) << Names().toStdString();
        const auto z = p.collPolygons(1);
        EXPECT_EQ(z->AccountNumber, QStringLiteral("50.01.2.15"));
        EXPECT_EQ(z->Kind, QStringLiteral("002003002000"));
        EXPECT_EQ(z->NameZone, S("Ж-1"));
        EXPECT_EQ(z->NumberZone, QStringLiteral("15"));
        if (what == QStringLiteral("territorial")) {
            // The main use and its two ancillary uses, converted to the current form.
            for (const char* use : {"Для жилья", "Стоянки", "Связь"})
                EXPECT_TRUE(z->PermittedUses.contains(S(use))) << use << " " << z->PermittedUses.toStdString();
        } else if (what == QStringLiteral("special")) {
            EXPECT_EQ(z->ContentRestrictions, S("Запрет застройки"));
        } else {
            EXPECT_TRUE(z->ContentRestrictions.isEmpty());
        }
        EXPECT_EQ(p.bytProjectType, c.replace ? 3 : 0);
        if (c.replace) {
            EXPECT_EQ(p.bytVisitPurpose, 2);
            EXPECT_EQ(p.bytObjectKP, 1);  // a territorial zone
        }
        const auto docs = Servis::GetDocumentsColl(1);
        ASSERT_EQ(docs.Count(), 1);
        EXPECT_EQ(docs.Item(1)->strCode, QStringLiteral("558214030000"));
        EXPECT_EQ(docs.Item(1)->strNumber, QStringLiteral("KV-2024-17"));
    }
    // Without "Zone" no contour, and still the source document.
    own_test::Home home;
    QString text = FixtureText(QStringLiteral("kvzone.xml"));
    text.remove(QRegularExpression(QStringLiteral("<Zone>.*</Zone>"), QRegularExpression::DotMatchesEverythingOption));
    ASSERT_TRUE(Import(home.Put(QStringLiteral("zone.xml"), text)).read);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 1);
}
