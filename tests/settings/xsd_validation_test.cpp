#include <gtest/gtest.h>

#include <ctime>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <sched.h>
#include <sys/stat.h>
#include <cstdio>
#include <functional>
#include <algorithm>
#include <array>
#include <string_view>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "settings/xsd_files.h"
#include "settings/xsd_validation.h"
#include "support/hostile_xml.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "xsd_fixture.h"

using namespace tavXSD;
using testing_support::ScopedScriptedUi;
using testing_support::TempHome;
using testing_support::WriteBytes;

namespace {

// The oracle: xmllint's verdict on the same files (true when the file conforms).
bool XmllintValid(const QString& schema, const QString& file) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                        schema, file});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool HaveXmllint() { return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(); }

const char* kSchemeOfParcels = R"(<?xml version="1.0" encoding="UTF-8"?>
<SchemaParcels>
  <eDocument Version="01" GUID="0f8fad5b-d9cb-469f-a165-70867728950e"/>
  <Document><Name>Распоряжение</Name><Number>12</Number><Date>2024-03-01</Date>
    <IssueOrgans><IssueOrgan>Администрация</IssueOrgan></IssueOrgans></Document>
  <NewParcels>
    <NewParcel Definition=":ЗУ1">
      <CadastralBlock>50:12:0101010</CadastralBlock>
      <Area><Area>1200</Area><Unit>055</Unit></Area>
      <Contours><Contour Definition="1"><Entity_Spatial Ent_Sys="cs1"><Spatial_Element>
        <Spelement_Unit Type_Unit="Точка"><NewOrdinate X="1000" Y="2000"/></Spelement_Unit>
      </Spatial_Element></Entity_Spatial></Contour></Contours>
      <Note>-</Note>
      <Utilization ByDoc="ИЖС"/>
      <Category Category="003001000000"/>
    </NewParcel>
  </NewParcels>
  <Coord_Systems><Coord_System Name="МСК-50" Cs_Id="cs1"/></Coord_Systems>
  <ParcelSchema_In_Block><AppliedFile Name="Схема.pdf"/></ParcelSchema_In_Block>
</SchemaParcels>
)";

class RegistrySchemas : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.linked());
        if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
        Servis::startup().StatusTextSink = [this](const QString& text) { status_ = text; };
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = home_.file(QStringLiteral("out/") + name);
        WriteBytes(path, bytes);
        return path;
    }
    static QString Real(const char* relative) {
        return testing_support::RegistryXsdDir() + u'/' + QString::fromLatin1(relative);
    }
    xsd_testing::RegistryHome home_;
    QString status_ = QStringLiteral("before");
};

}  // namespace

TEST_F(RegistrySchemas, WrittenSchemeOfParcelsAgreesWithXmllint) {
    Servis::settings().bytVersionSchemaKPT = 0;  // the first scheme-of-parcel-layout schema
    const QString schema = Real("SchemaParcels/XSDSchemaParcels01/SchemaParcels.xsd");
    const QString valid = Write(QStringLiteral("SchemaParcels_1.xml"), kSchemeOfParcels);
    ASSERT_TRUE(XmllintValid(schema, valid));
    EXPECT_TRUE(ValidateXML(valid, QString(), true));
    EXPECT_EQ(status_, QStringLiteral("Файл экспорта XML соответствует схеме"));

    QByteArray broken = kSchemeOfParcels;
    broken.replace("<Unit>055</Unit>", "<Unit>056</Unit>");
    const QString invalid = Write(QStringLiteral("SchemaParcels_2.xml"), broken);
    ASSERT_FALSE(XmllintValid(schema, invalid));
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("строка 9:"));
    EXPECT_FALSE(ValidateXML(invalid, QString(), true));
    EXPECT_EQ(ui->shown().at(0).title, QStringLiteral("Файл не соответствует схеме!"));
    // the engineer reads where and what in Russian first, libxml2's own words and number after
    const QString said = ui->shown().at(0).text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Ошибка в элементе /"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("/Unit, строка 9: значения нет в справочнике схемы.\r\nСообщение проверки: Element "
                                             "'Unit': [facet 'enumeration']")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("(1840)"))) << said.toStdString();
    // What to send to support, the project file named by the open project when there is one.
    EXPECT_TRUE(ui->shown().at(0).text.endsWith(
        QStringLiteral("\r\nЕсли не удается исправить ошибку - отправьте в службу поддержки все следующие документы:"
                       "\r\n\r\n1. Файл проекта программы (*.tv3);\r\n2. XML-файл (или ZIP-архив).")))
        << ui->shown().at(0).text.toStdString();
    EXPECT_EQ(status_, QStringLiteral("Файл экспорта XML содержит ошибки"));

    // a file that is not well-formed is nonconforming, with the parser's line and message
    const QString cut = Write(QStringLiteral("SchemaParcels_3.xml"), QByteArray(kSchemeOfParcels).left(200));
    ASSERT_FALSE(XmllintValid(schema, cut));
    Servis::project().strInitDir = QStringLiteral("/home/u/Участок 5.tv3");
    ui->ExpectMessage(QStringLiteral("строка"));
    EXPECT_FALSE(ValidateXML(cut, QString(), true));
    EXPECT_TRUE(ui->shown().last().text.startsWith(QStringLiteral("Ошибка в файле, строка ")))
        << ui->shown().last().text.toStdString();
    EXPECT_TRUE(ui->shown().last().text.contains(QStringLiteral("файл не является правильным XML-документом")));
    EXPECT_TRUE(ui->shown().at(1).text.contains(QStringLiteral("1. Файл проекта программы (Участок 5.tv3);")));
    Servis::project().strInitDir.clear();
}

TEST_F(RegistrySchemas, BoundaryAndTechnicalPlanSchemasWithIncludes) {
    // A document that misses its required parts fails both the boundary-plan v08 schema and xmllint.
    Servis::settings().bytVersionSchema = 6;
    EXPECT_EQ(WrittenDocumentSchema(QStringLiteral("x.xml"), false), QStringLiteral("MP/XSD08/MP_v08.xsd"));
    const QString mp = Write(QStringLiteral("mp.xml"), "<MP Version=\"08\"/>");
    ASSERT_FALSE(XmllintValid(Real("MP/XSD08/MP_v08.xsd"), mp));
    const SchemaVerdict v = ValidateFile(mp, QStringLiteral("MP/XSD08/MP_v08.xsd"));
    EXPECT_FALSE(v.valid);
    EXPECT_TRUE(v.reason.startsWith(QStringLiteral("строка 1:"))) << v.reason.toStdString();

    const QString tp = Write(QStringLiteral("tp.xml"), "<TP Version=\"06\"><Wrong/></TP>");
    ASSERT_FALSE(XmllintValid(Real("TP/XSDTP06/TP_v06.xsd"), tp));
    const QString line = CheckXMLFile(tp);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Файл 'tp.xml' содержит ошибки соответствия схеме 'TP_v06.xsd', "
                                               "версия 06:\r\n")))
        << line.toStdString();

    // a map-plan schema includes its common types from a sibling folder ("../SchemaCommon")
    const QString kp = Write(QStringLiteral("kp.xml"), "<MapPlan/>");
    ASSERT_FALSE(XmllintValid(Real("KP/XSDKP03/MapPlan/MapPlan_v01.xsd"), kp));
    EXPECT_TRUE(CheckXMLFile(kp).startsWith(QStringLiteral("Файл 'kp.xml' содержит ошибки соответствия схеме "
                                                           "'MapPlan_v01.xsd':\r\n")))
        << CheckXMLFile(kp).toStdString();

    // the scheme of parcel layout checked as a chosen file: its root calls for the second version, absent here
    const QString scheme = Write(QStringLiteral("s.xml"), kSchemeOfParcels);
    EXPECT_EQ(CheckXMLFile(scheme),
              QStringLiteral("Файл 's.xml' невозможно проверить. Не найдена XSD-схема 'SchemaParcels.xsd'"));
}

// One small valid document per schema, written by hand from the schema, and three breaks of one
// element each: the program's verdict is xmllint's on every one of them.
TEST_F(RegistrySchemas, ValidDocumentsAndTheirBreaksAgreeWithXmllint) {
    const struct Case {
        const char* fixture;
        const char* schema;
        std::array<std::pair<const char*, const char*>, 3> breaks;
    } cases[] = {
        {"mp_v08.xml",
         "MP/XSD08/MP_v08.xsd",
         {{{"<Reason>Договор</Reason>", ""},
           {"<SNILS>12345678901</SNILS>", "<SNILS>1234567890</SNILS>"},
           {"Version=\"08\"", "Version=\"07\""}}}},
        {"tp_v06.xml",
         "TP/XSDTP06/TP_v06.xsd",
         {{{"<DegreeReadiness>45</DegreeReadiness>", "<DegreeReadiness>100</DegreeReadiness>"},
           {"<Email>ivanov@example.ru</Email>", "<Email>ivanov</Email>"},
           {"<NumberAppendix>1</NumberAppendix>", ""}}}},
        {"mapplan_v01.xml",
         "KP/XSDKP03/MapPlan/MapPlan_v01.xsd",
         {{{"<bnd:NameNeighbours>77</bnd:NameNeighbours>", "<bnd:NameNeighbours>999</bnd:NameNeighbours>"},
           {"<CodeOGRN>1027700000000</CodeOGRN>", "<CodeOGRN>3027700000000</CodeOGRN>"},
           {"<Diagram><AppliedFile Kind=\"01\" Name=\"Images/Схема.pdf\"/></Diagram>", ""}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QString schema = QString::fromLatin1(c.schema);
        const QByteArray valid = testing_support::ReadBytes(testing_support::SourceDir() +
                                                            QStringLiteral("/tests/settings/fixtures/") +
                                                            QString::fromLatin1(c.fixture));
        ASSERT_FALSE(valid.isEmpty());
        const QString path = Write(QString::fromLatin1(c.fixture), valid);
        ASSERT_TRUE(XmllintValid(Real(c.schema), path));
        const SchemaVerdict v = ValidateFile(path, schema);
        EXPECT_TRUE(v.valid) << v.reason;
        int n = 0;
        for (const auto& [from, to] : c.breaks) {
            SCOPED_TRACE(from);
            QByteArray broken = valid;
            ASSERT_EQ(broken.count(from), 1);
            broken.replace(from, to);
            const QString brokenPath = Write(QStringLiteral("broken%1_").arg(++n) + QString::fromLatin1(c.fixture), broken);
            ASSERT_FALSE(XmllintValid(Real(c.schema), brokenPath));
            const SchemaVerdict b = ValidateFile(brokenPath, schema);
            EXPECT_FALSE(b.valid);
            EXPECT_TRUE(b.reason.startsWith(QStringLiteral("строка "))) << b.reason;
        }
    }
}

// The reason of a nonconforming file is xmllint's first complaint, line and message, also where
// the fault shows only at an element's end (a missing last child): the line is the element's own.
TEST_F(RegistrySchemas, ReasonsAreXmllintsFirstComplaint) {
    const QString schema = QStringLiteral("MP/XSD08/MP_v08.xsd");
    const QByteArray valid =
        testing_support::ReadBytes(testing_support::SourceDir() + QStringLiteral("/tests/settings/fixtures/mp_v08.xml"));
    const QByteArray clients =
        "<Clients><Client><Person><FamilyName>Петров</FamilyName>";
    const std::pair<QByteArray, QByteArray> breaks[] = {
        {"<Reason>Договор</Reason>", ""},
        {clients, "<Unknown/>" + clients},
        {"<SNILS>12345678901</SNILS>", "<SNILS>1234</SNILS>"},
        {clients, QByteArray(70000, '\n') + "<Unknown/>" + clients},  // past line 65535: both say 65535
    };
    int n = 0;
    for (const auto& [from, to] : breaks) {
        SCOPED_TRACE(from.toStdString());
        QByteArray broken = valid;
        ASSERT_EQ(broken.count(from), 1);
        broken.replace(from, to);
        const QString path = Write(QStringLiteral("reason%1.xml").arg(++n), broken);
        QProcess p;
        p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                                            Real("MP/XSD08/MP_v08.xsd"), path});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString first = QString::fromUtf8(p.readAllStandardError()).split(u'\n').first();
        static const QRegularExpression complaint(QStringLiteral(":(\\d+): .*Schemas validity error : (.*)$"));
        const QRegularExpressionMatch m = complaint.match(first);
        ASSERT_TRUE(m.hasMatch()) << first.toStdString();
        const SchemaVerdict v = ValidateFile(path, schema);
        EXPECT_FALSE(v.valid);
        EXPECT_EQ(v.reason, QStringLiteral("строка ") + m.captured(1) + QStringLiteral(": ") + m.captured(2).trimmed());
    }
    // a break at the end of an element: the complaint names the element's first line
    QByteArray lastChild = valid;
    lastChild.replace(QByteArray(clients).left(9), "<!--");
    lastChild.replace("</Client></Clients>", "-->");
    const SchemaVerdict v = ValidateFile(Write(QStringLiteral("last.xml"), lastChild), schema);
    EXPECT_FALSE(v.valid);
    EXPECT_TRUE(v.reason.startsWith(QStringLiteral("строка 8: Element 'GeneralCadastralWorks'"))) << v.reason.toStdString();
}

TEST_F(RegistrySchemas, ChosenFilesReportLines) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"<MP Version=\"07\"/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема"},
        {"<TP Version=\"99\"/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема"},
        {"<TP Version=\"../../../etc\"/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема"},
        {"<TP/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема"},
        {"<TP Version=\" - \"/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема"},
        {"<Other/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема"},
        {"<STD_MP Version=\"04\"/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема"},
        {"<MP Version=\"06\"/>", "Файл 'f.xml' невозможно проверить. Не найдена XSD-схема 'MP_v06.xsd'"},
        {"<TP Version=\"06\"", "Файл 'f.xml' невозможно проверить. Нет данных для проверки: строка 1: документ XML не разобран "
                               "(тег не закрыт: документ оборван)"},
        {"", "Файл 'f.xml' невозможно проверить. Нет данных для проверки: документ XML пуст"},
    };
    for (const Case& c : cases) {
        const QString f = Write(QStringLiteral("f.xml"), c.text);
        EXPECT_EQ(CheckXMLFile(f), QString::fromUtf8(c.line)) << c.text;
    }
    // the current boundary-plan schema, the one the program writes to
    const QString mp = Write(QStringLiteral("mp.xml"), testing_support::ReadBytes(testing_support::SourceDir() +
                                                                              QStringLiteral("/tests/settings/fixtures/mp_v08.xml")));
    EXPECT_EQ(CheckXMLFile(mp), QStringLiteral("Файл 'mp.xml' соответствует схеме 'MP_v08.xsd', версия 08"));
    // a declaration and a comment before the root: the root is used
    const QString f = Write(QStringLiteral("g.xml"), "<?xml version=\"1.0\"?>\n<!-- c -->\n<TP Version=\"06\"/>");
    EXPECT_TRUE(CheckXMLFile(f).contains(QStringLiteral("'TP_v06.xsd', версия 06:")));
    // a document type before the root changes nothing: the root gets the schema's verdict
    const QString d = Write(QStringLiteral("d.xml"), "<?xml version=\"1.0\"?>\n<!DOCTYPE TP>\n<TP Version=\"06\"/>");
    EXPECT_EQ(CheckXMLFile(d), QString(CheckXMLFile(f)).replace(QStringLiteral("'g.xml'"), QStringLiteral("'d.xml'")));
    EXPECT_TRUE(CheckXMLFile(d).contains(QStringLiteral("'TP_v06.xsd', версия 06:")));
}

// Files made to exhaust the parser, chosen for the check or checked against a schema (the
// stream's check and the tree's): each answered within a second, naming the cause in Russian; a
// link to /dev/zero and a FIFO named .xml are refused before a byte is read.
TEST_F(RegistrySchemas, HostileFilesAreAnsweredWithinASecondNamingTheCause) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* cause;
    } cases[] = {
        {"ATTLIST of 200,000 defaults", testing_support::AttlistDefaults("TP"),
         "строка 3: документ XML не разобран (объявление типа документа (DOCTYPE) содержит объявление «<!ATTLIST»"},
        {"UTF-7 root", testing_support::Utf7Root("TP"), "строка 1: документ XML не разобран (документ в кодировке «UTF-7»"},
        {"EBCDIC root", testing_support::EbcdicRoot("TP"), "строка 1: документ XML не разобран (документ в кодировке «EBCDIC»"},
        {"200,000 attributes", "<TP Version=\"06\"" + testing_support::ManyAttributes(200000) + "/>",
         "строка 1: документ XML не разобран (в открывающем теге элемента больше 256 атрибутов"},
    };
    const QString noData = QStringLiteral("Файл 'h.xml' невозможно проверить. Нет данных для проверки: ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString path = Write(QStringLiteral("h.xml"), c.bytes);
        testing_support::ResetPeakMemory();
        const long before = testing_support::PeakMegabytes();
        // Refused before any expansion: the processor time of a few readings of the bytes (an
        // expansion takes minutes), whatever the machine's load.
        QString line;
        const qint64 checked = testing_support::ProcessorMs([&] { line = CheckXMLFile(path); });
        EXPECT_TRUE(line.startsWith(noData + QString::fromUtf8(c.cause))) << line.toStdString();
        SchemaVerdict v;
        const qint64 validated =
            testing_support::ProcessorMs([&] { v = ValidateFile(path, QStringLiteral("TP/XSDTP06/TP_v06.xsd")); });
        EXPECT_FALSE(v.valid);
        const QString cause = QString::fromUtf8(c.cause).remove(QStringLiteral("документ XML не разобран ("));
        EXPECT_TRUE(v.reason.startsWith(cause)) << v.reason.toStdString();
        EXPECT_LT(checked, 5000);
        EXPECT_LT(validated, 5000);
        std::printf("[ figures ] validation command, %s: %lld ms of processor; schema check %lld ms; peak %+ld MB\n", c.what,
                    checked, validated, testing_support::PeakMegabytes() - before);
    }
    const QString zero = home_.file(QStringLiteral("out/ноль.xml"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = home_.file(QStringLiteral("out/канал.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {zero, fifo}) {
        // A read of /dev/zero never ends, an open of the FIFO waits for good: refused before the
        // first byte (the test's time-out ends the rest).
        QString line;
        SchemaVerdict v;
        const qint64 read = testing_support::BytesReadBy([&] {
            line = CheckXMLFile(path);
            v = ValidateFile(path, QStringLiteral("TP/XSDTP06/TP_v06.xsd"));
        });
        EXPECT_EQ(line, QStringLiteral("Файл '") + QFileInfo(path).fileName() +
                            QStringLiteral("' невозможно проверить. Нет данных для проверки: не удаётся открыть файл ") + path +
                            QStringLiteral(": это не файл, а устройство, канал или папка"));
        EXPECT_FALSE(v.valid);
        EXPECT_EQ(v.reason, QStringLiteral("не удаётся открыть файл: это не файл, а устройство, канал или папка"));
        EXPECT_LT(read, qint64(1) << 20);
    }
}

// Each class of outside document the guard closes, chosen for «Проверить XML…»: the read of its
// root and version, and both checks against a schema (the stream's and the tree's), refuse it
// naming its own cause at its line, or read it.
TEST_F(RegistrySchemas, EachClassOfOutsideDocumentIsRefusedForItsCauseOrRead) {
    for (const testing_support::OutsideXmlCase& c : testing_support::OutsideXmlCases("TP")) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("h.xml"), c.bytes);
        std::clock_t cpu = std::clock();
        testing_support::ResetPeakMemory();
        long before = testing_support::PeakMegabytes();
        const QString line = CheckXMLFile(path);
        std::printf("[ figures ] validation command, %s: %.0f ms CPU, peak %+ld MB\n", c.what,
                    1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC, testing_support::PeakMegabytes() - before);
        cpu = std::clock();
        testing_support::ResetPeakMemory();
        before = testing_support::PeakMegabytes();
        const SchemaVerdict v = ValidateFile(path, QStringLiteral("TP/XSDTP06/TP_v06.xsd"));
        std::printf("[ figures ] schema check, %s: %.0f ms CPU, peak %+ld MB\n", c.what,
                    1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC, testing_support::PeakMegabytes() - before);
        EXPECT_FALSE(v.valid);
        if (c.reason.isEmpty()) {
            // Read: a root without a version has no schema; the schema check finds what the root lacks.
            EXPECT_EQ(line, QStringLiteral("Файл 'h.xml' невозможно проверить. Не найдена XSD-схема"));
            EXPECT_NE(v.code, 1) << v.reason.toStdString();  // XML_ERR_INTERNAL_ERROR, what the guard refuses
        } else {
            EXPECT_EQ(line, QStringLiteral("Файл 'h.xml' невозможно проверить. Нет данных для проверки: строка %1: документ XML не "
                                           "разобран (%2)")
                                .arg(c.line)
                                .arg(c.reason));
            EXPECT_EQ(v.reason, QStringLiteral("строка %1: %2").arg(c.line).arg(c.reason));
        }
    }
}

// A file of a gigabyte, its text past the limit in its first 16 MB, chosen for «Проверить XML…»
// and checked against a schema: each read goes through the guard as it parses, and stops at the
// overflow, with no copy of the file before.
TEST_F(RegistrySchemas, AHugeFileIsRefusedAtItsFirstOverflow) {
    const QString path = Write(QStringLiteral("huge.xml"), QByteArray());
    ASSERT_TRUE(testing_support::WriteHugeFile(path, "TP"));
    const QString cause = QStringLiteral("строка 2: документ XML не разобран (") + testing_support::HugeFileReason() + u')';
    const auto measured = [](const char* reader, const std::function<void()>& read) {
        const std::clock_t cpu = std::clock();
        testing_support::ResetPeakMemory();
        const long before = testing_support::PeakMegabytes();
        const qint64 bytes = testing_support::BytesReadBy(read);
        std::printf("[ figures ] %s, 1 GB file: %.0f ms CPU, %lld bytes read, peak %+ld MB\n", reader,
                    1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC, bytes, testing_support::PeakMegabytes() - before);
        EXPECT_LT(bytes, qint64(12) << 20) << reader;
        EXPECT_LT(testing_support::PeakMegabytes() - before, 100) << reader;
    };
    measured("validation command", [&] {
        EXPECT_EQ(CheckXMLFile(path), QStringLiteral("Файл 'huge.xml' невозможно проверить. Нет данных для проверки: ") + cause);
    });
    measured("schema check", [&] {
        const SchemaVerdict v = ValidateFile(path, QStringLiteral("TP/XSDTP06/TP_v06.xsd"));
        EXPECT_FALSE(v.valid);
        EXPECT_EQ(v.reason, QString(cause).remove(QStringLiteral("документ XML не разобран (")).chopped(1));
    });
}

// Both checks end at libxml2's first fatal error, which the guard does not look for (an end tag
// that does not match): the 16 MB after it are not read.
TEST_F(RegistrySchemas, BothChecksEndAtTheFirstError) {
    const QString path =
        Write(QStringLiteral("m.xml"), "<TP Version=\"06\">\n<a></b>\n" + QByteArray("<x y=\"1\"/>\n").repeated(16 << 16) + "</TP>");
    const QString cause = QStringLiteral("строка 2: документ XML не разобран (закрывающий тег не совпадает с открывающим)");
    QString line;
    SchemaVerdict v;
    const qint64 read = testing_support::BytesReadBy([&] {
        line = CheckXMLFile(path);
        v = ValidateFile(path, QStringLiteral("TP/XSDTP06/TP_v06.xsd"));
    });
    EXPECT_EQ(line, QStringLiteral("Файл 'm.xml' невозможно проверить. Нет данных для проверки: ") + cause);
    EXPECT_FALSE(v.valid);
    EXPECT_EQ(v.reason, QStringLiteral("строка 2: закрывающий тег не совпадает с открывающим"));
    EXPECT_LT(read, qint64(3) << 20);
}

TEST_F(RegistrySchemas, MissingWrittenFileAndMissingSchema) {
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("XML-файл не сформирован"));
    Servis::settings().bytVersionSchemaKPT = 0;
    EXPECT_FALSE(ValidateXML(home_.file(QStringLiteral("out/none.xml")), QString(), true));
    EXPECT_EQ(status_, QStringLiteral("before"));

    // a complex-works schema is not in the registry's package: the caller gets a clear error
    Servis::project().bytProjectType = 4;
    const QString f = Write(QStringLiteral("k.xml"), "<MapPlanTerritory/>");
    try {
        ValidateXML(f);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Err::FileNotFound);
        EXPECT_TRUE(e.description().contains(home_.file(QStringLiteral("XSD")))) << e.description().toStdString();
    }
    EXPECT_EQ(status_, QStringLiteral("before"));
}

TEST(XsdValidation, WrittenDocumentSchemaTable) {
    using Servis::project;
    using Servis::settings;
    struct Case {
        quint8 type, codeTypeTP, constraction, vs, vsTP, vsIA, vsKP2, vsKPT;
        bool scheme;
        const char* file;
        const char* schema;
    } cases[] = {
        {0, 0, 0, 5, 2, 0, 1, 1, true, "a.xml", "SchemaParcels/XSDSchemaParcels02/SchemaParcels.xsd"},
        {0, 0, 0, 5, 2, 0, 1, 0, true, "a.xml", "SchemaParcels/XSDSchemaParcels01/SchemaParcels.xsd"},
        {0, 0, 0, 5, 2, 0, 1, 0, false, "a.xml", "MP/XSD06/MP_v06.xsd"},
        {0, 0, 0, 3, 2, 0, 1, 0, false, "a.xml", "MP/XSD05_2/MP_v05.xsd"},
        {1, 3, 0, 5, 2, 1, 1, 0, false, "a.xml", "IA/XSDIA02/InspectionAct/InspectionAct_v02.xsd"},
        {1, 3, 0, 5, 2, 0, 1, 0, false, "a.xml", "IA/XSDIA/InspectionAct/InspectionAct_v01.xsd"},
        {1, 0, 1, 5, 1, 0, 1, 0, false, "a.xml", "TP/XSDTP03/TPLinear_v03.xsd"},
        {1, 0, 1, 5, 2, 0, 1, 0, false, "a.xml", "TP/XSDTP06/TP_v06.xsd"},
        {3, 0, 0, 5, 2, 0, 1, 0, false, "MapPlan_TerritoryToGKN.xml", "KP/XSDKP05/TerritoryToGKN/TerritoryToGKN_v01.xsd"},
        {3, 0, 0, 5, 2, 0, 1, 0, false, "MapPlan_1.xml", "KP/XSDKP03/MapPlan/MapPlan_v01.xsd"},
        {3, 0, 0, 5, 2, 0, 1, 0, false, "ZoneToGKN_1.xml", "KP/XSDKP05/ZoneToGKN/ZoneToGKN_v05.xsd"},
        {3, 0, 0, 5, 2, 0, 0, 0, false, "ZoneToGKN_1.xml", "KP/XSDKP03/ZoneToGKN/ZoneToGKN_v03.xsd"},
        {3, 0, 0, 5, 2, 0, 1, 0, false, "zonetogkn.xml", "KP/XSDKP03/BoundToGKN/BoundToGKN_v03.xsd"},
        {4, 0, 0, 5, 2, 0, 1, 0, false, "a.xml", "KKR/XSDKKR01/MapPlanTerritory_v01.xsd"},
        {2, 0, 0, 5, 2, 0, 1, 0, false, "a.xml", ""},
    };
    for (const Case& c : cases) {
        project().bytProjectType = c.type;
        project().bytCodeTypeTP = c.codeTypeTP;
        project().bytConstraction = c.constraction;
        settings().bytVersionSchema = c.vs;
        settings().bytVersionSchemaTP = c.vsTP;
        settings().bytVersionSchemaIA = c.vsIA;
        settings().bytVersionSchemaKP2 = c.vsKP2;
        settings().bytVersionSchemaKPT = c.vsKPT;
        Servis::startup().bytStatusXML = c.scheme ? 10 : 0;
        EXPECT_EQ(WrittenDocumentSchema(QStringLiteral("/out/") + QLatin1String(c.file), c.scheme),
                  QLatin1String(c.schema))
            << c.schema;
    }
}

TEST(XsdValidation, IncludesStayInsideTheTreeAndFollowChanges) {
    TempHome home;
    const auto xsd = [&](const char* relative, const QByteArray& text) {
        WriteBytes(home.file(QStringLiteral("XSD/") + QLatin1String(relative)), text);
    };
    const QByteArray head = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
    xsd("T/main.xsd", head + "<xs:include schemaLocation=\"../Common/TYPES.xsd\"/>"
                             "<xs:element name=\"R\" type=\"tR\"/></xs:schema>");
    xsd("common/types.xsd", head + "<xs:simpleType name=\"tR\"><xs:restriction base=\"xs:int\"/></xs:simpleType>"
                                   "</xs:schema>");
    WriteBytes(home.file(QStringLiteral("doc.xml")), "<R>5</R>");
    EXPECT_TRUE(ValidateFile(home.file(QStringLiteral("doc.xml")), QStringLiteral("t/MAIN.xsd")).valid);

    // a changed include is read again (same size, other time would do; here the size changes too)
    xsd("common/types.xsd", head + "<xs:simpleType name=\"tR\"><xs:restriction base=\"xs:date\"/></xs:simpleType>"
                                   "</xs:schema>");
    const SchemaVerdict v = ValidateFile(home.file(QStringLiteral("doc.xml")), QStringLiteral("T/main.xsd"));
    EXPECT_FALSE(v.valid);
    EXPECT_NE(v.code, 0);

    // outside the tree and on the network nothing is read: the schema does not compile
    WriteBytes(home.file(QStringLiteral("outside.xsd")),
               head + "<xs:simpleType name=\"tR\"><xs:restriction base=\"xs:int\"/></xs:simpleType></xs:schema>");
    xsd("T/escape.xsd", head + "<xs:include schemaLocation=\"../../outside.xsd\"/>"
                               "<xs:element name=\"R\" type=\"tR\"/></xs:schema>");
    xsd("T/net.xsd", head + "<xs:include schemaLocation=\"http://127.0.0.1:9/types.xsd\"/>"
                            "<xs:element name=\"R\" type=\"tR\"/></xs:schema>");
    // a link inside the tree that points out of it: neither its includes nor the schema itself
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("outside.xsd")), home.file(QStringLiteral("XSD/common/linked.xsd"))));
    xsd("T/linked.xsd", head + "<xs:include schemaLocation=\"../Common/linked.xsd\"/>"
                               "<xs:element name=\"R\" type=\"tR\"/></xs:schema>");
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("outside.xsd")), home.file(QStringLiteral("XSD/T/direct.xsd"))));
    // (libxml2's complaints about the refused files stay out of the terminal)
    testing_support::StderrCapture capture;
    xsd("T/broken.xsd", head + "<xs:element name=\"R\" type=\"tR\">");
    xsd("T/bad.xsd", head + "<xs:include schemaLocation=\"broken.xsd\"/><xs:element name=\"R\" type=\"tR\"/></xs:schema>");
    for (const char* schema : {"T/escape.xsd", "T/net.xsd", "T/linked.xsd", "T/broken.xsd", "T/bad.xsd"}) {
        try {
            ValidateFile(home.file(QStringLiteral("doc.xml")), QLatin1String(schema));
            ADD_FAILURE() << schema << " compiled";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Err::InvalidCall) << schema;
        }
    }
    EXPECT_THROW(ValidateFile(home.file(QStringLiteral("doc.xml")), QStringLiteral("T/none.xsd")), AppError);
    EXPECT_THROW(ValidateFile(home.file(QStringLiteral("doc.xml")), QStringLiteral("T/direct.xsd")), AppError);
    EXPECT_EQ(capture.text(), QByteArray());
}

TEST(XsdValidation, TheUsersSchemaIncludesTheShippedFiles) {
    // A main schema the user put into the user folder includes files that only the program
    // folder ships; a user's own copy of an include wins over the shipped one.
    testing_support::SplitHome split;
    const QByteArray head = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
    const QByteArray intType = head + "<xs:simpleType name=\"tR\"><xs:restriction base=\"xs:int\"/></xs:simpleType></xs:schema>";
    WriteBytes(split.user() + QStringLiteral("/XSD/T/main.xsd"),
               head + "<xs:include schemaLocation=\"../Common/types.xsd\"/><xs:element name=\"R\" type=\"tR\"/></xs:schema>");
    WriteBytes(split.program() + QStringLiteral("/XSD/Common/types.xsd"), intType);
    WriteBytes(split.root() + QStringLiteral("/doc.xml"), "<R>5</R>");
    EXPECT_TRUE(ValidateFile(split.root() + QStringLiteral("/doc.xml"), QStringLiteral("T/main.xsd")).valid);

    WriteBytes(split.user() + QStringLiteral("/XSD/common/TYPES.xsd"),
               head + "<xs:simpleType name=\"tR\"><xs:restriction base=\"xs:date\"/></xs:simpleType></xs:schema>");
    EXPECT_FALSE(ValidateFile(split.root() + QStringLiteral("/doc.xml"), QStringLiteral("T/main.xsd")).valid);
}

TEST(XsdValidation, PackageNames) {
    EXPECT_TRUE(IsPackageName(QStringLiteral("C:\\out\\gkuoks_1.zip")));
    EXPECT_TRUE(IsPackageName(QStringLiteral("/out/MAPPLAN_x.xml")));
    EXPECT_FALSE(IsPackageName(QStringLiteral("/out/plan_gkuoks.zip")));
    EXPECT_FALSE(IsPackageName(QStringLiteral("/out/act.zip")));
    EXPECT_TRUE(StartsWithText(QStringLiteral("АКТ_1"), QStringLiteral("акт_")));
    EXPECT_FALSE(StartsWithText(QStringLiteral("ак"), QStringLiteral("акт")));
}

namespace {

// Hands the bytes to the check in pieces, as a save does, and says the save finished.
void FeedCheck(WrittenDocumentCheck& check, const QByteArray& bytes, qsizetype piece = 100 * 1024) {
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        check.written(bytes.constData() + at, std::min(piece, bytes.size() - at));
    check.finished();
}

// The check has a worker only where a second processor is free.
bool WorkerPossible() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 1;
}

struct CheckOutcome {
    bool valid = false;
    QString status;
    QStringList shown;  // title, then text, of each message
};

}  // namespace

// The check made while the document is written reaches the verdict of the file check, with the
// same messages and lines, whether it vouches for the file (conforming) or leaves it to the file
// check; the schema is the one the file check takes, by the project and the scheme flag.
TEST_F(RegistrySchemas, CheckWhileWritingGivesTheFileChecksVerdicts) {
    Servis::settings().bytVersionSchema = 6;  // MP_v08
    Servis::settings().bytVersionSchemaKPT = 0;
    const QByteArray mp =
        testing_support::ReadBytes(testing_support::SourceDir() + QStringLiteral("/tests/settings/fixtures/mp_v08.xml"));
    ASSERT_FALSE(mp.isEmpty());
    const QByteArray clients = "<Clients><Client><Person><FamilyName>Петров</FamilyName>";
    // more than the queue holds, so the writing side waits for the checking one
    const QByteArray bulk = "<!--" + QByteArray(6 << 20, 'x') + "-->";
    const struct Case {
        const char* what;
        QByteArray from, to;
        bool scheme = false;
        const char* schema = "MP/XSD08/MP_v08.xsd";
    } cases[] = {
        {"valid", "", ""},
        {"large", clients, bulk + clients},
        {"wrong element", clients, "<Unknown/>" + clients},
        {"bad value", "<SNILS>12345678901</SNILS>", "<SNILS>1234</SNILS>"},
        {"missing required", "<Reason>Договор</Reason>", ""},
        {"not well-formed", "</Clients>", "</Client>"},
        {"large, broken past the queue", clients, bulk + "<Unknown/>" + clients},
        {"a document type", "<MP", "<!DOCTYPE MP>\n<MP"},
        {"scheme of parcels", "", "", true, "SchemaParcels/XSDSchemaParcels01/SchemaParcels.xsd"},
        {"scheme flag off", "", "", false, "MP/XSD08/MP_v08.xsd"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool schemeDocument = std::string_view(c.what).starts_with("scheme");
        QByteArray bytes = schemeDocument ? QByteArray(kSchemeOfParcels) : mp;
        if (!c.from.isEmpty()) {
            ASSERT_EQ(bytes.count(c.from), 1);
            bytes.replace(c.from, c.to);
        }
        const QString path = Write(QStringLiteral("w%1.xml").arg(++n), bytes);
        ASSERT_EQ(WrittenDocumentSchema(path, c.scheme), QString::fromLatin1(c.schema));
        const bool conforms = XmllintValid(Real(c.schema), path);
        const auto outcome = [&](WrittenDocumentCheck* check) {
            ScopedScriptedUi ui;
            if (!conforms) ui->ExpectMessage(QStringLiteral("строка "));
            status_.clear();
            CheckOutcome o;
            o.valid = check ? ValidateXML(path, *check, c.scheme) : ValidateXML(path, QString(), c.scheme);
            o.status = status_;
            for (const auto& shown : ui->shown()) o.shown << shown.title << shown.text;
            return o;
        };
        WrittenDocumentCheck check(path, c.scheme);
        FeedCheck(check, bytes);
        const CheckOutcome whileWritten = outcome(&check);
        const CheckOutcome fromFile = outcome(nullptr);
        EXPECT_EQ(whileWritten.valid, conforms);
        EXPECT_EQ(whileWritten.valid, fromFile.valid);
        EXPECT_EQ(whileWritten.status, fromFile.status);
        EXPECT_EQ(whileWritten.shown, fromFile.shown);
        EXPECT_EQ(whileWritten.shown.size(), conforms ? 0 : 2);

        // The check's own verdict: it vouches for conforming documents without a document type only.
        WrittenDocumentCheck again(path, c.scheme);
        FeedCheck(again, bytes, 4096);
        EXPECT_EQ(again.Conforms(QString::fromLatin1(c.schema)),
                  WorkerPossible() && conforms && std::string_view(c.what) != "a document type");
    }
}

// The check never vouches for what it did not see whole: a save that stopped, a check cancelled,
// a file on disk that is not what went through it, another schema, nothing fed. None of these
// waits for the worker forever.
TEST_F(RegistrySchemas, CheckWhileWritingVouchesOnlyForAWholeSave) {
    Servis::settings().bytVersionSchema = 6;
    const QString schema = QStringLiteral("MP/XSD08/MP_v08.xsd");
    const QByteArray mp =
        testing_support::ReadBytes(testing_support::SourceDir() + QStringLiteral("/tests/settings/fixtures/mp_v08.xml"));
    const QString path = Write(QStringLiteral("w.xml"), mp);
    {
        WrittenDocumentCheck check(path, false);
        check.written(mp.constData(), mp.size());  // the save never finished
        EXPECT_FALSE(check.Conforms(schema));
    }
    {
        WrittenDocumentCheck check(path, false);
        check.written(mp.constData(), mp.size() / 2);  // dropped half way, the worker waiting
    }
    {
        WrittenDocumentCheck check(path, false);
        FeedCheck(check, mp);
        check.cancel();
        EXPECT_FALSE(check.Conforms(schema));
    }
    {
        // cancelled once the worker has its verdict
        WrittenDocumentCheck check(path, false);
        FeedCheck(check, mp);
        EXPECT_EQ(check.Conforms(schema), WorkerPossible());
        check.cancel();
        EXPECT_FALSE(check.Conforms(schema));
    }
    {
        WrittenDocumentCheck check(path, false);
        FeedCheck(check, mp);
        EXPECT_FALSE(check.Conforms(QStringLiteral("MP/XSD07/MP_v07.xsd")));
    }
    {
        WrittenDocumentCheck check(path, false);
        check.finished();
        EXPECT_FALSE(check.Conforms(schema));
    }
    {
        // bound to one processor: no worker, the file check decides
        cpu_set_t all, one;
        ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        WrittenDocumentCheck check(path, false);
        FeedCheck(check, mp);
        ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
        EXPECT_FALSE(check.Conforms(schema));
        EXPECT_TRUE(ValidateXML(path, check, false));
    }
    {
        // the file was replaced after the save: its own verdict counts
        WrittenDocumentCheck check(path, false);
        FeedCheck(check, mp);
        const QString other = Write(QStringLiteral("w.xml"), "<MP Version=\"08\"/>");
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("строка 1:"));
        EXPECT_FALSE(ValidateXML(other, check, false));
    }
}
