// The classifier's picker and maintenance window over an open address editor, and the online
// address search, each reached through the editor's buttons.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <nlohmann/json.hpp>

#include "../../kladr/kladr_fixture.h"
#include "../../online/fake_suggest_server.h"
#include "controls/openers.h"
#include "kladr/database.h"
#include "kladr/folder.h"
#include "model/records/address.h"
#include "records_test_support.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/records/address_types.h"
#include "view/records/frm_address.h"
#include "view/records/frm_address_online.h"
#include "view/records/frm_kladr.h"
#include "view/records/frm_kladr_edit.h"
#include "view/records/record_openers.h"

using records_testing::S;
using testing_support::ScopedScriptedUi;

namespace {

// A program folder with the registry's schemas, a classifier folder and the editor's slots.
class KladrWindowHome {
public:
    explicit KladrWindowHome(bool fill = true) {
        QFile::link(testing_support::RegistryXsdDir(), home_.file(QStringLiteral("XSD")));
        EXPECT_TRUE(records_testing::WriteAddressTypes());
        kladr_fixture::WriteFolder(folder);
        tavXML::SaveSettingXML(QStringLiteral("KLADR"), QStringLiteral("strKLADRpath"), folder);
        if (fill) {
            Kladr::Database db;
            db.Open(Kladr::Database::DefaultPath());
            const Kladr::FolderIndex index = Kladr::FolderIndex::Read(folder);
            Kladr::CopyPrefix(db, index, QStringLiteral("77"));
            Kladr::CopyPrefix(db, index, QStringLiteral("50"));
        }
        Servis::openers().kladr = Records::OpenKladr;
        Servis::openers().addressOnline = Records::OpenAddressOnline;
    }
    ~KladrWindowHome() {
        Servis::openers().kladr = nullptr;
        Servis::openers().addressOnline = nullptr;
    }
    QString file(const QString& relative) const { return home_.file(relative); }
    testing_support::TempHome home_;
    QString folder = home_.file(QStringLiteral("dbf"));
};

// Opens the editor on the address, lets prepare fill its boxes, presses "Выбрать коды..." and
// works the picker (and any window it opens) while it is shown.
void WithPicker(const std::shared_ptr<tavAddress>& a, const std::function<void(frmAddress&)>& prepare,
                const std::function<void(frmKLADR&, frmAddress&)>& work,
                const std::function<void(QDialog&)>& nested = nullptr) {
    frmAddress editor;
    editor.objAddress = a;
    bool pickerShown = false;
    ScopedModalRunner run([&](QDialog& d) {
        if (&d == &editor) {
            if (prepare) prepare(editor);
            EXPECT_TRUE(editor.cmdKLADR->isEnabled());
            editor.cmdKLADR->click();
            editor.cmdClose_Click();
        } else if (auto* picker = qobject_cast<frmKLADR*>(&d)) {
            pickerShown = true;
            work(*picker, editor);
        } else if (nested) {
            nested(d);
        }
    });
    editor.Show();
    EXPECT_TRUE(pickerShown);
}

QString ChosenCode(const frmKLADR& k, int level) { return k.Chosen(level) ? k.Chosen(level)->CODE : QString(); }

}  // namespace

TEST(KladrPicker, PresetFromTheEditorsCode) {
    KladrWindowHome home;
    ScopedScriptedUi ui;
    struct Case {
        const char* code;
        const char* chosen[6];
    } cases[] = {
        {"7700000000000", {"7700000000000", "", "7700000000000", "", "", ""}},
        {"770000000000", {"", "", "", "", "", ""}},  // twelve characters: nothing
        {"50021000001000000", {"5000000000000", "5002100000000", "", "5002100000100", "", ""}},
        {"7700000000002870001", {"7700000000000", "", "7700000000000", "", "77000000000028700", "7700000000002870001"}},
    };
    for (const Case& c : cases) {
        WithPicker(std::make_shared<tavAddress>(), [&](frmAddress& e) { e.txtKLADR->setText(QString::fromLatin1(c.code)); },
                   [&](frmKLADR& k, frmAddress&) {
                       for (int level = 0; level < 6; ++level)
                           EXPECT_EQ(ChosenCode(k, level), QString::fromLatin1(c.chosen[level])) << c.code << " level " << level;
                       for (int level = 1; level < 6; ++level) EXPECT_TRUE(k.txtFind[level]->text().isEmpty());
                       if (QByteArray(c.code) == "7700000000000") {
                           ASSERT_EQ(k.Rows(3).Count(), 1);
                           EXPECT_EQ(k.Rows(3).rows[0].CODE, QStringLiteral("7700000000100"));
                           EXPECT_EQ(k.StatusText(), S("г Москва\rг Москва\r\rОКАТО: 45000000000\rКЛАДР: 7700000000000\rИндекс: "));
                       }
                   });
    }
}

// An empty code follows the editor's region and filters the lists by the editor's names.
TEST(KladrPicker, AnEmptyCodeFollowsTheEditorsRegionAndNames) {
    KladrWindowHome home;
    ScopedScriptedUi ui;
    auto a = std::make_shared<tavAddress>();
    a->Region = QStringLiteral("50");
    a->DistrictName = S("Пушк");
    a->StreetName = S("Ленина");
    WithPicker(a, nullptr, [&](frmKLADR& k, frmAddress&) {
        EXPECT_EQ(ChosenCode(k, 0), QStringLiteral("5000000000000"));
        EXPECT_FALSE(k.Chosen(1).has_value());
        EXPECT_EQ(k.txtFind[1]->text(), S("Пушк"));
        EXPECT_EQ(k.txtFind[4]->text(), S("Ленина"));
        ASSERT_EQ(k.Rows(1).Count(), 1);
        EXPECT_EQ(k.Rows(1).rows[0].CODE, QStringLiteral("5004700000000"));
    });
}

// Status and both hand-backs: a new region after a house clears the house's index; the chosen
// rows survive a search that replaced their lists.
TEST(KladrPicker, StatusAndHandBacks) {
    KladrWindowHome home;
    ScopedScriptedUi ui;
    auto a = std::make_shared<tavAddress>();
    WithPicker(
        a, [](frmAddress& e) { e.txtKLADR->setText(QStringLiteral("7700000000002870001")); },
        [&](frmKLADR& k, frmAddress& e) {
            EXPECT_TRUE(k.StatusText().endsWith(QStringLiteral("Индекс: 125009")));
            // Searches that leave the street and the house out of their lists.
            k.txtFind[4]->setText(QStringLiteral("zzz"));
            k.txtFind[5]->setText(QStringLiteral("zzz"));
            EXPECT_EQ(k.Rows(4).Count(), 0);
            k.cmdPrinatCods_Click();
            EXPECT_EQ(e.txtKLADR->text(), QStringLiteral("7700000000002870001"));
            EXPECT_EQ(e.txtPostal->text(), QStringLiteral("125009"));
            EXPECT_EQ(e.txtOKATO->text(), QStringLiteral("45286585000"));
            k.cmdPrinatAddress_Click();
            EXPECT_EQ(e.txtName[frmAddress::Street]->text(), S("Тверская"));
            EXPECT_EQ(e.cboType[frmAddress::Street]->currentText(), S("ул"));
            EXPECT_EQ(e.txtName[frmAddress::City]->text(), S("Москва"));
            EXPECT_EQ(e.cboRegionKod->currentText(), S("77 - Москва"));

            // Another region: the status shows it alone, with no index left from the house.
            k.txtFind[0]->setText(S("област"));
            k.txtFind[0]->setText(QString());
            const int row = k.Rows(0).rows[0].CODE == QStringLiteral("5000000000000") ? 0 : 1;
            k.DBCombo_Click(0, row);
            EXPECT_EQ(k.StatusText(), S("обл Московская\r\rОКАТО: 46000000000\rКЛАДР: 5000000000000\rИндекс: "));
            EXPECT_EQ(k.Rows(4).Count(), 0);
            // The region alone: the four names empty, their types kept.
            e.cboType[frmAddress::District]->setEditText(S("р-н"));
            k.cmdPrinatAddress_Click();
            for (int box : {frmAddress::District, frmAddress::City, frmAddress::Locality, frmAddress::Street})
                EXPECT_TRUE(e.txtName[box]->text().isEmpty()) << box;
            EXPECT_EQ(e.cboType[frmAddress::District]->currentText(), S("р-н"));
            EXPECT_EQ(e.cboType[frmAddress::Street]->currentText(), S("ул"));
            EXPECT_EQ(e.cboRegionKod->currentText(), S("50 - Московская область"));
        });
}

// An empty database asks for the maintenance window, which copies region 77 and reopens the
// picker's database; the copy gives the fixture's rows.
TEST(KladrMaintenance, AnEmptyDatabaseLeadsToTheCopyOfARegion) {
    KladrWindowHome home(false);
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("База данных КЛАДР не заполенена. Необходима настройка."));
    bool reset = false;
    WithPicker(
        std::make_shared<tavAddress>(), nullptr,
        [&](frmKLADR& k, frmAddress&) {
            EXPECT_EQ(k.Rows(0).Count(), 1);
            EXPECT_EQ(ChosenCode(k, 0), QString());
        },
        [&](QDialog& d) {
            auto* edit = qobject_cast<frmKladrEdit*>(&d);
            ASSERT_NE(edit, nullptr);
            EXPECT_TRUE(edit->cmdSetFolder->text().startsWith(S("Изменить папку с файлами КЛАДР")));
            EXPECT_FALSE(edit->lblDownload->isEnabled());  // no download address set
            EXPECT_EQ(edit->cboRegion->count(), 2);
            edit->cboRegion->setCurrentIndex(edit->cboRegion->findData(QStringLiteral("7700000000000")));
            EXPECT_EQ(edit->cmdAddRegion->text(), S("Добавить регион в программу: Москва г"));
            edit->cmdAddRegion->click();
            EXPECT_EQ(edit->cmdAddRegion->text(), S("Регион добавлен"));
            reset = edit->blnReSet;
        });
    EXPECT_TRUE(reset);
    Kladr::Database db;
    db.Open(Kladr::Database::DefaultPath());
    EXPECT_EQ(db.RowCount("KLADR"), 4);
    EXPECT_EQ(db.RowCount("STREET"), 2);
    EXPECT_EQ(db.RowCount("DOMA"), 2);
}

// The folder without DOMA.DBF; choosing the folder; emptying; the abbreviations export read back
// by the address editor's reader.
TEST(KladrMaintenance, FolderEmptyingAndExport) {
    KladrWindowHome home;
    ScopedScriptedUi ui;
    const QString other = home.file(QStringLiteral("partial"));
    kladr_fixture::WriteFolder(other);
    QFile::remove(other + QStringLiteral("/DOMA.DBF"));
    tavXML::SaveSettingXML(QStringLiteral("KLADR"), QStringLiteral("strKLADRpath"), other);
    frmKladrEdit edit(nullptr);
    ScopedModalRunner run([&](QDialog&) {
        EXPECT_EQ(edit.cmdSetFolder->text(), S("Указать папку с файлами КЛАДР"));
        EXPECT_TRUE(edit.cmdSetFolder->font().bold());
        EXPECT_EQ(edit.cboRegion->count(), 0);
        ui->ExpectOpenFile({home.folder + QStringLiteral("/KLADR.DBF")});
        edit.cmdSetFolder_Click();
        EXPECT_FALSE(edit.cmdSetFolder->font().bold());
        EXPECT_EQ(edit.cboRegion->count(), 2);

        edit.cmdClearRows_Click();
        EXPECT_TRUE(edit.blnReSet);

        const QString proposed = home.file(QStringLiteral("Settings/SOCRBASE.xml"));
        ui->ExpectOpenFile({home.folder + QStringLiteral("/SOCRBASE.DBF")});
        ui->ExpectSaveFile(proposed);
        edit.cmdToXML_Click(1);
        QList<Records::AddressObjectType> types;
        QString why;
        ASSERT_TRUE(Records::ReadAddressTypes(proposed, types, why)) << why.toStdString();
        EXPECT_EQ(Records::AddressTypesOf(types, {1}), QStringList({S("обл"), S("г")}));
        EXPECT_EQ(Records::AddressTypesOf(types, {4}), QStringList({S("г")}));
    });
    edit.Show();
    // The folder chosen is kept.
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("KLADR"), QStringLiteral("strKLADRpath")), home.folder);
    Kladr::Database db;
    db.Open(Kladr::Database::DefaultPath());
    EXPECT_EQ(db.RowCount("KLADR") + db.RowCount("STREET") + db.RowCount("DOMA"), 0);
}

// "Найти онлайн": disabled without the settings; with them the editor's text is asked for ten
// suggestions; "Принять коды" loads the listed codes, "Принять всё" asks again for one.
TEST(AddressOnlineDialog, FindAndAccept) {
    KladrWindowHome home(false);
    ScopedScriptedUi ui;
    online_testing::FakeSuggestServer server;
    server.Answer(200, online_testing::TwoSuggestions());
    auto a = std::make_shared<tavAddress>();
    a->Note = S("Москва, Тверская 1");
    const auto run = [&](int button, const std::function<void(frmAddress&)>& check) {
        frmAddress editor;
        editor.objAddress = a;
        ScopedModalRunner runner([&](QDialog& d) {
            if (&d == &editor) {
                editor.cmdFindByCode->click();
                check(editor);
                editor.cmdClose_Click();
            } else if (auto* online = qobject_cast<frmAddressOnline*>(&d)) {
                EXPECT_TRUE(online->windowTitle().startsWith(S("Поиск адресных данных онлайн. ")));
                EXPECT_TRUE(online->windowTitle().contains(QStringLiteral("127.0.0.1")));
                ASSERT_EQ(online->lstAddress->count(), 2);
                EXPECT_EQ(online->lstAddress->currentRow(), 0);
                online->cmdPrinat_Click(button);
            }
        });
        editor.Show();
    };
    {
        frmAddress editor;
        editor.objAddress = a;
        ScopedModalRunner runner([&](QDialog&) {
            EXPECT_FALSE(editor.cmdFindByCode->isEnabled());
            EXPECT_TRUE(editor.cmdFindByCode->toolTip().contains(QStringLiteral("strToken")));
        });
        editor.Show();
    }
    server.Configure();
    run(1, [&](frmAddress& e) {
        EXPECT_EQ(e.txtKLADR->text(), QStringLiteral("77000000000028700"));
        EXPECT_EQ(e.txtPostal->text(), QStringLiteral("125009"));
        EXPECT_EQ(e.txtName[frmAddress::Street]->text(), QString());  // codes only
    });
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto first = nlohmann::json::parse(server.Requests()[0].body);
    EXPECT_EQ(QString::fromStdString(first.at("query").get<std::string>()), a->Note);
    EXPECT_EQ(first.at("count").get<int>(), 10);

    run(0, [&](frmAddress& e) {
        EXPECT_EQ(e.txtName[frmAddress::Street]->text(), S("Тверская"));
        EXPECT_EQ(e.txtOKATO->text(), QStringLiteral("45286585000"));
    });
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const auto again = nlohmann::json::parse(requests[2].body);
    EXPECT_EQ(QString::fromStdString(again.at("query").get<std::string>()), S("125009, г Москва, ул Тверская, д 1"));
    EXPECT_EQ(again.at("count").get<int>(), 1);
}
