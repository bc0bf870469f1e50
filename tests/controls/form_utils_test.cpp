#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include "common/array2d.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/state.h"
#include "controls/elided_button.h"
#include "controls/form_utils.h"
#include "controls/tav_text.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A dialog of 400 x 300 whose texts are 8 points, with a button of fixed size.
struct Dialog {
    QDialog form;
    QLabel* label;
    QPushButton* button;
    Dialog() {
        QFont f = form.font();
        f.setPointSizeF(8);
        form.setFont(f);
        form.resize(400, 300);
        label = new QLabel(QStringLiteral("Имя"), &form);
        button = new QPushButton(QStringLiteral("OK"), &form);
        button->setFixedSize(100, 20);
        QFont big = button->font();
        big.setPointSizeF(10);
        button->setFont(big);
    }
};

Array2D Table(const char* text) { return Servis::StringToArray2D(S(text), QStringLiteral("\r"), QStringLiteral("\t")); }

}  // namespace

TEST(ScaleForm, FactorOneLeavesTheDialogAsDesignedAndOneAndAHalfScalesSizesAndFonts) {
    Dialog d;
    Servis::settings().koefInterface = 1.0f;
    Servis::ScaleForm(&d.form, true);
    EXPECT_EQ(d.form.size(), QSize(400, 300));
    EXPECT_EQ(d.label->font().pointSizeF(), 8);
    EXPECT_EQ(d.button->size(), QSize(100, 20));

    Servis::settings().koefInterface = 1.5f;
    Servis::ScaleForm(&d.form, true);
    EXPECT_EQ(d.form.size(), QSize(600, 450));
    EXPECT_EQ(d.form.font().pointSizeF(), 12);
    EXPECT_EQ(d.label->font().pointSizeF(), 12) << "an inherited font is scaled once, not twice";
    EXPECT_EQ(d.button->font().pointSizeF(), 15);
    EXPECT_EQ(d.button->minimumSize(), QSize(150, 30));
    EXPECT_EQ(d.button->maximumSize(), QSize(150, 30));

    Dialog main;
    Servis::ScaleForm(&main.form, false);
    EXPECT_EQ(main.form.size(), QSize(400, 300)) << "the main window keeps its size";
    EXPECT_EQ(main.label->font().pointSizeF(), 12);
}

TEST(FileDialogs, CancelAnswersFalseSilentlyAndSaveTellsCancelFromChoice) {
    ScopedScriptedUi ui;
    ui->ExpectSaveFile(QString());
    QString name = QStringLiteral("/data");
    bool cancelled = false;
    EXPECT_FALSE(Servis::ShowSaveDialog(name, QStringLiteral("XML (*.xml)|*.xml|"), QStringLiteral("a.xml"),
                                        QStringLiteral("xml"), cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(name, QStringLiteral("/data"));

    ui->ExpectSaveFile(QStringLiteral("/data/b.xml"));
    EXPECT_TRUE(Servis::ShowSaveDialog(name, QStringLiteral("XML (*.xml)|*.xml|"), QString(), QStringLiteral("xml"),
                                       cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(name, QStringLiteral("/data/b.xml"));

    ui->ExpectOpenFile({});
    QString open;
    EXPECT_FALSE(Servis::ShowOpenDialog(open, QStringLiteral("PDF|*.pdf|")));
    ui->ExpectOpenFile({QStringLiteral("/x/a.pdf")});
    EXPECT_TRUE(Servis::ShowOpenDialog(open, QStringLiteral("PDF|*.pdf|")));
    EXPECT_EQ(open, QStringLiteral("/x/a.pdf"));
    for (const auto& shown : ui->shown()) EXPECT_NE(shown.kind, testing_support::ScriptedUi::Kind::Message);
}

TEST(ReadTextFile, LinesJoinedByCrAndAMissingFileGivesNothing) {
    testing_support::TempHome home;
    const QString path = home.file(QStringLiteral("a.txt"));
    testing_support::WriteBytes(path, QByteArray("one\r\n\xEF\xF0\xE8\xEC\r\n"));
    QStringList lines;
    EXPECT_EQ(Servis::ReadTextFile(path, &lines), S("one\rприм\r"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("one"), S("прим")}));
    EXPECT_EQ(Servis::ReadTextFile(home.file(QStringLiteral("none.txt"))), QString());
}

TEST(Combos, FillFromDictSelectsTheCurrentCodesOwnItemAndSizesTheDropDown) {
    const Array2D table = Table("Иной\t2180100000\rСемья\t218040000001\rЛицо\t218040000002\rРФ\t3000\rПрочее\t2180400099");
    QComboBox combo;
    Servis::FillComboFromDict(table, &combo, 0, false, false, QStringLiteral("2180400"), QStringLiteral("218040000002"));
    ASSERT_EQ(combo.count(), 3) << "rows of other families are left out";
    EXPECT_EQ(combo.currentText(), S("Лицо"));
    Servis::FillComboFromDict(table, &combo, 0, false, false, QStringLiteral("2180400"), QStringLiteral("3000"));
    EXPECT_EQ(combo.currentIndex(), 0) << "a current code outside the family selects the first item";
    Servis::FillComboFromDict(table, &combo, 0, true, false, QString(), QString(), QStringLiteral("2180"));
    EXPECT_EQ(combo.itemText(0), S("3000 - РФ"));
    Servis::FillComboFromDict(table, &combo, 0, false, true, QString(), QStringLiteral("nothing"));
    EXPECT_EQ(combo.itemText(4), QStringLiteral("2180400099"));
    EXPECT_EQ(combo.currentIndex(), 0);

    QString many;
    for (int i = 0; i < 12; ++i) many += QStringLiteral("n%1\t%1\r").arg(i);
    many.chop(1);
    const Array2D twelve = Servis::StringToArray2D(many, QStringLiteral("\r"), QStringLiteral("\t"));
    QComboBox sized, standard;
    const int standardRows = standard.maxVisibleItems();
    Servis::FillComboFromDict(twelve, &sized, 25, false, false);
    EXPECT_EQ(sized.maxVisibleItems(), 12) << "no more rows than items";
    Servis::FillComboFromDict(twelve, &standard, 8, false, false);
    EXPECT_EQ(standard.maxVisibleItems(), standardRows) << "a limit of 8 or less leaves the drop-down alone";

    QComboBox typed;
    typed.setEditable(true);
    Servis::SetComboDropDown(&typed, 30, 5, 20);
    EXPECT_EQ(typed.maxVisibleItems(), 20);
    QTest::keyClicks(typed.lineEdit(), QStringLiteral("1234567"));
    EXPECT_EQ(typed.currentText(), QStringLiteral("12345"));
}

TEST(Combos, SelectorsAndCheckedIndexServeListsLongerThan256) {
    QComboBox combo;
    for (int i = 0; i < 300; ++i) combo.addItem(QString::number(i), i * 10);
    Servis::SelectComboByText(&combo, 0, QStringLiteral("299"));
    EXPECT_EQ(combo.currentIndex(), 299);
    Servis::SelectComboByItemData(&combo, 0, 2700);
    EXPECT_EQ(combo.currentIndex(), 270);
    EXPECT_EQ(Servis::GetComboItemData(&combo), 2700);
    Servis::SelectComboByText(&combo, 3, QStringLiteral("none"));
    EXPECT_EQ(combo.currentIndex(), 3);
    combo.setCurrentIndex(-1);
    EXPECT_THROW(Servis::GetComboItemData(&combo), AppError);

    QWidget host;
    QList<QAbstractButton*> boxes;
    for (int i = 0; i < 300; ++i) boxes.append(new QCheckBox(&host));
    EXPECT_EQ(Servis::GetCheckedIndex(boxes, 1), 0);
    boxes[4]->setChecked(true);
    boxes[280]->setChecked(true);
    EXPECT_EQ(Servis::GetCheckedIndex(boxes, 1), 281) << "the higher of two checked boxes";
}

TEST(Controls, MarkRequiredTwiceLeavesOneStarAndUnmarkingRemovesIt) {
    QLabel label(S("Адрес"));
    Servis::MarkRequired(&label, true);
    Servis::MarkRequiredLabel(&label, true);
    EXPECT_EQ(label.text(), S("Адрес*"));
    EXPECT_TRUE(label.font().underline());
    Servis::MarkRequired(&label, false);
    EXPECT_EQ(label.text(), S("Адрес"));
    EXPECT_FALSE(label.font().underline());
}

TEST(Controls, ControlArraysPointsAndContainers) {
    QWidget frame;
    auto* opt = new QRadioButton(&frame);
    opt->setObjectName(QStringLiteral("optKind(3)"));
    opt->setGeometry(10, 20, 30, 40);
    int index = -1;
    EXPECT_TRUE(Servis::GetControlIndex(opt, index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(Servis::GetControlIndex(&frame, index));
    EXPECT_TRUE(Servis::PointInControl(opt, 40, 60)) << "edges included";
    EXPECT_FALSE(Servis::PointInControl(opt, 40.5, 60));
    EXPECT_TRUE(Servis::HasContainerHWND(opt));
    EXPECT_FALSE(Servis::HasContainerHWND(&frame));
    QAction item(QStringLiteral("menu item"));
    EXPECT_FALSE(Servis::HasContainerHWND(&item)) << "menu items have no container";
    EXPECT_FALSE(Servis::HasHWND(&item));
}

TEST(OpenForms, FindAndUnloadByExactName) {
    auto* a = new QDialog;
    a->setObjectName(QStringLiteral("frmKontur"));
    auto* b = new QDialog;
    b->setObjectName(QStringLiteral("frmProject"));
    Servis::RegisterForm(a);
    Servis::RegisterForm(b);
    qsizetype index = -1;
    EXPECT_TRUE(Servis::FindForm(QStringLiteral("frmProject"), &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(Servis::FindForm(QStringLiteral("FRMPROJECT"))) << "the name is compared exactly";
    QPointer<QDialog> gone = a;
    Servis::UnloadFormByName(QStringLiteral("frmKontur"));
    Servis::UnloadFormByName(QStringLiteral("frmNone"));
    EXPECT_FALSE(Servis::FindForm(QStringLiteral("frmKontur")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(Servis::FindForm(QStringLiteral("frmProject"), &index));
    EXPECT_EQ(index, 0);
    delete b;
    EXPECT_FALSE(Servis::FindForm(QStringLiteral("frmProject"))) << "a destroyed dialog leaves the registry";
}

TEST(Controls, SliderAlphaTooltipsAndOpacity) {
    struct Case {
        int value;
        const char* tip;
        int alpha;
    } cases[] = {{19, "Прозрачный", 48},     {50, "Полупрозрачный", 128}, {81, "Нерозрачный", 207},
                 {100, "Нерозрачный", 255},   {0, "Прозрачный", 0},        {20, "Полупрозрачный", 51},
                 {80, "Полупрозрачный", 204}, {33, "Полупрозрачный", 84},  {10, "Прозрачный", 26},
                 {30, "Полупрозрачный", 76}};
    QSlider slider;
    slider.setRange(0, 100);
    for (const Case& c : cases) {
        slider.setValue(c.value);
        EXPECT_EQ(Servis::SliderAlpha(&slider), c.alpha) << c.value;
        EXPECT_EQ(slider.toolTip(), S(c.tip)) << c.value;
    }
}

TEST(Formulas, ComboAndValueOfTheFormulaTable) {
    Servis::settings().strSKPformulaValue = QStringLiteral("Mt=0.10\t0,1\rMt=0.20\t0.2");
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("свой"));
    Servis::FillSKPFormulaCombo(&combo, true);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QString());
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Mt=0.20"));
    EXPECT_EQ(combo.currentText(), S("свой")) << "the box keeps its text";

    ScopedScriptedUi ui;
    tavText box;
    box.setText(QStringLiteral("0"));
    Servis::ApplySKPFormulaValue(0, &box);
    EXPECT_DOUBLE_EQ(box.TextDouble(), 0.1) << "over 0 the value is put without asking";
    Servis::ApplySKPFormulaValue(0, &box);  // the same value: nothing asked
    Servis::ApplySKPFormulaValue(2, &box);  // one past the last row: nothing
    ui->ExpectMessage(S("Заменить значения СКП?"), platform::vbNo);
    Servis::ApplySKPFormulaValue(1, &box);
    EXPECT_DOUBLE_EQ(box.TextDouble(), 0.1);
    ui->ExpectMessage(S("Заменить значения СКП?"), platform::vbYes);
    Servis::ApplySKPFormulaValue(1, &box);
    EXPECT_DOUBLE_EQ(box.TextDouble(), 0.2);
    ui->ExpectMessage(S("Ошибка: "));
    Servis::ApplySKPFormulaValue(-1, &box);
    EXPECT_DOUBLE_EQ(box.TextDouble(), 0.2);
    EXPECT_EQ(ui->shown().size(), 3);
}

// A caption that shows data: it never asks for more than a few dozen characters of width, is cut
// with "…" on each of its lines when the window has less room, and its tooltip then holds the
// whole caption above the button's own tip; a short caption is drawn as it is.
TEST(ScreenFit, ADataCaptionIsCutToItsRoomWithTheWholeTextInItsTooltip) {
    QDialog d;
    auto* rows = new QVBoxLayout(&d);
    const QString use = QStringLiteral("ВРИ: для размещения объектов индивидуального жилищного строительства ").repeated(4);
    auto* long_ = new controls::ElidedButton(use + QStringLiteral("\r\n") + use, &d);
    long_->setToolTip(QStringLiteral("Вид разрешенного использования"));
    auto* short_ = new controls::ElidedButton(QStringLiteral("Адрес..."), &d);
    rows->addWidget(long_);
    rows->addWidget(short_);
    d.show();
    QApplication::processEvents();
    EXPECT_LE(d.width(), long_->fontMetrics().averageCharWidth() * 60) << "the caption widened its window";
    ASSERT_TRUE(long_->isElided());
    const QStringList lines = long_->shownText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) EXPECT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
    EXPECT_FALSE(short_->isElided());
    EXPECT_EQ(short_->shownText(), QStringLiteral("Адрес..."));

    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), long_->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(long_, &tip);
    EXPECT_EQ(QToolTip::text(), long_->text() + QStringLiteral("\nВид разрешенного использования"));
    QToolTip::hideText();
}

// A window kept on the screen while shown: one that grows past the screen (a longer text in
// one of its controls) is fitted again; one whose controls need more room than the screen has
// scrolls them, its row of buttons (a grid's last row, too) staying below the scroll area.
TEST(ScreenFit, AWindowThatGrowsIsFittedAgainAndItsButtonsStayInView) {
    Servis::InstallScreenFit();
    const QRect area(0, 0, 1366, 728);
    Servis::SetAvailableScreenAreaForTests(area);
    const auto restore = qScopeGuard([] {
        Servis::SetAvailableScreenAreaForTests(std::nullopt);
        Servis::InstallScreenFit(false);
    });
    QDialog grows;
    grows.resize(400, 300);
    grows.show();
    QApplication::processEvents();
    grows.resize(2400, 300);
    QApplication::processEvents();
    EXPECT_LE(grows.frameGeometry().width(), area.width());

    QDialog tall;
    auto* grid = new QGridLayout(&tall);
    auto* field = new QLabel(QStringLiteral("Поле"), &tall);
    field->setMinimumSize(600, 1200);
    grid->addWidget(field, 0, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), &tall);
    buttons->addWidget(ok);
    grid->addLayout(buttons, 1, 0, 1, 2);
    tall.show();
    QApplication::processEvents();
    ASSERT_TRUE(tall.findChild<QScrollArea*>(QStringLiteral("scrollArea")));
    EXPECT_LE(tall.frameGeometry().height(), area.height());
    EXPECT_FALSE(tall.findChild<QWidget*>(QStringLiteral("scrollContents"))->isAncestorOf(ok)) << "OK scrolls away";
    EXPECT_TRUE(tall.rect().contains(QRect(ok->mapTo(&tall, QPoint(0, 0)), ok->size())));
}
