// The shared element readers of registry XML, on small documents written for each case.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/dictionaries.h"
#include "common/error.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "model/land_use/land_use.h"
#include "model/records/record_lists.h"
#include "registry/import/extract_readers.h"
#include "support/test_env.h"

namespace {

using platform::XmlNode;

struct ReadersDoc {
    platform::XmlDocument dom;
    XmlNode root;
    explicit ReadersDoc(const QString& xml) {
        dom.loadXml(xml);
        root = dom.documentElement();
    }
};

void ReadersWrite(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadersRead(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A project saved at <home>/project/job.tv3 and an extract folder <home>/in holding the XML.
struct ReadersFiles {
    testing_support::TempHome home;
    QString project, folder, xml;
    tavXML::ImportContext context;
    ReadersFiles() {
        project = home.file(QStringLiteral("project/job.tv3"));
        folder = home.file(QStringLiteral("in"));
        xml = folder + QStringLiteral("/extract.xml");
        QDir().mkpath(QFileInfo(project).absolutePath());
        QDir().mkpath(folder);
        Servis::project().strInitDir = project;
        context.strImportPath = xml;
    }
    QString app(const QString& name) const { return QFileInfo(project).absolutePath() + QStringLiteral("/App/") + name; }
    DocumentPtr applied(const QString& name) {
        ReadersDoc d(QStringLiteral("<Document><AppliedFile Name='%1'/></Document>").arg(name.toHtmlEscaped()));
        DocumentPtr doc;
        tavXML::ReadAppliedFile(context, d.root, doc, QStringLiteral("AppliedFile"), 1, true);
        return doc;
    }
};

}  // namespace

TEST(ExtractReaders, AddressTable) {
    struct Case {
        const char* what;
        quint8 kind;
        bool plain, own, addressOnly;
        const char* xml;
        const char* note;      // expected Note
        const char* okato;     // expected Code_OKATO
        const char* postal;    // expected Postal_Code
        bool rf, isAddress;
        const char* districtType;
    };
    const QString defaultType = tavAddress().DistrictType;
    const Case cases[] = {
        {"parcel reads Location/Address", 2, false, false, false,
         "<P><Location><Address><Note>n</Note><Code_OKATO>1</Code_OKATO><Postal_Code>9</Postal_Code></Address></Location><Address><Note>no</Note></Address></P>",
         "n", "1", "9", true, true, nullptr},
        {"building reads Location", 6, false, false, false,
         "<P><Location><Note>b</Note><Address><Note>no</Note></Address></Location></P>", "b", "", "", true, true, nullptr},
        {"addressOnly reads Address", 2, false, false, true, "<P><Address><Note>a</Note></Address></P>", "a", "", "", true, true, nullptr},
        {"newer names", 8, true, false, true,
         "<P><Address><OKATO>7</OKATO><Code_OKATO>x</Code_OKATO><PostalCode>8</PostalCode></Address></P>", "", "7", "8", true, true, nullptr},
        {"another country", 2, false, false, true, "<P><Address><RussianFederation>Казахстан</RussianFederation></Address></P>", "", "", "", false, true, nullptr},
        {"district without type", 2, false, false, true, "<P><Address><District Name='Южный'/></Address></P>", "", "", "", true, true, "="},
        {"district with type", 2, false, false, true, "<P><Address><District Name='Южный' Type='р-н'/></Address></P>", "", "", "", true, true, "р-н"},
        {"a location", 2, false, false, true, "<P><Address AddressOrLocation='2'/></P>", "", "", "", true, false, nullptr},
        {"within bounds", 2, false, false, false, "<P><Location><inBounds>1</inBounds><Address><Note>ул. Мира</Note></Address></Location></P>",
         "Местоположение установлено относительно ориентира, расположенного в границах участка. Почтовый адрес ориентира: ул. Мира",
         "", "", true, true, nullptr},
        {"no number counts as 1", 2, false, false, false, "<P><Location><inBounds>x</inBounds></Location></P>",
         "Местоположение установлено относительно ориентира, расположенного в границах участка. Почтовый адрес ориентира: ", "", "", true, true, nullptr},
        {"outside with elaboration", 2, false, false, false,
         "<P><Location><inBounds>0</inBounds><Elaboration><ReferenceMark>дом</ReferenceMark><Distance>100 м</Distance>"
         "<Direction>север</Direction></Elaboration><Address><Note>ул. Мира</Note></Address></Location></P>",
         "Местоположение установлено относительно ориентира, расположенного за пределами участка. Ориентир дом. "
         "Участок находится примерно в 100 м от ориентира по направлению на север. Почтовый адрес ориентира: ул. Мира",
         "", "", true, true, nullptr},
        {"not defined", 2, false, false, false, "<P><Location><inBounds>2</inBounds><Address><Note>n</Note></Address></Location></P>",
         "n", "", "", true, true, nullptr},
        {"own document: no sentence", 14, false, true, false, "<P><Location><inBounds>1</inBounds><Note>n</Note></Location></P>",
         "n", "", "", true, true, nullptr},
    };
    for (const Case& c : cases) {
        tavXML::ImportContext context;
        context.bytImportKind = c.kind;
        context.blnNamesWithoutUnderscore = c.plain;
        context.blnOwnDocument = c.own;
        ReadersDoc d(QString::fromUtf8(c.xml));
        QString room = QStringLiteral("?");
        const AddressPtr a = tavXML::ReadAddress(context, d.root, c.addressOnly, &room);
        EXPECT_EQ(a->Note, QString::fromUtf8(c.note)) << c.what;
        EXPECT_EQ(a->Code_OKATO, QString::fromUtf8(c.okato)) << c.what;
        EXPECT_EQ(a->Postal_Code, QString::fromUtf8(c.postal)) << c.what;
        EXPECT_EQ(a->RF, c.rf) << c.what;
        EXPECT_EQ(a->IsAddress, c.isAddress) << c.what;
        EXPECT_TRUE(room.isEmpty()) << c.what;
        if (c.districtType) {
            const QString type = QString::fromUtf8(c.districtType);
            EXPECT_EQ(a->DistrictType, type == QStringLiteral("=") ? defaultType : type) << c.what;
        }
    }
    // The room number goes out, not into the record.
    tavXML::ImportContext context;
    ReadersDoc d(QStringLiteral("<P><Address><NumberRoom>12</NumberRoom><Note>n</Note></Address></P>"));
    QString room;
    const AddressPtr a = tavXML::ReadAddress(context, d.root, true, &room);
    EXPECT_EQ(room, QStringLiteral("12"));
    EXPECT_FALSE(a->Save().contains(QStringLiteral("12")));
}

TEST(ExtractReaders, DocumentFields) {
    tavXML::ImportContext context;
    ReadersDoc d(QStringLiteral("<D><Name>Постановление</Name><Number>-</Number><NumberReg>77</NumberReg><Date>2020-01-02T10:00:00</Date>"
                                "<Started>2020-01-01</Started><Duration><Stopped>2021-05-06+03:00</Stopped></Duration>"
                                "<Scale>1:500</Scale></D>"));
    const DocumentPtr doc = tavXML::ReadDocument(context, d.root);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->strCode, QString());
    EXPECT_EQ(doc->strNumber, QStringLiteral("77"));
    EXPECT_EQ(doc->strNumberReg, QStringLiteral("77"));
    EXPECT_EQ(doc->Date1, QDate(2020, 1, 2));
    EXPECT_FALSE(doc->dateStarted.isValid());
    EXPECT_EQ(doc->dateStopped, QDate(2021, 5, 6));
    EXPECT_TRUE(doc->strScale.isEmpty());
    EXPECT_TRUE(doc->strImage.isEmpty());
    EXPECT_FALSE(tavXML::ReadDocument(context, XmlNode()));
    // Dates are the registry's form only.
    for (const char* text : {"05.06.2012", "2012-13-01", "2012-06-05x", ""})
        EXPECT_FALSE(tavXML::ExtractDate(QLatin1String(text)).isValid()) << text;
}

TEST(ExtractReaders, AppliedFileCopiedIntoTheProject) {
    ReadersFiles f;
    ReadersWrite(f.folder + QStringLiteral("/sub/scan.pdf"), "first");
    DocumentPtr doc = f.applied(QStringLiteral("sub\\scan.pdf"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->strImage, QStringLiteral("\\App\\scan.pdf"));
    EXPECT_EQ(ReadersRead(f.app(QStringLiteral("scan.pdf"))), QByteArray("first"));
    // The same content again is the same file; another content under the same name gets a free name.
    EXPECT_EQ(f.applied(QStringLiteral("sub\\scan.pdf"))->strImage, QStringLiteral("\\App\\scan.pdf"));
    ReadersWrite(f.folder + QStringLiteral("/other/scan.pdf"), "second");
    EXPECT_EQ(f.applied(QStringLiteral("other/scan.pdf"))->strImage, QStringLiteral("\\App\\scan_1.pdf"));
    EXPECT_EQ(ReadersRead(f.app(QStringLiteral("scan.pdf"))), QByteArray("first"));
    EXPECT_EQ(ReadersRead(f.app(QStringLiteral("scan_1.pdf"))), QByteArray("second"));
    EXPECT_EQ(f.applied(QStringLiteral("other/scan.pdf"))->strImage, QStringLiteral("\\App\\scan_1.pdf"));
    EXPECT_EQ(QDir(f.app(QString())).entryList(QDir::Files).size(), 2);
    // A never saved project copies nothing.
    Servis::project().strInitDir.clear();
    EXPECT_FALSE(f.applied(QStringLiteral("sub\\scan.pdf")));
}

TEST(ExtractReaders, AppliedFileOutsideTheExtractIsRefused) {
    ReadersFiles f;
    const QString secret = f.home.file(QStringLiteral("secret.pdf"));
    ReadersWrite(secret, "secret");
    ASSERT_TRUE(QFile::link(secret, f.folder + QStringLiteral("/link.pdf")));
    QDir().mkpath(f.folder + QStringLiteral("/dir.pdf"));
    ASSERT_TRUE(QFile::link(f.home.path(), f.folder + QStringLiteral("/up")));
    for (const QString& name : {QStringLiteral("..\\secret.pdf"), QStringLiteral("..\\..\\x.pdf"), secret,
                                QStringLiteral("/etc/passwd"), QStringLiteral("C:\\secret.pdf"), QStringLiteral("link.pdf"),
                                QStringLiteral("dir.pdf"), QStringLiteral("up/secret.pdf"), QStringLiteral("missing.pdf")}) {
        EXPECT_FALSE(f.applied(name)) << name.toStdString();
    }
    EXPECT_FALSE(QDir(f.app(QString())).exists() && !QDir(f.app(QString())).entryList(QDir::Files).isEmpty());
}

TEST(ExtractReaders, AppendixGivesAnImageToAListedDocument) {
    ReadersFiles f;
    ReadersWrite(f.folder + QStringLiteral("/plan.pdf"), "plan");
    ReadersWrite(f.folder + QStringLiteral("/new.pdf"), "new");
    auto listed = std::make_shared<tavDocument>();
    listed->strName = QStringLiteral("План");
    listed->strListov = QStringLiteral("3");
    Servis::AddIshDocument(listed);
    ReadersDoc d(QStringLiteral("<R><Appendix><A><NameAppendix>План</NameAppendix><AppliedFile Name='plan.pdf'/></A>"
                                "<A><NameAppendix>Новый</NameAppendix><AppliedFile Name='new.pdf'/></A>"
                                "<A><NameAppendix>Без файла</NameAppendix><AppliedFile Name='none.pdf'/></A></Appendix></R>"));
    tavXML::ReadAppendix(f.context, d.root);
    const auto docs = Servis::GetDocumentsColl(1);
    ASSERT_EQ(docs.Count(), 2);
    EXPECT_EQ(docs(1)->strImage, QStringLiteral("\\App\\plan.pdf"));
    EXPECT_EQ(docs(1)->strListov, QStringLiteral("1"));
    EXPECT_EQ(docs(2)->strName, QStringLiteral("Новый"));
    EXPECT_FALSE(docs(2)->blnToIsh);
}

TEST(ExtractReaders, CategoryByCode) {
    auto& table = Servis::settings().arrKatZemli;
    table.Dim(3, 5);
    table(0, 4) = QStringLiteral("003001000000");
    table(1, 4) = QStringLiteral("003002000000");
    table(2, 4) = QStringLiteral("003003000000");
    tavXML::ImportContext older, newer;
    newer.blnNamesWithoutUnderscore = true;
    ReadersDoc a(QStringLiteral("<P><Category Category='003002000000'/></P>"));
    ReadersDoc b(QStringLiteral("<P><Category>003002000000</Category></P>"));
    tavPolygon p1, p2;
    tavXML::ReadCategory(older, a.root, &p1);
    tavXML::ReadCategory(newer, b.root, &p2);
    EXPECT_EQ(p1.Zemli, 1);
    EXPECT_EQ(p2.Zemli, 1);
    EXPECT_TRUE(p1.IsUtilization);
    tavXML::ReadCategory(older, a.root, nullptr);
    EXPECT_EQ(Servis::project().bytZemli, 1);
    // Row 0 and an unknown code both answer 0; only the first changes anything.
    tavPolygon p3, p4;
    EXPECT_EQ(Servis::SetCategoryByCode(QStringLiteral("003001000000"), &p3), 0);
    EXPECT_EQ(p3.Zemli, 0);
    EXPECT_EQ(Servis::SetCategoryByCode(QStringLiteral("009"), &p4), 0);
    EXPECT_EQ(p4.Zemli, -1);
    EXPECT_FALSE(p4.IsUtilization);
    EXPECT_EQ(Servis::SetCategoryByCode(QStringLiteral("-"), &p4), 0);
    // A table of more than 255 rows is read to its end.
    table.Dim(300, 5);
    table(299, 4) = QStringLiteral("late");
    EXPECT_EQ(Servis::SetCategoryByCode(QStringLiteral("late"), &p4), 299);
}

TEST(ExtractReaders, PermittedUseCostAndState) {
    auto& d = tavXSD::dicts();
    d.dicStates.Dim(1, 2);
    d.dicStates(0, 0) = QStringLiteral("Ранее учтенный");
    d.dicStates(0, 1) = QStringLiteral("06");
    tavXML::ImportContext context;
    ReadersDoc x(QStringLiteral("<Root><P State='07' DateCreated='2012-06-05'><Utilization Kind='1' ByDoc='для дома'/>"
                                "<LandUse LandUse='130'/><CadastralCost Value='1234567.89'/></P>"
                                "<Contractors><Contractor><FamilyName>Петров</FamilyName></Contractor></Contractors></Root>"));
    context.strRootName = QStringLiteral("Root");
    const XmlNode p = x.root.firstChildElement();
    tavPolygon c;
    tavXML::ReadPermittedUse(context, p, &c);
    EXPECT_EQ(c.LandUse->strIspolz, QStringLiteral("для дома"));
    EXPECT_EQ(c.LandUse->bytUtilizationAllowedUse, 0);  // "Utilization" hides "LandUse"
    tavXML::ReadCostAndState(context, p, c);
    tavXML::ReadCostAndState(context, p, c);
    const QStringList lines = c.ETC.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.count(QStringLiteral("Кадастровая стоимость: 1234567.89р.")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("Статус участка: 07")), 2);  // an unknown status stays its code
    EXPECT_EQ(lines.count(QStringLiteral("Дата постановки на учет: 05.06.2012")), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("Кадастровый инженер")).size(), 1);
}

TEST(ExtractReaders, WallsKeepTheirCodes) {
    auto& d = tavXSD::dicts();
    d.dicWall.Dim(2, 2);
    d.dicWall(0, 0) = QStringLiteral("Кирпичные");
    d.dicWall(0, 1) = QStringLiteral("01");
    d.dicWall(1, 0) = QStringLiteral("Деревянные");
    d.dicWall(1, 1) = QStringLiteral("02");
    tavXML::ImportContext context;
    ReadersDoc x(QStringLiteral("<B><Elements_Construct><M Wall='02'/><M Wall='099'/><M/></Elements_Construct></B>"));
    tavPolygon c;
    tavXML::ReadWalls(context, x.root, c);
    EXPECT_EQ(c.Wall, QStringLiteral("Деревянные\r099"));
}

TEST(ExtractReaders, OwnersAsCustomersAndNeighbours) {
    tavXML::ImportContext context;
    context.blnNamesWithoutUnderscore = true;
    ReadersDoc x(QStringLiteral(
        "<Parcel CadastralNumber='50:01:1:1'><Rights>"
        "<Right><Name>Собственность</Name><Owners>"
        "<Owner><Person><FamilyName>Иванов</FamilyName><SNILS>12345678901</SNILS></Person></Owner>"
        "<Owner><Governance><Name>Администрация</Name><INN>500</INN></Governance></Owner>"
        "<Owner><Something/></Owner></Owners><ShareText>весь</ShareText></Right>"
        "<Right><Name>Аренда</Name><Owners><Owner><Organization><Name>ООО Ромашка</Name></Organization></Owner></Owners></Right>"
        "</Rights></Parcel>"));
    const QList<XmlNode> owners = x.root.selectNodes(QStringLiteral("Rights/Right/Owners/Owner"));
    const ClientPtr person = tavXML::ReadPerson(context, owners[0], false);
    EXPECT_EQ(person->ClientType, 0);
    EXPECT_EQ(person->SNILS, QStringLiteral("123-456-789 01"));
    const ClientPtr body = tavXML::ReadPerson(context, owners[1], false);
    EXPECT_EQ(body->ClientType, 2);
    EXPECT_EQ(body->INN, QStringLiteral("500"));
    const ClientPtr unknown = tavXML::ReadPerson(context, owners[2], false);
    EXPECT_EQ(unknown->ClientType, 3);
    EXPECT_EQ(unknown->Name, QStringLiteral("-"));
    EXPECT_EQ(unknown->Country, QStringLiteral("-"));
    EXPECT_EQ(tavXML::ReadOwnersAsClients(context, x.root).split(QChar(13)).size(), 4);

    tavXML::ReadOwnersAsNeighbours(context, x.root, false, false);
    const auto& n = Servis::project().collSmegniki;
    ASSERT_EQ(n.Count(), 4);
    EXPECT_EQ(n(1)->VidPrava, QStringLiteral("Собственность: весь"));
    EXPECT_EQ(n(4)->VidPrava, QStringLiteral("Аренда"));
    // Read again: nothing equal is added twice.
    tavXML::ReadOwnersAsNeighbours(context, x.root, false, false);
    EXPECT_EQ(n.Count(), 4);
    // A territory plan gives one record, of the first right.
    Servis::project().collSmegniki.Clear();
    tavXML::ImportContext plan;
    tavXML::ReadOwnersAsNeighbours(plan, x.root, true, false);
    ASSERT_EQ(n.Count(), 1);
    EXPECT_EQ(n(1)->VidPrava, QStringLiteral("Собственность"));
    EXPECT_EQ(n(1)->Name, QStringLiteral("-"));
}

TEST(ExtractReaders, AddSmegnikUniqueComparesFourFieldsExactly) {
    tavXML::ImportContext context;
    auto make = [](const char* kn, const char* name) {
        auto s = std::make_shared<tavSmegnik>();
        s->KN = QLatin1String(kn);
        s->Name = QString::fromUtf8(name);
        return s;
    };
    EXPECT_TRUE(tavXML::AddSmegnikUnique(context, make("1", "Иванов")));
    auto same = make("1", "Иванов");
    same->Email = QStringLiteral("other");
    EXPECT_FALSE(tavXML::AddSmegnikUnique(context, same));
    EXPECT_TRUE(tavXML::AddSmegnikUnique(context, make("1", "иванов")));
    // A neighbour added elsewhere between two calls is seen.
    Servis::project().collSmegniki.Add(make("2", "Петров"));
    EXPECT_FALSE(tavXML::AddSmegnikUnique(context, make("2", "Петров")));
    EXPECT_EQ(Servis::project().collSmegniki.Count(), 3);
}

TEST(ExtractReaders, BuildingRingsCirclesLinesAndLevels) {
    tavXML::ImportContext context;
    context.bytImportKind = 6;  // a building extract
    ReadersDoc x(QStringLiteral(
        "<B><Entity_Spatial>"
        "<Spatial_Element Underground='1'><U><Ordinate X='10' Y='20' Num_Geopoint='1'/><R>2.5</R></U></Spatial_Element>"
        "</Entity_Spatial></B>"));
    auto circle = tavXML::ReadEntitySpatial(context, x.root);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->TipPod, 90);
    EXPECT_DOUBLE_EQ(circle->r, 2.5);
    EXPECT_EQ(circle->Underground, 2);
    struct Case {
        const char* underground;
        quint8 expected;
    };
    for (const Case c : {Case{"0", 0}, Case{"1", 2}, Case{"2", 1}, Case{"5", 0}}) {
        ReadersDoc y(QStringLiteral("<B><Entity_Spatial><Spatial_Element Underground='%1'>"
                                    "<U><Ordinate X='0' Y='0'/></U><U><Ordinate X='0' Y='5'/></U><U><Ordinate X='5' Y='5'/></U>"
                                    "</Spatial_Element></Entity_Spatial></B>").arg(QLatin1String(c.underground)));
        auto line = tavXML::ReadEntitySpatial(context, y.root);
        ASSERT_TRUE(line) << c.underground;
        EXPECT_EQ(line->TipPod, 80) << c.underground;  // an open ring is a line
        EXPECT_EQ(line->Underground, c.expected) << c.underground;
        EXPECT_EQ(line->objTochki->Count(), 3) << c.underground;
    }
}

TEST(ExtractReaders, RingsSwapAndTheCoordinateOption) {
    tavXML::ImportContext context;
    context.bytImportKind = 2;
    const QString xml = QStringLiteral(
        "<P CadastralNumber='50:01:1:5'><Entity_Spatial>"
        "<Spatial_Element><U><Ordinate X='100' Y='200'/></U><U><Ordinate X='100' Y='201'/></U><U><Ordinate X='101' Y='201'/></U></Spatial_Element>"
        "<Spatial_Element><U><Ordinate X='0' Y='0'/></U><U><Ordinate X='0' Y='50'/></U><U><Ordinate X='50' Y='50'/></U><U><Ordinate X='0' Y='0'/></U></Spatial_Element>"
        "</Entity_Spatial></P>");
    ReadersDoc x(xml);
    QString out;
    auto main = tavXML::ReadEntitySpatial(context, x.root, {}, &out);
    ASSERT_TRUE(main);
    // The larger second ring became the outer boundary; the small one is the hole in the project.
    EXPECT_EQ(main->objTochki->Count(), 3);
    EXPECT_DOUBLE_EQ(main->objTochki->Item(2)->X, 50);
    auto& coll = Servis::project().collPolygons;
    ASSERT_EQ(coll.Count(), 1);
    EXPECT_DOUBLE_EQ(coll(1)->objTochki->Item(1)->X, 200);
    EXPECT_DOUBLE_EQ(coll(1)->objTochki->Item(1)->Y, 100);
    EXPECT_EQ(out, main->OboznT(true));
    Servis::settings().blnXtoYxml = false;
    ASSERT_TRUE(tavXML::ReadEntitySpatial(context, x.root));
    EXPECT_DOUBLE_EQ(coll(2)->objTochki->Item(1)->X, 100);
    EXPECT_DOUBLE_EQ(coll(2)->objTochki->Item(1)->Y, 200);
    // No description and no placeholders: no contour, the number comes back.
    ReadersDoc none(QStringLiteral("<P CadastralNumber='50:01:1:6'/>"));
    EXPECT_FALSE(tavXML::ReadEntitySpatial(context, none.root, {}, &out));
    EXPECT_EQ(out, QStringLiteral("50:01:1:6"));
}

TEST(ExtractReaders, BadOrdinatesFailTheirObject) {
    tavXML::ImportContext context;
    context.bytImportKind = 2;
    for (const char* ordinate : {"X='1'", "Y='1'", "X='1' Y='abc'", "X='' Y='2'", "X='1e300' Y='2'"}) {
        ReadersDoc x(QStringLiteral("<P><Entity_Spatial><Spatial_Element><U><Ordinate X='0' Y='0'/></U>"
                                    "<U><Ordinate %1/></U></Spatial_Element></Entity_Spatial></P>").arg(QLatin1String(ordinate)));
        EXPECT_THROW(tavXML::ReadEntitySpatial(context, x.root), AppError) << ordinate;
    }
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
}

TEST(ExtractReaders, RealtyKeyParameterAndNumberLists) {
    auto& d = tavXSD::dicts();
    d.dicTypeParameter.Dim(2, 2);
    d.dicTypeParameter(0, 0) = QStringLiteral("Площадь");
    d.dicTypeParameter(0, 1) = QStringLiteral("05");
    d.dicTypeParameter(1, 0) = QStringLiteral("Протяженность");
    d.dicTypeParameter(1, 1) = QStringLiteral("03");
    tavXML::ImportContext context;
    context.bytImportKind = 6;
    ReadersDoc with(QStringLiteral("<O CadastralNumber='50:01:1:9'><Area>99</Area><KeyParameters><KeyParameter Type='03' Value='12.5'/></KeyParameters></O>"));
    ReadersDoc without(QStringLiteral("<O CadastralNumber='50:01:1:10'><Area>abc</Area></O>"));
    tavXML::RecordArgs realty;
    realty.realty = true;
    tavPolygon a, b;
    tavXML::ReadParcelRecord(context, with.root, a, realty);
    tavXML::ReadParcelRecord(context, without.root, b, realty);
    EXPECT_DOUBLE_EQ(a.Area, 12.5);
    EXPECT_EQ(a.Key_Parameter_Type, QStringLiteral("03"));
    EXPECT_EQ(b.Key_Parameter_Type, QStringLiteral("05"));
    EXPECT_DOUBLE_EQ(b.Area, 0);  // an area that is no number is left as it was
    EXPECT_TRUE(b.KeyParameters.startsWith(QStringLiteral("Площадь\t"))) << b.KeyParameters.toStdString();

    ReadersDoc list(QStringLiteral("<P><PrevCadastralNumbers><N>1</N><Documents><D>x</D></Documents><N>2</N></PrevCadastralNumbers>"
                                   "<Old_Numbers><OldNumber Type='02' Number='77'/><OldNumber/></Old_Numbers></P>"));
    EXPECT_EQ(tavXML::ReadNumberList(context, list.root, QStringLiteral("PrevCadastralNumbers")), QStringLiteral("1\r2"));
    EXPECT_EQ(tavXML::ReadNumberList(context, list.root, QStringLiteral("Missing")), QString());
    EXPECT_EQ(tavImportEGRN::GetListValues(list.root, QStringLiteral("PrevCadastralNumbers"), QStringLiteral("-")),
              (QStringList{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("2")}));
    EXPECT_TRUE(tavImportEGRN::GetListValues(list.root, QStringLiteral("None"), QStringLiteral("-")).isEmpty());
    const QString old = tavXML::ReadOldNumbers(context, list.root, QStringLiteral("Old_Numbers"));
    EXPECT_TRUE(old.startsWith(QStringLiteral("02\t77"))) << old.toStdString();
}

TEST(ExtractReaders, ParcelCodeTable) {
    struct Case {
        const char* name;
        quint8 kodUch;
        const char* parent;
    };
    for (const Case c : {Case{"05", 5, ""}, Case{"06", 1, ""}, Case{"04", 4, "50:01:1:1"}, Case{"zz", 1, ""}}) {
        tavXML::ImportContext context;
        context.bytImportKind = 2;
        ReadersDoc x(QStringLiteral("<P CadastralNumber='50:01:1:7'><Name>%1</Name><ParentCadastralNumbers>50:01:1:1"
                                    "</ParentCadastralNumbers></P>").arg(QLatin1String(c.name)));
        tavPolygon p;
        tavXML::ReadParcelRecord(context, x.root, p, {});
        EXPECT_EQ(p.KodUch, c.kodUch) << c.name;
        EXPECT_EQ(p.EZparent, QLatin1String(c.parent)) << c.name;
        EXPECT_EQ(p.Name, QStringLiteral("50:01:1:7")) << c.name;
    }
}

TEST(ExtractReaders, UniqueNamesAsTheSequentialSearchGivesThem) {
    auto& coll = Servis::project().collPolygons;
    for (const char* name : {"1", "1_2"}) {
        auto p = std::make_shared<tavPolygon>();
        p->Name = QLatin1String(name);
        coll.Add(p, p->Name);
    }
    tavXML::ImportContext context;
    QStringList names;
    for (int k = 0; k < 3; ++k) {
        auto p = std::make_shared<tavPolygon>();
        p->Name = QStringLiteral("1");
        tavXML::UniqueImportName(context, *p, 1, true);
        EXPECT_EQ(p->Obozn2, QStringLiteral("1"));
        coll.Add(p, p->Name);
        names << p->Name;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("1_1"), QStringLiteral("1_3"), QStringLiteral("1_4")}));
}

TEST(ExtractReaders, PathsFindWhatXPathFinds) {
    // Plain paths are walked without XPath: the same node in document order, prefixes and
    // names with "-" and "." included; any other path still goes to XPath.
    ReadersDoc d(QStringLiteral("<r xmlns='urn:d' xmlns:p='urn:p'><a><c>1</c></a><a><b>2</b><b>3</b></a>"
                                "<p:a><p:b>4</p:b></p:a><a-b.c>5</a-b.c><d><e/></d><d><e><f>6</f></e></d></r>"));
    const std::pair<const char*, const char*> cases[] = {
        {"a/b", "2"},   {"a/c", "1"},      {"p:a/p:b", "4"}, {"a-b.c", "5"}, {"d/e/f", "6"}, {"x", nullptr},
        {"a/b/z", nullptr}, {"b", nullptr}, {"a/", nullptr}, {"a[2]/b", "2"}, {"a/b[2]", "3"}, {".//f", "6"},
        {"*/p:b", "4"}, {"a[c]/c", "1"},
    };
    for (const auto& [path, text] : cases) {
        const QString p = QLatin1String(path);
        const XmlNode found = tavXML::ExtractNode(d.root, p);
        EXPECT_EQ(found.isNull(), text == nullptr) << path;
        if (text) { EXPECT_EQ(found.text(), QLatin1String(text)) << path; }
        XmlNode oracle;
        try {
            oracle = d.root.selectSingleNode(p);
        } catch (const AppError&) {
        }
        EXPECT_TRUE(found == oracle) << path;
    }
    // From the document: its element is the first step.
    EXPECT_EQ(tavXML::ExtractNode(d.dom.asNode(), QStringLiteral("r/d/e/f")).text(), QStringLiteral("6"));
    EXPECT_TRUE(tavXML::ExtractNode(XmlNode(), QStringLiteral("a")).isNull());
}
