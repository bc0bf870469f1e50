// The address editor: the region, OK and its failures, the commands, the type lists and the
// checks while editing.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "controls/openers.h"
#include "model/records/address.h"
#include "records_test_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/records/frm_address.h"
#include "view/records/record_openers.h"

using namespace records_testing;
using testing_support::ScopedScriptedUi;

namespace {

// A program folder with the registry's schemas, for the region and type classifiers; the
// boundary plan's schema "06" unless a test chooses another (the newest reads the address types
// from Settings/SOCRBASE.xml).
class AddressHome {
public:
    AddressHome() {
        QFile::link(testing_support::RegistryXsdDir(), home_.file(QStringLiteral("XSD")));
        Servis::settings().bytVersionSchema = 5;
    }
    // Writes Settings/SOCRBASE.xml.
    void TypesFile(const QString& xml) const { ASSERT_TRUE(WriteAddressTypes(xml)); }

private:
    testing_support::TempHome home_;
};

std::shared_ptr<tavAddress> Moscow() {
    auto a = std::make_shared<tavAddress>();
    a->Region = S("77");
    a->LocalityType = S("г");
    a->LocalityName = S("Москва");
    a->StreetType = S("ул");
    a->StreetName = S("Тверская");
    a->Level1Type = S("д");
    a->Level1Name = S("1");
    return a;
}

int OpenAddress(const std::shared_ptr<tavAddress>& a, const std::function<void(frmAddress&)>& work,
                const std::function<void(QDialog&)>& nested = nullptr, bool notDocument = false) {
    frmAddress f;
    f.objAddress = a;
    f.blnNotDocument = notDocument;
    ScopedModalRunner run([&](QDialog& d) {
        if (&d == &f) work(f);
        else if (nested) nested(d);
    });
    return f.Show();
}

bool Red(const QWidget* w) { return w->palette().color(QPalette::Text) == Servis::MarkColor(false); }

}  // namespace

// The region button makes the chosen region the default; OK without a region stays open and
// changes nothing; a region the classifier lacks is stored as the first region's code.
TEST(AddressEditor, RegionButtonAndOk) {
    AddressHome home;
    ScopedScriptedUi ui;
    ModifiedMain main;
    auto a = Moscow();
    const QString before = a->Save();
    OpenAddress(a, [&](frmAddress& f) {
        EXPECT_EQ(f.cboRegionKod->currentText(), S("77 - Москва"));
        Servis::settings().strKNdefault = S("50:30:00");
        f.cmdRegionSave_Click();
        EXPECT_EQ(Servis::settings().strKNdefault, S("77:30:00"));
        Servis::settings().strKNdefault.clear();
        f.cmdRegionSave_Click();
        EXPECT_EQ(Servis::settings().strKNdefault, S("77:"));

        f.txtOKATO->setText(S("45286555000"));
        f.cboRegionKod->setCurrentIndex(-1);
        ui->ExpectMessage(S("Введите значение"));
        f.cmdPrinat_Click();
        EXPECT_FALSE(f.blnOk);
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(a->Save(), before);
        EXPECT_FALSE(main.modified);
        f.cmdClose_Click();
    });
    EXPECT_EQ(a->Save(), before);

    a->Region = S("99x");
    OpenAddress(a, [](frmAddress& f) {
        EXPECT_EQ(f.cboRegionKod->currentIndex(), 0);
        f.cmdPrinat_Click();
        EXPECT_TRUE(f.blnOk);
    });
    EXPECT_EQ(a->Region, tavXSD::dicts().dicRegions(0, 1));
    EXPECT_TRUE(main.modified);
}

// "Очистить данные" shows a new address and touches the given one only on OK; templates are
// appended each time.
TEST(AddressEditor, ClearingAndTemplates) {
    AddressHome home;
    auto a = Moscow();
    const QString before = a->Save();
    Servis::settings().strAdresT2.clear();
    OpenAddress(a, [&](frmAddress& f) {
        f.cmdClear_Click();
        EXPECT_EQ(f.txtName[frmAddress::Street]->text(), QString());
        EXPECT_EQ(a->Save(), before);
        f.cmdFromProject_Click();  // no project address: nothing happens
        f.cmdClear_Click();
        f.cmdSave_Click();
        f.cmdSave_Click();
        f.cmdClose_Click();
    });
    EXPECT_EQ(a->Save(), before);
    const QStringList templates = Servis::settings().strAdresT2.split(u'\r');
    ASSERT_EQ(templates.size(), 2);
    EXPECT_EQ(templates[0], templates[1]);
}

// The note rebuild: an address with only a region changes nothing, after Yes too; with blnKP in
// a map-plan the note stops after the locality.
TEST(AddressEditor, NoteRebuild) {
    AddressHome home;
    ScopedScriptedUi ui;
    auto onlyRegion = std::make_shared<tavAddress>();
    onlyRegion->Region = S("77");
    onlyRegion->Note = S("старое");
    OpenAddress(onlyRegion, [&](frmAddress& f) {
        ui->ExpectMessage(S("Заменить значение неформализованного описания адреса?"), platform::vbYes);
        f.cmdUpdateNote_Click();
        EXPECT_EQ(f.txtNote->toPlainText(), S("старое"));
        f.cmdClose_Click();
    });

    Servis::project().bytProjectType = 3;
    Servis::AddressCall call;
    call.objAddress = Moscow();
    call.blnKP = true;
    ScopedModalRunner run([](QDialog& d) {
        auto& f = static_cast<frmAddress&>(d);
        f.cmdUpdateNote_Click();
        EXPECT_TRUE(f.txtNote->toPlainText().endsWith(S("г Москва"))) << f.txtNote->toPlainText().toStdString();
        EXPECT_FALSE(f.fraStreet->isEnabled());
        f.cmdPrinat_Click();
    });
    EXPECT_TRUE(Records::OpenAddress(call));
    EXPECT_FALSE(call.objAddress->Note.contains(S("Тверская")));
}

// Opening the list of an empty type box is not leaving the box: no message, the list opens.
TEST(AddressEditor, TheTypeListOpensWhileTheBoxIsEmpty) {
    AddressHome home;
    ScopedScriptedUi ui;
    Servis::settings().bytVersionSchema = 5;
    auto a = Moscow();
    a->StreetType.clear();
    OpenAddress(a, [&](frmAddress& f) {
        QComboBox* street = f.cboType[frmAddress::Street];
        f.activateWindow();
        street->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(street->hasFocus());
        street->showPopup();
        QApplication::processEvents();
        EXPECT_TRUE(street->view()->isVisible());
        EXPECT_TRUE(ui->shown().isEmpty());
        street->view()->setCurrentIndex(street->model()->index(0, 0));
        street->hidePopup();
        QApplication::processEvents();
        EXPECT_TRUE(ui->shown().isEmpty());
        f.cmdClose_Click();
    });
}

// Types typed by hand: refused and restored where the schema asks for the list's types (a
// boundary plan of schema 5), kept under the newest technical-plan schema; the house type is
// never tested.
TEST(AddressEditor, HandTypedTypes) {
    AddressHome home;
    ScopedScriptedUi ui;
    Servis::settings().bytVersionSchema = 5;
    OpenAddress(Moscow(), [&](frmAddress& f) {
        f.cboType_GotFocus(frmAddress::Street);
        f.cboType[frmAddress::Street]->setEditText(S("улочка"));
        ui->ExpectMessage(S("В выбранной версии XML-схемы адресный тип должен быть выбран из списка."));
        f.cboType_LostFocus(frmAddress::Street);
        EXPECT_EQ(f.cboType[frmAddress::Street]->currentText(), S("ул"));
        f.cboType_GotFocus(frmAddress::Level1);
        f.cboType[frmAddress::Level1]->setEditText(S("домик"));
        f.cboType_LostFocus(frmAddress::Level1);
        EXPECT_EQ(f.cboType[frmAddress::Level1]->currentText(), S("домик"));
        f.cmdClose_Click();
    });

    Servis::project().bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 2;
    home.TypesFile(S("<AddressObjectTypes><T LEVEL=\"7\" SCNAME=\"ул\"/></AddressObjectTypes>"));
    OpenAddress(Moscow(), [&](frmAddress& f) {
        f.cboType_GotFocus(frmAddress::Street);
        f.cboType[frmAddress::Street]->setEditText(S("улочка"));
        f.cboType_LostFocus(frmAddress::Street);
        EXPECT_EQ(f.cboType[frmAddress::Street]->currentText(), S("улочка"));
        f.cmdClose_Click();
    });
}

// Under the newest schema the type lists come from the types file in either layout (a LEVEL that
// is no number counts for no list); without the file the lists come from the classifiers, the
// opening goes on, and OK gives back the loaded address's bytes.
TEST(AddressEditor, TypesFileInEitherLayoutAndWithout) {
    AddressHome home;
    ScopedScriptedUi ui;
    Servis::project().bytProjectType = 1;
    Servis::settings().bytVersionSchemaTP = 2;
    const QString layouts[] = {
        S("<AddressObjectTypes><T LEVEL=\"8\" SCNAME=\"д\"/><T LEVEL=\"7\" SCNAME=\"ул\"/><T LEVEL=\"abc\" SCNAME=\"x\"/>"
          "<T LEVEL=\"75\" SCNAME=\"зд\"/><T LEVEL=\"7\" SCNAME=\"пер\"/><T SCNAME=\"без\"/></AddressObjectTypes>"),
        S("<SOCRBASE><LEVEL7><LEVEL LEVEL=\"7\" SCNAME=\"ул\" SOCRNAME=\"Улица\" KOD_T_ST=\"729\"/>"
          "<LEVEL LEVEL=\"7\" SCNAME=\"пер\"/></LEVEL7><LEVEL8><LEVEL LEVEL=\"8\" SCNAME=\"д\"/></LEVEL8>"
          "<LEVEL75><LEVEL LEVEL=\"75\" SCNAME=\"зд\"/></LEVEL75></SOCRBASE>"),
    };
    for (const QString& xml : layouts) {
        home.TypesFile(xml);
        OpenAddress(Moscow(), [](frmAddress& f) {
            QStringList street, house;
            for (int i = 0; i < f.cboType[frmAddress::Street]->count(); ++i) street << f.cboType[frmAddress::Street]->itemText(i);
            for (int i = 0; i < f.cboType[frmAddress::Level1]->count(); ++i) house << f.cboType[frmAddress::Level1]->itemText(i);
            EXPECT_EQ(street, (QStringList{S("ул"), S("пер")}));
            EXPECT_EQ(house, (QStringList{S("зд"), S("д")}));
            EXPECT_TRUE(f.txtName[frmAddress::PlanningElement]->isEnabled());
            f.cmdClose_Click();
        });
    }

    // Without a usable file the lists come from the registry's classifiers. A fresh install has
    // none and is not told; a file that is there and unreadable is named once a run (an earlier
    // test may have been told already) with what mends it, not at every opening.
    ui->ExpectMessage(S("Исправьте или удалите его"));
    for (const QString& bad : {QString(), S("<AddressObjectTypes><T"), S("<Other/>")}) {
        if (bad.isEmpty()) QFile::remove(QDir(qEnvironmentVariable("VEMORA_HOME")).filePath(S("Settings/SOCRBASE.xml")));
        else home.TypesFile(bad);
        auto a = Moscow();
        a->Postal_Code = S("125009");
        const QString before = a->Save();
        OpenAddress(a, [](frmAddress& f) {
            EXPECT_GE(f.cboType[frmAddress::Street]->findText(S("ул")), 0);
            EXPECT_GT(f.cboType[frmAddress::Locality]->count(), 10);
            EXPECT_GT(f.cboType[frmAddress::Level1]->count(), 0);
            EXPECT_EQ(f.txtName[frmAddress::Street]->text(), S("Тверская"));
            f.cmdPrinat_Click();
            EXPECT_TRUE(f.blnOk);
        });
        EXPECT_EQ(a->Save(), before);
        if (bad.isEmpty()) {
            EXPECT_TRUE(ui->shown().isEmpty()) << "no types file is no fault of the engineer's";
        }
    }
    EXPECT_LE(ui->shown().size(), 1);
    if (!ui->shown().isEmpty()) {
        EXPECT_TRUE(ui->shown().first().text.contains(S("Settings/SOCRBASE.xml не прочитан: ")));
    }
    ui->Clear();
}

// The length colours only warn; leaving the postal code with the wrong length says so.
TEST(AddressEditor, LengthsAndPostalCode) {
    AddressHome home;
    ScopedScriptedUi ui;
    OpenAddress(Moscow(), [&](frmAddress& f) {
        f.txtOKATO->setText(S("4528655500"));
        EXPECT_TRUE(Red(f.txtOKATO));
        f.txtOKATO->setText(S("45286555000"));
        EXPECT_FALSE(Red(f.txtOKATO));
        EXPECT_FALSE(Red(f.txtName[frmAddress::Street]));
        f.cboType[frmAddress::Street]->setEditText(S(" "));
        EXPECT_TRUE(Red(f.txtName[frmAddress::Street])) << "a name without a type";
        f.txtPostal->setText(S("12345"));
        ui->ExpectMessage(S("Индекс должен содержать 6 символов"));
        f.txtPostal_LostFocus();
        EXPECT_EQ(f.txtPostal->text(), S("12345"));
        f.txtPostal->setText(S(""));
        f.txtPostal_LostFocus();
        f.cmdClose_Click();
    });
}

// The basis document is edited in the document editor (context 5); accepting it after deleting
// the document leaves none, and OK stores none.
TEST(AddressEditor, BasisDocument) {
    AddressHome home;
    SetKinds();
    ScopedScriptedUi ui;
    Servis::settings().bytVersionSchema = 5;
    auto a = Moscow();
    a->Document = Doc(S("постановление"), S("558221050000"));
    const auto work = [](frmAddress& f) {
        EXPECT_TRUE(f.cmdDocument->isEnabled());
        EXPECT_TRUE(f.cmdDocument->text().endsWith(S("постановление")));
        f.cmdDocument_Click();
        EXPECT_EQ(f.cmdDocument->text(), S("[Документ-основание не выбран]"));
        f.cmdPrinat_Click();
    };
    const auto basisEditor = [&](QDialog& d) {
        auto& doc = static_cast<frmDocument&>(d);
        EXPECT_EQ(frmDocument::data().bytStatus, 5);
        EXPECT_EQ(doc.txtName->text(), S("постановление"));
        ui->ExpectMessage(S("Удалить выбранные документы?"), platform::vbYes);
        doc.cmdDel_Click();
        doc.cmdPrinat_Click();
    };
    OpenAddress(a, work, basisEditor);
    EXPECT_EQ(a->Document, nullptr);
    OpenAddress(Moscow(), [](frmAddress& f) {
        EXPECT_FALSE(f.cmdDocument->isEnabled());
        f.cmdClose_Click();
    }, nullptr, true);
}
