// The coordinate export dialog: what each mode shows, what OK stores, the refused separator and
// the new folder.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/state.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/exchange/frm_egrz.h"

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TEST(EgrzWindow, EachModeShowsItsOptionsAndStoresThemOnOK) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    auto& s = Servis::settings();
    s.bytEGRZsep = 3;
    s.bytCommaPoint = 1;
    s.bytCSVformat = 2;
    const QString project = home.file(QStringLiteral("p.tv3"));
    {
        frmEGRZ w(1, project);
        EXPECT_TRUE(w.optSep[3]->isChecked());
        EXPECT_TRUE(w.optCommaPointSep[1]->isChecked());
        EXPECT_EQ(w.txtNewDir->text(), QStringLiteral("TXT"));
        EXPECT_FALSE(w.chkMifMid->isVisibleTo(&w));
        EXPECT_TRUE(w.frmSeparate->isVisibleTo(&w));
        EXPECT_EQ(w.Folder(), QDir::cleanPath(home.path()));
        EXPECT_TRUE(w.lblPath->text().endsWith(w.Folder()));
        w.cboCSVformat->setCurrentIndex(1);  // ТехноКад takes no separator, WGS-84 or names
        EXPECT_FALSE(w.frmSeparate->isEnabled());
        EXPECT_FALSE(w.chkExportWGS84->isEnabled());
        w.cboCSVformat->setCurrentIndex(0);
        w.chkEGRZyx->setChecked(true);
        w.optSep[2]->setChecked(true);
        ASSERT_TRUE(w.cmdOK_Click());
        EXPECT_EQ(w.strInitDirExpEGRZ(), QDir::cleanPath(home.path()) + u'/');
        EXPECT_EQ(s.bytEGRZsep, 2);
        EXPECT_EQ(s.bytCSVformat, 0);
        EXPECT_TRUE(s.blnEGRZyx);
    }
    {
        frmEGRZ w(2, QString());
        EXPECT_TRUE(w.chkMifMid->isVisibleTo(&w));
        EXPECT_FALSE(w.frmSeparate->isVisibleTo(&w));
        EXPECT_FALSE(w.cboCSVformat->isVisibleTo(&w));
        EXPECT_EQ(w.txtNewDir->text(), QStringLiteral("MapInfo"));
        w.chkMifMid->setChecked(true);
        w.chkEGRZyx->setChecked(false);
        ASSERT_TRUE(w.cmdOK_Click());
        EXPECT_TRUE(s.blnMifMid);
        EXPECT_FALSE(s.blnEGRZyx);
        EXPECT_EQ(s.bytEGRZsep, 2);  // not this mode's
    }
    {
        frmEGRZ w(3, QString());
        EXPECT_EQ(w.txtNewDir->text(), QStringLiteral("QNT"));
        EXPECT_FALSE(w.chkExportWGS84->isVisibleTo(&w));
        EXPECT_FALSE(w.chkMifMidTochki->isVisibleTo(&w));
        w.cmdCancel_Click();
        EXPECT_TRUE(w.strInitDirExpEGRZ().isEmpty());
    }
}

TEST(EgrzWindow, TheCommaSeparatorWithADecimalCommaIsRefused) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    auto& s = Servis::settings();
    s.bytEGRZsep = 1;
    frmEGRZ w(1, QString());
    w.cboCSVformat->setCurrentIndex(0);
    w.optSep[4]->setChecked(true);
    for (int comma : {0, 2}) {
        w.optCommaPointSep[comma]->setChecked(true);
        ui->ExpectMessage(S("Разделитель полей совпадает с разделителем дробной части"));
        EXPECT_FALSE(w.cmdOK_Click());
        EXPECT_TRUE(w.strInitDirExpEGRZ().isEmpty());
        EXPECT_EQ(s.bytEGRZsep, 1);
    }
    w.optCommaPointSep[1]->setChecked(true);
    EXPECT_TRUE(w.cmdOK_Click());
    EXPECT_EQ(s.bytEGRZsep, 4);
}

TEST(EgrzWindow, ANewFolderIsMadeUnderTheShownOne) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    frmEGRZ w(3, home.file(QStringLiteral("p.tv3")));
    w.txtNewDir->clear();
    ui->ExpectMessage(S("Введите имя новой папки"));
    w.cmdNewDir_Click();
    w.txtNewDir->setText(QStringLiteral("QNT"));
    w.cmdNewDir_Click();
    EXPECT_TRUE(QDir(home.file(QStringLiteral("QNT"))).exists());
    EXPECT_EQ(w.Folder(), QDir::cleanPath(home.file(QStringLiteral("QNT"))));
}
