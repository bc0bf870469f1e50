// The customer editor: the list and its commands, the clipboard, OK and Cancel with the
// acceptance date, the stored forms of the frame's fields, and the document and address buttons.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "common/dictionaries.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/validators.h"
#include "controls/modal.h"
#include "controls/tav_text.h"
#include "model/records/client.h"
#include "model/records/record_lists.h"
#include "records_test_support.h"
#include "reports/office/office_layer.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"
#include "view/records/frm_address.h"
#include "view/records/frm_client.h"

using namespace records_testing;
using testing_support::ScopedScriptedUi;

namespace {

std::shared_ptr<tavClient> ClientNamed(const QString& surname, quint8 kind = 0) {
    auto c = std::make_shared<tavClient>();
    c->ClientType = kind;
    c->Surname = surname;
    if (kind != 0) c->Name = surname;
    return c;
}

QString ClientLines(std::initializer_list<std::shared_ptr<tavClient>> clients) {
    QStringList lines;
    for (const auto& c : clients) lines.append(c->Save());
    return lines.join(u'\r');
}

int OpenClientEditor(const std::function<void(frmClient&)>& work, const std::function<void(QDialog&)>& nested = nullptr) {
    frmClient f;
    ScopedModalRunner run([&](QDialog& d) {
        if (&d == &f) work(f);
        else if (nested) nested(d);
    });
    return f.Show();
}

void SelectClients(frmClient& f, std::initializer_list<int> rows) {
    f.lstClients->clearSelection();
    f.lstClients->setCurrentRow(*rows.begin(), QItemSelectionModel::NoUpdate);
    for (int r : rows) f.lstClients->item(r)->setSelected(true);
}

QList<int> SelectedClientRows(const frmClient& f) {
    QList<int> out;
    for (int r = 0; r < f.lstClients->count(); ++r)
        if (f.lstClients->item(r)->isSelected()) out.append(r);
    return out;
}

bool ClientBoxRed(const QWidget* w) { return w->palette().color(QPalette::Text) == Servis::MarkColor(false); }

void SetGovernanceCodes() {
    Array2D t(2, 2);
    t(0, 0) = S("Федеральный орган");
    t(0, 1) = S("007001000000");
    t(1, 0) = S("Орган местного самоуправления");
    t(1, 1) = S("007003000000");
    tavXSD::dicts().dicGovernanceCode = t;
}

}  // namespace

TEST(ClientEditor, AProjectWithoutCustomersAndCustomersLeftWithoutAName) {
    ScopedScriptedUi ui;
    ModifiedMain main;
    Servis::project().strClients.clear();
    OpenClientEditor([&](frmClient& f) {
        EXPECT_EQ(f.lstClients->count(), 0);
        EXPECT_FALSE(f.fraClient->isEnabled());
        EXPECT_FALSE(f.cmdDel->isEnabled());
        EXPECT_FALSE(f.cmdSave->isEnabled());
        f.cmdAdd_Click();
        EXPECT_EQ(SelectedClientRows(f), QList<int>{0});
        EXPECT_TRUE(f.fraClient->isEnabled());
        EXPECT_TRUE(f.cmdDel->isEnabled());
        EXPECT_EQ(f.focusWidget(), f.txtSurname);
        // A second one whose only name part is the dash a cleared surname leaves.
        f.cmdAdd_Click();
        f.txtSurname->setText(S("Петров"));
        f.txtSurname->clear();
        EXPECT_EQ(frmClient::data().collClients.Item(2)->Surname, S("-"));
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(Servis::project().strClients, QString());
    EXPECT_TRUE(main.modified);
}

// Copy gives the head and the selected customers' lines; pasted into another project's editor
// they are appended and alone selected, with CR LF or LF line ends; a trailing line break and a
// text under another head bring nothing and show nothing.
TEST(ClientEditor, CopyAndPasteThroughTheClipboard) {
    ScopedScriptedUi ui;
    const auto a = ClientNamed(S("Антонов")), b = ClientNamed(S("Белов")), c = ClientNamed(S("Ветров")),
               d = ClientNamed(S("ООО Гранит"), 1);
    Servis::project().strClients = ClientLines({a, b, c, d});
    OpenClientEditor([&](frmClient& f) {
        SelectClients(f, {0, 2, 3});
        f.mnuLstCopy_Click();
        f.cmdClose_Click();
    });
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, S("TAV_CB_CLIENTS\r\n") + a->Save() + S("\r\n") + c->Save() + S("\r\n") + d->Save());

    Servis::project().strClients = ClientLines({ClientNamed(S("Дёмин"))});
    OpenClientEditor([&](frmClient& f) {
        f.mnuLstPaste_Click();
        EXPECT_EQ(f.lstClients->count(), 4);
        EXPECT_EQ(f.lstClients->item(3)->text(), S("ООО Гранит"));
        EXPECT_EQ(SelectedClientRows(f), (QList<int>{1, 2, 3}));
        EXPECT_FALSE(f.fraClient->isEnabled());

        QString lf = copied;
        lf.replace(S("\r\n"), S("\n"));
        EXPECT_EQ(f.PasteClients(lf), 3);
        EXPECT_EQ(f.lstClients->count(), 7);
        EXPECT_EQ(f.PasteClients(S("TAV_CB_CLIENTS\r\n") + a->Save() + S("\r\n")), 1);
        EXPECT_TRUE(f.fraClient->isEnabled());

        // The menu offers Paste by the first characters alone; the command wants the exact head.
        QGuiApplication::clipboard()->setText(S("TAV_CB_CLIENTSX\r\n") + a->Save());
        const controls::MenuRunner none = controls::SetMenuRunner([](QMenu&) { return nullptr; });
        f.ShowLstMenu();
        controls::SetMenuRunner(none);
        EXPECT_TRUE(f.mnuLstPaste->isEnabled());
        f.mnuLstPaste_Click();
        EXPECT_EQ(f.lstClients->count(), 8);
        f.cmdPrinat_Click();
    });
    EXPECT_EQ(Servis::GetClientsColl(false).Count(), 8);
}

// "Сохранить в шаблоны" appends the selected customers from the last up, each after a CR; Cancel
// leaves the project's customers as stored and the archive as appended.
TEST(ClientEditor, SavingToTheArchiveOutlivesCancel) {
    ScopedScriptedUi ui;
    const auto a = ClientNamed(S("Антонов")), b = ClientNamed(S("Белов")), c = ClientNamed(S("Ветров"));
    Servis::project().strClients = ClientLines({a, b, c});
    const QString stored = Servis::project().strClients;
    Servis::settings().strClientsT = S("старый");
    OpenClientEditor([&](frmClient& f) {
        SelectClients(f, {0, 2});
        f.cmdSave_Click();
        f.cmdAdd_Click();
        f.txtSurname->setText(S("Новый"));
        f.cmdClose_Click();
    });
    EXPECT_EQ(Servis::settings().strClientsT, S("старый\r") + c->Save() + S("\r") + a->Save());
    EXPECT_EQ(Servis::project().strClients, stored);
}

// The acceptance date: a map-plan's OK stores the field; an inspection act's OK leaves it.
TEST(ClientEditor, TheAcceptanceDateIsStoredWhereItIsOffered) {
    ScopedScriptedUi ui;
    const QDate before(2024, 3, 1), typed(2025, 6, 30);
    struct Case {
        quint8 type, codeTypeTP;
        bool offered;
    };
    for (const Case& c : {Case{3, 0, true}, Case{1, 3, false}}) {
        Servis::project().bytProjectType = c.type;
        Servis::project().bytCodeTypeTP = c.codeTypeTP;
        Servis::project().dateAcceptance = before;
        OpenClientEditor([&](frmClient& f) {
            EXPECT_EQ(!f.txtDate->isHidden(), c.offered);
            f.txtDate->setTextDate(typed);
            f.cmdPrinat_Click();
        });
        EXPECT_EQ(Servis::project().dateAcceptance, c.offered ? typed : before) << int(c.type);
    }
}

// A foreign organisation's entry reads "Name. Country" when the list is filled, its name alone
// once an edit rewrote it, and when pasted.
TEST(ClientEditor, AForeignOrganisationsEntry) {
    ScopedScriptedUi ui;
    auto foreign = ClientNamed(S("Acme"), 3);
    foreign->Country = S("США");
    Servis::project().strClients = ClientLines({ClientNamed(S("Иванов")), foreign});
    OpenClientEditor([&](frmClient& f) {
        EXPECT_EQ(f.lstClients->item(1)->text(), S("Acme. США"));
        SelectClients(f, {1});
        f.txtName->setText(S("Acme Inc"));
        EXPECT_EQ(f.lstClients->item(1)->text(), S("Acme Inc"));
        f.mnuLstCopy_Click();
        f.mnuLstPaste_Click();
        EXPECT_EQ(f.lstClients->item(2)->text(), S("Acme Inc"));
        f.cmdClose_Click();
    });
}

// Each change is stored at once in its stored form; the colours mark OGRN and e-mail; a
// governance code the dictionary lacks survives being shown.
TEST(ClientEditor, FieldsAreStoredInTheirStoredForms) {
    ScopedScriptedUi ui;
    SetGovernanceCodes();
    Servis::project().bytProjectType = 1;
    auto body = ClientNamed(S("Администрация"), 2);
    body->Governance_Code = S("007099000000");
    Servis::project().strClients = ClientLines({body, ClientNamed(S("Иванов"))});
    OpenClientEditor([&](frmClient& f) {
        const auto& kept = frmClient::data().collClients;
        EXPECT_EQ(f.cboGovernance_Code->currentText(), S("007099000000 (нет в классификаторе)"));
        SelectClients(f, {1});
        SelectClients(f, {0});
        EXPECT_EQ(kept.Item(1)->Governance_Code, S("007099000000"));
        EXPECT_EQ(f.cboGovernance_Code->count(), 3);
        f.cboGovernance_Code->setCurrentIndex(1);
        EXPECT_EQ(kept.Item(1)->Governance_Code, S("007003000000"));

        f.txtName->clear();
        f.txtName_LostFocus();
        EXPECT_EQ(f.txtName->text(), S("-"));
        EXPECT_EQ(kept.Item(1)->Name, S("-"));

        struct Mark {
            QLineEdit* box;
            const char* text;
            bool red;
        };
        for (const Mark& m : {Mark{f.txtCode_OGRN, "1027700132195", false}, Mark{f.txtCode_OGRN, "102770013219", true},
                              Mark{f.txtCode_OGRN, "3027700132195", true}, Mark{f.txtCode_OGRN, "10277001321A5", true},
                              Mark{f.txtEmail, "ivanov@mailru", true}, Mark{f.txtEmail, "ivanov@mail.ru", false}}) {
            m.box->setText(S(m.text));
            EXPECT_EQ(ClientBoxRed(m.box), m.red) << m.text;
        }
        EXPECT_EQ(kept.Item(1)->Code_OGRN, S("10277001321A5"));
        EXPECT_EQ(kept.Item(1)->Email, S("ivanov@mail.ru"));

        SelectClients(f, {1});
        f.txtSurname->setText(S("  Петров "));
        EXPECT_EQ(kept.Item(2)->Surname, S("Петров"));
        f.txtSurname->clear();
        EXPECT_EQ(kept.Item(2)->Surname, S("-"));
        f.cmdClose_Click();
    });
}

TEST(ClientEditor, ComplexWorksStoreEveryShownCustomerAsAGovernanceBody) {
    ScopedScriptedUi ui;
    Servis::project().bytProjectType = 4;
    Servis::project().strClients = ClientLines({ClientNamed(S("Иванов"))});
    OpenClientEditor([&](frmClient& f) {
        EXPECT_EQ(frmClient::data().collClients.Item(1)->ClientType, 2);
        EXPECT_FALSE(f.cboType->isEnabled());
        EXPECT_FALSE(f.txtName->isHidden());
        EXPECT_TRUE(f.txtSurname->isHidden());
        f.cmdClose_Click();
    });
}

// The identity document and the power of attorney go through the document editor: accepting it
// emptied gives a new default document and the "Выбрать" caption, Cancel changes nothing.
TEST(ClientEditor, DocumentsComeBackOnlyFromAnAcceptedEditor) {
    ScopedScriptedUi ui;
    SetKinds();
    auto person = ClientNamed(S("Иванов"));
    person->Document->strName = S("Паспорт");
    auto firm = ClientNamed(S("ООО Гранит"), 1);
    firm->DocumentDov->strName = S("Доверенность 1");
    Servis::project().strClients = ClientLines({person, firm});
    const auto renameAndCancel = [](QDialog& d) {
        auto& e = static_cast<frmDocument&>(d);
        e.txtName->setText(S("другой"));
        e.cmdClose_Click();
    };
    const auto deleteAndAccept = [&](QDialog& d) {
        auto& e = static_cast<frmDocument&>(d);
        ui->ExpectMessage(S("Удалить выбранные документы?"), platform::vbYes);
        e.cmdDel_Click();
        e.cmdPrinat_Click();
    };
    const auto& kept = frmClient::data().collClients;
    for (quint8 type : {quint8(0), quint8(3)}) {
        Servis::project().bytProjectType = type;
        std::function<void(QDialog&)> nested = renameAndCancel;
        OpenClientEditor(
            [&](frmClient& f) {
                if (type == 0) {
                    const QString before = kept.Item(1)->Document->Save();
                    EXPECT_EQ(f.cmdDocument->text(), S("Изменить документ, удостоверяющий личность заказчика..."));
                    f.cmdDocument_Click();
                    EXPECT_EQ(kept.Item(1)->Document->Save(), before);
                    nested = deleteAndAccept;
                    f.cmdDocument_Click();
                    EXPECT_EQ(kept.Item(1)->Document->strCode, S("558502029900"));
                    EXPECT_EQ(f.cmdDocument->text(), S("Выбрать документ, удостоверяющий личность заказчика..."));
                } else {
                    SelectClients(f, {1});
                    const QString before = kept.Item(2)->DocumentDov->Save();
                    EXPECT_FALSE(f.cmdDocumentDov->isHidden());
                    f.cmdDocumentDov_Click();
                    EXPECT_EQ(kept.Item(2)->DocumentDov->Save(), before);
                    nested = deleteAndAccept;
                    f.cmdDocumentDov_Click();
                    EXPECT_EQ(kept.Item(2)->DocumentDov->strCode, S("558301010000"));
                    EXPECT_FALSE(kept.Item(2)->DocumentDov->IsNameOrNumber());
                    EXPECT_EQ(f.cmdDocumentDov->text(), S("Выбрать доверенность представителя..."));
                }
                f.cmdClose_Click();
            },
            [&](QDialog& d) { nested(d); });
    }
}

// The customer's address is edited in the address editor without a basis document; its OK
// renews the button's caption.
TEST(ClientEditor, TheAddressButtonReadsTheEditedAddress) {
    testing_support::TempHome home;
    QFile::link(testing_support::RegistryXsdDir(), home.file(QStringLiteral("XSD")));
    ScopedScriptedUi ui;
    ModifiedMain main;
    Servis::project().strClients = ClientLines({ClientNamed(S("Иванов"))});
    OpenClientEditor(
        [&](frmClient& f) {
            EXPECT_EQ(f.cmdAddress->text(), S("Адрес заказчика не установлен..."));
            f.cmdAddress_Click();
            const auto& a = frmClient::data().collClients.Item(1)->objAdresClient;
            EXPECT_EQ(a->StreetName, S("Тверская"));
            EXPECT_EQ(f.cmdAddress->text(), a->StringToTxt(true, true, true, false, true));
            f.cmdClose_Click();
        },
        [](QDialog& d) {
            auto& e = static_cast<frmAddress&>(d);
            EXPECT_FALSE(e.cmdDocument->isEnabled());
            e.txtName[frmAddress::Street]->setText(S("Тверская"));
            e.cboType[frmAddress::Street]->setEditText(S("ул"));
            e.cmdPrinat_Click();
        });
}

// A person's legal-address button makes the consent: the selected customer with the edits not
// yet saved, the project's customers untouched, also when the template does not open.
TEST(ClientEditor, TheConsentOfTheSelectedCustomer) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    const QString agreement = home.file(S("Templates/Text/Agreement.fods"));
    QDir().mkpath(QFileInfo(agreement).absolutePath());
    ASSERT_TRUE(QFile::copy(testing_support::SourceDir() + S("/data/Templates/Text/Agreement.fods"), agreement));
    ScopedScriptedUi ui;
    ModifiedMain main;
    const QString stored = ClientLines({ClientNamed(S("Иванов")), ClientNamed(S("Петров"))});
    Servis::project().strClients = stored;
    OpenClientEditor([&](frmClient& f) {
        SelectClients(f, {1});
        f.txtFirst->setText(S("Пётр"));
        EXPECT_TRUE(f.cmdAddressUr->isEnabled());
        EXPECT_EQ(f.cmdAddressUr->text(), S("Согласие на обработку персональных данных"));
        f.cmdAddressUr_Click();
        EXPECT_EQ(Servis::project().strClients, stored);
        const QStringList written = QDir(home.file(S("Reports"))).entryList({S("*.ods")});
        ASSERT_EQ(written.size(), 1);
        const auto book = office::readWorkbook(home.file(S("Reports/") + written[0]));
        QString text;
        for (int r = 1; r <= 20; ++r) text += Servis::GetCellValue(book->sheet(1), r, 1).toString() + u'|';
        EXPECT_TRUE(text.contains(S("Я, Петров Пётр,"))) << text.toStdString();
        EXPECT_FALSE(text.contains(S("Иванов,"))) << text.toStdString();
        // The template gone: its message, nothing written, the customers as they were.
        QFile::remove(agreement);
        ui->ExpectMessage(S("Не найден шаблон"));
        f.cmdAddressUr_Click();
        EXPECT_EQ(QDir(home.file(S("Reports"))).entryList({S("*.ods")}).size(), 1);
        EXPECT_EQ(Servis::project().strClients, stored);
        f.cmdClose_Click();
    });
}
