// The drawing surface of map_pole.h.

#include "view/map/map_pole.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace MapView {

namespace {

int ButtonCode(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
int ShiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0);
}

}  // namespace

MapPole::MapPole(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pole"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    // A click on the map takes the keyboard from a text field: the keys of the map then act
    // (Shift+I imports from CAD) instead of typing into the field left behind.
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(100, 100);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setVisible(false);
    cmdStop = new QPushButton(QStringLiteral("Стоп"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setFocusPolicy(Qt::NoFocus);
    cmdStop->setVisible(false);
}

void MapPole::PlaceProgress() {
    const bool withStop = !cmdStop->isHidden();
    const int h = qMax(ProgressBar1->sizeHint().height(), withStop ? cmdStop->sizeHint().height() : 0);
    const int stopWidth = withStop ? qMax(cmdStop->sizeHint().width(), 4 * h) : 0;
    ProgressBar1->setGeometry(0, height() - h, width() - stopWidth, h);
    if (withStop) {
        cmdStop->setGeometry(width() - stopWidth, height() - h, stopWidth, h);
        cmdStop->raise();
    }
}

double MapPole::PixelsPerMMX() const { return logicalDpiX() / 25.4; }
double MapPole::PixelsPerMMY() const { return logicalDpiY() / 25.4; }
double MapPole::WidthMM() const { return width() / PixelsPerMMX(); }
double MapPole::HeightMM() const { return height() / PixelsPerMMY(); }

QImage& MapPole::NewPicture() {
    picture_ = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    picture_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    picture_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    picture_.fill(Qt::white);
    return picture_;
}

void MapPole::BeginRedraw() {
    if (!redrawing_) kept_ = picture_;
    redrawing_ = true;
}

void MapPole::EndRedraw() {
    redrawing_ = false;
    kept_ = QImage();
    update();
}

QImage MapPole::Frame() const {
    const QImage& shown = redrawing_ && !kept_.isNull() ? kept_ : picture_;
    QImage frame = shown.isNull() ? QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32) : shown.copy();
    if (shown.isNull()) frame.fill(Qt::white);
    QPainter p(&frame);
    PaintOverlays(p, overlays_);
    return frame;
}

void MapPole::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, Frame());
}

void MapPole::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!ProgressBar1->isHidden()) PlaceProgress();
    emit Resized();
}

void MapPole::mousePressEvent(QMouseEvent* e) {
    emit MouseDown(ButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x() / PixelsPerMMX(),
                   e->position().y() / PixelsPerMMY());
}

void MapPole::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(ButtonCode(e->buttons()), ShiftCode(e->modifiers()), e->position().x() / PixelsPerMMX(),
                   e->position().y() / PixelsPerMMY());
}

void MapPole::mouseReleaseEvent(QMouseEvent* e) {
    emit MouseUp(ButtonCode(e->button()), ShiftCode(e->modifiers()), e->position().x() / PixelsPerMMX(),
                 e->position().y() / PixelsPerMMY());
}

void MapPole::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

void MapPole::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MapPole::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    event->acceptProposedAction();
    if (!files.isEmpty()) emit FilesDropped(files);
}

}  // namespace MapView

#include "moc_map_pole.cpp"
