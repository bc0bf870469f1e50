#include "controls/frame_unlock.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace controls {

FrameClickFilter::FrameClickFilter(QWidget* frame, Handler handler)
    : QObject(frame), frame_(frame), handler_(std::move(handler)) {}

FrameClickFilter* FrameClickFilter::Install(QWidget* frame, Handler handler) {
    auto* filter = new FrameClickFilter(frame, std::move(handler));
    frame->installEventFilter(filter);
    for (QAbstractButton* b : frame->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) b->installEventFilter(filter);
    return filter;
}

bool FrameClickFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease || !handler_) return QObject::eventFilter(watched, event);
    const auto* me = static_cast<QMouseEvent*>(event);
    if (watched == frame_) {
        handler_(frame_, me->position());
    } else if (auto* button = qobject_cast<QAbstractButton*>(watched); button && !button->isEnabled()) {
        handler_(frame_, QPointF(button->mapTo(frame_, me->position().toPoint())));
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace controls
