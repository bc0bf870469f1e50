#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "common/error.h"
#include "common/text.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "settings/setting_file.h"
#include "settings/setting_report.h"
#include "settings/xml_helpers.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using platform::XmlDocument;
using platform::XmlNode;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The file parsed back, as compact text.
QString FileText() {
    XmlDocument d;
    EXPECT_TRUE(d.load(tavXML::SettingFilePath())) << d.errorText().toStdString();
    return d.toString();
}

}  // namespace

TEST(SettingFile, FirstWriteCreatesAWindows1251FileWithOnlyThatKey) {
    testing_support::TempHome home;
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("Little"), S("10")), S("10"));
    EXPECT_TRUE(tavXML::GetSection(S("Utilits")).isNull());
    ASSERT_TRUE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("12")));
    const QByteArray bytes = ReadBytes(tavXML::SettingFilePath());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n")) << bytes.toStdString();
    EXPECT_EQ(FileText(), S("<root><Setting><Utilits Little=\"12\"/></Setting></root>"));
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("Little"), S("10")), S("12"));
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("Other"), S("d")), S("d"));
    EXPECT_EQ(tavXML::GetSettingXML(S("Missing"), S("Little"), S("d")), S("d"));

    // Writing the same key again keeps one attribute; another key goes after it.
    tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("13"));
    tavXML::SaveSettingXML(S("Utilits"), S("AutoNum"), S("1"));
    tavXML::SaveSettingXML(S("Smeg"), S("NotPresent"), S("x"));
    EXPECT_EQ(FileText(), S("<root><Setting><Utilits Little=\"13\" AutoNum=\"1\"/><Smeg NotPresent=\"x\"/></Setting></root>"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{S("Setting.xml")}) << "no temporary files left";
}

TEST(SettingFile, ValuesRoundTrip) {
    testing_support::TempHome home;
    const QString values[] = {
        S("Отдел кадастрового учета"),
        Servis::EncodeCR(S("строка 1\rстрока 2")),
        S("a\tb\nc\r\nd"),
        S("  blanks  & <quotes> \"'"),
        S("знак \u221A вне кодовой страницы"),
        QString(),
    };
    int i = 0;
    for (const QString& v : values) ASSERT_TRUE(tavXML::SaveSettingXML(S("Test"), S("k%1").arg(i++), v));
    i = 0;
    for (const QString& v : values) EXPECT_EQ(tavXML::GetSettingXML(S("Test"), S("k%1").arg(i++), S("default")), v);
    EXPECT_EQ(Servis::DecodeCR(tavXML::GetSettingXML(S("Test"), S("k1"))), S("строка 1\rстрока 2"));
    EXPECT_TRUE(ReadBytes(tavXML::SettingFilePath()).contains(platform::toCp1251(S("Отдел кадастрового учета"))));
}

TEST(SettingFile, HandMadeFilesWithoutDeclarationAreRead) {
    testing_support::TempHome home;
    // Hand-made in Windows-1251, no declaration, another root name, indentation.
    WriteBytes(tavXML::SettingFilePath(),
               "<settings>\r\n  <Setting>\r\n    <Soprovod OKU=\"" + platform::toCp1251(S("Отдел")) + "\"/>\r\n  </Setting>\r\n</settings>\r\n");
    EXPECT_EQ(tavXML::GetSettingXML(S("Soprovod"), S("OKU"), S("d")), S("Отдел"));
    EXPECT_EQ(tavXML::GetSection(QString()).name(), S("Setting"));
    ASSERT_TRUE(tavXML::SaveSettingXML(S("Soprovod"), S("Other"), S("1")));
    EXPECT_EQ(FileText(), S("<settings><Setting><Soprovod OKU=\"Отдел\" Other=\"1\"/></Setting></settings>"));

    WriteBytes(tavXML::SettingFilePath(), "<?xml version='1.0' encoding='windows-1251' ?><root></root>");
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("Little"), S("10")), S("10"));
    ASSERT_TRUE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("12")));
    EXPECT_EQ(FileText(), S("<root><Setting><Utilits Little=\"12\"/></Setting></root>"));
}

TEST(SettingFile, AFileThatIsNotXmlIsKeptAsideBeforeTheNextWrite) {
    testing_support::TempHome home;
    WriteBytes(tavXML::SettingFilePath(), "not xml at all <<<");
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("Little"), S("10")), S("10"));
    EXPECT_TRUE(tavXML::GetSection(S("Utilits")).isNull());
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), QByteArray("not xml at all <<<")) << "reading changes nothing";
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("повреждён"));
        ASSERT_TRUE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("12")));
    }
    EXPECT_EQ(FileText(), S("<root><Setting><Utilits Little=\"12\"/></Setting></root>"));
    const QStringList aside = QDir(home.path()).entryList({S("Setting_damaged_*.xml")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadBytes(home.file(aside.first())), QByteArray("not xml at all <<<"));
    // Later writes find a good file: no further message.
    EXPECT_TRUE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("14")));

    // An empty file is simply started anew.
    WriteBytes(tavXML::SettingFilePath(), "");
    EXPECT_TRUE(tavXML::SaveSettingXML(S("A"), S("b"), S("c")));
    EXPECT_EQ(FileText(), S("<root><Setting><A b=\"c\"/></Setting></root>"));
}

// A settings file far larger than any (a sparse one of 10 GB) is refused before a byte of it is
// read: the readers take the defaults, and a write says why and leaves the file as it is, neither
// written over nor moved aside. A process that may take only half a gigabyte more would not
// survive reading it.
TEST(SettingFile, AFileFarTooLargeIsRefusedBeforeItIsRead) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    testing_support::TempHome home;
    const QString path = tavXML::SettingFilePath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version='1.0' encoding='windows-1251' ?><root><Setting><Utilits Little=\"12\"/></Setting></root>");
        ASSERT_TRUE(f.resize(qint64(10) << 30));
    }
    testing_support::MemoryLimit limit(qint64(512) << 20);
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("Little"), S("10")), S("10"));
    EXPECT_TRUE(tavXML::GetSection(S("Utilits")).isNull());
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(S("Не удаётся записать файл ") + path + S(": файл больше 64 МБ.\r\nИзменения настроек не сохранены."));
        EXPECT_FALSE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("14")));
    }
    EXPECT_EQ(QFileInfo(path).size(), qint64(10) << 30);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{S("Setting.xml")});
}

TEST(SettingFile, ADamagedFileThatCannotBeMovedAsideIsNotOverwritten) {
    testing_support::TempHome home;
    WriteBytes(tavXML::SettingFilePath(), "not xml at all <<<");
    // Every name the file could be moved aside to in the next minute is taken by a folder, so
    // the move fails while the folder still takes new files.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = -2; s <= 60; ++s)
        ASSERT_TRUE(QDir(home.path()).mkdir(S("Setting_damaged_") +
                                            now.addSecs(s).toString(S("yyyy-MM-dd_hh-mm-ss")) + S(".xml")));
    testing_support::ScopedScriptedUi ui;
    ui->ExpectMessage(S("не может быть переименован"));
    EXPECT_FALSE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("12")));
    XmlDocument section;
    ASSERT_TRUE(section.loadBytes("<Utilits Little=\"12\"/>"));
    ui->ExpectMessage(S("не может быть переименован"));
    EXPECT_FALSE(tavXML::ReplaceSection(section.documentElement()));
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), QByteArray("not xml at all <<<"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList({S("Setting.xml")}));
}

TEST(SettingFile, SectionsAreReadAndReplacedWhole) {
    testing_support::TempHome home;
    tavXML::SaveSettingXML(S("Global"), S("blnUseUndo"), S("True"));
    XmlDocument list;
    ASSERT_TRUE(list.loadBytes("<CoordSystems><CoordSystem Name=\"a\"/><CoordSystem Name=\"b\"/></CoordSystems>"));
    ASSERT_TRUE(tavXML::ReplaceSection(list.documentElement()));
    tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("1"));
    XmlDocument next;
    ASSERT_TRUE(next.loadBytes("<CoordSystems><CoordSystem Name=\"c\"/></CoordSystems>"));
    ASSERT_TRUE(tavXML::ReplaceSection(next.documentElement()));
    EXPECT_EQ(FileText(), S("<root><Setting><Global blnUseUndo=\"True\"/><CoordSystems><CoordSystem Name=\"c\"/></CoordSystems>"
                            "<Utilits Little=\"1\"/></Setting></root>"));
    XmlNode section = tavXML::GetSection(S("CoordSystems"));
    ASSERT_FALSE(section.isNull());
    EXPECT_EQ(section.childElements().size(), 1);
    EXPECT_EQ(tavXML::GetNodeText(section, S("CoordSystem/@Name")), S("c"));
    EXPECT_EQ(tavXML::GetNodeText(section, S("Nothing"), S("d")), S("d"));
    EXPECT_TRUE(tavXML::GetSection(S("Absent")).isNull());
    XmlNode created = tavXML::GetSection(S("Absent"), true);
    ASSERT_FALSE(created.isNull());
    EXPECT_TRUE(tavXML::GetSection(S("Absent")).isNull()) << "create changes the loaded document only";
}

TEST(SettingFile, TypedAttributesRoundTrip) {
    XmlDocument d;
    ASSERT_TRUE(d.loadXml(tavXML::NewSettingFileText()));
    XmlNode global = tavXML::GetOrAddSection(tavXML::GetSettingRoot(d), S("Global"));
    EXPECT_EQ(tavXML::GetSettingRoot(d), global.parent()) << "one Setting element";
    tavXML::SetAttrRaw(global, S("blnA"), true);
    tavXML::SetAttrRaw(global, S("dblB"), 0.1);
    tavXML::SetAttrRaw(global, S("lngC"), -1);
    tavXML::SetAttrRaw(global, S("strD"), "текст");
    EXPECT_EQ(global.toString().toStdString(), "<Global blnA=\"True\" dblB=\"0,1\" lngC=\"-1\" strD=\"текст\"/>");
    EXPECT_TRUE(tavXML::GetAttr(global, S("blnA"), false));
    EXPECT_DOUBLE_EQ(tavXML::GetAttr(global, S("dblB"), 5.0), 0.1);
    EXPECT_EQ(tavXML::GetAttr(global, S("lngC"), 0), -1);
    EXPECT_EQ(tavXML::GetAttr(global, S("missing"), 7), 7);
    EXPECT_EQ(tavXML::GetAttr(XmlNode(), S("strD"), "d"), S("d"));
    EXPECT_THROW(tavXML::GetAttr(global, S("strD"), 0), AppError);
    global.setAttribute(S("blnLower"), S("false"));
    EXPECT_FALSE(tavXML::GetAttr(global, S("blnLower"), true));
    global.appendElement(S("n")).setText(S("2.5"));
    EXPECT_DOUBLE_EQ(tavXML::GetNodeDouble(global, S("n")), 2.5);
    EXPECT_DOUBLE_EQ(tavXML::GetNodeDouble(global, S("none"), 3), 3);
}

// A failed write is told with the file's name and the reason: at once, or once for all the writes
// of an action in a report scope; a quiet scope leaves the telling to its owner.
TEST(SettingFile, WriteFailuresAreToldOncePerAction) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    QDir(home.path()).mkdir(S("Setting.xml"));  // a folder where the file should be
    ui->ExpectMessage(tavXML::SettingFilePath());
    EXPECT_FALSE(tavXML::SaveSettingXML(S("A"), S("b"), S("c")));
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(tavXML::GetSettingXML(S("A"), S("b"), S("d")), S("d"));
    QDir(home.path()).rmdir(S("Setting.xml"));

    // A full disk: the file keeps what it had.
    ASSERT_TRUE(tavXML::SaveSettingXML(S("A"), S("b"), S("old")));
    const QByteArray before = ReadBytes(tavXML::SettingFilePath());
    platform::setWriteFaultForTests(platform::WriteFault{10, ENOSPC, 0});
    auto clear = qScopeGuard([] { platform::setWriteFaultForTests(std::nullopt); });
    {
        tavXML::SettingWriteReport report;
        {
            tavXML::SettingWriteReport inner;  // a nested scope hands its failures on
            EXPECT_FALSE(tavXML::SaveSettingXML(S("A"), S("b"), S("1")));
        }
        EXPECT_FALSE(tavXML::SaveSettingXML(S("A"), S("c"), S("2")));
        XmlDocument section;
        ASSERT_TRUE(section.loadBytes("<CoordSystems/>"));
        EXPECT_FALSE(tavXML::ReplaceSection(section.documentElement()));
        EXPECT_EQ(report.failures().size(), 1);
        EXPECT_TRUE(ui->shown().size() == 1);  // the earlier message only
        ui->ExpectMessage(S("Недостаточно места на диске"));
    }
    EXPECT_EQ(ui->pending(), 0);
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_TRUE(ui->shown()[1].text.contains(tavXML::SettingFilePath()));
    {
        tavXML::SettingWriteReport quiet(tavXML::SettingWriteReport::Mode::Quiet);
        EXPECT_FALSE(tavXML::SaveSettingXML(S("A"), S("b"), S("3")));
        EXPECT_TRUE(quiet.Text().contains(S("Недостаточно места на диске")));
    }
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), before);
}

// A name Windows-1251 cannot hold (U+8000 here, in a file saved as UTF-8 by another program)
// is left out when the file is written back; every other section, key and comment stays.
TEST(SettingFile, NamesTheFileCannotHoldAreDroppedNotWrittenBroken) {
    testing_support::TempHome home;
    WriteBytes(tavXML::SettingFilePath(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><Setting>"
               "<Global strA=\"\xd0\x97\xd0\xbd\xd0\xb0\xd1\x87\xd0\xb5\xd0\xbd\xd0\xb8\xd0\xb5 \xe8\x80\x80\" \xe8\x80\x80=\"x\"/>"
               "<X\xe8\x80\x80 k=\"1\"><Inner/></X\xe8\x80\x80>"
               "<!-- \xd0\xb7\xd0\xb0\xd0\xbc\xd0\xb5\xd1\x82\xd0\xba\xd0\xb0 -->"
               "<Utilits Little=\"12\"/></Setting></root>");
    const QString value = S("Значение ") + QChar(0x8000);
    EXPECT_EQ(tavXML::GetSettingXML(S("Global"), S("strA"), S("-")), value);
    ASSERT_TRUE(tavXML::SaveSettingXML(S("Utilits"), S("AutoNum"), S("1")));
    EXPECT_FALSE(ReadBytes(tavXML::SettingFilePath()).contains("<X&#"));
    EXPECT_EQ(FileText(), S("<root><Setting><Global strA=\"Значение ") + QChar(0x8000) +
                              S("\"/><!-- заметка --><Utilits Little=\"12\" AutoNum=\"1\"/></Setting></root>"));
    // And again: the file the program wrote reads and writes as it is.
    EXPECT_EQ(tavXML::GetSettingXML(S("Global"), S("strA"), S("-")), value);
    ASSERT_TRUE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("10")));
    EXPECT_EQ(tavXML::GetSettingXML(S("Global"), S("strA"), S("-")), value);
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("AutoNum"), S("-")), S("1"));
    EXPECT_EQ(tavXML::GetSettingXML(S("Utilits"), S("Little"), S("-")), S("10"));
}
