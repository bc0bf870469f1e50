#pragma once
// A drawing as the drawing builders see it: the object model of a CAD program (layouts, paper
// spaces, viewports, system variables) over our own DXF document. There is no CAD program: a
// template is read, built on, and written as a new file.
//
// What a caller may rely on:
// - Open refuses, with one message naming the file, a template whose handles repeat, a paper
//   layout without a drawing viewport, a block without its BLOCK_RECORD, and a drawing before
//   AC1015 (no layouts). Nothing is kept of a refused file.
// - Layouts are listed in tab order, "Model" first (index 0). The active layout is written active:
//   $TILEMODE 1 for "Model"; else $TILEMODE 0 and the layout's block named *Paper_Space, its
//   entities in the ENTITIES section, the other layouts' entities in their blocks.
// - A drawing viewport is any VIEWPORT of a layout but the overall one (id 1). ZoomCenter sets
//   the view centre (12/22) and the view height (45); the paper centre and size stay.
// - Every entity added takes a fresh handle and its owner; a layout's copy takes fresh handles for
//   all its entities and the next free viewport id for its viewports.
// - System variables CANNOSCALE and ANNOAUTOSCALE are values of the session; other names are the
//   header's ($NAME), read as text.

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cad/dxf/dxf_document.h"
#include "cad/dxf/dxf_entities.h"

namespace cad {

struct Point {
    double x = 0;
    double y = 0;
};

// A viewport's values: paper centre and size in paper units, view centre and height in model
// units, the layers frozen in it.
struct Viewport {
    QByteArray handle;
    int id = 0;
    Point centre;      // 10/20
    double width = 0;  // 40
    double height = 0; // 41
    Point viewCentre;  // 12/22
    double viewHeight = 0;  // 45
    QString layer;
    QStringList frozenLayers;  // 331 (the layers' handles), by name
};

class CadDocument {
public:
    // Reads and checks a template; raises AppError naming the file ("Шаблон <name> не подходит: …"
    // or the reader's message).
    static std::unique_ptr<CadDocument> Open(const QString& path);
    // Checks a document read elsewhere (the same refusals).
    explicit CadDocument(dxf::Document doc);

    dxf::Document& dxf() { return doc_; }
    const dxf::Document& dxf() const { return doc_; }
    QString Name() const { return doc_.fileName(); }

    // ---- Layouts
    QStringList Layouts() const;            // tab order, "Model" first
    int LayoutsCount() const { return int(Layouts().size()); }
    QString Layout(int index) const;        // Layouts(i); empty outside
    bool HasLayout(const QString& name) const;
    QString ActiveLayout() const;
    void SetActiveLayout(const QString& name);  // raises 5 for a layout the drawing lacks
    // Layouts.Add: a layout with the first paper layout's page settings and its overall viewport.
    void AddLayout(const QString& name);
    void DeleteLayout(const QString& name);
    // A new layout named `name` with the source's page settings and a copy of every paper-space
    // entity; answers the handle of the copy's last drawing viewport (empty when none).
    QByteArray CopyLayout(const QString& source, const QString& name);
    // A paper layout's paper in its paper space's units (lower-left and upper-right corners): the
    // layout's limits, which a page set-up puts at the paper's edges about the plot origin, or
    // else the page set-up's paper size less its margins and plot origin; nullopt for "Model" and
    // a layout that gives no paper.
    std::optional<std::pair<Point, Point>> PaperOf(const QString& layout) const;

    // ---- Entities by handle
    // The record index of the first record with the handle (5; a dimension style's 105), -1. Found
    // through an index of the handles, built when the records have moved since it was made; handles
    // are one per record (Check refuses a drawing where they repeat, new records take fresh ones).
    qsizetype Find(const QByteArray& handle) const;
    QByteArray EntityName(const QByteArray& handle) const;  // "MTEXT", "VIEWPORT"…
    // The paper-space entities of a layout, in drawing order.
    std::vector<QByteArray> PaperSpace(const QString& layout) const;
    // The model-space entities, in drawing order.
    std::vector<QByteArray> ModelSpace() const;
    // A model-space entity (as the dxf adders make them) moved into a layout's paper space.
    void MoveToPaperSpace(const QByteArray& handle, const QString& layout);
    // MoveToTop: the entities moved, in the order given, to the end of model space's draw order.
    void MoveToTop(const std::vector<QByteArray>& handles);
    // Erases an entity (with its vertices).
    void Delete(const QByteArray& handle);
    // Erases the entities, in one pass over the drawing whatever their number.
    void Delete(const std::vector<QByteArray>& handles);
    // Moves an entity by (dx, dy): its points (a line's both ends, a text's alignment point, a
    // solid's corners, a polyline's vertices), never an MTEXT's direction.
    void MoveBy(const QByteArray& handle, double dx, double dy);

    // MTEXT TextString.
    QString MTextString(const QByteArray& handle) const;
    void SetMTextString(const QByteArray& handle, const QString& text);
    // An entity's layer (8) and its text height (40), insertion point (10/20), style (7).
    QString EntityLayer(const QByteArray& handle) const;
    // Puts the entity on the layer (the layer itself is the caller's business); raises 5 for a
    // handle the drawing lacks.
    void SetEntityLayer(const QByteArray& handle, const QString& layer);
    double EntityHeight(const QByteArray& handle) const;
    Point EntityInsertion(const QByteArray& handle) const;
    QString EntityStyle(const QByteArray& handle) const;

    // ---- Viewports
    std::vector<QByteArray> DrawingViewports(const QString& layout) const;
    QByteArray DrawingViewport(const QString& layout) const;  // the last one; empty
    QByteArray ActivePViewport() const { return DrawingViewport(ActiveLayout()); }
    Viewport ViewportOf(const QByteArray& handle) const;
    void ZoomCenter(const QByteArray& viewport, Point at, double height);
    void FreezeInViewport(const QByteArray& viewport, const QString& layer);

    // ---- Extents and system variables
    // $EXTMIN/$EXTMAX from model space and the *Active VPORT framing them.
    void ZoomExtents();
    QVariant GetVariable(const QString& name) const;
    void SetVariable(const QString& name, const QVariant& value);

private:
    dxf::Document doc_;
    QMap<QString, QVariant> session_;
    // Find's index: a handle's number to the record that had it when the index was built, at the
    // document's generation indexedAt_.
    mutable QHash<quint64, qsizetype> index_;
    mutable quint64 indexedAt_ = ~quint64(0);
    // PaperSpace's last answer: the handles of a block record's entities at a generation, and
    // where they stood then.
    struct PaperAnswer {
        quint64 generation = ~quint64(0);
        QByteArray blockRecord;
        std::vector<QByteArray> handles;
        std::vector<qsizetype> records;
        std::unordered_map<quint64, size_t> at;  // a handle's number to its place in the lists
        void Index();                            // fills `at` from the handles
    };
    mutable PaperAnswer paper_;
    void Reindex() const;
    qsizetype FindByWalk(const QByteArray& handle) const;
    dxf::Record& At(qsizetype i) { return doc_.record(i); }

    void Check() const;
    struct LayoutRef {
        QString name;
        int tab = 0;
        qsizetype record = -1;  // the LAYOUT object
        QByteArray handle;
        QByteArray blockRecord;
    };
    std::vector<LayoutRef> LayoutRefs() const;
    LayoutRef Need(const QString& name) const;
    qsizetype BlockOf(const QByteArray& blockRecord) const;  // its BLOCK record in BLOCKS
    qsizetype BlockRecordOf(const QByteArray& handle) const;  // Find, for a BLOCK_RECORD
    QByteArray NewLayoutFrom(const LayoutRef& source, const QString& name, bool allEntities);
};

// The owner (330 outside the 102 groups) of a record; empty when it has none. SetOwner changes it.
QByteArray Owner(const dxf::Record& r);
// Whether Owner(r) is the handle, given in capitals (compared where it stands, no copy).
bool OwnerIs(const dxf::Record& r, const QByteArray& handle);
void SetOwner(dxf::Record& r, const QByteArray& owner);
// The index of the first pair with the code after the subclass marker, or -1.
qsizetype InSubclass(const dxf::Record& r, const char* subclass, int code);
// A VERTEX, SEQEND or ATTRIB: a record that belongs to the entity before it.
bool IsSubRecord(const dxf::Record& r);
// A record as a new one: the 102 groups left out (extension dictionaries and reactors belong to
// the original), the handle replaced.
dxf::Record FreshCopy(const dxf::Record& r, const QByteArray& handle);

}  // namespace cad
