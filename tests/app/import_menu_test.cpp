// The coordinate import from the main window: its menu items, key and toolbar button, a drop on
// the map, and the lists and caption after it.

#include <gtest/gtest.h>

#include <QAction>
#include <QtTest/QTest>

#include "model/point.h"
#include "model/polygon.h"
#include "platform/codec.h"
#include "shown_main_window.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/lists/point_list.h"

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
