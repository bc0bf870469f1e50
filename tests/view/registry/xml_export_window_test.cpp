// The export dialog "Данные для экспорта": what the load shows for each document kind, the
// certificate list and its remembered entry, the version choice, and what OK stores.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "common/engineers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "settings/setting_file.h"
#include "model/polygon/polygon.h"
#include "online/rosreestr.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"
#include "support/test_certificates.h"
#include "support/test_env.h"
#include "online/find_uchet_tracking.h"
#include "view/registry/frm_xml.h"

using testing_support::ScopedScriptedUi;

namespace {

void StoreXmlOption(const QString& key, const QString& value) {
    tavXML::SaveSettingXML(QStringLiteral("ExportXML"), key, value);
}
QString StoredXmlOption(const QString& key) {
    return tavXML::GetSettingXML(QStringLiteral("ExportXML"), key, QStringLiteral("-"));
}

QStringList ListEntries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i) + u'|' + box->itemData(i).toString();
    return out;
}

// A throwaway GOST certificate of the given common name, surname and first names in the store.
testing_support::TestCertificate PutXmlCertificate(const QString& file, const QString& cn, const QString& sn,
                                                  const QString& g) {
    testing_support::TestCertificateSpec spec;
    spec.subject = {{QStringLiteral("C"), QStringLiteral("RU")},
                    {QStringLiteral("G"), g},
                    {QStringLiteral("SN"), sn},
                    {QStringLiteral("CN"), cn}};
    const testing_support::TestCertificate c = testing_support::MakeTestCertificate(spec);
    testing_support::PutPemPair(c, file);
    return c;
}

void SetEngineer(const QString& surname, const QString& name, const QString& patronymic) {
    Servis::settings().bytKI = 0;
    Servis::engineers().strKIfam[0] = surname;
    Servis::engineers().strKIimya[0] = name;
    Servis::engineers().strKIotch[0] = patronymic;
}

class XmlExportWindowTest : public testing::Test {
protected:
    void SetUp() override {
        frmXML::DictionaryReload() = [this] { ++reloads_; };
    }
    void TearDown() override {
        frmXML::DictionaryReload() = [] {};
        Servis::openers().crossCheck = nullptr;
    }
    // The run looks for the document's schema before it asks for the file: the schemas the
    // program ships serve as the user's XSD folder (never written to through the link).
    void UseShippedSchemas() {
        ASSERT_TRUE(QFile::link(testing_support::RegistryXsdDir(), home_.file(QStringLiteral("XSD"))));
    }
    testing_support::TempHome home_;
    ScopedScriptedUi ui_;
    int reloads_ = 0;
};

// One row per document kind: the version entries with their values, the help topic, and
// which controls the kind shows or hides.
TEST_F(XmlExportWindowTest, LoadByDocumentKind) {
    struct Case {
        const char* what;
        std::function<void()> set;
        QStringList entries;  // empty: no list shown
        int help;
        bool zoneFrame, sign2, crossHidden, onlineHidden, dateHidden;
        const char* zip0;
        const char* zip1;
        const char* dateTip;
    };
    const Case cases[] = {
        {"boundary plan", [] {}, {"05 версия (не актуальна)|4", "06 версия|5", "08 версия (не актуальна)|6"}, 15,
         false, false, false, false, false, "ZoneToGKN + MapPlan", "MapPlan отдельно", "Дата проведения кадастровых работ"},
        {"scheme of parcel layout", [] { Servis::startup().bytStatusXML = 10; },
         {"01 версия (не актуальна)|0", "01(2) версия|1"}, 0, false, false, false, false, true, "ZoneToGKN + MapPlan",
         "MapPlan отдельно", "Дата проведения кадастровых работ"},
        {"zone map-plan", [] { Servis::project().bytProjectType = 3, Servis::project().bytObjectKP = 0; },
         {"03 версия (не актуальна)|0", "05 версия|1"}, 30, true, true, false, true, false,
         "ZoneToGKN + MapPlan(Territory)", "MapPlan(Territory) отдельно", "Дата проведения кадастровых работ"},
        {"boundary map-plan", [] { Servis::project().bytProjectType = 3, Servis::project().bytObjectKP = 4; }, {}, 30,
         true, true, false, true, false, "BoundToGKN + MapPlan", "MapPlan отдельно", "Дата проведения кадастровых работ"},
        {"technical plan", [] { Servis::project().bytProjectType = 1; }, {"03 версия|1", "06 версия|2"}, 22, false,
         false, true, false, false, "ZoneToGKN + MapPlan", "MapPlan отдельно", "Дата проведения кадастровых работ"},
        {"inspection act", [] { Servis::project().bytProjectType = 1, Servis::project().bytCodeTypeTP = 3; },
         {"01 версия|0", "02 версия (не актуальна)|1"}, 22, false, false, true, false, false, "ZoneToGKN + MapPlan",
         "MapPlan отдельно", "Дата завершения кадастровых работ"},
        {"complex works", [] { Servis::project().bytProjectType = 4; }, {}, 0, false, true, false, false, false,
         "ZoneToGKN + MapPlan", "MapPlan отдельно", "Дата подготовки кадастровых работ"},
    };
    for (const Case& c : cases) {
        Servis::ResetState();
        c.set();
        frmXML w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Данные для экспорта"));
        EXPECT_EQ(ListEntries(w.cboVersionSchema), c.entries) << c.what;
        EXPECT_EQ(w.cboVersionSchema->isHidden(), c.entries.isEmpty()) << c.what;
        EXPECT_EQ(w.HelpContextID, c.help) << c.what;
        EXPECT_EQ(!w.fraZoneToGKN->isHidden(), c.zoneFrame) << c.what;
        EXPECT_EQ(!w.chkSign2->isHidden(), c.sign2) << c.what;
        EXPECT_EQ(w.chkCross->isHidden(), c.crossHidden) << c.what;
        EXPECT_EQ(w.chkOnline->isHidden(), c.onlineHidden) << c.what;
        EXPECT_EQ(w.txtDateRabot->isHidden(), c.dateHidden) << c.what;
        EXPECT_EQ(w.lblDateRabot->isHidden(), c.dateHidden) << c.what;
        EXPECT_EQ(w.optZoneToGKN[0]->text(), QString::fromUtf8(c.zip0)) << c.what;
        EXPECT_EQ(w.optZoneToGKN[1]->text(), QString::fromUtf8(c.zip1)) << c.what;
        EXPECT_EQ(w.txtDateRabot->ToolTip(), QString::fromUtf8(c.dateTip)) << c.what;
        EXPECT_EQ(w.lblDateRabot->toolTip(), QString::fromUtf8(c.dateTip)) << c.what;
        // The online check waits for the map's address; the tracking is offered where it can be.
        EXPECT_FALSE(w.chkOnline->isEnabled());
        EXPECT_EQ(w.chkFindUchet->isEnabled(), Servis::CanFindUchet()) << c.what;
        EXPECT_TRUE(w.cmdLabel->isEnabled());
    }
}

// Stored values that are not numbers or out of range take the defaults; the date box follows
// "Указывать текущую дату"; closing sets the stop flag.
TEST_F(XmlExportWindowTest, StoredOptionsAndTheDate) {
    struct Case {
        const char* value;
        bool cross;      // chkCross stored as value
        int zip;         // optZIP stored as value
        int certificate; // cboCertificates stored as value (empty store)
    };
    const Case cases[] = {{"abc", true, 0, 1}, {"-1", true, 0, 1}, {"7", true, 0, 1}, {"5", true, 0, 1},
                          {"0", false, 0, 0}, {"1", true, 1, 1}};
    for (const Case& c : cases) {
        for (const char* key : {"chkCross", "optZIP", "cboCertificates"}) StoreXmlOption(QString::fromUtf8(key), QString::fromUtf8(c.value));
        frmXML w;
        EXPECT_EQ(w.chkCross->isChecked(), c.cross) << c.value;
        EXPECT_TRUE(w.optZIP[c.zip]->isChecked()) << c.value;
        EXPECT_EQ(w.cboCertificates->currentIndex(), c.certificate) << c.value;
        EXPECT_EQ(ListEntries(w.cboCertificates), (QStringList{"[Не подписывать ЭЦП]|0", "[Автовыбор: - ]|0"}));
    }

    Servis::project().dateCadastral = QDate(2025, 5, 6);
    StoreXmlOption(QStringLiteral("chkActualData"), QStringLiteral("1"));
    frmXML w;
    EXPECT_EQ(w.txtDateRabot->TextDate(), QDate::currentDate());
    EXPECT_FALSE(w.txtDateRabot->Enabled());
    EXPECT_FALSE(w.lblDateRabot->isEnabled());
    w.chkActualData->click();
    EXPECT_EQ(w.txtDateRabot->TextDate(), QDate(2025, 5, 6));
    EXPECT_TRUE(w.txtDateRabot->Enabled());
    Servis::startup().blnStop = false;
    w.cmdClose->click();
    EXPECT_TRUE(Servis::startup().blnStop);
    EXPECT_EQ(w.result(), QDialog::Rejected);
}

// The engineer's certificate is the automatic choice: the later of two matching ones, any
// patronymic when the engineer has none; without surname and name nothing matches.
TEST_F(XmlExportWindowTest, AutomaticCertificateChoice) {
    const auto a = PutXmlCertificate(QStringLiteral("a"), QStringLiteral("Иванов Иван Иванович"), QStringLiteral("Иванов"),
                                     QStringLiteral("Иван Иванович"));
    const auto b = PutXmlCertificate(QStringLiteral("b"), QStringLiteral("Иванов Иван Петрович"), QStringLiteral("Иванов"),
                                     QStringLiteral("Иван Петрович"));
    PutXmlCertificate(QStringLiteral("c"), QStringLiteral("Петров Пётр"), QStringLiteral("Петров"), QStringLiteral("Пётр"));
    struct Case {
        const char* surname;
        const char* name;
        const char* patronymic;
        const char* chosen;  // "" none
        int position;
    };
    const Case cases[] = {{"Иванов", "Иван", "", "Иванов Иван Петрович", 2},
                          {"Иванов", "Иван", "Иванович", "Иванов Иван Иванович", 1},
                          {"", "", "", "", 0}};
    for (const Case& c : cases) {
        SetEngineer(QString::fromUtf8(c.surname), QString::fromUtf8(c.name), QString::fromUtf8(c.patronymic));
        frmXML w;
        ASSERT_EQ(w.cboCertificates->count(), 5);
        EXPECT_EQ(w.cboCertificates->currentIndex(), 1);
        EXPECT_EQ(w.cboCertificates->itemData(1).toInt(), c.position) << c.surname << c.patronymic;
        if (*c.chosen) {
            EXPECT_TRUE(w.cboCertificates->itemText(1).startsWith(QStringLiteral("[Автовыбор: ") + QString::fromUtf8(c.chosen) +
                                                                  QStringLiteral(". До ")));
            ASSERT_TRUE(w.context.objCertificate);
            EXPECT_EQ(w.context.objCertificate->SubjectName().section(u',', 0, 0),
                      QStringLiteral("CN=") + QString::fromUtf8(c.chosen));
        } else {
            EXPECT_EQ(w.cboCertificates->itemText(1), QStringLiteral("[Автовыбор: - ]"));
            EXPECT_FALSE(w.context.objCertificate);
        }
    }
    Q_UNUSED(a);
    Q_UNUSED(b);
}

// The chosen certificate is remembered with its fingerprint: after the store lost the first of
// three certificates the same certificate is selected, never the one now at its old position.
TEST_F(XmlExportWindowTest, RemembersTheCertificateByItsFingerprint) {
    PutXmlCertificate(QStringLiteral("a"), QStringLiteral("Первый"), QStringLiteral("Первый"), QStringLiteral("А"));
    PutXmlCertificate(QStringLiteral("b"), QStringLiteral("Второй"), QStringLiteral("Второй"), QStringLiteral("Б"));
    PutXmlCertificate(QStringLiteral("c"), QStringLiteral("Третий"), QStringLiteral("Третий"), QStringLiteral("В"));
    UseShippedSchemas();
    QTemporaryDir out;
    QString fingerprint;
    {
        frmXML w;
        w.cboCertificates->setCurrentIndex(3);
        ASSERT_TRUE(w.context.objCertificate);
        fingerprint = w.context.objCertificate->Fingerprint();
        w.rootWriter = [](ExportContext&, ExportRoot, const QString&) { return false; };
        w.chkCross->setChecked(false);
        ui_->ExpectSaveFile(out.filePath(QStringLiteral("plan.xml")));
        w.cmdPrinat->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(StoredXmlOption(QStringLiteral("cboCertificates")), QStringLiteral("3"));
    EXPECT_EQ(StoredXmlOption(QStringLiteral("cboCertificatesID")), fingerprint);

    const QString store = testing_support::TestStoreFolder();
    QFile::remove(store + QStringLiteral("/a.pem"));
    QFile::remove(store + QStringLiteral("/a.key"));
    frmXML w;
    EXPECT_EQ(w.cboCertificates->currentIndex(), 2);
    EXPECT_TRUE(w.cboCertificates->currentText().startsWith(QStringLiteral("Второй. До ")));
    ASSERT_TRUE(w.context.objCertificate);
    EXPECT_EQ(w.context.objCertificate->Fingerprint(), fingerprint);

    // A fingerprint no longer in the store gives the automatic choice.
    QFile::remove(store + QStringLiteral("/b.pem"));
    QFile::remove(store + QStringLiteral("/b.key"));
    frmXML again;
    EXPECT_EQ(again.cboCertificates->currentIndex(), 1);
}

// A version whose schema neither XSD folder holds is greyed with the file it lacks, under the
// list too; its label stays, and the versions whose schemas are there stay as they were.
TEST_F(XmlExportWindowTest, VersionsWithoutTheirSchemaAreGreyed) {
    for (const char* schema : {"XSD/MP/XSD08/MP_v08.xsd", "XSD/TP/XSDTP06/TP_v06.xsd"}) {
        QDir().mkpath(QFileInfo(home_.file(QString::fromUtf8(schema))).path());
        testing_support::WriteBytes(home_.file(QString::fromUtf8(schema)), "<schema/>");
    }
    const struct Case {
        const char* what;
        std::function<void()> set;
        QStringList enabled;  // per entry: "" greyed, else the entry's text
        QStringList lacking;  // the tooltips of the greyed entries
    } cases[] = {
        {"boundary plan", [] { Servis::settings().bytVersionSchema = 5; }, {"", "", "08 версия (не актуальна)"},
         {"Нет XSD-схемы: MP/XSD05_2/MP_v05.xsd", "Нет XSD-схемы: MP/XSD06/MP_v06.xsd", ""}},
        {"technical plan", [] { Servis::project().bytProjectType = 1; }, {"", "06 версия"},
         {"Нет XSD-схемы: TP/XSDTP03/TP_v03.xsd", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Servis::ResetState();
        c.set();
        const quint8 stored = Servis::settings().bytVersionSchema;
        frmXML w;
        auto* model = qobject_cast<QStandardItemModel*>(w.cboVersionSchema->model());
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(w.cboVersionSchema->count(), c.enabled.size());
        QStringList lines;
        for (int i = 0; i < w.cboVersionSchema->count(); ++i) {
            const bool enabled = !c.enabled[i].isEmpty();
            EXPECT_EQ(model->item(i)->isEnabled(), enabled) << i;
            if (enabled) {
                EXPECT_EQ(w.cboVersionSchema->itemText(i), c.enabled[i]);
            }
            EXPECT_EQ(model->item(i)->toolTip(), c.lacking[i]) << i;
            if (!enabled) lines << w.cboVersionSchema->itemText(i) + QStringLiteral(" — нет ") + c.lacking[i].mid(15);
        }
        EXPECT_FALSE(w.lblVersionSchema->isHidden());
        EXPECT_TRUE(w.lblVersionSchema->text().endsWith(lines.join(u'\n'))) << w.lblVersionSchema->text().toStdString();
        // The question changed no setting.
        EXPECT_EQ(Servis::settings().bytVersionSchema, stored);
        EXPECT_EQ(reloads_, 0);
    }

    // With every schema there, nothing is greyed and the note is hidden.
    Servis::ResetState();
    Servis::project().bytProjectType = 1;
    QDir().mkpath(home_.file(QStringLiteral("XSD/TP/XSDTP03")));
    testing_support::WriteBytes(home_.file(QStringLiteral("XSD/TP/XSDTP03/TP_v03.xsd")), "<schema/>");
    frmXML w;
    auto* model = qobject_cast<QStandardItemModel*>(w.cboVersionSchema->model());
    EXPECT_TRUE(model->item(0)->isEnabled());
    EXPECT_TRUE(w.lblVersionSchema->isHidden());
}

// Picking another version warns, stores it and reloads the dictionaries once; the stored one
// does neither.
TEST_F(XmlExportWindowTest, PickingAVersion) {
    Servis::settings().bytVersionSchema = 5;
    frmXML w;
    EXPECT_EQ(w.cboVersionSchema->currentText(), QStringLiteral("06 версия"));
    EXPECT_EQ(reloads_, 0);
    w.cboVersionSchema_Click();  // the shown, stored entry clicked again
    EXPECT_EQ(reloads_, 0);
    ui_->ExpectMessage(QStringLiteral("После изменения версии схемы XML следует проверить данные, выбранные в списках."));
    w.cboVersionSchema->setCurrentIndex(2);
    EXPECT_EQ(ui_->shown().last().title, QStringLiteral("Внимание!"));
    EXPECT_EQ(Servis::settings().bytVersionSchema, 6);
    EXPECT_EQ(reloads_, 1);
    w.cboVersionSchema_Click();
    EXPECT_EQ(reloads_, 1);
}

// A stored version without an entry shows the first one and stays until OK, which stores the
// shown entry's version before the document is written.
TEST_F(XmlExportWindowTest, OkStoresTheShownVersion) {
    Servis::project().bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 0;
    // The 03 version's schema does not ship: a minimal one in the user's XSD folder lets the run
    // reach the writer.
    QDir().mkpath(home_.file(QStringLiteral("XSD/TP/XSDTP03")));
    testing_support::WriteBytes(home_.file(QStringLiteral("XSD/TP/XSDTP03/TP_v03.xsd")),
                                "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    QTemporaryDir out;
    frmXML w;
    EXPECT_EQ(w.cboVersionSchema->currentText(), QStringLiteral("03 версия"));
    EXPECT_EQ(Servis::settings().bytVersionSchemaTP, 0);
    int seen = -1;
    w.rootWriter = [&seen](ExportContext&, ExportRoot root, const QString&) {
        EXPECT_EQ(root, ExportRoot::TechnicalPlan);
        seen = Servis::settings().bytVersionSchemaTP;
        return false;
    };
    ui_->ExpectSaveFile(out.filePath(QStringLiteral("tp.xml")));
    w.cmdPrinat->click();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(reloads_, 1);
}

// The scheme of parcel layout reads and writes its own keys; the crossing check runs through
// the opener table; cancelling the save dialog keeps the dialog with "OK".
TEST_F(XmlExportWindowTest, SchemeModeKeysAndTheCrossingCheck) {
    StoreXmlOption(QStringLiteral("optZIP"), QStringLiteral("0"));
    StoreXmlOption(QStringLiteral("optZIPSchemaParcels"), QStringLiteral("1"));
    StoreXmlOption(QStringLiteral("cboCertificates"), QStringLiteral("0"));
    Servis::startup().bytStatusXML = 10;
    int checks = 0;
    Servis::openers().crossCheck = [&checks] { ++checks; };
    UseShippedSchemas();
    QTemporaryDir out;
    frmXML w;
    EXPECT_TRUE(w.optZIP[1]->isChecked());
    EXPECT_EQ(w.cboCertificates->currentIndex(), 1);  // the scheme's own default, not the ordinary 0
    w.rootWriter = [](ExportContext&, ExportRoot, const QString&) { return false; };

    ui_->ExpectSaveFile(QString());
    w.cmdPrinat->click();
    EXPECT_EQ(w.cmdPrinat->text(), QStringLiteral("OK"));
    EXPECT_EQ(w.result(), 0);

    w.optZIP[0]->setChecked(true);
    ui_->ExpectSaveFile(out.filePath(QStringLiteral("s.xml")));
    w.cmdPrinat->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(StoredXmlOption(QStringLiteral("optZIPSchemaParcels")), QStringLiteral("0"));
    EXPECT_EQ(StoredXmlOption(QStringLiteral("cboCertificatesSchemaParcels")), QStringLiteral("1"));
    EXPECT_EQ(StoredXmlOption(QStringLiteral("optZIP")), QStringLiteral("0"));
    EXPECT_EQ(StoredXmlOption(QStringLiteral("cboCertificates")), QStringLiteral("0"));
}

// "Проверить онлайн": before the document, OK reads "Онлайн...", Stop replaces the options and
// the check box shows the step in progress; afterwards all comes back. Stop pressed during the
// run ends the checks at their next test of the flag; the run goes on to the save dialog.
TEST_F(XmlExportWindowTest, OnlineCheckBeforeTheDocument) {
    UseShippedSchemas();
    testing_support::ScopedScriptedRosreestr fake;
    auto& s = *fake.script;
    testing_support::UseWGS(true);
    auto& p = Servis::project();
    p.bytProjectType = 0;
    p.bytVidRabot = 8;
    testing_support::AddKnownParcels(s, {QStringLiteral("50:01:0010203:5"), QStringLiteral("50:01:0010203:6")});
    QStringList shown;
    const auto previous = online::SetStatusWindow([&shown](const QString& text) { shown << text; });
    frmXML w;
    ASSERT_TRUE(w.chkOnline->isEnabled());
    w.chkOnline->setChecked(true);
    QStringList during;
    s.onQuery = [&](tavRosreestr&) {
        if (during.isEmpty())
            during << w.cmdPrinat->text() << w.chkOnline->text() << QString::number(w.cmdStop->isVisibleTo(&w))
                   << QString::number(w.fraZIP->isVisibleTo(&w));
    };
    ui_->ExpectSaveFile(QString());
    w.cmdPrinat->click();
    EXPECT_EQ(during, (QStringList{QStringLiteral("Онлайн..."), QStringLiteral("Проверка кварталов контура \"50:01:0010203:5\""),
                                   QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(w.chkOnline->text(), QStringLiteral("Проверить онлайн"));
    EXPECT_FALSE(w.cmdStop->isVisibleTo(&w));
    EXPECT_TRUE(w.fraZIP->isVisibleTo(&w));
    EXPECT_EQ(w.cmdPrinat->text(), QStringLiteral("OK"));
    EXPECT_TRUE(s.queried.contains(QStringLiteral("50:01:0010203:6/2")));
    EXPECT_TRUE(shown.isEmpty());  // nothing to remark

    // Stop during the first parcel: the second is never reached; the remarks so far are shown.
    s.records.clear();
    s.queried.clear();
    s.asked.clear();
    s.onQuery = nullptr;
    s.onLookup = [&](tavRosreestr&) { w.cmdStop->click(); };
    ui_->ExpectSaveFile(QString());
    w.cmdPrinat->click();
    EXPECT_FALSE(s.queried.contains(QStringLiteral("50:01:0010203:6/2")));
    EXPECT_FALSE(s.asked.contains(QStringLiteral("50:01:0010203:6")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Участок: \"50:01:0010203:5\"\tНе удалось найти сведения")));
    EXPECT_EQ(w.chkOnline->text(), QStringLiteral("Проверить онлайн"));
    online::SetStatusWindow(previous);
    tavCoordinatesConvert::ResetState();
}

}  // namespace

