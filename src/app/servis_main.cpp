#include "app/servis_main.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/frm_screen.h"
#include "app/tav2.h"
#include "controls/form_utils.h"
#include "platform/heap.h"
#include "platform/ui.h"
#include "settings/xsd_dictionaries.h"

namespace {

// The start-up timing (scripts/startup-time): with VEMORA_EXIT_WHEN_SHOWN set the process ends
// as soon as the main window's first picture has gone to the screen, printing "shown", so that a
// run times the start to the first window and nothing after it.
class StartupShownProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            fired_ = true;
            // After the paint event the picture is flushed to the window: end once that is done.
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool fired_ = false;
};

}  // namespace

namespace Servis {

int Main(int argc, char** argv) {
    const bool heapKept = platform::ApplyHeapSettings();
    // The threads allocate from the one heap: the start's dictionary thread then reuses the memory
    // made resident below instead of growing a heap of its own page by page.
    if (heapKept) platform::UseOneHeapArena();
    QApplication app(argc, argv);
    // The accessibility bridge connects to the session bus now rather than at the splash's first
    // label. Without a session bus D-Bus forks a helper to look for one, and a fork makes every
    // page the process has written fault once more at its next write: done while the process is
    // still small, that costs the least, and the heap made resident below stays so.
    QAccessible::isActive();
    if (heapKept) platform::MakeHeapResident(std::size_t{8} << 20);
    QApplication::setApplicationName(QStringLiteral("Вемора"));
    QApplication::setOrganizationName(QStringLiteral("Vemora"));
    QApplication::setDesktopFileName(QStringLiteral("ru.vemora.Vemora"));
    platform::installStandardDialogTranslations();
    // The registry's classifier dictionaries are read while the windows are built.
    tavXSD::PrefetchDictionaries();
    // Every window the program shows opens within the screen's available area.
    Servis::InstallScreenFit();

    auto* splash = new frmScreen();
    splash->show();
    QApplication::processEvents();

    // The command line is one project path; a path with spaces may come split into words.
    const QStringList args = QApplication::arguments().mid(1);
    TAV2 window(nullptr, args.join(u' '));
    if (window.Ended()) return 0;
    if (qEnvironmentVariableIsSet("VEMORA_EXIT_WHEN_SHOWN")) window.installEventFilter(new StartupShownProbe(&window));
    window.show();
    return app.exec();
}

}  // namespace Servis
