#pragma once
// A click on a disabled field of a frame. Qt gives a disabled widget no mouse events of its own:
// a button release over it goes on to its parent, up to the frame that holds it. Disabled push
// buttons, check boxes and option buttons are the exception: they take the release and pass
// nothing on. This filter, installed on such a frame and on the buttons placed in it, hands every
// release that reaches the frame, and every release over one of its disabled buttons, to the
// host with the point in the frame's coordinates, so that a dialog can unlock the disabled field
// under the pointer for mass editing (the host decides which control qualifies).

#include <QObject>
#include <QPointF>
#include <functional>

class QWidget;

namespace controls {

class FrameClickFilter : public QObject {
public:
    using Handler = std::function<void(QWidget* frame, const QPointF& pos)>;
    // Installs a filter on the frame and its buttons (those placed in it when this is called),
    // owned by the frame; the handler runs on every release that the frame receives after its
    // children passed it on, and on every release over one of those buttons while it is disabled.
    static FrameClickFilter* Install(QWidget* frame, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameClickFilter(QWidget* frame, Handler handler);
    QWidget* frame_;
    Handler handler_;
};

}  // namespace controls
