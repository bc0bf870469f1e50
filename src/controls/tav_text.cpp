#include "controls/tav_text.h"

#include "geometry/angle_texts.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "common/dates.h"
#include "common/error.h"
#include "common/numbers.h"
#include "controls/frm_cal.h"
#include "platform/ui.h"

namespace {

constexpr auto kAreaTip = "Если значение равно нулю, в документах указыватеся площадь рассчитанная по координатам";

// Runs an event handler of the box: a failure is shown by its description alone.
template <class F>
void guarded(F&& handler) {
    try {
        handler();
    } catch (const AppError& e) {
        platform::MsgBox(e.description());
    }
}

}  // namespace

tavText::tavText(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tavText"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    layout->addWidget(txt);
    setFocusProxy(txt);
    foreColor_ = txt->palette().color(QPalette::Text);
    txt->installEventFilter(this);
    connect(txt, &QLineEdit::textChanged, this, [this] { txt_Change(); });
}

QString tavText::ZeroDateText() { return QString::fromUtf16(Servis::kZeroDateText); }

void tavText::setTextType(qint32 value) { textType_ = value; }

QString tavText::Text() const {
    if (textType_ == 1) return Servis::StoredDateText(date_);
    return txt->text();
}

void tavText::setText(const QString& value) {
    if (textType_ == 1) {
        date_ = Servis::ReadStoredDate(value);
        showDate();
        return;
    }
    double v = 0;
    if (Servis::TryStrToDbl(value, v)) txt->setText(Servis::NumText(v));
    applyHideZero();
}

void tavText::setTextDate(const QDate& value) {
    date_ = value == Servis::SerialBase() ? QDate() : value;
    showDate();
}

double tavText::TextDouble() const {
    double v = 0;
    return Servis::TryStrToDbl(txt->text(), v) ? v : 0;
}

void tavText::setTextDouble(double value) {
    txt->setText(Servis::NumText(value));
    applyHideZero();
}

void tavText::setIsGrad(bool value) {
    isGrad_ = value;
    refreshDegreeTip();
}

bool tavText::Enabled() const { return txt->isEnabled(); }
void tavText::setEnabled(bool value) { txt->setEnabled(value); }

QColor tavText::BackColor() const { return txt->palette().color(QPalette::Base); }
void tavText::setBackColor(const QColor& value) {
    QPalette p = txt->palette();
    p.setColor(QPalette::Base, value);
    txt->setPalette(p);
}

QColor tavText::ForeColor() const { return txt->palette().color(QPalette::Text); }
void tavText::setForeColor(const QColor& value) {
    foreColor_ = value;
    QPalette p = txt->palette();
    p.setColor(QPalette::Text, value);
    txt->setPalette(p);
}

Qt::Alignment tavText::Alignment() const { return txt->alignment(); }
void tavText::setAlignment(Qt::Alignment value) { txt->setAlignment(value); }

qint32 tavText::FontSize() const { return qRound(txt->font().pointSizeF()); }
void tavText::setFontSize(double value) {
    QFont f = txt->font();
    f.setPointSizeF(value);
    txt->setFont(f);
}

QString tavText::ToolTip() const { return txt->toolTip(); }
void tavText::setToolTip(const QString& value) { txt->setToolTip(value); }

void tavText::AreaFormat(double dblArea, qint16 Okrugl, bool blnToolTip) {
    setTextType(0);
    intOkrugl = Okrugl;
    IsHideZero = true;
    setTextDouble(dblArea);
    if (blnToolTip) setToolTip(QString::fromUtf8(kAreaTip));
}

void tavText::showDate() { txt->setText(date_.isValid() ? Servis::DateText(date_) : QString()); }

void tavText::applyHideZero() {
    if (!IsHideZero) return;
    double v = 0;
    if (!Servis::TryStrToDbl(txt->text(), v)) Servis::Raise(Err::TypeMismatch);
    if (v == 0) txt->setText(QString());
}

void tavText::refreshDegreeTip() {
    double v = 0;
    if (isGrad_ && Servis::TryStrToDbl(txt->text(), v)) txt->setToolTip(Zadachi::DegToDMS(v, 5));
}

void tavText::showNumberColour() {
    QPalette p = txt->palette();
    p.setColor(QPalette::Text, txt->text() == QStringLiteral("0") ? QColor(255, 0, 0) : foreColor_);
    txt->setPalette(p);
}

void tavText::txt_Change() {
    guarded([this] {
        if (textType_ == 1) {
            const QString text = txt->text();
            if (text.isEmpty()) {
                date_ = QDate();
            } else {
                const QDate d = Servis::ParseDateText(text);
                if (d.isValid()) date_ = d == Servis::SerialBase() ? QDate() : d;
            }
        } else if (RedIfZero) {
            showNumberColour();
        }
        emit Change();
        refreshDegreeTip();
    });
}

void tavText::txt_LostFocus() {
    guarded([this] {
        if (textType_ == 1) {
            showDate();
            return;
        }
        double v = 0;
        if (Servis::TryStrToDbl(txt->text(), v)) {
            txt->setText(Servis::NumText(Servis::RoundBySetting(v, intOkrugl)));
        } else if (!isGrad_) {
            txt->setText(QStringLiteral("0"));
        } else {
            bool ok = false;
            const double degrees = Zadachi::DMSToDeg(txt->text(), ok);
            txt->setText(ok ? Servis::NumText(Servis::RoundBySetting(degrees, intOkrugl)) : QStringLiteral("0"));
        }
        applyHideZero();
        refreshDegreeTip();
    });
}

void tavText::txt_GotFocus() {
    if (SelectOnFocus) QTimer::singleShot(0, txt, &QLineEdit::selectAll);
}

void tavText::txt_DblClick() {
    if (textType_ != 1) return;
    guarded([this] {
        Servis::CalendarDate() = date_;
        frmCal::ShowCalendar(this);
        date_ = Servis::CalendarDate();
        showDate();
    });
}

bool tavText::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt) {
        switch (event->type()) {
            case QEvent::FocusOut: txt_LostFocus(); break;
            case QEvent::FocusIn: txt_GotFocus(); break;
            case QEvent::MouseButtonDblClick:
                if (textType_ == 1) {
                    txt_DblClick();
                    return true;
                }
                break;
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void tavText::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event->modifiers() & Qt::ControlModifier) shift |= 2;
    if (event->modifiers() & Qt::AltModifier) shift |= 4;
    int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    emit MouseUp(button, shift, static_cast<float>(p.x()), static_cast<float>(p.y()));
    QWidget::mouseReleaseEvent(event);
}

#include "moc_tav_text.cpp"
