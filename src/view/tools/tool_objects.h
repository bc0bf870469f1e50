#pragma once
// The map's tool objects: docking (tavStykovka), the plot grid (tavRazbivka), the fourth corner
// of a parallelogram (tavParallelogram), the point by taped measurement (tavDomer) and the
// linear intersection (tavZasechka). Each keeps its stage in Status, whose setter writes the
// stage's prompt into the main window's status panel; the main window's pointer handlers feed it
// the picked points and the pointer, and the map paints its preview from its state with Paint
// over the picture on every paint (Repaint asks for that paint). Creating an object sets stage 0.

#include <QString>
#include <functional>
#include <memory>

#include "geometry/xy.h"

using Zadachi::XY;

class QPainter;
class tavPolygon;
class tavTochka;

class MapToolObject {
public:
    virtual ~MapToolObject() = default;
    quint8 Status() const { return status_; }
    // Stores the stage and shows its prompt (a stage without one leaves the panel alone).
    void SetStatus(quint8 value);
    // Draws the preview of the current state in pixels of the view.
    virtual void Paint(QPainter& painter) const = 0;
    // Asks the map for a paint of its overlays (set by the main window; nothing when unset).
    std::function<void()> Repaint;

protected:
    virtual QString Prompt(quint8 stage) const = 0;
    void Changed() const {
        if (Repaint) Repaint();
    }

private:
    quint8 status_ = 0;
};

// Docking of the active contour: its point, the target point, then the direction.
class tavStykovka : public MapToolObject {
public:
    tavStykovka();
    // Stage 0 -> 1: the source is a copy of the contour; nothing drawn until the pointer moves.
    void TochkaStart(const tavPolygon& contour, qsizetype index);
    // Stage 1 -> 2: the preview moves onto the target point and becomes the base.
    void TochkaEnd(const std::shared_ptr<tavPolygon>& contour, qsizetype index);
    // The preview for the pointer at stage 1 (translation) or 2 (turn); nothing at stage 0.
    void MovePolygon(const tavTochka& P);
    // At stage 0 nothing; else stage 0 and the docked contour.
    std::shared_ptr<tavPolygon> Run();
    const std::shared_ptr<tavPolygon>& Preview() const { return preview_; }
    void Paint(QPainter& painter) const override;

protected:
    QString Prompt(quint8 stage) const override;

private:
    std::shared_ptr<tavPolygon> source_, preview_, base_, target_;
    qsizetype start_ = 0, targetIndex_ = 0;
    bool shown_ = false;
};

// The plot grid: a start point, a direction point, then the dialog "Параметры новых участков".
class tavRazbivka : public MapToolObject {
public:
    tavRazbivka();
    void SetTochkaStart(const std::shared_ptr<tavTochka>& point);
    // Shows the dialog; answers whether plots were created. Stage 0 afterwards.
    bool SetTochkaEnd(const std::shared_ptr<tavTochka>& point);
    // The one-plot preview towards the pointer (stage 1 only).
    void MovePolygon(const tavTochka& P);
    const std::shared_ptr<tavPolygon>& Preview() const { return preview_; }
    void Paint(QPainter& painter) const override;
    // Runs the dialog shown by SetTochkaEnd (the tests' hook; the dialog's Show by default).
    std::function<bool(const std::shared_ptr<tavTochka>& start, const std::shared_ptr<tavTochka>& end)> ShowDialog;

protected:
    QString Prompt(quint8 stage) const override;

private:
    std::shared_ptr<tavTochka> start_, end_;
    std::shared_ptr<tavPolygon> preview_;
};

// The fourth corner of a parallelogram from three picked points.
class tavParallelogram : public MapToolObject {
public:
    tavParallelogram();
    void AddTochka(const std::shared_ptr<tavTochka>& point);
    const std::shared_ptr<tavTochka>& Tochka4() const { return d_; }
    void Paint(QPainter& painter) const override;

protected:
    QString Prompt(quint8 stage) const override;

private:
    std::shared_ptr<tavTochka> a_, b_, c_, d_;
};

// Points by taped measurements at right angles, one click each along a chain.
class tavDomer : public MapToolObject {
public:
    tavDomer();
    void AddTochka(const std::shared_ptr<tavTochka>& point);
    void TochkaCur(const std::shared_ptr<tavTochka>& point);
    const std::shared_ptr<tavTochka>& OrientPoint() const { return a_; }
    const std::shared_ptr<tavTochka>& BasePoint() const { return b_; }
    const std::shared_ptr<tavTochka>& DirectionPoint() const { return p_; }
    double Dirr() const { return dirr_; }
    double Rasst() const { return dist_; }
    void Paint(QPainter& painter) const override;

protected:
    QString Prompt(quint8 stage) const override;

private:
    void Candidate();
    std::shared_ptr<tavTochka> a_, b_, p_, t4_;
    double dirr_ = 0, dist_ = 0;
};

// The point from its distances to two known points.
class tavZasechka : public MapToolObject {
public:
    tavZasechka();
    void AddTochka(const std::shared_ptr<tavTochka>& point);
    void SetTochkaCur(const std::shared_ptr<tavTochka>& point);
    // The solutions (left and right of A->B) while the side is sought, and the marked one.
    bool HasSolutions() const { return solved_; }
    XY S1() const { return s1_; }
    XY S2() const { return s2_; }
    const std::shared_ptr<tavTochka>& Candidate() const { return cand_; }
    void Paint(QPainter& painter) const override;

protected:
    QString Prompt(quint8 stage) const override;

private:
    // The distance typed for a reference point; false (stage kept) when cancelled or refused.
    bool AskDistance(const QString& prompt, double& value) const;
    std::shared_ptr<tavTochka> a_, b_, cand_;
    double d1_ = 0, d2_ = 0;
    XY s1_{}, s2_{};
    bool solved_ = false;
};
