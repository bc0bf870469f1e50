#include "controls/elided_button.h"

#include <QEvent>
#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

namespace controls {

namespace {
// The widths the button asks for, in average characters: what it would like at most, and the
// least a caption may be cut to.
constexpr int kMostChars = 48;
constexpr int kLeastChars = 12;

// The caption's lines: a stored caption may break its lines with CR as well as LF.
QStringList CaptionLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return t.split(u'\n');
}
}  // namespace

ElidedButton::ElidedButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QSize ElidedButton::sizeHint() const {
    QSize s = QPushButton::sizeHint();
    const int most = fontMetrics().averageCharWidth() * kMostChars;
    s.setWidth(std::min(s.width(), most));
    return s;
}

QSize ElidedButton::minimumSizeHint() const {
    QSize s = QPushButton::minimumSizeHint();
    const int least = fontMetrics().averageCharWidth() * kLeastChars;
    s.setWidth(std::min(s.width(), least));
    return s;
}

int ElidedButton::textRoom(int width) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // The button's frame and margins around an empty caption, the icon included.
    const QSize empty = style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0), this);
    int room = width - empty.width();
    if (!icon().isNull()) room -= iconSize().width() + 4;
    return std::max(0, room);
}

QString ElidedButton::shownText() const {
    const int room = textRoom(width());
    QStringList lines = CaptionLines(text());
    for (QString& line : lines) line = fontMetrics().elidedText(line, Qt::ElideRight, room, Qt::TextShowMnemonic);
    const QString shown = lines.join(u'\n');
    return shown == CaptionLines(text()).join(u'\n') ? text() : shown;
}

bool ElidedButton::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && isElided()) {
        const QString own = toolTip();
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), own.isEmpty() ? text() : text() + u'\n' + own, this);
        return true;
    }
    return QPushButton::event(e);
}

void ElidedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace controls
