#include "controls/wheel.h"

#include <QApplication>
#include <QMetaObject>
#include <QWheelEvent>

namespace Wheel {

namespace {

OrderedCollection<std::shared_ptr<tavHook>>& hooks() {
    static OrderedCollection<std::shared_ptr<tavHook>> c;
    return c;
}

int g_direction = 0;

QString keyOf(const QWidget* w) { return QString::number(reinterpret_cast<quintptr>(w)); }

// Catches wheel events on their way to any widget while registrations exist.
class WheelFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        return WindowProc(static_cast<QWidget*>(watched), static_cast<QWheelEvent*>(event));
    }
};

WheelFilter* g_filter = nullptr;

void updateFilter() {
    if (!qApp) return;
    if (hooks().Count() > 0 && !g_filter) {
        g_filter = new WheelFilter;
        qApp->installEventFilter(g_filter);
    } else if (hooks().Count() == 0 && g_filter) {
        qApp->removeEventFilter(g_filter);
        delete g_filter;
        g_filter = nullptr;
    }
}

void removeKey(const QString& key) {
    if (!hooks().Exists(key)) return;
    hooks().Remove(key);
    updateFilter();
}

}  // namespace

const OrderedCollection<std::shared_ptr<tavHook>>& collHooks() { return hooks(); }

int WheelDirection() { return g_direction; }

bool IsFormHooked(QWidget* hWnd) {
    if (!hWnd) return false;
    for (const auto& h : hooks())
        if (h->frm == hWnd) return true;
    return false;
}

void HookWheel(QWidget* hWndKey, QWidget* frm, QObject* obj) {
    if (!hWndKey || !frm || IsFormHooked(frm)) return;
    const QString key = keyOf(hWndKey);
    if (hooks().Exists(key)) return;
    auto hook = std::make_shared<tavHook>();
    hook->HWND = hWndKey;
    hook->frm = frm;
    hook->obj = obj;
    hook->keyDestroyed = QObject::connect(hWndKey, &QObject::destroyed, qApp, [key] { removeKey(key); });
    hooks().Add(hook, key);
    updateFilter();
}

void UnhookWheel(QWidget* hWndKey) {
    if (!hWndKey) return;
    const QString key = keyOf(hWndKey);
    if (auto* h = hooks().Find(key)) QObject::disconnect((*h)->keyDestroyed);
    removeKey(key);
}

bool WindowProc(QWidget* receiver, QWheelEvent* event) {
    // Horizontal turns are another message; leave them to the widgets.
    const QPoint delta = event->angleDelta();
    if (delta.y() == 0 && delta.x() != 0) return false;
    for (QWidget* w = receiver; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const std::shared_ptr<tavHook>* found = hooks().Find(keyOf(w));
        if (!found || (*found)->HWND != w) continue;
        if (delta.y() < 0) g_direction = -1;
        else if (delta.y() > 0) g_direction = 1;
        // The start and the end of a touchpad gesture carry no turn.
        const bool noTurn = delta.y() == 0 && (event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd);
        if (!noTurn && (*found)->obj)
            QMetaObject::invokeMethod((*found)->obj.data(), "MouseWheel", Qt::DirectConnection, Q_ARG(int, g_direction));
        event->accept();
        return true;
    }
    return false;
}

}  // namespace Wheel
