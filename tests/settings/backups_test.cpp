#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "common/dates.h"
#include "settings/backups.h"
#include "settings/date_texts.h"
#include "settings/setting_file.h"
#include "support/test_env.h"

using platform::XmlDocument;
using platform::XmlNode;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

void SetAge(const QString& path, int days) { ASSERT_TRUE(testing_support::SetFileAge(path, days)); }

QStringList Backups() { return QDir(tavXML::BackupFolder()).entryList(QDir::Files, QDir::Name); }

}  // namespace

TEST(SettingsBackup, ACopyIsMadeEightDaysAfterTheLastNotSeven) {
    testing_support::TempHome home;
    ASSERT_TRUE(tavXML::SaveSettingXML(S("Utilits"), S("Little"), S("12")));
    const QByteArray onDisk = testing_support::ReadBytes(tavXML::SettingFilePath());
    SetAge(tavXML::SettingFilePath(), 200);  // an old settings file: the copy is still dated today
    struct Case {
        int daysAgo;
        bool copied;
    } cases[] = {{7, false}, {8, true}};
    const qint32 today = Servis::TodaySerial();
    const QDate todayDate = QDate::currentDate();
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(tavXML::LoadSettingFile(doc));
        XmlNode global = tavXML::GetOrAddSection(tavXML::GetSettingRoot(doc), S("Global"));
        const qint32 last = today - c.daysAgo;
        tavXML::SetAttrRaw(global, S("dateLastSettingsBackUp"), last);
        EXPECT_EQ(tavXML::BackupSettings(global), c.copied) << c.daysAgo;
        EXPECT_EQ(tavXML::GetAttr(global, S("dateLastSettingsBackUp"), 0), c.copied ? today : last);
        EXPECT_EQ(Backups().size(), c.copied ? 1 : 0) << c.daysAgo;
    }
    const QString name = Backups().value(0);
    EXPECT_TRUE(QRegularExpression(S("^Setting_\\d\\d-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.xml$")).match(name).hasMatch()) << name.toStdString();
    const QString path = QDir(tavXML::BackupFolder()).filePath(name);
    EXPECT_EQ(testing_support::ReadBytes(path), onDisk);
    EXPECT_EQ(QFileInfo(path).lastModified().date(), todayDate) << "stamped with the time it was made";
}

TEST(SettingsBackup, NeverBackedUpOrMissingFile) {
    testing_support::TempHome home;
    XmlDocument doc;
    ASSERT_TRUE(tavXML::LoadSettingFile(doc));
    XmlNode global = tavXML::GetOrAddSection(tavXML::GetSettingRoot(doc), S("Global"));
    EXPECT_FALSE(tavXML::BackupSettings(global)) << "nothing on disk to copy";
    EXPECT_FALSE(global.hasAttribute(S("dateLastSettingsBackUp"))) << "tried again at the next save";
    ASSERT_TRUE(tavXML::SaveSettingFile(doc));
    global.setAttribute(S("dateLastSettingsBackUp"), S("garbage"));
    EXPECT_TRUE(tavXML::BackupSettings(global));
    EXPECT_EQ(tavXML::GetAttr(global, S("dateLastSettingsBackUp"), 0), Servis::TodaySerial());
}

TEST(SettingsBackup, PurgeDropsCopiesOlderThanNinetyDaysButNeverTheNewest) {
    testing_support::TempHome home;
    const QString folder = home.file(S("Settings/BackUp"));
    struct File {
        const char* name;
        int age;
    } files[] = {{"Setting_a.xml", 91}, {"Setting_b.xml", 90}, {"other.txt", 120}, {"Setting_c.xml", 0}};
    for (const File& f : files) {
        testing_support::WriteBytes(folder + u'/' + S(f.name), "x");
        SetAge(folder + u'/' + S(f.name), f.age);
    }
    tavXML::PurgeBackups(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{S("Setting_b.xml"), S("Setting_c.xml")}));

    QDir(folder).remove(S("Setting_b.xml"));
    QDir(folder).remove(S("Setting_c.xml"));
    testing_support::WriteBytes(folder + S("/old1.xml"), "x");
    testing_support::WriteBytes(folder + S("/old2.xml"), "x");
    SetAge(folder + S("/old1.xml"), 200);
    SetAge(folder + S("/old2.xml"), 100);
    tavXML::PurgeBackups(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{S("old2.xml")}) << "the newest copy stays";
}

TEST(DateTexts, RegistryAndReportForms) {
    EXPECT_EQ(tavXSD::DateToXML(QDate(2024, 3, 5)), S("2024-03-05"));
    EXPECT_EQ(tavXSD::DateToText(QDate(2024, 3, 5)), S("05 марта 2024г."));
    EXPECT_EQ(tavXSD::DateToXML(QDate()), QString());
}
