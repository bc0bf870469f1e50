#include "app/xml_read_progress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "common/state.h"
#include "view/map/map_pole.h"

namespace {

// Events run at most this often while a read goes on (milliseconds).
qint64 gEventsEvery = 50;

// The main window's input while a read runs: Escape stops the read, "Стоп" takes its clicks, the
// rest goes nowhere.
class ReadInputGuard : public QObject {
public:
    ReadInputGuard(QWidget* window, QWidget* stop) : window_(window), stop_(stop) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        // A menu command's shortcut reaches its action, not a widget.
        if (event->type() == QEvent::Shortcut) return OwnWindow(watched) || !watched->isWidgetType();
        if (!OwnWindow(watched)) return false;
        if (watched == stop_ && event->type() != QEvent::Close) return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            Servis::startup().blnStop = true;
        // A key the focused widget claims is no shortcut; the key itself then comes here and stops.
        event->accept();
        if (event->type() == QEvent::Close) event->ignore();
        return true;
    }

private:
    bool OwnWindow(QObject* watched) const {
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window_;
    }

    QWidget* window_;
    QWidget* stop_;
};

}  // namespace

XmlReadProgress::XmlReadProgress(MapView::MapPole& pole)
    : pole_(pole), scope_([this](std::int64_t done, std::int64_t total) { return OnStep(done, total); }) {
    Servis::startup().blnStop = false;
    Servis::ProgressStart();
    pole_.ProgressBar1->setRange(0, 100);
    pole_.ProgressBar1->setValue(0);
    pole_.cmdStop->setVisible(true);
    pole_.PlaceProgress();
    QObject::connect(pole_.cmdStop, &QPushButton::clicked, pole_.cmdStop, [] { Servis::startup().blnStop = true; });
    guard_ = std::make_unique<ReadInputGuard>(pole_.window(), pole_.cmdStop);
    QCoreApplication::instance()->installEventFilter(guard_.get());
}

XmlReadProgress::~XmlReadProgress() {
    QCoreApplication::instance()->removeEventFilter(guard_.get());
    QObject::disconnect(pole_.cmdStop, &QPushButton::clicked, pole_.cmdStop, nullptr);
    pole_.cmdStop->setVisible(false);
    pole_.ProgressBar1->setRange(0, 100);
    Servis::ProgressEnd();
    pole_.PlaceProgress();
    Servis::startup().blnStop = false;
}

void XmlReadProgress::SetEventsInterval(qint64 ms) { gEventsEvery = ms; }

bool XmlReadProgress::Stopped() { return Servis::startup().blnStop; }

void XmlReadProgress::Step(qint64 done, qint64 total) {
    if (!platform::xmlProgressStep(done, total)) throw platform::xmlStoppedError();
}

bool XmlReadProgress::OnStep(qint64 done, qint64 total) {
    if (Stopped()) return false;
    QProgressBar* bar = pole_.ProgressBar1;
    if (total > 0) {
        if (bar->maximum() == 0) bar->setRange(0, 100);
        bar->setValue(int(std::clamp<qint64>(done * 100 / total, 0, 100)));
    } else if (bar->maximum() != 0) {
        bar->setRange(0, 0);
    }
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= gEventsEvery) {
        Servis::DoEvents();
        sinceEvents_.start();
    }
    return !Stopped();
}

bool XmlReadProgress::Run(MapView::MapPole& pole, const std::function<void()>& read) {
    XmlReadProgress progress(pole);
    try {
        read();
    } catch (const AppError& e) {
        if (e.number() != Err::XmlStopped && !Stopped()) throw;
    } catch (...) {
        if (!Stopped()) throw;
    }
    return Stopped();
}
