#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "controls/wheel.h"

namespace {

class Target : public QObject {
    Q_OBJECT
public:
    QList<int> turns;
    Q_INVOKABLE void MouseWheel(int Wheel) { turns.append(Wheel); }
};

void turn(QWidget* w, int delta) {
    QWheelEvent ev(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

class WheelTest : public testing::Test {
protected:
    WheelTest() {
        auto* layout = new QVBoxLayout(&form);
        grid = new QTableWidget(200, 3, &form);
        other = new QTableWidget(200, 3, &form);
        layout->addWidget(grid);
        layout->addWidget(other);
        form.resize(300, 400);
        form.show();
    }
    ~WheelTest() override {
        Wheel::UnhookWheel(grid);
        Wheel::UnhookWheel(other);
    }
    QWidget form;
    QTableWidget* grid;
    QTableWidget* other;
    Target target;
};

}  // namespace

TEST_F(WheelTest, TurnOverTheRegisteredWidgetGoesToTheTarget) {
    Wheel::HookWheel(grid, &form, &target);
    EXPECT_TRUE(Wheel::IsFormHooked(&form));
    turn(grid->viewport(), 120);
    turn(grid->viewport(), -240);
    turn(grid->viewport(), 0);  // no delta repeats the last direction
    EXPECT_EQ(target.turns, (QList<int>{1, -1, -1}));
    EXPECT_EQ(Wheel::WheelDirection(), -1);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);  // the grid's own scrolling is replaced

    // the other grid of the form keeps its own wheel
    turn(other->viewport(), -120);
    EXPECT_EQ(target.turns.size(), 3);
    EXPECT_GT(other->verticalScrollBar()->value(), 0);
}

TEST_F(WheelTest, OneRegistrationPerFormAndUnhooking) {
    Target second;
    Wheel::HookWheel(grid, &form, &target);
    Wheel::HookWheel(grid, &form, &target);     // the same again: nothing new
    Wheel::HookWheel(other, &form, &second);    // the form is taken: refused
    EXPECT_EQ(Wheel::collHooks().Count(), 1);
    turn(other->viewport(), 120);
    EXPECT_TRUE(second.turns.isEmpty());
    Wheel::UnhookWheel(other);                  // no registration: nothing happens
    EXPECT_EQ(Wheel::collHooks().Count(), 1);
    Wheel::UnhookWheel(grid);
    EXPECT_FALSE(Wheel::IsFormHooked(&form));
    turn(grid->viewport(), -120);
    EXPECT_TRUE(target.turns.isEmpty());
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    Wheel::HookWheel(other, &form, &second);    // now the other grid may take the form
    turn(other->viewport(), 120);
    EXPECT_EQ(second.turns, QList<int>{1});
}

TEST_F(WheelTest, DestroyedKeyWidgetEndsItsRegistration) {
    Wheel::HookWheel(grid, &form, &target);
    delete grid;
    grid = nullptr;
    EXPECT_EQ(Wheel::collHooks().Count(), 0);
    EXPECT_FALSE(Wheel::IsFormHooked(&form));
}

#include "wheel_test.moc"
