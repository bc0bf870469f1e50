#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/records/document.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "settings/xsd_dictionaries.h"
#include "support/skeleton.h"
#include "support/test_env.h"

using platform::XmlNode;
using registry_testing::Skeleton;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Project kinds the document writer tells apart.
enum class DocsKind { BoundaryPlan, TechnicalPlan, InspectionAct, MapPlanZone, MapPlanBoundary, Complex };

class Documents : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Use(DocsKind::BoundaryPlan);
        Servis::settings().blnSetGUIDasNumberKP = false;
        Servis::settings().blnNotChangeFileName = false;
        tavXSD::LoadDictionaries();
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("out/App"))));
        context_.strDirXMLfull = dir_.filePath(QStringLiteral("out"));
        context_.strGUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
        context_.signer = [](const QString&, tavSignature::CertificateRef&, bool& checkName, const QString&,
                             const QString&, bool&, bool, QString&) {
            checkName = false;
            return true;
        };
        root_ = doc_.setDocumentElement(doc_.createElement(QStringLiteral("Root")));
    }
    void TearDown() override { Use(DocsKind::BoundaryPlan); }
    static void Use(DocsKind kind) {
        Servis::Project& p = Servis::project();
        p.bytProjectType = 0;
        p.bytCodeTypeTP = 0;
        p.bytTipTP = 0;
        p.bytObjectKP = 0;
        p.blnIsMapPlan = true;
        Servis::startup().bytStatusXML = 0;
        Servis::settings().bytVersionSchema = 6;
        Servis::settings().bytVersionSchemaTP = 2;
        switch (kind) {
        case DocsKind::BoundaryPlan: break;
        case DocsKind::TechnicalPlan: p.bytProjectType = 1; break;
        case DocsKind::InspectionAct:
            p.bytProjectType = 1;
            p.bytCodeTypeTP = 3;
            break;
        case DocsKind::MapPlanZone: p.bytProjectType = 3; break;
        case DocsKind::MapPlanBoundary:
            p.bytProjectType = 3;
            p.bytObjectKP = 4;
            break;
        case DocsKind::Complex: p.bytProjectType = 4; break;
        }
        tavXSD::SelectDocumentsDictionary();
    }
    QString Source(const QString& name) {
        const QString path = dir_.filePath(name);
        testing_support::WriteBytes(path, "image");
        return path;
    }
    static tavDocument Doc(const char* code = "558101010000", const char* name = "Постановление",
                           const char* number = "12", QDate date = QDate(2024, 1, 15)) {
        tavDocument d;
        d.strCode = S(code);
        d.strName = S(name);
        d.strNumber = S(number);
        d.Date1 = date;
        d.strIssueOrgan = S("Администрация");
        return d;
    }
    XmlNode Write(const tavDocument& d, const ExportContext::DocumentOptions& o = ExportContext::DocumentOptions()) {
        const XmlNode parent = root_.appendElement(QStringLiteral("Parent"));
        context_.Document(d, parent, o);
        return parent.firstChildElement();
    }
    static QString Child(const XmlNode& e, const QString& name) {
        const XmlNode c = e.firstChildElement(name);
        return c.isNull() ? QStringLiteral("<none>") : c.text();
    }
    QStringList Remarks() const { return context_.strZamech.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    registry_testing::RegistryXsdHome home_;
    QTemporaryDir dir_;
    ExportContext context_;
    platform::XmlDocument doc_;
    XmlNode root_;
};

const QString kOther = QStringLiteral("558502029900");

}  // namespace

TEST_F(Documents, MapPlanCodesTheSchemaDoesNotKnow) {
    struct Case {
        DocsKind kind;
        bool forDeclaration;
        const char* code;
        bool remark;
    } cases[] = {
        {DocsKind::MapPlanZone, false, "558502029900", true},
        {DocsKind::MapPlanZone, true, "558267000000", false},
        {DocsKind::MapPlanBoundary, true, "558502029900", false},
        {DocsKind::BoundaryPlan, false, "558267000000", false},
    };
    for (const Case& c : cases) {
        Use(c.kind);
        context_.strZamech.clear();
        ExportContext::DocumentOptions o;
        o.forDeclaration = c.forDeclaration;
        const XmlNode e = Write(Doc("558267000000", "Акт"), o);
        EXPECT_EQ(Child(e, QStringLiteral("CodeDocument")), S(c.code)) << int(c.kind);
        EXPECT_EQ(context_.strZamech.contains(
                      S("Код документа: 'Акт' не предусмотрен схемой MapPlan и заменен на 'Иной документ'")),
                  c.remark)
            << int(c.kind);
    }
}

TEST_F(Documents, NamesNumbersAndTheirLimits) {
    // No name: the kind's text; a kind not in the dictionary: no Name at all.
    bool notFound = true;
    const QString kindText =
        tavXSD::CodeToText(tavXSD::dicts().dicDocuments, QStringLiteral("558256000000"), nullptr, &notFound);
    ASSERT_FALSE(notFound);
    EXPECT_EQ(kindText, S("Материалы картографо-геодезического фонда"));
    EXPECT_EQ(Child(Write(Doc("558256000000", "")), QStringLiteral("Name")), kindText);
    EXPECT_EQ(Child(Write(Doc("999999999999", "")), QStringLiteral("Name")), S("<none>"));
    // A number of 50 characters keeps 45.
    const QByteArray fifty(50, '7');
    EXPECT_EQ(Child(Write(Doc("558101010000", "Акт", fifty.constData())), QStringLiteral("Number")),
              QString(45, u'7'));

    // The map-plan's title: the package GUID as number when set, the package name without a name.
    Use(DocsKind::MapPlanZone);
    Servis::settings().blnSetGUIDasNumberKP = true;
    ExportContext::DocumentOptions title;
    title.elementName = QStringLiteral("Title");
    const XmlNode t = Write(Doc("558101010000", ""), title);
    EXPECT_EQ(Child(t, QStringLiteral("Number")), context_.strGUID);
    EXPECT_EQ(Child(t, QStringLiteral("Name")), S("ZoneToGKN_") + context_.strGUID);
    Servis::settings().blnSetGUIDasNumberKP = false;
    EXPECT_EQ(Child(Write(Doc("558101010000", ""), title), QStringLiteral("Number")), S("12"));
}

// A code that is none of the lists' twelve digits is written as it stands, and said: by the
// document's name and number (the list's first kind is not the document's), or by its neighbour.
TEST_F(Documents, ACodeOfNoListIsSaidByTheDocument) {
    const struct {
        const char* code;
        const char* neighbour;
        const char* remark;  // nullptr: none
    } cases[] = {
        {"", "", "Не установлен код документа: Акт. № 12"},
        {"5581010100", "", "Не установлен код документа: Акт. № 12"},
        {"", "50:01:0010101:15", "Не установлен код документа в данных смежного землепользователя: 50:01:0010101:15"},
        {"558101010000", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        context_.strZamech.clear();
        ExportContext::DocumentOptions o;
        o.neighbourName = S(c.neighbour);
        EXPECT_EQ(Child(Write(Doc(c.code, "Акт"), o), QStringLiteral("CodeDocument")), S(c.code));
        const QStringList said = Remarks().filter(S("код документа"));
        EXPECT_EQ(said, c.remark ? QStringList{S(c.remark) + ExportContext::SchemaFailureSentence()} : QStringList());
    }
}

TEST_F(Documents, ChildrenInOrderAndEmptyOptionalOnesLeftOut) {
    ExportContext::DocumentOptions o;
    o.addSeries = o.addDesc = o.addSourcePublication = true;
    struct Case {
        const char* series;
        const char* desc;
        const char* publication;
        const char* children;
    } cases[] = {
        {"АБ", "Об утверждении схемы", "Вестник", "CodeDocument Name Series Number Date IssueOrgan Desc SourcePublication"},
        {"", "", "", "CodeDocument Name Number Date IssueOrgan"},
    };
    for (const Case& c : cases) {
        tavDocument d = Doc();
        d.strSeries = S(c.series);
        d.strDesc = S(c.desc);
        d.strSourcePublication = S(c.publication);
        QStringList names;
        for (const XmlNode& child : Write(d, o).childElements()) names << child.name();
        EXPECT_EQ(names.join(u' '), S(c.children)) << c.series;
    }
}

TEST_F(Documents, AnEmptyIssuingBodyIsEmptyOutsidePlans) {
    struct Case {
        DocsKind kind;
        const char* issueOrgan;
    } cases[] = {{DocsKind::InspectionAct, ""},
                 {DocsKind::MapPlanZone, ""},
                 {DocsKind::BoundaryPlan, "<none>"},
                 {DocsKind::TechnicalPlan, "<none>"}};
    for (const Case& c : cases) {
        Use(c.kind);
        tavDocument d = Doc();
        d.strIssueOrgan.clear();
        EXPECT_EQ(Child(Write(d), QStringLiteral("IssueOrgan")), S(c.issueOrgan)) << int(c.kind);
    }
}

TEST_F(Documents, AppliedFilesByKindOfDocument) {
    const QString pdf1 = Source(QStringLiteral("a.pdf"));
    const QString pdf2 = Source(QStringLiteral("b.pdf"));
    Source(QStringLiteral("a.pdf.sig"));
    const QString jpg = Source(QStringLiteral("c.jpg"));
    ExportContext::DocumentOptions o;
    o.addImage = true;

    // One image only: the first image's signature travels with it, the second image is refused.
    tavDocument d = Doc();
    d.strImage = QStringList{pdf1, pdf1 + QStringLiteral(".sig"), pdf2}.join(u'\r');
    XmlNode e = Write(d, o);
    ASSERT_EQ(e.childElements(QStringLiteral("AppliedFile")).size(), 1);
    EXPECT_EQ(e.firstChildElement(QStringLiteral("AppliedFile")).attribute(QStringLiteral("Name")), S("App\\doc1.pdf"));
    EXPECT_EQ(Remarks(), QStringList{S("XML-схема допускает только один образ документа. В файл будет экспортирован "
                                       "первый образ: ") +
                                     d.StringToList()});

    // The element's name by the boundary plan's schema version.
    struct Case {
        quint8 version;
        bool isAppliedFilePDF;
        const char* element;
    } cases[] = {{6, false, "AppliedFile"}, {6, true, "AppliedFilePDF"}, {4, false, "AppliedFilePDF"}};
    d.strImage = pdf1;
    for (const Case& c : cases) {
        Servis::settings().bytVersionSchema = c.version;
        o.isAppliedFilePDF = c.isAppliedFilePDF;
        EXPECT_EQ(Write(d, o).childElements(S(c.element)).size(), 1) << int(c.version);
    }
    o.isAppliedFilePDF = false;

    // A JPG in a technical plan is left out, unless the document goes to a portal request.
    Use(DocsKind::TechnicalPlan);
    d.strImage = jpg;
    EXPECT_EQ(Write(d, o).childElements().size(), Write(d).childElements().size());
    context_.IsReq = true;
    const XmlNode requested = Write(d, o).firstChildElement(QStringLiteral("AppliedFile"));
    EXPECT_EQ(requested.attribute(QStringLiteral("Kind")), S("01"));
    EXPECT_EQ(requested.attribute(QStringLiteral("Name")), S("App\\doc2.jpg"));
}

TEST_F(Documents, TheInputDocumentsList) {
    struct Case {
        DocsKind kind;
        quint8 tipTP;
        bool mainENK;
        const char* remark;  // for an empty list
    } cases[] = {
        {DocsKind::BoundaryPlan, 0, true, "Отсутствуют исходные документы в данных проекта: документ не пройдёт проверку по XML-схеме"},
        {DocsKind::TechnicalPlan, 5, false, "Отсутствуют исходные документы в данных контура: документ не пройдёт проверку по XML-схеме"},
        {DocsKind::TechnicalPlan, 5, true, "Отсутствуют исходные документы в данных проекта: документ не пройдёт проверку по XML-схеме"},
        {DocsKind::MapPlanZone, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        Use(c.kind);
        Servis::project().bytTipTP = c.tipTP;
        context_.strZamech.clear();
        EXPECT_FALSE(context_.AddDocuments(root_, QString(), false, QString(), false, c.mainENK, false));
        EXPECT_EQ(Remarks(), c.remark ? QStringList{S(c.remark)} : QStringList()) << int(c.kind);
    }
    Use(DocsKind::BoundaryPlan);
    tavDocument off = Doc();
    off.blnToIsh = false;
    context_.strZamech.clear();
    const XmlNode parent = root_.appendElement(QStringLiteral("InputData"));
    EXPECT_FALSE(context_.AddDocuments(parent, off.Save() + u'\r' + off.Save(), false, QString(), false, true, false));
    EXPECT_EQ(Remarks(), QStringList{S("У всех документов в данных проекта отключен экспорт в исходные данные")});
    EXPECT_TRUE(parent.firstChildElement(QStringLiteral("Documents")).isNull());
    EXPECT_TRUE(context_.AddDocuments(parent, off.Save() + u'\r' + Doc().Save(), false, QString(), false, true, false));
    EXPECT_EQ(parent.firstChildElement(QStringLiteral("Documents")).childElements().size(), 1);
}

TEST_F(Documents, BoundaryPlanInputDataValidates) {
    const QString pdf = Source(QStringLiteral("scan.pdf"));
    Source(QStringLiteral("scan.pdf.sig"));
    tavDocument first = Doc("558101010000", "Постановление", "12", QDate(2024, 1, 15));
    first.strImage = pdf + u'\r' + pdf + QStringLiteral(".sig");
    tavDocument map = Doc("558256000000", "Картографические материалы", "3", QDate(2023, 6, 1));
    map.strScale = QStringLiteral("1:2000");
    map.DateCreate = QDate(2023, 5, 20);
    Skeleton mp(QStringLiteral("mp08-formed"));
    mp.Write(QStringLiteral("InputData/Documents"), [&](const XmlNode& input) {
        EXPECT_TRUE(context_.AddDocuments(input, first.Save() + u'\r' + map.Save(), false, QString(), false, true,
                                          false));
    });
    QString reason;
    EXPECT_TRUE(mp.Valid(registry_testing::kMp08, &reason)) << reason.toStdString();
    const QString d1 = QStringLiteral("InputData/Documents/Document[1]");
    EXPECT_EQ(mp.Value(d1 + QStringLiteral("/AppliedFile/@Name")), S("App\\doc1.pdf"));
    EXPECT_EQ(mp.Value(d1 + QStringLiteral("/AppliedFile/@Kind")), S("01"));
    EXPECT_EQ(mp.Value(d1 + QStringLiteral("/Date")), S("2024-01-15"));
    const QString d2 = QStringLiteral("InputData/Documents/Document[2]/AdditionalMap");
    EXPECT_EQ(mp.Value(d2 + QStringLiteral("/Scale")), S("1:2000"));
    EXPECT_EQ(mp.Value(d2 + QStringLiteral("/DateMap")), S("2023-05-20"));
    EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QStringLiteral("out/App/doc1.pdf.sig"))));
    EXPECT_TRUE(context_.strZamech.isEmpty()) << context_.strZamech.toStdString();
}

TEST_F(Documents, ZoneTitleAndDocumentWithPrefixesValidate) {
    Use(DocsKind::MapPlanZone);
    Servis::settings().bytZoneToGKN = 0;
    const QString pdf = Source(QStringLiteral("order.pdf"));
    tavDocument d = Doc("558101010000", "Приказ", "5", QDate(2024, 2, 1));
    d.strImage = pdf;
    d.strDesc = QStringLiteral("Об установлении зоны");
    Skeleton zone(QStringLiteral("zonetogkn05"));
    ExportContext::DocumentOptions title;
    title.elementName = QStringLiteral("Title");
    title.prefix = QStringLiteral("DocI5:");
    title.forDeclaration = true;
    zone.Write(QStringLiteral("Title"), [&](const XmlNode& root) { context_.Document(Doc(), root, title); });
    ExportContext::DocumentOptions o;
    o.prefix = QStringLiteral("DocI5:");
    o.addImage = o.addSeries = o.addDesc = true;
    zone.Write(QStringLiteral("Documents/Document"),
               [&](const XmlNode& documents) { context_.Document(d, documents, o); });
    QString reason;
    EXPECT_TRUE(zone.Valid(registry_testing::kZoneToGkn05, &reason)) << reason.toStdString();
    EXPECT_EQ(zone.Value(QStringLiteral("Documents/Document/DocI5:AppliedFile/@Name")), S("App\\doc1.pdf"));
}

TEST_F(Documents, AnAddressCarriesItsDocumentInOlderBoundaryPlans) {
    tavAddress address;
    address.Region = QStringLiteral("50");
    address.Other = S("деревня Ивановка, участок 5");
    address.Document = std::make_shared<tavDocument>(Doc());
    for (quint8 version : {quint8(5), quint8(6)}) {
        Servis::settings().bytVersionSchema = version;
        const XmlNode parent = root_.appendElement(QStringLiteral("Parcel"));
        QString prefix;
        context_.Location(address, parent, QStringLiteral(":ЗУ1"), QStringLiteral("Address"), prefix);
        const XmlNode document = parent.firstChildElement().firstChildElement(QStringLiteral("Document"));
        EXPECT_EQ(document.isNull(), version == 6) << int(version);
        if (!document.isNull()) {
            EXPECT_EQ(Child(document, QStringLiteral("Number")), S("12"));
        }
    }
}
