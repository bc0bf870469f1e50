// The document editor's commands that bring documents in or take them out: the clipboard, the
// templates, the frequent values and the assignment as a basis.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "controls/openers.h"
#include "model/records/address.h"
#include "model/land_use/land_use.h"
#include "records_test_support.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/reflists/frm_list_find.h"

using namespace records_testing;
using testing_support::ScopedScriptedUi;

namespace {

void Select(frmDocument& f, QList<int> rows) {
    f.lstDocuments->clearSelection();
    for (int r : rows) f.lstDocuments->item(r)->setSelected(true);
}

QList<int> SelectedRows(const frmDocument& f) {
    QList<int> rows;
    for (int r = 0; r < f.lstDocuments->count(); ++r)
        if (f.lstDocuments->item(r)->isSelected()) rows << r;
    return rows;
}

QString SaveLine(const QString& name) { return Doc(name)->Save(); }

// Pops the list menu, notes the items' states and picks nothing.
class MenuStates {
public:
    MenuStates() {
        previous_ = controls::SetMenuRunner([this](QMenu& m) {
            for (QAction* a : m.findChildren<QAction*>())
                if (!a->objectName().isEmpty()) enabled[a->objectName()] = a->isEnabled();
            return nullptr;
        });
    }
    ~MenuStates() { controls::SetMenuRunner(previous_); }
    QHash<QString, bool> enabled;

private:
    controls::MenuRunner previous_;
};

}  // namespace

// Copying three of five lines gives the marker and their lines joined by CR LF; pasting appends
// them and selects exactly them, whether the lines end in CR LF or LF; a trailing line break
// adds nothing; a single context takes the first only.
TEST(DocumentCommands, CopyAndPaste) {
    testing_support::TempHome home;
    SetKinds();
    frmDocument::data().strDocumentsCurrent = Lines({S("1"), S("2"), S("3"), S("4"), S("5")});
    QString copied;
    OpenDocumentEditor(2, [&](frmDocument& f) {
        Select(f, {1, 2, 4});
        f.mnuLstDocumentsCopy_Click();
        copied = QGuiApplication::clipboard()->text();
        f.cmdClose_Click();
    });
    const QString expected = S("TAV_CB_DOCUMENT\r\n") + SaveLine(S("2")) + S("\r\n") + SaveLine(S("3")) + S("\r\n") + SaveLine(S("5"));
    EXPECT_EQ(copied, expected);

    for (const QString& clip : {expected, QString(expected).replace(S("\r\n"), S("\n")), expected + S("\r\n"), expected + S("\n\n")}) {
        QGuiApplication::clipboard()->setText(clip);
        frmDocument::data().strDocumentsCurrent = Lines({S("а")});
        OpenDocumentEditor(8, [&](frmDocument& f) {
            f.mnuLstDocumentsPaste_Click();
            EXPECT_EQ(f.lstDocuments->count(), 4);
            EXPECT_EQ(SelectedRows(f), (QList<int>{1, 2, 3}));
            f.cmdPrinat_Click();
        });
        EXPECT_EQ(frmDocument::data().strDocumentsCurrent, Lines({S("а"), S("2"), S("3"), S("5")}));
    }

    QGuiApplication::clipboard()->setText(expected);
    frmDocument::data().collDocuments = {Doc(S("один"))};
    OpenDocumentEditor(4, [&](frmDocument& f) {
        f.mnuLstDocumentsPaste_Click();
        EXPECT_EQ(f.lstDocuments->count(), 1);
        EXPECT_EQ(f.txtName->text(), S("2"));
        f.cmdPrinat_Click();
    });
    ASSERT_EQ(frmDocument::data().collDocuments.Count(), 1);
    EXPECT_EQ(frmDocument::data().collDocuments.Item(1)->strName, S("2"));

    // A text that only begins with the marker, or nothing but the marker, brings nothing.
    for (const QString& clip : {S("TAV_CB_DOCUMENTS\r\n") + SaveLine(S("x")), S("TAV_CB_DOCUMENT\r\n")}) {
        QGuiApplication::clipboard()->setText(clip);
        frmDocument::data().strDocumentsCurrent = Lines({S("а")});
        OpenDocumentEditor(8, [](frmDocument& f) {
            f.mnuLstDocumentsPaste_Click();
            EXPECT_EQ(f.lstDocuments->count(), 1);
            f.cmdClose_Click();
        });
    }
}

// Saving lines 2 and 4 as templates appends 4's line, then 2's, both documents now status 0.
TEST(DocumentCommands, SavingTemplatesGoesFromTheLastSelectedLine) {
    testing_support::TempHome home;
    SetKinds();
    Servis::settings().strDocumentsTtp = S("прежний");
    frmDocument::data().strDocumentsCurrent = Lines({S("1"), S("2"), S("3"), S("4")});
    OpenDocumentEditor(2, [](frmDocument& f) {
        Select(f, {1, 3});
        f.cmdSave_Click();
        EXPECT_EQ(frmDocument::data().collDocuments.Item(2)->bytStatus, 0);
        EXPECT_EQ(frmDocument::data().collDocuments.Item(4)->bytStatus, 0);
        f.cmdClose_Click();
    });
    EXPECT_EQ(Servis::settings().strDocumentsTtp, S("прежний\r") + SaveLine(S("4")) + u'\r' + SaveLine(S("2")));
}

// The frequent names: a missing list offers one row "-"; OK with nothing ticked empties the name
// and writes the list back. The right button offers to add the name, and Yes appends it.
TEST(DocumentCommands, FrequentNames) {
    testing_support::TempHome home;
    SetKinds();
    ScopedScriptedUi ui;
    frmDocument::data().strDocumentsCurrent = Lines({S("Акт")});
    OpenDocumentEditor(
        2,
        [&](frmDocument& f) {
            f.cmdFindTempate_Click(0);
            EXPECT_EQ(f.txtName->text(), QString());
            EXPECT_EQ(tavXML::GetSettingXML(S("Document"), S("List0")), S("-\tq"));
            f.txtName->setText(S(" Акт "));
            ui->ExpectMessage(S("Добавить значение \"Акт\" в список часто используемых?"), platform::vbYes);
            f.cmdFindTempate_MouseUp(0, 2);
            EXPECT_EQ(Servis::DecodeCRPipe(tavXML::GetSettingXML(S("Document"), S("List0"))), S("-\tq\rАкт\tq"));
            f.cmdFindTempate_MouseUp(0, 1);  // the left button adds nothing
            f.cmdClose_Click();
        },
        [](QDialog& d) {
            auto* pick = qobject_cast<frmListFind*>(&d);
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->tavFGfind->Rows() - 1, 1);
            EXPECT_EQ(pick->tavFGfind->TextMatrix(1, 1), S("-"));
            pick->cmdPrinat_Click();
        });
}

// Assigning the document as the basis of the project's address asks before replacing one and
// marks the project modified at once; without the project dialog the items for its land category
// and permitted use are disabled; with it they write its working copies.
TEST(DocumentCommands, AssigningAsABasis) {
    testing_support::TempHome home;
    SetKinds();
    ScopedScriptedUi ui;
    ModifiedMain main;
    auto address = std::make_shared<tavAddress>();
    address->Document = Doc(S("прежнее"));
    Servis::project().objAddress = address;
    frmDocument::data().strDocumentsCurrent = Lines({S("постановление")});
    OpenDocumentEditor(2, [&](frmDocument& f) {
        {
            MenuStates menu;
            f.ShowListMenu();
            EXPECT_TRUE(menu.enabled.value(S("mnuLstDocumentsExport(0)")));
            EXPECT_FALSE(menu.enabled.value(S("mnuLstDocumentsExport(1)")));
            EXPECT_FALSE(menu.enabled.value(S("mnuLstDocumentsExport(2)")));
        }
        ui->ExpectMessage(S("Документ-основание для адреса уже установлен: '"), platform::vbNo);
        f.mnuLstDocumentsExport_Click(0);
        EXPECT_EQ(address->Document->strName, S("прежнее"));
        EXPECT_FALSE(main.modified);
        ui->ExpectMessage(S("Документ-основание для адреса уже установлен: '"), platform::vbYes);
        f.mnuLstDocumentsExport_Click(0);
        EXPECT_EQ(address->Document->strName, S("постановление"));
        EXPECT_TRUE(main.modified);

        QString category;
        tavLandUse use;
        int captions = 0;
        Servis::openers().projectCopies = [&] {
            return Servis::ProjectDialogCopies{&category, &use, [&] { ++captions; }};
        };
        {
            MenuStates menu;
            f.ShowListMenu();
            EXPECT_TRUE(menu.enabled.value(S("mnuLstDocumentsExport(1)")));
        }
        ui->ExpectMessage(S("Документ-основание для адреса уже установлен"), platform::vbNo);
        f.mnuLstDocumentsExport_Click(4);
        EXPECT_EQ(category, frmDocument::data().collDocuments.Item(1)->Save());
        EXPECT_TRUE(use.IsDocument());
        EXPECT_EQ(captions, 2);
        Servis::openers().projectCopies = nullptr;
        f.cmdClose_Click();
    });
}
