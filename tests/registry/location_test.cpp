#include <gtest/gtest.h>

#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_validation.h"
#include "support/skeleton.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

// An address of region 50 with its codes and a street address down to the apartment.
tavAddress LocationFull() {
    tavAddress a;
    a.FIAS = QStringLiteral("0c5b2444-70a0-4932-980c-b4dc0d3f02b5");
    a.Code_OKATO = QStringLiteral("46000000000");
    a.Code_KLADR = QStringLiteral("5000000000000");
    a.OKTMO = QStringLiteral("46000000");
    a.Postal_Code = QStringLiteral("143000");
    a.Region = QStringLiteral("50");
    a.DistrictType = QStringLiteral("р-н");
    a.DistrictName = QStringLiteral("Одинцовский");
    a.Urban_DistrictType = QStringLiteral("г.о.");
    a.Urban_DistrictName = QStringLiteral("Одинцовский");
    a.LocalityType = QStringLiteral("д");
    a.LocalityName = QStringLiteral("Ивановка");
    a.StreetType = QStringLiteral("ул");
    a.StreetName = QStringLiteral("Садовая");
    a.Level1Type = QStringLiteral("д");
    a.Level1Name = QStringLiteral("5");
    a.Other = QStringLiteral("участок у реки");
    a.Note = QStringLiteral("Московская область, Одинцовский район, деревня Ивановка, улица Садовая, дом 5");
    return a;
}

tavAddress LocationEmpty() {
    tavAddress a;
    a.Region.clear();
    a.RF = false;
    return a;
}

class LocationWriter : public testing::Test {
protected:
    void SetUp() override {
        Servis::project().bytProjectType = 0;
        Servis::settings().bytVersionSchema = 6;
        root_ = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Parcel")));
    }
    // Writes the address as "Address" under a new parent and answers that parent.
    XmlNode Write(const tavAddress& address, ExportContext& context, QString prefix = QString(), bool isShort = false,
                  bool isPropiska = false, bool isParcel = true) {
        const XmlNode parent = XmlNode(root_).appendElement(QStringLiteral("Object"));
        context.Location(address, parent, QStringLiteral("12"), QStringLiteral("Address"), prefix, QString(), isParcel,
                         isShort, isPropiska, false);
        return parent;
    }
    platform::XmlDocument doc_;
    XmlNode root_;
};

}  // namespace

TEST_F(LocationWriter, FullAddressValidInTheBoundaryPlan) {
    Skeleton mp(QStringLiteral("mp08-formed"));
    ExportContext context;
    const tavAddress address = LocationFull();
    mp.Write(QStringLiteral("Package/FormParcels/NewParcel/Address"), [&](const XmlNode& parcel) {
        QString prefix;
        context.Location(address, parcel, QStringLiteral(":ЗУ1"), QStringLiteral("Address"), prefix, QString(), true,
                         false, false, false);
    });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    const QString a = QStringLiteral("Package/FormParcels/NewParcel/Address");
    EXPECT_EQ(mp.Value(a + QStringLiteral("/PostalCode")), QStringLiteral("143000"));
    EXPECT_EQ(mp.Value(a + QStringLiteral("/UrbanDistrict/@Name")), QStringLiteral("Одинцовский"));
    EXPECT_EQ(mp.Value(a + QStringLiteral("/Level1/@Value")), QStringLiteral("5"));
    EXPECT_EQ(mp.Value(a + QStringLiteral("/@AddressOrLocation")), QStringLiteral("1"));
    EXPECT_TRUE(context.strZamech.isEmpty()) << context.strZamech.toStdString();
}

TEST_F(LocationWriter, RemarksAndLeftOutValues) {
    struct Case {
        const char* what;
        std::function<void(tavAddress&)> change;
        const char* path;      // relative to Address
        const char* expected;  // its text; nullptr: no such node
        const char* remark;    // nullptr: none
    };
    const Case cases[] = {
        {"postal code of 5", [](tavAddress& a) { a.Postal_Code = QStringLiteral("14300"); }, "PostalCode", "",
         "Почтовый индекс адреса 12 должен содержать 6 символов\r\n"},
        {"postal code of 7 is cut and reported", [](tavAddress& a) { a.Postal_Code = QStringLiteral("1430001"); },
         "PostalCode", "143000", "Почтовый индекс адреса 12 должен содержать 6 символов\r\n"},
        {"region of one character", [](tavAddress& a) { a.Region = QStringLiteral("5"); }, "Region", "",
         "Не выбран регион в адресе 12\r\n"},
        {"level with a type but no name", [](tavAddress& a) { a.StreetName.clear(); }, "Street", nullptr, nullptr},
        {"level with a name but no type", [](tavAddress& a) { a.DistrictType.clear(); }, "District", nullptr, nullptr},
        {"FIAS \"-\"", [](tavAddress& a) { a.FIAS = QStringLiteral("-"); }, "FIAS", nullptr, nullptr},
        {"no KLADR", [](tavAddress& a) { a.Code_KLADR.clear(); }, "KLADR", nullptr,
         "Не заполнен код КЛАДР в адресе 12: документ не пройдёт проверку по XML-схеме\r\n"},
    };
    for (const Case& c : cases) {
        tavAddress address = LocationFull();
        c.change(address);
        ExportContext context;
        const XmlNode parent = Write(address, context);
        const XmlNode node = parent.selectSingleNode(QStringLiteral("Address/") + QString::fromUtf8(c.path));
        if (c.expected)
            EXPECT_EQ(node.isNull() ? QStringLiteral("<none>") : node.text(), QString::fromUtf8(c.expected)) << c.what;
        else
            EXPECT_TRUE(node.isNull()) << c.what;
        EXPECT_EQ(context.strZamech, c.remark ? QString::fromUtf8(c.remark) : QString()) << c.what;
    }
}

TEST_F(LocationWriter, ShortEmptyPrefixedAndResidenceForms) {
    ExportContext context;
    XmlNode parent = Write(LocationFull(), context, QString(), true);
    QStringList names;
    for (const XmlNode& child : parent.firstChildElement().childElements()) names.append(child.name());
    EXPECT_EQ(names.last(), QStringLiteral("Locality"));
    EXPECT_FALSE(names.contains(QStringLiteral("Street")) || names.contains(QStringLiteral("Note")));
    EXPECT_FALSE(parent.firstChildElement().hasAttribute(QStringLiteral("AddressOrLocation")));

    // An empty address: an empty element, none in a technical plan; the remark both times.
    ASSERT_TRUE(LocationEmpty().IsEmpty());
    ExportContext empty;
    parent = Write(LocationEmpty(), empty);
    EXPECT_EQ(parent.selectNodes(QStringLiteral("Address")).size(), 1);
    EXPECT_FALSE(parent.firstChildElement().hasChildNodes());
    Servis::project().bytProjectType = 1;
    parent = Write(LocationEmpty(), empty);
    EXPECT_EQ(parent.selectNodes(QStringLiteral("Address")).size(), 0);
    EXPECT_EQ(empty.strZamech, QStringLiteral("Не установлен адрес 12: документ не пройдёт проверку по XML-схеме\r\nНе установлен адрес 12: документ не пройдёт проверку по XML-схеме\r\n"));
    Servis::project().bytProjectType = 0;

    // The caller's prefix, and the default that an empty prefix variable receives.
    ExportContext prefixed;
    parent = Write(LocationFull(), prefixed, QStringLiteral("adrInp6:"));
    EXPECT_EQ(parent.selectNodes(QStringLiteral("Address/adrInp6:UrbanDistrict")).size(), 1);
    prefixed.strNsAdrInp = QStringLiteral("adrInp6:");
    QString variable;
    prefixed.Location(LocationFull(), XmlNode(root_).appendElement(QStringLiteral("Object")), QStringLiteral("12"),
                      QStringLiteral("Address"), variable);
    EXPECT_EQ(variable, QStringLiteral("adrInp6:"));

    // A customer's residence in the newest boundary plan: no note, no kind of address.
    ExportContext residence;
    parent = Write(LocationFull(), residence, QString(), false, true, false);
    EXPECT_EQ(parent.selectNodes(QStringLiteral("Address/Note")).size(), 0);
    EXPECT_FALSE(parent.firstChildElement().hasAttribute(QStringLiteral("AddressOrLocation")));
    EXPECT_EQ(parent.selectNodes(QStringLiteral("Address/Other")).size(), 1);
}

// An address without its KLADR code: the remark says the document will not pass the check, and
// the check's verdict says in words what is missing before the element it stopped at (OKTMO
// here, with or without OKATO before it).
TEST_F(LocationWriter, AMissingKladrIsNamedByTheRemarkAndTheVerdict) {
    registry_testing::RegistryXsdHome home;
    ASSERT_TRUE(home.linked());
    for (const bool okato : {true, false}) {
        SCOPED_TRACE(okato);
        tavAddress address = LocationFull();
        address.Code_KLADR.clear();
        address.FIAS.clear();
        if (!okato) address.Code_OKATO.clear();
        ExportContext context;
        Skeleton mp(QStringLiteral("mp08-formed"));
        mp.Write(QStringLiteral("Package/FormParcels/NewParcel/Address"), [&](const XmlNode& parcel) {
            QString prefix;
            context.Location(address, parcel, QStringLiteral(":ЗУ1"), QStringLiteral("Address"), prefix, QString(), true,
                             false, false, false);
        });
        EXPECT_EQ(context.strZamech, QStringLiteral("Не заполнен код КЛАДР в адресе :ЗУ1: документ не пройдёт "
                                                    "проверку по XML-схеме\r\n"));
        EXPECT_FALSE(mp.Valid(registry_testing::kMp08));
        const QString file = home.file(QStringLiteral("kladr.xml"));
        ASSERT_TRUE(mp.document().save(file));
        const tavXSD::SchemaVerdict verdict = tavXSD::ValidateFile(file, QString::fromLatin1(registry_testing::kMp08));
        ASSERT_FALSE(verdict.valid);
        EXPECT_TRUE(verdict.element.endsWith(QStringLiteral("/Address/OKTMO"))) << verdict.element.toStdString();
        const QString text = tavXSD::SchemaVerdictText(verdict);
        EXPECT_TRUE(text.contains(QStringLiteral(": нет элемента KLADR (или FIAS, OKATO) перед OKTMO.\r\n")))
            << text.toStdString();
    }
    // The message of a prefixed address (a map-plan's) reads the same.
    tavXSD::SchemaVerdict prefixed;
    prefixed.code = 1871;
    prefixed.reason = QStringLiteral("строка 4: Element '{urn://x-artefacts-rosreestr-ru/commons/complex-types/"
                                     "address-input/6.0.1}OKTMO': This element is not expected. Expected is ( "
                                     "{urn://x-artefacts-rosreestr-ru/commons/complex-types/address-input/6.0.1}KLADR ).");
    EXPECT_TRUE(tavXSD::SchemaVerdictText(prefixed).contains(QStringLiteral("нет элемента KLADR (или FIAS, OKATO) перед OKTMO")));
    // Another element expected there keeps the general words.
    prefixed.reason = QStringLiteral("строка 4: Element 'Region': This element is not expected. Expected is ( KLADRX ).");
    EXPECT_TRUE(tavXSD::SchemaVerdictText(prefixed).contains(QStringLiteral("вложенные элементы не те")));
}
