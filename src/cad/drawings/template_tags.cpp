// The tags of drawing templates and of print sheets' texts.

#include "cad/drawings/template_tags.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "cad/cad_table.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/dxf/dxf_document.h"
#include "cad/tav_cad.h"
#include "common/array2d.h"
#include "common/lists.h"
#include "common/cadastral_numbers.h"
#include "common/dates.h"
#include "common/engineers.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "model/records/address.h"
#include "model/documents/doc_readiness.h"
#include "model/documents/doc_selectors.h"
#include "model/print/drawing_scales.h"
#include "model/land_use/land_use.h"
#include "model/buildings/oks.h"
#include "model/buildings/oks_blocks.h"
#include "model/records/record_lists.h"
#include "model/documents/schema_parcels.h"
#include "model/neighbours/smegnik.h"

namespace tavCAD {

namespace {

using Pol = std::shared_ptr<tavPolygon>;

// A value as it goes into the text: escaped for an MTEXT.
QString Value(const QString& v, bool IsCAD) { return IsCAD ? dxf::EscapeMText(v) : v; }

// Lines joined as the text needs them: each escaped and "\P" between them in an MTEXT, LF in a
// plain text.
QString JoinLines(const QStringList& lines, bool IsCAD) {
    if (!IsCAD) return lines.join(QChar(Servis::kLF));
    QStringList escaped;
    for (const QString& l : lines) escaped << dxf::EscapeMText(l);
    return escaped.join(QStringLiteral("\\P"));
}

// The first drawing contour whose text passes the block-number test.
std::optional<QString> FirstBlockText(const std::function<QString(const tavPolygon&)>& text) {
    for (const Pol& c : *drawing().collPolygonsCherteg) {
        QString t = text(*c);
        QString tested = t;
        if (Servis::TestKN(tested, Servis::KNBlock)) return t;
    }
    return std::nullopt;
}

struct Tag {
    const char* tag;
    // Asked only when the tag occurs; nullopt: the tag stays.
    std::function<std::optional<QString>(bool IsCAD)> value;
};

const std::vector<Tag>& ProjectTags() {
    static const std::vector<Tag> tags = {
        {"ADRES",
         [](bool c) {
             const auto& a = Servis::project().objAddress;
             return std::optional(Value(a ? a->StringToTxt(true, true, true, false, true) : QString(), c));
         }},
        {"SOTRUDNIK", [](bool c) { return std::optional(Value(Servis::KIInitialsSurname(), c)); }},
        {"DATE", [](bool) { return std::optional(Servis::DateText(QDate::currentDate())); }},
        {"YEAR", [](bool) { return std::optional(QString::number(QDate::currentDate().year())); }},
        {"SIS_KOOR", [](bool c) { return std::optional(Value(Servis::project().strCoordSystemProject, c)); }},
        {"ZON_KOOR",
         [](bool) {
             const quint8 z = Servis::project().bytCoordZoneProject;
             return std::optional(z == 0 ? QString() : QString::number(z));
         }},
        {"KN_ALL", [](bool c) { return std::optional(Value(Servis::GetFirstKNIsh(), c)); }},
        {"KN_BLOCK",
         [](bool c) -> std::optional<QString> {
             const auto t = FirstBlockText([](const tavPolygon& p) { return p.OboznT(); });
             return t ? std::optional(Value(*t, c)) : std::nullopt;
         }},
        {"KVARTAL",
         [](bool c) -> std::optional<QString> {
             const auto t = FirstBlockText([](const tavPolygon& p) { return p.Kvartal; });
             return t ? std::optional(Value(*t, c)) : std::nullopt;
         }},
        {"SMEGNIKI",
         [](bool c) -> std::optional<QString> {
             const PolygonList& coll = *drawing().collPolygonsCherteg;
             if (Servis::project().bytProjectType == 3 || coll.isEmpty()) return std::nullopt;
             const QString lines = coll.Item(1)->SmegnikiToPlan(true);
             return JoinLines(lines.isEmpty() ? QStringList() : lines.split(QChar(Servis::kLF)), c);
         }},
        {"ZAKAZCHIK",
         [](bool c) { return std::optional(Value(Servis::ClientsToText(false, false, false, false, false, false), c)); }},
        {"CATEGORY",
         [](bool c) {
             const Array2D& table = Servis::settings().arrKatZemli;
             const quint8 row = Servis::project().bytZemli;
             return std::optional(Value(row < table.Rows() && table.Cols() > 0 ? table(row, 0) : QString(), c));
         }},
        {"KIND_BY_DOC",
         [](bool c) -> std::optional<QString> {
             const auto& use = Servis::project().objLandUse;
             if (!use) return std::nullopt;
             return Value(use->StringToTxt(false), c);
         }},
        {"VID_PRAVA", [](bool c) { return std::optional(Value(Servis::SmegnikVidPravaByKN(Servis::GetFirstKNIsh()), c)); }},
        {"ACCOUNT_NUMBER", [](bool c) { return std::optional(Value(Servis::SchemaParcelsZoneText(false), c)); }},
        {"NAME_ZONE", [](bool c) { return std::optional(Value(Servis::SchemaParcelsZoneText(true), c)); }},
        {"SMEGNIKI",
         [](bool c) -> std::optional<QString> {
             const auto& pr = Servis::project();
             if (pr.bytProjectType != 3 || pr.bytObjectKP < 3) return std::nullopt;
             return NeighboursText(c);
         }},
        {"FORMULA_PERERASPRED",
         [](bool c) -> std::optional<QString> {
             if (!ProtocolTextHook()) return std::nullopt;
             return Value(ProtocolTextHook()(), c);
         }},
    };
    return tags;
}

// Replaces every occurrence of the tag by the value the row computes, once, when the tag occurs.
void Apply(QString& text, const QString& tag, const std::function<std::optional<QString>()>& value) {
    if (!text.contains(tag)) return;
    std::optional<QString> v;
    try {
        v = value();
    } catch (const std::exception&) {
        return;  // a value that cannot be computed leaves its tag
    }
    if (v) text.replace(tag, *v);
}

void Replace(QString& text, const char* tag, const QString& value) { text.replace(QString::fromUtf8(tag), value); }

// The titles of technical plans by the object kind, and the DOC_NAME list by drawing kind.
void TechnicalPlanTitles(QString& t, quint8 kind) {
    static const QString rooms = QStringLiteral("ТЕХНИЧЕСКИЙ ПЛАН ПОМЕЩЕНИЯ");
    static const QString tehPlan = QStringLiteral("TEH_PLAN");
    static const QString docName = QStringLiteral("DOC_NAME");
    if (!t.contains(tehPlan) && !t.contains(docName) && !t.contains(rooms)) return;
    const auto titles = [&](const char* title, std::initializer_list<const char*> names) {
        Replace(t, "TEH_PLAN", QString::fromUtf8(title));
        if (kind < names.size()) t.replace(docName, QString::fromUtf8(names.begin()[kind]));
    };
    switch (Servis::project().bytTipTP) {
    case 0:
        if (kind == 4) {
            t.replace(rooms, QStringLiteral("ТЕХНИЧЕСКИЙ ПЛАН ЗДАНИЯ"));
            break;
        }
        titles("ТЕХНИЧЕСКИЙ ПЛАН ЗДАНИЯ", {"Чертеж контура здания", "Схема геодезических построений",
                                           "Схема расположения здания на земельном участке", "Чертеж контура здания"});
        break;
    case 1:
        titles("ТЕХНИЧЕСКИЙ ПЛАН СООРУЖЕНИЯ", {"Чертеж контура сооружения", "Схема геодезических построений",
                                               "Схема расположения сооружения на земельном участке"});
        break;
    case 2:
    case 3:
        if (kind == 4 && Servis::project().bytTipTP == 2) {
            t.replace(rooms, QStringLiteral("ТЕХНИЧЕСКИЙ ПЛАН ОБЪЕКТА НЕЗАВЕРШЕННОГО СТРОИТЕЛЬСТВА"));
            break;
        }
        titles("ТЕХНИЧЕСКИЙ ПЛАН ОБЪЕКТА НЕЗАВЕРШЕННОГО СТРОИТЕЛЬСТВА",
               {"Чертеж контура объекта незавершенного строительства", "Схема геодезических построений",
                "Схема расположения объекта незавершенного строительства на земельном участке",
                "Чертеж контура объекта незавершенного строительства"});
        break;
    case 4:
        titles("ТЕХНИЧЕСКИЙ ПЛАН ПОМЕЩЕНИЯ",
               {"План этажа", "Схема геодезических построений", "Схема расположения на земельном участке"});
        break;
    default:
        break;
    }
}

// The area text of "TAV" and "Area".
QString AreaText() {
    if (Servis::IsTP()) {
        const Pol first = Servis::GetFirstOKS(false);
        return first ? Servis::NumText(first->TAVtoDoc(0)) : QString();
    }
    const qsizetype at = Servis::FirstUchToDoc();
    return at > 0 ? Servis::NumText(Servis::project().collPolygonsUch.Item(at)->TAVtoDoc()) : QStringLiteral("0");
}

// The KN_CONTOUR text: the first contour of the first object block of several contours.
QString MultiContourText() {
    const auto& pr = Servis::project();
    if (!Servis::IsTP() && !Servis::IsKKR()) return QString();
    qint32 index = 0;
    if (Servis::FindMultiContourOKS(index) == 0 || !pr.collOKS || index < 1 || index > pr.collOKS->Count())
        return QString();
    const Pol first = pr.collOKS->Item(index)->FirstPolygon;
    if (!first) return QString();
    return Servis::IsTP() ? first->OboznToCherteg() : first->TempNumberKontur;
}

// A tag of a coordinate table: the table first (with blnACadExcel), then the tags removed.
void TableTags(QString& t, std::initializer_list<const char*> tags, qint32 layout, const QByteArray& anchor,
               cad::CadApplication& App, const PolygonList& Contours, std::vector<cad::PastedTable>* pasted) {
    bool found = false;
    for (const char* tag : tags) found = found || t.contains(QString::fromLatin1(tag));
    if (!found) return;
    if (Servis::settings().blnACadExcel) AddCoordinateTable(anchor, App, Contours, layout, pasted);
    for (const char* tag : tags) t.remove(QString::fromLatin1(tag));
}

// A legend row of a designation ("KN_CH - обозначение части земельного участка") whose tag the
// drawing has no value for: nothing would stand before its dash.
bool IsEmptyLegendRow(const QString& before, const QString& after) {
    static const QRegularExpression row(QStringLiteral("^[A-Z_]+ - "));
    return row.match(before).hasMatch() && after.startsWith(QStringLiteral(" - "));
}

// An entity of a sheet as the legend reads it: its type, insertion point, the box of its points
// (an MTEXT's and an INSERT's: the insertion point), an MTEXT's text, height and left edge.
struct SheetItem {
    QByteArray handle;
    QByteArray type;
    cad::Point at;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    QString text;
    double height = 0;
    double left = 0, right = 0;  // an MTEXT's column: its left edge and where its lines end
};

double Code(const dxf::Record& r, int code, double fallback = 0) {
    const qsizetype at = r.find(code);
    return at < 0 ? fallback : dxf::ToDouble(r.pairs[size_t(at)].value()).value_or(fallback);
}

// The entities of a layout's paper space, read once.
std::vector<SheetItem> SheetItems(const cad::CadDocument& doc, const QString& layout) {
    std::vector<SheetItem> out;
    const dxf::Document& d = doc.dxf();
    for (const QByteArray& h : doc.PaperSpace(layout)) {
        const qsizetype i = doc.Find(h);
        if (i < 0) continue;
        const dxf::Record& r = d.records()[size_t(i)];
        SheetItem e;
        e.handle = h;
        e.type = r.type().trimmed();
        e.at = {Code(r, 10), Code(r, 20)};
        e.x0 = e.x1 = e.at.x;
        e.y0 = e.y1 = e.at.y;
        if (e.type != "MTEXT" && e.type != "INSERT") {
            // Every point of the entity (a polyline's vertices, a line's and a solid's corners).
            for (const dxf::Pair& p : r.pairs) {
                const int axis = p.code >= 10 && p.code <= 13 ? 0 : p.code >= 20 && p.code <= 23 ? 1 : -1;
                if (axis < 0) continue;
                const auto v = dxf::ToDouble(p.value());
                if (!v) continue;
                if (axis == 0) e.x0 = std::min(e.x0, *v), e.x1 = std::max(e.x1, *v);
                else e.y0 = std::min(e.y0, *v), e.y1 = std::max(e.y1, *v);
            }
        }
        if (e.type == "MTEXT") {
            e.text = dxf::MTextText(d, r);
            e.height = Code(r, 40);
            // The text's width: its reference rectangle's, else that of its longest line.
            double width = Code(r, 41);
            if (!(width > 0)) {
                for (const QString& line : e.text.split(QStringLiteral("\\P")))
                    width = std::max(width, cad::StyleTextWidth(line, e.height));
            }
            const int attachment = int(Code(r, 71, 1));
            e.left = e.at.x - width * ((attachment - 1) % 3) / 2.0;
            e.right = e.left + width;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// A sheet's legend: its heading, the column it stands in, its rows (texts under the heading in
// that column that name a sign, "- …", or a designation, "… - …"). What lies in the column between
// the heading and a row is the legend's own; the stamp, tables and texts beside it are not.
struct Legend {
    size_t heading = 0;
    double left = 0, right = 0;
    std::vector<size_t> rows;
    static constexpr double kSlack = 1e-6;
    bool InColumn(double x) const { return x >= left - kSlack && x <= right + kSlack; }
    bool Holds(const SheetItem& e) const { return InColumn(e.x0) && InColumn(e.x1); }
};

std::optional<Legend> FindLegend(const std::vector<SheetItem>& items) {
    std::optional<Legend> legend;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].type != "MTEXT" || !items[k].text.startsWith(QStringLiteral("Условные обозначения"))) continue;
        legend = Legend{};
        legend->heading = k;
    }
    if (!legend) return legend;
    const SheetItem& heading = items[legend->heading];
    legend->left = heading.left;
    legend->right = heading.right;
    double right = heading.right;
    for (size_t k = 0; k < items.size(); ++k) {
        const SheetItem& e = items[k];
        if (e.type != "MTEXT" || e.at.y >= heading.at.y || !legend->InColumn(e.left)) continue;
        if (!e.text.startsWith(QStringLiteral("- ")) && !e.text.contains(QStringLiteral(" - "))) continue;
        legend->rows.push_back(k);
        right = std::max(right, e.right);
    }
    legend->right = right;
    return legend;
}

// Takes the legend's rows out of its sheet, with their signs, and closes the gaps: what the legend
// holds above a row (the rows above, the heading, their signs) comes down by the row's own height
// and the room below it (to the next text of the column under it). Nothing beside the legend
// moves. Every entity is read once and each moves once, however many rows go.
void CloseLegend(cad::CadDocument& doc, const std::vector<SheetItem>& items, const Legend& legend,
                 const std::vector<size_t>& rows, std::vector<QByteArray> gone) {
    if (rows.empty() && gone.empty()) return;
    const SheetItem& heading = items[legend.heading];
    // The texts of the column from the foot up; each row's top and how far what stands above it
    // comes down.
    std::vector<double> texts;
    for (const SheetItem& e : items)
        if (e.type == "MTEXT" && legend.InColumn(e.left)) texts.push_back(e.at.y);
    std::sort(texts.begin(), texts.end());
    std::vector<std::pair<double, double>> steps;
    for (const size_t row : rows) {
        const double top = items[row].at.y;
        gone.push_back(items[row].handle);
        const auto below = std::lower_bound(texts.begin(), texts.end(), top);
        if (heading.at.y < top || below == texts.begin()) continue;  // not a legend laid out from the foot up
        steps.push_back({top, top - *(below - 1)});
    }
    std::sort(steps.begin(), steps.end());
    // The sums of the steps from the lowest row up: an entity comes down by those of the rows under it.
    std::vector<double> sums(steps.size() + 1, 0);
    for (size_t k = 0; k < steps.size(); ++k) sums[k + 1] = sums[k] + steps[k].second;
    static const QSet<QByteArray> moved = {"MTEXT", "TEXT", "INSERT", "LINE", "SOLID", "LWPOLYLINE", "CIRCLE"};
    const QSet<QByteArray> goneSet(gone.begin(), gone.end());
    for (const SheetItem& e : items) {
        if (steps.empty()) break;
        if (!moved.contains(e.type) || goneSet.contains(e.handle) || !legend.Holds(e)) continue;
        if (e.at.y > heading.at.y + Legend::kSlack || e.y1 > heading.at.y + Legend::kSlack) continue;
        const auto under = std::lower_bound(steps.begin(), steps.end(), e.at.y,
                                            [](const std::pair<double, double>& s, double y) { return s.first < y; });
        const size_t n = size_t(under - steps.begin());
        // Wholly above the lowest row it comes down past.
        if (n == 0 || e.y0 <= steps[n - 1].first) continue;
        doc.MoveBy(e.handle, 0, -sums[n]);
    }
    doc.Delete(gone);
}

// What model space draws inside a sheet's windows: the layers of its entities, those of its
// arrowed lines (dimensions) apart, and the blocks of its inserts; an entity counted when the box of
// its points reaches into a window whose viewport does not freeze its layer.
struct Drawn {
    QSet<QString> layers;
    QSet<QString> arrowLayers;
    QSet<QString> blocks;
};
Drawn DrawnOnSheet(const cad::CadDocument& doc, const QString& layout) {
    struct Window {
        double x0, y0, x1, y1;
        QStringList frozen;
    };
    std::vector<Window> windows;
    for (const QByteArray& h : doc.DrawingViewports(layout)) {
        const cad::Viewport v = doc.ViewportOf(h);
        if (!(v.width > 0 && v.height > 0 && v.viewHeight > 0)) continue;
        const double halfH = v.viewHeight / 2, halfW = v.viewHeight * v.width / v.height / 2;
        windows.push_back({v.viewCentre.x - halfW, v.viewCentre.y - halfH, v.viewCentre.x + halfW,
                           v.viewCentre.y + halfH, v.frozenLayers});
    }
    Drawn out;
    const dxf::Document& d = doc.dxf();
    for (const QByteArray& h : doc.ModelSpace()) {
        const dxf::Record& r = d.records()[size_t(doc.Find(h))];
        // The entity's points: 10 to 13 (an MTEXT's 11 is its direction, not a point).
        const int last = r.is("MTEXT") ? 10 : 13;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const dxf::Pair& p : r.pairs) {
            const int axis = p.code >= 10 && p.code <= last ? 0 : p.code >= 20 && p.code <= last + 10 ? 1 : -1;
            if (axis < 0) continue;
            const auto v = dxf::ToDouble(p.value());
            if (!v) continue;
            if (axis == 0) x0 = std::min(x0, *v), x1 = std::max(x1, *v);
            else y0 = std::min(y0, *v), y1 = std::max(y1, *v);
        }
        const QString layer = d.text(r.raw(8)).trimmed();
        const bool shown = std::any_of(windows.begin(), windows.end(), [&](const Window& w) {
            return x0 <= w.x1 && x1 >= w.x0 && y0 <= w.y1 && y1 >= w.y0 && !w.frozen.contains(layer);
        });
        if (!shown) continue;
        (r.is("DIMENSION") ? out.arrowLayers : out.layers).insert(layer);
        if (r.is("INSERT")) out.blocks.insert(d.text(r.raw(2)).trimmed());
    }
    return out;
}

}  // namespace

void DropUndrawnLegendRows(cad::CadDocument& doc) {
    for (const QString& layout : doc.Layouts().mid(1)) {
        if (layout.startsWith(QStringLiteral("Выноска")) || doc.DrawingViewports(layout).empty()) continue;
        const std::vector<SheetItem> items = SheetItems(doc, layout);
        const std::optional<Legend> legend = FindLegend(items);
        if (!legend) continue;
        // What may be a sign: a mark, or a line (with an arrow head for the directions of
        // measurements, which the drawing draws as dimensions) in the legend's column, from the
        // foot up.
        std::vector<std::pair<double, size_t>> marks;
        for (size_t k = 0; k < items.size(); ++k) {
            const SheetItem& s = items[k];
            if ((s.type == "INSERT" || s.type == "LINE" || s.type == "SOLID") && legend->InColumn(s.x0))
                marks.push_back({s.at.y, k});
        }
        std::sort(marks.begin(), marks.end());
        std::optional<Drawn> drawn;
        std::vector<size_t> rows;
        std::vector<QByteArray> signs;
        for (const size_t row : legend->rows) {
            const SheetItem& text = items[row];
            if (!text.text.startsWith(QStringLiteral("- "))) continue;
            // The signs beside the row's first line, left of it.
            std::vector<size_t> own;
            bool arrowed = false;
            const auto from = std::upper_bound(marks.begin(), marks.end(), std::pair{text.at.y - text.height, ~size_t(0)});
            for (auto m = from; m != marks.end() && m->first <= text.at.y + 1e-9; ++m) {
                const SheetItem& s = items[m->second];
                if (s.at.x >= text.at.x) continue;
                own.push_back(m->second);
                arrowed = arrowed || s.type == "SOLID";
            }
            if (own.empty()) continue;
            if (!drawn) drawn = DrawnOnSheet(doc, layout);
            const bool shown = std::any_of(own.begin(), own.end(), [&](size_t k) {
                const SheetItem& s = items[k];
                if (s.type == "INSERT")
                    return drawn->blocks.contains(doc.dxf().text(doc.dxf().records()[size_t(doc.Find(s.handle))].raw(2)).trimmed());
                return (arrowed ? drawn->arrowLayers : drawn->layers).contains(doc.EntityLayer(s.handle));
            });
            if (shown) continue;
            rows.push_back(row);
            for (const size_t k : own) signs.push_back(items[k].handle);
        }
        if (rows.empty()) continue;
        // A legend left without rows loses its heading too.
        if (rows.size() == legend->rows.size()) signs.push_back(items[legend->heading].handle);
        CloseLegend(doc, items, *legend, rows, signs);
    }
}

QString ReplaceCADTags(const QString& Text, bool IsCAD) {
    QString t = Text;
    for (const Tag& tag : ProjectTags())
        Apply(t, QString::fromLatin1(tag.tag), [&] { return tag.value(IsCAD); });
    return t;
}

QString NeighboursText(bool IsCAD) {
    const Pol first = Servis::GetFirstKPContour();
    if (!first || first->SmegnikiClip.isEmpty()) return QString();
    const Array2D table = Servis::StringToArray2D(first->SmegnikiClip, QStringLiteral("\r"), QStringLiteral("\t"));
    QStringList lines;
    for (qsizetype r = 0; r < table.Rows(); ++r) {
        const QString from = Servis::TextBeforeBracket(table.At(r, 0));
        const QString to = Servis::TextBeforeBracket(table.At(r, 1));
        const QString stretch = to.isEmpty() ? from : QStringLiteral("От ") + from + QStringLiteral(" до ") + to;
        for (const auto& s : Servis::project().collSmegniki)
            if (s && s->NameToList() == table.At(r, 2)) lines << stretch + QStringLiteral(" - ") + s->NameToChertegKP();
    }
    return JoinLines(lines, IsCAD);
}

qint32 CountMultiContour(const PolygonList& Contours) {
    qint32 n = 0;
    for (const Pol& c : Contours)
        if (c->IsMK()) ++n;
    return n;
}

void AddCoordinateTable(const QByteArray& Anchor, cad::CadApplication& App, const PolygonList& Contours,
                        qint32 TableLayout, std::vector<cad::PastedTable>* Pasted) {
    try {
        cad::CadDocument* doc = App.ActiveDocument();
        if (!doc) return;
        tavCADtable table;
        table.SetVariable(*doc, Anchor, TableLayout);
        const PolygonList& source = TableLayout == 3 ? *Servis::project().collPolygonsObr : Contours;
        for (const Pol& c : source)
            if (c->IsUchToDoc(false)) table.AddPol(*c);
        table.TableFinish(Pasted);
    } catch (const std::exception&) {
        // a table that cannot be placed is left out; the drawing goes on
    }
}

std::function<QString()>& ProtocolTextHook() {
    static std::function<QString()> hook;
    return hook;
}

bool IsSelectedParcel() {
    const Pol c = GetSelectedContour();
    return c && c->IsUch(false);
}

void FillTemplateTags(cad::CadApplication& App, const PolygonList& Contours, double MinX, double MinY, double MaxX,
                      double MaxY, double Scale, quint8 DrawingKind, bool IsR14, bool IsPlanTP, double CalloutBaseScale,
                      qint32 CalloutNumber, std::vector<cad::PastedTable>* Pasted) {
    QString knUch, knCh, nT, oT, knOldUch, cT;
    try {
        Servis::GetChertegPlaceholders(knUch, knCh, nT, oT, knOldUch, cT, &Contours);
    } catch (const std::exception&) {
    }
    const qint32 multi = CountMultiContour(Contours);
    const QString mainScale = CalloutBaseScale > 0 ? ScaleText(CalloutBaseScale) : QString();
    if (IsPlanTP) Scale = Servis::project().lngAcadMashtabPlan / 1000.0;
    QString knContour;
    try {
        knContour = MultiContourText();
    } catch (const std::exception&) {
    }
    const auto& pr = Servis::project();
    const quint8 current = pr.bytDrawingKind;
    cad::CadDocument* doc = App.ActiveDocument();
    if (!doc) return;
    QSet<QByteArray> emptyRows;
    for (const QByteArray& h : doc->PaperSpace(doc->ActiveLayout())) {
        if (doc->EntityName(h) != "MTEXT") continue;
        const QString before = doc->MTextString(h);
        QString t = ReplaceCADTags(before, true);
        const auto v = [](const QString& s) { return dxf::EscapeMText(s); };
        if (CalloutBaseScale > 0) {
            t.replace(mainScale, ScaleText(Scale));
            Replace(t, "VYNOSKA", QString::number(CalloutNumber));
        } else {
            Replace(t, "MASHTAB", ScaleText(Scale));
        }
        Replace(t, "KN_UCH", v(knUch));
        Replace(t, "KN_OLD_UCH", v(knOldUch));
        Replace(t, Servis::IsKKR() ? "KN_OKS" : "KN_CH", v(knCh));
        Replace(t, "N_T", v(nT));
        Replace(t, "O_T", v(oT));
        Replace(t, "C_T", v(cT));
        Replace(t, "N_KONTUR", QString::number(multi));
        Replace(t, "KN_CONTOUR", v(knContour));
        if (t.contains(QStringLiteral("TAV")) || t.contains(QStringLiteral("Area"))) {
            const QString area = AreaText();
            Replace(t, "TAV", area);
            Replace(t, "Area", area);
        }
        Apply(t, QStringLiteral("MASHTAB"), [&] { return std::optional(ScaleText(Servis::GetMashtabCAD(DrawingKind))); });
        if (IsR14 && DrawingKind == 3) Replace(t, "МЕЖЕВОЙ ПЛАН", QStringLiteral("ПРОЕКТ МЕЖЕВАНИЯ"));
        if (IsR14 && DrawingKind >= 1 && DrawingKind <= 3) {
            static const std::array<const char*, 3> titles = {
                "Схема геодезических построений", "Схема расположения земельных участков", "Проектный план"};
            Replace(t, "Чертеж земельных участков и их частей", QString::fromUtf8(titles[DrawingKind - 1]));
        }
        if (pr.bytProjectType == 1) {
            TechnicalPlanTitles(t, DrawingKind);
            Replace(t,
                    "направления геодезических построений при определении координат характерных точек границ "
                    "земельного участка",
                    QStringLiteral("направления геодезических построений при определении координат характерных точек"));
        }
        if (pr.bytProjectType == 3) Replace(t, "KARTA_PLAN", v(pr.strNameKP));
        if (current == 40)
            Replace(t, "KKR_OBJECT",
                    IsSelectedParcel() ? QStringLiteral("земельного участка")
                                       : QStringLiteral("здания, сооружения, объекта незавершенного строительства "
                                                        "на земельном участке"));
        TableTags(t, {"COORDINATES"}, 0, h, App, Contours, Pasted);
        TableTags(t, {"GEO_DATA", "GEODATA_TABLE"}, 1, h, App, Contours, Pasted);
        TableTags(t, {"UCHETKA_DATA", "UCHETKA_TABLE"}, 2, h, App, Contours, Pasted);
        TableTags(t, {"SCHEMA_PARCELS_TABLE"}, 3, h, App, Contours, Pasted);
        Replace(t, "ГКН", QStringLiteral("ЕГРН"));
        if (current == 4 && pr.bytTipTP == 1) {
            Replace(t, "здания", QStringLiteral("сооружения"));
            Replace(t, "Здания", QStringLiteral("Сооружения"));
        }
        doc->SetMTextString(h, t);
        if (IsEmptyLegendRow(before, t)) emptyRows.insert(h);
    }
    if (!emptyRows.empty()) {
        // The rows go; those of the legend close it up.
        const std::vector<SheetItem> items = SheetItems(*doc, doc->ActiveLayout());
        const std::optional<Legend> legend = FindLegend(items);
        std::vector<size_t> rows;
        if (legend) {
            for (const size_t row : legend->rows) {
                if (!emptyRows.contains(items[row].handle)) continue;
                rows.push_back(row);
                emptyRows.remove(items[row].handle);
            }
        }
        const std::vector<QByteArray> others(emptyRows.begin(), emptyRows.end());
        if (legend) CloseLegend(*doc, items, *legend, rows, others);
        else doc->Delete(others);
    }
    FrameViewport(App, MinX, MinY, MaxX, MaxY, Scale, DrawingKind, IsR14, CalloutNumber);
}

}  // namespace tavCAD
