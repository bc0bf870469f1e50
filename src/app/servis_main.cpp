#include "app/servis_main.h"

#include <QApplication>

#include "app/frm_screen.h"
#include "app/tav2.h"

namespace Servis {

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Вемора"));
    QApplication::setOrganizationName(QStringLiteral("Vemora"));

    auto* splash = new frmScreen();
    splash->show();
    QApplication::processEvents();

    TAV2 window;
    window.show();
    return app.exec();
}

}  // namespace Servis
