// The area-error dialog: the results of the floor it is given, a grid line that does not
// convert, appending the figures of contours, OK and "Отмена".

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal_runner.h"
#include "controls/openers.h"
#include "controls/tav_text.h"
#include "support/scripted_ui.h"
#include "view/buildings/frm_skp_tp.h"

using testing_support::ScopedScriptedUi;

namespace {

std::shared_ptr<tavPolygon> Contour(const QList<std::pair<double, double>>& xy) {
    auto c = std::make_shared<tavPolygon>();
    int i = 0;
    for (const auto& [x, y] : xy) c->AddTochka(QString::number(++i), x, y);
    c->KalkMaxMin(true);
    return c;
}

// A main window whose contour list has the given contours selected.
class SelectionWindow : public controls::MainWindow {
public:
    explicit SelectionWindow(PolygonList selected) : selected_(std::move(selected)) { controls::setMainWindow(this); }
    ~SelectionWindow() override { controls::setMainWindow(nullptr); }
    PolygonList getSelectedPolygons() const override { return selected_; }

private:
    PolygonList selected_;
};

}  // namespace

TEST(SkpTPWindow, ShowsTheFloorItIsGiven) {
    frmSkpTP w;
    w.strSkpTp = QStringLiteral("10¶5¶0|4¶3¶1");
    w.Form_Load();
    EXPECT_EQ(w.tavFGskp->Rows(), 3);
    EXPECT_EQ(w.txtArea->txt->text(), QStringLiteral("56"));
    EXPECT_EQ(w.txtSKP->txt->text(), QStringLiteral("0,115"));
    EXPECT_TRUE(w.txtFormula->toPlainText().startsWith(QStringLiteral("mp_эт=SQR(SUM(mf^2))=")));
    EXPECT_FALSE(w.cmdImportCAD->isEnabled());

    frmSkpTP empty;
    empty.Form_Load();
    EXPECT_EQ(empty.txtArea->txt->text(), QString());
    EXPECT_EQ(empty.txtSKP->txt->text(), QString());
    EXPECT_EQ(empty.txtFormula->toPlainText(), QStringLiteral("mp_эт=SQR(SUM(mf^2))=SQR(SUM())"));
}

TEST(SkpTPWindow, ABadLineKeepsTheFloorAndSaysSo) {
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("Некорректное значение"));
    frmSkpTP w;
    w.strSkpTp = QStringLiteral("10¶5¶0");
    w.Form_Load();
    w.tavFGskp->TextMatrix(1, 2, QStringLiteral("5x"));
    w.tavFGskp_Change();
    EXPECT_EQ(w.Floor().Save(false), QStringLiteral("10¶5¶0"));
    EXPECT_EQ(w.txtArea->txt->text(), QStringLiteral("50"));
}

TEST(SkpTPWindow, SelectedContoursAppendTheirFiguresAndOkHandsTheFloorBack) {
    frmSkpTP w;
    w.strSkpTp = QStringLiteral("10¶5¶0");
    w.Form_Load();
    PolygonList l;
    l.Add(Contour({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}));
    SelectionWindow window(l);
    w.cmdImportList->click();
    ASSERT_EQ(w.Floor().Count(), 5);
    EXPECT_FALSE(w.Floor().Figures().first().IsTriangle);
    EXPECT_EQ(w.Floor().Figures().first().Length, 10);
    for (qsizetype i = 1; i < 5; ++i) EXPECT_TRUE(w.Floor().Figures()[i].IsTriangle);
    EXPECT_NEAR(w.Floor().Area(), 56, 0.05);

    ScopedModalRunner ok([](QDialog& d) {
        auto& f = static_cast<frmSkpTP&>(d);
        f.tavFGskp->TextMatrix(1, 1, QStringLiteral("3,5"));
        f.tavFGskp_Change();
        f.cmdPrinat->click();
    });
    frmSkpTP again;
    again.strSkpTp = QStringLiteral("1¶2¶0");
    EXPECT_EQ(again.Show(), QDialog::Accepted);
    EXPECT_EQ(again.strSkpTp, QStringLiteral("3,5¶2¶0"));
}

TEST(SkpTPWindow, CancelKeepsTheCallersText) {
    ScopedModalRunner cancel([](QDialog& d) {
        auto& f = static_cast<frmSkpTP&>(d);
        f.tavFGskp->TextMatrix(1, 1, QStringLiteral("99"));
        f.tavFGskp_Change();
        f.cmdClose->click();
    });
    frmSkpTP w;
    w.strSkpTp = QStringLiteral("1¶2¶0");
    EXPECT_EQ(w.Show(), QDialog::Rejected);
    EXPECT_EQ(w.strSkpTp, QStringLiteral("1¶2¶0"));
}

TEST(SkpTPWindow, TheDrawingImportAppendsTheFiguresItCollects) {
    frmSkpTP without;
    EXPECT_FALSE(without.cmdImportCAD->isEnabled());
    const auto saved = Servis::openers().importCAD;
    int opened = 0;
    Servis::openers().importCAD = [&opened](PolygonList& contours) {
        ++opened;
        contours.Add(Contour({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}));
        return true;
    };
    frmSkpTP w;
    w.Form_Load();
    EXPECT_TRUE(w.cmdImportCAD->isEnabled());
    w.cmdImportCAD->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w.Floor().Count(), 4);
    Servis::openers().importCAD = saved;
}
