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

// Takes a legend row out of its sheet and closes the gap: the rows above it, the legend's heading
// and their signs come down to where it stood.
void DropLegendRow(cad::CadDocument& doc, const QString& layout, const QByteArray& row) {
    const double top = doc.EntityInsertion(row).y;
    doc.Delete(row);
    double heading = -1e300, below = -1e300;
    const std::vector<QByteArray> paper = doc.PaperSpace(layout);
    for (const QByteArray& h : paper) {
        if (doc.EntityName(h) != "MTEXT") continue;
        const double y = doc.EntityInsertion(h).y;
        if (doc.MTextString(h).startsWith(QStringLiteral("Условные обозначения"))) heading = y;
        else if (y < top) below = std::max(below, y);
    }
    if (heading < top || below <= -1e300) return;  // not a legend laid out from the foot up
    // The row's own height and the room below it.
    const double shift = top - below;
    for (const QByteArray& h : paper) {
        const QByteArray type = doc.EntityName(h);
        if (type != "MTEXT" && type != "INSERT" && type != "LINE" && type != "SOLID") continue;
        const double y = doc.EntityInsertion(h).y;
        if (y > top && y <= heading + 1e-9) doc.MoveBy(h, 0, -shift);
    }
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

// A legend's heading with no row left under it (no sign row "- …", no designation row "… - …").
void DropEmptyLegendHeading(cad::CadDocument& doc, const QString& layout) {
    QByteArray heading;
    const std::vector<QByteArray> paper = doc.PaperSpace(layout);
    for (const QByteArray& h : paper)
        if (doc.EntityName(h) == "MTEXT" && doc.MTextString(h).startsWith(QStringLiteral("Условные обозначения"))) heading = h;
    if (heading.isEmpty()) return;
    const double y = doc.EntityInsertion(heading).y;
    for (const QByteArray& h : paper) {
        if (doc.EntityName(h) != "MTEXT" || doc.EntityInsertion(h).y >= y) continue;
        const QString t = doc.MTextString(h);
        if (t.startsWith(QStringLiteral("- ")) || t.contains(QStringLiteral(" - "))) return;
    }
    doc.Delete(heading);
}

}  // namespace

void DropUndrawnLegendRows(cad::CadDocument& doc) {
    for (const QString& layout : doc.Layouts().mid(1)) {
        if (layout.startsWith(QStringLiteral("Выноска")) || doc.DrawingViewports(layout).empty()) continue;
        const std::vector<QByteArray> paper = doc.PaperSpace(layout);
        std::optional<Drawn> drawn;
        bool dropped = false;
        for (const QByteArray& row : paper) {
            if (doc.EntityName(row) != "MTEXT" || !doc.MTextString(row).startsWith(QStringLiteral("- "))) continue;
            // The signs beside the row's first line, left of it: a mark, or a line (with an arrow head
            // for the directions of measurements, which the drawing draws as dimensions).
            const cad::Point at = doc.EntityInsertion(row);
            const double h = doc.EntityHeight(row);
            std::vector<QByteArray> signs;
            bool arrowed = false;
            for (const QByteArray& s : paper) {
                const QByteArray type = doc.EntityName(s);
                if (type != "INSERT" && type != "LINE" && type != "SOLID") continue;
                const cad::Point p = doc.EntityInsertion(s);
                if (p.x >= at.x || p.y > at.y + 1e-9 || p.y <= at.y - h) continue;
                signs.push_back(s);
                arrowed = arrowed || type == "SOLID";
            }
            if (signs.empty()) continue;
            if (!drawn) drawn = DrawnOnSheet(doc, layout);
            const bool shown = std::any_of(signs.begin(), signs.end(), [&](const QByteArray& s) {
                if (doc.EntityName(s) == "INSERT")
                    return drawn->blocks.contains(doc.dxf().text(doc.dxf().records()[size_t(doc.Find(s))].raw(2)).trimmed());
                return (arrowed ? drawn->arrowLayers : drawn->layers).contains(doc.EntityLayer(s));
            });
            if (shown) continue;
            for (const QByteArray& s : signs) doc.Delete(s);
            DropLegendRow(doc, layout, row);
            dropped = true;
        }
        if (dropped) DropEmptyLegendHeading(doc, layout);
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
    std::vector<QByteArray> emptyRows;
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
        if (IsEmptyLegendRow(before, t)) emptyRows.push_back(h);
    }
    for (const QByteArray& h : emptyRows) DropLegendRow(*doc, doc->ActiveLayout(), h);
    FrameViewport(App, MinX, MinY, MaxX, MaxY, Scale, DrawingKind, IsR14, CalloutNumber);
}

}  // namespace tavCAD
