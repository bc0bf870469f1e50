#include "app/servis_main.h"

#include <QApplication>
#include <QStringList>

#include "app/frm_screen.h"
#include "app/tav2.h"
#include "controls/form_utils.h"
#include "platform/heap.h"
#include "platform/ui.h"

namespace Servis {

int Main(int argc, char** argv) {
    platform::ApplyHeapSettings();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Вемора"));
    QApplication::setOrganizationName(QStringLiteral("Vemora"));
    QApplication::setDesktopFileName(QStringLiteral("ru.vemora.Vemora"));
    platform::installStandardDialogTranslations();
    // Every window the program shows opens within the screen's available area.
    Servis::InstallScreenFit();

    auto* splash = new frmScreen();
    splash->show();
    QApplication::processEvents();

    // The command line is one project path; a path with spaces may come split into words.
    const QStringList args = QApplication::arguments().mid(1);
    TAV2 window(nullptr, args.join(u' '));
    if (window.Ended()) return 0;
    window.show();
    return app.exec();
}

}  // namespace Servis
