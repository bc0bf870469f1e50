// The editor's frame: find row and layout, the find filter, moving rows with their objects,
// cancelling, and the errors of "OK".

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "model/records/client.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "reflists_test_support.h"

using testing_support::ScopedScriptedUi;

namespace {

QString Rows(std::initializer_list<const char*> rows) {
    QStringList out;
    for (const char* r : rows) out.append(QString::fromUtf8(r));
    return out.join(u'\r');
}

}  // namespace

TEST(RefListFrame, FindRowIsShownOnlyForTheShowingThatAskedForIt) {
    frmGrid w;
    w.IsFind = true;
    OpenKind(w, 7, [](frmGrid& f) {
        EXPECT_TRUE(f.txtFind->isVisible());
        EXPECT_EQ(f.tavFG->y(), f.txtFind->height() + frmGrid::Px(20));
        EXPECT_EQ(f.cmdClose->x() + f.cmdClose->width(), f.picButtons->width());
        f.cmdClose->click();
    });
    EXPECT_FALSE(w.IsFind);
    OpenKind(w, 7, [](frmGrid& f) {
        EXPECT_FALSE(f.txtFind->isVisible());
        EXPECT_EQ(f.tavFG->y(), 0);
        f.cmdClose->click();
    });
}

TEST(RefListFrame, FilterIgnoresCaseAndCellBordersAndKeepsEmptyRowsHidden) {
    Servis::settings().strKatZemli = Rows({"a\tb\t1\t\t1", "аб\tв\t2\t\t2", "\t\t\t\t", "ц\tд\t3\t\t3"});
    frmGrid w;
    w.IsFind = true;
    OpenKind(w, 6, [](frmGrid& f) {
        const qint16 h = f.tavFG->RowHeight(0);
        auto heights = [&f] {
            QList<qint16> out;
            for (int r = 1; r < f.tavFG->Rows(); ++r) out.append(f.tavFG->RowHeight(r));
            return out;
        };
        f.txtFind->setText(QStringLiteral("ab"));  // "a" and "b" in adjacent cells
        EXPECT_EQ(heights(), (QList<qint16>{h, 0, 0, 0}));
        f.txtFind->setText(QStringLiteral("АБ"));
        EXPECT_EQ(heights(), (QList<qint16>{0, h, 0, 0}));
        f.cmdFindDel->click();
        EXPECT_TRUE(f.txtFind->text().isEmpty());
        EXPECT_EQ(heights(), (QList<qint16>{h, h, 0, h}));
        f.cmdClose->click();
    });
}

TEST(RefListFrame, MovingABlockKeepsItSelectedAndStopsAtTheEnds) {
    Servis::refLists().arrSmegList[0] = Rows({"1", "2", "3", "4", "5"});
    frmGrid w;
    OpenKind(w, 7, [](frmGrid& f) {
        f.tavFG->Row(3);
        f.tavFG->RowSel(5);
        f.cmdUp->click();
        EXPECT_EQ(Column(f, 1), (QStringList{"1", "3", "4", "5", "2"}));
        EXPECT_EQ(f.tavFG->Row(), 2);
        EXPECT_EQ(f.tavFG->RowSel(), 4);
        f.tavFG->RowSel(5);
        f.cmdDown->click();  // the block holds the last row: nothing moves
        EXPECT_EQ(Column(f, 1), (QStringList{"1", "3", "4", "5", "2"}));
        f.tavFG->Row(1);
        f.cmdUp->click();  // the first data row: nothing moves
        EXPECT_EQ(Column(f, 1), (QStringList{"1", "3", "4", "5", "2"}));
        f.tavFG->Row(2);
        f.tavFG->RowSel(3);
        f.cmdDown->click();
        EXPECT_EQ(Column(f, 1), (QStringList{"1", "5", "3", "4", "2"}));
        EXPECT_EQ(f.tavFG->Row(), 3);
        EXPECT_EQ(f.tavFG->RowSel(), 4);
        f.cmdPrinat->click();
    });
    EXPECT_EQ(Servis::refLists().arrSmegList[0], Rows({"1", "5", "3", "4", "2"}));
}

TEST(RefListFrame, RowObjectsFollowMovesAndRemovalsOfTheirRows) {
    // An object kind: the regular customers ride with their rows.
    QStringList lines;
    for (const char* name : {"a", "b", "c", "d"}) {
        tavClient c;
        c.Surname = QString::fromLatin1(name);
        lines.append(c.Save());
    }
    Servis::settings().strClientsT = lines.join(u'\r');
    frmGrid w;
    auto items = [&w] {
        QStringList out;
        for (const auto& p : w.collItems) out.append(std::static_pointer_cast<tavClient>(p)->Surname);
        return out;
    };
    OpenKind(w, 25, [&](frmGrid& f) {
        f.tavFG->Row(3);
        f.cmdUp->click();
        EXPECT_EQ(Column(f, 0), (QStringList{"a", "c", "b", "d"}));
        EXPECT_EQ(items(), (QStringList{"a", "c", "b", "d"}));
        f.tavFG->Row(3);
        f.cmdDown->click();
        EXPECT_EQ(items(), (QStringList{"a", "c", "d", "b"}));
        // A block selected from the bottom up loses exactly its own records.
        f.tavFG->Row(3);
        f.tavFG->RowSel(2);
        f.tavFG->Remove();
        EXPECT_EQ(Column(f, 0), (QStringList{"a", "b"}));
        EXPECT_EQ(items(), (QStringList{"a", "b"}));
        f.cmdClose->click();
    });
}

TEST(RefListFrame, CancelLeavesEveryListAsItWas) {
    testing_support::TempHome home;
    Servis::settings().strKatZemli = QStringLiteral("Земли\tЗ\t0,1\t\t1");
    Servis::refLists().strListGran = QStringLiteral("забор");
    Servis::project().strRazdelPM = Servis::DefaultRazdelPM();
    const QString razdel = Servis::project().strRazdelPM;
    frmGrid w;
    w.strFGish = QStringLiteral("П1\t\t\t1\t2\t\t\t");
    w.strTargetText = QStringLiteral("старое");
    for (quint8 kind : {6, 22, 23, 26, 27, 35, 48}) {
        const int rc = OpenKind(w, kind, [](frmGrid& f) {
            for (int r = 1; r < f.tavFG->Rows(); ++r)
                for (int c = 1; c < f.tavFG->Cols(); ++c) f.tavFG->TextMatrix(r, c, QStringLiteral("ю"));
            f.cmdClose->click();
        });
        EXPECT_EQ(rc, QDialog::Rejected) << int(kind);
    }
    EXPECT_EQ(Servis::settings().strKatZemli, QStringLiteral("Земли\tЗ\t0,1\t\t1"));
    EXPECT_EQ(Servis::refLists().strListGran, QStringLiteral("забор"));
    EXPECT_EQ(Servis::project().strRazdelPM, razdel);
    EXPECT_TRUE(Servis::project().strKIadditional.isEmpty());
    EXPECT_EQ(w.strFGish, QStringLiteral("П1\t\t\t1\t2\t\t\t"));
    EXPECT_EQ(w.strTargetText, QStringLiteral("старое"));
    EXPECT_FALSE(QFile::exists(tavXML::SettingFilePath()));
}

TEST(RefListFrame, ATypeErrorDuringOkSelectsTheRowAndStoresNothing) {
    Servis::settings().strKatZemli = Rows({"А\tа\t1\t\t1", "Б\tб\t2\t\t2", "В\tв\t3\t\t3"});
    const QString before = Servis::settings().strKatZemli;
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Некорректное значение"));
    frmGrid w;
    const int rc = OpenKind(w, 6, [&](frmGrid& f) {
        f.tavFG->TextMatrix(3, 3, QStringLiteral("пять"));  // a pasted text in the number column Mt
        f.tavFG->Row(1);
        f.cmdPrinat->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.tavFG->Row(), 3);
        EXPECT_EQ(Servis::settings().strKatZemli, before);
        f.tavFG->TextMatrix(3, 3, QStringLiteral("5"));
        ui->ExpectMessage(QStringLiteral("Внимание!"));
        f.cmdPrinat->click();
    });
    EXPECT_EQ(rc, QDialog::Accepted);
    EXPECT_EQ(Servis::settings().strKatZemli, Rows({"А\tа\t1\t\t1", "Б\tб\t2\t\t2", "В\tв\t5\t\t3"}));
    EXPECT_EQ(Servis::settings().arrKatZemli(2, 2), QStringLiteral("5"));
}

TEST(RefListFrame, EachShowingScalesFromTheDesignSizesAgain) {
    Servis::settings().koefInterface = 1.5f;
    frmGrid w;
    QList<double> fonts;
    for (int showing = 0; showing < 2; ++showing)
        OpenKind(w, 7, [&fonts](frmGrid& f) {
            EXPECT_EQ(f.width(), frmGrid::Px(7600));
            fonts.append(f.font().pointSizeF());
            EXPECT_EQ(f.cmdPrinat->font().pointSizeF(), f.font().pointSizeF());
            f.cmdClose->click();
        });
    EXPECT_EQ(fonts[0], fonts[1]);
}
