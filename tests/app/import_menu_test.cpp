// The coordinate import from the main window: its menu items, key and toolbar button, a drop on
// the map, and the lists and caption after it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "../controls/modal_runner.h"
#include "platform/codec.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/point_list.h"
#include "view/lists/tav2_lists.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

using ImportMenu = ShownMainWindow;

TEST_F(ImportMenu, TheItemsTheKeyAndTheButtonOpenTheDialog) {
    for (const char* item : {"mnuFileImport", "mnuJobOpen", "mnuJobImportFree"}) EXPECT_TRUE(w->Menu(S(item))->isEnabled()) << item;
    EXPECT_TRUE(w->Button(S("OpenKoor"))->isEnabled());
    EXPECT_EQ(w->Menu(S("mnuFileImport"))->shortcut(), QKeySequence(S("Ctrl+I")));
    testing_support::ScopedScriptedUi ui;
    ui->ExpectOpenFile({}).ExpectOpenFile({}).ExpectOpenFile({});
    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_I, Qt::ControlModifier);
    w->ToolbarClick(S("OpenKoor"));
    w->Menu(S("mnuJobOpen"))->trigger();
    EXPECT_EQ(ui->pending(), 0);
}

TEST_F(ImportMenu, AnImportFillsTheListsNamesTheProjectAndADropImportsAlike) {
    const QString zem = home.file(S("Участок.zem"));
    testing_support::WriteBytes(zem, S("<WonderLand><Doc><Points><P X=\"1\" Y=\"2\"/><P X=\"3\" Y=\"4\"/><P X=\"5\" Y=\"0\"/></Points>"
                                       "<Contours><ClosedAreaContour><Points>0;1;2</Points></ClosedAreaContour></Contours>"
                                       "</Doc></WonderLand>")
                                         .toUtf8());
    const QString kat = home.file(S("b.kat"));
    testing_support::WriteBytes(kat, platform::toCp1251(S("7         100 10 20 0\r\n")));
    testing_support::ScopedScriptedUi ui;
    ui->ExpectOpenFile({zem});
    w->mnuFileImport_Click();
    EXPECT_EQ(Servis::project().collPolygons.Count(), 2);
    EXPECT_EQ(w->fgKontur->model()->rowCount(), 2);
    EXPECT_EQ(w->strFileImport(), zem);
    EXPECT_TRUE(w->windowTitle().contains(S("Участок")));
    EXPECT_TRUE(w->boolSaveZapros());
    EXPECT_EQ(w->StatusText(), S("Импорт завершен."));
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Импорт из KML"));

    w->pole_OLEDragDrop({kat});
    EXPECT_EQ(Servis::project().PolAll->objTochki->Count(), 1);
    EXPECT_EQ(w->fgAll->model()->rowCount(), 1);
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Импорт из Credo"));
    EXPECT_TRUE(w->windowTitle().contains(S("Участок")));
}

// A second import whose undo step could not be recorded (the copy of the project's 400,000 points
// would not fit what the process may still take) is refused before it copies anything or adds a
// point, said once with both sizes; the project and the undo stack stay as they were, and nothing
// reads «успешно» or «завершен».
TEST_F(ImportMenu, AnImportWhoseUndoStepCannotBeRecordedEndsBeforeItChangesTheProject) {
    if (testing_support::RanInAProcessOfItsOwnForMemory()) return;
    auto& pr = Servis::project();
    pr.PolAll = std::make_shared<tavPolygon>();
    for (int i = 0; i < 400000; ++i) pr.PolAll->AddTochka(QString::number(i + 1), 1200000 + i, 400000 + i % 7);
    Servis::settings().blnUseUndo = true;
    const QString kat = home.file(S("b.kat"));
    testing_support::WriteBytes(kat, platform::toCp1251(S("7         100 10 20 0\r\n")));
    const qsizetype steps = w->UndoStacks().collUndo().Count();
    testing_support::ScopedScriptedUi ui;
    // The copy's text alone is some tens of megabytes, the copy itself more.
    const QString refusal = S("Файл b.kat слишком велик для импорта: его точки (1) заняли бы в проекте около 179 МБ памяти");
    ui->ExpectMessage(refusal);
    {
        testing_support::MemoryLimit limit(qint64(12) << 20);
        w->pole_OLEDragDrop({kat});
    }
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown().first().text.startsWith(refusal)) << ui->shown().first().text.toStdString();
    EXPECT_EQ(pr.PolAll->objTochki->Count(), 400000);
    EXPECT_EQ(w->UndoStacks().collUndo().Count(), steps);
    EXPECT_EQ(w->StatusText(), S("Импорт не выполнен: файл b.kat не прочитан."));
}

TEST_F(ImportMenu, ConversionsThereAndBackRestoreImportedContoursSharingPoints) {
    const QString fod = home.file(S("a.fo3"));
    testing_support::WriteBytes(fod, platform::toCp1251(S("_ТАБЛИЦА_КООРДИНАТ [ [1 1000.5 2000.25 0] [2 1010 2000 0] [3 1010 2010 0]"
                                                          " [4 1000 2010 0] ]\r_участок [ _тип = 2 _контур [0 1 2 3] _контур [1 2 3] ]\r")));
    const QString zem = home.file(S("b.zem"));
    testing_support::WriteBytes(zem, "<WonderLand><Doc><Points><P X=\"5\" Y=\"6\"/><P X=\"7\" Y=\"8.5\"/><P X=\"9\" Y=\"6\"/></Points>"
                                     "<Contours><ClosedAreaContour><Points>0;1;2;0</Points></ClosedAreaContour>"
                                     "<Line><Points>1;2</Points></Line></Contours></Doc></WonderLand>");
    w->pole_OLEDragDrop({fod, zem});
    auto& pr = Servis::project();
    ASSERT_EQ(pr.collPolygons.Count(), 5);
    const auto coordinates = [&pr] {
        QList<QPair<double, double>> out;
        for (const auto& c : pr.collPolygons)
            for (const auto& p : *c->objTochki) out << qMakePair(p->X, p->Y);
        for (const auto& p : *pr.PolAll->objTochki) out << qMakePair(p->X, p->Y);
        return out;
    };
    const auto before = coordinates();
    w->mnuToolsConvert_Click(1);
    EXPECT_NE(coordinates(), before);
    w->mnuToolsConvert_Click(3);
    const auto after = coordinates();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].first, before[i].first, 1e-6) << i;
        EXPECT_NEAR(after[i].second, before[i].second, 1e-6) << i;
    }
}

// Shift+I imports from CAD wherever the focus is but in a text field, where it is a capital I.
TEST_F(ImportMenu, ShiftIImportsFromCadButTypesACapitalIInATextField) {
    ScopedModalRunner run([](QDialog& d) {
        EXPECT_EQ(d.objectName(), S("frmImportCAD"));
        d.reject();
    });
    w->activateWindow();
    w->fgKontur->setFocus();
    QTest::keyClick(w->fgKontur, 'I', Qt::ShiftModifier);
    EXPECT_EQ(run.shown, 1);

    QLineEdit* name = w->Lists()->txtKonturName;
    name->setEnabled(true);
    name->clear();
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClick(name, 'I', Qt::ShiftModifier);
    EXPECT_EQ(name->text(), S("I"));
    // A read-only text field takes no import either.
    name->setReadOnly(true);
    QTest::keyClick(name, 'I', Qt::ShiftModifier);
    EXPECT_EQ(run.shown, 1);
    name->setReadOnly(false);
    // Ctrl+Shift+I stays the free-format import, Alt+Shift+I nothing.
    w->fgKontur->setFocus();
    QTest::keyClick(w->fgKontur, 'I', Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(run.shown, 1);
}

// After typing in the contour-name field, a click on the map takes the keyboard: Shift+I imports
// from CAD and types nothing into the field.
TEST_F(ImportMenu, AClickOnTheMapTakesTheKeysFromATextField) {
    ScopedModalRunner run([](QDialog& d) {
        EXPECT_EQ(d.objectName(), S("frmImportCAD"));
        d.reject();
    });
    w->activateWindow();
    QLineEdit* name = w->Lists()->txtKonturName;
    name->setEnabled(true);
    name->setText(S("ЗУ"));
    name->setFocus();
    ASSERT_TRUE(name->hasFocus());
    QTest::mouseClick(w->pole, Qt::LeftButton, Qt::NoModifier, w->pole->rect().center());
    EXPECT_TRUE(w->pole->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), 'I', Qt::ShiftModifier);
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(name->text(), S("ЗУ"));
}

TEST_F(ImportMenu, ImportFromADrawingAddsItsContoursAsOneUndoStep) {
    QAction* item = w->Menu(S("mnuObrImportCAD"));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence(S("Ctrl+D")));
    const QString dxf = home.file(S("a.dxf"));
    testing_support::WriteBytes(dxf, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"
                                     "  0\nLWPOLYLINE\n  8\n0\n 90\n3\n 70\n1\n 10\n0\n 20\n0\n 10\n10\n 20\n0\n 10\n10\n 20\n10\n"
                                     "  0\nENDSEC\n  0\nEOF\n");
    testing_support::ScopedScriptedUi ui;
    ui->ExpectOpenFile({dxf});
    ScopedModalRunner run([](QDialog& d) {
        EXPECT_EQ(d.objectName(), S("frmImportCAD"));
        d.findChild<QPushButton*>(S("cmdPrinat"))->click();
    });
    w->activateWindow();
    QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(run.shown, 1);
    EXPECT_EQ(Servis::project().collPolygons.Count(), 2);
    EXPECT_EQ(w->fgKontur->model()->rowCount(), 2);
    EXPECT_TRUE(w->boolSaveZapros());
    EXPECT_EQ(w->UndoStacks().UndoToolTip(), S("Отменить: Импорт из CAD"));
    w->mnuVidUndo_Click();
    EXPECT_EQ(Servis::project().collPolygons.Count(), 0);
}
