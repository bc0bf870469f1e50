#pragma once
// A main window that records what the tools and dialogs ask of it, and small builders.

#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "common/project_state.h"
#include "controls/main_window.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"

namespace tools_test {

class RecordingWindow : public controls::MainWindow {
public:
    RecordingWindow() { controls::setMainWindow(this); }
    ~RecordingWindow() override { controls::setMainWindow(nullptr); }
    void SetStatus(const QString& text, const QString& key) override {
        if (key == QStringLiteral("status")) status = text;
    }
    void AddUndo(quint8 scope, quint8 kind) override { undo << std::make_pair(int(scope), int(kind)); }
    void Draw(bool, bool) override { ++draws; }
    void fgSelectedZap() override { ++refills; }
    QString status;
    QList<std::pair<int, int>> undo;
    int draws = 0;
    int refills = 0;
};

inline std::shared_ptr<tavTochka> Pt(double X, double Y, const QString& name = QString()) {
    auto p = std::make_shared<tavTochka>();
    p->X = X;
    p->Y = Y;
    if (!name.isEmpty()) p->SetName(name);
    return p;
}

inline std::shared_ptr<tavPolygon> Contour(const QList<std::pair<double, double>>& xy, qint32 kind = 5,
                                           const QString& prefix = QString()) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    int i = 0;
    for (const auto& [x, y] : xy) p->AddTochka(prefix + QString::number(++i), x, y);
    p->KalkMaxMin(true);
    return p;
}

// The active contour of a fresh project.
inline std::shared_ptr<tavPolygon> Active(const QList<std::pair<double, double>>& xy = {}) {
    auto& pr = Servis::project();
    pr.PolAc = Contour(xy);
    return pr.PolAc;
}

}  // namespace tools_test
