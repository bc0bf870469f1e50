#pragma once
// Mouse-wheel support for registered windows. A registration names a key widget (the map box,
// a grid), the form that holds it and a target object; a wheel turn over the key widget (or
// any widget inside it) calls the target's MouseWheel(int) with +1 for a turn away from the
// user and -1 towards the user, instead of the widget's own wheel handling. The target
// declares `Q_INVOKABLE void MouseWheel(int Wheel)`.
//
// A form takes at most one registration: a second one for a form already registered is
// refused. The registrations end with UnhookWheel or when their key widget is destroyed.

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "common/collection.h"

class QWheelEvent;

// One registration.
class tavHook {
public:
    QPointer<QWidget> HWND;  // the widget over which the wheel acts
    QPointer<QWidget> frm;   // the form that contains it
    QPointer<QObject> obj;   // the target whose MouseWheel is called
    QMetaObject::Connection keyDestroyed;  // ends the registration with its key widget
};

namespace Wheel {

void HookWheel(QWidget* hWndKey, QWidget* frm, QObject* obj);
void UnhookWheel(QWidget* hWndKey);
bool IsFormHooked(QWidget* hWnd);

// The registrations, each under the key of its key widget.
const OrderedCollection<std::shared_ptr<tavHook>>& collHooks();
// The direction of the last wheel turn, -1 or +1; 0 until the first turn.
int WheelDirection();

// Handles a wheel event delivered to the widget: answers true when it was over a registered
// key widget (the target has been called and the event is used up).
bool WindowProc(QWidget* receiver, QWheelEvent* event);

}  // namespace Wheel
