#include "controls/frame_unlock.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace controls {

FrameClickFilter::FrameClickFilter(QWidget* frame, Handler handler) : QObject(frame), handler_(std::move(handler)) {}

FrameClickFilter* FrameClickFilter::Install(QWidget* frame, Handler handler) {
    auto* filter = new FrameClickFilter(frame, std::move(handler));
    frame->installEventFilter(filter);
    return filter;
}

bool FrameClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && handler_) {
        auto* frame = qobject_cast<QWidget*>(watched);
        const auto* me = static_cast<QMouseEvent*>(event);
        if (frame && me->button() != Qt::NoButton) handler_(frame, me->position());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace controls
