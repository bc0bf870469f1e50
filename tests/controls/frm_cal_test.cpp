#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTimer>

#include "controls/frm_cal.h"
#include "modal_runner.h"
#include "support/test_env.h"

namespace {

frmCal& asCal(QDialog& d) { return static_cast<frmCal&>(d); }

void chooseMonth(frmCal& f, int index) {
    f.cboMonth->setCurrentIndex(index);
    f.cboMonth_Click();
}

void typeYear(frmCal& f, const QString& text) {
    f.cboYear->setEditText(text);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(f.cboYear, &out);
}

}  // namespace

TEST(Calendar, MonthAndYearBoxesMoveTheCalendarAndOkReturnsItsDate) {
    Servis::CalendarDate() = QDate(2016, 3, 15);
    ScopedModalRunner runner([](QDialog& d) {
        frmCal& f = asCal(d);
        EXPECT_EQ(f.cboYear->currentText(), QStringLiteral("2016"));
        EXPECT_EQ(f.cboMonth->currentText(), QStringLiteral("Март"));
        EXPECT_EQ(f.cboYear->count(), 200);
        EXPECT_EQ(f.cboYear->itemText(0), QStringLiteral("1901"));
        EXPECT_EQ(f.cboYear->itemText(199), QStringLiteral("2100"));
        chooseMonth(f, 10);
        EXPECT_EQ(f.cboMonth->currentText(), QStringLiteral("Ноябрь"));
        EXPECT_EQ(f.cal->monthShown(), 11);
        EXPECT_EQ(f.cal->yearShown(), 2016);
        typeYear(f, QStringLiteral("20a9"));  // not a number: nothing moves
        EXPECT_EQ(f.cal->yearShown(), 2016);
        typeYear(f, QStringLiteral("2019"));
        EXPECT_EQ(f.cal->yearShown(), 2019);
        EXPECT_EQ(f.cal->monthShown(), 11);
        f.cmdPrinat->click();
    });
    frmCal::ShowCalendar();
    EXPECT_EQ(runner.shown, 1);
    EXPECT_EQ(Servis::CalendarDate(), QDate(2019, 11, 15));
}

TEST(Calendar, CancelKeepsTheDateAndYearsOutsideTheListStillApply) {
    Servis::CalendarDate() = QDate(2016, 3, 15);
    ScopedModalRunner runner([](QDialog& d) {
        frmCal& f = asCal(d);
        chooseMonth(f, 10);
        typeYear(f, QStringLiteral("1850"));
        EXPECT_EQ(f.cal->yearShown(), 1850);
        EXPECT_EQ(f.cboYear->currentText(), QStringLiteral("1850"));
        f.cmdClose->click();
    });
    frmCal::ShowCalendar();
    EXPECT_EQ(Servis::CalendarDate(), QDate(2016, 3, 15));
}

TEST(Calendar, ZeroDateOpensOnTodayAndCancelKeepsZero) {
    Servis::CalendarDate() = QDate();
    const QDate today = QDate::currentDate();
    ScopedModalRunner runner([today](QDialog& d) {
        EXPECT_EQ(asCal(d).cal->selectedDate(), today);
        asCal(d).cmdClose->click();
    });
    frmCal::ShowCalendar();
    EXPECT_FALSE(Servis::CalendarDate().isValid());
}

TEST(Calendar, PickingADayAcceptsIt) {
    Servis::CalendarDate() = QDate(2016, 3, 15);
    ScopedModalRunner runner([](QDialog& d) {
        frmCal& f = asCal(d);
        f.cal->setSelectedDate(QDate(2016, 3, 20));
        emit f.cal->clicked(QDate(2016, 3, 20));
        EXPECT_TRUE(f.Timer1->isActive());
        testing_support::ProcessEventsUntil([&] { return !f.isVisible(); });
    });
    frmCal::ShowCalendar();
    EXPECT_EQ(Servis::CalendarDate(), QDate(2016, 3, 20));
}
