#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include "common/state.h"
#include "platform/xml.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/registry/frm_import_xml.h"

namespace {

QString XmlWin8(const char* utf8) { return QString::fromUtf8(utf8); }

// The keys of section ImportXML as the file holds them.
QMap<QString, QString> ImportXmlKeys() {
    QMap<QString, QString> keys;
    const tavXML::XmlNode section = tavXML::GetSection(QStringLiteral("ImportXML"));
    for (const auto& [name, value] : section.attributes()) keys.insert(name, value);
    return keys;
}

void ImportXmlSection(const QString& attributes) {
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<root><Setting><ImportXML ") +
                         attributes + QStringLiteral("/></Setting></root>");
    QFile f(tavXML::SettingFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

}  // namespace

TEST(ImportXmlWindow, DefaultsOnAnEmptySettingsFile) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    frmImportXML w;
    EXPECT_FALSE(w.blnOk);
    struct Case {
        QCheckBox* box;
        bool on;
    };
    const Case cases[] = {
        {w.chkXtoYxml, true}, {w.chkXtoYxmlKPT, false}, {w.chkXtoYxmlMP, false}, {w.chkAddElaborationXML, true},
        {w.chkNameToNomerXml, false}, {w.chkVnutrToVnesh, false},
        {w.chkImportXMLParcels, true}, {w.chkImportXMLtempory, true}, {w.chkImportXMLRealty, true},
        {w.chkImportXMLBound, true}, {w.chkImportXMLSpecialZone, true}, {w.chkImportXMLTerritorialZone, true},
        {w.chkImportXMLoms, true}, {w.chkImportCertificationEGRP, true}, {w.chkDeleteZeroEGRP, false},
        {w.chkImportDocumentEGPR, true}, {w.chkImportVirtualKonturs, false}, {w.chkImportXMLReplace, false},
        {w.chkImportXMLReplaceTP, false}, {w.chkImportXMLVisibleOnly, false}, {w.chkImportXMLsax, true},
        {w.chkImportXMLParcelsSubs, true}, {w.chkImportXMLSmeg, true}, {w.chkImportXMLdoubleKN, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.box->isChecked(), c.on) << c.box->objectName().toStdString();
    EXPECT_EQ(w.cboImportUchType->currentText(), XmlWin8("Уточняемый"));
    // No view laid out yet: the visible-only box is off limits.
    EXPECT_FALSE(w.chkImportXMLVisibleOnly->isEnabled());
}

TEST(ImportXmlWindow, StoredValuesShownAndWrittenInOneSave) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    Servis::view().ViewScale = 2;
    ImportXmlSection(QStringLiteral("ImportXMLZone=\"0\" ImportUchType=\"15\" ImportXMLVisibleOnly=\"1\""));
    {
        frmImportXML w;
        EXPECT_FALSE(w.chkImportXMLSpecialZone->isChecked());
        EXPECT_FALSE(w.chkImportXMLTerritorialZone->isChecked());
        EXPECT_EQ(w.cboImportUchType->currentText(), XmlWin8("Прекр. сущ."));
        EXPECT_TRUE(w.chkImportXMLVisibleOnly->isEnabled());
        // Unticking "Участки" disables its two boxes and keeps their values.
        w.chkImportXMLParcels->click();
        EXPECT_FALSE(w.chkImportXMLtempory->isEnabled());
        EXPECT_FALSE(w.chkImportXMLParcelsSubs->isEnabled());
        EXPECT_TRUE(w.chkImportXMLtempory->isChecked());
        w.chkXtoYxmlMP->setChecked(true);
        w.chkXtoYxml->setChecked(false);
        w.cmdPrinat->click();
        EXPECT_TRUE(w.blnOk);
    }
    const auto keys = ImportXmlKeys();
    // 19 keys written and the older zone key kept as it was.
    EXPECT_EQ(keys.size(), 20);
    EXPECT_EQ(keys.value(QStringLiteral("ImportXMLSpecialZone")), QStringLiteral("0"));
    EXPECT_EQ(keys.value(QStringLiteral("ImportXMLTerritorialZone")), QStringLiteral("0"));
    EXPECT_EQ(keys.value(QStringLiteral("ImportXMLParcels")), QStringLiteral("0"));
    EXPECT_EQ(keys.value(QStringLiteral("ImportXMLtempory")), QStringLiteral("1"));
    EXPECT_EQ(keys.value(QStringLiteral("ImportXMLVisibleOnly")), QStringLiteral("1"));
    EXPECT_EQ(keys.value(QStringLiteral("ImportUchType")), QStringLiteral("15"));
    EXPECT_EQ(keys.value(QStringLiteral("ImportXMLsax")), QStringLiteral("1"));
    EXPECT_TRUE(Servis::settings().blnXtoYxmlMP);
    EXPECT_FALSE(Servis::settings().blnXtoYxml);

    // A number of no entry selects "Уточняемый" and is stored as 0; the disabled visible-only box
    // stores its value.
    Servis::view().ViewScale = 0;
    ImportXmlSection(QStringLiteral("ImportUchType=\"7\" ImportXMLVisibleOnly=\"1\""));
    frmImportXML w;
    EXPECT_EQ(w.cboImportUchType->currentText(), XmlWin8("Уточняемый"));
    w.cmdPrinat->click();
    EXPECT_EQ(ImportXmlKeys().value(QStringLiteral("ImportUchType")), QStringLiteral("0"));
    EXPECT_EQ(ImportXmlKeys().value(QStringLiteral("ImportXMLVisibleOnly")), QStringLiteral("1"));
}

TEST(ImportXmlWindow, CancelAndFailedSaveChangeNothing) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    ImportXmlSection(QStringLiteral("ImportUchType=\"10\""));
    const QByteArray before = testing_support::ReadBytes(tavXML::SettingFilePath());
    {
        frmImportXML w;
        w.chkImportXMLBound->setChecked(false);
        w.cmdClose->click();
        EXPECT_FALSE(w.blnOk);
    }
    EXPECT_EQ(testing_support::ReadBytes(tavXML::SettingFilePath()), before);

    // A save that fails part way (a full disk): told once, blnOk stays False, nothing changes.
    frmImportXML w;
    w.chkXtoYxmlKPT->setChecked(true);
    ui->ExpectMessage(XmlWin8("Ошибка: "));
    {
        testing_support::WriteLimit full(before.size() + 100);
        w.cmdPrinat->click();
    }
    EXPECT_FALSE(w.blnOk);
    EXPECT_FALSE(Servis::settings().blnXtoYxmlKPT);
    EXPECT_EQ(testing_support::ReadBytes(tavXML::SettingFilePath()), before);
}
