// The drawing of the boundary description: the drawing set, points, labels, contours, grid, tags.

#include "cad/drawings/parcel_drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "cad/cad_session.h"
#include "cad/cad_table.h"
#include "cad/sheet_fit.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/parcel_drawing_tables.h"
#include "cad/drawings/template_tags.h"
#include "cad/dxf/dxf_entities.h"
#include "cad/tav_cad.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/documents/doc_readiness.h"
#include "model/print/drawing_scales.h"
#include "model/point/point.h"
#include "platform/error.h"
#include "platform/ui.h"

namespace ACad {

namespace {

// A refusal of the drawing: told in the status line first (the dialog that asked for the drawing
// shows it there in place of its progress text), then in its message box.
void Refuse(const QString& text, int buttons) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    platform::MsgBox(text, buttons);
}

// a \ b of the drawing rules: both rounded to whole numbers (halves to even), the quotient
// truncated toward zero.
qint64 WholeDiv(double a, double b) {
    const qint64 d = std::llrint(b);
    return d == 0 ? 0 : std::llrint(a) / d;
}

// The message of a point that cannot be drawn; empty when every point is finite.
QString BadPointMessage(const PolygonList& contours) {
    for (const auto& c : contours) {
        if (!c->objTochki) continue;
        for (const auto& t : *c->objTochki) {
            if (std::isfinite(t->X) && std::isfinite(t->Y)) continue;
            return QStringLiteral("Точка ") + t->NameFull() + QStringLiteral(" контура ") + c->Name +
                   QStringLiteral(" имеет недопустимые координаты.\r\nЧертёж не создан.");
        }
    }
    return {};
}

// A text value of the template's header (a name), decoded; the fallback when it has none.
QString HeaderName(const cad::CadDocument& doc, const char* variable, int code, const QString& fallback) {
    const QByteArray v = doc.dxf().HeaderValue(variable, code);
    return v.isEmpty() ? fallback : doc.dxf().text(v);
}

struct Extent {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

Extent ExtentOf(const PolygonList& contours) {
    Extent e;
    bool first = true;
    for (const auto& c : contours) {
        if (first) {
            e = {c->minX, c->minY, c->maxX, c->maxY};
            first = false;
            continue;
        }
        e.maxX = std::max(e.maxX, c->maxX);
        e.maxY = std::max(e.maxY, c->maxY);
        e.minX = std::min(e.minX, c->minX);
        e.minY = std::min(e.minY, c->minY);
    }
    return e;
}

// Circles, names and polylines of the drawing's contours; marks receives every point placed.
void DrawContours(cad::CadDocument& doc, const PolygonList& contours, const Extent& e, double k,
                  std::vector<cad::DrawnMark>& marks) {
    dxf::Document& d = doc.dxf();
    const auto& s = Servis::settings();
    const QString style = HeaderName(doc, "$TEXTSTYLE", 7, QString());
    const QString current = HeaderName(doc, "$CLAYER", 8, QStringLiteral("0"));
    const double radius = s.intDiamVershina / 20.0;
    // The entities made in drawing order and appended behind model space at once (nothing else
    // goes there meanwhile): one move of the records after them, not one an entity.
    std::vector<dxf::Record> made;
    qsizetype t = 0;
    for (const auto& c : contours) {
        ++t;
        const TochkaList& pts = *c->objTochki;
        const qsizetype n = pts.Count();
        const bool pointContour = c->IsTochki(true, true);
        std::vector<dxf::Vertex> vertices;
        if (!pointContour) vertices.reserve(size_t(n));
        const qint16 h = t == 1 ? s.intHeightUch : s.intHeightChUch;
        // The sheets are those of the boundary plan's drawing (its scale and tags): contours named
        // as it designates them.
        const QString sheetName = ChertegMPcad::SheetName(*c, 0);
        for (qsizetype i = 1; i <= n; ++i) {
            const tavTochka& p = *pts.Item(i);
            const dxf::Vertex at{(p.Y - e.minY) / k, (p.X - e.minX) / k, 0};
            if (!pointContour) vertices.push_back(at);
            const QString name = p.NameFull();
            if (IsTochkaDrawn(name)) {
                marks.push_back({sheetName, name, {at.x, at.y}});
                continue;
            }
            const bool big = t > 1 && pointContour;
            made.push_back(dxf::MakeCircle(d, t == 1 || pointContour ? QStringLiteral("Vershina") : QStringLiteral("Vershina2"),
                                           at, big ? s.intDiamVershina / 10.0 : radius));
            const double direction = c->dirrVynos(i, true);
            dxf::TextSpec label;
            label.text = name;
            label.x = at.x + LabelShiftX(direction, name, h);
            label.y = at.y + LabelShiftY(direction, h);
            label.height = h / 10.0;
            label.style = style;
            made.push_back(dxf::MakeText(d, t == 1 ? QStringLiteral("Text") : QStringLiteral("Text2"), label));
            // The label's box beside the point (from its descenders below the baseline), for the
            // check of the sheets.
            const cad::LabelBox box{label.x - at.x, label.y - at.y - 0.32 * label.height,
                                    label.x - at.x + CadTextWidthMm(name, label.height), label.y - at.y + label.height};
            marks.push_back({sheetName, name, {at.x, at.y}, box});
        }
        // Areal contours close; line contours (kinds 70 to 89) stay open.
        if (!pointContour) made.push_back(dxf::MakeLwPolyline(d, current, vertices, c->IsTav()));
    }
    dxf::AppendEntities(d, std::move(made));
}

// The grid with its labels; a label that a sheet's viewport would cut at its edge is left out (the
// viewports are framed before).
void DrawGrid(cad::CadDocument& doc, const Extent& e, double k) {
    dxf::Document& d = doc.dxf();
    const QString style = HeaderName(doc, "$TEXTSTYLE", 7, QString());
    const double h = Servis::settings().intHeightSetka / 10.0;
    std::vector<dxf::Record> made;
    std::vector<cad::PlacedText> labels;
    for (const GridCross& g : GridCrosses(e.minX, e.minY, e.maxX, e.maxY, k)) {
        made.push_back(dxf::MakePoint(d, QStringLiteral("Setka"), {g.x, g.y, 0}));
        dxf::TextSpec row;
        row.text = Servis::NumText(Servis::RoundBySetting(g.row, 2));
        row.x = g.x + 1;
        row.y = g.y + 1;
        row.height = h;
        row.style = style;
        made.push_back(dxf::MakeText(d, QStringLiteral("SetkaText"), row));
        const double rowWidth = CadTextWidthMm(row.text, h);
        labels.push_back({dxf::Document::Handle(made.back()), row.x, row.y, row.x + rowWidth, row.y + h});
        dxf::TextSpec column = row;
        column.text = Servis::NumText(Servis::RoundBySetting(g.column, 2));
        column.x = g.x - 1;
        column.rotate = 90;
        made.push_back(dxf::MakeText(d, QStringLiteral("SetkaText"), column));
        // Turned a quarter to the left about its start: it reads upwards, left of its baseline.
        const double columnWidth = CadTextWidthMm(column.text, h);
        labels.push_back({dxf::Document::Handle(made.back()), column.x - h, column.y, column.x, column.y + columnWidth});
    }
    dxf::AppendEntities(d, std::move(made));
    cad::DropCutTexts(doc, labels);
}

// A step that may fail on its own without ending the drawing (a layout or a tag it lacks).
template <class F>
void Try(F f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

ParcelDrawingState& state() {
    static ParcelDrawingState s;
    return s;
}

bool IsTochkaDrawn(const QString& name) {
    auto& names = state().collTochkiNames;
    const qsizetype before = names.size();
    names.insert(name);
    return names.size() == before;
}

namespace {

// The metrics of a font at an em of 100 pixels, kept while the same font is asked for.
const QFontMetricsF& Metrics(const QString& family, bool bold, bool italic) {
    struct Kept {
        QString family;
        bool bold = false;
        bool italic = false;
        std::optional<QFontMetricsF> metrics;
    };
    static Kept kept[2];  // the last two fonts asked for (the map's font changes with the settings)
    for (Kept& k : kept)
        if (k.metrics && k.family == family && k.bold == bold && k.italic == italic) return *k.metrics;
    static int next = 0;
    QFont font(family);
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(100);
    Kept& k = kept[next];
    next = 1 - next;
    k = {family, bold, italic, QFontMetricsF(font)};
    return *k.metrics;
}

}  // namespace

double TextWidthMm(const QString& text, double heightMm) {
    // A label's width as the sum of its characters' advances, each measured once per font: point
    // names are short and plain, and thousands of them are measured per drawing. Characters up to
    // the Cyrillic block keep their advances in a table; others in a hash.
    constexpr char16_t kTabled = 0x500;
    static QString family;
    static bool bold = false, italic = false;
    static std::array<double, kTabled> tabled;
    static QHash<QChar, double> others;
    static bool known = false;
    const auto& s = Servis::settings();
    if (!known || family != s.poleFontName || bold != s.poleFontBold || italic != s.poleFontItalic) {
        family = s.poleFontName;
        bold = s.poleFontBold;
        italic = s.poleFontItalic;
        tabled.fill(-1);
        others.clear();
        known = true;
    }
    double width = 0;
    for (const QChar c : text) {
        if (c.unicode() < kTabled) {
            double& advance = tabled[c.unicode()];
            if (advance < 0) advance = Metrics(family, bold, italic).horizontalAdvance(c);
            width += advance;
            continue;
        }
        auto it = others.constFind(c);
        if (it == others.constEnd()) it = others.insert(c, Metrics(family, bold, italic).horizontalAdvance(c));
        width += *it;
    }
    return width * heightMm / 100.0;
}

double CadTextWidthMm(const QString& text, double heightMm) { return cad::StyleTextWidth(text, heightMm); }

double LabelShiftX(double direction, const QString& text, qint16 height) {
    if (!(direction > 180)) return 0;
    return -(std::floor(TextWidthMm(text, height / 10.0)) + 1);
}

double LabelShiftY(double direction, qint16 height) { return direction > 90 && direction < 270 ? -height / 10.0 : 0; }

PolygonList ParcelContours(const std::shared_ptr<tavPolygon>& parcel) {
    PolygonList out;
    out.Add(parcel);
    if (parcel->VnutrKonturs) {
        for (const auto& inner : *parcel->VnutrKonturs)
            if (inner && inner->ToDoc) out.Add(inner);
    }
    if (parcel->Chasti) {
        for (const auto& part : *parcel->Chasti) {
            if (!part || !part->ToDoc || part->TipPod == 63) continue;
            out.Add(part);
            if (!part->VnutrKonturs) continue;
            for (const auto& inner : *part->VnutrKonturs)
                if (inner && inner->TipPod == 65 && inner->ToDoc) out.Add(inner);
        }
    }
    return out;
}

std::vector<GridCross> GridCrosses(double minX, double minY, double maxX, double maxY, double k) {
    std::vector<GridCross> out;
    // Whole metres, at least one: a scale finer than 1:10 would leave no step.
    const double step = std::max<double>(1, double(std::llrint(k * 100)));
    const double rowBase = double(WholeDiv(minX, step)) * step;
    const double colBase = double(WholeDiv(minY, step)) * step;
    const double W = (maxY - minY) / k + 80;
    const double H = (maxX - minX) / k + 80;
    const qint64 rows = WholeDiv(maxX - minX, step) + 2;
    const qint64 columns = WholeDiv(maxY - minY, step) + 2;
    for (qint64 i = 0; i <= rows; ++i) {
        for (qint64 j = 0; j <= columns; ++j) {
            const double x = (colBase - minY) / k + 100.0 * double(j);
            if (x > W) break;
            const double y = (rowBase - minX) / k + 100.0 * double(i);
            if (y > H) break;
            out.push_back({x, y, rowBase + double(i) * step, colBase + double(j) * step});
        }
    }
    if (out.size() < 2) out.push_back({(colBase - minY) / k + 100, (rowBase - minX) / k, rowBase, colBase + step});
    return out;
}

ParcelDrawingResult MakeCherteg() {
    ParcelDrawingResult result;
    ParcelDrawingState& st = state();
    st.collCherteg = PolygonList();
    const qsizetype p = Servis::FirstUchToDoc();
    if (p == 0) {
        Refuse(QStringLiteral("Данные для создания чертежа отсутствуют!\r\nВ списке отсутствуют или отключены участки"),
               platform::vbExclamation | platform::vbOKOnly);
        return result;
    }
    const auto parcel = Servis::project().collPolygonsUch.Item(p);
    st.collCherteg = ParcelContours(parcel);
    struct Release {
        ~Release() {
            state().collCherteg = PolygonList();
            state().collTochkiNames.clear();
        }
    } release;
    // The drawing takes no callout sheets: its scale and frame are those of paper millimetres,
    // whatever the other drawings were last made with.
    auto& callouts = Servis::project().blnVynoska;
    const bool calloutsBefore = callouts;
    callouts = false;
    const auto restore = qScopeGuard([&callouts, calloutsBefore] { callouts = calloutsBefore; });
    if (const QString bad = BadPointMessage(st.collCherteg); !bad.isEmpty()) {
        Refuse(bad, platform::vbExclamation | platform::vbOKOnly);
        return result;
    }
    double k = 0;
    try {
        k = Servis::GetMashtabCAD(0);
    } catch (const AppError&) {
    }
    if (!(k > 0) || !std::isfinite(k)) {
        Refuse(QStringLiteral("Масштаб чертежа не задан.\r\nЧертёж не создан."), platform::vbExclamation | platform::vbOKOnly);
        return result;
    }

    quint8 version = 0;
    bool r14 = false, is2010 = false;
    const auto app = tavCAD::StartCAD(version, r14, is2010);
    if (r14) {
        Refuse(QStringLiteral("Создание этого чертежа в версии AutoCAD R14 не предусмотрено"), platform::vbOKOnly);
        return result;
    }
    cad::CadDocument* doc = nullptr;
    try {
        doc = &app->AddDocument(cad::TemplatePath(QStringLiteral("\\Cherteg.dwt")));
    } catch (const AppError& e) {
        Refuse(e.description(), platform::vbExclamation | platform::vbOKOnly);
        return result;
    }
    st.collTochkiNames.clear();
    qsizetype points = 0;
    for (const auto& c : st.collCherteg) points += c->objTochki->Count();
    st.collTochkiNames.reserve(points);
    const Extent e = ExtentOf(st.collCherteg);
    // The tags of every paper layout, each viewport framed on the drawing. They read nothing the
    // contours add, so they are filled while the sheets are still the template's alone: every
    // switch of the active layout walks the whole drawing. The tables pasted at their tags and
    // those placed below are checked against the sheets alike.
    std::vector<cad::PastedTable> tables;
    for (int L = 1; L < doc->LayoutsCount(); ++L) {
        Try([&] {
            doc->SetActiveLayout(doc->Layout(L));
            tavCAD::FillTemplateTags(*app, st.collCherteg, e.minX, e.minY, e.maxX, e.maxY, k, 100, false, false, 0, 0,
                                     &tables);
        });
    }
    std::vector<cad::DrawnMark> marks;
    DrawContours(*doc, st.collCherteg, e, k, marks);
    DrawGrid(*doc, e, k);
    if (Servis::settings().blnACadExcel) {
        Try([&] {
            const std::vector<cad::PastedTable> placed = PlaceTables(*app, *doc, *parcel);
            tables.insert(tables.end(), placed.begin(), placed.end());
        });
    }
    // Model space framed on its extents, then the plan shown.
    Try([&] {
        doc->SetActiveLayout(doc->Layout(0));
        doc->ZoomExtents();
    });
    Try([&] { doc->SetActiveLayout(doc->Layout(2)); });
    std::vector<cad::SheetFit> fits = cad::CheckSheets(*doc, marks, k * 1000, tables);
    try {
        result.path = app->Show(*doc, fits);
        result.outcome = app->Outcome();
    } catch (const AppError& err) {
        // Said once: a drawing not written has no sheets for the caller to speak of.
        Refuse(err.description(), platform::vbExclamation | platform::vbOKOnly);
        return result;
    }
    result.fits = std::move(fits);
    if (!app->Remarks().isEmpty()) platform::MsgBox(app->Remarks().join(QStringLiteral("\r\n")), platform::vbInformation);
    return result;
}

}  // namespace ACad
