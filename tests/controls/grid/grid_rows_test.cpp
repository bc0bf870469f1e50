// The grid's row menu and clipboard paste, and the column meanings with the contour they give.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/modal.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/coords/wgs_convert.h"
#include "grid_test_support.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "proj_oracle.h"
#include "support/scripted_ui.h"

using testing_support::ScopedScriptedUi;

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Answers every pop-up menu with the item of a given caption (none when empty) and records
// which menus were shown.
class ScopedMenuPick {
public:
    explicit ScopedMenuPick(QString caption) : caption_(std::move(caption)) {
        previous_ = controls::SetMenuRunner([this](QMenu& menu) -> QAction* {
            shown.append(menu.objectName());
            for (QAction* a : menu.actions())
                if (a->isVisible() && !caption_.isEmpty() && a->text() == caption_) return a;
            return nullptr;
        });
    }
    ~ScopedMenuPick() { controls::SetMenuRunner(previous_); }
    void pick(const QString& caption) { caption_ = caption; }
    QStringList shown;

private:
    QString caption_;
    controls::MenuRunner previous_;
};

QPoint CellCentre(GridControl& g, int row, int col) {
    return g.fg()->visualRect(g.model()->indexOf(row, col)).center();
}

void RightClick(GridControl& g, int row, int col) {
    QTest::mouseClick(g.fg()->viewport(), Qt::RightButton, {}, CellCentre(g, row, col));
}

void LeftClick(GridControl& g, int row, int col) {
    QTest::mouseClick(g.fg()->viewport(), Qt::LeftButton, {}, CellCentre(g, row, col));
}

// One fixed column and three data columns; rows 1 to 4 filled.
void FillFour(tavGrid& g) { g.Clip(QStringLiteral("a1\ta2\ta3\rb1\tb2\tb3\rc1\tc2\tc3\rd1\td2\td3")); }

}  // namespace

TEST(GridPaste, TwoLinesAtRowTwoFillItAndANewRowBelowWhateverTheLineEnds) {
    for (const char* end : {"\r\n", "\r", "\n"}) {
        tavGrid g;
        FillFour(g);
        ASSERT_EQ(g.Rows(), 5);
        g.SelectRow(2, 1);
        GridEventLog log(g);
        g.PasteText(QStringLiteral("x1\tx2\tx3") + QString::fromLatin1(end) + QStringLiteral("y1\ty2\ty3"));
        EXPECT_EQ(g.Clip2(), QStringLiteral("a1\ta2\ta3\rx1\tx2\tx3\ry1\ty2\ty3\rc1\tc2\tc3\rd1\td2\td3")) << end;
        EXPECT_EQ(log.events.count(QStringLiteral("LostFocusMy")), 1) << end;
    }
}

TEST(GridPaste, RecordTextsWrongWidthsAndShortLinesAreHandledAsTheRulesSay) {
    tavGrid g;
    FillFour(g);
    const QString before = g.Clip2();
    GridEventLog log(g);
    g.SelectRow(2, 1);
    for (const char* text : {"TAV_CB_POL\r1\t2\t3", "x1\tx2\ry1\ty2", "", "\t\t\t\t\t\t\t\t"}) g.PasteText(S(text));
    EXPECT_EQ(g.Clip2(), before);
    EXPECT_TRUE(log.events.isEmpty());
    // A shorter later line fills only the first data cells of its row.
    g.PasteText(QStringLiteral("x1\tx2\tx3\ry1"));
    EXPECT_EQ(g.Clip2(), QStringLiteral("a1\ta2\ta3\rx1\tx2\tx3\ry1\t\t\rc1\tc2\tc3\rd1\td2\td3"));
    // Pasting into the last row appends rows.
    g.SelectRow(g.Rows() - 1, 1);
    g.PasteText(QStringLiteral("p\tq\tr\r\ns\tt\tu\r\n"));
    EXPECT_EQ(g.Rows(), 8) << "a trailing line end adds one more, empty, row";
    EXPECT_EQ(g.RowText(5), QStringLiteral("pqr"));
    EXPECT_EQ(g.RowText(6), QStringLiteral("stu"));
    EXPECT_EQ(g.RowText(7), QString());
}

TEST(GridRowMenu, CopyPasteAndCatalogueThroughTheMenu) {
    ScopedScriptedUi ui;
    tavGrid g;
    g.resize(700, 300);
    g.show();
    FillFour(g);
    ScopedMenuPick menu(S("Копировать"));
    RightClick(g, 1, 2);
    EXPECT_TRUE(menu.shown.isEmpty()) << "no menu until the host asks for it";
    g.ShowMnuCopy(true);
    LeftClick(g, 3, 2);
    RightClick(g, 3, 2);
    EXPECT_EQ(menu.shown, QStringList{QStringLiteral("mnuLst")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("c2")) << "a single cell alone";

    QGuiApplication::clipboard()->setText(QStringLiteral("n1\tn2\tn3\nm1\tm2\tm3\n"));
    menu.pick(S("Вставить"));
    g.SelectRow(1, 1);
    RightClick(g, 1, 1);
    EXPECT_EQ(g.RowText(1), QStringLiteral("n1n2n3"));
    EXPECT_EQ(g.RowText(2), QStringLiteral("m1m2m3"));

    // To the catalogue: whole data rows raise SaveToKatalog, anything else only keeps the text.
    int saved = 0;
    QObject::connect(&g, &GridControl::SaveToKatalog, [&] { ++saved; });
    menu.pick(S("Сохранить в каталог исходных пунктов"));
    RightClick(g, 1, 1);
    EXPECT_EQ(saved, 0) << "the item is hidden until ShowMnuToKatalog";
    g.ShowMnuToKatalog(true);
    g.SelectRow(1, 1);
    g.RowSel(2);
    RightClick(g, 1, 1);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(g.ToKatalog(), QStringLiteral("n1\tn2\tn3\rm1\tm2\tm3"));
    g.SelectRow(1, 0);
    RightClick(g, 1, 1);
    EXPECT_EQ(saved, 1) << "column 0 in the selection";
    EXPECT_EQ(g.ToKatalog(), QStringLiteral("\tn1\tn2\tn3"));
}

TEST(GridRowMenu, NoMenuOverASingleColumnFromSixOn) {
    tavGrid g;
    g.resize(900, 300);
    g.show();
    g.Clip(QStringLiteral("1\t2\t3\t4\t5\t6\t7"));
    g.ShowMnuCopy(true);
    ScopedMenuPick menu{QString()};
    LeftClick(g, 1, 6);
    RightClick(g, 1, 6);
    EXPECT_TRUE(menu.shown.isEmpty());
    LeftClick(g, 1, 5);
    RightClick(g, 1, 5);
    EXPECT_EQ(menu.shown.size(), 1);
}

TEST(GridMeanings, TheHeaderMenuSetsAColumnsMeaning) {
    tavGrid g;
    g.resize(700, 300);
    g.show();
    g.Clip(QStringLiteral("1\t2\t3\t4"));
    ASSERT_EQ(g.Cols(), 5);
    ScopedMenuPick menu(QStringLiteral("Y"));
    QHeaderView* header = g.fg()->horizontalHeader();
    const QPoint col3(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, col3);
    EXPECT_TRUE(menu.shown.isEmpty()) << "only a grid of type 1 has the menu";
    g.TypeFG(1);
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, col3);
    EXPECT_EQ(menu.shown, QStringList{QStringLiteral("mnuFG")});
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Y"));
    EXPECT_EQ(g.ColsData(), QStringLiteral("00030"));
    EXPECT_FALSE(g.IsLatLon());
}

TEST(GridMeanings, RowsGiveAContourOfPlanePointsWithFreeNames) {
    auto project = std::make_shared<tavPolygon>();
    project->AddTochka(QStringLiteral("1"), 0, 0);
    project->AddTochka(QStringLiteral("3"), 0, 0);
    Servis::project().collPolygons.Add(project, QStringLiteral("P"));
    tavGrid g;
    g.Clip(S("н12\t100,5\t200.25\t0,1\tзакреп\r"
             "\t1\t2\t\t\r"
             "\tabc\t100\t\t\r"
             "\t5\t6\t\t\r"
             "k\t7\t\t\t"));
    g.ColsData(QStringLiteral("012345"));
    const auto contour = g.Polygon();
    ASSERT_TRUE(contour);
    ASSERT_EQ(contour->objTochki->Count(), 3);
    const auto& p = contour->objTochki->Item(1);
    EXPECT_EQ(p->Name(), QStringLiteral("12"));
    EXPECT_TRUE(p->IsNew);
    EXPECT_DOUBLE_EQ(p->X, 100.5);
    EXPECT_DOUBLE_EQ(p->Y, 200.25);
    EXPECT_DOUBLE_EQ(p->SKP, 0.1);
    EXPECT_EQ(p->MZ(), S("закреп"));
    EXPECT_EQ(contour->objTochki->Item(2)->Name(), QStringLiteral("2")) << "the next free number of the project";
    EXPECT_EQ(contour->objTochki->Item(3)->Name(), QStringLiteral("4"));

    // A row past the range the project file holds refuses the whole contour, naming its point.
    for (const char* row : {"9\t1\t2\r10\t2000000000\t2", "9\t1\t2\r10\t1\t-1e300"}) {
        ScopedScriptedUi ui;
        tavGrid bad;
        bad.Clip(S(row));
        bad.ColsData(QStringLiteral("0123"));
        ui->ExpectMessage(S("Координата точки 10 вне допустимого диапазона"));
        EXPECT_FALSE(bad.Polygon()) << row;
    }

    tavGrid empty;
    empty.ColsData(QStringLiteral("023"));
    ASSERT_TRUE(empty.Polygon());
    EXPECT_EQ(empty.Polygon()->objTochki->Count(), 0) << "no row with coordinates, no point";
}

TEST(GridMeanings, GeodeticRowsAreReadAsDegreesAndConvertedButPlaneCoordinatesWin) {
    tavWGSconvert zone;
    zone.lon0 = 39;
    zone.FE = 7500000;
    tavCoordinatesConvert::ResetState();
    tavCoordinatesConvert::SetWGSconvert(zone);
    ProjPipeline proj(
        "+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
        "+step +proj=cart +ellps=WGS84 "
        "+step +inv +proj=helmert +x=23.57 +y=-140.95 +z=-79.8 +rx=0 +ry=-0.35 +rz=-0.79 +s=-0.22 "
        "+convention=coordinate_frame +step +inv +proj=cart +ellps=krass "
        "+step +proj=tmerc +lat_0=0 +lon_0=39 +k=1 +x_0=7500000 +y_0=0 +ellps=krass +step +proj=axisswap +order=2,1");
    ASSERT_TRUE(proj.valid());

    tavGrid g;
    // Columns: name, latitude, longitude, X, Y; the geodetic columns stand left of the plane ones
    // in one row and right of them in another.
    g.Clip(S("a\t55 45 30.5\t37°37'12\t\t\r"
             "b\t55.7584\t37,62\t\t\r"
             "c\t56\t38\t10\t20"));
    g.ColsData(QStringLiteral("018923"));
    EXPECT_TRUE(g.IsLatLon());
    auto contour = g.Polygon();
    ASSERT_TRUE(contour);
    ASSERT_EQ(contour->objTochki->Count(), 3);
    struct Case {
        double lat, lon;
    } expected[] = {{55 + 45 / 60.0 + 30.5 / 3600, 37.62}, {55.7584, 37.62}};
    for (int i = 0; i < 2; ++i) {
        double x = expected[i].lat, y = expected[i].lon;
        proj.forward(x, y);
        const auto& p = contour->objTochki->Item(i + 1);
        EXPECT_LT(std::hypot(p->X - x, p->Y - y), 0.01) << i;
    }
    EXPECT_DOUBLE_EQ(contour->objTochki->Item(3)->X, 10) << "plane coordinates win with their own values";
    EXPECT_DOUBLE_EQ(contour->objTochki->Item(3)->Y, 20);

    // A latitude column right of the X column does not overwrite X.
    g.Clip(QStringLiteral("c\t10\t20\t56\t38"));
    g.ColsData(QStringLiteral("012389"));
    contour = g.Polygon();
    ASSERT_EQ(contour->objTochki->Count(), 1);
    EXPECT_DOUBLE_EQ(contour->objTochki->Item(1)->X, 10);
    EXPECT_DOUBLE_EQ(contour->objTochki->Item(1)->Y, 20);
}

TEST(GridMeanings, BadMeaningsTextStopsAtTheLetter) {
    ScopedScriptedUi ui;
    tavGrid g;
    g.Clip(QStringLiteral("1\t2\t3"));
    ui->ExpectMessage(QStringLiteral("Ошибка: (FCD)"));
    g.ColsData(QStringLiteral("01a3"));
    EXPECT_EQ(g.ColsData(), QStringLiteral("0100"));
    EXPECT_EQ(g.TextMatrix(0, 1), S("Имя"));
}
