// The older parcel extracts read through detection and the dispatcher, as the import command
// runs them, from hand-written fixtures of each layout.

#include <gtest/gtest.h>

#include <QDir>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/polygon/polygon.h"
#include "model/records/record_lists.h"
#include "model/neighbours/smegnik.h"
#include "platform/xml.h"
#include "registry/import/import_dispatcher.h"
#include "settings/setting_file.h"
#include "support/test_env.h"
#include "import/extract_test_support.h"

namespace {

QString ParcelsFixture(const char* name) {
    return testing_support::SourceDir() + QStringLiteral("/tests/registry/fixtures/older/") + QLatin1String(name);
}

tavXML::ImportResult ParcelsImport(const QString& path) {
    platform::XmlDocument dom;
    bool loaded = false;
    const tavXML::XMLKind found = tavXML::GetXMLKind(path, dom, &loaded);
    return tavXML::ImportRegistryXML(dom, loaded, found, path, false);
}

std::shared_ptr<tavPolygon> ParcelsContour(const QString& name) {
    auto& c = Servis::project().collPolygons;
    return c.Exists(name) ? c(name) : nullptr;
}

QStringList ParcelsNames() {
    QStringList names;
    for (const auto& p : Servis::project().collPolygons) names << p->Name;
    return names;
}

// GEOS's area of the n-th ring (from 1) of the spatial description under the parcel the path
// selects, from the file's own ordinates.
double ParcelsGeosArea(const QString& file, const QString& ringPath) {
    platform::XmlDocument dom;
    dom.load(file);
    QString wkt = QStringLiteral("POLYGON((");
    const QList<platform::XmlNode> ordinates = dom.asNode().selectNodes(ringPath);
    for (qsizetype k = 0; k < ordinates.size(); ++k) {
        if (k) wkt += QStringLiteral(", ");
        wkt += ordinates[k].attribute(QStringLiteral("X")).replace(u',', u'.') + QStringLiteral(" ") +
               ordinates[k].attribute(QStringLiteral("Y")).replace(u',', u'.');
    }
    wkt += QStringLiteral("))");
    return extract_test::GeosArea(wkt);
}

double ParcelsArea(tavPolygon& c) {
    c.KalkMaxMin(true);
    return c.TAVrealAbs();
}

}  // namespace

TEST(OlderExtracts, KvzuGeometryRecordsOwnersAndSubParcels) {
    testing_support::TempHome home;
    auto& d = tavXSD::dicts();
    d.dicGeopointOpred.Dim(2, 2);
    d.dicGeopointOpred(0, 0) = QStringLiteral("Геодезический метод");
    d.dicGeopointOpred(0, 1) = QStringLiteral("692001000000");
    d.dicGeopointOpred(1, 0) = QStringLiteral("Иное");
    d.dicGeopointOpred(1, 1) = QStringLiteral("692005000000");
    const QString path = ParcelsFixture("kvzu.xml");
    const tavXML::ImportResult r = ParcelsImport(path);
    ASSERT_TRUE(r.read);
    EXPECT_EQ(r.skipped, 0);

    // The hole stands before its parcel; both areas are GEOS's of the file's rings.
    const QStringList names = ParcelsNames();
    const qsizetype hole = names.indexOf(QStringLiteral("внутренний контур 50:01:0010101:12 1"));
    const qsizetype parcel = names.indexOf(QStringLiteral("50:01:0010101:12"));
    ASSERT_GE(hole, 0) << names.join(u'|').toStdString();
    ASSERT_GT(parcel, hole);
    auto main = ParcelsContour(QStringLiteral("50:01:0010101:12"));
    auto inner = Servis::project().collPolygons(hole + 1);
    EXPECT_EQ(inner->TipPod, 30);
    ASSERT_EQ(main->objTochki->Count(), 6);
    ASSERT_EQ(inner->objTochki->Count(), 4);
    const QString es = QStringLiteral("//*[local-name()='Parcel'][@CadastralNumber='50:01:0010101:12']/*[local-name()='EntitySpatial']"
                                      "/*[local-name()='SpatialElement'][%1]//*[local-name()='Ordinate']");
    EXPECT_NEAR(ParcelsArea(*main), ParcelsGeosArea(path, es.arg(1)), 0.01);
    EXPECT_NEAR(ParcelsArea(*inner), ParcelsGeosArea(path, es.arg(2)), 0.01);
    EXPECT_DOUBLE_EQ(main->AreaInGKN, 1234.5);
    EXPECT_EQ(main->Kvartal, QStringLiteral("50:01:0010101"));
    // File X 500000, Y 2200000 swapped by default; names from the units (a versioned layout).
    const auto& p1 = main->objTochki->Item(1);
    EXPECT_DOUBLE_EQ(p1->X, 2200000.0);
    EXPECT_DOUBLE_EQ(p1->Y, 500000.0);
    EXPECT_EQ(p1->Name(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(p1->SKP, 0.1);
    EXPECT_DOUBLE_EQ(main->objTochki->Item(3)->SKP, -1);
    EXPECT_EQ(p1->GeopointOpred(), QStringLiteral("Геодезический метод"));
    EXPECT_EQ(main->objTochki->Item(2)->GeopointOpred(), QStringLiteral("999"));  // unknown code kept
    EXPECT_TRUE(main->objTochki->Item(3)->GeopointOpred().isEmpty());
    // Borders: only the one of ring 1 at point 1 counts; ring 2's point 2 is untouched.
    EXPECT_EQ(p1->Gran(), QStringLiteral("по забору"));
    for (qsizetype k = 2; k <= 6; ++k) EXPECT_EQ(main->objTochki->Item(k)->Gran(), QStringLiteral("-")) << k;
    EXPECT_EQ(inner->objTochki->Item(2)->Gran(), QStringLiteral("-"));

    // The record: no encumbrances, so the special note; cost, status and date; the address sentence.
    EXPECT_EQ(main->Harakteristika, QStringLiteral("Граница не установлена"));
    EXPECT_TRUE(main->ETC.contains(QStringLiteral("Кадастровая стоимость: 1234567.89р.")));
    EXPECT_TRUE(main->ETC.contains(QStringLiteral("Дата постановки на учет: 05.06.2012")));
    EXPECT_TRUE(main->ETC.contains(QStringLiteral("Кадастровый инженер: ")));
    EXPECT_EQ(main->AddressObj->Code_OKATO, QStringLiteral("46256000001"));
    EXPECT_EQ(main->AddressObj->Note,
              QStringLiteral("Местоположение установлено относительно ориентира, расположенного в границах участка. "
                             "Почтовый адрес ориентира: Московская обл., д. Липки, 12"));
    EXPECT_EQ(main->LandUse->strIspolz, QStringLiteral("для индивидуального жилищного строительства"));

    // Three owners, three neighbours with the right's share and document.
    const auto& n = Servis::project().collSmegniki;
    ASSERT_EQ(n.Count(), 3);
    EXPECT_EQ(n(1)->Propiska, QStringLiteral("ул. Ленина, 1, тел.123, E-mail: a@b.ru"));
    EXPECT_EQ(n(1)->VidPrava, QStringLiteral("Общая долевая собственность: 1/2"));
    EXPECT_EQ(n(1)->KN, QStringLiteral("50:01:0010101:12"));
    EXPECT_TRUE(n(1)->GZK);
    ASSERT_EQ(n(1)->Documents.Count(), 1);
    EXPECT_EQ(n(1)->Documents(1)->strNumber, QStringLiteral("50-АБ 123"));
    EXPECT_TRUE(n(1)->Name.contains(QStringLiteral("Иванов")));
    EXPECT_TRUE(n(2)->Name.contains(QStringLiteral("Администрация округа")));

    // Sub-parcels: kind 45 with the encumbrance, the "other" type left empty.
    auto s1 = ParcelsContour(QStringLiteral("1"));
    auto s2 = ParcelsContour(QStringLiteral("2"));
    ASSERT_TRUE(s1 && s2) << names.join(u'|').toStdString();
    EXPECT_EQ(s1->TipPod, 45);
    EXPECT_EQ(s1->EncumbranceType, QStringLiteral("022001000000"));
    EXPECT_EQ(s1->AccountNumber, QStringLiteral("50.01.2.3"));
    EXPECT_EQ(s1->Harakteristika, QStringLiteral("Охранная зона ЛЭП"));
    EXPECT_DOUBLE_EQ(s1->Area, 16);
    EXPECT_TRUE(s2->EncumbranceType.isEmpty());
    EXPECT_EQ(s2->AccountNumber, QStringLiteral("50:01-6.7"));

    // The multi-contour parcel: N(1), N(2), area 0, kind 2 under ImportUchType 0.
    for (const char* name : {"50:01:0010101:20(1)", "50:01:0010101:20(2)"}) {
        auto c = ParcelsContour(QLatin1String(name));
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->TipPod, 2);
        EXPECT_EQ(c->Area, 0);
        EXPECT_EQ(c->Obozn2, QLatin1String(name));
    }

    // The extract is a source document; the embedded rights read nothing more.
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs(1)->strCode, QStringLiteral("558214010000"));

    // A second run adds the contours again under new names, no second document, no neighbour twice.
    const qsizetype count = Servis::project().collPolygons.Count();
    ParcelsImport(path);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 2 * count);
    EXPECT_TRUE(ParcelsContour(QStringLiteral("50:01:0010101:12_1")));
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 1);
    EXPECT_EQ(n.Count(), 3);
}

TEST(OlderExtracts, MultiContourKindFollowsTheOption) {
    struct Case {
        const char* option;
        qint32 kind;
    };
    for (const Case c : {Case{"0", 2}, Case{"10", 12}, Case{"15", 15}}) {
        testing_support::TempHome home;
        Servis::ResetState();
        tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportUchType"), QLatin1String(c.option));
        ParcelsImport(ParcelsFixture("vidimus-versioned.xml"));
        for (const char* name : {"50:01:0010103:9(1)", "50:01:0010103:9(2)"}) {
            auto p = ParcelsContour(QLatin1String(name));
            ASSERT_TRUE(p) << name << " " << ParcelsNames().join(u'|').toStdString();
            EXPECT_EQ(p->TipPod, c.kind) << c.option;
        }
    }
}

TEST(OlderExtracts, UnversionedNamesBlocksCodesAndASkippedObject) {
    testing_support::TempHome home;
    auto& d = tavXSD::dicts();
    d.dicEncumbrances.Dim(2, 2);
    d.dicEncumbrances(0, 0) = QStringLiteral("Охранная зона");
    d.dicEncumbrances(0, 1) = QStringLiteral("022001000000");
    d.dicEncumbrances(1, 0) = QStringLiteral("Водоохранная зона");
    d.dicEncumbrances(1, 1) = QStringLiteral("022002000000");
    const tavXML::ImportResult r = ParcelsImport(ParcelsFixture("vidimus-unversioned.xml"));
    // The third parcel has a point without "Y": it is skipped and counted, the others are read.
    EXPECT_EQ(r.skipped, 1);
    const QStringList names = ParcelsNames();
    EXPECT_TRUE(names.contains(QStringLiteral("внутренний контур 50:01:0010101:12 1"))) << names.join(u'|').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("50:01:0010101:16")));
    auto p12 = ParcelsContour(QStringLiteral("50:01:0010101:12"));
    ASSERT_TRUE(p12);
    EXPECT_EQ(p12->KodUch, 5);
    EXPECT_DOUBLE_EQ(p12->AreaInGKN, 0);  // the unversioned area is not under Area/Area
    EXPECT_EQ(p12->Harakteristika, QStringLiteral("Охранная зона. ЛЭП\rВодоохранная зона. Водоохранная зона"));
    // Names by the ordinate's Num_Geopoint; the fixing code becomes the dictionary's "-" row.
    EXPECT_EQ(p12->objTochki->Item(2)->Name(), QStringLiteral("2"));
    EXPECT_EQ(p12->objTochki->Item(2)->MZ(), QStringLiteral("-"));
    auto p15 = ParcelsContour(QStringLiteral("50:01:0010101:15"));
    ASSERT_TRUE(p15) << names.join(u'|').toStdString();
    EXPECT_EQ(p15->Kvartal, QStringLiteral("50:01:0010101"));
    EXPECT_EQ(p15->KodUch, 1);  // 06 gives 1
}

TEST(OlderExtracts, UnifiedLandUseFromItsEntries) {
    testing_support::TempHome home;
    const tavXML::ImportResult r = ParcelsImport(ParcelsFixture("kpzu.xml"));
    EXPECT_EQ(r.skipped, 0);
    const QStringList names = ParcelsNames();
    auto& coll = Servis::project().collPolygons;
    // The parent (kind 3, no description) and the enclosing contour of the two entered parcels.
    std::shared_ptr<tavPolygon> parent, enclosing;
    for (const auto& p : coll) {
        if (p->TipPod != 3) continue;
        if (!parent) parent = p;
        else enclosing = p;
    }
    ASSERT_TRUE(parent && enclosing) << names.join(u'|').toStdString();
    // Entered parcels (kind 0) of the sub-parcels; corners (maxX, minY), (maxX, maxY), (minX, maxY), (minX, minY).
    EXPECT_EQ(ParcelsContour(QStringLiteral("50:01:0010102:6"))->TipPod, 0);
    const auto& e = *enclosing->objTochki;
    ASSERT_EQ(e.Count(), 4);
    const double expect[4][2] = {{2200325, 500300}, {2200325, 500330}, {2200300, 500330}, {2200300, 500300}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e.Item(k + 1)->Name(), QString::number(k + 1));
        EXPECT_DOUBLE_EQ(e.Item(k + 1)->X, expect[k][0]) << k;
        EXPECT_DOUBLE_EQ(e.Item(k + 1)->Y, expect[k][1]) << k;
    }
    EXPECT_DOUBLE_EQ(enclosing->Area, 650);
    // The entries of the composition name the parent; the parent shares the last contour's points.
    qint32 entries = 0;
    for (const auto& p : coll)
        if (p->KodUch == 3 && !p->EZparent.isEmpty()) {
            ++entries;
            EXPECT_EQ(p->EZparent, parent->OboznT(true));
        }
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(parent->objTochki, coll(coll.Count())->objTochki);
    EXPECT_EQ(Servis::GetDocumentsColl(1).Count(), 0);  // this extract has no header
}

TEST(OlderExtracts, ReplaceOptionTakesProjectDataFromTheFirstParcel) {
    for (const bool replace : {false, true}) {
        testing_support::TempHome home;
        Servis::ResetState();
        auto& project = Servis::project();
        project.strClients = QStringLiteral("прежний");
        project.objAddress = std::make_shared<tavAddress>();
        project.objAddress->Note = QStringLiteral("прежний адрес");
        tavXML::SaveSettingXML(QStringLiteral("ImportXML"), QStringLiteral("ImportXMLReplace"),
                               replace ? QStringLiteral("1") : QStringLiteral("0"));
        ParcelsImport(ParcelsFixture("kvzu.xml"));
        if (!replace) {
            EXPECT_EQ(project.strClients, QStringLiteral("прежний"));
            EXPECT_EQ(project.objAddress->Note, QStringLiteral("прежний адрес"));
        } else {
            EXPECT_EQ(project.strClients.split(QChar(13)).size(), 3);
            EXPECT_TRUE(project.objAddress->Note.endsWith(QStringLiteral("Московская обл., д. Липки, 12")));
        }
    }
}

TEST(OlderExtracts, OffspringFirstGivesNoProjectData) {
    testing_support::TempHome home;
    const QString xml = QStringLiteral(
        "<KVZU xmlns:ns3='urn:x/entity-spatial/5'><Parcels>"
        "<OffspringParcel CadastralNumber='50:01:0010101:30'><EntitySpatial><ns3:SpatialElement>"
        "<ns3:SpelementUnit SuNmb='1'><ns3:Ordinate X='1' Y='1'/></ns3:SpelementUnit>"
        "<ns3:SpelementUnit SuNmb='2'><ns3:Ordinate X='1' Y='9'/></ns3:SpelementUnit>"
        "<ns3:SpelementUnit SuNmb='3'><ns3:Ordinate X='9' Y='9'/></ns3:SpelementUnit>"
        "</ns3:SpatialElement></EntitySpatial></OffspringParcel>"
        "<Parcel CadastralNumber='50:01:0010101:31'><Rights><Right><Name>x</Name><Owners><Owner><Person>"
        "<FamilyName>Петров</FamilyName></Person></Owner></Owners></Right></Rights></Parcel>"
        "</Parcels></KVZU>");
    const QString path = home.file(QStringLiteral("offspring.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    f.close();
    ParcelsImport(path);
    EXPECT_TRUE(ParcelsContour(QStringLiteral("50:01:0010101:30")));
    EXPECT_TRUE(Servis::project().collSmegniki.isEmpty());
}
