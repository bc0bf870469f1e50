// The transformation dialog as the user works it: the thirteen variants stored edit by edit, the
// kinds and OK with the conversion of the project, the scale rule, the point table and the
// least-squares fit of the affine coefficients; a settings file that cannot be written and results
// past the coordinates' range.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <array>
#include <vector>
#include <cmath>

#include "common/numbers.h"
#include "common/project_state.h"
#include "controls/grid/grid_control.h"
#include "controls/main_window.h"
#include "controls/modal_runner.h"
#include "controls/tav_text.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/polygon/polygon.h"
#include "platform/atomic_file.h"
#include "settings/setting_file.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/coordinates/frm_trans_koor.h"

using testing_support::ScopedScriptedUi;
using testing_support::TempHome;

namespace {

const QString kSection = QStringLiteral("TransKoor");

QString Stored(const QString& key) { return tavXML::GetSettingXML(kSection, key, QStringLiteral("<none>")); }

// Types into the box as the user does: the whole text selected, then the keys.
void Type(tavText* box, const QString& text) {
    box->txt->selectAll();
    QTest::keyClicks(box->txt, text);
}

std::shared_ptr<tavPolygon> Contour(const QString& name, const QList<std::pair<double, double>>& xy) {
    auto c = std::make_shared<tavPolygon>();
    c->Name = name;
    int i = 0;
    for (const auto& [x, y] : xy) c->AddTochka(QString::number(++i), x, y);
    return c;
}

// The main window as the dialog reaches it: its conversion converts every contour by the code.
struct ConvertSpy : controls::MainWindow {
    QList<qint16> codes;
    ConvertSpy() { controls::setMainWindow(this); }
    ~ConvertSpy() override { controls::setMainWindow(nullptr); }
    void mnuToolsConvert_Click(qint16 code) override {
        codes << code;
        for (const auto& c : Servis::project().collPolygons) c->ConvertCoord(code);
    }
};

struct Opened {
    frmTransKoor w;
    Opened() { w.Form_Load(); }
};

}  // namespace

TEST(TransKoorWindow, FirstOpeningShowsVariantZeroWithDefaults) {
    TempHome home;
    Opened o;
    EXPECT_EQ(o.w.windowTitle(), QStringLiteral("Преобразование координат"));
    EXPECT_TRUE(o.w.optMem[0]->isChecked());
    EXPECT_EQ(o.w.sstTrans->currentIndex(), 0);
    EXPECT_FALSE(o.w.sstTrans->isTabVisible(2));
    EXPECT_FALSE(o.w.sstTrans->isTabVisible(3));
    for (int i = 0; i < frmTransKoor::kVariants; ++i)
        EXPECT_EQ(o.w.optMem[i]->text(), QStringLiteral("Вариант %1").arg(i + 1));
    for (tavText* t : {o.w.txtDx, o.w.txtA, o.w.txtXend, o.w.txta0, o.w.txtb2}) EXPECT_EQ(t->txt->text(), QStringLiteral("0"));
    // A variant that never had a scale entered keeps distances.
    EXPECT_EQ(o.w.txtM->txt->text(), QStringLiteral("1"));
    EXPECT_EQ(o.w.tavFG->Rows(), 2);
    EXPECT_EQ(o.w.tavFG->TextMatrix(0, 3), QStringLiteral("X кон."));
    EXPECT_EQ(o.w.cboAffin[0]->itemText(0), QStringLiteral("[Буфер обмена]"));
    EXPECT_EQ(o.w.cboAffin[0]->currentIndex(), -1);
}

TEST(TransKoorWindow, EveryEditIsStoredAtOnceAndSurvivesCancel) {
    TempHome home;
    {
        Opened o;
        o.w.optMem_Click(3);
        Type(o.w.txtDx, QStringLiteral("12.5"));
        EXPECT_EQ(Stored(QStringLiteral("Dx3")), QStringLiteral("12,5"));
        o.w.sstTrans->setCurrentIndex(1);
        EXPECT_EQ(Stored(QStringLiteral("Type3")), QStringLiteral("1"));
        // Another variant's values are its own.
        o.w.optMem_Click(0);
        EXPECT_EQ(o.w.txtDx->txt->text(), QStringLiteral("0"));
        EXPECT_EQ(o.w.sstTrans->currentIndex(), 0);
        o.w.cmdClose_Click();
        EXPECT_EQ(o.w.result(), QDialog::Rejected);
    }
    // Cancel remembers no variant: the dialog opens on variant 0, and variant 3 has its values.
    Opened o;
    EXPECT_TRUE(o.w.optMem[0]->isChecked());
    o.w.optMem_Click(3);
    EXPECT_EQ(o.w.txtDx->TextDouble(), 12.5);
    EXPECT_EQ(o.w.sstTrans->currentIndex(), 1);
    EXPECT_EQ(Stored(QStringLiteral("Dx0")), QStringLiteral("<none>"));
}

TEST(TransKoorWindow, KeysDifferingOnlyByCaseStayTwoValues) {
    TempHome home;
    {
        Opened o;
        o.w.optMem_Click(10);
        Type(o.w.txtA, QStringLiteral("30"));  // A10: the angle of variant 10
        o.w.optMem_Click(0);
        Type(o.w.txta1, QStringLiteral("0.5"));  // a10: a1 of variant 0
        o.w.cmdClose_Click();
    }
    EXPECT_EQ(Stored(QStringLiteral("A10")), QStringLiteral("30"));
    EXPECT_EQ(Stored(QStringLiteral("a10")), QStringLiteral("0,5"));
    Opened o;
    EXPECT_EQ(o.w.txta1->TextDouble(), 0.5);
    EXPECT_EQ(o.w.txtA->TextDouble(), 0);
    o.w.optMem_Click(10);
    EXPECT_EQ(o.w.txtA->TextDouble(), 30);
    EXPECT_EQ(o.w.txta1->TextDouble(), 0);
}

TEST(TransKoorWindow, CaptionsAreRenamedAndStoredWhenTheWindowCloses) {
    TempHome home;
    {
        Opened o;
        ScopedScriptedUi ui;
        ui->ExpectInput(QStringLiteral("Укажите название шаблона"), QStringLiteral("Съёмка 2024"));
        ui->ExpectInput(QStringLiteral("Укажите название шаблона"), std::nullopt);
        o.w.optMem_DblClick(2);
        o.w.optMem_DblClick(4);  // cancelled: the caption stays
        ASSERT_EQ(ui->shown().size(), 2);
        EXPECT_EQ(ui->shown().at(0).defaultText, QStringLiteral("Вариант 3"));
        EXPECT_EQ(Stored(QStringLiteral("Caption2")), QStringLiteral("<none>"));
        o.w.reject();  // Esc and the close box end here too
    }
    EXPECT_EQ(Stored(QStringLiteral("Caption2")), QStringLiteral("Съёмка 2024"));
    EXPECT_EQ(Stored(QStringLiteral("Caption4")), QStringLiteral("Вариант 5"));
    Opened o;
    EXPECT_EQ(o.w.optMem[2]->text(), QStringLiteral("Съёмка 2024"));
}

TEST(TransKoorWindow, RememberedVariantOutsideTheThirteenOpensVariantZero) {
    struct Case {
        const char* memI;
        int opened;
    } cases[] = {{"5", 5}, {"12", 12}, {"13", 0}, {"-1", 0}, {"255", 0}, {"abc", 0}, {"", 0}};
    for (const auto& c : cases) {
        TempHome home;
        tavXML::SaveSettingXML(kSection, QStringLiteral("memI-0"), QString::fromUtf8(c.memI));
        tavXML::SaveSettingXML(kSection, QStringLiteral("Dx") + QString::number(c.opened), QStringLiteral("7"));
        Opened o;
        EXPECT_EQ(o.w.CurrentVariant(), c.opened) << c.memI;
        EXPECT_EQ(o.w.txtDx->TextDouble(), 7) << c.memI;
    }
}

TEST(TransKoorWindow, OkConvertsTheProjectByTheChosenKind) {
    // Points (10, 0) and (0, 10) of one contour; the variant's values as stored.
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> values;
        std::array<double, 4> expected;  // X, Y of the first point, then of the second
    } cases[] = {
        {"shift", {{"Type", "0"}, {"Dx", "1,5"}, {"Dy", "-2"}}, {11.5, -2, 1.5, 8}},
        {"rotation 90 about the start carried to the end",
         {{"Type", "1"}, {"A", "90"}, {"M", "1"}, {"Xstart", "0"}, {"Ystart", "0"}, {"Xend", "100"}, {"Yend", "200"}},
         {100, 210, 90, 200}},
        {"rotation 0, start on end: nothing moves",
         {{"Type", "1"}, {"A", "0"}, {"M", "1"}, {"Xstart", "5"}, {"Ystart", "5"}, {"Xend", "5"}, {"Yend", "5"}},
         {10, 0, 0, 10}},
        {"scale 2 doubles the distances from the start",
         {{"Type", "1"}, {"A", "0"}, {"M", "2"}, {"Xstart", "0"}, {"Ystart", "0"}, {"Xend", "0"}, {"Yend", "0"}},
         {20, 0, 0, 20}},
        {"never-entered scale is 1", {{"Type", "1"}, {"A", "0"}, {"Xend", "1"}}, {11, 0, 1, 10}},
        {"affine", {{"Type", "4"}, {"a0", "1"}, {"a1", "0"}, {"a2", "3"}, {"b0", "0"}, {"b1", "2"}, {"b2", "-1"}}, {19, 3, -1, 13}},
        {"a hand-edited value that is no number counts as 0", {{"Type", "0"}, {"Dx", "1O"}, {"Dy", "1"}}, {10, 1, 0, 11}},
        {"stored kind 2 converts nothing", {{"Type", "2"}, {"Dx", "5"}}, {10, 0, 0, 10}},
        {"stored kind 3 converts nothing", {{"Type", "3"}, {"Dx", "5"}}, {10, 0, 0, 10}},
    };
    for (const auto& c : cases) {
        TempHome home;
        Servis::project().collPolygons.Clear();
        Servis::project().collPolygons.Add(Contour(QStringLiteral("K"), {{10, 0}, {0, 10}}));
        for (const auto& [key, value] : c.values) tavXML::SaveSettingXML(kSection, key + QStringLiteral("6"), value);
        tavXML::SaveSettingXML(kSection, QStringLiteral("memI-0"), QStringLiteral("6"));
        ConvertSpy spy;
        Opened o;
        o.w.cmdPrinat_Click();
        EXPECT_EQ(o.w.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(spy.codes, QList<qint16>{10}) << c.name;
        EXPECT_EQ(o.w.intChoose, 6) << c.name;
        const auto& pts = *Servis::project().collPolygons.Item(1)->objTochki;
        EXPECT_NEAR(pts.Item(1)->X, c.expected[0], 1e-9) << c.name;
        EXPECT_NEAR(pts.Item(1)->Y, c.expected[1], 1e-9) << c.name;
        EXPECT_NEAR(pts.Item(2)->X, c.expected[2], 1e-9) << c.name;
        EXPECT_NEAR(pts.Item(2)->Y, c.expected[3], 1e-9) << c.name;
        EXPECT_EQ(Stored(QStringLiteral("memI-0")), QStringLiteral("6")) << c.name;
    }
}

TEST(TransKoorWindow, OkRefusesAZeroScaleOfTheRotation) {
    TempHome home;
    Servis::project().collPolygons.Add(Contour(QStringLiteral("K"), {{10, 0}, {0, 10}}));
    tavXML::SaveSettingXML(kSection, QStringLiteral("Type1"), QStringLiteral("1"));
    tavXML::SaveSettingXML(kSection, QStringLiteral("M1"), QStringLiteral("0"));
    tavXML::SaveSettingXML(kSection, QStringLiteral("Xend1"), QStringLiteral("100"));
    ConvertSpy spy;
    Opened o;
    o.w.optMem_Click(1);
    EXPECT_EQ(o.w.txtM->txt->text(), QStringLiteral("0"));
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Некорректное значение"));
        o.w.cmdPrinat_Click();
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown().at(0).buttons & platform::vbExclamation, platform::vbExclamation);
    }
    EXPECT_TRUE(spy.codes.isEmpty());
    EXPECT_EQ(o.w.result(), 0);
    EXPECT_EQ(Stored(QStringLiteral("memI-0")), QStringLiteral("<none>"));
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->objTochki->Item(1)->X, 10);
    // With a scale the same variant goes through.
    Type(o.w.txtM, QStringLiteral("1"));
    o.w.cmdPrinat_Click();
    EXPECT_EQ(spy.codes, QList<qint16>{10});
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->objTochki->Item(1)->X, 110);
}

// ---- The point table and the fit

namespace {

struct Pair {
    double Xold, Yold, X, Y;
};

void FillTable(frmTransKoor& w, const QList<Pair>& pairs) {
    w.tavFG->Rows(static_cast<int>(pairs.size()) + 1);
    for (int r = 0; r < pairs.size(); ++r) {
        const Pair& p = pairs[r];
        const double v[4] = {p.Xold, p.Yold, p.X, p.Y};
        for (int c = 0; c < 4; ++c) w.tavFG->TextMatrix(r + 1, c + 1, Servis::NumText(v[c]));
    }
}

// The least-squares fit of target = p * Xold + q * Yold + r by a QR decomposition (modified
// Gram-Schmidt) of the design shifted to the first pair, answered as (q, p, r) in the lettering
// of the dialog (index 0 multiplies Y, 1 X, 2 is the constant); sumV2 gains the squared residuals.
std::array<double, 3> LeastSquares(const QList<Pair>& pairs, bool forX, double& sumV2) {
    const qsizetype n = pairs.size();
    const double x0 = pairs[0].Xold, y0 = pairs[0].Yold, t0 = forX ? pairs[0].X : pairs[0].Y;
    std::array<std::vector<double>, 3> q;
    for (auto& c : q) c.resize(n);
    std::vector<double> s(n);
    for (qsizetype i = 0; i < n; ++i) {
        q[0][i] = pairs[i].Xold - x0;
        q[1][i] = pairs[i].Yold - y0;
        q[2][i] = 1;
        s[i] = (forX ? pairs[i].X : pairs[i].Y) - t0;
    }
    double R[3][3] = {};
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < j; ++k) {
            double d = 0;
            for (qsizetype i = 0; i < n; ++i) d += q[k][i] * q[j][i];
            R[k][j] = d;
            for (qsizetype i = 0; i < n; ++i) q[j][i] -= d * q[k][i];
        }
        double norm = 0;
        for (qsizetype i = 0; i < n; ++i) norm += q[j][i] * q[j][i];
        R[j][j] = std::sqrt(norm);
        for (qsizetype i = 0; i < n; ++i) q[j][i] /= R[j][j];
    }
    double qs[3] = {};
    for (int j = 0; j < 3; ++j)
        for (qsizetype i = 0; i < n; ++i) qs[j] += q[j][i] * s[i];
    double k[3];
    for (int j = 2; j >= 0; --j) {
        k[j] = qs[j];
        for (int m = j + 1; m < 3; ++m) k[j] -= R[j][m] * k[m];
        k[j] /= R[j][j];
    }
    const double p = k[0], qy = k[1], r = k[2] + t0 - p * x0 - qy * y0;
    for (const Pair& pr : pairs) {
        const double v = p * pr.Xold + qy * pr.Yold + r - (forX ? pr.X : pr.Y);
        sumV2 += v * v;
    }
    return {qy, p, r};
}

// A known affine map: X' = b1 X + b0 Y + b2, Y' = a1 X + a0 Y + a2.
constexpr double a0 = 0.99985, a1 = 0.0174, a2 = -352.25, b0 = -0.0173, b1 = 1.00012, b2 = 1250.5;

// A pair as the table holds it: each value as its cell's text reads back (15 significant digits).
Pair Mapped(double x, double y, double noiseX = 0, double noiseY = 0) {
    using Servis::NumTextValue;
    return {NumTextValue(x), NumTextValue(y), NumTextValue(b1 * x + b0 * y + b2 + noiseX),
            NumTextValue(a1 * x + a0 * y + a2 + noiseY)};
}

double ShownMp(const ScopedScriptedUi& ui) {
    const QString text = const_cast<ScopedScriptedUi&>(ui)->shown().constLast().text;
    const QString prefix = QStringLiteral("Точность расчитанных параметров mp = ");
    EXPECT_TRUE(text.startsWith(prefix)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("м."))) << text.toStdString();
    return Servis::StrToDbl(text.mid(prefix.size()).chopped(2));
}

}  // namespace

TEST(TransKoorFit, PairsOfAKnownMapGiveItsCoefficients) {
    TempHome home;
    Opened o;
    o.w.optMem_Click(2);
    const QList<Pair> exact = {Mapped(412350.25, 1298765.5), Mapped(412500.75, 1298800.0), Mapped(412420.0, 1299010.25),
                               Mapped(412610.5, 1298950.75), Mapped(412380.125, 1298900.5)};
    FillTable(o.w, exact);
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("mp = "), platform::vbYes);
        o.w.cmdAffinOk_Click();
        EXPECT_EQ(ui->shown().constLast().title, QStringLiteral("Установить параметры?"));
        EXPECT_NEAR(ShownMp(ui), 0, 1e-12);
    }
    double s = 0;
    const auto kx = LeastSquares(exact, true, s);
    const auto ky = LeastSquares(exact, false, s);
    const double expected[6] = {ky[0], ky[1], ky[2], kx[0], kx[1], kx[2]};
    const double known[6] = {a0, a1, a2, b0, b1, b2};
    const QList<tavText*> boxes = {o.w.txta0, o.w.txta1, o.w.txta2, o.w.txtb0, o.w.txtb1, o.w.txtb2};
    const QStringList keys = {"a02", "a12", "a22", "b02", "b12", "b22"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(boxes[i]->TextDouble(), expected[i], 1e-9) << keys[i].toStdString();
        // The map itself: its targets are doubles of about a million metres, so the constants are
        // only as good as their last bits carry.
        EXPECT_NEAR(boxes[i]->TextDouble(), known[i], i % 3 == 2 ? 1e-6 : 1e-9) << keys[i].toStdString();
        // Each coefficient is stored in the selected variant as it arrives.
        EXPECT_EQ(Servis::StrToDbl(Stored(keys[i])), boxes[i]->TextDouble()) << keys[i].toStdString();
    }
    // The fit leaves the kind alone: the variant stays a shift until its tab is switched.
    EXPECT_EQ(o.w.sstTrans->currentIndex(), 0);
    EXPECT_EQ(Stored(QStringLiteral("Type2")), QStringLiteral("<none>"));
}

TEST(TransKoorFit, NoisyPairsGiveTheLeastSquaresSolutionAndItsMeanError) {
    TempHome home;
    Opened o;
    const QList<Pair> noisy = {Mapped(100, 200, 0.03, -0.02), Mapped(350, 180, -0.04, 0.05), Mapped(320, 460, 0.01, 0.03),
                               Mapped(90, 500, 0.02, -0.06), Mapped(210, 330, -0.05, 0.01), Mapped(260, 90, 0.04, 0.02)};
    FillTable(o.w, noisy);
    double sumV2 = 0;
    const auto kx = LeastSquares(noisy, true, sumV2);
    const auto ky = LeastSquares(noisy, false, sumV2);
    const double n = noisy.size();
    const double mp = std::sqrt(2.0) * std::sqrt(sumV2 / (2 * n - 6));
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("mp = "), platform::vbYes);
    o.w.cmdAffinOk_Click();
    EXPECT_NEAR(ShownMp(ui), mp, 0.0005 + 1e-12);
    EXPECT_GT(ShownMp(ui), 0);
    const double expected[6] = {ky[0], ky[1], ky[2], kx[0], kx[1], kx[2]};
    const QList<tavText*> boxes = {o.w.txta0, o.w.txta1, o.w.txta2, o.w.txtb0, o.w.txtb1, o.w.txtb2};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(boxes[i]->TextDouble(), expected[i], 1e-9) << i;
}

TEST(TransKoorFit, ThreePairsGiveMpZeroAndNoLeavesTheBoxes) {
    TempHome home;
    Opened o;
    // A fourth row without its target value is left out; the others still pair by row.
    FillTable(o.w, {Mapped(0, 0), Mapped(100, 0), Mapped(0, 100), Mapped(50, 50)});
    o.w.tavFG->TextMatrix(4, 4, QString());
    ScopedScriptedUi ui;
    ui->ExpectMessage(QStringLiteral("mp = 0м."), platform::vbNo);
    o.w.cmdAffinOk_Click();
    EXPECT_EQ(o.w.txta2->TextDouble(), 0);
    EXPECT_EQ(Stored(QStringLiteral("a20")), QStringLiteral("<none>"));
}

TEST(TransKoorFit, UnusablePairsAreRefusedOrIgnored) {
    TempHome home;
    Opened o;
    {
        // All sources on one line: the normal equations are singular.
        FillTable(o.w, {Mapped(0, 0), Mapped(10, 10), Mapped(20, 20), Mapped(35, 35)});
        ScopedScriptedUi ui;
        ui->ExpectMessage(QStringLiteral("Ошибка при расчете параметров, проверьте координаты точек"));
        o.w.cmdAffinOk_Click();
        EXPECT_EQ(o.w.txtb1->TextDouble(), 0);
    }
    {
        // Fewer than three usable rows: nothing is said (the strict Ui fails on any prompt).
        FillTable(o.w, {Mapped(0, 0), Mapped(100, 0), Mapped(0, 100)});
        o.w.tavFG->TextMatrix(2, 1, QStringLiteral("x1"));
        o.w.cmdAffinOk_Click();
        EXPECT_EQ(o.w.txtb1->TextDouble(), 0);
    }
}

TEST(TransKoorFit, PointsLoadBelowWhatEachSideHolds) {
    TempHome home;
    Servis::project().collPolygons.Add(Contour(QStringLiteral("Участок"), {{1, 2}, {3, 4}, {5, 6}}));
    Opened o;
    EXPECT_EQ(o.w.cboAffin[1]->itemText(1), QStringLiteral("Участок"));
    QApplication::clipboard()->setText(QStringLiteral("10\t20\r\n30,5\t40\r\n"));
    o.w.cboAffin[0]->setCurrentIndex(0);
    o.w.cboAffin_Click(0);
    ASSERT_EQ(o.w.tavFG->Rows(), 3);
    EXPECT_EQ(o.w.tavFG->TextMatrix(1, 1), QStringLiteral("10"));
    EXPECT_EQ(o.w.tavFG->TextMatrix(2, 1), QStringLiteral("30,5"));
    EXPECT_EQ(o.w.tavFG->TextMatrix(2, 2), QStringLiteral("40"));
    // The contour goes to the target side from its first row; a second load goes below it.
    o.w.cboAffin[1]->setCurrentIndex(1);
    o.w.cboAffin_Click(1);
    o.w.cboAffin_Click(1);
    ASSERT_EQ(o.w.tavFG->Rows(), 7);
    EXPECT_EQ(o.w.tavFG->TextMatrix(1, 3), QStringLiteral("1"));
    EXPECT_EQ(o.w.tavFG->TextMatrix(3, 4), QStringLiteral("6"));
    EXPECT_EQ(o.w.tavFG->TextMatrix(4, 3), QStringLiteral("1"));
    EXPECT_EQ(o.w.tavFG->TextMatrix(6, 4), QStringLiteral("6"));
    EXPECT_EQ(o.w.tavFG->TextMatrix(3, 1), QString());
    // Clipboard lines with one field leave their row alone (LF line ends are read too).
    QApplication::clipboard()->setText(QStringLiteral("7\n8\t9"));
    o.w.cboAffin_Click(0);
    EXPECT_EQ(o.w.tavFG->TextMatrix(3, 1), QString());
    EXPECT_EQ(o.w.tavFG->TextMatrix(4, 1), QStringLiteral("8"));
}

// ---- A settings file that cannot be written, and results past the coordinates' range

// The disk is full: every keystroke's store fails and is not told; OK moves the points by the
// values the boxes show (not by those stored before), tells the failure once, and the window's
// closing tells it no more.
TEST(TransKoorWindow, OnAFullDiskOkAppliesTheShownValuesAndTellsOnce) {
    TempHome home;
    Servis::project().collPolygons.Add(Contour(QStringLiteral("K"), {{10, 0}, {0, 10}}));
    tavXML::SaveSettingXML(kSection, QStringLiteral("Type0"), QStringLiteral("0"));
    tavXML::SaveSettingXML(kSection, QStringLiteral("Dx0"), QStringLiteral("100"));
    const QByteArray stored = testing_support::ReadBytes(tavXML::SettingFilePath());
    ConvertSpy spy;
    Opened o;
    o.w.optMem_Click(0);
    EXPECT_EQ(o.w.txtDx->txt->text(), QStringLiteral("100"));
    ScopedScriptedUi ui;
    platform::setWriteFaultForTests(platform::WriteFault{0, ENOSPC, 0});
    Type(o.w.txtDx, QStringLiteral("500"));
    EXPECT_TRUE(ui->shown().isEmpty());
    ui->ExpectMessage(QStringLiteral("Параметры преобразования не сохранены"));
    o.w.cmdPrinat_Click();
    platform::setWriteFaultForTests(std::nullopt);
    EXPECT_EQ(ui->pending(), 0);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.contains(tavXML::SettingFilePath()));
    EXPECT_TRUE(ui->shown()[0].text.contains(QStringLiteral("Недостаточно места на диске")));
    EXPECT_EQ(spy.codes, QList<qint16>{10});
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->objTochki->Item(1)->X, 510);
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->objTochki->Item(2)->X, 500);
    EXPECT_EQ(testing_support::ReadBytes(tavXML::SettingFilePath()), stored);
}

// A result the project file could not hold: told with the point named, the window stays and
// nothing is converted; a scale of 0 or below is refused before anything is computed.
TEST(TransKoorWindow, OkRefusesResultsPastTheRange) {
    TempHome home;
    Servis::project().collPolygons.Add(Contour(QStringLiteral("K"), {{455101, 2201101}, {455102, 2201102}}));
    ConvertSpy spy;
    Opened o;
    o.w.optMem_Click(2);
    o.w.sstTrans->setCurrentIndex(1);
    ScopedScriptedUi ui;
    Type(o.w.txtM, QStringLiteral("1000"));
    ui->ExpectMessage(QStringLiteral("Координата точки 1 (контур K) вне допустимого диапазона"));
    o.w.cmdPrinat_Click();
    for (const double bad : {0.0, -2.0}) {
        o.w.txtM->setTextDouble(bad);
        ui->ExpectMessage(QStringLiteral("Некорректное значение"));
        o.w.cmdPrinat_Click();
    }
    EXPECT_EQ(ui->pending(), 0);
    EXPECT_TRUE(spy.codes.isEmpty());
    EXPECT_EQ(o.w.result(), 0);
    EXPECT_EQ(Servis::project().collPolygons.Item(1)->objTochki->Item(1)->X, 455101);
    EXPECT_EQ(Stored(QStringLiteral("memI-0")), QStringLiteral("<none>"));
}
