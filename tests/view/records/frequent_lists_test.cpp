// The record editors take their templates from the frequent lists: the address editor a
// frequent address, the document editor frequent documents, the customer editor regular
// customers.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/grid/grid_control.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "records_test_support.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/records/frm_address.h"
#include "view/records/frm_client.h"
#include "view/reflists/frm_grid.h"

using namespace records_testing;
using testing_support::ScopedScriptedUi;

namespace {

// Ticks rows of the frequent list shown, sets counts where given, and accepts it.
std::function<void(QDialog&)> TickAndAccept(std::initializer_list<int> rows, const QString& count = QString()) {
    const QList<int> ticked(rows);
    return [ticked, count](QDialog& d) {
        auto& g = static_cast<frmGrid&>(d);
        for (int r : ticked) {
            g.tavFG->TextMatrix(r, 1, QStringLiteral("ю"));
            if (!count.isEmpty()) g.tavFG->TextMatrix(r, 2, count);
        }
        g.cmdPrinat->click();
    };
}

}  // namespace

TEST(FrequentLists, TheAddressEditorTakesTheUpperTickedAddress) {
    testing_support::TempHome home;
    QFile::link(testing_support::RegistryXsdDir(), home.file(QStringLiteral("XSD")));
    ASSERT_TRUE(WriteAddressTypes());
    ScopedScriptedUi ui;
    QStringList lines;
    for (const char* street : {"Тверская", "Арбат"}) {
        tavAddress a;
        a.StreetName = S(street);
        lines.append(Servis::EncodeRS(a.Save()));
    }
    Servis::settings().strAdresT2 = lines.join(u'\r');
    frmAddress f;
    f.objAddress = std::make_shared<tavAddress>();
    const auto nested = TickAndAccept({1, 2});
    ScopedModalRunner run([&](QDialog& d) {
        if (&d != &f) return nested(d);
        EXPECT_TRUE(f.cmdLoad->isEnabled());
        f.cmdLoad->click();
        EXPECT_EQ(f.txtName[frmAddress::Street]->text(), S("Тверская"));
        f.cmdClose_Click();
    });
    f.Show();
    EXPECT_EQ(Servis::settings().strAdresT2, lines.join(u'\r'));
}

TEST(FrequentLists, TheDocumentEditorTakesCopiesOfFrequentDocuments) {
    ScopedScriptedUi ui;
    SetKinds();
    Servis::settings().strDocumentsTtp = Lines({S("Выписка")});
    Servis::project().strDocuments = Lines({S("Договор")});
    const auto nested = TickAndAccept({1}, QStringLiteral("3"));
    OpenDocumentEditor(
        0,
        [](frmDocument& f) {
            EXPECT_TRUE(f.cmdLoad->isEnabled());
            f.cmdLoad->click();
            EXPECT_EQ(f.lstDocuments->count(), 4);
            EXPECT_EQ(frmDocument::data().collDocuments.Item(4)->strName, S("Выписка"));
            f.cmdClose_Click();
        },
        nested);
}

TEST(FrequentLists, TheCustomerEditorAppendsTickedRegularCustomers) {
    ScopedScriptedUi ui;
    QStringList archive;
    for (const char* name : {"Петров", "Сидоров"}) {
        tavClient c;
        c.Surname = S(name);
        archive.append(c.Save());
    }
    Servis::settings().strClientsT = archive.join(u'\r');
    tavClient own;
    own.Surname = S("Иванов");
    Servis::project().strClients = own.Save();
    frmClient f;
    const auto nested = TickAndAccept({1, 2});
    ScopedModalRunner run([&](QDialog& d) {
        if (&d != &f) return nested(d);
        f.cmdLoad->click();
        ASSERT_EQ(f.lstClients->count(), 3);
        EXPECT_EQ(f.lstClients->item(2)->text(), S("Сидоров"));
        EXPECT_EQ(f.lstClients->currentRow(), 0);
        f.cmdClose_Click();
    });
    f.Show();
}
