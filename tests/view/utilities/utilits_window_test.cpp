// The utilities window: its controls and settings, the dispatcher, the run state with Stop and the
// close box, errors, and the macro frame (order, switches, saving, the silent run).

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "common/error.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "controls/frm_status.h"
#include "controls/modal_runner.h"
#include "model/polygon/polygon.h"
#include "model/spatial_util.h"
#include "settings/setting_file.h"
#include "online/rosreestr.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/utilities/frm_utilits.h"
#include "view/utilities/utilits_hooks.h"
#include "view/utilities/utilits_macro.h"

using testing_support::ScopedScriptedUi;

namespace {

const QString kSection = QStringLiteral("Utilits");

QString Stored(const char* key) { return tavXML::GetSettingXML(kSection, QString::fromLatin1(key), QStringLiteral("<none>")); }
void Store(const char* key, const QString& value) { tavXML::SaveSettingXML(kSection, QString::fromLatin1(key), value); }

// A macro text from "code flag" pairs, as stored (¦ between lines).
QString StoredMacro(const QList<std::pair<const char*, const char*>>& rows) {
    QStringList lines;
    for (const auto& [code, flag] : rows) lines << QString::fromLatin1(code) + QLatin1Char('\t') + QString::fromUtf8(flag);
    return Servis::EncodeCR(lines.join(QLatin1Char('\r')));
}

QStringList Codes(const QList<Utilits::MacroRow>& rows) {
    QStringList codes;
    for (const auto& r : rows) codes << r.code;
    return codes;
}

QStringList OnCodes(const QList<Utilits::MacroRow>& rows) {
    QStringList codes;
    for (const auto& r : rows)
        if (r.on) codes << r.code;
    return codes;
}

std::shared_ptr<tavPolygon> AddContour(const QString& name, spatial_test::Pts xy) {
    auto p = spatial_test::Make(name, xy);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

std::shared_ptr<tavPolygon> AddSquare(const QString& name, double x, double y, double side) {
    return AddContour(name, {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}});
}

// The hooks of the main window's commands, recording their calls, for the scope.
struct RecordedHooks {
    RecordedHooks() {
        auto& h = Utilits::hooks();
        h.ToolsOkrugl = [this](bool silent) { calls << QStringLiteral("Okrugl %1").arg(silent); };
        h.ToolsTochkiN_E = [this](bool silent) { calls << QStringLiteral("TochkiN_E %1").arg(silent); };
        h.ToolsAutoNumPolygons = [this](bool silent) { calls << QStringLiteral("AutoNumPolygons %1").arg(silent); };
        h.fgKontur_Update = [this] { calls << QStringLiteral("fgKontur_Update"); };
        Servis::startup().AddUndoHook = [this](quint8 scope, quint8 kind) { calls << QStringLiteral("undo %1 %2").arg(scope).arg(kind); };
    }
    ~RecordedHooks() { Utilits::hooks() = {}; }
    QStringList calls;
};

// Works every remarks window instead of showing it, keeping its text.
struct Remarks {
    Remarks()
        : runner([this](QDialog& d) {
              auto* status = qobject_cast<frmStatus*>(&d);
              texts << (status ? QString::number(status->bytTip) + QLatin1Char(' ') + status->strTextStatus : QString());
          }) {}
    QStringList texts;
    ScopedModalRunner runner;
};

class UtilitsWindow : public ::testing::Test {
protected:
    void TearDown() override { Servis::startup().DoEventsHook = nullptr; }
    testing_support::TempHome home;
};

}  // namespace

// ---- The window and its settings

TEST_F(UtilitsWindow, AnEmptySectionShowsTheDefaults) {
    frmUtilits w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Утилиты"));
    EXPECT_TRUE(w.optAutoNum[0]->isChecked());
    EXPECT_EQ(w.optAutoNum[0]->text(), QStringLiteral("Новые точки"));
    for (QCheckBox* box : {w.chkNaklad, w.chkDist, w.chkUtrPointName, w.chkConstructionPointName})
        EXPECT_FALSE(box->isChecked()) << box->objectName();
    EXPECT_EQ(w.txtDist->text(), QStringLiteral("1"));
    EXPECT_EQ(w.txtLittle->text(), QStringLiteral("10"));

    // Thirteen rows in the default order, each with its button's caption; the default switches.
    const auto rows = w.MacroRows();
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(Utilits::MacroText(rows), Utilits::MacroDefault());
    EXPECT_EQ(OnCodes(rows), QStringList({"0046100", "0046200", "0046300", "0046500", "0046600", "0046700", "0046800"}));
    for (int r = 0; r < 13; ++r) {
        QAbstractButton* b = w.GetControlByTag(rows[r].code);
        ASSERT_NE(b, nullptr) << rows[r].code;
        EXPECT_EQ(w.fgMacro->item(r, 0)->text(), b->text());
    }
    EXPECT_EQ(w.GetControlByTag(QStringLiteral("0047000"))->objectName(), QStringLiteral("cmdDeleteDouble"));
    EXPECT_EQ(w.fgMacro->item(0, 0)->text(), QStringLiteral("Округление координат"));
    EXPECT_EQ(w.GetControlByTag(QString()), nullptr);
    // The online check waits for the registry client.
    EXPECT_FALSE(w.cmdOnline->isEnabled());
    // Loading writes nothing.
    EXPECT_EQ(Stored("AutoNum"), QStringLiteral("<none>"));
}

TEST_F(UtilitsWindow, EachControlWritesItsKeyAtOnceAndTheNextOpeningShowsIt) {
    {
        frmUtilits w;
        w.Form_Load();
        w.optAutoNum[2]->click();
        EXPECT_EQ(Stored("AutoNum"), QStringLiteral("2"));
        EXPECT_EQ(w.optAutoNum[2]->text(), QStringLiteral("Все точки (раздельная)"));
        w.chkNaklad->click();
        w.chkDist->click();
        w.chkConstructionPointName->click();
        w.chkConstructionPointName->click();
        EXPECT_EQ(Stored("Naklad"), QStringLiteral("1"));
        EXPECT_EQ(Stored("DistanceDelete"), QStringLiteral("1"));
        EXPECT_EQ(Stored("ConstructionPointName"), QStringLiteral("0"));
        EXPECT_EQ(Stored("UtrPointName"), QStringLiteral("<none>"));
        // A field is stored when it loses the focus.
        w.txtDist->setText(QStringLiteral("5"));
        EXPECT_EQ(Stored("Distance"), QStringLiteral("<none>"));
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w.txtDist, &out);
        w.txtLittle->setText(QStringLiteral("2,5"));
        QCoreApplication::sendEvent(w.txtLittle, &out);
        EXPECT_EQ(Stored("Distance"), QStringLiteral("5"));
        EXPECT_EQ(Stored("Little"), QStringLiteral("2,5"));
    }
    frmUtilits again;
    again.Form_Load();
    EXPECT_TRUE(again.optAutoNum[2]->isChecked());
    EXPECT_TRUE(again.chkNaklad->isChecked());
    EXPECT_TRUE(again.chkDist->isChecked());
    EXPECT_FALSE(again.chkConstructionPointName->isChecked());
    EXPECT_EQ(again.txtDist->text(), QStringLiteral("5"));
    EXPECT_EQ(again.txtLittle->text(), QStringLiteral("2,5"));
    // The options the operations get are the controls'.
    const auto o = again.CurrentOptions();
    EXPECT_EQ(o.bytAutoNum, 2);
    EXPECT_TRUE(o.blnNaklad);
    EXPECT_DOUBLE_EQ(o.dblDistance, 5);
    EXPECT_DOUBLE_EQ(o.dblLittle, 2.5);
}

// A bad stored value takes its default; the keys after it and the macro are still read.
TEST_F(UtilitsWindow, ABadStoredValueTakesItsDefaultAndTheRestStillLoads) {
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {{"AutoNum", "7"}, {"AutoNum", "два"}, {"Naklad", "может быть"}, {"DistanceDelete", "x1"},
                 {"Distance", "abc"}, {"Little", "десять"}};
    for (const auto& c : cases) {
        Store("AutoNum", QStringLiteral("1"));
        Store("Naklad", QStringLiteral("1"));
        Store("DistanceDelete", QStringLiteral("1"));
        Store("Distance", QStringLiteral("3"));
        Store("Little", QStringLiteral("20"));
        Store("Macro", StoredMacro({{"0046800", "1"}}));
        Store(c.key, QString::fromUtf8(c.value));
        const QString key = QString::fromLatin1(c.key);
        ScopedScriptedUi ui;  // no message
        frmUtilits w;
        w.Form_Load();
        EXPECT_EQ(w.optAutoNum[key == "AutoNum" ? 0 : 1]->isChecked(), true) << c.key << c.value;
        EXPECT_EQ(w.chkNaklad->isChecked(), key != "Naklad") << c.key;
        EXPECT_EQ(w.chkDist->isChecked(), key != "DistanceDelete") << c.key;
        EXPECT_EQ(w.txtDist->text(), key == "Distance" ? QStringLiteral("1") : QStringLiteral("3")) << c.key;
        EXPECT_EQ(w.txtLittle->text(), key == "Little" ? QStringLiteral("10") : QStringLiteral("20")) << c.key;
        EXPECT_EQ(w.MacroRows().value(0).code, QStringLiteral("0046800")) << c.key;
        EXPECT_TRUE(w.MacroRows().value(0).on) << c.key;
    }
}

// ---- The dispatcher

TEST_F(UtilitsWindow, ATextThatIsNoCodeChangesAndReportsNothing) {
    RecordedHooks hooks;
    Remarks remarks;
    AddContour(QStringLiteral("A"), {{0, 0}, {10, 10}, {10, 0}, {0, 10}});  // a bow-tie
    frmUtilits w;
    w.Form_Load();
    ScopedScriptedUi ui;  // no question, no message
    for (const char* text : {"", "0046601", " 0046600", "46600", "0046600 ", "Поиск", "0047101"}) {
        EXPECT_TRUE(w.RunUtilit(QString::fromUtf8(text), false)) << text;
        EXPECT_TRUE(w.lblStatus->text().isEmpty()) << text;
    }
    EXPECT_TRUE(hooks.calls.isEmpty()) << hooks.calls.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(remarks.texts.isEmpty());
    EXPECT_EQ(Servis::project().collPolygons.Count(), 1);
    EXPECT_FALSE(w.IsBusy());
}

TEST_F(UtilitsWindow, TheMainWindowsCommandsRunWithTheSilentFlag) {
    RecordedHooks hooks;
    frmUtilits w;
    w.Form_Load();
    for (const bool silent : {false, true}) {
        for (const char* code : {"0046100", "0046200", "0046400"}) w.RunUtilit(QString::fromLatin1(code), silent);
    }
    EXPECT_EQ(hooks.calls, QStringList({"Okrugl 0", "TochkiN_E 0", "AutoNumPolygons 0", "Okrugl 1", "TochkiN_E 1",
                                        "AutoNumPolygons 1"}));
    // The point numbering asks unless silent.
    AddSquare(QStringLiteral("A"), 0, 0, 10);
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Заменить имена точек на сквозную нумерацию?"), platform::vbNo);
        w.RunUtilit(QStringLiteral("0046300"), false);
    }
    ScopedScriptedUi ui;  // silent: no question
    w.RunUtilit(QStringLiteral("0046300"), true);
}

// ---- The run state, Stop, the close box, errors

TEST_F(UtilitsWindow, StopDuringTheCrossingSearchShowsTheRemarksFoundSoFar) {
    Remarks remarks;
    AddSquare(QStringLiteral("A"), 100, 100, 10);
    AddSquare(QStringLiteral("B"), 105, 105, 10);
    AddSquare(QStringLiteral("C"), 200, 200, 10);
    AddSquare(QStringLiteral("D"), 205, 205, 10);
    AddSquare(QStringLiteral("E"), 300, 300, 10);
    AddSquare(QStringLiteral("F"), 305, 305, 10);
    frmUtilits w;
    w.Form_Load();
    // Stop is pressed while the pair C, D is examined.
    QString stopAt = QStringLiteral("'C'");
    bool refused = false;
    Servis::startup().DoEventsHook = [&] {
        if (stopAt.isEmpty() || !w.lblStatus->text().contains(stopAt)) return;
        stopAt.clear();
        // While the search runs: Stop in the panel's place, the macro frame and a second start refused.
        EXPECT_TRUE(w.cmdStop->isVisibleTo(&w));
        EXPECT_FALSE(w.picFrame->isVisibleTo(&w));
        EXPECT_FALSE(w.Frame2->isEnabled());
        refused = !w.RunUtilit(QStringLiteral("0046600"), false);
        w.cmdMacroRun_Click();  // asks nothing
        w.cmdStop->click();
    };
    ScopedScriptedUi ui;
    w.RunUtilit(QStringLiteral("0046700"), false);
    EXPECT_TRUE(stopAt.isEmpty());
    EXPECT_TRUE(refused);
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Поиск прерван"));
    ASSERT_EQ(remarks.texts.size(), 1);
    EXPECT_TRUE(remarks.texts[0].startsWith(QStringLiteral("1 "))) << remarks.texts[0];
    EXPECT_TRUE(remarks.texts[0].contains(QLatin1Char('A')));
    EXPECT_FALSE(remarks.texts[0].contains(QLatin1Char('E'))) << remarks.texts[0];
    // Idle again, the flag clear for the next long loop.
    EXPECT_TRUE(w.picFrame->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdStop->isVisibleTo(&w));
    EXPECT_TRUE(w.Frame2->isEnabled());
    EXPECT_TRUE(w.picFrame->isEnabled());
    EXPECT_FALSE(Servis::startup().blnStop);

    // Stopped before anything was found.
    Servis::startup().DoEventsHook = [&] { w.cmdStop_Click(); };
    w.RunUtilit(QStringLiteral("0046700"), false);
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Поиск прерван. Пересечения не найдены"));
    EXPECT_EQ(remarks.texts.size(), 1);
    // Without Stop the search goes through all three pairs.
    Servis::startup().DoEventsHook = nullptr;
    w.RunUtilit(QStringLiteral("0046700"), false);
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Поиск закончен"));
    ASSERT_EQ(remarks.texts.size(), 2);
    EXPECT_TRUE(remarks.texts[1].contains(QLatin1Char('E')));
}

TEST_F(UtilitsWindow, EveryWayOutOfAnOperationLeavesTheWindowIdle) {
    AddSquare(QStringLiteral("A"), 0, 0, 10);
    AddSquare(QStringLiteral("B"), 5, 5, 10);
    struct Case {
        const char* code;
        bool inLoop;  // the error comes from inside the search's loop, else from the main window's command
    } cases[] = {{"0046600", true}, {"0046700", true}, {"0046800", true}, {"0046100", false}};
    for (const auto& c : cases) {
        Remarks remarks;
        frmUtilits w;
        w.Form_Load();
        const auto fail = [] { throw AppError(5, QStringLiteral("Сбой проверки")); };
        if (c.inLoop)
            Servis::startup().DoEventsHook = fail;
        else
            Utilits::hooks().ToolsOkrugl = [fail](bool) { fail(); };
        {
            ScopedScriptedUi ui;
            ui->ExpectMessage(QStringLiteral("Сбой проверки"));
            w.RunUtilit(QString::fromLatin1(c.code), false);
            ASSERT_EQ(ui->shown().size(), 1) << c.code;
            EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Сбой проверки")) << c.code;
        }
        Servis::startup().DoEventsHook = nullptr;
        Utilits::hooks() = {};
        EXPECT_TRUE(w.picFrame->isVisibleTo(&w)) << c.code;
        EXPECT_FALSE(w.cmdStop->isVisibleTo(&w)) << c.code;
        EXPECT_TRUE(w.Frame2->isEnabled()) << c.code;
        EXPECT_TRUE(w.picFrame->isEnabled()) << c.code;
        EXPECT_FALSE(w.IsBusy()) << c.code;
        EXPECT_FALSE(Servis::startup().blnStop) << c.code;
        EXPECT_TRUE(remarks.texts.isEmpty()) << c.code;
        // The next start runs.
        w.RunUtilit(QStringLiteral("0046700"), false);
        EXPECT_EQ(remarks.texts.size(), 1) << c.code;
    }
}

TEST_F(UtilitsWindow, TheCloseBoxStopsTheRunAndClosesAfterTheLoopHasLeft) {
    Remarks remarks;
    AddSquare(QStringLiteral("A"), 0, 0, 10);
    AddSquare(QStringLiteral("B"), 5, 5, 10);
    AddSquare(QStringLiteral("C"), 100, 0, 10);
    frmUtilits w;
    w.Form_Load();
    w.show();
    bool openDuringLoop = false;
    Servis::startup().DoEventsHook = [&] {
        w.close();
        openDuringLoop = w.isVisible();
    };
    ScopedScriptedUi ui;
    w.RunUtilit(QStringLiteral("0046600"), false);
    EXPECT_TRUE(openDuringLoop);
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Поиск прерван. Самопересечения не найдены"));
    Servis::startup().DoEventsHook = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(Servis::startup().blnStop);
}

TEST_F(UtilitsWindow, TheExportCheckRunsBothSearchesAndCloses) {
    Remarks remarks;
    AddContour(QStringLiteral("Бант"), {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    AddSquare(QStringLiteral("A"), 100, 100, 10);
    AddSquare(QStringLiteral("B"), 105, 105, 10);
    frmUtilits w;
    w.Form_Load();
    w.bytStatus = 1;
    ScopedScriptedUi ui;  // asks nothing
    w.show();
    QTRY_VERIFY(!w.isVisible());
    EXPECT_EQ(w.bytStatus, 0);
    ASSERT_EQ(remarks.texts.size(), 2);
    EXPECT_TRUE(remarks.texts[0].contains(QStringLiteral("Бант"))) << remarks.texts[0];
    EXPECT_TRUE(remarks.texts[1].contains(QLatin1Char('A'))) << remarks.texts[1];
}

// ---- The macro

TEST_F(UtilitsWindow, AStoredMacroIsReadRowByRow) {
    struct Case {
        const char* what;
        QString stored;
        QStringList first;  // the rows read from the text, in order
        QStringList on;
    } cases[] = {
        {"without the removal of outlying contours",
         StoredMacro({{"0046100", "1"}, {"0046200", "0"}, {"0047200", "0"}, {"0046300", "1"}, {"0047000", "0"},
                      {"0046400", "0"}, {"0046500", "1"}, {"0046900", "0"}, {"0046600", "1"}, {"0046700", "1"},
                      {"0046800", "1"}, {"0047100", "0"}}),
         {"0046100", "0046200", "0047200", "0046300", "0047000", "0046400", "0046500", "0046900", "0046600", "0046700",
          "0046800", "0047100", "0047300"},
         {"0046100", "0046300", "0046500", "0046600", "0046700", "0046800"}},
        {"an unknown code and garbage between known ones",
         StoredMacro({{"мусор", ""}, {"9999999", "1"}, {"0046700", "2"}, {"0046700", "0"}, {"0046600", "да"},
                      {"", "1"}, {"0046800", "0,5"}}),
         {"0046700", "0046600", "0046800"},
         {"0046700", "0046800"}},
        {"an empty text", QString(), {}, {}},
        {"garbage alone", QStringLiteral("¦¦\t\t¦abc\tdef¦\u0001"), {}, {}},
    };
    const QStringList buttonOrder = {"0046100", "0046200", "0046300", "0046400", "0046500", "0046600", "0046700",
                                     "0046800", "0046900", "0047000", "0047100", "0047200", "0047300"};
    for (const auto& c : cases) {
        Store("Macro", c.stored);
        ScopedScriptedUi ui;  // no message
        frmUtilits w;
        w.Form_Load();
        const auto rows = w.MacroRows();
        // Every operation once: those the text lists first, the missing ones after, switched off.
        QStringList expected = c.first;
        for (const QString& code : buttonOrder)
            if (!expected.contains(code)) expected << code;
        EXPECT_EQ(Codes(rows), expected) << c.what;
        EXPECT_EQ(OnCodes(rows), c.on) << c.what;
        // Saving writes all thirteen, "¦" between them.
        w.cmdMacroSave_Click();
        const QString saved = Stored("Macro");
        EXPECT_FALSE(saved.contains(QLatin1Char('\r'))) << c.what;
        EXPECT_EQ(Servis::DecodeCR(saved), Utilits::MacroText(rows)) << c.what;
        EXPECT_EQ(saved.count(QChar(0x00A6)), 12) << c.what;
    }
}

TEST_F(UtilitsWindow, ReorderedRowsAndSwitchesComeBackSaved) {
    frmUtilits w;
    w.Form_Load();
    w.resize(900, 700);
    w.show();
    QTableWidget* g = w.fgMacro;
    const QStringList start = Codes(w.MacroRows());
    const auto select = [g](std::initializer_list<int> rows) {
        g->clearSelection();
        for (int r : rows) g->selectionModel()->select(g->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Row 0 selected, or the last row: nothing moves.
    select({0, 5});
    w.cmdMacroUp_Click();
    select({5, 12});
    w.cmdMacroDown_Click();
    EXPECT_EQ(Codes(w.MacroRows()), start);
    // Rows 3 and 4 move up together, keeping their order, and stay selected.
    select({3, 4});
    w.cmdMacroUp_Click();
    QStringList expected = start;
    expected.move(2, 4);
    EXPECT_EQ(Codes(w.MacroRows()), expected);
    w.cmdMacroUp_Click();
    expected.move(1, 3);
    EXPECT_EQ(Codes(w.MacroRows()), expected);
    // And down again, twice.
    w.cmdMacroDown_Click();
    w.cmdMacroDown_Click();
    EXPECT_EQ(Codes(w.MacroRows()), start);
    select({0});
    w.cmdMacroDown_Click();
    expected = start;
    expected.move(0, 1);
    EXPECT_EQ(Codes(w.MacroRows()), expected);

    // A left click on a box toggles it; a click on the caption does not.
    const auto click = [g](int row, int column, Qt::MouseButton button) {
        QTest::mouseClick(g->viewport(), button, {}, g->visualRect(g->model()->index(row, column)).center());
    };
    const bool row2 = w.MacroRows()[2].on;
    click(2, 0, Qt::LeftButton);
    EXPECT_EQ(w.MacroRows()[2].on, row2);
    click(2, 1, Qt::LeftButton);
    EXPECT_EQ(w.MacroRows()[2].on, !row2);
    click(2, 1, Qt::LeftButton);
    EXPECT_EQ(w.MacroRows()[2].on, row2);
    // Switch row 12 (the online check, off) on; then a right click over rows 9 to 11 sets them all on.
    click(12, 1, Qt::LeftButton);
    ASSERT_TRUE(w.MacroRows()[12].on);
    select({9, 10, 11});
    click(10, 1, Qt::RightButton);
    const auto rows = w.MacroRows();
    for (int r : {9, 10, 11, 12}) EXPECT_TRUE(rows[r].on) << r;

    w.cmdMacroSave_Click();
    w.close();
    frmUtilits again;
    again.Form_Load();
    EXPECT_EQ(Utilits::MacroText(again.MacroRows()), Utilits::MacroText(rows));
}

TEST_F(UtilitsWindow, TheMacroRunsTheSwitchedOnRowsWithoutTheirQuestions) {
    RecordedHooks hooks;
    Remarks remarks;
    AddContour(QStringLiteral("Бант"), {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    AddSquare(QStringLiteral("A"), 100, 100, 10);
    AddSquare(QStringLiteral("B"), 105, 105, 10);
    Store("Macro", StoredMacro({{"0046700", "1"}, {"0046100", "1"}, {"0046200", "0"}, {"0046300", "1"},
                                {"0046600", "1"}, {"0046800", "1"}, {"0047000", "1"}}));
    frmUtilits w;
    w.Form_Load();
    // No: nothing runs.
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Запустить выбранные утилиты в установленном порядке?"), platform::vbNo);
        w.cmdMacroRun_Click();
    }
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_TRUE(remarks.texts.isEmpty());

    Servis::startup().DoEventsHook = [&] { EXPECT_FALSE(w.Frame2->isEnabled()); };
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Запустить выбранные утилиты в установленном порядке?"), platform::vbYes);
    w.cmdMacroRun_Click();
    EXPECT_EQ(ui->shown().size(), 1);  // only the question
    // The crossing search first, then the rounding; the point numbering and the removal of
    // duplicates (nothing to remove) ask nothing; the two searches that found something show
    // their remarks, in order.
    EXPECT_EQ(hooks.calls.value(0), QStringLiteral("Okrugl 1"));
    EXPECT_FALSE(hooks.calls.join(QLatin1Char(';')).contains(QStringLiteral("TochkiN_E")));
    ASSERT_EQ(remarks.texts.size(), 2);
    EXPECT_TRUE(remarks.texts[0].contains(QLatin1Char('A'))) << remarks.texts[0];
    EXPECT_TRUE(remarks.texts[1].contains(QStringLiteral("Бант"))) << remarks.texts[1];
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Не найдены дубликаты контуров"));
    EXPECT_TRUE(w.Frame2->isEnabled());
    EXPECT_FALSE(w.IsBusy());
}

// ---- The online check

// "Проверка Онлайн" on the registry client: the status line while it runs and after a clean,
// a stopped and a remarked run.
TEST_F(UtilitsWindow, TheOnlineCheckReportsHowItEnded) {
    testing_support::ScopedScriptedRosreestr fake;
    auto& s = *fake.script;
    testing_support::UseWGS(true);
    auto& p = Servis::project();
    p.bytVidRabot = 8;
    testing_support::AddKnownParcels(s, {QStringLiteral("50:01:0010203:5"), QStringLiteral("50:01:0010203:6")});
    QStringList shown;
    const auto previous = online::SetStatusWindow([&shown](const QString& text) { shown << text; });
    frmUtilits w;
    w.Form_Load();
    ASSERT_TRUE(w.cmdOnline->isEnabled());
    QString during;
    s.onQuery = [&](tavRosreestr&) {
        if (during.isEmpty()) during = w.lblStatus->text() + QLatin1Char('|') + QString::number(w.cmdStop->isVisibleTo(&w));
    };
    w.cmdOnline->click();
    EXPECT_EQ(during, QStringLiteral("Проверка кварталов контура \"50:01:0010203:5\"|1"));
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Онлайн-проверка проекта завершена. Ошибок не обнаружено"));
    EXPECT_FALSE(w.cmdStop->isVisibleTo(&w));

    // Stopped during the first parcel: the second is not reached.
    s.onQuery = nullptr;
    s.onLookup = [&](tavRosreestr&) { w.cmdStop->click(); };
    s.asked.clear();
    w.cmdOnline->click();
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Онлайн-проверка проекта прервана. Ошибок не обнаружено"));
    EXPECT_FALSE(s.asked.contains(QStringLiteral("50:01:0010203:6")));

    s.onLookup = nullptr;
    s.records.erase(QStringLiteral("50:1:10203:6"));
    w.cmdOnline->click();
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Онлайн-проверка проекта завершена. Найдены ошибки"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("Не удалось найти сведения о кадастровом номере земельного участка \"50:01:0010203:6\"")));
    online::SetStatusWindow(previous);
    tavCoordinatesConvert::ResetState();
}
