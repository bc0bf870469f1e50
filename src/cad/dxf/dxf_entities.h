#pragma once
// The entities of a drawing: read as plain geometry for the import, and created in model space for
// the drawings the program makes.
//
// What a caller may rely on:
// - ActiveLayoutEntities gives the entities of the layout the file was saved with active: model
//   space when $TILEMODE is 1 (or not given), the active paper space (67 = 1) when it is 0. A
//   POLYLINE carries the vertices of its VERTEX records up to its SEQEND (spline frame vertices
//   skipped); polyface meshes and 3D meshes are left out.
// - A coordinate that is no finite number (1e400, "nan", text) leaves its entity with `bad` set
//   and the line where it stands: the caller skips it and says so. So does a point without its X
//   or its Y (a LINE without an end, an LWPOLYLINE's 20 before its 10): `missing` and the
//   entity's line; a missing Z is 0.
// - Created entities take a fresh handle (5) from $HANDSEED, their owner (330) and the subclass
//   markers their version needs (none in R12), and are appended to model space; their layer is
//   added to the LAYER table when missing (coloured only when the colour is above 0). A version
//   without LWPOLYLINE or MTEXT (R12) refuses them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

#include "cad/dxf/dxf_document.h"

namespace dxf {

struct Vertex {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Entity {
    enum class Kind { LwPolyline, Polyline2D, Polyline3D, Line, Point, Circle, Other };
    Kind kind = Kind::Other;
    QByteArray type;          // the DXF name, for messages
    qint64 line = 0;          // the line of its "0" pair
    bool closed = false;
    bool bad = false;         // a coordinate was no finite number
    qint64 badLine = 0;
    bool missing = false;     // a point lacks its X or its Y
    std::vector<Vertex> vertices;  // polylines: the vertices; LINE: start, end; POINT, CIRCLE: one
    double normalZ = 1;       // the extrusion's Z (230), read for every entity
    double radius = 0;
    // Whether the coordinates are the entity's own (object coordinates: LWPOLYLINE, 2D POLYLINE,
    // CIRCLE) rather than the world's.
    bool objectCoordinates() const {
        return kind == Kind::LwPolyline || kind == Kind::Polyline2D || kind == Kind::Circle;
    }
};

// The entities of the active layout one at a time, in file order, none of them kept: Next() reads
// the next one into entity() (its vertices' room used again) and answers false past the last. The
// document must outlive the walk and stay unchanged while it runs.
class EntityWalk {
public:
    explicit EntityWalk(const Document& doc);
    // The number of entities the walk gives (counted from the records, none read).
    qsizetype Count() const { return count_; }
    // The points they hold at most: a polyline's vertices, a line's two, a point's or circle's one.
    qsizetype Points() const { return points_; }
    bool Next();
    const Entity& entity() const { return entity_; }

private:
    const Document& doc_;
    qsizetype next_ = 0, end_ = 0, count_ = 0, points_ = 0;
    bool paper_ = false;
    Entity entity_;
    // The next entity record of the layout from i on (i moved to it) and its last record (a
    // POLYLINE's SEQEND); false when there is none.
    bool Locate(qsizetype& i, qsizetype& last) const;
};

// All of them at once (a copy of every entity: for a walk of its own, EntityWalk).
std::vector<Entity> ActiveLayoutEntities(const Document& doc);

// ---- Creation. Each answers the new record's index in doc.records().
// The alignment codes of TEXT: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit, 6 top left,
// 7 top centre, 8 top right, 9 middle left, 10 middle centre, 11 middle right, 12 bottom left,
// 13 bottom centre, 14 bottom right.
struct TextSpec {
    QString text;
    double x = 0;
    double y = 0;
    double height = 2.5;
    int alignment = 0;
    double rotate = 0;        // degrees
    double obliqueAngle = 0;  // degrees
    QString style;            // empty: the drawing's default
};
struct MTextSpec {
    QString text;             // MTEXT text with its formatting codes (EscapeMText for plain values)
    double x = 0;
    double y = 0;
    double height = 2.5;
    double width = 0;
    int attachment = 1;       // 1 top left ... 9 bottom right
    QString style;
};

// The LAYER entry's index, added when missing (colour 0 or less: the default white/black, 7).
qsizetype EnsureLayer(Document& doc, const QString& name, int colour = 0);
qsizetype AddLine(Document& doc, const QString& layer, const Vertex& a, const Vertex& b);
qsizetype AddLwPolyline(Document& doc, const QString& layer, const std::vector<Vertex>& points, bool closed);
qsizetype AddCircle(Document& doc, const QString& layer, const Vertex& centre, double radius);
qsizetype AddPoint(Document& doc, const QString& layer, const Vertex& at);
qsizetype AddText(Document& doc, const QString& layer, const TextSpec& spec);
qsizetype AddMText(Document& doc, const QString& layer, const MTextSpec& spec);
qsizetype AddInsert(Document& doc, const QString& layer, const QString& block, const Vertex& at, double scaleX = 1,
                    double scaleY = 1, double rotation = 0);
// The same entities made (their handles given, their layers added) but kept by the caller, to be
// appended later with AppendEntities: entities that are to stand after all others go there at
// once, and a run of entities made in a row goes there in one move of the records after them.
Record MakeLine(Document& doc, const QString& layer, const Vertex& a, const Vertex& b);
Record MakeLwPolyline(Document& doc, const QString& layer, const std::vector<Vertex>& points, bool closed);
Record MakeCircle(Document& doc, const QString& layer, const Vertex& centre, double radius);
Record MakePoint(Document& doc, const QString& layer, const Vertex& at);
Record MakeText(Document& doc, const QString& layer, const TextSpec& spec);
Record MakeInsert(Document& doc, const QString& layer, const QString& block, const Vertex& at, double scaleX = 1,
                  double scaleY = 1, double rotation = 0);
// Records appended at the end of model space (ENTITIES) in their order.
void AppendEntities(Document& doc, std::vector<Record> records);

// An MTEXT's text: its pieces (3, then 1) joined, decoded; and the pieces replaced by a new text.
QString MTextText(const Document& doc, const Record& mtext);
void SetMTextText(Document& doc, Record& mtext, const QString& text);

// The TEXT groups 72 and 73 of an alignment code (0..14); left (0, 0) for a code outside.
std::pair<int, int> TextAlignmentCodes(int alignment);

}  // namespace dxf
