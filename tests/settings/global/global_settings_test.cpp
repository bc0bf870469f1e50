#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "common/engineers.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "common/text.h"
#include "geometry/coords/coord_system.h"
#include "model/records/client.h"
#include "platform/atomic_file.h"
#include "platform/user_settings.h"
#include "settings/backups.h"
#include "settings/global/global_settings.h"
#include "settings/global/settings_lists.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ReadBytes;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

void Put(const char* key, const QString& value, const char* section = "Global") {
    ASSERT_TRUE(tavXML::SaveSettingXML(S(section), S(key), value));
}

QStringList WrittenKeys() {
    QStringList keys;
#define VEMORA_KEY_NAME(type, name, def, store, mode) keys << QStringLiteral(#name);
    VEMORA_SETTINGS_KEYS(VEMORA_KEY_NAME)
#undef VEMORA_KEY_NAME
    for (const char* earlier : {"blnAcadPointSep", "intPKKconvert", "strSKPformula2", "bytSKPIsNom2"})
        keys.removeAll(S(earlier));
    return keys;
}

// A program start: fresh settings, then the load.
SettingsGlobals& Start() {
    Servis::ResetState();
    tavXML::LoadSettings();
    return Servis::settings();
}

class GlobalSettings : public testing::Test {
protected:
    testing_support::TempHome home;
    ~GlobalSettings() override {
        platform::DeleteSetting(tavXML::LegacyStoreAppName(), QStringLiteral("Settings"));
    }
};

}  // namespace

TEST_F(GlobalSettings, FirstStartTakesTheDefaults) {
    Servis::startup().TempFolder = S("/tmp/x/");
    tavXML::LoadSettings();
    const SettingsGlobals& g = Servis::settings();
    EXPECT_TRUE(g.blnUseUndo);
    EXPECT_EQ(g.intOkruglCount, 2);
    EXPECT_EQ(g.bytOkruglType, 0);
    EXPECT_EQ(g.intHeightKP, 20);
    EXPECT_EQ(g.bytZoneToGKN, 0);
    // The newest document versions whose schemas ship: boundary plan 08, technical plan 06,
    // scheme of parcel layout 01, zone 05.
    EXPECT_EQ(g.bytVersionSchema, 6);
    EXPECT_EQ(g.bytVersionSchemaTP, 2);
    EXPECT_EQ(g.bytVersionSchemaKPT, 0);
    EXPECT_EQ(g.bytVersionSchemaKP2, 1);
    EXPECT_EQ(g.koefInterface, 1.0f);
    EXPECT_EQ(g.intPKKupdate, 7);
    EXPECT_EQ(g.blnSKPIsNom, 1);
    EXPECT_EQ(g.intACad, -1);
    EXPECT_EQ(g.strKNdefault, S("50:30:00"));
    EXPECT_EQ(g.strCacheDir, S("/tmp/x/Vemora/"));
    EXPECT_EQ(g.KI.strKIfam[0], S("Иванов"));
    EXPECT_EQ(g.KI.strKIimya[0], S("Иван"));
    EXPECT_EQ(g.KI.strKIotch[0], S("Иванович"));
    EXPECT_TRUE(g.KI.strKIfam[1].isEmpty());
    EXPECT_TRUE(g.strKIpribors.startsWith(S("SOKKIA SET630RK\t№ в государственном реестре средств измерений 39435-08\t")));
    EXPECT_TRUE(g.strKIpribors.endsWith(S("\tю\tот 30.12.2008г. действительно до 01.01.2014г.")));
    // The earlier address rows become address records holding each row as their note.
    const QStringList rows = Servis::DefaultAdresT().split(QChar(13));
    const QStringList addresses = g.strAdresT2.split(QChar(13));
    ASSERT_EQ(addresses.size(), rows.size());
    for (qsizetype k = 0; k < rows.size(); ++k) {
        tavAddress a;
        a.Import(addresses[k]);
        EXPECT_EQ(a.Note, Servis::TrimText(rows[k]));  // written cleaned
    }
    EXPECT_EQ(g.strKodCredo, Servis::DefaultKodCredo());
    EXPECT_EQ(g.arrKodCredo.Rows(), 14);
    EXPECT_EQ(g.arrKodCredo(0, 2), S("759"));
    EXPECT_EQ(g.arrKatZemli.Rows(), 10);
    EXPECT_EQ(g.strSKPformulaValue,
              SettingsGlobals().strSKPformula + S("\t0,1\r\n") + Servis::DefaultSKPformula2() + S("\t0,1"));
    EXPECT_EQ(g.strSKPformula, Servis::DefaultSKPformula2());
    // The earlier customers list "-", TAB, "-", TAB, "q" becomes one customer record.
    ASSERT_EQ(g.strClientsT.count(QChar(13)), 0);
    tavClient c;
    ASSERT_TRUE(c.Import(g.strClientsT));
    EXPECT_EQ(c.Surname, S("-"));
    EXPECT_EQ(c.Udost, S("-"));
}

// Versions a user chose before stay chosen.
TEST_F(GlobalSettings, StoredDocumentVersionsStay) {
    Put("bytVersionSchema", S("5"));
    Put("bytVersionSchemaKPT", S("1"));
    const SettingsGlobals& g = Start();
    EXPECT_EQ(g.bytVersionSchema, 5);
    EXPECT_EQ(g.bytVersionSchemaKPT, 1);
}

TEST_F(GlobalSettings, ExitWritesEveryKeyAndTheFileIsStable) {
    Start().intACad = -1;
    tavXML::SaveSettings();
    platform::XmlDocument doc;
    ASSERT_TRUE(doc.load(tavXML::SettingFilePath()));
    const platform::XmlNode global = doc.selectSingleNode(S("root/Setting/Global"));
    ASSERT_FALSE(global.isNull());
    const QStringList keys = WrittenKeys();
    EXPECT_EQ(global.attributes().size(), keys.size());
    for (const QString& key : keys) EXPECT_TRUE(global.hasAttribute(key)) << key.toStdString();
    EXPECT_FALSE(global.hasAttribute(S("strSKPformula2")));
    EXPECT_EQ(global.attribute(S("intACad")), S("0"));
    EXPECT_EQ(global.attribute(S("koefInterface")), S("1"));
    EXPECT_EQ(global.attribute(S("dblSKPuch")), S("0,1"));
    EXPECT_EQ(global.attribute(S("blnUseUndo")), S("True"));
    EXPECT_EQ(global.attribute(S("strKNdefault")), S("50:30:00"));
    EXPECT_EQ(global.attribute(S("strKodCredo")), Servis::EncodeCR(Servis::DefaultKodCredo()));
    EXPECT_TRUE(global.attribute(S("strKI")).startsWith(S("Иванов\tИван\tИванович\t")));
    EXPECT_EQ(global.attribute(S("strKI")).count(QChar(0xA6)), 11);
    EXPECT_EQ(QFileInfo(tavXML::SettingFilePath()).permissions() & 0x0077, 0);  // no group or other bits

    // the second exit makes the first weekly backup; from then on load and save change nothing
    Start();
    tavXML::SaveSettings();
    const QStringList backups = QDir(tavXML::BackupFolder()).entryList(QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    const QFileInfo backup(QDir(tavXML::BackupFolder()).filePath(backups[0]));
    EXPECT_EQ(backup.permissions() & 0x0077, 0);
    const QByteArray before = ReadBytes(tavXML::SettingFilePath());
    Start();
    tavXML::SaveSettings();
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), before);
    EXPECT_EQ(Servis::settings().intACad, 0);
}

TEST_F(GlobalSettings, ValuesThatDoNotConvertKeepTheSetting) {
    Put("bytShortDistGP", S("300"));
    Put("blnUseUndo", S(""));
    Put("intOkruglCount", S("3,5"));  // rounded halves to even
    SettingsGlobals& g = Servis::settings();
    g.bytShortDistGP = 9;
    g.blnUseUndo = false;
    tavXML::LoadSettings();
    EXPECT_EQ(g.bytShortDistGP, 9);
    EXPECT_FALSE(g.blnUseUndo);
    EXPECT_EQ(g.intOkruglCount, 4);
}

TEST_F(GlobalSettings, InterfaceFactorAndRoundingTypeStayInTheirRanges) {
    struct Case {
        const char* text;
        float factor;
    };
    for (const Case& c : {Case{"0,5", 1.0f}, Case{"1.5", 1.5f}, Case{"1,25", 1.25f}, Case{"3", 1.0f}, Case{"2", 2.0f}}) {
        Put("koefInterface", S(c.text));
        EXPECT_EQ(Start().koefInterface, c.factor) << c.text;
    }
    Put("koefInterface", S("крупно"));  // not a number: back to 1, not the earlier value
    Servis::settings().koefInterface = 1.5f;
    tavXML::LoadSettings();
    EXPECT_EQ(Servis::settings().koefInterface, 1.0f);
    Put("bytOkruglType", S("7"));
    EXPECT_EQ(Start().bytOkruglType, 2);
}

TEST_F(GlobalSettings, EarlierKeysConvert) {
    Put("blnOkruglBank", S("True"));
    Put("blnAllDistGP", S("true"));
    Put("blnTechnoCad", S("False"));
    Put("bytVersionSchemaKP", S("0"));
    EXPECT_EQ(Start().bytOkruglType, 1);
    EXPECT_EQ(Servis::settings().bytAllDistGP, 1);
    EXPECT_EQ(Servis::settings().bytCSVformat, 0);
    EXPECT_EQ(Servis::settings().bytZoneToGKN, 0);
    Put("bytVersionSchemaKP", S("3"));
    Put("bytOkruglType", S("0"));  // the current key wins
    EXPECT_EQ(Start().bytOkruglType, 0);
    EXPECT_EQ(Servis::settings().bytZoneToGKN, 2);
    Put("intHeightUch", S("33"));
    EXPECT_EQ(Start().intHeightKP, 33);
}

TEST_F(GlobalSettings, PerUserValuesOfEarlierVersionsAreTheDefaults) {
    const QString app = tavXML::LegacyStoreAppName();
    platform::SaveSetting(app, S("Settings"), S("intOkruglCount"), S("3"));
    platform::SaveSetting(app, S("Settings"), S("KodCredo5"), S("50:30:00\t0\t1\t\t"));
    platform::SaveSetting(app, S("Settings"), S("blnAcadExcel"), S("True"));
    platform::SaveSetting(app, S("Settings"), S("strKIfam"), S("Петров"));
    Put("strKNdefault", S("77:01:00"));
    const SettingsGlobals& g = Start();
    EXPECT_EQ(g.intOkruglCount, 3);
    EXPECT_TRUE(g.blnACadExcel);
    EXPECT_EQ(g.strKodCredo, S("77:01:00\t0\t1\t\t"));  // the prefix follows strKNdefault
    EXPECT_EQ(g.KI.strKIfam[0], S("Петров"));
    EXPECT_EQ(g.KI.strKIimya[0], S("Иван"));
    Put("intOkruglCount", S("1"));  // the file wins over the store
    EXPECT_EQ(Start().intOkruglCount, 1);
}

TEST_F(GlobalSettings, FormulaValueFromEarlierKeys) {
    Put("strSKPformula", S("T"));
    Put("dblSKPuch", S("0.2"));
    Put("bytSKPIsNom2", S("0"));
    const SettingsGlobals& g = Start();
    EXPECT_EQ(g.strSKPformulaValue, S("T\t0,2\r\n") + Servis::DefaultSKPformula2() + S("\t0,2"));
    EXPECT_EQ(g.strSKPformula, S("T"));
    Put("bytSKPIsNom2", S("1"));
    EXPECT_EQ(Start().strSKPformula, Servis::DefaultSKPformula2());
    Put("strSKPformulaValue", S("A\t1¦B\t2"));
    EXPECT_EQ(Start().strSKPformulaValue, S("A\t1\rB\t2"));
    EXPECT_EQ(Servis::settings().strSKPformula, S("T"));
}

TEST_F(GlobalSettings, EngineersFromTheFile) {
    QStringList rows;
    for (int i = 0; i < 12; ++i) rows << (S("Фам%1\tИмя\tОтч\t\t\t\t\t\t\t").arg(i));
    rows << S("Лишний\tИмя\tОтч\t\t\t\t\t\t\t");  // no thirteenth slot
    Put("strKI", Servis::EncodeCR(rows.join(QChar(13))));
    Put("bytKI", S("4"));
    const SettingsGlobals& g = Start();
    EXPECT_EQ(g.bytKI, 4);
    EXPECT_EQ(g.KI.strKIfam[11], S("Фам11"));
    tavXML::SaveSettings();
    EXPECT_EQ(Servis::DecodeCR(tavXML::GetSettingXML(S("Global"), S("strKI"))).split(QChar(13)).size(), 12);
}

TEST_F(GlobalSettings, LandCategoriesGetTheIndustrialCode) {
    QString table = Servis::DefaultKatZemli();
    table.replace(S("Промышл.\t0,5\tМСК-50\t003003000000"), S("Промышл.\t0,5\tМСК-50\t003099000000"));
    Put("strKatZemli", Servis::EncodeCR(table));
    const SettingsGlobals& g = Start();
    EXPECT_EQ(g.arrKatZemli(3, 4), S("003003000000"));
    EXPECT_EQ(g.strKatZemli, Servis::DefaultKatZemli());
}

TEST_F(GlobalSettings, CustomersAndCatalogueOfEarlierForms) {
    Put("strClientsT", S("Г"), "Zakazchiki");
    EXPECT_EQ(Start().strClientsT, S("Г"));
    Put("strClientsT", S("А¶Б"));  // the character 30 kept as the pilcrow
    EXPECT_EQ(Start().strClientsT, S("А") + QChar(30) + S("Б"));

    Put("strKatalog2", Servis::EncodeCR(S("c0\tc1\tc2\tc3\tc4\tc5\rx\ty\t\tz\tw\tv")), "MZ");
    Start();
    EXPECT_EQ(tavXML::GetSettingXML(S("MZ"), S("strKatalog3")), S("c0\tc1\tc2\tc3\tc4\t\t\t\tc5"));
}

TEST_F(GlobalSettings, UpdateSectionAndDamagedFile) {
    Put("lngUpdateLast", S("45000"), "Update");
    EXPECT_EQ(Start().lngUpdateLast, 45000);
    testing_support::WriteBytes(tavXML::SettingFilePath(), "<root><Setting><Global blnUseUndo=");
    EXPECT_TRUE(Start().blnUseUndo);
    EXPECT_EQ(Servis::settings().strKNdefault, S("50:30:00"));
}

// The frequent addresses keep the character 30 between the fields of their basis documents through
// the settings file, as the customers do.
TEST_F(GlobalSettings, AddressesKeepTheirBasisDocuments) {
    tavAddress a;
    a.StreetName = S("Лесная");
    a.Document = std::make_shared<tavDocument>();
    a.Document->strName = S("Постановление");
    a.Document->strImage = S("a.jpg\rb.jpg");
    const QString list = a.Save() + QChar(13) + tavAddress().Save();
    tavClient c;
    c.objAdresClient->Document = a.Document;
    c.objAdresClient->Other = S("1|2");
    const QString clients = c.Save();
    Start().strAdresT2 = list;
    Servis::settings().strClientsT = clients;
    tavXML::SaveSettings();
    EXPECT_EQ(Start().strAdresT2, list);
    EXPECT_EQ(Servis::settings().strClientsT, clients);
}

// Exit and the coordinate systems' OK on a full disk: each tells its failure once, with the file
// and the reason (the exit also the backup that was due), and the file keeps what it had.
TEST_F(GlobalSettings, WritesOnAFullDiskAreToldOnce) {
    Start();
    tavXML::SaveSettings();  // the first file, backed up at the next exit
    Start();  // writes what it converts (the earlier transformation variants' mark)
    const QByteArray before = ReadBytes(tavXML::SettingFilePath());
    testing_support::ScopedScriptedUi ui;
    platform::setWriteFaultForTests(platform::WriteFault{0, ENOSPC, 0});
    auto clear = qScopeGuard([] { platform::setWriteFaultForTests(std::nullopt); });
    ui->ExpectMessage(S("Недостаточно места на диске"));
    tavXML::SaveSettings();
    EXPECT_EQ(ui->pending(), 0);
    ASSERT_EQ(ui->shown().size(), 1);
    const QString text = ui->shown()[0].text;
    EXPECT_TRUE(text.contains(S("резервную копию настроек ") + tavXML::BackupFolder())) << text.toStdString();
    EXPECT_TRUE(text.contains(S("Не удаётся записать файл ") + tavXML::SettingFilePath())) << text.toStdString();

    auto systems = std::make_shared<CoordSystemList>();
    systems->Add(std::make_shared<tavCoordSystem>());
    ui->ExpectMessage(tavXML::SettingFilePath());
    tavXML::SaveCoordSystems(systems);
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(ui->shown().size(), 2);
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), before);
    EXPECT_TRUE(QDir(tavXML::BackupFolder()).entryList(QDir::Files).isEmpty());
}

// A document element named outside Windows-1251 (a file another program wrote in UTF-8) can
// never be written back: told once at start; set aside, the settings go to a new file; kept,
// every save tells its failure.
TEST_F(GlobalSettings, ARootNameOutsideWindows1251IsToldAtStart) {
    const QByteArray foreign = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r\xe8\x80\x80><Setting><Global koefInterface=\"1,5\"/>"
                               "</Setting></r\xe8\x80\x80>";
    testing_support::ScopedScriptedUi ui;
    testing_support::WriteBytes(tavXML::SettingFilePath(), foreign);
    ui->ExpectMessage(S("не записывается в кодировке Windows-1251"), platform::vbNo);
    EXPECT_DOUBLE_EQ(Start().koefInterface, 1.5);
    ui->ExpectMessage(tavXML::SettingFilePath());
    tavXML::SaveSettings();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(ReadBytes(tavXML::SettingFilePath()), foreign);

    ui->ExpectMessage(S("Отложить этот файл под именем Setting_damaged_"), platform::vbYes);
    EXPECT_DOUBLE_EQ(Start().koefInterface, 1.5);
    tavXML::SaveSettings();
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_EQ(ui->shown().size(), 3);
    const QStringList aside = QDir(home.path()).entryList({S("Setting_damaged_*.xml")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(ReadBytes(home.file(aside[0])), foreign);
    EXPECT_EQ(tavXML::GetSettingXML(S("Global"), S("koefInterface")), S("1,5"));
}
