// The File menu's XML check and the settings submenu's "Загрузить..." / "Сохранить...".

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTime>

#include <sys/stat.h>

#include "app/tav2.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "common/zip.h"
#include "controls/frm_status.h"
#include "controls/modal_runner.h"
#include "platform/atomic_file.h"
#include "platform/error.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// A program folder with the registry's schemas and a working temporary folder of its own.
class XmlCheck : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::link(testing_support::RegistryXsdDir(), home_.file(QStringLiteral("XSD"))));
        temp_ = home_.file(QStringLiteral("tmp/"));
        ASSERT_TRUE(QDir().mkpath(temp_));
    }
    void TearDown() override {
        if (!previousTemp_.isNull()) Servis::startup().TempFolder = previousTemp_;
    }
    // The main window sets the program's folders up as it starts: the test's go in after.
    void UseOwnTemp() {
        previousTemp_ = Servis::startup().TempFolder;
        Servis::startup().TempFolder = temp_;
    }
    QStringList LeftInTemp() const { return QDir(temp_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    testing_support::TempHome home_;
    QString temp_;
    QString previousTemp_;
};

}  // namespace

// Two chosen documents and an archive holding a document and a PDF: one report, the last chosen
// first, the PDF passed over. The working folder with the unpacked files goes after the run,
// after a cancel and when the command fails part way.
TEST_F(XmlCheck, OneReportForTheChosenFilesAndTheArchivesAndNoWorkingFolderLeft) {
    const QString valid = home_.file(QStringLiteral("in/valid.xml"));
    WriteBytes(valid, ReadBytes(testing_support::SourceDir() + QStringLiteral("/tests/settings/fixtures/mp_v08.xml")));
    const QString bad = home_.file(QStringLiteral("in/bad.xml"));
    WriteBytes(bad, "<TP Version=\"06\"><Wrong/></TP>");
    WriteBytes(home_.file(QStringLiteral("in/pack/inner.xml")), "<MP Version=\"08\"/>");
    WriteBytes(home_.file(QStringLiteral("in/pack/scan.pdf")), "%PDF-1.4\n");
    const QString zip = tavZIP::ZipFolder(home_.file(QStringLiteral("in/pack")), true);
    ASSERT_FALSE(zip.isEmpty());

    TAV2 w;
    UseOwnTemp();
    QAction* item = w.Menu(QStringLiteral("mnuFileXMLisValid"));
    ASSERT_TRUE(item->isEnabled());
    QStringList reports;
    bool fail = false;
    ScopedModalRunner runner([&](QDialog& d) {
        auto* s = qobject_cast<frmStatus*>(&d);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bytTip, 1);
        reports << s->strTextStatus;
        // Files unpacked for the check are still there while the report shows.
        EXPECT_FALSE(LeftInTemp().isEmpty());
        if (fail) throw AppError(5, QStringLiteral("Сбой показа отчёта"));
    });
    testing_support::ScopedScriptedUi ui;
    ui->ExpectOpenFile({valid, bad, zip});
    item->trigger();
    ASSERT_EQ(reports.size(), 1);
    const QStringList lines = reports.at(0).split(QStringLiteral("\r\n"));
    QStringList heads;
    for (const QString& l : lines)
        if (l.startsWith(QStringLiteral("Файл '"))) heads << l.section(u'\'', 1, 1) + u' ' + l.section(u'\'', 2, 2).section(u' ', 1, 1);
    EXPECT_EQ(heads, (QStringList{QStringLiteral("inner.xml содержит"), QStringLiteral("bad.xml содержит"),
                                  QStringLiteral("valid.xml соответствует")}))
        << reports.at(0).toStdString();
    EXPECT_TRUE(reports.at(0).endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(w.StatusPanel(QStringLiteral("status"))->text(),
              QStringLiteral("Проверка XML-файлов на соответствие схеме завершена"));
    EXPECT_EQ(LeftInTemp(), QStringList());

    // Cancelled: no window, nothing left.
    ui->ExpectOpenFile({});
    item->trigger();
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(LeftInTemp(), QStringList());

    // Only a PDF chosen: nothing to report, no window.
    WriteBytes(home_.file(QStringLiteral("in/alone.pdf")), "%PDF-1.4\n");
    ui->ExpectOpenFile({home_.file(QStringLiteral("in/alone.pdf"))});
    item->trigger();
    EXPECT_EQ(reports.size(), 1);

    // A failure while the report shows: its text alone, and the unpacked files are gone.
    fail = true;
    ui->ExpectOpenFile({zip});
    ui->ExpectMessage(QStringLiteral("Сбой показа отчёта"));
    item->trigger();
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(ui->shown().last().text, QStringLiteral("Сбой показа отчёта"));
    EXPECT_EQ(LeftInTemp(), QStringList());
}

// "Сохранить..." copies Setting.xml as it stands; "Загрузить..." puts the chosen file's bytes in
// its place and reads the settings again. Anything but a settings file, or a write that fails,
// leaves Setting.xml as it was.
TEST(SettingsFile, SaveAndLoadCopyTheFileAsItStands) {
    testing_support::TempHome home;
    TAV2 w;
    QAction* save = w.Menu(QStringLiteral("mnuToolsServis(3)"));
    QAction* load = w.Menu(QStringLiteral("mnuToolsServis(2)"));
    ASSERT_TRUE(save->isEnabled());
    ASSERT_TRUE(load->isEnabled());
    testing_support::ScopedScriptedUi ui;

    Servis::settings().bytOkruglType = 2;
    const QString copy = home.file(QStringLiteral("out/Настройки.XML"));
    QDir().mkpath(home.file(QStringLiteral("out")));
    ui->ExpectSaveFile(copy);
    save->trigger();
    EXPECT_EQ(w.StatusPanel(QStringLiteral("status"))->text(), QStringLiteral("Настройки сохранены"));
    const QByteArray saved = ReadBytes(tavXML::SettingFilePath());
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(ReadBytes(copy), saved);

    Servis::settings().bytOkruglType = 0;
    ui->ExpectOpenFile({copy});
    load->trigger();
    EXPECT_EQ(Servis::settings().bytOkruglType, 2);
    EXPECT_EQ(w.StatusPanel(QStringLiteral("status"))->text(), QStringLiteral("Настройки загружены"));

    // A settings file written elsewhere in UTF-8 with LF line ends keeps its bytes.
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<Setting>\n"
                            "<Global bytOkruglType=\"1\" strKIFIO=\"Иванов\"/>\n<TransKoor fromOld=\"1\"/>\n</Setting>\n</root>\n";
    const QString other = home.file(QStringLiteral("out/utf8.xml"));
    WriteBytes(other, utf8);
    ui->ExpectOpenFile({other});
    load->trigger();
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), utf8);
    EXPECT_EQ(Servis::settings().bytOkruglType, 1);

    // A registry document is not a settings file.
    const QString project = home.file(QStringLiteral("out/mp.xml"));
    WriteBytes(project, ReadBytes(testing_support::SourceDir() + QStringLiteral("/tests/settings/fixtures/mp_v08.xml")));
    ui->ExpectOpenFile({project});
    ui->ExpectMessage(QStringLiteral("Выбранный файл не содержит настроек Вемора"));
    load->trigger();
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), utf8);

    // An .xml that is a link to /dev/zero or a FIFO nobody writes to: refused at once by the safe
    // read, before its kind is asked; the settings stay.
    const QString zero = home.file(QStringLiteral("out/ноль.xml"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString fifo = home.file(QStringLiteral("out/канал.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {zero, fifo}) {
        ui->ExpectOpenFile({path});
        ui->ExpectMessage(QStringLiteral("это не файл, а устройство, канал или папка"));
        // A read of /dev/zero never ends, an open of the FIFO waits for good: refused before the
        // first byte (the test's time-out ends the rest).
        EXPECT_LT(testing_support::BytesReadBy([&] { load->trigger(); }), qint64(1) << 20);
        EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), utf8);
        EXPECT_EQ(Servis::settings().bytOkruglType, 1);
    }

    // A write that fails part way: the old file stays whole.
    ui->ExpectOpenFile({copy});
    ui->ExpectMessage(QStringLiteral("Не удаётся записать файл"));
    platform::setWriteFaultForTests(platform::WriteFault{16});
    load->trigger();
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), utf8);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_TRUE(ui->shown().last().text.startsWith(QStringLiteral("Ошибка: "))) << ui->shown().last().text.toStdString();

    EXPECT_EQ(TAV2::SettingsFileProposedName(QDateTime(QDate(2024, 5, 31), QTime(14, 7, 9))),
              QStringLiteral("Настройки Вемора 24-05-31_14-07-09"));
}

// The template archive's items: a backup from the menu goes to the status panel; the server's
// item waits for its address.
TEST(SettingsFile, TheTemplateArchiveItems) {
    testing_support::TempHome home;
    WriteBytes(home.file(QStringLiteral("Templates/Text/MP.fods")), "MP");
    TAV2 w;
    QAction* server = w.Menu(QStringLiteral("mnuToolsServis(12)"));
    EXPECT_FALSE(server->isEnabled());
    EXPECT_TRUE(server->toolTip().endsWith(QStringLiteral("strTemplatesURL")));
    ASSERT_TRUE(w.Menu(QStringLiteral("mnuToolsServis(11)"))->isEnabled());
    QAction* backup = w.Menu(QStringLiteral("mnuToolsServis(10)"));
    ASSERT_TRUE(backup->isEnabled());
    testing_support::ScopedScriptedUi ui;
    const QString archive = home.file(QStringLiteral("out/Шаблоны.zip"));
    QDir().mkpath(home.file(QStringLiteral("out")));
    ui->ExpectSaveFile(archive);
    backup->trigger();
    EXPECT_EQ(w.StatusPanel(QStringLiteral("status"))->text(), QStringLiteral("Шаблоны сохранены"));
    EXPECT_TRUE(QFileInfo(archive).isFile());
}
