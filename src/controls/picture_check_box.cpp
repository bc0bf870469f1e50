#include "controls/picture_check_box.h"

#include <QFileInfo>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "platform/paths.h"

namespace controls {

namespace {

constexpr int kPicture = 24;

QIcon ProgramPicture(const QString& name) {
    const QString path = platform::programPath(platform::Place::Shipped, QStringLiteral("icons/") + name + QStringLiteral(".svg"));
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace

PictureCheckBox::PictureCheckBox(const QString& picture, const QString& fallback, QWidget* parent) : QCheckBox(parent) {
    setIcon(ProgramPicture(picture));
    setIconSize(QSize(kPicture, kPicture));
    if (icon().isNull()) setText(fallback);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PictureCheckBox::sizeHint() const {
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.iconSize = iconSize();
    QSize content = iconSize();
    if (!hasPicture()) content = fontMetrics().size(Qt::TextShowMnemonic, text()).expandedTo(QSize(kPicture, kPicture));
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content + QSize(6, 6), this);
}

QSize PictureCheckBox::minimumSizeHint() const { return sizeHint(); }

void PictureCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.iconSize = iconSize();
    option.icon = icon();
    option.text = hasPicture() ? QString() : text();
    option.toolButtonStyle = hasPicture() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    option.features = QStyleOptionToolButton::None;
    if (isChecked()) option.state |= QStyle::State_On | QStyle::State_Sunken;
    else option.state |= QStyle::State_Raised;
    if (isDown()) option.state |= QStyle::State_Sunken;
    option.activeSubControls = isDown() ? QStyle::SC_ToolButton : QStyle::SC_None;
    p.drawComplexControl(QStyle::CC_ToolButton, option);
}

bool PictureCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

}  // namespace controls
