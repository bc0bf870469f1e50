#pragma once
// The state of one document drawing, which every drawing rule reads: the drawing kind, the session
// it is drawn in, the scale factor, the extents and contours of the drawing, the register of the
// points already marked, and whether the drawing is a print sheet rather than a drawing file.
//
// What a caller may rely on:
// - NewDrawing replaces the whole record: nothing of one drawing (the register of drawn points
//   above all) is left in the next. It takes the contours, extents and objects count that the
//   drawing collection last gathered (tavCAD::drawing()), sets the project's current drawing kind
//   (Servis::project().bytDrawingKind, which the contours' drawing designations read) and the
//   callout flag from the project's blnVynoska.
// - Drawing coordinates: the CAD x axis is the easting Y, its y axis the northing X. A world
//   drawing (IsWorldDrawing) is in metres, (Y, X); any other is in millimetres of paper from the
//   extents' minimum corner, ((Y - MinY) / k, (X - MinX) / k). The differences of two doubles that
//   near each other are exact, so a point at 6 000 050.15 keeps its centimetres.
// - There is one CAD kind, our own session: a point is always handed over as coordinates, and
//   IsOldZWCAD is False. Every office suite builds the geodata table alike, so
//   IsGeodataTablePasted does not ask which one is set.

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "cad/cad_document.h"
#include "cad/cad_session.h"
#include "cad/sheet_fit.h"
#include "common/collection.h"
#include "model/polygon/polygon.h"

namespace ChertegMPcad {

// The register of drawn points: a point by its name (letter case aside) and its place as NumText
// writes its coordinates, or by its place alone. A drawing registers every point of every contour:
// a point is looked up by its numbers and name where they stand, no key text made for it.
class DrawnPoints {
public:
    // Registers the point (`named` false: by its place alone); false, with nothing added, when it
    // was registered already.
    bool Add(bool named, const QString& name, double x, double y);
    // Whether a registered point has the key "name CR x CR y" ("x CR y" by the place alone), the
    // numbers as NumText writes them, letter case aside.
    bool Contains(const QString& key) const;
    // The key of the registered point at the 1-based position.
    QString Key(qsizetype i) const;
    qsizetype Count() const { return qsizetype(points_.size()); }
    bool isEmpty() const { return points_.empty(); }
    // Room for n points in all.
    void Reserve(qsizetype n);

private:
    struct Point {
        QString name;
        QString folded;  // the name as names are compared
        double x, y;
        quint64 xAt, yAt;  // the values NumText's texts read back as, as bits
        size_t hash;
        bool named;
    };
    std::vector<Point> points_;
    // A point's place in points_ + 1 by its hash, 0 for none; a power of two, at most half taken.
    std::vector<quint32> slots_;
    // Contains's folded keys of the points before keysMade_: made when first asked.
    mutable QSet<QString> keys_;
    mutable size_t keysMade_ = 0;
    void Grow(size_t size);
};

struct DrawingState {
    quint8 bytChertegKind = 0;
    // The session and its drawing (null on a print sheet and in the rules' own tests).
    std::shared_ptr<cad::CadApplication> objCAD;
    cad::CadDocument* doc = nullptr;
    bool blnR14 = false;
    bool blnZWCAD2010 = false;
    bool blnVynoska = false;
    // Scale denominator / 1000 (1:500 gives 0.5).
    double dblKoef = 1;
    double dblMinX = 0;
    double dblMinY = 0;
    double dblMaxX = 0;
    double dblMaxY = 0;
    std::shared_ptr<PolygonList> collPolygonsCherteg = std::make_shared<PolygonList>();
    // The contours that stood in collPolygonsCherteg once the objects were gathered (technical
    // plans and complex works).
    qint32 lngPolygonsObjectCount = 0;
    // The drawing is a print sheet composed through the renderer, not a drawing file.
    bool blnPrintCherteg = false;
    // The register of drawn points.
    DrawnPoints collTochkiDrawn;
    // Every point the drawing placed in model space (the contours' points, the initial geodetic
    // points), for the check of its sheets. On a print sheet: the initial geodetic points it drew,
    // at their world places (x the easting Y, y the northing X).
    std::vector<cad::DrawnMark> marks;
    // The tables pasted into its sheets, for the same check.
    std::vector<cad::PastedTable> tables;
};

DrawingState& state();
// A fresh record for a drawing of the kind at the scale factor (see above); answers it.
DrawingState& NewDrawing(quint8 kind, double koef, bool printSheet = false);

bool IsOboznFullKind();
bool IsWorldDrawing();
bool IsGeodataTablePasted();
bool IsOldZWCAD();

// The drawing coordinates of a point of plane coordinates X (north), Y (east).
cad::Point DrawingPoint(double X, double Y);

// A contour as the sheets name it (the check of the sheets says it so): the designation the drawing
// of the kind prints beside it (255: the project's drawing kind), an inner contour by its parcel's;
// its name where the sheet prints none.
QString SheetName(const tavPolygon& c, quint8 kind = 255);

}  // namespace ChertegMPcad
