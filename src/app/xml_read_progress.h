#pragma once
// A long read of a document the user chose, run from the main window (the registry XML import, the
// schema check, the settings import): for the time of the read the progress bar along the foot of
// the map shows how far it is, with "Стоп" at its right end.
//
// Every parse of outside XML and the import's loop over the objects read report through
// platform::xmlProgressStep (platform/xml_progress.h); each report moves the bar (a busy bar when
// the whole is not known), lets pending window events run, a few times a second at most, and
// answers whether to go on. "Стоп" and Escape set the program's stop flag
// (Servis::startup().blnStop), which the read clears when it starts and again when it ends, as the
// other long operations do. Meanwhile the rest of the main window takes no input, so that no second
// command starts in the middle of a read and the window does not close under it; other windows (a
// message the read shows) are left alone.

#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "platform/xml_progress.h"

namespace MapView {
class MapPole;
}

class XmlReadProgress {
public:
    explicit XmlReadProgress(MapView::MapPole& pole);
    ~XmlReadProgress();
    XmlReadProgress(const XmlReadProgress&) = delete;
    XmlReadProgress& operator=(const XmlReadProgress&) = delete;

    // Runs the read with its progress shown; true when it was stopped. The stop error ends the read
    // here, and so does any error once the stop was pressed (a reader that took the stop for a
    // failure of its own); any other error goes on to the caller.
    static bool Run(MapView::MapPole& pole, const std::function<void()>& read);

    // Whether "Стоп" or Escape was pressed since the read started.
    static bool Stopped();
    // A step of the command's own (before and after it hands a document to the parser, one file of
    // several): raises platform::xmlStoppedError() once the read was stopped.
    static void Step(qint64 done, qint64 total);
    // How often pending events run during a read, in milliseconds (50); tests set 0: at every step.
    static void SetEventsInterval(qint64 ms);

private:
    bool OnStep(qint64 done, qint64 total);

    MapView::MapPole& pole_;
    std::unique_ptr<QObject> guard_;
    QElapsedTimer sinceEvents_;
    platform::XmlProgressScope scope_;
};
