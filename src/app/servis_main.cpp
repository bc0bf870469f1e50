#include "app/servis_main.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWindow>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "app/frm_screen.h"
#include "app/tav2.h"
#include "common/current_error.h"
#include "common/error.h"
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

// The main window's picture is drawn into a buffer the size of the window (5 MB maximised), new
// at the first exposure: touched page by page as the first paint fills it, each page faults on
// its own, and on a virtual machine a fault costs tens of microseconds. Made resident in one call
// just before that paint, the same pages cost less than half as much. What is drawn is the same.
class FirstPictureBuffer : public QObject {
public:
    explicit FirstPictureBuffer(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_->isVisible()) {
            watched->removeEventFilter(this);
            MakeResident();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void MakeResident() const {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
        QBackingStore* store = window_->backingStore();
        if (!store) return;
        // The size the repaint would give the buffer before painting into it.
        if (store->size() != window_->size()) store->resize(window_->size());
        QPaintDevice* device = store->paintDevice();
        if (!device || device->devType() != QInternal::Image) return;
        const auto* image = static_cast<const QImage*>(device);
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(image->constBits());
        const auto first = (start + page - 1) & ~(page - 1);
        const auto last = (start + static_cast<std::uintptr_t>(image->sizeInBytes())) & ~(page - 1);
        // A kernel without the call (before 5.14) refuses it: the paint then touches the pages.
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
    }

    QWidget* window_;
};

// The application whose event loop outlives a command's error: whatever escapes an event's
// delivery (memory run out where a command did not catch it) is shown, and the program goes on
// with the project as it stands, so the engineer can still save it.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        return Servis::DeliverGuarded([&] { return QApplication::notify(receiver, event); });
    }
};

}  // namespace

namespace Servis {

int Main(int argc, char** argv) {
    const bool heapKept = platform::ApplyHeapSettings();
    // The threads allocate from the one heap: the start's dictionary thread then reuses the memory
    // made resident below instead of growing a heap of its own page by page.
    if (heapKept) platform::UseOneHeapArena();
    GuardedApplication app(argc, argv);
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
    // No label or tooltip takes a name from a file, a certificate or a server for markup.
    platform::KeepShownTextsPlain();
    // Every window the program shows opens within the screen's available area.
    Servis::InstallScreenFit();

    // The command line is one project path; a path with spaces may come split into words.
    const QStringList args = QApplication::arguments().mid(1);
    // A project named on it is opened before the main window is shown and reads the registry's
    // classifier dictionaries: they are read on a thread of their own while the windows are built.
    if (!args.isEmpty()) tavXSD::PrefetchDictionaries();

    auto* splash = new frmScreen();
    splash->ShowPainted();

    TAV2 window(nullptr, args.join(u' '));
    if (window.Ended()) return 0;
    if (qEnvironmentVariableIsSet("VEMORA_EXIT_WHEN_SHOWN")) window.installEventFilter(new StartupShownProbe(&window));
    window.show();
    // The window is exposed, and painted, once the display server has mapped it.
    if (QWindow* native = window.windowHandle()) native->installEventFilter(new FirstPictureBuffer(&window));
    return app.exec();
}

}  // namespace Servis
