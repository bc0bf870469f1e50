#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "common/project_state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal_runner.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_coord_systems_choose.h"
#include "view/exchange/frm_import_free.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// The main window as the window sees it: undo steps and the points handed to the pool.
class ImportFreeMain : public controls::MainWindow {
public:
    ImportFreeMain() { controls::setMainWindow(this); }
    ~ImportFreeMain() override { controls::setMainWindow(nullptr); }
    void AddUndo(quint8 scope, quint8 kind) override { undos << QPair<int, int>(scope, kind); }
    void AddToPolAll(const tavPolygon& pol) override {
        for (const auto& p : *pol.objTochki) added << p->Name() + u' ' + QString::number(p->X) + u' ' + QString::number(p->Y);
    }
    QList<QPair<int, int>> undos;
    QStringList added;
};

// The grid's data cells, row by row, fields joined by "|".
QStringList ImportFreeRows(frmImportFree& w) {
    QStringList rows;
    for (int r = 1; r < w.tavFG->Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < w.tavFG->Cols(); ++c) cells << w.tavFG->TextMatrix(r, c);
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        if (!cells.isEmpty()) rows << cells.join(u'|');
    }
    return rows;
}

}  // namespace

TEST(ImportFreeWindow, SplitsByTheSeparatorAndGroupingAndAddsThePointsOnOK) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    ImportFreeMain main;
    frmImportFree w;
    w.optSep[2]->setChecked(true);  // "Пробел"
    w.SetText(S("1   100.5 200.25\r\n2 101   201"));
    EXPECT_EQ(ImportFreeRows(w), (QStringList{S("1|100.5|200.25"), S("2|101|201")}));
    EXPECT_EQ(w.tavFG->Cols(), 4);
    // Grouping 2 over four lines gives the same rows.
    w.cboRows->setCurrentIndex(1);
    w.SetText(S("1\r\n100.5 200.25\r\n2\r\n101 201"));
    EXPECT_EQ(ImportFreeRows(w), (QStringList{S("1|100.5|200.25"), S("2|101|201")}));
    // No separator: the row's lines run together in one field.
    w.optSep[0]->setChecked(true);
    EXPECT_EQ(ImportFreeRows(w), (QStringList{S("1100.5 200.25"), S("2101 201")}));
    // A text without a line break gives no rows.
    w.SetText(S("1 2 3"));
    EXPECT_TRUE(ImportFreeRows(w).isEmpty());

    w.cboRows->setCurrentIndex(0);
    w.optSep[2]->setChecked(true);
    w.SetText(S("1 100.5 200.25\r\n2 101 201\r\nшапка\r\n"));
    w.tavFG->ColsData(S("0123"));
    w.cmdOK_Click();
    EXPECT_EQ(main.undos, (QList<QPair<int, int>>{{1, 21}}));
    EXPECT_EQ(main.added, (QStringList{S("1 100.5 200.25"), S("2 101 201")}));
}

TEST(ImportFreeWindow, OkWithoutUsableRowsOrWithTheChoiceCancelledAddsNothing) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    ImportFreeMain main;
    frmImportFree w;
    w.optSep[2]->setChecked(true);
    w.SetText(S("a b c\r\nd e f\r\n"));
    w.tavFG->ColsData(S("0123"));
    w.cmdOK_Click();
    EXPECT_TRUE(main.undos.isEmpty());
    EXPECT_TRUE(main.added.isEmpty());

    // A latitude column asks for the coordinate system; cancelled, the window stays.
    w.SetText(S("1 55 45 20.5\r\n"));
    w.optSep[4]->setChecked(true);
    w.SetText(S("1, 55 45 20.5, 37 37 12\r\n"));
    w.tavFG->ColsData(S("0189"));
    ScopedModalRunner runner([](QDialog& d) { static_cast<frmCoordSystemsChoose&>(d).cmdClose_Click(); });
    w.cmdOK_Click();
    EXPECT_EQ(runner.shown, 1);
    EXPECT_TRUE(main.added.isEmpty());
    EXPECT_FALSE(w.Text().isEmpty());
}

TEST(ImportFreeWindow, PrefixAndNumbering) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    frmImportFree w;
    w.SetText(S("ab\r\n1234567\r\n7654321"));
    w.txtNum->setText(S("10"));
    w.cmdNum_Click();
    EXPECT_EQ(w.Text(), S("ab\r\n10\t1234567\r\n11\t7654321"));
    // A start that is no 32-bit whole number counts as 1.
    w.SetText(S("1234567"));
    w.txtNum->setText(S("99999999999"));
    w.cmdNum_Click();
    EXPECT_EQ(w.Text(), S("1\t1234567"));

    w.optSep[3]->setChecked(true);
    w.SetText(S("a\r\n\r\nb"));
    w.cmdAddPref_Click();
    EXPECT_EQ(w.Text(), S("МЗ; a\r\n\r\nМЗ; b"));
}

TEST(ImportFreeWindow, TemplatesAreStoredAtCloseAndComeBack) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    {
        frmImportFree w;
        w.SetText(S("1\t100\t200\r\n2\t101\t201\r\n"));
        w.tavFG->ColsData(S("0123"));
        ui->ExpectInput(S("Введите имя шаблона"), S("  Шаблон 3 "));
        w.mnuTemplateSave_Click(3);
        EXPECT_EQ(w.Templates()[2], S("110123"));
        EXPECT_EQ(w.mnuTemplateLoad[2]->text(), S("Шаблон 3"));
        // Cancel names nothing.
        ui->ExpectInput(S("Введите имя шаблона"), std::nullopt);
        w.mnuTemplateSave_Click(4);
        EXPECT_TRUE(w.Templates()[3].isEmpty());
        ui->ExpectMessage(S("Закрыть окно?"), platform::vbNo);
        EXPECT_FALSE(w.Form_Unload());
    }
    EXPECT_EQ(tavXML::GetSettingXML(S("ImportTemplates"), S("templ2")), S("Шаблон 3\t110123"));
    // Stored templates a hand spoiled are ignored.
    tavXML::SaveSettingXML(S("ImportTemplates"), S("templ0"), S("Плохой\t1a01"));
    tavXML::SaveSettingXML(S("ImportTemplates"), S("templ1"), S("Плохой\t6101"));
    tavXML::SaveSettingXML(S("ImportTemplates"), S("templ4"), S("Плохой\t1501"));
    frmImportFree again;
    EXPECT_EQ(again.mnuTemplateSave[2]->text(), S("Шаблон 3"));
    for (int i : {0, 1, 4}) {
        EXPECT_TRUE(again.Templates()[i].isEmpty()) << i;
        EXPECT_EQ(again.mnuTemplateLoad[i]->text(), S("Шаблон ") + QString::number(i + 1));
    }
    again.optSep[2]->setChecked(true);
    again.SetText(S("1\t100\t200\r\n2\t101\t201\r\n"));
    again.mnuTemplateLoad_Click(3);
    EXPECT_TRUE(again.optSep[1]->isChecked());
    EXPECT_EQ(again.tavFG->ColsData(), S("0123"));
    EXPECT_EQ(again.tavFG->TextMatrix(0, 2), S("X"));
}

TEST(ImportFreeWindow, FilesOpenSaveAndGoBackToWhatWasLoaded) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    const QString path = home.file(S("pts.txt"));
    testing_support::WriteBytes(path, QByteArray("1 2 3\n4 5 6\n"));
    frmImportFree w;
    ui->ExpectOpenFile({path});
    w.Form_Activate();
    EXPECT_EQ(w.Text(), S("1 2 3\r\n4 5 6\r\n"));
    EXPECT_EQ(w.windowTitle(), S("Импорт координат - ") + path);
    w.Form_Activate();  // once only
    w.SetText(S("Точка 7 8"));
    w.mnuFileSave_Click();
    EXPECT_EQ(testing_support::ReadBytes(path), QByteArray("\xD2\xEE\xF7\xEA\xE0 7 8\r\n"));
    ui->ExpectMessage(S("Отменить все внесенные изменения?"), platform::vbYes);
    w.mnuFileCancel_Click();
    EXPECT_EQ(w.Text(), S("1 2 3\r\n4 5 6\r\n"));
    w.SetText(QString());
    ui->ExpectMessage(S("Данные для сохранения отсутствуют"));
    w.mnuFileSaveAs_Click();
}

// A ZIP (or any binary file) is said to be no text file and leaves the window as it was; a text
// with a stray control byte still loads.
TEST(ImportFreeWindow, ABinaryFileIsSaidToBeNoTextFile) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    const QString zip = home.file(S("points.zip"));
    testing_support::WriteBytes(zip, QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00pts.txt\x00\x01\x02", 20));
    const QString text = home.file(S("pts.txt"));
    testing_support::WriteBytes(text, QByteArray("1 100 200\n2 101 201\x1b\n3 102 202\n"));
    frmImportFree w;
    w.SetText(S("1 2 3"));
    ui->ExpectOpenFile({zip});
    ui->ExpectMessage(S("не является текстовым"));
    w.mnuFileOpen_Click();
    EXPECT_EQ(w.Text(), S("1 2 3"));
    EXPECT_EQ(ui->pending(), 0);
    ui->ExpectOpenFile({text});
    w.mnuFileOpen_Click();
    EXPECT_TRUE(w.Text().startsWith(S("1 100 200\r\n")));
}

namespace {

// n points, each as two lines: the name, then X and Y.
QString ImportFreePairs(int n) {
    QString text;
    for (int i = 1; i <= n; ++i) text += QStringLiteral("%1\r\n%2 %3\r\n").arg(i).arg(1000 + i).arg(2000 + i);
    return text;
}

}  // namespace

TEST(ImportFreeWindow, ALongTextShowsItsFirstLinesAndOkReadsTheRest) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    ImportFreeMain main;
    const QString path = home.file(S("pairs.txt"));
    const QString whole = ImportFreePairs(700);  // 1,400 lines
    testing_support::WriteBytes(path, whole.toLatin1());
    frmImportFree w;
    ui->ExpectOpenFile({path});
    w.Form_Activate();
    EXPECT_EQ(w.txtFile->blockCount(), frmImportFree::kShownLines);
    EXPECT_EQ(w.Text(), whole);
    // A separator or grouping change splits only what is shown.
    w.optSep[2]->setChecked(true);
    w.cboRows->setCurrentIndex(1);
    EXPECT_EQ(w.tavFG->Rows(), frmImportFree::kShownLines / 2 + 1);
    EXPECT_EQ(ImportFreeRows(w).last(), S("300|1300|2300"));
    // The next part joins what is shown, and an undo does not take it out of the text.
    ASSERT_TRUE(w.ShowMore(1));
    EXPECT_EQ(w.txtFile->blockCount(), frmImportFree::kShownLines + 1);
    EXPECT_EQ(ImportFreeRows(w).last(), S("301"));
    w.txtFile->undo();
    EXPECT_EQ(w.Text(), whole);

    // OK completes the half-shown group from the rest and reads every row after it.
    w.tavFG->ColsData(S("0123"));
    w.cmdOK_Click();
    ASSERT_EQ(main.added.size(), 700);
    EXPECT_EQ(main.added[300], S("301 1301 2301"));
    EXPECT_EQ(main.added[301], S("302 1302 2302"));
    EXPECT_EQ(main.added.last(), S("700 1700 2700"));
}

TEST(ImportFreeWindow, UnnamedPointsAreNumberedOnAcrossTheRest) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    ImportFreeMain main;
    frmImportFree w;
    w.optSep[2]->setChecked(true);
    QString text;
    for (int i = 1; i <= 1000; ++i) text += QStringLiteral("%1 %2\r\n").arg(1000 + i).arg(2000 + i);
    w.SetText(text);
    w.tavFG->ColsData(S("023"));
    w.cmdOK_Click();
    ASSERT_EQ(main.added.size(), 1000);
    EXPECT_EQ(main.added[599], S("600 1600 2600"));
    EXPECT_EQ(main.added[600], S("601 1601 2601"));
    EXPECT_EQ(main.added.last(), S("1000 2000 3000"));
}

// The rest is kept apart as UTF-8: Cyrillic names past the shown lines come back as they were.
TEST(ImportFreeWindow, CyrillicNamesInTheRestAreReadAsWritten) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    ImportFreeMain main;
    frmImportFree w;
    w.optSep[2]->setChecked(true);
    QString text;
    for (int i = 1; i <= 1000; ++i) text += S("тчк%1  %2 %3\r\n").arg(i).arg(1000 + i).arg(2000 + i);
    w.SetText(text);
    EXPECT_EQ(w.Text(), text);
    w.tavFG->ColsData(S("0123"));
    w.cmdOK_Click();
    ASSERT_EQ(main.added.size(), 1000);
    EXPECT_EQ(main.added[600], S("тчк601 1601 2601"));
    EXPECT_EQ(main.added.last(), S("тчк1000 2000 3000"));
}

TEST(ImportFreeWindow, PrefixNumberingSaveAndCancelWorkOnTheWholeText) {
    testing_support::TempHome home;
    testing_support::ScopedScriptedUi ui;
    const QString path = home.file(S("long.txt"));
    QByteArray bytes;
    for (int i = 1; i <= 1000; ++i) bytes += "1000" + QByteArray::number(i) + "\n";
    testing_support::WriteBytes(path, bytes);
    frmImportFree w;
    ui->ExpectOpenFile({path});
    w.Form_Activate();
    w.cmdNum_Click();
    QStringList lines = w.Text().split(S("\r\n"));
    ASSERT_EQ(lines.size(), 1001);
    EXPECT_EQ(lines[999], S("1000\t10001000"));
    EXPECT_EQ(w.txtFile->blockCount(), frmImportFree::kShownLines);
    w.cmdAddPref_Click();
    EXPECT_EQ(w.Text().split(S("\r\n"))[999], S("МЗ\t1000\t10001000"));
    EXPECT_TRUE(w.Text().endsWith(S("10001000\r\n")));
    w.mnuFileSave_Click();
    EXPECT_EQ(testing_support::ReadBytes(path).count('\n'), 1001);
    EXPECT_TRUE(testing_support::ReadBytes(path).contains("\xCC\xC7\t1000\t10001000\r\n"));
    ui->ExpectMessage(S("Отменить все внесенные изменения?"), platform::vbYes);
    w.mnuFileCancel_Click();
    EXPECT_EQ(w.Text().toLatin1(), QByteArray(bytes).replace("\n", "\r\n"));
    // Nothing shown but blanks: the rest still asks before the window closes.
    w.SetText(QString(frmImportFree::kShownLines, u'\n') + S("1 2 3"));
    ui->ExpectMessage(S("Закрыть окно?"), platform::vbNo);
    EXPECT_FALSE(w.Form_Unload());
}
