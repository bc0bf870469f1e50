// Typed cells of the grid: tavGrid2's lists and check cells, the date cell's calendar, file cells
// (stored form, colours, dialog, opening, dropped files) and the list column's drop-down size.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <memory>

#include "common/project_state.h"
#include "common/state.h"
#include "controls/frm_cal.h"
#include "controls/grid/grid_control.h"
#include "grid_test_support.h"
#include "modal_runner.h"
#include "platform/environment.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using testing_support::ScopedScriptedUi;
using testing_support::TempHome;
using testing_support::ViewerSpy;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QPoint CellCentre(GridControl& g, int row, int col) {
    return g.fg()->visualRect(g.model()->indexOf(row, col)).center();
}

void ClickCell(GridControl& g, int row, int col, Qt::MouseButton button) {
    QTest::mouseClick(g.fg()->viewport(), button, {}, CellCentre(g, row, col));
}

GridCboList Items(std::initializer_list<QString> items) {
    return std::make_shared<OrderedCollection<QString>>(items);
}

QColor Fore(GridControl& g, int row, int col) { return g.model()->row(row).styles.value(col).fore; }

// A project job/plan.tv3 in a temporary folder with job/scan/.
struct ProjectFolder {
    TempHome home;
    QString job;
    ProjectFolder() {
        job = home.file(QStringLiteral("job"));
        QDir().mkpath(job + QStringLiteral("/scan"));
        testing_support::WriteBytes(job + QStringLiteral("/plan.tv3"), "x");
        Servis::project().strInitDir = job + QStringLiteral("/plan.tv3");
    }
    QString file(const QString& relative, const QByteArray& bytes = "x") const {
        const QString path = job + u'/' + relative;
        testing_support::WriteBytes(path, bytes);
        return path;
    }
};

}  // namespace

TEST(GridLists, Grid2OffersItsColumnListTypedOrPickOnly) {
    for (bool typed : {true, false}) {
        tavGrid2 g;
        g.resize(500, 200);
        g.show();
        g.Clip(QStringLiteral("x\tb"));
        g.FormatColumn(2, 2);
        const GridCboList items = Items({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        g.CollCboListUpdate(QStringLiteral("2"), items, 0, typed);
        EXPECT_EQ(g.model()->column(2).comboList, typed ? QStringLiteral("||a|b|c") : QStringLiteral("a|b|c"));
        g.SelectRow(1, 2);
        g.FGEdit(32);
        auto* combo = g.fg()->viewport()->findChild<QComboBox*>(QStringLiteral("cboList"));
        ASSERT_TRUE(combo) << typed;
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("a"));
        EXPECT_EQ(combo->isEditable(), typed);
        EXPECT_EQ(combo->currentText(), QStringLiteral("b")) << "the editor opens on the cell's item";
    }
}

TEST(GridLists, Grid2CodedItemsShowTheirTextAndStoreTheirCode) {
    tavGrid2 g;
    g.resize(500, 200);
    g.show();
    g.Clip(QStringLiteral("x\t2"));
    g.FormatColumn(2, 2);
    g.CollCboListUpdate(QStringLiteral("2"), Items({S("#1;Один"), S("#2;Два")}), 0, false, true);
    EXPECT_EQ(g.model()->column(2).alignment, 4) << "a list with pictures is centred";
    EXPECT_EQ(g.model()->data(g.model()->indexOf(1, 2), Qt::DisplayRole).toString(), S("Два"));
    // Beside the text, the sign of the code; the plain column shows none.
    const auto picture = [&](int col) { return g.model()->data(g.model()->indexOf(1, col), Qt::DecorationRole); };
    EXPECT_EQ(picture(2).value<QImage>(), grid::ImageListUZ(2));
    EXPECT_FALSE(picture(1).isValid());
    g.SelectRow(1, 2);
    g.FGEdit(32);
    auto* combo = g.fg()->viewport()->findChild<QComboBox*>(QStringLiteral("cboList"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->currentText(), S("Два"));
    EXPECT_FALSE(combo->itemIcon(0).isNull());
    combo->setCurrentIndex(0);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("1"));
    EXPECT_EQ(picture(2).value<QImage>(), grid::ImageListUZ(1));
}

// The drop-down of a narrow cell is as wide as its longest item, so that no item is cut in the
// middle; never wider than the screen. The lists are opened in a style that opens a list as wide
// as its box, as desktop themes do (Fusion widens a list that cannot be typed into by itself).
TEST(GridLists, TheDropDownIsAsWideAsItsLongestItem) {
    const QString longest = S("территория общего пользования");
    const std::unique_ptr<QStyle> boxWide(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(boxWide);
    const auto wideEnough = [&](QComboBox* combo) {
        combo->setStyle(boxWide.get());
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        const int needed = view->fontMetrics().horizontalAdvance(longest);
        // The pop-up the engineer sees, not its viewport, which keeps an earlier size.
        EXPECT_GE(view->window()->width(), needed);
        EXPECT_LE(view->window()->width(), combo->screen()->availableGeometry().width());
        combo->hidePopup();
        combo->setStyle(nullptr);
    };
    tavGrid2 g;
    g.resize(500, 200);
    g.show();
    g.Clip(QStringLiteral("x\tb"));
    g.FormatColumn(2, 2);
    g.ColWidth(2, 40);
    g.CollCboListUpdate(QStringLiteral("2"), Items({S("не обнаружен"), longest}), 0, false);
    g.SelectRow(1, 2);
    g.FGEdit(32);
    auto* combo = g.fg()->viewport()->findChild<QComboBox*>(QStringLiteral("cboList"));
    ASSERT_TRUE(combo);
    wideEnough(combo);

    // The plain grid fills its list for the current column.
    tavGrid plain;
    plain.resize(300, 200);
    plain.show();
    plain.Clip(QStringLiteral("x\tb"));
    ClickCell(plain, 1, 2, Qt::LeftButton);
    ASSERT_EQ(plain.Col(), 2);
    plain.CollCboListUpdate(QStringLiteral("2"), Items({S("не обнаружен"), longest}), 0);
    ASSERT_EQ(plain.cboEdit()->count(), 2);
    plain.cboEdit()->resize(40, plain.cboEdit()->height());
    wideEnough(plain.cboEdit());
}

TEST(GridLists, ColSelValueWritesEverySelectedRowAndResizeSizesTheDropDown) {
    tavGrid g;
    g.Clip(QStringLiteral("1\ta\r2\tb\r3\tc\r4\td\r5\te\r6\tf"));
    g.Row(5);
    g.RowSel(3);
    g.ColSelValue(2, QStringLiteral("v"));
    EXPECT_EQ(g.Clip2(), QStringLiteral("1\ta\r2\tb\r3\tv\r4\tv\r5\tv\r6\tf"));

    const GridCboList items = Items({QStringLiteral("a"), QStringLiteral("b")});
    const int standard = g.cboEdit()->maxVisibleItems();
    g.CollCboListUpdate(QStringLiteral("2"), items, 8);
    EXPECT_EQ(g.cboEdit()->maxVisibleItems(), standard);
    g.CollCboListUpdate(QStringLiteral("2"), items, 15);
    EXPECT_EQ(g.cboEdit()->maxVisibleItems(), 15);
}

TEST(GridChecks, Grid2LeftReleaseTurnsTheCellOverAndRightReleaseSetsTheSelectedRows) {
    tavGrid2 g;
    g.resize(500, 300);
    g.show();
    g.Clip(QStringLiteral("a\tFalse\rb\tFalse\rc\tTrue"));
    g.FormatColumn(2, 4);
    GridEventLog log(g);
    ClickCell(g, 1, 2, Qt::LeftButton);
    EXPECT_TRUE(g.TextMatrixBoolean(1, 2));
    ClickCell(g, 1, 2, Qt::LeftButton);
    EXPECT_FALSE(g.TextMatrixBoolean(1, 2));
    ClickCell(g, 3, 2, Qt::LeftButton);  // read True: turned off
    EXPECT_FALSE(g.TextMatrixBoolean(3, 2));
    EXPECT_EQ(log.events.count(QStringLiteral("LostFocusMy")), 3);

    // The right button sets the column of every selected row from the value last read (True).
    g.Row(1);
    g.RowSel(3);
    ClickCell(g, 2, 2, Qt::RightButton);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.RowSel(), 3) << "the right button keeps the selection";
    EXPECT_EQ(g.Clip2(), QStringLiteral("a\tFalse\rb\tFalse\rc\tFalse"));
    EXPECT_EQ(log.events.count(QStringLiteral("LostFocusMy")), 4);

    // A left release over a selection of several rows changes nothing.
    ClickCell(g, 2, 1, Qt::LeftButton);
    g.RowSel(3);
    QTest::mouseRelease(g.fg()->viewport(), Qt::LeftButton, {}, CellCentre(g, 2, 2));
    EXPECT_EQ(g.Clip2(), QStringLiteral("a\tFalse\rb\tFalse\rc\tFalse"));
}

// The first click on another row's check cell ticks that row, not the row current before it; in
// tavGrid leaving an empty row above removes it and the tick still lands on the clicked text.
TEST(GridChecks, AClickTicksTheClickedRowNotTheCurrentOne) {
    struct Case {
        bool grid2;
        QString text, expected;
        int clicked;
    };
    const Case cases[] = {
        {false, S("a\tq\rb\tq\rc\tq"), S("a\tq\rb\tq\rc\tю"), 3},
        {false, S("\tq\rb\tq\rc\tq"), S("b\tq\rc\tю"), 3},
        {true, S("a\tFalse\rb\tFalse\rc\tFalse"), S("a\tFalse\rb\tFalse\rc\tTrue"), 3},
    };
    for (const Case& k : cases) {
        std::unique_ptr<GridControl> g;
        if (k.grid2) {
            auto* g2 = new tavGrid2;
            g2->Clip(k.text);
            g.reset(g2);
        } else {
            auto* g1 = new tavGrid;
            g1->Clip(k.text);
            g.reset(g1);
        }
        g->resize(500, 300);
        g->show();
        g->FormatColumn(2, 4);
        g->SelectRow(1, 1);
        ClickCell(*g, k.clicked, 2, Qt::LeftButton);
        EXPECT_EQ(g->Clip2(), k.expected) << k.text.toStdString();
    }
}

TEST(GridDates, ADoubleClickInTheDateEditorOpensTheCalendar) {
    tavGrid g;
    g.resize(500, 200);
    g.show();
    g.Clip(QStringLiteral("x\t05.03.2021"));
    g.FormatColumn(2, 7);
    g.SelectRow(1, 2);
    g.FGEdit(32);
    ASSERT_FALSE(g.txtEdit()->isHidden());
    QDate seen;
    ScopedModalRunner runner([&](QDialog& d) {
        seen = Servis::CalendarDate();
        Servis::CalendarDate() = QDate(2022, 7, 9);
        d.accept();
    });
    QTest::mouseDClick(g.txtEdit(), Qt::LeftButton);
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(seen, QDate(2021, 3, 5)) << "the calendar opens on the editor's date";
    EXPECT_FALSE(g.txtEdit()->isHidden()) << "the calendar is no commit";
    EXPECT_EQ(g.txtEdit()->text(), QStringLiteral("09.07.2022"));
    QTest::keyClick(g.txtEdit(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("09.07.2022"));
}

TEST(GridFiles, ChosenPathsAreStoredRelativeToTheProjectUnlessFullPath) {
    ProjectFolder job;
    const QString a = job.file(QStringLiteral("scan/a.pdf"));
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("x"));
    g.FormatColumn(1, 6);
    GridEventLog log(g);
    ui->ExpectOpenFile({a});
    g.FGEdit(32);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("\\scan\\a.pdf"));
    EXPECT_EQ(Fore(g, 1, 1), QColor(0, 0, 0));
    EXPECT_TRUE(log.events.contains(QStringLiteral("BeforeChange")));

    ui->ExpectOpenFile({});  // cancelled: the cell keeps its text
    g.FGEdit(32);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("\\scan\\a.pdf"));

    Servis::settings().blnFullPath = true;
    EXPECT_EQ(g.CheckFilePath(a), a);
    Servis::settings().blnFullPath = false;
    EXPECT_EQ(g.CheckFilePath(QStringLiteral("/elsewhere/a.pdf")), QStringLiteral("/elsewhere/a.pdf"));
    EXPECT_EQ(g.CheckFilePath(job.job + QStringLiteral("x/a.pdf")), job.job + QStringLiteral("x/a.pdf"))
        << "a sibling folder whose name begins like the project's is not under it";

    ui->ExpectOpenFile({job.job + S("/scan/a¦b.pdf")});
    ui->ExpectMessage(S("Путь к файлу содержит некорректный символ: ¦"));
    g.FGEdit(32);
    EXPECT_EQ(ui->shown().last().text, S("Путь к файлу содержит некорректный символ: ¦\rПереименуйте файл перед выбором."));
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
    EXPECT_EQ(Fore(g, 1, 1), QColor(255, 0, 0)) << "an empty file cell counts as missing";
}

// A column that takes JPG only (a floor plan) offers JPG files alone and refuses a PDF when it is
// attached, not first at the export.
TEST(GridFiles, TheDialogOffersOnlyTheFormatsTheColumnTakes) {
    ProjectFolder job;
    const QString pdf = job.file(QStringLiteral("plan.pdf"));
    const QString jpg = job.file(QStringLiteral("plan.jpg"));
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("x"));
    g.FormatColumn(1, 6);
    g.Filter(QStringLiteral("*.jpg"));
    ui->ExpectOpenFile({jpg});
    g.FGEdit(32);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("\\plan.jpg"));
    EXPECT_EQ(ui->lastFileRequest().filters, QStringList{S("Образы документов (*.jpg)")});
    ui->ExpectOpenFile({pdf});
    ui->ExpectMessage(S("Файл 'plan.pdf' не приложен: здесь принимаются только файлы JPG"));
    g.FGEdit(32);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("\\plan.jpg")) << "the cell keeps its file";
}

TEST(GridFiles, CellsAreColouredByTheirFileAndItsSignature) {
    ProjectFolder job;
    job.file(QStringLiteral("scan/a.pdf"));
    job.file(QStringLiteral("scan/a.pdf.sig"));
    const QString b = job.file(QStringLiteral("b.pdf"));
    tavGrid g;
    g.Clip(S("\\scan\\a.pdf\r") + b + S("\r\\scan\\missing.pdf\r\\scan"));
    g.FormatColumn(1, 6);
    EXPECT_EQ(Fore(g, 1, 1), QColor(153, 51, 0));
    EXPECT_EQ(Fore(g, 2, 1), QColor(0, 0, 0));
    EXPECT_EQ(Fore(g, 3, 1), QColor(255, 0, 0));
    EXPECT_EQ(g.model()->data(g.model()->indexOf(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(153, 51, 0));
    QFile::remove(job.job + QStringLiteral("/scan/a.pdf.sig"));
    g.ColorFileCells(1);
    EXPECT_EQ(Fore(g, 1, 1), QColor(0, 0, 0));
}

TEST(GridFiles, ARightClickOpensOnlyARegularFileOfTheFiltersKinds) {
    ProjectFolder job;
    job.file(QStringLiteral("scan/a.pdf"));
    const QString script = job.file(QStringLiteral("run.sh"), "#!/bin/sh\ntouch /tmp/owned\n");
    const QString desktop = job.file(QStringLiteral("x.desktop"), "[Desktop Entry]\nExec=sh\n");
    const QString exe = job.file(QStringLiteral("scan/e.pdf"));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::link(script, job.job + QStringLiteral("/scan/l.pdf"));
    tavGrid g;
    g.resize(600, 300);
    g.show();
    g.Clip(S("\\scan\\a.pdf\r") + script + u'\r' + desktop + S("\r\\scan\\e.pdf\r\\scan\\l.pdf\r\\scan\\none.pdf\r\\scan"));
    g.FormatColumn(1, 6);
    {
        ViewerSpy viewer;
        for (int r = 1; r <= 7; ++r) ClickCell(g, r, 1, Qt::RightButton);
        EXPECT_EQ(viewer.files(), QStringList{job.job + QStringLiteral("/scan/a.pdf")});
    }
    // A desktop without a viewer for it: the engineer is told where the file is.
    ScopedScriptedUi ui;
    ui->ExpectMessage(S("Файл: ") + job.job + S("/scan/a.pdf\nНе найдена программа для его просмотра."));
    ClickCell(g, 1, 1, Qt::RightButton);
    EXPECT_EQ(ui->pending(), 0);
}

TEST(GridFiles, DroppedFilesAreCheckedByTheirWholeExtension) {
    ProjectFolder job;
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("\t"));
    g.FormatColumn(1, 6);
    const QString a = job.file(QStringLiteral("scan/a.pdf"));
    ui->ExpectMessage(S("Расширения файлов: "));
    g.OLEDragDrop({a, job.job + QStringLiteral("/b.PDF"), job.job + QStringLiteral("/c.docx")});
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, S("Расширения файлов: \r\nPDF; docx\r\nне предусмотрены выбранным документом"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("\\scan\\a.pdf"));

    // Two accepted files add a row for the second; names without an extension or with a
    // part of one are refused.
    ui->ExpectMessage(S("Расширения файлов: "));
    g.OLEDragDrop({job.job + QStringLiteral("/c.pdf"), QStringLiteral("/x/notes"), QStringLiteral("/x/y.df"),
                   job.job + QStringLiteral("/d.sig")});
    EXPECT_EQ(ui->shown().last().text, S("Расширения файлов: \r\nбез расширения; df\r\nне предусмотрены выбранным документом"));
    EXPECT_EQ(g.Clip2(), S("\\scan\\a.pdf\t\r\\c.pdf\t\r\\d.sig\t"));

    g.NoAddNew();
    g.OLEDragDrop({job.job + QStringLiteral("/e.pdf"), job.job + QStringLiteral("/f.pdf")});
    EXPECT_EQ(g.Rows(), 4) << "a grid without new rows takes the first file into its last row";
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("\\e.pdf"));
}

// The separators of the stored path lists are refused in a path, whether chosen or dropped, each
// named in the message; a refused drop adds no row.
TEST(GridFiles, PathsHoldingListSeparatorsAreRefused) {
    ProjectFolder job;
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("\t"));
    g.FormatColumn(1, 6);
    const struct {
        QString name;
        QString shown;
    } cases[] = {{S("a|b.pdf"), S("|")}, {S("a¶b.pdf"), S("¶")}, {S("a\tb.pdf"), S("табуляция")},
                 {S("a\nb.pdf"), S("перевод строки")}, {S("a\rb.pdf"), S("перевод строки")}};
    for (const auto& c : cases) {
        ui->ExpectMessage(S("Путь к файлу содержит некорректный символ: "));
        EXPECT_EQ(g.CheckFilePath(QStringLiteral("/x/") + c.name), QString()) << c.shown.toStdString();
        EXPECT_EQ(ui->shown().last().text,
                  S("Путь к файлу содержит некорректный символ: ") + c.shown + S("\rПереименуйте файл перед выбором."));
    }
    g.OLEDragDrop({job.file(QStringLiteral("a.pdf"))});
    ui->ExpectMessage(S("Путь к файлу содержит некорректный символ: |"));
    g.OLEDragDrop({job.job + S("/a|b.pdf")});
    EXPECT_EQ(g.Clip2(), S("\\a.pdf\t"));
}

