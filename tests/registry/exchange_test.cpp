// The registry portal's request package: formats and codes, the declarant sections, and whole
// packages built from projects made in code, signed with throwaway certificates and checked with
// openssl, xmllint and the program's validator.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/engineers.h"
#include "common/file_bytes.h"
#include "common/files.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/zip.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/buildings/flat.h"
#include "model/records/ish_punkt.h"
#include "model/land_use/land_use.h"
#include "model/buildings/level.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "platform/xml.h"
#include "registry/export/export_context.h"
#include "registry/export/export_run.h"
#include "registry/portal/exchange.h"
#include "registry/signature.h"
#include "settings/setting_file.h"
#include "settings/xsd_dictionaries.h"
#include "settings/xsd_validation.h"
#include "support/fake_portal.h"
#include "support/mp_project.h"
#include "support/msk50.h"
#include "support/scripted_ui.h"
#include "support/skeleton.h"
#include "support/test_certificates.h"
#include "support/test_env.h"

using platform::XmlNode;
using namespace testing_support;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kApplicantPrompt = S("Выберите сертификат ЗАЯВИТЕЛЯ для создания подписи");
const QString kPlanPrompt = S("Выберите сертификат для создания подписи");

// ---- Formats and codes

struct FormatCase {
    quint8 kind;
    quint8 index;
    const char* root;
    const char* xmlns;  // "" none
    int column;         // 0 no prefixes, 1 older, 2 newest
    const char* delivery;
};

TEST(ExchangeFormats, RootNamespaceAndPrefixesByKindAndIndex) {
    const FormatCase cases[] = {
        {0, 0, "Requests_GZK_Realty", "", 0, ""},
        {1, 1, "RequestGKN", "", 0, ""},
        {1, 2, "RequestGKN", "urn://x-artefacts-rosreestr-gov-ru/requests/gkn/3.0.9", 1, "Del1:"},
        {1, 3, "RequestGKN", "urn://x-artefacts-rosreestr-gov-ru/requests/gkn/4.0.5", 2, "Del1:"},
        {10, 1, "StatementGKN", "urn://x-artefacts-rosreestr-gov-ru/statement/gkn/1.0.9", 1, ""},
        {10, 2, "StatementGKN", "urn://x-artefacts-rosreestr-gov-ru/statement/gkn/2.0.9", 2, ""},
    };
    for (const FormatCase& c : cases) {
        tavExchange ex;
        ex.bytType = c.kind;
        ex.bytVersion = c.index;
        ex.SetFormat();
        const std::string at = "kind " + std::to_string(c.kind) + " index " + std::to_string(c.index);
        EXPECT_EQ(ex.RootName(), QString::fromLatin1(c.root)) << at;
        EXPECT_EQ(ex.RootNamespace(), QString::fromLatin1(c.xmlns)) << at;
        const QStringList prefixes = {ex.strPrefixGKN, ex.strPrefixTns, ex.strPrefixPerson, ex.strPrefixOrg,
                                      ex.strPrefixGov, ex.strPrefixAdrInp, ex.strPrefixDoc, ex.strPrefixQua};
        const QStringList expected = c.column == 0   ? QStringList(8, QString())
                                     : c.column == 1 ? QStringList{"GKN1:", "tns:", "Person2:", "Org1:", "dGov1:",
                                                                   "adrInp4:", "Doc4:", "Qua1:"}
                                                     : QStringList{"GKN3:", "tns:", "Person5:", "Org4:", "Gov5:",
                                                                   "adrInp6:", "Doc6:", "Qua1:"};
        EXPECT_EQ(prefixes, expected) << at;
        EXPECT_EQ(ex.strPrefixDelivery, QString::fromLatin1(c.delivery)) << at;
        const QList<tavExchange::NamespaceDeclaration> declarations = ex.NamespaceDeclarations();
        ASSERT_EQ(declarations.size(), c.column == 0 ? 0 : 9) << at;
        if (c.column == 0) continue;
        QStringList names;
        for (const auto& d : declarations) names << d.attribute;
        // Each prefix in use is declared, in the table's order.
        const QString gkn = ex.strPrefixGKN.chopped(1), person = ex.strPrefixPerson.chopped(1);
        EXPECT_EQ(names, (QStringList{"xmlns:" + ex.strPrefixOrg.chopped(1), "xmlns:tns", "xmlns:" + gkn, "xmlns:Del1",
                                      "xmlns:" + person, "xmlns:" + ex.strPrefixGov.chopped(1),
                                      "xmlns:" + ex.strPrefixAdrInp.chopped(1), "xmlns:" + ex.strPrefixDoc.chopped(1),
                                      "xmlns:Qua1"}))
            << at;
        EXPECT_EQ(ex.NameRule(QStringLiteral("Applied_Documents")), QStringLiteral("AppliedDocuments"));
    }
    tavExchange old;
    EXPECT_EQ(old.NameRule(QStringLiteral("Applied_Documents")), QStringLiteral("Applied_Documents"));
}

TEST(ExchangeCodes, RequestTypeCodesAndKinds) {
    Servis::ResetState();
    struct Case {
        quint8 projectType, vidRabot, codeTypeTP, kind, index;
        const char* code;
    };
    // Boundary plan: works 1 form a new parcel, 7 specify one. Technical plan: code type 0 new,
    // 1 changes, 3 an inspection act.
    const Case cases[] = {
        {0, 1, 0, 0, 2, "558101010000"},  {0, 1, 0, 4, 2, "558103080000"},  {0, 1, 0, 10, 2, "558101020000"},
        {0, 7, 0, 10, 2, "558101030000"}, {1, 0, 3, 11, 2, "558101060000"}, {1, 0, 3, 11, 0, "558103040000"},
        {1, 0, 1, 11, 0, "558103030000"}, {1, 0, 0, 11, 1, "558101020000"}, {0, 1, 0, 20, 2, "558102100000"},
        {0, 1, 0, 61, 2, "558101100000"}, {0, 1, 0, 30, 2, ""},
    };
    for (const Case& c : cases) {
        Servis::project().bytProjectType = c.projectType;
        Servis::project().bytVidRabot = c.vidRabot;
        Servis::project().bytCodeTypeTP = c.codeTypeTP;
        tavExchange ex;
        ex.bytVersion = c.index;
        EXPECT_EQ(ex.RequestTypeCode(c.kind), QString::fromLatin1(c.code)) << int(c.kind) << " " << int(c.index);
    }
    tavExchange ex;
    ex.bytType = 10;
    EXPECT_FALSE(ex.IsRequestKind(tavExchange::kOwnKind));
    EXPECT_TRUE(ex.IsRequestKind(62));
    EXPECT_FALSE(ex.IsRequestKind(61));
    EXPECT_EQ(tavExchange::ObjectKindCode(3), QStringLiteral("002001004000"));
    EXPECT_EQ(tavExchange::ObjectKindCode(5), QString());
    Servis::ResetState();
}

// ---- Project fixtures

std::shared_ptr<tavPolygon> Parcel(const QString& name, qint32 kind, double x0) {
    auto contour = std::make_shared<tavPolygon>();
    contour->Name = name;
    contour->TipPod = kind;
    contour->Kvartal = QStringLiteral("50:01:0010101");
    const double xy[4][2] = {{x0, 2000}, {x0 + 30, 2000}, {x0 + 30, 2040}, {x0, 2040}};
    for (int i = 0; i < 4; ++i)
        contour->AddTochka(QString::number(i + 1), xy[i][0], xy[i][1], true, QStringLiteral("-"), QStringLiteral("-"), 0.1);
    contour->KalkMaxMin(true);
    return contour;
}

QString Passport() {
    tavDocument d;
    d.strCode = QStringLiteral("008001001000");
    d.strName = S("Паспорт гражданина РФ");
    d.strSeries = QStringLiteral("4501");
    d.strNumber = QStringLiteral("123456");
    d.Date1 = QDate(2010, 5, 20);
    d.strIssueOrgan = S("ОВД Тверского района");
    return d.Save();
}

class Exchange : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        Servis::ResetState();
        Servis::startup().WorkFolder = work_.path() + u'/';
        auto& p = Servis::project();
        registry_testing::FillBoundaryPlanParticulars([this](const QString& name) { return Image(name); });
        // The engineer's card of slot 0 with a passport and SNILS "123-456-789 01".
        QStringList cells = Servis::engineers().Row(0);
        cells[15] = Passport();
        Servis::engineers().SetRow(0, cells);
        p.strDocuments = Document("a") + u'\r' + Document("b");
        for (int i = 1; i <= 2; ++i) {
            const auto parcel = Parcel(QStringLiteral("ЗУ%1").arg(i), 5, 1000 + 40.0 * i);
            parcel->prev = QStringLiteral("50:01:0010101:10");
            parcel->Providing = QStringLiteral("50:01:0010101:7");
            p.collPolygons.Add(parcel, parcel->Name);
        }
        Servis::SetChangedParcelTest([] { return false; });
        ex_.bytVersion = 2;
        ex_.statusSink = [this](const QString& line) { status_ << line; };
    }
    void TearDown() override {
        Servis::SetChangedParcelTest(nullptr);
        QStringList empty(Servis::kKIFields);
        empty[10] = QStringLiteral("0");
        Servis::engineers().SetRow(0, empty);
        Servis::collCoordSystems()->Clear();
        Servis::ResetState();
    }
    QString Image(const QString& name) {
        const QString path = files_.filePath(name);
        WriteBytes(path, "%PDF-1.4 image");
        return path;
    }
    // A document line whose image is <folder>/scan.pdf.
    QString Document(const char* folder) {
        QDir().mkpath(files_.filePath(QString::fromLatin1(folder)));
        const QString image = files_.filePath(QString::fromLatin1(folder) + QStringLiteral("/scan.pdf"));
        WriteBytes(image, QByteArray("%PDF-1.4 scan ") + folder);
        tavDocument d;
        d.strCode = QStringLiteral("558101010000");
        d.strName = S("Выписка ") + QString::fromLatin1(folder);
        d.strNumber = QStringLiteral("1");
        d.Date1 = QDate(2024, 1, 15);
        d.strImage = image;
        return d.Save();
    }
    bool Build(quint8 kind, bool saveCopy = false, const QString& cadastralNumber = QStringLiteral("50:01:0010101:10"),
               quint8 objectKind = 0) {
        status_.clear();
        return ex_.BuildRequestPackage(kind, cadastralNumber, QDate(2024, 3, 1), objectKind, saveCopy, QString());
    }
    // The request ZIP unpacked; its folder.
    QString Unpack() {
        QString folder = unpacked_.filePath(QString::number(++unpackCount_));
        EXPECT_EQ(tavZIP::UnZip(ex_.strZIPFile, folder), QString());
        return folder;
    }
    QString Guid() const { return tavZIP::GetFileName(ex_.strZIPFile, true).mid(4); }
    // Loads the statement of the unpacked package.
    void LoadStatement(const QString& folder) {
        ASSERT_TRUE(doc_.load(folder + QStringLiteral("/req_") + Guid() + QStringLiteral(".xml"))) << doc_.errorText().toStdString();
    }
    QString Value(const QString& path) const {
        const XmlNode node = doc_.documentElement().selectSingleNode(path);
        return node.isNull() ? QStringLiteral("<none>") : node.text();
    }
    int Count(const QString& path) const { return int(doc_.documentElement().selectNodes(path).size()); }
    QStringList WorkEntries() const { return QDir(work_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    void ExpectCleanedUp() {
        EXPECT_FALSE(ex_.frmXML().blnReqBuilding);
        EXPECT_FALSE(ex_.frmXML().IsReq2014);
        EXPECT_TRUE(ex_.strReqFolder.isEmpty());
    }
    // The first certificate of the store, as a caller that chose it before.
    static tavSignature::CertificateRef StoreCertificate() {
        const auto list = tavSignature::GetCertificates();
        return list && !list->isEmpty() ? list->first().Certificate : nullptr;
    }

    registry_testing::RegistryXsdHome home_;
    ScopedScriptedUi ui_;
    QTemporaryDir work_, files_, unpacked_;
    int unpackCount_ = 0;
    tavExchange ex_;
    QStringList status_;
    platform::XmlDocument doc_;
};

// Records the export's tracking step for the scope.
struct TrackingCalls {
    QList<std::pair<bool, bool>> calls;  // (the box ticked, from the portal)
    TrackingCalls() {
        ExportTracking() = [this](bool add, bool portal) { calls.append({add, portal}); };
    }
    ~TrackingCalls() { ExportTracking() = nullptr; }
};

int Openssl(const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    p.waitForFinished(60000);
    if (out) *out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

// ---- Whole packages

TEST_F(Exchange, BoundaryPlanStatementOfTheNewestFormat) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    // One chooser: the plan's signature chooses, the statement's files reuse it (the engineer in force).
    ui_->ExpectCertificate(kPlanPrompt, 0);
    bool saveCopy = true;
    QString copy = files_.filePath(QStringLiteral("copy.zip"));
    ex_.saveDialog = [&](const QString& filter, const QString& name, const QString& extension) -> std::optional<QString> {
        EXPECT_EQ(filter, S("zip-архивы (*.zip)|*.zip|Все файлы (*.*)|*.*"));
        EXPECT_EQ(name, tavZIP::GetFileName(ex_.strZIPFile));
        EXPECT_EQ(extension, QStringLiteral("zip"));
        return copy;
    };
    status_.clear();
    // The valid plan is put under tracking when the export dialog's box was left ticked.
    tavXML::SaveSettingXML(QStringLiteral("ExportXML"), QStringLiteral("chkFindUchet"), QStringLiteral("1"));
    TrackingCalls tracking;
    ASSERT_TRUE(ex_.BuildRequestPackage(10, QString(), QDate(2024, 3, 1), 0, saveCopy, QString())) << status_.join(u'\n').toStdString();
    EXPECT_EQ(tracking.calls, (QList<std::pair<bool, bool>>{{true, true}}));
    ExpectCleanedUp();
    const QString g = Guid();
    EXPECT_EQ(ex_.strZIPFile, QDir::cleanPath(work_.path()) + QStringLiteral("/req_") + g + QStringLiteral(".zip"));
    EXPECT_EQ(QByteArray::fromBase64(ex_.strRequestData), tavSignature::ReadBytes(ex_.strZIPFile));
    EXPECT_EQ(ReadBytes(copy), tavSignature::ReadBytes(ex_.strZIPFile));
    EXPECT_EQ(status_.first(), S("Формируется межевой план"));
    EXPECT_EQ(WorkEntries(), QStringList{QStringLiteral("req_") + g + QStringLiteral(".zip")});

    // The ZIP: the statement, the plan, both images under their own names, a signature for each.
    const QString folder = Unpack();
    const QStringList signedFiles = {QStringLiteral("gkuzu_") + g + QStringLiteral(".zip"), QStringLiteral("req_") + g + QStringLiteral(".xml"),
                                     QStringLiteral("scan (2).pdf"), QStringLiteral("scan.pdf")};
    QStringList expected;
    for (const QString& f : signedFiles) expected << f << f + QStringLiteral(".sig");
    QStringList entries = QDir(folder).entryList(QDir::Files);
    entries.sort();
    expected.sort();
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("/scan.pdf")), QByteArray("%PDF-1.4 scan a"));
    EXPECT_EQ(ReadBytes(folder + QStringLiteral("/scan (2).pdf")), QByteArray("%PDF-1.4 scan b"));
    const QString ca = files_.filePath(QStringLiteral("c1.pem"));
    WriteTestFile(ca, TestC1().certPem);
    for (const QString& f : signedFiles) {
        QString out;
        EXPECT_EQ(Openssl({"cms", "-verify", "-engine", "gost", "-binary", "-inform", "DER", "-in", folder + u'/' + f + ".sig",
                           "-content", folder + u'/' + f, "-CAfile", ca, "-out", "/dev/null"},
                          &out),
                  0)
            << f.toStdString() << out.toStdString();
    }

    // The plan inside validates, by xmllint and by the program alike.
    QString planFolder = unpacked_.filePath(QStringLiteral("plan"));
    ASSERT_EQ(tavZIP::UnZip(folder + QStringLiteral("/gkuzu_") + g + QStringLiteral(".zip"), planFolder), QString());
    const QString plan = planFolder + QStringLiteral("/gkuzu_") + g + QStringLiteral(".xml");
    QString reason;
    const bool lint = registry_testing::XmllintValid(home_.file(QStringLiteral("XSD/") + registry_testing::kMp08), plan, &reason);
    EXPECT_TRUE(lint) << reason.toStdString();
    EXPECT_EQ(tavXSD::ValidateFile(plan, QString::fromLatin1(registry_testing::kMp08)).valid, lint);

    // The statement.
    LoadStatement(folder);
    const XmlNode root = doc_.documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("StatementGKN"));
    const auto attributes = root.attributes();
    ASSERT_EQ(attributes.size(), 13);
    EXPECT_EQ(attributes[0].first, QStringLiteral("xmlns"));
    EXPECT_EQ(attributes[0].second, QStringLiteral("urn://x-artefacts-rosreestr-gov-ru/statement/gkn/2.0.9"));
    const auto declarations = ex_.NamespaceDeclarations();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(attributes[i + 1].first, declarations[i].attribute);
        EXPECT_EQ(attributes[i + 1].second, declarations[i].uri);
    }
    EXPECT_EQ(attributes[10], std::make_pair(QStringLiteral("NameSoftware"), S("Вемора")));
    EXPECT_EQ(attributes[11], std::make_pair(QStringLiteral("VersionSoftware"), QStringLiteral("4.01.08")));
    EXPECT_EQ(attributes[12], std::make_pair(QStringLiteral("GUID"), g));
    EXPECT_EQ(Value(QStringLiteral("Title/RecipientName")), S("Орган кадастрового учёта"));
    EXPECT_EQ(Value(QStringLiteral("Statement/StatementGKU/GKU/Objects/Object/ObjKind")), QStringLiteral("002001001000"));
    EXPECT_EQ(Value(QStringLiteral("Statement/StatementGKU/Delivery/WebService")), QStringLiteral("true"));
    EXPECT_EQ(Value(QStringLiteral("Declarants/Declarant/@declarantKind")), QStringLiteral("357099000000"));
    EXPECT_EQ(Value(QStringLiteral("Declarants/Declarant/GKN3:Person/tns:FamilyName")), S("Иванов"));
    EXPECT_EQ(Value(QStringLiteral("Declarants/Declarant/GKN3:Person/Person5:SNILS")), QStringLiteral("12345678901"));
    EXPECT_EQ(Value(QStringLiteral("Declarants/Declarant/GKN3:Person/Person5:Document/Person5:Number")), QStringLiteral("123456"));
    EXPECT_EQ(Value(QStringLiteral("Declarants/Declarant/GKN3:IncomingDate")),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const QString entries0 = QStringLiteral("AppliedDocuments/AppliedDocument");
    ASSERT_EQ(Count(entries0), 3);
    EXPECT_EQ(Value(entries0 + QStringLiteral("[1]/Doc6:CodeDocument")), QStringLiteral("558203000000"));
    EXPECT_EQ(Value(entries0 + QStringLiteral("[1]/Doc6:AppliedFile/@Name")), QStringLiteral("gkuzu_") + g + QStringLiteral(".zip"));
    EXPECT_EQ(Value(entries0 + QStringLiteral("[2]/Doc6:AppliedFile/@Name")), QStringLiteral("scan.pdf"));
    EXPECT_EQ(Value(entries0 + QStringLiteral("[3]/Doc6:AppliedFile/@Name")), QStringLiteral("scan (2).pdf"));
    EXPECT_EQ(Value(entries0 + QStringLiteral("[3]/@ID")), QStringLiteral("2doc"));
    EXPECT_EQ(Value(entries0 + QStringLiteral("[3]/Quantity/Qua1:Electronically")), QStringLiteral("true"));
    EXPECT_EQ(Value(QStringLiteral("Consent/ProcessingPersonalData")),
              S("Подтверждаю свое согласие, а также согласие представляемого мною лица, на обработку персональных данных  "
                "(сбор,  систематизацию,  накопление,  хранение,   уточнение   (обновление,   изменение), использование, "
                "распространение (в том числе передачу), обезличивание, блокирование,  уничтожение персональных данных, а "
                "также иных действий, необходимых  для  обработки  персональных   данных в рамках предоставления органами "
                "кадастрового учета, в соответствии с законодательством Российской Федерации государственных услуг), в том "
                "числе  в  автоматизированном  режиме,  включая  принятие решений на их основе органом кадастрового учета, в "
                "целях предоставления государственной услуги"));
    EXPECT_EQ(Value(QStringLiteral("Consent/ConfirmationReliability")),
              S("Настоящим подтверждаю: сведения, включенные в заявление, относящиеся к моей личности и представляемому мною "
                "лицу, а также внесенные мною ниже, достоверны. Документы (копии документов), приложенные к заявлению, "
                "соответствуют требованиям,  установленным законодательством  Российской  Федерации,  на  момент  "
                "представления  заявления  эти   документы действительны и содержат достоверные сведения"));
    EXPECT_EQ(Count(QStringLiteral("Consent/QualityByPhone")), 0);
    // Saved as UTF-8 with its declaration.
    const QByteArray head = ReadBytes(folder + QStringLiteral("/req_") + g + QStringLiteral(".xml")).left(40);
    EXPECT_TRUE(head.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << head.toStdString();
}

TEST_F(Exchange, OldFormatExtractRequest) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ex_.objCertificate = StoreCertificate();
    ex_.bytVersion = 0;
    ASSERT_TRUE(Build(1)) << status_.join(u'\n').toStdString();
    LoadStatement(Unpack());
    EXPECT_EQ(doc_.documentElement().name(), QStringLiteral("Requests_GZK_Realty"));
    EXPECT_FALSE(doc_.documentElement().hasAttribute(QStringLiteral("xmlns")));
    EXPECT_EQ(Value(QStringLiteral("eDocument/@CodeType")), QStringLiteral("112"));
    EXPECT_EQ(Value(QStringLiteral("eDocument/@Version")), QStringLiteral("17"));
    EXPECT_EQ(Value(QStringLiteral("eDocument/Sender/@Name")), S("Вемора"));
    EXPECT_EQ(Count(QStringLiteral("eDocument/Sender/@Kod")), 1);
    EXPECT_EQ(Value(QStringLiteral("eDocument/Sender/@Kod")), QString());
    QStringList rubric;
    for (const XmlNode& n : doc_.documentElement().selectNodes(QStringLiteral("Request_GZK_Realty/Title/Rubric/*")))
        rubric << n.name();
    EXPECT_EQ(rubric, (QStringList{"Code", "Name", "Number", "Date", "Time", "Date_Execution", "Book_Number", "Reg_Folder",
                                   "GUID", "Request_Text", "Visit_Purpose"}));
    const QString r = QStringLiteral("Request_GZK_Realty/Title/Rubric/");
    EXPECT_EQ(Value(r + QStringLiteral("Code")), QStringLiteral("558101010000"));
    EXPECT_EQ(Value(r + QStringLiteral("Request_Text")), QString());
    const QDate date = QDate::fromString(Value(r + QStringLiteral("Date")), QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(QDate::fromString(Value(r + QStringLiteral("Date_Execution")), QStringLiteral("yyyy-MM-dd")), date.addDays(14));
    EXPECT_EQ(Value(r + QStringLiteral("Visit_Purpose")), QStringLiteral("659008001001"));
    EXPECT_EQ(Value(r + QStringLiteral("GUID")), Guid());
    const XmlNode request = doc_.documentElement().selectSingleNode(QStringLiteral("Request_GZK_Realty/Request_Documents/Request_Document"));
    ASSERT_FALSE(request.isNull());
    QStringList names;
    for (const auto& a : request.attributes()) names << a.first;
    EXPECT_EQ(names, (QStringList{"declarant_id", "object_id", "Method_Accordance", "Quantity", "SubCode"}));
    EXPECT_EQ(request.attribute(QStringLiteral("declarant_id")),
              Value(QStringLiteral("Request_GZK_Realty/Declarants/Declarant/@temp_id")));
    EXPECT_EQ(request.attribute(QStringLiteral("object_id")),
              Value(QStringLiteral("Request_GZK_Realty/Object/Parcels/Parcel/@temp_id")));
    EXPECT_EQ(request.attribute(QStringLiteral("SubCode")), QStringLiteral("558214010000"));
    QStringList sections;
    for (const XmlNode& n : request.selectNodes(QStringLiteral("Sections_KV/Section_KV"))) sections << n.text();
    EXPECT_EQ(sections, (QStringList{"10", "20", "30", "40", "50", "60"}));
    // The old format lists the request itself as its first applied document; no images for a request.
    EXPECT_EQ(Count(QStringLiteral("Request_GZK_Realty/Applied_Documents/Applied_Document")), 1);
    EXPECT_EQ(Value(QStringLiteral("Request_GZK_Realty/Applied_Documents/Applied_Document/Code_Document")),
              QStringLiteral("558101010000"));
    // The person's SNILS keeps its layout in the old format.
    EXPECT_EQ(Value(QStringLiteral("Request_GZK_Realty/Declarants/Declarant/Person/SNILS")), S("123-456-789 01"));
    EXPECT_EQ(Value(QStringLiteral("Request_GZK_Realty/Declarants/Declarant/Person/FIO/Surname")), S("Иванов"));
}

TEST_F(Exchange, OldFormatQuantityByDelivery) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ex_.objCertificate = StoreCertificate();
    ex_.bytVersion = 0;
    struct Case {
        const char* delivery;
        quint8 kind;
        const char* method;
        const char* quantity;
    };
    const Case cases[] = {
        {"785001000000", 0, "786001000000", "1"}, {"785001000000", 2, "786001000000", "2"},
        {"785004000000", 0, "786002000000", "1"}, {"785004000000", 2, "786002000000", "1"},
        {"785004000000", 1, "786002000000", "1"},
    };
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Quantity"), QStringLiteral("1")));
    for (const Case& c : cases) {
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Kind_Delivery"), QString::fromLatin1(c.delivery)));
        ASSERT_TRUE(Build(c.kind)) << c.delivery;
        LoadStatement(Unpack());
        const QString r = QStringLiteral("Request_GZK_Realty/Request_Documents/Request_Document/");
        EXPECT_EQ(Value(r + QStringLiteral("@Method_Accordance")), QString::fromLatin1(c.method)) << c.delivery << int(c.kind);
        EXPECT_EQ(Value(r + QStringLiteral("@Quantity")), QString::fromLatin1(c.quantity)) << c.delivery << int(c.kind);
    }
}

TEST_F(Exchange, PlanOfTerritoryRequestAtIndexOne) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ex_.objCertificate = StoreCertificate();
    ex_.bytVersion = 1;
    ASSERT_TRUE(Build(0, false, QStringLiteral("50:01:0010101")));
    LoadStatement(Unpack());
    const XmlNode root = doc_.documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("RequestGKN"));
    EXPECT_TRUE(root.attributes().isEmpty());
    EXPECT_EQ(Value(QStringLiteral("eDocument/@Version")), QStringLiteral("2"));
    EXPECT_EQ(Value(QStringLiteral("eDocument/@GUID")), Guid());
    EXPECT_EQ(Count(QStringLiteral("eDocument/Recipient/@Name")), 1);
    EXPECT_EQ(Value(QStringLiteral("eDocument/Recipient/@Name")), QString());
    EXPECT_EQ(Value(QStringLiteral("Request/Declarant/@declarant_kind")), QStringLiteral("357099000000"));
    EXPECT_EQ(Value(QStringLiteral("Request/Declarant/Person/FIO/Surname")), S("Иванов"));
    EXPECT_EQ(Value(QStringLiteral("Request/RequiredData/KPT/CadastralNumber")), QStringLiteral("50:01:0010101"));
    EXPECT_EQ(Value(QStringLiteral("Request/Delivery/WebService")), QStringLiteral("true"));
    EXPECT_EQ(Count(QStringLiteral("Title")), 0);
    EXPECT_EQ(Count(QStringLiteral("Concept")), 0);
    EXPECT_EQ(Count(QStringLiteral("Consent")), 0);
    EXPECT_EQ(Count(QStringLiteral("//Applied_Documents")), 0);
}

// ---- Declarants

TEST_F(Exchange, DeclarantsByKindAndFormat) {
    // The customer organisation "ООО Ромашка", its name here with quotes, "<" and a character XML forbids.
    tavClient organisation;
    organisation.ClientType = 1;
    organisation.Name = S("ООО \"Ромашка\" <и К>\x01");
    tavClient authority;
    authority.ClientType = 2;
    authority.Name = S("Администрация");
    authority.Surname = S("Кузнецов");
    tavClient person;
    person.ClientType = 0;
    person.Surname = S("Петров");
    person.First = S("Пётр");
    struct Case {
        const char* name;
        tavClient client;
        const char* inn;
        const char* snils;
        quint8 index;
        const char* path;      // a node of the written declarant ("" none)
        const char* value;     // its text
        const char* message;   // a status line expected ("" none)
        const char* notSaid;   // a status line that must not come ("" none)
    };
    const QString source = S("данных заказчика (");
    const Case cases[] = {
        {"organisation without INN", organisation, "", "", 2, "Declarants/Declarant/GKN3:Organization/Org4:INN", "",
         "Некорректно указан ИНН юр.лица в данных заказчика (ООО \"Ромашка\" <и К>", ""},
        {"INN of 12 digits", organisation, "770123456789", "", 2, "Declarants/Declarant/GKN3:Organization/Org4:INN", "",
         "Некорректно указан ИНН юр.лица в ", ""},
        {"INN of 12 digits, old format", organisation, "770123456789", "", 0, "Declarants/Declarant/Organization/INN", "",
         "Некорректно указан ИНН юр.лица в ", ""},
        {"INN of 10 digits", organisation, "7701234567", "", 2, "Declarants/Declarant/GKN3:Organization/Org4:INN",
         "7701234567", "", "Некорректно указан ИНН"},
        {"name escaped, forbidden character dropped", organisation, "", "", 2,
         "Declarants/Declarant/GKN3:Organization/Org4:Name", "ООО \"Ромашка\" <и К>", "", ""},
        {"organisation always has its agent", organisation, "", "", 2,
         "Declarants/Declarant/GKN3:Organization/GKN3:Agent/GKN3:agentKind", "356099000000", "", ""},
        {"SNILS dash", person, "", "-", 2, "Declarants/Declarant/GKN3:Person/Person5:SNILS", "<none>",
         "Не указан СНИЛС в данных заказчика (", ""},
        {"SNILS of bare digits", person, "", "12345678901", 2, "Declarants/Declarant/GKN3:Person/Person5:SNILS",
         "12345678901", "", "указан некорректно"},
        {"SNILS of bare digits, old format", person, "", "12345678901", 0, "Declarants/Declarant/Person/SNILS", "",
         "Не указан СНИЛС в ", ""},
        {"SNILS wrongly dashed", person, "", "123-45678-901", 2, "Declarants/Declarant/GKN3:Person/Person5:SNILS",
         "12345678901", "указан некорректно", ""},
        {"authority, old format", authority, "", "", 0, "Agents/Agent/FIO/Surname", "Кузнецов", "", ""},
    };
    for (const Case& c : cases) {
        tavClient client = c.client;
        client.INN = S(c.inn);
        client.SNILS = S(c.snils);
        Servis::project().strClients = client.Save();
        tavExchange ex;
        ex.bytType = 10;
        ex.bytVersion = c.index;
        ex.SetFormat();
        QStringList lines;
        ex.statusSink = [&](const QString& line) { lines << line; };
        platform::XmlDocument doc;
        doc.loadXml(QStringLiteral("<StatementGKN/>"));
        XmlNode root = doc.documentElement();
        for (const auto& d : ex.NamespaceDeclarations()) root.setAttribute(d.attribute, d.uri);
        ex.AddDeclarant(root, QStringLiteral("D-1"), 10, Servis::kKISlots + 1);
        // The written document reads back.
        platform::XmlDocument reread;
        ASSERT_TRUE(reread.loadBytes(doc.toBytes())) << c.name;
        const XmlNode node = reread.documentElement().selectSingleNode(QString::fromUtf8(c.path));
        EXPECT_EQ(node.isNull() ? QStringLiteral("<none>") : node.text(), S(c.value)) << c.name;
        const QString all = lines.join(u'\n');
        if (*c.message) {
            EXPECT_TRUE(all.contains(S(c.message))) << c.name << ": " << all.toStdString();
        }
        if (*c.notSaid) {
            EXPECT_FALSE(all.contains(S(c.notSaid))) << c.name << ": " << all.toStdString();
        }
        EXPECT_TRUE(ex.strSource.startsWith(source)) << c.name;
        if (c.client.ClientType == 2 && c.index == 0) {
            const QString agentId = reread.documentElement().selectSingleNode(QStringLiteral("Declarants/Declarant/@agent_id")).text();
            EXPECT_FALSE(agentId.isEmpty());
            EXPECT_EQ(reread.documentElement().selectSingleNode(QStringLiteral("Agents/Agent/@temp_id")).text(), agentId);
            EXPECT_EQ(reread.documentElement().selectSingleNode(QStringLiteral("Declarants/Declarant/@temp_id")).text(),
                      QStringLiteral("D-1"));
        }
    }
    // A declarant index past the list: an empty client and its status lines.
    tavExchange ex;
    ex.bytType = 10;
    ex.bytVersion = 2;
    ex.SetFormat();
    QStringList lines;
    ex.statusSink = [&](const QString& line) { lines << line; };
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<StatementGKN/>"));
    ex.AddDeclarant(doc.documentElement(), QString(), 10, Servis::kKISlots + 5);
    EXPECT_EQ(ex.strSource, S("данных заказчика ( )"));
    EXPECT_TRUE(lines.contains(S("Не указана фамилия в данных заказчика ( )"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(S("Не указаны паспортные данные в данных заказчика ( )")));
}

// ---- Failure paths

TEST_F(Exchange, InvalidPlanKeepsTheRequestFolderWithThePlanZip) {
    ex_.planWriter = [](ExportContext&, tavExchange::PlanKind, const QString& path) {
        WriteBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MP Version=\"08\"/>");
        return true;
    };
    ui_->ExpectMessage(QString());  // the validator's own message
    TrackingCalls tracking;
    EXPECT_FALSE(Build(10));
    EXPECT_TRUE(tracking.calls.isEmpty());
    ExpectCleanedUp();
    EXPECT_TRUE(status_.contains(S("Файл экспорта не соответствует схеме"))) << status_.join(u'\n').toStdString();
    const QStringList entries = WorkEntries();
    ASSERT_EQ(entries.size(), 1);
    ASSERT_TRUE(entries.first().startsWith(QStringLiteral("req_")));
    const QString g = entries.first().mid(4);
    EXPECT_EQ(QDir(work_.filePath(entries.first())).entryList(QDir::Files),
              QStringList{QStringLiteral("gkuzu_") + g + QStringLiteral(".zip")});
}

TEST_F(Exchange, CancelledChooserLeavesNoRequestFolder) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ui_->ExpectCertificate(kApplicantPrompt, std::nullopt);
    EXPECT_FALSE(Build(1));
    ExpectCleanedUp();
    EXPECT_TRUE(status_.contains(S("Не удалось подписать файл заявки с помощью ЭЦП")));
    EXPECT_TRUE(WorkEntries().isEmpty()) << WorkEntries().join(u' ').toStdString();
}

TEST_F(Exchange, NameMismatchIsAskedOnce) {
    PutPemPair(TestC2(), QStringLiteral("c2"));
    for (const int answer : {platform::vbNo, platform::vbYes}) {
        ui_->ExpectCertificate(kPlanPrompt, 0);
        ui_->ExpectMessage(S("ФИО кадастрового инженера не найдены в сертификате ЭЦП"));  // the plan's own signature
        ui_->ExpectMessage(S("Продолжить отправку?"), answer);
        const bool built = Build(10);
        ExpectCleanedUp();
        EXPECT_EQ(built, answer == platform::vbYes);
        EXPECT_EQ(status_.contains(S("Отправка заявки прервана")), answer == platform::vbNo);
        EXPECT_EQ(WorkEntries().size(), answer == platform::vbYes ? 1 : 0);
        ex_.objCertificate.reset();
    }
    EXPECT_EQ(ui_->pending(), 0);
}

TEST_F(Exchange, CancelledCopyAndMissingImage) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ex_.objCertificate = StoreCertificate();
    ex_.saveDialog = [](const QString&, const QString&, const QString&) { return std::optional<QString>(); };
    EXPECT_FALSE(Build(10, true));
    ExpectCleanedUp();
    EXPECT_EQ(status_.last(), S("Создание заявки отменено"));
    EXPECT_TRUE(QFileInfo::exists(ex_.strZIPFile));  // the ZIP stays in the work folder
    QFile::remove(ex_.strZIPFile);

    // An image that is not there (a statement of additional documents, which has no plan): the
    // message names it and nothing is left behind.
    tavDocument lost;
    lost.strName = S("Схема");
    lost.strNumber = QStringLiteral("1");
    lost.Date1 = QDate(2024, 2, 1);
    lost.strImage = files_.filePath(QStringLiteral("lost.pdf"));
    Servis::project().strDocuments += u'\r' + lost.Save();
    ui_->ExpectMessage(files_.filePath(QStringLiteral("lost.pdf")));
    EXPECT_FALSE(Build(60, false, QStringLiteral("50-01/2024-17")));
    ExpectCleanedUp();
    EXPECT_TRUE(WorkEntries().isEmpty()) << WorkEntries().join(u' ').toStdString();
}

TEST_F(Exchange, OnlyAPrivateWorkFolderTakesAPackage) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ex_.objCertificate = StoreCertificate();
    QTemporaryDir other;
    const QString open = other.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0755), 0);
    const QString link = other.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(work_.path(), link));
    for (const QString& folder : {open + u'/', link + u'/', QString()}) {
        Servis::startup().WorkFolder = folder;
        EXPECT_FALSE(Build(1)) << folder.toStdString();
        EXPECT_EQ(status_, QStringList{S("Рабочая папка недоступна: ") + folder});
        ExpectCleanedUp();
    }
    EXPECT_TRUE(QDir(open).isEmpty());
    EXPECT_TRUE(WorkEntries().isEmpty());
    Servis::startup().WorkFolder = work_.path() + u'/';
    EXPECT_TRUE(Build(1));
}

// ---- Technical plan of premises; a boundary plan specifying a parcel

namespace {

std::shared_ptr<tavFlat> Premises(const QString& plan, double area, const char* other) {
    auto flat = std::make_shared<tavFlat>();
    flat->strAssignation_Code_Flat = QStringLiteral("205001000000");
    flat->dblAreaFlat = area;
    tavLevel level;
    level.strType = QStringLiteral("01");
    level.strPlans = plan + QStringLiteral("\t1:100");
    level.strNumberOnPlan = QStringLiteral("3");
    flat->strLevelsFlat = level.Save();
    flat->strKvartal = QStringLiteral("50:12:0101010");
    flat->strKNflatOKS = QStringLiteral("50:12:0101010:10");
    flat->AddressObj = std::make_shared<tavAddress>();
    flat->AddressObj->Code_OKATO = QStringLiteral("46000000000");
    flat->AddressObj->Code_KLADR = QStringLiteral("5000000000000");
    flat->AddressObj->Region = QStringLiteral("50");
    flat->AddressObj->Other = S(other);
    return flat;
}

}  // namespace

TEST_F(Exchange, PremisesStatementListsEachPremisesLocation) {
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ex_.objCertificate = StoreCertificate();
    Servis::Project& p = Servis::project();
    p.collPolygons.Clear();
    p.bytProjectType = 1;
    p.bytTipTP = 4;
    p.bytCodeTypeTP = 0;
    p.strVidRabot = S("Договор");
    p.PolENK = std::make_shared<tavPolygon>();
    p.PolENK->TipPod = 33;
    Servis::settings().bytVersionSchemaTP = 2;
    const QString plan = files_.filePath(QStringLiteral("plan.jpg"));
    WriteBytes(plan, "\xFF\xD8\xFF\xE0 image");
    p.strFlatsProject = Premises(plan, 40, "г. Москва, ул. Тверская, д. 1, кв. 1")->Save() + QChar(29) +
                        Premises(plan, 52.5, "г. Москва, ул. Тверская, д. 1, кв. 2")->Save();
    ASSERT_TRUE(Build(11)) << status_.join(u'\n').toStdString();
    const QString g = Guid();
    const QString folder = Unpack();
    QString planFolder = unpacked_.filePath(QStringLiteral("plan"));
    ASSERT_EQ(tavZIP::UnZip(folder + QStringLiteral("/gkuoks_") + g + QStringLiteral(".zip"), planFolder), QString());
    const QString planFile = planFolder + QStringLiteral("/gkuoks_") + g + QStringLiteral(".xml");
    QString reason;
    const bool lint = registry_testing::XmllintValid(home_.file(QStringLiteral("XSD/") + registry_testing::kTp06), planFile, &reason);
    EXPECT_TRUE(lint) << reason.toStdString();
    EXPECT_EQ(tavXSD::ValidateFile(planFile, QString::fromLatin1(registry_testing::kTp06)).valid, lint);
    LoadStatement(folder);
    const QString gku = QStringLiteral("Statement/StatementGKU/GKU/");
    ASSERT_EQ(Count(gku + QStringLiteral("Flats/Location")), 2);
    EXPECT_EQ(Value(gku + QStringLiteral("Flats/Location[2]/adrInp6:Other")), S("г. Москва, ул. Тверская, д. 1, кв. 2"));
    EXPECT_EQ(Count(gku + QStringLiteral("Objects")), 0);
    EXPECT_EQ(Value(QStringLiteral("AppliedDocuments/AppliedDocument[1]/Doc6:CodeDocument")), QStringLiteral("558211010000"));
}

TEST_F(Exchange, SpecifiedParcelCarriesItsChangeList) {
    Servis::Project& p = Servis::project();
    p.collPolygons.Clear();
    p.bytVidRabot = 7;
    const auto parcel = Parcel(QStringLiteral("50:01:0010101:10"), 0, 1000);
    p.collPolygons.Add(parcel, parcel->Name);
    p.strCharacteristicsUch = S("Площадь\tchArea\t-1\rАдрес\tchAddress\t0\rЧасти\tchParts\t0\rМестоположение\tchLocation\t-1");
    p.strNewPart = S("ч1\r");
    p.strChangePart = S("ч2");
    Servis::PolygonsSort();  // as the plan writer leaves the project before the statement is written
    for (const quint8 index : {quint8(2), quint8(0)}) {
        tavExchange ex;
        ex.bytType = 10;
        ex.bytVersion = index;
        ex.SetFormat();
        platform::XmlDocument doc;
        doc.loadXml(QStringLiteral("<StatementGKU/>"));
        ex.AddStatementObject(doc.documentElement(), QString());
        const XmlNode root = doc.documentElement();
        EXPECT_EQ(root.selectSingleNode(QStringLiteral("GKUIS/CadastralNumber")).text(), QStringLiteral("50:01:0010101:10"));
        QStringList changes;
        for (const XmlNode& n : root.selectNodes(QStringLiteral("GKUIS/Parcel/*"))) changes << n.name() + u'=' + n.text();
        if (index == 0) {
            EXPECT_TRUE(changes.isEmpty());
            continue;
        }
        EXPECT_EQ(changes, (QStringList{"Area=true", "Parts=ч1ч2", "Location=true"}));
        EXPECT_EQ(root.selectNodes(QStringLiteral("GKUIS/Parcel/Parts/Part")).size(), 2);
    }
    // Correction of an error goes under its own element.
    p.bytVidRabot = 10;
    tavExchange ex;
    ex.bytType = 10;
    ex.bytVersion = 2;
    ex.SetFormat();
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<StatementGKU/>"));
    ex.AddStatementObject(doc.documentElement(), QString());
    EXPECT_EQ(doc.documentElement().selectNodes(QStringLiteral("FixCadastralError/CadastralNumber")).size(), 1);
}

TEST_F(Exchange, DeliveryByTheSetting) {
    struct Case {
        quint8 kind;
        const char* way;
        const char* path;
        const char* value;
    };
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Address"), S("Москва, а/я 1")));
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("AddressMFC"), S("Москва, МФЦ")));
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("ReceiptPostAddress"), S("Москва, до востребования")));
    const Case cases[] = {
        {1, "785004000000", "Delivery/Del1:WebService", "true"},
        {1, "785003000000", "Delivery/Del1:LinkEmail", ""},
        {1, "785002000000", "Delivery/Del1:PostAddress", "Москва, а/я 1"},
        {1, "785005000000", "Delivery/Del1:MFC/Del1:AddressMFC", "Москва, МФЦ"},
        {1, "785001000000", "Delivery/Del1:OKU/Del1:AdditionalCopy", "false"},
        {10, "785004000000", "Delivery/WebService", "true"},
        {10, "785004000000", "Delivery/ReceiptPostAddress", "Москва, до востребования"},
        {1, "785004000000", "Delivery/Del1:ReceiptPostAddress", "<none>"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Kind_Delivery"), QString::fromLatin1(c.way)));
        tavExchange ex;
        ex.bytType = c.kind;
        ex.bytVersion = c.kind == 1 ? 3 : 2;
        ex.SetFormat();
        platform::XmlDocument doc;
        doc.loadXml(QStringLiteral("<Parent/>"));
        ex.AddDelivery(doc.documentElement(), c.kind);
        const XmlNode node = doc.documentElement().selectSingleNode(QString::fromLatin1(c.path));
        EXPECT_EQ(node.isNull() ? QStringLiteral("<none>") : node.text(), S(c.value)) << c.way << " " << c.path;
    }
    // The old format sends the multifunctional centre as the registry office, with the office's details.
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Kind_Delivery"), QStringLiteral("785005000000")));
    ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("INN_RR"), QStringLiteral("7705401340")));
    tavExchange old;
    platform::XmlDocument doc;
    doc.loadXml(QStringLiteral("<Declarant/>"));
    old.AddDeliveryOld(doc.documentElement());
    EXPECT_EQ(doc.documentElement().selectSingleNode(QStringLiteral("Delivery/Kind_Delivery")).text(), QStringLiteral("785001000000"));
    EXPECT_EQ(doc.documentElement().selectSingleNode(QStringLiteral("Delivery/Organization_RR/INN_RR")).text(),
              QStringLiteral("7705401340"));
}

TEST_F(Exchange, AppliedFilesOneImageInTheNamespacedFormats) {
    QTemporaryDir request;
    tavDocument document;
    document.strName = S("Схема");
    document.strNumber = QStringLiteral("1");
    document.Date1 = QDate(2024, 2, 1);
    document.strImage = files_.filePath(QStringLiteral("a/scan.pdf")) + u'\r' + files_.filePath(QStringLiteral("b/scan.pdf"));
    for (const quint8 index : {quint8(2), quint8(0)}) {
        tavExchange ex;
        ex.bytType = 60;
        ex.bytVersion = index;
        ex.SetFormat();
        ex.strReqFolder = request.filePath(QString::number(index));
        ASSERT_TRUE(QDir().mkpath(ex.strReqFolder));
        QStringList lines;
        ex.statusSink = [&](const QString& line) { lines << line; };
        platform::XmlDocument doc;
        doc.loadXml(QStringLiteral("<Documents/>"));
        ex.AddAppliedDocument(doc.documentElement(), 60, 50, document.strImage, QString(), &document, QStringLiteral("1doc"));
        QStringList names;
        for (const XmlNode& n : doc.documentElement().selectNodes(QStringLiteral("*/*[@Name]")))
            names << n.attribute(QStringLiteral("Name"));
        if (index == 2) {
            EXPECT_EQ(names, QStringList{QStringLiteral("scan.pdf")});
            EXPECT_EQ(lines, QStringList{S("В выбранной версии XML-схемы заявления может быть прикреплен только один образ документа")});
        } else {
            EXPECT_EQ(names, (QStringList{QStringLiteral("scan.pdf"), QStringLiteral("scan (2).pdf")}));
            EXPECT_EQ(ReadBytes(ex.strReqFolder + QStringLiteral("/scan (2).pdf")), QByteArray("%PDF-1.4 scan b"));
            EXPECT_TRUE(lines.isEmpty());
        }
    }
}

// ---- Sending the package to the portal (a fake one on 127.0.0.1)

TEST_F(Exchange, CreateRequestSendsThePackageAndReadsTheNumber) {
    FakePortal portal;
    const auto configure = [&](const QString& host, const QString& ns) {
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Host"), host));
        ASSERT_TRUE(tavXML::SaveSettingXML(QStringLiteral("Exchange"), QStringLiteral("Namespace"), ns));
    };
    configure(portal.Host(), QString::fromLatin1(kFakePortalNamespace));
    PutPemPair(TestC1(), QStringLiteral("c1"));
    ex_.waitSeconds = 3600;  // longer than the test's own time-out: no machine is too slow for it
    ex_.Connection();
    ASSERT_TRUE(ex_.WaitReadyStatus(3600));
    ui_->ExpectCertificate(kPlanPrompt, 0);
    QString result = QStringLiteral("before");
    bool saveCopy = false;
    quint8 version = 2;
    QString basis;
    const auto send = [&](bool deleteArchive = false) {
        status_.clear();
        result.clear();
        return ex_.CreateRequest(10, QString(), QDate(2024, 3, 1), 0, QStringLiteral("50"), QStringLiteral("46000000000"),
                                 deleteArchive, result, saveCopy, version, basis);
    };
    ASSERT_TRUE(send()) << status_.join(u'\n').toStdString();
    EXPECT_EQ(result, S("Заявка-1"));
    EXPECT_EQ(status_.mid(status_.size() - 2), (QStringList{S("Заявление отправляется..."), S("Загружается номер заявления...")}));
    auto bodies = portal.Bodies("createRequest");
    ASSERT_EQ(bodies.size(), 1u);
    platform::XmlDocument sent;
    ASSERT_TRUE(sent.loadBytes(QByteArray::fromStdString(bodies[0])));
    const XmlNode envelope = sent.documentElement();
    EXPECT_EQ(envelope.name(), QStringLiteral("soapenv:Envelope"));
    ASSERT_EQ(envelope.childElements().size(), 2);
    EXPECT_EQ(envelope.childElements()[0].name(), QStringLiteral("soapenv:Header"));
    EXPECT_FALSE(envelope.childElements()[0].hasChildNodes());
    const XmlNode op = envelope.selectSingleNode(QStringLiteral("soapenv:Body/urn:createRequest"));
    ASSERT_FALSE(op.isNull());
    QStringList names, values;
    for (const XmlNode& c : op.childElements()) names << c.name(), values << c.text();
    EXPECT_EQ(names, (QStringList{"region", "okato", "oktmo", "requestData", "requestType"}));
    EXPECT_EQ(values[0], QStringLiteral("50"));
    EXPECT_EQ(values[1], QStringLiteral("46000000000"));
    EXPECT_EQ(values[2], QString());
    EXPECT_EQ(tavSignature::DecodeBase64(values[3]), tavSignature::ReadBytes(ex_.strZIPFile));
    EXPECT_EQ(values[4], QStringLiteral("558101020000"));

    // A fault: no number, its text as a status line; the archive deleted after sending.
    portal.Set([](FakePortal::State& s) { s.fault = true; });
    EXPECT_FALSE(send(true));
    EXPECT_EQ(result, QString());
    EXPECT_TRUE(status_.contains(S("Ошибка сервера: Подпись не прошла проверку"))) << status_.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(ex_.strZIPFile));
    // An empty answer.
    portal.Set([](FakePortal::State& s) { s.fault = false, s.empty = true; });
    EXPECT_FALSE(send());
    EXPECT_EQ(status_.last(), S("Заявление не создано. Вероятная причина: Сертификат ЭЦП не поддерживается сервером"));

    // A slow portal: No gives up, Yes waits for the number.
    portal.Set([](FakePortal::State& s) { s.empty = false, s.held = true; });
    ex_.waitSeconds = 0.2;
    ui_->ExpectMessage(S("Сервер не отвечает. Подождать ещё?"), platform::vbNo);
    EXPECT_FALSE(send());
    EXPECT_EQ(result, S("Сервер не отвечает (CreateRequest)"));
    portal.Set([](FakePortal::State& s) { s.held = false, s.delayMs = 1000; });
    portal.Release();
    for (int i = 0; i < 30; ++i) ui_->ExpectMessage(S("Сервер не отвечает. Подождать ещё?"), platform::vbYes);
    EXPECT_TRUE(send());
    EXPECT_EQ(result, S("Заявка-1"));
    ui_->Clear();

    // Without the namespace, or with plain http:// to another computer, nothing is built or sent.
    const size_t count = portal.Requests().size();
    for (const auto& [host, ns] : {std::pair{portal.Host(), QString()},
                                   std::pair{QStringLiteral("http://192.0.2.10"), QString::fromLatin1(kFakePortalNamespace)}}) {
        configure(host, ns);
        EXPECT_FALSE(send());
        EXPECT_EQ(status_.size(), 1) << status_.join(u'\n').toStdString();
    }
    EXPECT_EQ(portal.Requests().size(), count);
}
