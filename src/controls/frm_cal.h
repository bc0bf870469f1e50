#pragma once
// The calendar pop-up: a month calendar with a month box, a year box and the buttons "OK" and
// "Отмена", shown modally. The date travels in and out through Servis::CalendarDate, which
// the window changes only when the user accepts ("OK" or the pick of a day).

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QTimer;

namespace Servis {
// The shared calendar date; a null date is the zero date (no date).
QDate& CalendarDate();
}  // namespace Servis

class frmCal : public QDialog {
    Q_OBJECT
public:
    explicit frmCal(QWidget* parent = nullptr);

    // Opens the window on Servis::CalendarDate and returns when it has closed.
    static void ShowCalendar(QWidget* parent = nullptr);

    QCalendarWidget* cal = nullptr;
    QComboBox* cboMonth = nullptr;
    QComboBox* cboYear = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    QTimer* Timer1 = nullptr;

    // The window's handlers.
    void cal_DateChanged();
    void cal_Click();
    void cboMonth_Click();
    void cboYear_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void Timer1_Timer();

    // The month names of the month box.
    static QStringList MonthNames();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void moveMonths(int months);
    void showValueInBoxes();
};
