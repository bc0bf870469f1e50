// The yardstick of the program's start-up (scripts/startup-time): an empty Qt main window, shown
// the way the program shows its own, ending as soon as its first picture has gone to the screen
// (printing "shown"), exactly as the program does under VEMORA_EXIT_WHEN_SHOWN.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

class EmptyWindowShownProbe : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !fired_) {
            fired_ = true;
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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.installEventFilter(new EmptyWindowShownProbe(&window));
    window.show();
    return app.exec();
}
