// Text lists held in program-wide values (2, 6, 7-14, 21, 22, 34, 45) and the sheet counts of
// the document contents (26, 31).

#include <gtest/gtest.h>

#include <QTest>

#include "common/formulas.h"
#include "common/project_state.h"
#include "common/setting_defaults.h"
#include "common/state.h"
#include "support/scripted_ui.h"
#include "reflists_test_support.h"

using testing_support::ScopedScriptedUi;

TEST(TextLists, LandCategoriesFromTheDefaultsAreStoredWithAWarning) {
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Внимание! Для сохранения целостности данных внесите подобные изменения во все "
                                     "компьютеры, использующие программу."));
    frmGrid w;
    OpenKind(w, 6, [](frmGrid& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Категориии земель"));
        EXPECT_EQ(f.tavFG->Clip2(), Servis::DefaultKatZemli());
        EXPECT_EQ(f.tavFG->ColWidth(4), 0);  // the coordinate system is kept but not shown
        f.cmdPrinat->click();
    });
    EXPECT_EQ(Servis::settings().strKatZemli, Servis::DefaultKatZemli());
    EXPECT_EQ(Servis::settings().arrKatZemli.Rows(), 10);
    EXPECT_EQ(ui->pending(), 0);

    // Unchanged: neither rebuilt nor warned (the table keeps a marker the rebuild would lose).
    Servis::settings().arrKatZemli(0, 0) = QStringLiteral("не перестроено");
    OpenKind(w, 6, [](frmGrid& f) { f.cmdPrinat->click(); });
    EXPECT_EQ(Servis::settings().arrKatZemli(0, 0), QStringLiteral("не перестроено"));
}

TEST(TextLists, LimitSizesKeepTheHiddenShortNameAndDefaultsNeedOk) {
    Servis::settings().strLimMinMax = QStringLiteral("Для ИЖС\tИЖС\t400\t1500");
    frmGrid w;
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("значение 'много' не подходит для данного поля"));
        OpenKind(w, 2, [](frmGrid& f) {
            EXPECT_EQ(f.tavFG->ColWidth(2), 0);
            f.tavFG->SelectRow(1, 3);  // letters in the minimum area are refused by the grid
            f.tavFG->FGEdit(32);
            f.tavFG->txtEdit()->setText(QStringLiteral("много"));
            QTest::keyClick(f.tavFG->txtEdit(), Qt::Key_Return);
            EXPECT_EQ(f.tavFG->TextMatrix(1, 3), QStringLiteral("400"));
            f.tavFG->TextMatrix(1, 3, QStringLiteral("600"));
            f.cmdPrinat->click();
        });
    }
    EXPECT_EQ(Servis::settings().strLimMinMax, QStringLiteral("Для ИЖС\tИЖС\t600\t1500"));

    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Восстановить настройки?"), platform::vbNo);
    ui->ExpectMessage(QStringLiteral("Восстановить настройки?"), platform::vbYes);
    OpenKind(w, 2, [](frmGrid& f) {
        EXPECT_TRUE(f.cmdDefault->isVisible());
        f.cmdDefault->click();
        EXPECT_EQ(f.tavFG->Clip2(), QStringLiteral("Для ИЖС\tИЖС\t600\t1500"));
        f.cmdDefault->click();
        EXPECT_EQ(f.tavFG->Clip2(), Servis::DefaultLimMinMax());
        f.cmdClose->click();
    });
    EXPECT_EQ(Servis::settings().strLimMinMax, QStringLiteral("Для ИЖС\tИЖС\t600\t1500"));
}

TEST(TextLists, EachListGoesBackWhereItCameFrom) {
    struct Case {
        quint8 kind;
        std::function<QString&()> value;
        QString whenEmpty;  // what an empty value shows
    };
    auto& l = Servis::refLists();
    const Case cases[] = {
        {9, [&l]() -> QString& { return l.arrSmegList[2]; }, QString()},
        {21, [&l]() -> QString& { return l.strListMZ2; }, Servis::DefaultListMZ()},
        {22, [&l]() -> QString& { return l.strListGran; }, Servis::DefaultListGran()},
        {34, []() -> QString& { return Servis::settings().strSKPformulaValue; }, QString()},
        {45, [&l]() -> QString& { return l.strListH; }, Servis::DefaultListH()},
    };
    auto typed = [](quint8 kind) {
        return kind == 34 ? QStringLiteral("первая\t1\rвторая\t2") : QStringLiteral("первая\rвторая");
    };
    frmGrid w;
    for (const Case& c : cases) {
        c.value().clear();
        OpenKind(w, c.kind, [&](frmGrid& f) {
            EXPECT_EQ(f.tavFG->Clip2(), c.whenEmpty) << int(c.kind);
            f.tavFG->Clip(typed(c.kind));
            f.cmdPrinat->click();
        });
        EXPECT_EQ(c.value(), typed(c.kind)) << int(c.kind);
    }
    // The accuracy formulas are what the formula lists offer afterwards.
    EXPECT_EQ(Servis::GetSKPFormulaNames().values(), (QList<QString>{"-", "первая", "вторая"}));
}

TEST(TextLists, BoundaryMarksKeepTheEngineersListInEveryProjectType) {
    for (quint8 type : {0, 1, 2, 3, 4}) {
        Servis::project().bytProjectType = type;
        Servis::refLists().strListMZ2 = QStringLiteral("свой знак");
        frmGrid w;
        OpenKind(w, 21, [](frmGrid& f) {
            EXPECT_EQ(f.tavFG->Clip2(), QStringLiteral("свой знак"));
            f.tavFG->Clip(QStringLiteral("свой знак\rещё знак"));
            f.cmdPrinat->click();
        });
        EXPECT_EQ(Servis::refLists().strListMZ2, QStringLiteral("свой знак\rещё знак")) << int(type);
    }
}

TEST(TextLists, ContentsStoreTheSheetCountsAndSayTheDocumentIsNotMade) {
    struct Case {
        quint8 kind;
        QString Servis::Project::*counts;
        QString firstTitle;
    };
    const Case cases[] = {
        {26, &Servis::Project::strRazdelPM, QStringLiteral("Титульный лист")},
        {31, &Servis::Project::strRazdelKP, QStringLiteral("Титульный лист")},
    };
    for (const Case& c : cases) {
        Servis::project().*c.counts = c.kind == 26 ? Servis::DefaultRazdelPM() : Servis::DefaultRazdelKP();
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("документ не создан"));
        frmGrid w;
        OpenKind(w, c.kind, [&](frmGrid& f) {
            EXPECT_EQ(f.cmdPrinat->text(), QStringLiteral("Сформировать"));
            EXPECT_EQ(f.tavFG->TextMatrix(1, 0), c.firstTitle);
            EXPECT_EQ(f.tavFG->TextMatrix(1, 1), c.kind == 26 ? QStringLiteral("1") : QStringLiteral("3"));
            const int rows = f.tavFG->Rows();
            f.tavFG->Row(rows - 1);
            f.tavFG->Remove();  // fixed rows: nothing is removed
            EXPECT_EQ(f.tavFG->Rows(), rows);
            f.tavFG->TextMatrix(3, 1, QStringLiteral("0"));
            f.cmdPrinat->click();
        });
        EXPECT_EQ((Servis::project().*c.counts).split(u'\r').at(2), QStringLiteral("0")) << int(c.kind);
        EXPECT_EQ(ui->pending(), 0);
    }
}

TEST(TextLists, ABoundaryDescriptionHasNoContentsList) {
    Servis::project().bytProjectType = 3;
    Servis::project().blnIsMapPlan = false;  // a boundary description
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("документ не создан"));
    ScopedModalRunner runner([](QDialog& d) { d.reject(); });
    frmGrid::ShowContents(31);
    EXPECT_EQ(runner.shown, 0);
    EXPECT_EQ(ui->pending(), 0);
}
