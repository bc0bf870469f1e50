// The windows of drawing sheets: the text of a sheet (its default text and size, the font size
// box, cancelling in every way, the alignment, the defaults kept) and the style of the contours
// (the opacity slider, cancelling, OK writing every field).

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "common/project_state.h"
#include "common/state.h"
#include "controls/openers.h"
#include "model/print/print_setting.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/print/frm_print_input.h"
#include "view/print/frm_print_style.h"

using testing_support::ScopedScriptedUi;

namespace {

class PrintDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        Servis::printInputFields() = {};
        Servis::startup().MainFontSize = 8;
        Servis::project().objPrintSetting = std::make_shared<tavPrintSetting>();
    }
    testing_support::TempHome home;
};

}  // namespace

TEST_F(PrintDialogs, TextDialogOpensWithTheDefaultsAndCancelsEveryWay) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Servis::printInputFields() = {};
        frmPrintInput w;
        w.Form_Load();
        EXPECT_EQ(w.txtInput->toPlainText(), QStringLiteral("земли общего пользования"));
        EXPECT_EQ(w.txtInput->textCursor().selectedText(), QStringLiteral("земли общего пользования"));
        EXPECT_EQ(w.cboFontSize->currentText(), QStringLiteral("0"));
        EXPECT_EQ(Servis::printInputFields().strText, QStringLiteral("земли общего пользования"));
        w.show();
        if (way == 0) w.cmdClose->click();
        else if (way == 1) w.close();  // the close box
        else w.reject();               // Esc
        EXPECT_TRUE(Servis::printInputFields().strText.isEmpty());
    }
}

TEST_F(PrintDialogs, TextDialogOkTakesEveryFieldAndTheSizeWhenItIsAWholeNumber) {
    const struct {
        const char* size;
        qint16 expected;
    } cases[] = {{"abc", 0}, {"-5", 0}, {"40000", 0}, {"14", 14}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Servis::PrintInputFields& f = Servis::printInputFields();
        f = {};
        f.strText = QStringLiteral("Надпись");
        f.bytAlign = 2;
        f.blnFontTilt = true;
        f.lngColor = 255;
        frmPrintInput w;
        w.Form_Load();
        EXPECT_TRUE(w.optAlign[2]->isChecked());
        EXPECT_TRUE(w.chkFont[1]->isChecked());
        w.cboFontSize->setEditText(QString::fromUtf8(c.size));
        w.txtInput->setPlainText(QStringLiteral("две\nстроки"));
        w.chkFont[0]->setChecked(true);
        w.cmdPrinat->click();
        EXPECT_EQ(f.intFontSize, c.expected);
        EXPECT_EQ(f.strText, QStringLiteral("две\rстроки"));  // the program's line break
        EXPECT_TRUE(f.blnFontBold && f.blnFontTilt && !f.blnFontUnd && !f.blnFontFill);
        EXPECT_EQ(f.lngColor, 255);
        EXPECT_EQ(f.bytAlign, 2);
    }
    // No alignment button pressed: left.
    frmPrintInput w;
    w.Form_Load();
    w.alignGroup->setExclusive(false);
    for (auto* b : w.optAlign) b->setChecked(false);
    w.cmdPrinat->click();
    EXPECT_EQ(Servis::printInputFields().bytAlign, 0);
}

TEST_F(PrintDialogs, TextDialogKeepsItsTextAndSizeAsTheDefaults) {
    {
        ScopedScriptedUi ui;
        ui->ExpectColor(QColor(0, 0, 255));
        frmPrintInput w;
        w.Form_Load();
        w.txtInput->setPlainText(QStringLiteral("Проезд\rобщий"));
        w.cboFontSize->setEditText(QStringLiteral("12"));
        w.picColor->click();
        w.cmdTools1->click();
        EXPECT_EQ(w.result(), 0);  // still open: the defaults do not close it
        w.cmdPrinat->click();
        EXPECT_EQ(Servis::printInputFields().lngColor, 0xFF0000);
    }
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("PrintInput"), QStringLiteral("TextDefault")),
              QStringLiteral("Проезд\u00A6общий"));
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("PrintInput"), QStringLiteral("SizeDefault")), QStringLiteral("12"));
    Servis::printInputFields() = {};
    frmPrintInput w;
    w.Form_Load();
    EXPECT_EQ(w.txtInput->toPlainText(), QStringLiteral("Проезд\nобщий"));
    EXPECT_EQ(w.cboFontSize->currentText(), QStringLiteral("12"));
}

TEST_F(PrintDialogs, StyleDialogShowsTheOpacityInPerCentAndWritesOnlyOnOk) {
    tavPrintSetting& setting = *Servis::project().objPrintSetting;
    for (const auto& [opacity, percent] : {std::pair{204, 80}, {128, 50}}) {
        setting.StyleEtc->TransparencyFill = static_cast<quint8>(opacity);
        frmPrintStyle w;
        w.Index = 1;
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Стиль прочих контуров"));
        EXPECT_EQ(w.sliderFill->value(), percent);
    }
    for (const auto& [percent, opacity] : {std::pair{50, 128}, {33, 84}}) {
        frmPrintStyle w;
        w.Form_Load();
        w.sliderFill->setValue(percent);
        EXPECT_EQ(w.TransparencyFill(), opacity);
    }

    const QString before = setting.StyleMain->Save();
    {
        ScopedScriptedUi ui;
        ui->ExpectColor(QColor(255, 0, 0));
        frmPrintStyle w;
        w.Form_Load();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Стиль основных контуров"));
        w.sliderFill->setValue(10);
        w.picColor[0]->click();
        w.chkFill->setChecked(true);
        w.cmdClose->click();
    }
    EXPECT_EQ(setting.StyleMain->Save(), before);

    ScopedScriptedUi ui;
    ui->ExpectColor(QColor(0, 255, 0)).ExpectColor(QColor(0, 0, 255)).ExpectColor(std::nullopt);
    frmPrintStyle w;
    w.Form_Load();
    w.chkFill->setChecked(true);
    w.picColor[0]->click();
    w.picColor[1]->click();
    w.picColor[2]->click();  // cancelled: stays white
    w.sliderFill->setValue(50);
    w.txtFontHeightTochki->setValue(10);
    w.txtFontHeightObozn->setValue(255);
    w.chkFontFillObozn->setChecked(true);
    w.cmdPrinat->click();
    EXPECT_EQ(setting.StyleMain->Save(), QStringLiteral("1|65280|128|10|255|0|16777215|1|16711680"));
}
