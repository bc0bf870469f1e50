#pragma once
// The abris (field sketch): how two boundary points of land parcels are tied to landmarks by
// measured distances. On the map the engineer picks a boundary point and its three reference
// points, then a second boundary point and its three; the eighth pick writes the abris drawing
// from the template Templates/Graphic/Abris.dxf. One object lives for one use of the map's tool.
//
// What a caller may rely on:
// - AddTochka takes the positions (from 1) of a contour in the project's contours and of a point
//   in that contour, as the map's point search gives them. A pick that does not fit the step is
//   refused with a critical message box and the step stays; an accepted one advances the step,
//   shows the next prompt through the status sink (Servis::startup().StatusTextSink) and asks for
//   a repaint (Repaint). Presses after step 8 change nothing.
// - Boundary points are compared by their positions, references by their contour object and
//   point index: the same corner on another contour is another point.
// - DrawLines paints the ties chosen so far as blue lines in pixels of the map's view
//   (Servis::view()), with the painter's composition set to plain painting for them.
// - CreateAbris, run by the eighth pick, draws the two sketches in model space on the layers
//   "Tochka1" and "Tochka2", frames each of the two viewports of the layout "Абрис" (on the layers
//   "Ramka1" and "Ramka2") on its sketch at the scale that fits it, freezing the other sketch's
//   layer there, divides the sketch's texts, circles and dimensions by that scale, fills the tags
//   "Tochka1A", "Tochka2A", "Tochka1T", "Tochka2T" (any letter case) and writes and opens the
//   file through the session. Six points of a sketch on one spot, or a template without one of
//   the two viewports, are told in a message box, and no file is written. Other failures (no
//   template, a template without the layout) raise AppError to the caller.
// - There is one CAD kind, our own session: IsOldZWCAD is False and nothing R14 applies.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "cad/cad_entities.h"

class QPainter;
class tavPolygon;
class tavTochka;

namespace cad {
class CadApplication;
class CadDocument;
}  // namespace cad

class AbrisTAV {
public:
    AbrisTAV() = default;

    quint8 TochkaCur() const { return step_; }
    void AddTochka(qint32 lngPol, qint32 lngTochka);
    void DrawLines(QPainter& painter) const;
    void CreateAbris();
    // Asks the map for a paint of its overlays (nothing when unset).
    std::function<void()> Repaint;

    // ---- The drawing's parts.
    // The scale (sheet millimetres per metre) at which sketch n fits a viewport of that size; 0
    // when its six points lie on one spot. Fills the reference table's neighbours of point n.
    double FitKoef(int n, double height, double width);
    // The scale of the viewport on the layer in the active document's layout "Абрис", 0 when the
    // layout has none there.
    double ViewportScale(const QString& layer);
    QString OrientirText(int n) const;
    double HalfMaxRasst(int n) const;
    bool IsOldZWCAD() const { return false; }

    // The sketch of boundary point n on the current layer of the drawing.
    void DrawAbrisTochka(int n, cad::CadDocument& space);
    void DrawOrientir(const tavPolygon& contour, cad::CadDocument& space, qsizetype index);
    void DrawNapravlenie(tavPolygon& contour, qsizetype i, cad::CadDocument& space, int n, bool next);
    void SetDimStyle(cad::DimSpec& dimension, bool arrow) const;

    // The layer the sketch is drawn on and the dimension scale of its viewport (1 / its scale):
    // what the CAD program's active layer and the dimensions' ScaleFactor are to a sketch.
    QString strLayer = QStringLiteral("0");
    double dblDimScale = 1;

private:
    struct Ref {
        std::shared_ptr<tavPolygon> contour;
        qint32 index = 0;
        bool Is(const tavPolygon* c, qint32 i) const { return contour.get() == c && index == i; }
    };
    struct Box {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };

    quint8 step_ = 0;
    qint32 pol_[2] = {0, 0};
    qint32 tochka_[2] = {0, 0};
    // Row n - 1: references 1 to 3 of boundary point n, then its previous and next point.
    Ref refs_[2][5];
    Box box_[2];
    std::shared_ptr<cad::CadApplication> objCAD_;
    bool blnR14_ = false;
    bool blnZWCAD2010_ = false;

    // Boundary point n's contour and point; null when the positions stand outside the project's
    // contours (the contours changed under the tool).
    std::shared_ptr<tavPolygon> Contour(int n) const;
    std::shared_ptr<tavTochka> Boundary(int n) const;
    std::shared_ptr<tavTochka> RefPoint(int n, int j) const;
    void DrawLine(QPainter& painter, int step) const;
    // Draws the abris into the document; false (with its message shown) when it cannot be framed.
    bool Compose(cad::CadDocument& doc);
};
