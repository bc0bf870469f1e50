// The drawing of a document from its template: set-up, contours and outlines, points and labels,
// grid, callout sheets, tags and the layout shown.

#include "cad/drawings/document_drawing.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <utility>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "cad/cad_entities.h"
#include "cad/cad_session.h"
#include "cad/cad_table.h"
#include "cad/drawings/callouts.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/geodetic_scheme.h"
#include "cad/drawings/layers.h"
#include "cad/drawings/parcel_drawing.h"
#include "cad/drawings/point_labels.h"
#include "cad/drawings/template_tags.h"
#include "cad/dxf/dxf_entities.h"
#include "cad/tav_cad.h"
#include "common/engineers.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/print/drawing_scales.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "reports/boundary_plan/side_sheets.h"
#include "reports/office/office_layer.h"
#include "reports/office/workbook.h"

namespace tavCAD {

DrawingOptions& options() {
    static DrawingOptions o;
    return o;
}

}  // namespace tavCAD

namespace ChertegMPcad {

namespace {

constexpr double kSlant = 10;  // degrees of an underlined ceasing text
const QString kDashed = QStringLiteral("Пунктир");

// A whole number of tenths of a millimetre, halves to even.
double RoundEven(double v) { return Servis::RoundDecimal(v, 0, true); }

// A pair added to a record just made, after its layer (6 a linetype, 62 a colour). The record is
// changed in place: the document's index of sections stays true, so the next entity is appended
// without a new scan of the file.
void AddAfterLayer(dxf::Record& r, int code, const QByteArray& value) {
    const qsizetype layer = r.find(8);
    dxf::Pair p;
    p.code = code;
    p.set(value);
    r.pairs.insert(r.pairs.begin() + (layer < 0 ? qsizetype(r.pairs.size()) : layer + 1), p);
}

// Whether the record's handle (as Document::Handle gives it) is one of the set, looked up
// without a text made for it.
bool HandleIn(const dxf::Record& r, const QSet<QByteArray>& set) {
    const qsizetype at = r.find(r.is("DIMSTYLE") ? 105 : 5);
    if (at < 0) return set.contains(QByteArray());
    const QByteArrayView v = r.pairs[size_t(at)].bytes();
    qsizetype b = 0, e = v.size();
    while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
    while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t')) --e;
    char upper[16];
    if (e - b > qsizetype(sizeof upper)) return set.contains(dxf::Document::Handle(r));
    for (qsizetype i = b; i < e; ++i) upper[i - b] = v[i] >= 'a' && v[i] <= 'z' ? char(v[i] - 'a' + 'A') : v[i];
    return set.contains(QByteArray::fromRawData(upper, e - b));
}

// The point marks moved behind every other entity of model space in one pass (their order kept).
void MoveToTopAll(cad::CadDocument& doc, const std::vector<QByteArray>& handles) {
    if (handles.empty()) return;
    QSet<QByteArray> top;
    for (const QByteArray& h : handles) top.insert(h.trimmed().toUpper());
    const auto ents = std::as_const(doc.dxf()).Section("ENTITIES");
    if (!ents) return;
    auto& rs = doc.dxf().records();
    // The others close up where they stand; the marks follow them.
    std::vector<dxf::Record> moved;
    moved.reserve(handles.size());
    bool moving = false;
    qsizetype at = ents->first;
    for (qsizetype i = ents->first; i < ents->second; ++i) {
        dxf::Record& r = rs[size_t(i)];
        if (!cad::IsSubRecord(r)) moving = HandleIn(r, top);
        if (moving) moved.push_back(std::move(r));
        else if (at++ != i) rs[size_t(at) - 1] = std::move(r);
    }
    for (dxf::Record& r : moved) rs[size_t(at++)] = std::move(r);
}

// One drawing being built: the values of one MakeDrawing call.
class Builder {
public:
    Builder(DrawingState& s, cad::CadApplication& app, cad::CadDocument& doc)
        : s_(s), app_(app), doc_(doc), st_(Servis::settings()), type_(Servis::project().bytProjectType) {}

    void Run(const OrderedCollection<QString>& ishLabels);

private:
    DrawingState& s_;
    cad::CadApplication& app_;
    cad::CadDocument& doc_;
    const SettingsGlobals& st_;
    quint8 type_;
    quint8 kind_ = 0;
    bool plan_ = false;
    bool geodetic_ = false;  // a scheme of geodetic constructions
    bool addArea_ = false;
    double blockScale_ = 1;
    qint64 setkaStep_ = 1;
    qint16 autoScale1_ = 0;
    qint16 autoScale2_ = 0;
    OrderedCollection<QString> ishLabels_;
    std::vector<QByteArray> blocks_;
    // The contours' point marks, made in drawing order and kept aside: they go behind every other
    // entity of model space, where MoveToTopAll would move them, at once.
    std::vector<dxf::Record> marks_;
    tavCADvynoski vynoski_;
    // Paper-sized entities with the model point they stand for (callout sheets).
    std::vector<std::pair<QByteArray, cad::Point>> annotative_;
    // The grid's labels with their boxes.
    std::vector<cad::PlacedText> gridLabels_;
    // While the contours are drawn, their entities are made in drawing order and kept here, to be
    // appended behind model space at once (Flush) before anything else goes there: one move of the
    // records after ENTITIES, not one an entity.
    std::vector<dxf::Record> made_;
    bool batching_ = false;
    // An entity made: kept while batching, else appended at once; answered for a change in place
    // (until the next one is made).
    dxf::Record& Made(dxf::Record r) {
        if (batching_) {
            made_.push_back(std::move(r));
            return made_.back();
        }
        std::vector<dxf::Record> one;
        one.push_back(std::move(r));
        dxf::AppendEntities(doc_.dxf(), std::move(one));
        return doc_.dxf().record(std::as_const(doc_.dxf()).Section("ENTITIES")->second - 1);
    }
    void Flush() {
        dxf::AppendEntities(doc_.dxf(), std::move(made_));
        made_.clear();
    }

    // The layers by the names asked: the layer of that name, one whose name differs only in letter
    // case, or a new one (as ChertegMPcad::SetLayer takes them).
    QHash<QString, QString> layers_;

    bool KKR() const { return type_ == 4; }
    QString Layer(const QString& name, qint32 colour = -1);
    void Paper(const dxf::Record& r, cad::Point at) {
        if (s_.blnVynoska) annotative_.push_back({dxf::Document::Handle(r), at});
    }
    dxf::Record& Text(const QString& layer, const QString& text, cad::Point at, double height, int alignment,
                   double oblique = 0, double rotate = 0) {
        dxf::TextSpec t;
        t.text = text;
        t.x = at.x;
        t.y = at.y;
        t.height = height;
        t.alignment = alignment;
        t.obliqueAngle = oblique;
        t.rotate = rotate;
        return Made(dxf::MakeText(doc_.dxf(), Layer(layer), t));
    }
    // The layer an entity of the contour on `layer` goes on in the full-designation kinds. A
    // contour's sides ask it side after side: the last answer is kept for its contour and layer.
    QString KindOf(const QString& layer, const tavPolygon& c) {
        if (kindOf_.contour == &c && kindOf_.layer == layer) return kindOf_.to;
        qint32 colour = -1;
        const QString to = Layer(KindLayer(c, layer, colour), colour);
        kindOf_ = {&c, layer, to};
        return to;
    }
    struct KindAnswer {
        const tavPolygon* contour = nullptr;
        QString layer;
        QString to;
    } kindOf_;
    void Annotative();
    // The labels drawn, by point: the text as the sheet reads it and its box about the point.
    QHash<const tavTochka*, std::pair<QString, cad::LabelBox>> labels_;

    void SetUp();
    void Contours();
    void Side(tavPolygon& c, qsizetype j, cad::Point p1, cad::Point p2);
    void Polyline(tavPolygon& c, const std::vector<dxf::Vertex>& points);
    void PointStep(tavPolygon& c, qsizetype j, cad::Point p1, bool neighbour);
    void Designations(tavPolygon& c);
    void Grid();
    void Callouts();
    void Finish();
};

QString Builder::Layer(const QString& name, qint32 colour) {
    if (const auto it = layers_.constFind(name); it != layers_.cend()) return *it;
    const dxf::Document& d = std::as_const(doc_.dxf());
    QString actual = name;
    if (d.TableEntry("LAYER", name) < 0) {
        // Layer names are one whatever their letter case (a drawing with two such layers does not
        // open in AutoCAD): a layer named so in another case is taken.
        bool found = false;
        const qsizetype table = d.Table("LAYER");
        for (qsizetype i = table + 1; table >= 0 && i < qsizetype(d.records().size()) && !d.records()[size_t(i)].is("ENDTAB"); ++i) {
            const dxf::Record& r = d.records()[size_t(i)];
            if (!r.is("LAYER")) continue;
            const QString other = d.text(r.raw(2)).trimmed();
            if (other.compare(name, Qt::CaseInsensitive) == 0) {
                actual = other;
                found = true;
                break;
            }
        }
        if (!found) dxf::EnsureLayer(doc_.dxf(), name, colour);
    }
    layers_.insert(name, actual);
    return actual;
}

// Paper-sized entities of a drawing with callout sheets, moved into the paper space of every layout
// whose drawing viewport shows their anchor, placed through that viewport (as cad::AddAnnotative
// does one by one), in one pass over the file: the viewports read once, the copies made at their
// layouts' places together.
void Builder::Annotative() {
    if (annotative_.empty()) return;
    if (doc_.ActiveLayout() != QStringLiteral("Model")) doc_.SetActiveLayout(QStringLiteral("Model"));
    struct View {
        QString layout;
        cad::Viewport v;
        double k;
    };
    std::vector<View> views;
    for (const QString& layout : doc_.Layouts().mid(1)) {
        for (const QByteArray& vh : doc_.DrawingViewports(layout)) {
            const cad::Viewport v = doc_.ViewportOf(vh);
            if (v.viewHeight > 0 && v.height > 0) views.push_back({layout, v, v.height / v.viewHeight});
        }
    }
    dxf::Document& d = doc_.dxf();
    QHash<QByteArray, qsizetype> at;
    {
        const auto ents = std::as_const(d).Section("ENTITIES");
        for (qsizetype i = ents->first; i < ents->second; ++i)
            at.insert(dxf::Document::Handle(std::as_const(d).records()[size_t(i)]), i);
    }
    // Per layout its copies, in the order of the entities.
    QHash<QString, std::vector<dxf::Record>> copies;
    QSet<QByteArray> moved;
    for (const auto& [h, anchor] : annotative_) {
        const auto it = at.constFind(h.trimmed().toUpper());
        if (it == at.cend()) continue;
        const dxf::Record& source = std::as_const(d).records()[size_t(*it)];
        for (const View& view : views) {
            const cad::Viewport& v = view.v;
            const double halfW = v.width / view.k / 2, halfH = v.viewHeight / 2;
            if (std::abs(anchor.x - v.viewCentre.x) > halfW || std::abs(anchor.y - v.viewCentre.y) > halfH) continue;
            dxf::Record copy = cad::FreshCopy(source, d.NewHandle());
            // The anchor goes through the viewport; the entity's points keep their paper-millimetre
            // offsets from it.
            const cad::Point sheet{v.centre.x + (anchor.x - v.viewCentre.x) * view.k,
                                   v.centre.y + (anchor.y - v.viewCentre.y) * view.k};
            for (dxf::Pair& p : copy.pairs) {
                if (p.code >= 10 && p.code <= 18) p.set(dxf::Number(sheet.x + dxf::ToDouble(p.value()).value_or(0) - anchor.x));
                else if (p.code >= 20 && p.code <= 28) p.set(dxf::Number(sheet.y + dxf::ToDouble(p.value()).value_or(0) - anchor.y));
            }
            copies[view.layout].push_back(std::move(copy));
            moved.insert(h.trimmed().toUpper());
        }
    }
    // The copies into their layouts: made in model space, moved there together.
    for (const QString& layout : doc_.Layouts().mid(1)) {
        auto it = copies.find(layout);
        if (it == copies.end()) continue;
        for (dxf::Record& r : *it) {
            const QByteArray h = dxf::Document::Handle(r);
            d.Insert(std::as_const(d).Section("ENTITIES")->second, std::move(r));
            doc_.MoveToPaperSpace(h, layout);
        }
    }
    // The originals leave model space.
    auto& rs = d.records();
    const auto ents = std::as_const(d).Section("ENTITIES");
    std::vector<dxf::Record> keep;
    bool drop = false;
    for (qsizetype i = ents->first; i < ents->second; ++i) {
        if (!cad::IsSubRecord(rs[size_t(i)])) drop = moved.contains(dxf::Document::Handle(rs[size_t(i)]));
        if (!drop) keep.push_back(std::move(rs[size_t(i)]));
    }
    rs.erase(rs.begin() + ents->first, rs.begin() + ents->second);
    rs.insert(rs.begin() + ents->first, std::make_move_iterator(keep.begin()), std::make_move_iterator(keep.end()));
    d.records();  // the sections moved: found again
}

void Builder::SetUp() {
    doc_.SetActiveLayout(QStringLiteral("Model"));
    if (plan_) blockScale_ = Servis::project().lngAcadMashtabPlan / 1000.0;
    else blockScale_ = IsWorldDrawing() && !s_.blnVynoska ? s_.dblKoef : 1;
    setkaStep_ = SetkaStep(s_.dblKoef);
    vynoski_.Koef(s_.dblKoef);
    if (tavCAD::IsAnnoSupported() && s_.blnVynoska) {
        autoScale1_ = tavCAD::SetAnnoAutoScale(doc_, 3);
        autoScale2_ = tavCAD::SetAnnoAutoScale(doc_, 3);
    }
    const tavCAD::DrawingOptions& o = tavCAD::options();
    if (IsOboznFullKind() && (o.lngCADaddTiles > 1 || o.blnCADaddPKK) && !o.strCADrasterFile.isEmpty() &&
        QFileInfo(o.strCADrasterFile).isFile()) {
        const auto c = tavCAD::GetDrawingCentre(s_.dblMinX, s_.dblMinY, s_.dblMaxX, s_.dblMaxY, kind_, 0, 0);
        const double w = o.lngCADwidth * s_.dblKoef, h = o.lngCADheight * s_.dblKoef;
        try {
            cad::AddRaster(doc_, QStringLiteral("Rasters"), o.strCADrasterFile, {c->Y - w / 2, c->X - h / 2}, w);
        } catch (const AppError& e) {
            app_.Remark(e.description());
        }
    }
    // The geodetic basis with its directions is the scheme of geodetic constructions' own, as on the
    // printed sheets: a base point a kilometre off would put the parcels of any other drawing in a corner.
    if (geodetic_) DrawIshPunkty(&doc_, &blocks_, nullptr, 0);
}

void Builder::Side(tavPolygon& c, qsizetype j, cad::Point p1, cad::Point p2) {
    const qsizetype n = c.objTochki->Count();
    if (c.IsTochki(true, true) || (c.IsLine(true, true) && j == n)) return;
    if ((kind_ == 2 || kind_ == 6) && st_.blnPolyline) return;
    if (kind_ == 3 || kind_ == 5 || plan_) return;
    // Map-plans give their sides no layer of their own: the drawing's current one, "0".
    QString layer = QStringLiteral("0");
    bool dashed = false;
    if (c.IsShema()) {
        layer = QStringLiteral("Shema");
    } else if (type_ == 0 || type_ == 2 || (KKR() && !c.IsOKS(true, true, true, false))) {
        layer = c.IsNewLine(j) ? QStringLiteral("NewLine") : QStringLiteral("OldLine");
        if (type_ == 0 && c.objTochki->Item(j)->IsGranTypeDots()) {
            dashed = true;
        } else if (c.IsUtr(true)) {
            if (!KKR()) dashed = !st_.blnOldLineFull;
            else layer = QStringLiteral("DeleteLine");
        }
    } else if (type_ == 1 || (KKR() && c.IsOKS(true, true, true, false))) {
        layer = LineLayer(c, j);
    }
    dxf::Record& line = Made(dxf::MakeLine(doc_.dxf(), KindOf(Layer(layer), c), {p1.x, p1.y, 0}, {p2.x, p2.y, 0}));
    if (dashed) AddAfterLayer(line, 6, doc_.dxf().encode(kDashed));
    if (c.IsShema() && st_.blnAddDistToShema) {
        Flush();
        AddDimension(doc_, p1, p2, QStringLiteral("Shema"), Servis::NumText(c.RasstShortDistGPokrugl(j, true)), true);
    }
}

void Builder::Polyline(tavPolygon& c, const std::vector<dxf::Vertex>& points) {
    const bool a = (type_ != 1 || (!c.IsUch(false) && c.IsStroenie(true))) && c.TipPod != 20 &&
                   !(KKR() && c.IsOKS(true, true, true, false));
    QString layer = QStringLiteral("OldLine");
    bool dashed = false;
    if (a && plan_) {
        layer = c.IsSub() ? QStringLiteral("NewLineCh") : QStringLiteral("0");
    } else if (a && c.IsUtr(true) && !KKR()) {
        dashed = true;
    } else if (a) {
        bool dotted = false;
        if (c.IsNewLines(true, dotted) && !c.IsSmegn()) {
            layer = QStringLiteral("NewLine");
            dashed = dotted;
        }
    } else if (type_ == 1 || (KKR() && c.IsOKS(true, true, true, false))) {
        layer = LineLayer(c, 1);
    }
    dxf::Record& pl = Made(dxf::MakeLwPolyline(doc_.dxf(), KindOf(Layer(layer), c), points, c.IsTav()));
    if (dashed) AddAfterLayer(pl, 6, doc_.dxf().encode(kDashed));
}

void Builder::PointStep(tavPolygon& c, qsizetype j, cad::Point p1, bool neighbour) {
    if (IsOKSPointsHidden(c)) return;
    if (kind_ == 2 && !(st_.blnAddPointToShemaRasp && !neighbour)) return;
    if (neighbour && (kind_ == 3 || kind_ == 5 || kind_ == 6 || kind_ == 20)) return;
    if (plan_ && !(c.IsMetki() || c.IsMM())) return;
    if (kind_ == 0 && type_ == 0 && st_.blnAddEtcToCherteg && neighbour) return;
    const auto& pt = c.objTochki->Item(j);
    QString label = PointLabel(c, j);
    QString shown = label;  // as the sheet reads it
    if (s_.blnVynoska) tavCAD::QuoteText(label);
    if (IsTochkaDrawn(pt.get(), QString())) return;
    // Ties to the scheme's points belong to the scheme of geodetic constructions too.
    if (geodetic_ && !c.IsShema() && c.TipPod != 15 && c.TipPod != 63 && !(c.NotIzmer && c.IsUch(false))) {
        double distance = 1001.0;
        cad::Point p2;
        std::shared_ptr<tavTochka> nearest;
        if (NearestDocPoint(*pt, p2, nearest, distance)) {
            Flush();
            AddDimension(doc_, p1, p2, QStringLiteral("Piket"), QStringLiteral(" "), false);
        }
    }
    // The mark's block.
    QString block;
    if (c.IsShema()) {
        if (!IsIshPunktLabel(ishLabels_, label)) block = QStringLiteral("pointShema");
        else block = IsOMSName(Servis::RemoveSpaces(label)) ? QStringLiteral("punktOMS") : QStringLiteral("punkt");
    } else if (type_ == 0 || type_ == 2 || type_ == 3) {
        const bool black = (c.TipPod != 15 && c.TipPod != 63) || st_.blnOldPointBlack;
        block = black && (type_ != 0 || pt->PointType != 2) ? QStringLiteral("point") : QStringLiteral("pointNo");
    } else if (type_ == 1) {
        if (c.IsMM()) block = QStringLiteral("pointMM");
        else if (c.IsMetki()) block = c.IsNotMetka ? QStringLiteral("pointFlat") : QStringLiteral("specMark");
        else block = pt->IsKNcross() ? QStringLiteral("pointCross") : QStringLiteral("pointConstruction");
    } else {
        block = c.IsOKS(true, true, true, false) ? QStringLiteral("pointConstruction") : QStringLiteral("point");
    }
    double h = !c.IsUch(false) && type_ != 1 ? st_.intHeightChUch : LabelHeight();
    if (KKR() && !((kind_ == 40 && c.IsKKR_NO) || (kind_ != 40 && !c.IsOKS(true, true, true, false)))) label.clear();
    if (label.isEmpty()) shown.clear();
    // The layers of mark and label, decided before either is made.
    QString markLayer, textLayer;
    bool byBlock = false, endsHere = false;
    const bool basis = c.IsShema() && IsIshPunktLabel(ishLabels_, label);
    const bool parcel = c.IsUch(false) || c.TipPod == 30;
    const bool ownLayers = type_ == 1 || type_ == 3 || KKR() || kind_ == 6;
    if (basis) {
        markLayer = textLayer = QStringLiteral("IshPunkt");
        endsHere = true;
    } else if (c.IsShema()) {
        markLayer = textLayer = QStringLiteral("Shema");
        byBlock = endsHere = true;
    } else if (KKR() && c.IsUtr(true)) {
        markLayer = QStringLiteral("DeletePoint");
        textLayer = QStringLiteral("DeleteText");
    } else if (type_ == 0 && kind_ == 2) {
        markLayer = textLayer = QStringLiteral("Obozn");
    } else if (!parcel && kind_ == 4 && c.IsMetki()) {
        markLayer = QStringLiteral("SpecMetki");
        textLayer = QStringLiteral("SpecMetkiText");
    } else if (!parcel && kind_ == 4) {
        markLayer = textLayer = LineLayer(c, 1);
    } else if (!parcel) {
        markLayer = ownLayers ? QStringLiteral("Point2") : QStringLiteral("Vershina2");
        textLayer = QStringLiteral("Text2");
    } else {
        markLayer = ownLayers ? QStringLiteral("Point") : QStringLiteral("Vershina");
        textLayer = QStringLiteral("Text");
    }
    const QByteArray mark = cad::AddBlockRef(app_, doc_, Layer(markLayer), block, p1, blockScale_, &marks_);
    if (!mark.isEmpty()) {
        if (s_.blnVynoska) annotative_.push_back({mark, p1});
    }
    double dY = 0, dX = 0, d = basis ? 1.5 : 0.75;
    quint8 alignment = kBottomCentre;
    const cad::Point anchor = p1;
    LabelPlacement(c, j, qint16(h), dY, dX, alignment, d);
    p1.x += dX * blockScale_;
    p1.y += dY * blockScale_;
    h = RoundEven(h * blockScale_);
    if (!shown.trimmed().isEmpty()) {
        // The label's box about its point, by its alignment (6 to 14: top, middle, bottom rows of
        // left, centre, right), for the check of the sheets.
        const double th = h / 10, tw = ACad::CadTextWidthMm(shown, th);
        const int column = (alignment - 6) % 3, row = (alignment - 6) / 3;
        cad::LabelBox box;
        box.x0 = p1.x - anchor.x - tw * column / 2;
        box.y0 = p1.y - anchor.y - th * (2 - row) / 2;
        box.x1 = box.x0 + tw;
        box.y1 = box.y0 + th;
        labels_.insert(pt.get(), {shown, box});
    }
    const bool underline = !endsHere && c.IsUtr(false);
    dxf::Record& text = Text(textLayer, underline ? QStringLiteral("%%u") + label : label, p1, h / 10, alignment,
                             underline ? kSlant : 0);
    if (byBlock) AddAfterLayer(text, 62, "0");
    Paper(text, anchor);
}

void Builder::Designations(tavPolygon& c) {
    if (c.IsVnutr()) return;
    if (c.IsTochki(true, true) && !c.IsConstruction(false)) return;
    if (c.IsShema()) return;
    if (type_ == 3 && c.TipPod != 20 && !c.IsChast(true, false, true, false, false)) return;
    if (type_ == 1 && !Servis::IsNotEmpty(c.TempNumberKontur) && !c.IsSub() && !c.IsUch(false)) {
        QString kn;
        if (!(kind_ == 2 && c.IsOksKN(kn)) && !c.IsChastUcht(false)) return;
    }
    if (!c.collLabels) return;
    for (const auto& lp : *c.collLabels) {
        cad::Point p1 = DrawingPoint(lp->X, lp->Y);
        const cad::Point anchor = p1;
        double h = c.IsUch(false) ? st_.intHeightTextMP : st_.intHeightTextMPch;
        const QString obozn = c.OboznToCherteg();
        h = RoundEven(h * blockScale_);
        cad::Point p2 = p1;
        QString areaText;
        if (addArea_) {
            areaText = Servis::NumText(c.TAVtoDoc(0)) + (kind_ == 3 ? QString() : QStringLiteral("кв.м."));
            p2.y -= h / 14;
            p1.y += h / 14;
        }
        bool underline = false;
        double oblique = 0;
        if (kind_ == 3 && c.IsTavToPM()) {
            underline = true;
        } else if (c.IsNeedUnderline()) {
            underline = true;
            oblique = kSlant;
        }
        const QString layer = KKR() && c.IsUtr(false) ? QStringLiteral("DeleteObozn") : QStringLiteral("Obozn");
        const dxf::Record& text = Text(KindOf(Layer(layer), c), underline ? QStringLiteral("%%u") + obozn : obozn, p1,
                                       h / 10, c.IsTochki(true, true) ? kTopCentre : 10, oblique);
        Paper(text, anchor);
        if (c.IsTavToPM() && addArea_) Paper(Text(QStringLiteral("Obozn"), areaText, p2, h / 10, 10), anchor);
    }
}

void Builder::Contours() {
    const PolygonList& coll = *s_.collPolygonsCherteg;
    // The register of drawn points takes a point or so of every contour, the entities a side, a
    // mark and a label or so a point: room made at once.
    qsizetype points = 0;
    for (const auto& c : coll) points += c->objTochki->Count();
    if (s_.collTochkiDrawn.isEmpty()) s_.collTochkiDrawn.Reserve(points);
    made_.reserve(made_.size() + size_t(2 * points + coll.Count()));
    s_.marks.reserve(s_.marks.size() + size_t(points));
    marks_.reserve(marks_.size() + size_t(points));
    batching_ = true;
    for (qsizetype i = 1; i <= coll.Count(); ++i) {
        const auto& cp = coll.Item(i);
        tavPolygon& c = *cp;
        if (kind_ == 2 && (c.IsShema() || (!c.IsUch(false) && c.TipPod != 30 && !st_.blnOboznCh &&
                                           !st_.blnOKStoShemaRasp && type_ != 1)))
            continue;
        if (c.TipPod != 68) {
            const bool neighbour = kind_ == 1 || kind_ == 4 ? false : c.IsSmegn();
            const qsizetype n = c.objTochki->Count();
            if (s_.blnVynoska) vynoski_.TestPolygon(i, kind_ == 40);
            const bool poly = IsPolylineContour(c);
            const QString sheetName = SheetName(c);
            std::vector<dxf::Vertex> points;
            for (qsizetype j = 1; j <= n; ++j) {
                const auto& t1 = c.objTochki->Item(j);
                const auto t2 = c.TochkaNext(j);
                const cad::Point p1 = DrawingPoint(t1->X2(0), t1->Y2(0));
                const cad::Point p2 = DrawingPoint(t2->X2(0), t2->Y2(0));
                if (poly) points.push_back({p1.x, p1.y, 0});
                else Side(c, j, p1, p2);
                PointStep(c, j, p1, neighbour);
                // The point as the sheet labels it (a shared point by its first label), or by its
                // contour where the sheet labels it not.
                if (const auto it = labels_.constFind(t1.get()); it != labels_.cend())
                    s_.marks.push_back({sheetName, it->first, p1, it->second, s_.blnVynoska});
                else
                    s_.marks.push_back({sheetName, QString(), p1});
            }
            if (poly && !points.empty()) Polyline(c, points);
            if (c.IsConstruction(false) && c.IsTochki(false, true) && n > 0) {
                const auto& first = c.objTochki->Item(1);
                const cad::Point centre = DrawingPoint(first->X2(0), first->Y2(0));
                const double radius = (c.r == 0 ? 0.01 : c.r) / (IsWorldDrawing() ? 1 : s_.dblKoef);
                Made(dxf::MakeCircle(doc_.dxf(), Layer(LineLayer(c, 1)), {centre.x, centre.y, 0}, radius));
            }
        }
        Designations(c);
    }
    Flush();
    batching_ = false;
    // The marks made before (the source points') first, then the contours' own.
    MoveToTopAll(doc_, blocks_);
    dxf::AppendEntities(doc_.dxf(), std::move(marks_));
    marks_.clear();
}

void Builder::Grid() {
    if (IsOboznFullKind() || Servis::CurrentMetodIndex() != 3 || plan_) return;
    const double k = s_.dblKoef;
    const qint64 step = setkaStep_;
    const auto whole = [](double v) { return qint64(RoundEven(v)); };
    const qint64 R = whole(s_.dblMaxX - s_.dblMinX) / step + 2;
    const qint64 C = whole(s_.dblMaxY - s_.dblMinY) / step + 2;
    const double X0 = double(whole(s_.dblMinX) / step * step);
    const double Y0 = double(whole(s_.dblMinY) / step * step);
    const bool world = IsWorldDrawing() && s_.blnVynoska;
    const double h = st_.intHeightSetka / 10.0;
    // Each label kept with its box: one that a sheet's viewport cuts at its edge goes once the
    // sheets are framed (Finish).
    const auto cross = [&](double x, double y, double north, double east) {
        dxf::AddPoint(doc_.dxf(), Layer(QStringLiteral("IshPunkt")), {x, y, 0});
        const QString row = Servis::NumText(Servis::RoundBySetting(north, 2));
        const QByteArray r = dxf::Document::Handle(Text(QStringLiteral("IshPunkt"), row, {x + 1, y + 1}, h, 0));
        gridLabels_.push_back({r, x + 1, y + 1, x + 1 + ACad::CadTextWidthMm(row, h), y + 1 + h});
        const QString column = Servis::NumText(Servis::RoundBySetting(east, 2));
        const QByteArray c = dxf::Document::Handle(Text(QStringLiteral("IshPunkt"), column, {x - 1, y + 1}, h, 0, 0, 90));
        gridLabels_.push_back({c, x - 1 - h, y + 1, x - 1, y + 1 + ACad::CadTextWidthMm(column, h)});
    };
    int count = 0;
    const double right = world ? s_.dblMaxY + 80 * k : (s_.dblMaxY - s_.dblMinY) / k + 80;
    const double top = world ? s_.dblMaxX + 80 * k : (s_.dblMaxX - s_.dblMinX) / k + 80;
    for (qint64 i = 0; i <= R; ++i) {
        for (qint64 j = 0; j <= C; ++j) {
            const double x = world ? Y0 + j * 100 * k : (Y0 - s_.dblMinY) / k + j * 100;
            const double y = world ? X0 + i * 100 * k : (X0 - s_.dblMinX) / k + i * 100;
            if (x > right || y > top) break;
            cross(x, y, X0 + double(i * step), Y0 + double(j * step));
            ++count;
        }
    }
    if (count < 2) {
        const double x = world ? Y0 + 100 * k : (Y0 - s_.dblMinY) / k + 100;
        const double y = world ? X0 : (X0 - s_.dblMinX) / k;
        cross(x, y, X0, Y0 + double(step));
    }
}

void Builder::Callouts() {
    if (!tavCAD::IsAnnoSupported() || !s_.blnVynoska) return;
    if (vynoski_.IsTochki()) {
        tavCAD::SetAnnoScale(doc_, s_.dblKoef);
        tavCAD::SetAnnoScale(doc_, 1);
        if (doc_.HasLayout(QStringLiteral("Выноска"))) {
            QByteArray viewport;
            tavCAD::CopyLayout(app_, QStringLiteral("Выноска"), viewport, QStringLiteral("1"));
            if (!viewport.isEmpty()) vynoski_.Viewport(doc_.ViewportOf(viewport));
            vynoski_.Start();
        } else {
            app_.Remark(QStringLiteral("В шаблоне ") + doc_.Name() + QStringLiteral(" нет листа «Выноска»"));
        }
        // Northern callouts first: a callout goes before the first one it lies north (or north-west) of.
        OrderedCollection<std::shared_ptr<tavCADvynoska>> sorted;
        std::vector<std::shared_ptr<tavCADvynoska>> order;
        for (const auto& v : vynoski_.Vynoski()) {
            v->KalkMinMax(true);
            auto at = std::find_if(order.begin(), order.end(), [&](const std::shared_ptr<tavCADvynoska>& s) {
                return (v->maxX > s->maxX && v->minX > s->minX) || (v->maxX > s->maxX && v->minY < s->minY) ||
                       (v->maxX <= s->maxX && v->minX > s->minX && v->minY < s->minY);
            });
            order.insert(at, v);
        }
        for (const auto& v : order) sorted.Add(v);
        vynoski_.Vynoski() = sorted;
        qint32 number = 0;
        for (const auto& v : order) {
            ++number;
            const auto r = v->Ramka();
            std::vector<dxf::Vertex> frame;
            for (size_t p = 0; p < r.size(); p += 2) frame.push_back({r[p], r[p + 1], 0});
            dxf::AddLwPolyline(doc_.dxf(), Layer(QStringLiteral("Vynoska")), frame, true);
            // The frame is checked against the sheets as a contour is.
            for (const dxf::Vertex& corner : frame)
                s_.marks.push_back({QStringLiteral("рамка выноски ") + QString::number(number), QString(),
                                    {corner.x, corner.y}, std::nullopt, false, true});
            Text(QStringLiteral("VynoskaText"), QString::number(number), {v->minY, v->minX}, st_.intHeightSetka / 10.0, 0);
        }
    }
    tavCAD::SetAnnoAutoScale(doc_, autoScale1_);
}

void Builder::Finish() {
    doc_.ZoomExtents();
    const PolygonList& coll = *s_.collPolygonsCherteg;
    GeodataTable table;
    const bool pasted = IsGeodataTablePasted() && GeodataTableHook() && GeodataTableHook()(table) && !table.cells.isEmpty();
    // The range as the spreadsheet pastes it: three columns of 60 mm, thin lines inside a medium
    // outline, texts of 2.5 mm in rows of 1.6 times their height (as the coordinate tables).
    cad::GridTable grid;
    if (pasted) {
        const int rows = int(table.cells.size());
        grid.columns = 3;
        for (const QStringList& row : table.cells) {
            QStringList cells = row.mid(0, 3);
            while (cells.size() < 3) cells << QString();
            grid.cells.push_back(cells);
        }
        grid.merges.assign(table.merges.begin(), table.merges.end());
        grid.thin = {{1, 1, rows, 3}};
        grid.outlines = {{1, 1, rows, 3}};
        grid.widths = {60, 60, 60};
        grid.heights.assign(size_t(rows), 4);
        grid.textHeights.assign(size_t(rows), 2.5);
    }
    const qsizetype layouts = doc_.LayoutsCount();
    for (qsizetype i = 1; i < layouts; ++i) {
        doc_.SetActiveLayout(doc_.Layout(int(i)));
        tavCAD::FillTemplateTags(app_, coll, s_.dblMinX, s_.dblMinY, s_.dblMaxX, s_.dblMaxY, s_.dblKoef, kind_, false,
                                 plan_, 0, 0, &s_.tables);
        if (pasted) {
            cad::InsertGridTable(doc_, doc_.Layout(int(i)), QStringLiteral("0"), QString(), {16, 286}, false, grid,
                                 &s_.tables.emplace_back());
        }
    }
    cad::DropCutTexts(doc_, gridLabels_);
    tavCAD::DropUndrawnLegendRows(doc_);
    const QString callout = QStringLiteral("Выноска");
    if (s_.blnVynoska) {
        if (vynoski_.IsVynoski()) {
            const auto& list = vynoski_.Vynoski();
            for (qsizetype i = 1; i <= list.Count() && i < 201; ++i) {
                const auto& v = list.Item(i);
                const QString name = callout + QString::number(i);
                if (i > 1) {
                    // The copy carries the tables the sheet loop pasted into «Выноска» (at its tags
                    // and the geodata table): the check finds them on this sheet too.
                    QByteArray viewport;
                    tavCAD::CopyLayout(app_, callout, viewport, QString::number(i));
                }
                if (!doc_.HasLayout(name)) continue;
                doc_.SetActiveLayout(name);
                // The callouts' numbers are sized for the main sheet's scale: a callout sheet, many
                // times larger, shows none of them.
                if (const QByteArray vp = doc_.ActivePViewport(); !vp.isEmpty())
                    doc_.FreezeInViewport(vp, Layer(QStringLiteral("VynoskaText")));
                tavCAD::FillTemplateTags(app_, coll, v->minX, v->minY, v->maxX, v->maxY, v->Koef(), kind_, false, plan_,
                                         s_.dblKoef, qint32(i), &s_.tables);
            }
        }
        if (doc_.HasLayout(callout)) doc_.DeleteLayout(callout);
    } else if ((KKR() || Servis::IsOpisanieZone()) && doc_.HasLayout(callout)) {
        doc_.DeleteLayout(callout);
    }
    Annotative();
    const QString shown = kind_ == 0 ? QStringLiteral("Чертеж") : doc_.Layout(1);
    if (doc_.HasLayout(shown)) doc_.SetActiveLayout(shown);
    if (Servis::IsOpisanieZone() && doc_.HasLayout(QStringLiteral("План"))) doc_.SetActiveLayout(QStringLiteral("План"));
    if (tavCAD::IsAnnoSupported() && s_.blnVynoska) tavCAD::SetAnnoAutoScale(doc_, autoScale2_);
}

void Builder::Run(const OrderedCollection<QString>& ishLabels) {
    ishLabels_ = ishLabels;
    kind_ = s_.bytChertegKind;
    plan_ = type_ == 1 && kind_ == 4;
    geodetic_ = tavCAD::IsShemaGeoKind();
    addArea_ = kind_ == 3 || st_.blnOboznTAV;
    const qsizetype n = s_.collPolygonsCherteg->Count();
    if (n > 0) {
        SetUp();
        Contours();
        Grid();
        Callouts();
    }
    if (n > 0 || plan_) Finish();
}

}  // namespace

QString TemplateName(quint8 projectType, quint8 kind, bool callouts, bool zoneMode) {
    const QString F = projectType != 4 && !callouts && !zoneMode ? QStringLiteral("\\Templates\\Graphic")
                                                                 : QStringLiteral("\\Templates\\Annotation");
    const auto f = [&](const char* name) { return F + u'\\' + QString::fromLatin1(name) + QStringLiteral(".dwt"); };
    switch (projectType) {
    case 0:
    case 2:
    case 3:
        switch (kind) {
        case 0: return f("ChertegMP");
        case 1: return f("ShemaGeo");
        case 2: return f("ShemaRasp");
        case 3: return QStringLiteral("\\PM.dwt");
        case 4: return f("ChertegTP");
        case 5:
            if (zoneMode) return f("ChertegOG");
            return callouts ? f("ChertegKP") : QStringLiteral("\\KP.dwt");
        case 6: return QStringLiteral("\\ShemaKPT.dwt");
        default: return {};
        }
    case 1:
        switch (kind) {
        case 0: return f("ChertegTP");
        case 1: return f("ShemaGeoTP");
        case 2: return f("ShemaRaspTP");
        case 4: return f("ChertegTPF");
        default: return {};
        }
    case 4:
        switch (kind) {
        case 20: return f("ChertegKKR");
        case 21: return f("ShemaGeoKKR");
        case 40: return f("ChertegKKR_NO");
        default: return {};
        }
    default: return {};
    }
}

QString KindTemplateName(quint8 projectType, quint8 kind, bool callouts, bool zoneMode) {
    const QString own = TemplateName(projectType, kind, callouts, zoneMode);
    if (!own.isEmpty()) return own;
    // The project types whose table holds the kind, in the order of the tables.
    for (const quint8 type : {quint8(0), quint8(1), quint8(4)}) {
        const QString name = TemplateName(type, kind, callouts || projectType == 4, zoneMode);
        if (!name.isEmpty()) return name;
    }
    return {};
}

qint64 SetkaStep(double koef) { return std::max<qint64>(1, qint64(RoundEven(koef * 100))); }

std::function<bool(GeodataTable&)>& GeodataTableHook() {
    static std::function<bool(GeodataTable&)> hook;
    return hook;
}

bool SchemeTextPartTable(GeodataTable& table) {
    std::unique_ptr<office::Workbook> book;
    int last = 0;
    VedMP::MakeShemaKPT(book, true, &last);
    if (!book) return false;
    const office::Sheet* sheet = book->sheet(1);
    for (int r = 1; r <= last; ++r) {
        QStringList row;
        for (int c = 1; c <= 3; ++c) {
            const office::Cell* cell = sheet->findCell(r, c);
            row << (!cell ? QString() : !cell->text.isEmpty() ? cell->text : cell->value);
            if (cell && (cell->colSpan > 1 || cell->rowSpan > 1))
                table.merges << cad::CellRange{r, c, r + cell->rowSpan - 1, std::min(3, c + cell->colSpan - 1)};
        }
        table.cells << row;
    }
    tavOffice::CloseWorkbook(book);
    return true;
}

DrawingResult MakeDrawing(quint8 kind) {
    const auto& pr = Servis::project();
    const OrderedCollection<QString> ishLabels = IshPunktLabels();
    double koef = 1;
    if (tavCAD::drawing().collPolygonsCherteg->Count() > 0) {
        try {
            koef = Servis::GetMashtabCAD(kind);
        } catch (const AppError&) {
        }
        if (!(koef > 0)) koef = 1;
    }
    DrawingState& s = NewDrawing(kind, koef);
    quint8 major = 0;
    bool r14 = false, zw2010 = false;
    s.objCAD = tavCAD::StartCAD(major, r14, zw2010);
    s.blnR14 = r14;
    s.blnZWCAD2010 = zw2010;
    // The template. A kind the project type has none of is refused as a missing template too; the
    // message names the file the kind is drawn from in the other project types.
    const QString name = TemplateName(pr.bytProjectType, kind, s.blnVynoska, Servis::IsOpisanieZone());
    if (name.isEmpty()) {
        s.objCAD.reset();
        const QString other = KindTemplateName(pr.bytProjectType, kind, s.blnVynoska, Servis::IsOpisanieZone());
        QString text = QStringLiteral("Не найден шаблон чертежа: в проекте этого типа чертёж этого вида не предусмотрен");
        if (!other.isEmpty())
            text += QStringLiteral(" (в проектах других типов его шаблон — ") +
                    QDir::toNativeSeparators(cad::TemplatePath(other)) + u')';
        throw AppError(Err::FileNotFound, text);
    }
    const QString path = cad::TemplatePath(name);
    if (!QFileInfo(path).isFile()) {
        s.objCAD.reset();
        throw AppError(Err::FileNotFound, QStringLiteral("Не найден шаблон чертежа: ") + QDir::toNativeSeparators(path));
    }
    cad::CadApplication& app = *s.objCAD;
    cad::CadDocument& doc = app.AddDocument(path);
    s.doc = &doc;
    DrawingResult result;
    {
        Builder b(s, app, doc);
        b.Run(ishLabels);
    }
    // The sheets against the points drawn, at the scale their viewports were framed at.
    const bool plan = pr.bytProjectType == 1 && kind == 4;
    result.fits = cad::CheckSheets(doc, s.marks, plan ? double(pr.lngAcadMashtabPlan) : s.dblKoef * 1000, s.tables);
    result.path = app.Show(doc, result.fits);
    result.outcome = app.Outcome();
    result.remarks = app.Remarks();
    s.doc = nullptr;
    s.objCAD.reset();
    return result;
}

}  // namespace ChertegMPcad
