// The coordinates table editor as the user works it: what it opens with, the views and the zone
// selector, the popup lists, and OK with its undo step, its refusals and the lists it stores.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QFontMetrics>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QUrl>

#include "common/project_state.h"
#include "common/state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal.h"
#include "controls/modal_runner.h"
#include "model/rules/koor_izm.h"
#include "model/polygon/polygon.h"
#include "platform/user_settings.h"
#include "project/undo.h"
#include "settings/setting_file.h"
#include "settings/xsd_dictionaries.h"
#include "settings/xsd_fixture.h"
#include "support/scripted_ui.h"
#include "support/viewer_spy.h"
#include "view/coordinates/frm_koor_izm.h"
#include "view/reflists/setting_lists.h"

using namespace KoorIzm;
using testing_support::ScopedScriptedUi;

namespace {

std::shared_ptr<tavPolygon> Contour(const QList<std::pair<double, double>>& xy, qint32 kind = 5,
                                    const QString& name = QString()) {
    auto c = std::make_shared<tavPolygon>();
    c->TipPod = kind;
    c->Name = name;
    int i = 0;
    for (const auto& [x, y] : xy) c->AddTochka(QString::number(++i), x, y);
    c->KalkMaxMin(true);
    return c;
}

const QList<std::pair<double, double>> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// A project with the point cache and the active contour set, the registry's dictionaries
// loaded, and the per-user boxes cleared.
void FreshProject(quint8 type = 0) {
    static xsd_testing::RegistryHome home;
    ASSERT_TRUE(home.linked());
    tavXSD::LoadDictionaries();
    auto& p = Servis::project();
    p.bytProjectType = type;
    p.PolAll = std::make_shared<tavPolygon>();
    p.PolAc = std::make_shared<tavPolygon>();
    const QString app = platform::userStoreAppName();
    platform::DeleteSetting(app, QStringLiteral("Settings"), QStringLiteral("chkKoorIzmLite"));
    platform::DeleteSetting(app, QStringLiteral("Settings"), QStringLiteral("chkKoorNameChange"));
}

struct Loaded {
    frmKoorIzm w;
    explicit Loaded(const std::shared_ptr<tavPolygon>& c, quint8 zone = 0) {
        w.PolChange = c;
        w.bytZone = zone;
        w.Form_Load();
    }
};

// The captions of the popup's visible items; picks the item whose caption is `pick` (none: no pick).
struct MenuSpy {
    QStringList offered;
    int shown = 0;
    QString pick;
    controls::MenuRunner previous;
    MenuSpy() {
        previous = controls::SetMenuRunner([this](QMenu& m) -> QAction* {
            ++shown;
            offered.clear();
            QAction* chosen = nullptr;
            for (QAction* a : m.actions())
                if (a->isVisible()) {
                    offered << a->text();
                    if (!pick.isEmpty() && a->text() == pick && !chosen) chosen = a;
                }
            return chosen;
        });
    }
    ~MenuSpy() { controls::SetMenuRunner(previous); }
};

QStringList ColumnTexts(frmKoorIzm& w, int col) {
    QStringList out;
    for (int r = 1; r < w.tavFG->Rows(); ++r) out << w.tavFG->TextMatrix(r, col);
    return out;
}

}  // namespace

TEST(KoorIzmWindow, OpensWithTheRowsAndCaption) {
    FreshProject();
    {
        Loaded empty(Servis::project().PolAll);
        ASSERT_EQ(empty.w.tavFG->Rows(), 2);
        EXPECT_TRUE(empty.w.tavFG->TextMatrixBoolean(1, ColNew));
        EXPECT_FALSE(empty.w.tavFG->TextMatrixBoolean(1, ColSpor));
        EXPECT_EQ(empty.w.windowTitle(), QStringLiteral("Координаты активного контура"));
        // Its blank entry row is no point: the point cache stays empty.
        ScopedScriptedUi ui;
        empty.w.cmdPrinat_Click();
        EXPECT_EQ(empty.w.result(), QDialog::Accepted);
        EXPECT_EQ(Servis::project().PolAll->objTochki->Count(), 0);
    }
    auto c = Contour(kSquare, 5, QStringLiteral("12"));
    c->objTochki->Item(2)->SKP = -1;
    c->objTochki->Item(3)->H1 = tavTochka::kNoHeight;
    c->objTochki->Item(3)->H2 = 7.25;
    Loaded l(c, 2);
    EXPECT_EQ(l.w.windowTitle(), QStringLiteral("Координаты контура: 12. Зона № 2"));
    ASSERT_EQ(l.w.tavFG->Rows(), 5);
    EXPECT_EQ(l.w.tavFG->TextMatrix(2, ColSKP), QStringLiteral("-"));
    EXPECT_EQ(l.w.tavFG->TextMatrix(3, ColH1), QStringLiteral("-"));
    EXPECT_EQ(l.w.tavFG->TextMatrix(3, ColH2), QStringLiteral("7,25"));
    EXPECT_EQ(l.w.tavFG->RowData(4), std::static_pointer_cast<void>(c->objTochki->Item(4)));
    // The header row shows every column's name, the check columns' too.
    auto* model = l.w.tavFG->model();
    EXPECT_EQ(model->headerData(ColNew - 1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Новая"));
    EXPECT_EQ(model->headerData(ZoneColY(10) - 1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Y (10)"));
    EXPECT_EQ(model->headerData(ColGranType - 1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Вид границы"));
}

// F1 anywhere in the window opens the help at the window's topic 11.
TEST(KoorIzmWindow, F1OpensTheHelpAtItsTopic) {
    FreshProject();
    ASSERT_TRUE(testing_support::LinkShippedHelp());
    testing_support::ViewerSpy viewer;
    Loaded l(Contour(kSquare));
    QTest::keyClick(l.w.tavFG->fg(), Qt::Key_F1);
    ASSERT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(QUrl(viewer.opened[0]).fileName(), QStringLiteral("koordinaty.html"));
    EXPECT_EQ(QUrl(viewer.opened[0]).fragment(), QStringLiteral("t11"));
}

// Seven-digit coordinates and the headers fit their columns in the fonts in use.
TEST(KoorIzmWindow, ValuesAndHeadersFitTheirColumns) {
    FreshProject(0);
    Loaded l(Contour({{412345.67, 1298783.125}, {412401.35, 1298790.48}, {412395.02, 1298846.91}}));
    QTableView* view = l.w.tavFG->fg();
    const QFontMetrics cells(view->font()), header(view->horizontalHeader()->font());
    for (int col : {ColX, ColY})
        EXPECT_GT(view->columnWidth(col - 1), cells.horizontalAdvance(l.w.tavFG->TextMatrix(1, col))) << col;
    for (int col : {ColName, ColMZ, ColGran, ColMetod, ColPointType, ColGranType})
        EXPECT_GT(view->columnWidth(col - 1), header.horizontalAdvance(l.w.tavFG->TextMatrix(0, col))) << col;
}

TEST(KoorIzmWindow, ZoneSelectorAndSimplifiedView) {
    FreshProject();
    Servis::project().bytCoordZoneProject = 3;
    Loaded l(Contour(kSquare));
    auto& w = l.w;
    ASSERT_EQ(w.cboZones->count(), 10);
    EXPECT_EQ(w.cboZones->currentText(), QStringLiteral("3"));
    auto shown = [&w](int col) { return w.tavFG->ColWidth(col) > 0; };
    EXPECT_TRUE(shown(ColX) && shown(ColY));

    w.cboZones->setCurrentIndex(4);
    w.cboZones_Click();
    EXPECT_TRUE(shown(ZoneColX(5)) && shown(ZoneColY(5)));
    EXPECT_FALSE(shown(ColX) || shown(ColY) || shown(ZoneColX(3)));

    w.cboZones->setCurrentIndex(2);
    w.cboZones_Click();
    EXPECT_TRUE(shown(ColX) && shown(ColY));
    EXPECT_FALSE(shown(ZoneColX(3)));

    w.cboZones->setCurrentIndex(4);
    w.cboZones_Click();
    w.chkLite->click();
    EXPECT_TRUE(shown(ColX) && shown(ColY));
    EXPECT_FALSE(shown(ZoneColX(5)));
    EXPECT_EQ(w.cboZones->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(shown(ColMZ));  // the simplified view

    // Without a project zone the selector holds "-" alone.
    Servis::project().bytCoordZoneProject = 0;
    w.FillZones(255);
    EXPECT_EQ(w.cboZones->count(), 1);
    EXPECT_EQ(w.cboZones->currentText(), QStringLiteral("-"));
    EXPECT_TRUE(shown(ColX));
}

TEST(KoorIzmWindow, ColumnWidthsFollowTheProjectType) {
    struct Case {
        quint8 type;
        qint32 kind;  // of the edited contour
        QList<int> shownCols;
    };
    const QList<int> base = {ColName, ColX, ColY, ColNew, ColSKP};
    const Case cases[] = {
        {0, 5, base + QList<int>{ColMZ, ColGran, ColMetod, ColPointType, ColGranType}},
        {1, 5, base + QList<int>{ColKNcross, ColH1, ColH2}},
        {2, 5, base + QList<int>{ColGran}},
        {3, 5, base + QList<int>{ColMZ, ColGran, ColMetod}},
        {4, 5, base + QList<int>{ColGran, ColMetod, ColFormula, ColSpor}},
        {4, 35, base + QList<int>{ColMetod, ColFormula}},  // a building contour
    };
    for (const Case& k : cases) {
        FreshProject(k.type);
        Loaded l(Contour(kSquare, k.kind));
        for (int c = 1; c < ColCount; ++c)
            EXPECT_EQ(l.w.tavFG->ColWidth(c) > 0, k.shownCols.contains(c))
                << "type " << int(k.type) << " kind " << k.kind << " column " << c;
        EXPECT_EQ(l.w.tavFG->ColWidth(ColMZ), k.shownCols.contains(ColMZ) ? 2800 : 0);
    }
}

// The crossing numbers offered are the other buildings' numbers: the contour's own, typed with
// blanks, is left out as the list holds it, without them.
TEST(KoorIzmWindow, CrossingNumbersLeaveOutTheContoursOwn) {
    FreshProject(1);
    auto& list = Servis::project().collPolygons;
    auto other = Contour(kSquare, 35, QStringLiteral("Б"));
    other->ChKN = QStringLiteral("50:01:0101001:15");
    auto own = Contour(kSquare, 35, QStringLiteral("А"));
    own->ChKN = QStringLiteral("50:01:0101001: 16");
    list.Add(other, other->Name);
    list.Add(own, own->Name);
    Loaded l(own);
    MenuSpy menu;
    l.w.tavFG->Row(1);
    l.w.tavFG_Click(ColKNcross, 2, 2);
    EXPECT_TRUE(menu.offered.contains(QStringLiteral("50:01:0101001:15"))) << menu.offered.join(u'|').toStdString();
    EXPECT_FALSE(menu.offered.contains(QStringLiteral("50:01:0101001:16"))) << menu.offered.join(u'|').toStdString();
}

TEST(KoorIzmWindow, PopupsWriteIntoTheSelectedRows) {
    FreshProject(0);
    Loaded l(Contour(kSquare));
    auto& w = l.w;
    MenuSpy menu;

    QApplication::clipboard()->setText(QStringLiteral("0.15"));
    menu.pick = QStringLiteral("0.15");
    w.tavFG->Row(1);
    w.tavFG->RowSel(3);
    w.tavFG_Click(ColSKP, 2, 2);
    EXPECT_EQ(menu.offered.last(), QStringLiteral("0.15"));
    EXPECT_EQ(menu.offered.first(), QStringLiteral("&-"));
    EXPECT_EQ(ColumnTexts(w, ColSKP), (QStringList{"0.15", "0.15", "0.15", "0"}));

    // Code columns: the entry's code, and no clipboard entry.
    menu.pick = QStringLiteral("Определенная");
    w.tavFG_Click(ColPointType, 1, 2);
    EXPECT_EQ(menu.offered, (QStringList{"&-", "Определенная", "Неопределенная"}));
    EXPECT_EQ(ColumnTexts(w, ColPointType), (QStringList{"1", "1", "1", "0"}));
    menu.pick = QStringLiteral("&-");
    w.tavFG_Click(ColPointType, 1, 2);
    EXPECT_EQ(ColumnTexts(w, ColPointType), (QStringList{"0", "0", "0", "0"}));

    // Zone columns, "Спор" and the left button open nothing.
    const int before = menu.shown;
    w.tavFG_Click(static_cast<quint8>(ZoneColX(2)), 1, 2);
    w.tavFG_Click(ColSpor, 1, 2);
    w.tavFG_Click(ColSKP, 1, 1);
    EXPECT_EQ(menu.shown, before);
}

TEST(KoorIzmWindow, HeaderClickEditsTheListAndLongListsAreCut) {
    FreshProject(0);
    Loaded l(Contour(kSquare));
    auto& w = l.w;
    QApplication::clipboard()->clear();
    MenuSpy menu;
    quint8 kind = 0;
    {
        ScopedModalRunner runner([&kind](QDialog& d) {
            kind = Servis::refLists().bytGridKind;
            QStringList rows;
            for (int i = 1; i <= 30; ++i) rows << QStringLiteral("Граница %1").arg(i);
            Servis::refLists().strListGran = rows.join(u'\r');
            d.reject();
        });
        w.tavFG_Click(ColGran, 0, 2);
        EXPECT_EQ(runner.shown, 1);
    }
    EXPECT_EQ(kind, 22);
    EXPECT_EQ(menu.shown, 0);
    EXPECT_TRUE(w.tavFG->model()->column(ColGran).comboList.contains(QStringLiteral("Граница 30")));
    w.tavFG_Click(ColGran, 1, 2);
    ASSERT_EQ(menu.offered.size(), 25);
    EXPECT_EQ(menu.offered.last(), QStringLiteral("Граница 25"));

    // The header of "СКП" opens the ordinary popup; the header of "Закрепление" outside the
    // mark-list types nothing.
    w.tavFG_Click(ColSKP, 0, 2);
    EXPECT_EQ(menu.shown, 2);
    Servis::project().bytProjectType = 1;
    ScopedModalRunner none([](QDialog& d) { d.reject(); });
    w.tavFG_Click(ColMZ, 0, 2);
    EXPECT_EQ(none.shown, 0);
}

TEST(KoorIzmWindow, LeavingTheTableOnABlankNameRemovesTheRow) {
    FreshProject();
    Loaded l(Contour(kSquare));
    auto& w = l.w;
    w.tavFG->TextMatrix(3, ColName, QString());
    w.tavFG->Row(3);
    w.tavFG_LostFocus();
    EXPECT_EQ(w.tavFG->Rows(), 4);
    EXPECT_EQ(ColumnTexts(w, ColName), (QStringList{"1", "2", "4"}));
}

namespace {

// A main window whose AddUndo records real snapshots.
class UndoWindow : public controls::MainWindow {
public:
    UndoWindow() { controls::setMainWindow(this); }
    ~UndoWindow() override { controls::setMainWindow(nullptr); }
    void AddUndo(quint8 scope, quint8 kind) override {
        scopes << scope;
        stacks.AddUndo(scope, kind, {});
    }
    void fgSelectedZap() override { ++selectedRefills; }
    QList<int> scopes;
    Undo::UndoStacks stacks;
    int selectedRefills = 0;
};

}  // namespace

TEST(KoorIzmWindow, UndoAfterOkBringsBackTheActiveContourToo) {
    FreshProject();
    auto& project = Servis::project();
    auto other = Contour({{0, 0}, {10, 0}, {10, 10}}, 5, QStringLiteral("o"));
    project.collPolygons.Add(other, other->Name);
    project.PolAc = Contour(kSquare);
    project.PolAc->objTochki->Item(1) = other->objTochki->Item(1);  // shared with a contour

    UndoWindow window;
    ScopedScriptedUi ui;
    Loaded l(project.PolAc);
    l.w.tavFG->TextMatrix(1, ColX, QStringLiteral("5"));
    l.w.tavFG->TextMatrix(2, ColName, QStringLiteral("н2"));
    l.w.tavFG->TextMatrix(3, ColMZ, QStringLiteral("труба"));
    l.w.cmdPrinat_Click();
    EXPECT_EQ(l.w.result(), QDialog::Accepted);
    EXPECT_EQ(window.selectedRefills, 1);
    EXPECT_EQ(project.PolAc->objTochki->Item(2)->Name(), QStringLiteral("н2"));
    EXPECT_EQ(other->objTochki->Item(1)->X, 5);

    window.stacks.Undo({});
    const auto& ac = *Servis::project().PolAc->objTochki;
    EXPECT_EQ(ac.Item(1)->X, 0);
    EXPECT_EQ(ac.Item(2)->Name(), QStringLiteral("2"));
    EXPECT_EQ(ac.Item(3)->MZ(), QStringLiteral("-"));
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->objTochki->Item(1)->X, 0);
}

TEST(KoorIzmWindow, ABadRowIsSelectedAndNothingChanges) {
    FreshProject();
    auto c = Contour(kSquare);
    UndoWindow window;
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Некорректное значение"));
    Loaded l(c);
    l.w.tavFG->TextMatrix(1, ColName, QStringLiteral("renamed"));
    l.w.tavFG->TextMatrix(3, ColPointType, QStringLiteral("a"));
    l.w.cmdPrinat_Click();
    EXPECT_NE(l.w.result(), QDialog::Accepted);
    EXPECT_EQ(l.w.tavFG->Row(), 3);
    EXPECT_EQ(c->objTochki->Item(1)->Name(), QStringLiteral("1"));
    EXPECT_TRUE(window.scopes.isEmpty());
}

// The arrow key on the last row adds a row that already has the next name: left without
// coordinates it is no point at the origin; with one coordinate it is refused with its row.
TEST(KoorIzmWindow, ARowWithoutCoordinatesIsNoPoint) {
    FreshProject();
    auto& project = Servis::project();
    project.PolAc = Contour(kSquare);
    UndoWindow window;
    {
        ScopedScriptedUi ui;
        Loaded l(project.PolAc);
        l.w.tavFG->Row(4);  // the arrow key on the last row
        l.w.tavFG->AddNewRow(-1);
        ASSERT_EQ(l.w.tavFG->Rows(), 6);
        EXPECT_EQ(l.w.tavFG->TextMatrix(5, ColName), QStringLiteral("5"));
        l.w.cmdPrinat_Click();
        EXPECT_EQ(l.w.result(), QDialog::Accepted);
        ASSERT_EQ(project.PolAc->objTochki->Count(), 4);
        EXPECT_EQ(project.PolAc->TAVrealAbs(), 100);
    }
    for (int col : {ColX, ColY}) {
        ScopedScriptedUi ui;
        ui->ExpectMessage(HalfEmptyRowText(5, QStringLiteral("5")));
        Loaded l(project.PolAc);
        l.w.tavFG->Row(4);  // the arrow key on the last row
        l.w.tavFG->AddNewRow(-1);
        l.w.tavFG->TextMatrix(5, col, QStringLiteral("3"));
        l.w.cmdPrinat_Click();
        EXPECT_NE(l.w.result(), QDialog::Accepted) << col;
        EXPECT_EQ(l.w.tavFG->Row(), 5) << col;
        EXPECT_EQ(project.PolAc->objTochki->Count(), 4) << col;
    }
}

// A spreadsheet's rows pasted through the table's row menu become new points at OK.
TEST(KoorIzmWindow, PastedSpreadsheetRowsBecomePoints) {
    FreshProject();
    auto& project = Servis::project();
    project.PolAc = Contour({{0, 0}, {10, 0}});
    UndoWindow window;
    ScopedScriptedUi ui;
    Loaded l(project.PolAc);
    QApplication::clipboard()->setText(QStringLiteral("Имя\tX\tY\r\nн3\t10\t10\r\n\r\n4\t0\t10,5\r\n"));
    QAction* paste = l.w.tavFG->mnuLst()->findChild<QAction*>(QStringLiteral("mnuLstPaste"));
    ASSERT_TRUE(paste);
    paste->trigger();
    EXPECT_EQ(ColumnTexts(l.w, ColName), (QStringList{"1", "2", "н3", "4"}));
    EXPECT_EQ(ColumnTexts(l.w, ColY), (QStringList{"0", "0", "10", "10,5"}));
    // A text that is no table of points leaves the rows alone, a bad one says why.
    ui->ExpectMessage(QStringLiteral("X и Y должны быть числами"));
    QApplication::clipboard()->setText(QStringLiteral("5\t1\t2\n6\tабв\t3"));
    paste->trigger();
    EXPECT_EQ(l.w.tavFG->Rows(), 5);
    l.w.cmdPrinat_Click();
    ASSERT_EQ(project.PolAc->objTochki->Count(), 4);
    EXPECT_EQ(project.PolAc->objTochki->Item(4)->Y, 10.5);
}

TEST(KoorIzmWindow, OkStoresTheListsOfItsProjectTypeAndTheBoxes) {
    struct Case {
        quint8 type;
        bool mz2, h;
    };
    for (const Case k : {Case{1, false, true}, Case{2, false, false}, Case{0, true, false}}) {
        FreshProject(k.type);
        tavXML::SaveSettingXML(QStringLiteral("MZ"), QStringLiteral("strListMZ2"), QStringLiteral("old"));
        tavXML::SaveSettingXML(QStringLiteral("MZ"), QStringLiteral("strListH"), QStringLiteral("old"));
        ScopedScriptedUi ui;
        {
            Loaded cancel(Servis::project().PolAll);
            Servis::refLists().strListH = QStringLiteral("1\r2");
            cancel.w.chkNameChange->setChecked(true);
            cancel.w.reject();
        }
        EXPECT_EQ(platform::GetSetting(platform::userStoreAppName(), QStringLiteral("Settings"),
                                       QStringLiteral("chkKoorNameChange")),
                  QString());
        Loaded l(Servis::project().PolAll);
        Servis::refLists().strListMZ2 = QStringLiteral("a\rb");
        Servis::refLists().strListH = QStringLiteral("1\r2");
        l.w.chkLite->setChecked(true);
        l.w.cmdPrinat_Click();
        EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("MZ"), QStringLiteral("strListMZ2")) != QStringLiteral("old"), k.mz2)
            << int(k.type);
        EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("MZ"), QStringLiteral("strListH")) != QStringLiteral("old"), k.h)
            << int(k.type);
        EXPECT_EQ(platform::GetSetting(platform::userStoreAppName(), QStringLiteral("Settings"),
                                       QStringLiteral("chkKoorIzmLite")),
                  QStringLiteral("1"));
    }
}
