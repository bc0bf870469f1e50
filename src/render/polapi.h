#pragma once
// The drawing module: one drawing session is one QPainter on one target (the map's image, a
// preview page, a printer) with the fixed set of pens the contour, point and label routines
// share; the conversions between millimetres, points and device pixels; colours; the one memory
// layer into which basemaps are composed; and two fills.
//
// Positions are device pixels of the target: columns to the right, rows downward. Colours are
// COLORREF values (blue * 65536 + green * 256 + red), as the settings hold them, and become
// QColor only when drawn. Dash patterns are in pen widths. A session is not re-entrant: one
// InitGdip, then FreeGdip, on the one window thread.
//
// Two styles: the screen style (the map and the print of the map window) and the sheet style
// while blnCherteg is set (a document drawing is composed): sheet pens, print styles, labels
// registered with the print view.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/collection.h"
#include "model/print/print_setting.h"
#include "render/print_view.h"

class QPainter;
class QPaintDevice;
class tavPolygon;
class tavTochka;

namespace PolAPI {

// The session's pens, in the order they are created.
enum class Pen {
    Red,
    Black,
    BlackDash,
    RedDash,
    RedDashDotDot,
    BlackDashDotDot,
    RedDashDot,
    BlueDashDot,
    RedDashSub,
    BlackDashSub,
    Kvartal,
    Shema,
    Arrow,
    Grid,
    Line,
    Green,
};
inline constexpr int kPenCount = 16;

// A contour's device points for the current view, kept per view and never in the model:
// blnSkipScreen[i] (i = 1..n) marks points the generalisation dropped, ptsAll holds every
// point (element i - 1 is point i), ptsNew the kept ones, lngNewBound their count, and
// blnTochkiToScreen whether markers and names are drawn (at most 2000 kept points).
struct ScreenPoints {
    QList<bool> blnSkipScreen;
    QList<QPoint> ptsAll;
    QList<QPoint> ptsNew;
    qint32 lngNewBound = 0;
    bool blnTochkiToScreen = false;
    // Made whole (generalised and placed) in a pass while the points are kept (KeepScreenPoints):
    // the later passes of the same view take them as they are.
    bool made = false;
};

// The points drawn on a sheet, each once: a point by its rounded coordinates as the program
// writes them (two coordinates are one when their texts are), without making the texts. The keys
// lie in one open table (no allocation per point); emptying it is one step whatever it held, so a
// pass after a sheet of many points walks nothing that sheet left.
class DrawnPoints {
public:
    // A point's key, made once for a look-up and the registration after it.
    struct Key {
        quint64 x = 0, y = 0;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(double x, double y);
    // Registers the point; false when it was registered already.
    bool Add(const Key& key);
    bool Add(double x, double y) { return Add(KeyOf(x, y)); }
    bool Exists(const Key& key) const;
    bool Exists(double x, double y) const { return Exists(KeyOf(x, y)); }
    // Asks the memory for the key's place ahead of its look-up.
    void Prefetch(const Key& key) const;
    qsizetype Count() const { return count_; }
    void Clear();

private:
    // A slot holds a key of the register while it bears the register's current mark.
    struct Slot {
        Key key;
        quint32 mark = 0;
    };
    // The slot of the key, or the free slot where it would go.
    size_t SlotOf(const Key& key) const;
    void Grow();
    std::vector<Slot> slots_;
    qsizetype count_ = 0;
    quint32 mark_ = 1;
};

// The text state of the target, as the drawing routines leave and restore it.
struct TextState {
    QFont font;
    double angle = 0;  // degrees counter-clockwise, the font's escapement
    qint32 textColor = 0;
    bool opaque = false;
    qint32 bkColor = 0xFFFFFF;
};

// Program-wide drawing state (one instance; tests make a fresh one with ResetState).
struct DrawState {
    // Pixels per typographic point of the session's target; fonts are sized with it.
    double sngPixelsPerPoint = 4.0 / 3.0;
    // Width of every session pen and of the outline pens: 0.2 mm rounded, at least 1.
    qint32 lngPenWidth = 1;
    qint32 lngLineColor = 0;
    qint32 varColorSelLine = 0x00FFFF;
    // Unit of the sheet dash patterns and of the arrow cap (the preview page's pixels per mm).
    double dblDashUnit = 96.0 / 25.4;
    // Radius in pixels of point circles and of the small-contour circle.
    qint32 lngTochkaRadius = 2;
    // Legend flags of a sheet: a new side, an existing side, a block designation was drawn.
    bool blnLegendNewGran = false;
    bool blnLegendOldGran = false;
    bool blnLegendKvartal = false;
    // Legend flags of a scheme of geodetic constructions: what the sheet drew of them.
    struct GeodeticDrawn {
        bool directions = false;     // a direction to a characteristic point
        bool schemeSides = false;    // a side of the survey network
        bool schemePoints = false;   // a point of the survey network
        bool stateNetwork = false;   // a point of the state geodetic network
        bool boundaryNetwork = false;  // a point of the reference boundary network
        bool any() const { return directions || schemeSides || schemePoints || stateNetwork || boundaryNetwork; }
    } legendGeodetic;
    // The memory layer of the view's pixel size (CreateMemDC .. FreeMemDC).
    QImage memLayer;
    qint32 lngUnderlayWidth = 0;
    qint32 lngUnderlayHeight = 0;

    // Sheet composition, set by the print form: the flag, the drawing kind, its settings, the
    // print view that takes the labels, and the drawing kind's contours in their order.
    bool blnCherteg = false;
    quint8 bytChertegKind = 0;
    std::shared_ptr<tavPrintSetting> printSetting = std::make_shared<tavPrintSetting>();
    PrintViewSink* printView = nullptr;
    OrderedCollection<std::shared_ptr<tavPolygon>> sheetContours;
    // Whether a point name is a geodetic basis point of the project: 0 no, 1 yes, 2 a
    // boundary-network reference mark (the sheet's scheme points); none: no basis points.
    std::function<int(const QString& name)> basisPointKind;
    // The points already drawn on the sheet (by their rounded coordinates).
    DrawnPoints collTochkiDrawn;
    // Sheet steps of the drawing kind, set by the print form (none: nothing drawn): what is drawn
    // on the target before the contours of each pass (the geodetic construction part of a scheme),
    // and the document point a direction arrow to a contour's point starts from (null: no arrow).
    std::function<void(QPainter& painter, qint32 pass)> sheetBeforeContours;
    std::function<std::shared_ptr<tavTochka>(const tavTochka& point)> directionFrom;

    // The open session.
    QPainter* painter = nullptr;
    qint32 pass = 0;
    bool sessionCherteg = false;
    std::array<QPen, kPenCount> pens;
    // Arrow cap of Pen::Arrow, in pen widths.
    double arrowHeight = 0;
    double arrowWidth = 0;
    TextState text;
    // The target's current outline pen and brush (the circles of points and small contours).
    QPen gdiPen;
    QBrush gdiBrush;
    std::unordered_map<const tavPolygon*, ScreenPoints> screen;
    // The device points are kept from one session to the next (KeepScreenPoints), for the view
    // they were made under (its transform and pixel factors).
    bool keepScreen = false;
    std::array<double, 9> screenView{};
};

DrawState& state();
void ResetState();

// ---- Pixels
// Sets the view's pixel factors from the target's logical resolution (dots per inch / 25.4).
void InitPixelsPerMM(const QPaintDevice& device);
// Logical dots per inch / 72; 4/3 without a device.
double GetPixelsPerPoint(const QPaintDevice* device);

// ---- Colours
quint32 MakeARGB(quint8 alpha, quint8 red, quint8 green, quint8 blue);
// The colour's three low bytes with the alpha; a negative colour (a system colour code) raises 6.
quint32 ColorToARGB(qint32 colour, quint8 alpha);
QColor ToQColor(qint32 colour, int alpha = 255);
QColor ArgbToQColor(quint32 argb);

// ---- Session
// Opens the session on the painter for the pass (0 on screen, 1 to 3 on sheets): pixel factors
// of the view, the pen width, the clip to the view, the pens of the style in force.
void InitGdip(QPainter& painter, qint32 pass);
void FreeGdip();
bool SessionOpen();
const QPen& SessionPen(Pen pen);
// A pen of the sheets outside a session: the line width and the dash unit in pixels, a dot as
// long as the line is wide (no pen for the screen's own pens).
QPen SheetPen(Pen pen, double width, double dashUnit);
// The contour's device points of this session (created empty on first use).
ScreenPoints& Screen(const tavPolygon& contour);
// While it lives, the sessions keep the contours' device points for the next session under the
// same view (its transform and pixel factors; another view makes them anew): the passes of one
// sheet composition place each contour once. The contours must not change while it lives; at
// its end the points are forgotten.
class KeepScreenPoints {
public:
    KeepScreenPoints();
    ~KeepScreenPoints();
    KeepScreenPoints(const KeepScreenPoints&) = delete;
    KeepScreenPoints& operator=(const KeepScreenPoints&) = delete;

private:
    bool outer_;
};

// ---- Memory layer and fills
// The memory layer of the view's pixel size, filled with nothing; CreateMemDC only with both
// view sizes above 0.
void CreateMemDC();
void FreeMemDC();
// Fills (0, 0)-(width, height) with the colour; a negative colour leaves the target untouched.
void FillBackground(QPainter& painter, qint32 width, qint32 height, qint32 colour);
// Paints white the four bands of (0, 0)-(width, height) outside rect.
void MaskOutsideRect(QPainter& painter, qint32 width, qint32 height, const QRect& rect);
// Hooks of the map and the print form; they draw nothing.
void AfterDrawPolygons(QPainter& painter);
void ApplyScreenDiagonal();

}  // namespace PolAPI
