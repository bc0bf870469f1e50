#include "app/servis_main.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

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

// The start touches several megabytes of fresh heap. Where the first touch of a page is dear (tens
// of microseconds on a virtual machine, against about one for a page made resident in bulk), the
// heap's first megabytes are made resident in one call and handed back to the allocator, which
// then serves the start from them: the heap settings keep freed memory in the process. Blocks
// below the allocator's mapping threshold come from the one contiguous heap, and freed in
// reverse order they merge back into its top.
void PrefaultHeap(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    constexpr std::size_t kBlock = 96 * 1024;
    std::vector<char*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (std::size_t got = 0; got < bytes; got += kBlock) {
        char* b = static_cast<char*>(std::malloc(kBlock));
        if (!b) break;
        // Only a run of adjacent blocks is one range of the heap.
        if (!blocks.empty() && (b < blocks.back() || b > blocks.back() + 2 * kBlock)) {
            std::free(b);
            break;
        }
        blocks.push_back(b);
    }
    if (!blocks.empty()) {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto first = (reinterpret_cast<std::uintptr_t>(blocks.front()) + page - 1) & ~(page - 1);
        const auto last = (reinterpret_cast<std::uintptr_t>(blocks.back()) + kBlock) & ~(page - 1);
        // A kernel without the call (before 5.14) refuses it: the pages are then touched one by one.
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
#else
    (void)bytes;
#endif
}

}  // namespace

namespace Servis {

int Main(int argc, char** argv) {
    const bool heapKept = platform::ApplyHeapSettings();
#if defined(__GLIBC__)
    // The threads allocate from the one heap: the start's dictionary thread then reuses the memory
    // made resident below instead of growing a heap of its own page by page.
    if (heapKept) mallopt(M_ARENA_MAX, 1);
#endif
    QApplication app(argc, argv);
    // The accessibility bridge connects to the session bus now rather than at the splash's first
    // label. Without a session bus D-Bus forks a helper to look for one, and a fork makes every
    // page the process has written fault once more at its next write: done while the process is
    // still small, that costs the least, and the heap made resident below stays so.
    QAccessible::isActive();
    if (heapKept) PrefaultHeap(std::size_t{8} << 20);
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
