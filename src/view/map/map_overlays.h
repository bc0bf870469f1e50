#pragma once
// What the map shows over its persistent picture, as state: the measuring bands of the distance
// and angle tools, the chosen first line of the intersection tools, the selection window, the
// previews of the shift tools and the tool objects' own previews. Every paint draws them anew
// from this state over the picture, so a band follows every zoom and pan, and "drawing a figure
// again to erase it" is clearing its state and repainting.
//
// Bands are yellow lines drawn with the exclusive-or raster operation (blue over white, and
// gone without a trace when their state is cleared); the chosen line is drawn opaquely in blue.

#include <QList>
#include <QPointF>
#include <QtGlobal>
#include <functional>
#include <memory>

class QPainter;
class tavTochka;

namespace MapView {

struct MapOverlays {
    // Measuring state of the distance and angle tools.
    std::shared_ptr<tavTochka> TochkaOGZ1, TochkaOGZ2;
    bool blnOGZwait = false;
    std::shared_ptr<tavTochka> TochkaUgol1, TochkaUgol2, TochkaUgol3;
    // 0 the angle tool is off, 1 waits for the first point, 2 first point taken, 3 vertex taken.
    quint8 bytUgolStage = 0;
    // The last pointer position on the surface, millimetres: the free end of every band.
    double dblMouseX = 0, dblMouseY = 0;

    // The chosen first line of the intersection and projection tools.
    bool blnLineChosen = false;
    std::shared_ptr<tavTochka> TochkaCross1;
    double dblCrossDirr1 = 0;

    // What the intersection and projection tools leave until the next redraw: the first line
    // (kept after the stage ends), the second line, or the dashed perpendicular from the picked
    // point TochkaCross2 to the result (blnCrossPerp), and the result circle.
    bool blnCrossKept = false;
    std::shared_ptr<tavTochka> TochkaCross2, TochkaCrossResult;
    double dblCrossDirr2 = 0;
    bool blnCrossPerp = false;

    // The selection window between the pressed position and the pointer, millimetres.
    bool blnSelectRect = false;
    double selX1 = 0, selY1 = 0, selX2 = 0, selY2 = 0;

    // The line-shift preview: the active contour's side from point lngIzmLineI, its ends
    // travelling dblIzmAlong1/2 along dblIzmDirr1/2; shown while blnIzmLineShown and the shift
    // is above 0.
    qint32 lngIzmLineI = 0;
    double dblIzmDirr1 = 0, dblIzmDirr2 = 0, dblIzmRasst = 0, dblIzmAlong1 = 0, dblIzmAlong2 = 0;
    bool blnIzmLineShown = false;
    // The point-shift preview: the held point moved in project().PolP, its neighbours.
    qint32 lngIzmTochkaI = 0, lngIzmTochkaNext = 0, lngIzmTochkaPrev = 0;
    bool blnIzmTochkaShown = false;
    // The protection-zone preview: the outline of project().PolP.
    qint32 lngIzmZonI = 0;
    bool blnIzmZonShown = false;

    // The previews of the tool objects that exist, in the order of the redraw.
    QList<std::function<void(QPainter&)>> toolPreviews;

    // Clears the measuring state (the figures go with the next paint).
    void ClearMeasure();
    // The previews a full redraw wipes: the selection window, the shift previews and the
    // intersection tools' second line and result.
    void WipeTransient();
};

// The pixel of the view (Servis::view()) where a ground point (X north, Y east) lies, and the
// pixels across of a length in screen millimetres: what the tool objects' previews draw with.
QPointF GroundPixel(double X, double Y);
double MmPixels(double mm);

// Draws the overlays over the painter's target, whose pixels are the view's (Servis::view()).
// Nothing is drawn without a view.
void PaintOverlays(QPainter& painter, const MapOverlays& s);

}  // namespace MapView
