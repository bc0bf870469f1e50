#include "controls/frm_cal.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/numbers.h"
#include "common/state.h"
#include "controls/modal.h"

namespace Servis {
QDate& CalendarDate() {
    static QDate date;
    return date;
}
}  // namespace Servis

namespace {
// Twips (1/1440 inch) to pixels of a 96-dpi screen, scaled by the interface factor.
int scaled(int twips) { return qRound(twips / 15.0 * Servis::settings().koefInterface); }
}  // namespace

QStringList frmCal::MonthNames() {
    return {QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),    QStringLiteral("Апрель"),
            QStringLiteral("Май"),    QStringLiteral("Июнь"),    QStringLiteral("Июль"),    QStringLiteral("Август"),
            QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
}

frmCal::frmCal(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmCal"));
    setWindowTitle(QStringLiteral("Календарь"));

    cboMonth = new QComboBox(this);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    cboMonth->addItems(MonthNames());
    cboMonth->setMaxVisibleItems(12);
    cboYear = new QComboBox(this);
    cboYear->setObjectName(QStringLiteral("cboYear"));
    cboYear->setEditable(true);
    cboYear->setInsertPolicy(QComboBox::NoInsert);
    cal = new QCalendarWidget(this);
    cal->setObjectName(QStringLiteral("cal"));
    cal->setNavigationBarVisible(false);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cmdPrinat = new QPushButton(QStringLiteral("OK"), this);
    cmdPrinat->setObjectName(QStringLiteral("cmdPrinat"));
    cmdPrinat->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("Отмена"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* top = new QHBoxLayout;
    top->addWidget(cboMonth, 2085);
    top->addWidget(cboYear, 1770);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdPrinat);
    bottom->addWidget(cmdClose);
    layout->addLayout(top);
    layout->addWidget(cal, 1);
    layout->addLayout(bottom);

    connect(cal, &QCalendarWidget::selectionChanged, this, &frmCal::cal_DateChanged);
    connect(cal, &QCalendarWidget::clicked, this, &frmCal::cal_Click);
    connect(cal, &QCalendarWidget::activated, this, &frmCal::cal_Click);  // Enter on a day
    connect(cboMonth, &QComboBox::activated, this, &frmCal::cboMonth_Click);
    connect(cboYear, &QComboBox::activated, this, &frmCal::cboYear_Click);
    cboYear->installEventFilter(this);
    connect(cmdPrinat, &QPushButton::clicked, this, &frmCal::cmdPrinat_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCal::cmdClose_Click);
    connect(Timer1, &QTimer::timeout, this, &frmCal::Timer1_Timer);

    Form_Load();
}

void frmCal::Form_Load() {
    resize(scaled(3912), scaled(2952));
    const QDate start = Servis::CalendarDate().isValid() ? Servis::CalendarDate() : QDate::currentDate();
    for (int year = 1901; year <= 2100; ++year) cboYear->addItem(QString::number(year));
    cal->setSelectedDate(start);
    cal->setCurrentPage(start.year(), start.month());
    showValueInBoxes();
}

void frmCal::showValueInBoxes() {
    const QDate d = cal->selectedDate();
    cboYear->setEditText(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')));
    cboMonth->setCurrentIndex(d.month() - 1);
}

void frmCal::moveMonths(int months) {
    if (months == 0) return;
    const QDate d = cal->selectedDate().addMonths(months);
    if (!d.isValid()) return;
    cal->setCurrentPage(d.year(), d.month());
    cal->setSelectedDate(d);
    showValueInBoxes();
}

void frmCal::cal_DateChanged() { showValueInBoxes(); }

void frmCal::cal_Click() { Timer1->start(); }

void frmCal::cboMonth_Click() { moveMonths(cboMonth->currentIndex() + 1 - cal->selectedDate().month()); }

void frmCal::cboYear_Click() {
    qint32 year = 0;
    if (!Servis::IsLongText(cboYear->currentText(), year, true)) return;
    moveMonths((year - cal->selectedDate().year()) * 12);
}

void frmCal::cmdPrinat_Click() {
    Timer1->stop();
    Servis::CalendarDate() = cal->selectedDate();
    accept();
}

void frmCal::cmdClose_Click() {
    Timer1->stop();
    reject();
}

void frmCal::Timer1_Timer() { cmdPrinat_Click(); }

bool frmCal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboYear && event->type() == QEvent::FocusOut) cboYear_Click();
    return QDialog::eventFilter(watched, event);
}

void frmCal::ShowCalendar(QWidget* parent) {
    frmCal f(parent);
    controls::ShowModal(f);
}

#include "moc_frm_cal.cpp"
