// Kind 23, the catalogue of source geodetic points.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "common/state.h"
#include "controls/modal.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/reflists/setting_lists.h"
#include "reflists_test_support.h"

namespace {

QString Row(std::initializer_list<const char*> cells) {
    QStringList out;
    for (const char* c : cells) out.append(QString::fromUtf8(c));
    return out.join(u'\t');
}

// Picks the menu item of this caption while it lives.
class ScopedMenuPick {
public:
    explicit ScopedMenuPick(const QString& caption) {
        previous_ = controls::SetMenuRunner([this, caption](QMenu& menu) -> QAction* {
            ++shown;
            for (QAction* a : menu.actions())
                if (a->text() == caption) return a;
            return nullptr;
        });
    }
    ~ScopedMenuPick() { controls::SetMenuRunner(previous_); }
    int shown = 0;

private:
    controls::MenuRunner previous_;
};

}  // namespace

TEST(SourcePointCatalogue, AnOlderNineCellCatalogueGetsAnEmptyRemarkBeforeEachTick) {
    testing_support::TempHome home;
    const QString old = Row({"Пункт q1", "пирамида", "3", "100", "200", "сохранился", "", "", "q"}) + u'\r' +
                        Row({"Репер", "q", "4", "300", "400", "", "", "", "q"});
    Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), old);
    frmGrid w;
    OpenKind(w, 23, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Cols(), 11);
        EXPECT_EQ(Column(f, 1), (QStringList{"Пункт q1", "Репер"}));
        EXPECT_EQ(Column(f, 2), (QStringList{"пирамида", "q"}));
        EXPECT_EQ(Column(f, 9), (QStringList{"", ""}));
        EXPECT_EQ(Column(f, 10), (QStringList{"q", "q"}));
        f.cmdClose->click();
    });
}

TEST(SourcePointCatalogue, TickedPointsGoToTheProjectAndTheCatalogueIsStoredUnticked) {
    testing_support::TempHome home;
    const QStringList rows{Row({"A", "тип", "3", "1", "2", "", "", "", "", "q"}),
                           Row({"B", "тип", "3", "3", "4", "утрачен", "", "", "прим", "q"}),
                           Row({"C", "тип", "2", "5", "6", "", "", "", "", "q"})};
    Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), rows.join(u'\r'));
    for (const QString& before : {QStringLiteral("\t\t\t\t\t\t\t"), QStringLiteral("Старый\tт\t1\t0\t0\t\t\t")}) {
        frmGrid w;
        w.strFGish = before;
        OpenKind(w, 23, [](frmGrid& f) {
            f.tavFG->TextMatrix(2, 10, QStringLiteral("ю"));
            f.tavFG->TextMatrix(3, 10, QStringLiteral("ю"));
            f.cmdPrinat->click();
        });
        const QString transfer = Row({"B", "тип", "3", "3", "4", "утрачен", "", ""}) + u'\r' +
                                 Row({"C", "тип", "2", "5", "6", "", "", ""});
        EXPECT_EQ(w.strFGish, before.startsWith(u'\t') ? transfer : before + u'\r' + transfer);
        EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("MZ"), QStringLiteral("strKatalog3")),
                  rows.join(QChar(0x00A6)));
    }
}

TEST(SourcePointCatalogue, TheStateMenuFillsTheColumnOfTheSelectedRows) {
    testing_support::TempHome home;
    QStringList rows;
    for (int i = 1; i <= 6; ++i) rows.append(Row({"П", "", "3", "1", "1", "", "", "", "", "q"}));
    Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), rows.join(u'\r'));
    frmGrid w;
    ScopedMenuPick pick(QStringLiteral("утрачен"));
    OpenKind(w, 23, [](frmGrid& f) {
        f.tavFG->Row(3);
        f.tavFG->RowSel(5);
        f.tavFG_Click(5, 3, 2);  // column 5 has no state
        f.tavFG_Click(7, 0, 2);  // the header
        f.tavFG_Click(7, 3, 1);  // the left button
        f.tavFG_Click(7, 3, 2);
        EXPECT_EQ(Column(f, 7), (QStringList{"", "", "утрачен", "утрачен", "утрачен", ""}));
        f.cmdClose->click();
    });
    EXPECT_EQ(pick.shown, 1);
    Servis::settings().strKatZemli = QStringLiteral("a\tb\t1\t\t1");
    OpenKind(w, 6, [](frmGrid& f) {  // another kind has no state menu
        f.tavFG_Click(7, 1, 2);
        f.cmdClose->click();
    });
    EXPECT_EQ(pick.shown, 1);
}

TEST(SourcePointCatalogue, AnEmptyOrHugeStoredCatalogueOpensAndComesBackWhole) {
    testing_support::TempHome home;
    frmGrid w;
    Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), QString());
    OpenKind(w, 23, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Clip2(), Row({"-", "-", "-", "0", "0", "", "", "", "", "q"}));
        f.cmdClose->click();
    });
    QStringList rows;
    for (int i = 1; i <= 10000; ++i)
        rows.append(Row({"П", "тип", "3", "1", "2", "", "", "", "", "q"}).replace(u'П', QStringLiteral("П%1").arg(i)));
    Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"), rows.join(u'\r'));
    w.IsFind = true;
    OpenKind(w, 23, [](frmGrid& f) {
        EXPECT_EQ(f.tavFG->Rows(), 10001);
        f.txtFind->setText(QStringLiteral("п9999"));
        EXPECT_GT(f.tavFG->RowHeight(9999), 0);
        EXPECT_EQ(f.tavFG->RowHeight(1), 0);
        f.tavFG->TextMatrix(10000, 10, QStringLiteral("ю"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(w.strFGish, Row({"П10000", "тип", "3", "1", "2", "", "", ""}));
    EXPECT_EQ(Servis::LoadSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3")), rows.join(u'\r'));
}

TEST(SourcePointCatalogue, ACatalogueThatCannotBeStoredTransfersNothing) {
    testing_support::TempHome home;
    Servis::StoreSettingList(QStringLiteral("MZ"), QStringLiteral("strKatalog3"),
                             Row({"A", "тип", "3", "1", "2", "", "", "", "", "q"}));
    const QByteArray before = testing_support::ReadBytes(tavXML::SettingFilePath());
    testing_support::ScopedScriptedUi ui;
    // One message, naming the file and why it was not written.
    ui->ExpectMessage(QStringLiteral("Не удаётся записать файл ") + tavXML::SettingFilePath());
    frmGrid w;
    w.strFGish = QStringLiteral("Старый\tт\t1\t0\t0\t\t\t");
    OpenKind(w, 23, [&](frmGrid& f) {
        f.tavFG->TextMatrix(1, 10, QStringLiteral("ю"));
        {
            testing_support::WriteLimit full(16);  // the disk fills during the save
            f.cmdPrinat->click();
        }
        EXPECT_TRUE(f.isVisible());
        f.cmdClose->click();
    });
    EXPECT_EQ(w.strFGish, QStringLiteral("Старый\tт\t1\t0\t0\t\t\t"));
    EXPECT_EQ(testing_support::ReadBytes(tavXML::SettingFilePath()), before);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("Ошибка: "))) << ui->shown()[0].text.toStdString();
}
