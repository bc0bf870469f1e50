// The sheets of the drawings, read back through ezdxf: every shipped template is a sheet of its
// kind (title, legend with a sign beside each entry, nothing over anything), and every drawing kind
// made from two hand-built projects - a boundary plan with a hole and a part, its ceasing source
// parcel, a neighbour, a traverse and the geodetic base 1.2 km off, coordinates in two zones, and a
// technical plan of a building on its parcel in three zones - reads back clean, with the kind's
// title, its legend, every tag filled, and no text, table or sign over another or over the drawing.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "../cad_oracle.h"
#include "cad/cad_document.h"
#include "cad/drawings/document_drawing.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/parcel_drawing.h"
#include "cad/drawings/template_tags.h"
#include "cad/sheet_fit.h"
#include "cad/dxf/dxf_entities.h"
#include "cad/tav_cad.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/state.h"
#include "drawing_fixtures.h"
#include "model/print/drawing_scales.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygons_sort.h"
#include "settings/setting_file.h"
#include "support/mp_project.h"

using nlohmann::json;

namespace {

#define S QStringLiteral
using namespace drawing_test;

QString Plain(const json& e) { return QString::fromStdString(e.value("plain", std::string())); }

std::vector<json> Texts(const json& paper) {
    std::vector<json> out;
    for (const json& e : paper)
        if (e["type"] == "MTEXT") out.push_back(e);
    return out;
}

// The texts of a sheet that hold the words.
int Holding(const json& paper, const QString& words) {
    int n = 0;
    for (const json& e : Texts(paper)) n += Plain(e).contains(words);
    return n;
}

// The legend of a sheet: its heading alone on its line, and a sign (a mark or a line) beside the
// first line of every entry that names a sign ("- ..."), left of the entry.
void ExpectLegend(const json& paper, const std::string& sheet) {
    EXPECT_EQ(Holding(paper, S("Условные обозначения")), 1) << sheet;
    bool heading = false;
    for (const json& e : Texts(paper)) heading = heading || Plain(e) == S("Условные обозначения:");
    EXPECT_TRUE(heading) << sheet << ": the heading holds something else";
    int entries = 0;
    for (const json& e : Texts(paper)) {
        if (!Plain(e).startsWith(S("- "))) continue;
        ++entries;
        const double top = e["box"][3], x0 = e["box"][0], h = e["height"];
        bool sign = false;
        for (const json& s : paper) {
            if (!s.contains("box") || !((s["type"] == "INSERT" && s["layer"] == "0") || s["type"] == "LINE")) continue;
            const double mid = (s["box"][1].get<double>() + s["box"][3].get<double>()) / 2;
            sign = sign || (s["box"][2].get<double>() < x0 && mid < top && mid > top - h);
        }
        EXPECT_TRUE(sign) << sheet << ": no sign beside " << Plain(e).toStdString();
    }
    EXPECT_GE(entries, 2) << sheet;
}

// Every sign of a sheet's legend stands for something the sheet draws: a line sign's layer has an
// entity reaching into the sheet's drawing viewport (an arrowed line: a dimension, the directions of
// measurements), a mark's block is inserted there or among the marks copied onto the sheet.
void ExpectLegendSignsDrawn(const json& j, const std::string& layout) {
    const json& paper = j["paper"][layout];
    std::vector<std::array<double, 4>> windows;
    for (const json& v : paper)
        if (v["type"] == "VIEWPORT" && v["id"] != 1 && v.contains("window"))
            windows.push_back({v["window"][0], v["window"][1], v["window"][2], v["window"][3]});
    std::set<std::string> layers, arrowLayers, blocks;
    for (const json& e : paper)
        if (e["type"] == "INSERT" && e["layer"] != "0") blocks.insert(e["block"].get<std::string>());
    for (const json& e : j["entities"]) {
        std::array<double, 4> b;
        if (e.contains("box") && !e["box"].is_null()) {
            b = {e["box"][0], e["box"][1], e["box"][2], e["box"][3]};
        } else if (e["type"] == "INSERT") {
            b = {e["insert"][0], e["insert"][1], e["insert"][0], e["insert"][1]};
        } else if (e["type"] == "DIMENSION") {
            const double x0 = e["defpoint2"][0], y0 = e["defpoint2"][1], x1 = e["defpoint3"][0], y1 = e["defpoint3"][1];
            b = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        } else {
            continue;
        }
        const bool shown = std::any_of(windows.begin(), windows.end(), [&b](const std::array<double, 4>& w) {
            return b[0] <= w[2] && b[2] >= w[0] && b[1] <= w[3] && b[3] >= w[1];
        });
        if (!shown) continue;
        (e["type"] == "DIMENSION" ? arrowLayers : layers).insert(e["layer"].get<std::string>());
        if (e["type"] == "INSERT") blocks.insert(e["block"].get<std::string>());
    }
    // The arrow heads of the legend (a line sign with one is a direction of measurements).
    std::vector<double> arrows;
    for (const json& s : paper)
        if (s["type"] == "SOLID") arrows.push_back(s["points"][0][1]);
    for (const json& s : paper) {
        if (s["type"] == "LINE") {
            const double y = s["start"][1];
            const bool arrowed = std::any_of(arrows.begin(), arrows.end(), [y](double a) { return std::abs(a - y) < 1e-6; });
            EXPECT_TRUE((arrowed ? arrowLayers : layers).count(s["layer"].get<std::string>()))
                << layout << ": a legend line on " << s["layer"] << " for nothing the sheet draws";
        } else if (s["type"] == "INSERT" && s["layer"] == "0" && !s["block"].get<std::string>().starts_with("*")) {
            EXPECT_TRUE(blocks.count(s["block"].get<std::string>()))
                << layout << ": a legend mark " << s["block"] << " for nothing the sheet draws";
        }
    }
}

void ExpectSheet(const json& paper, const std::string& sheet) {
    for (const std::string& f : cad_test::SheetFaults(paper)) ADD_FAILURE() << sheet << ": " << f;
}

// ---- The shipped templates.

struct Shipped {
    std::string file;
    std::vector<std::string> layouts;  // the paper layouts, the first one the kind's sheet
    const char* title;                 // the sheet's title (its first text), tags and all
    std::vector<const char*> legend;   // some of its legend's entries
};

TEST(DrawingSheets, EveryShippedTemplateIsASheetOfItsKind) {
    const std::vector<std::string> one{"Чертеж"}, two{"Чертеж", "Выноска"};
    const char* parcel = "KN_UCH - обозначение земельного участка";
    const char* point = "- характерная точка границы, сведения о которой позволяют однозначно";
    const char* fresh = "- вновь образованная часть границы";
    const char* ggs = "- пункт государственной геодезической сети";
    const char* directions = "- направления геодезических построений при определении координат характерных точек";
    const char* contour = "- характерная точка контура здания, сооружения, объекта незавершенного строительства";
    const char* works = "- вновь образованная или уточненная часть границы земельного участка";
    const char* tp = "TEH_PLAN\nDOC_NAME";
    std::vector<Shipped> cases;
    for (const std::string folder : {"Graphic", "Annotation"}) {
        const auto& layouts = folder == "Annotation" ? two : one;
        const auto in = [&](const char* name) { return "Templates/" + folder + "/" + name + ".dxf"; };
        cases.insert(cases.end(), {
            {in("ChertegMP"), layouts, "Чертеж земельных участков и их частей",
             {point, fresh, parcel, "KN_CH - обозначение части земельного участка"}},
            {in("ShemaGeo"), layouts, "Схема геодезических построений", {point, ggs, directions}},
            {in("ShemaRasp"), layouts, "Схема расположения земельных участков",
             {fresh, "- граница кадастрового деления", parcel}},
            {in("ChertegTP"), layouts, tp, {contour, "KN_UCH - кадастровый номер земельного участка"}},
            {in("ShemaGeoTP"), layouts, tp, {contour, ggs, directions}},
            {in("ShemaRaspTP"), layouts, tp, {"- часть контура, образованного проекцией вновь образованного"}},
            {in("ChertegTPF"), layouts, "ТЕХНИЧЕСКИЙ ПЛАН ПОМЕЩЕНИЯ\nПлан этажа (части этажа), план здания (части здания)",
             {"- характерная точка границы машино-места"}},
            {in("ChertegKKR"), layouts, "Схема границ земельных участков", {works, parcel}},
            {in("ShemaGeoKKR"), layouts, "Схема геодезических построений", {works, ggs, directions}},
            {in("ChertegKKR_NO"), layouts, "Схема границ KKR_OBJECT", {works, parcel}},
        });
    }
    const char* kp = "КАРТА (ПЛАН)\nKARTA_PLAN\n(наименование объекта землеустройства)\nПлан границ объекта землеустройства";
    cases.insert(cases.end(), {
        {"Templates/Annotation/ChertegKP.dxf", two, kp, {"- граница объекта землеустройства", "Описание смежеств:\nSMEGNIKI"}},
        {"Templates/Annotation/ChertegOG.dxf", {"План", "Выноска"}, "План границ объекта\nKARTA_PLAN", {"- граница объекта"}},
        {"KP.dxf", one, kp, {"- граница объекта землеустройства", "N_T - обозначение характерной точки границы"}},
        {"PM.dxf", one, "ПРОЕКТ МЕЖЕВАНИЯ ЗЕМЕЛЬНЫХ УЧАСТКОВ\nПроектный план", {point, fresh}},
        {"ShemaKPT.dxf", one, "Схема расположения земельного участка или земельных участков на кадастровом плане территории",
         {fresh, "- граница кадастрового деления", "KN_UCH - условный номер образуемого земельного участка"}},
    });
    // Every document drawing's template is here.
    int listed = 0;
    for (const char* folder : {"Graphic", "Annotation"}) {
        QDirIterator it(testing_support::SourceDir() + S("/data/Templates/") + QLatin1String(folder), {S("*.dxf")});
        while (it.hasNext()) listed += !it.next().endsWith(S("Abris.dxf"));
    }
    EXPECT_EQ(listed + 3, int(cases.size()));

    for (const Shipped& c : cases) {
        SCOPED_TRACE(c.file);
        const json j = cad_test::CheckDrawing(testing_support::SourceDir() + S("/data/") + QString::fromStdString(c.file));
        ASSERT_TRUE(j.value("ok", false));
        EXPECT_EQ(j["audit_errors"], json::array());
        std::vector<std::string> layouts = j["layouts"];
        layouts.erase(layouts.begin());
        EXPECT_EQ(layouts, c.layouts);
        for (const std::string& layout : layouts) {
            const json& paper = j["paper"][layout];
            ExpectSheet(paper, layout);
            const auto texts = Texts(paper);
            ASSERT_FALSE(texts.empty()) << layout;
            const QString title = Plain(texts.front());
            if (layout == "Выноска") {
                EXPECT_EQ(title, QString::fromUtf8(c.title) + S("\nВыноска VYNOSKA"));
                continue;
            }
            EXPECT_EQ(title, QString::fromUtf8(c.title));
            ExpectLegend(paper, layout);
            for (const char* entry : c.legend) EXPECT_EQ(Holding(paper, QString::fromUtf8(entry)), 1) << entry;
            EXPECT_EQ(Holding(paper, S("Масштаб MASHTAB")), 1);
            EXPECT_EQ(Holding(paper, S("Кадастровый инженер SOTRUDNIK")), 1);
            EXPECT_EQ(Holding(paper, S("ADRES")), 1);
        }
    }
}

// The sheet check against a contour on every side of a sheet's window: one wholly beyond any edge
// leaves the sheet blank, naming the contour; one reaching into the window does not, its points
// beyond named, with the smallest scale that holds them. The callout sheet, which frames a crowded
// place on purpose (here a place far from every mark), is never judged.
TEST(DrawingSheets, TheSheetCheckFindsABlankSheetOnEverySideAndPassesOverCalloutSheets) {
    const auto doc = cad::CadDocument::Open(testing_support::SourceDir() + S("/data/Templates/Annotation/ChertegMP.dxf"));
    const QByteArray main = doc->DrawingViewport(S("Чертеж")), callout = doc->DrawingViewport(S("Выноска"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_FALSE(callout.isEmpty());
    doc->ZoomCenter(main, {0, 0}, 100);
    doc->ZoomCenter(callout, {5000, 5000}, 1);
    const cad::Viewport v = doc->ViewportOf(main);
    const double w = 50 * v.width / v.height, h = 50;  // half the window's width and height
    const struct {
        const char* name;
        cad::Point from, to;  // the contour's two points
        bool blank;
        QStringList outside;
        qint32 fitScale;  // drawn at 1:1000
    } cases[] = {
        {"inside", {-w / 2, -h / 2}, {w / 2, h / 2}, false, {}, 0},
        {"wholly north", {0, h + 10}, {5, h + 20}, true, {S("1"), S("2")}, 0},
        {"wholly south", {0, -h - 20}, {5, -h - 10}, true, {S("1"), S("2")}, 0},
        {"wholly east", {w + 10, 0}, {w + 20, 5}, true, {S("1"), S("2")}, 0},
        {"wholly west", {-w - 20, 0}, {-w - 10, 5}, true, {S("1"), S("2")}, 0},
        {"across the north edge", {0, 0}, {0, 2 * h}, false, {S("2")}, 2000},
        {"across the west edge", {-1.5 * w, 0}, {0, 0}, false, {S("1")}, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<cad::DrawnMark> marks{{S("к"), S("1"), c.from}, {S("к"), S("2"), c.to}};
        const std::vector<cad::SheetFit> fits = cad::CheckSheets(*doc, marks, 1000);
        if (c.outside.isEmpty()) {
            EXPECT_TRUE(fits.empty()) << cad::FitText(fits).toStdString();
            continue;
        }
        ASSERT_EQ(fits.size(), 1u) << cad::FitText(fits).toStdString();
        EXPECT_EQ(fits[0].layout, S("Чертеж"));
        EXPECT_EQ(fits[0].blank, c.blank);
        EXPECT_EQ(fits[0].contours, c.blank ? QStringList{S("к")} : QStringList());
        EXPECT_EQ(fits[0].outside, c.outside);
        if (!c.blank) {
            EXPECT_EQ(fits[0].fitScale, c.fitScale);
        }
    }
}

// The shipped templates are what their script writes, byte for byte: none edited by hand, none left
// out of date by a change to the script.
TEST(DrawingSheets, TheShippedTemplatesAreWhatTheirScriptWrites) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess p;
    p.start(S("/usr/bin/python3"), {testing_support::SourceDir() + S("/tools/cad-templates/make_templates.py"), S("--into"), out.path()});
    ASSERT_TRUE(p.waitForStarted(10000)) << "/usr/bin/python3 does not start (scripts/setup installs python3-ezdxf)";
    p.waitForFinished(120000);
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    int written = 0;
    QDirIterator it(out.path(), {S("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = f.mid(out.path().size());
        ++written;
        EXPECT_TRUE(cad_test::ReadAll(f) == cad_test::ReadAll(testing_support::SourceDir() + S("/data") + rel))
            << rel.toStdString() << " differs from what tools/cad-templates/make_templates.py writes";
    }
    // and data/ holds no drawing the script no longer writes.
    int shipped = 0;
    QDirIterator data(testing_support::SourceDir() + S("/data"), {S("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
    while (data.hasNext()) shipped += !data.next().isEmpty();
    EXPECT_EQ(written, shipped);
    EXPECT_GE(written, 27);
}

// ---- The drawings of the test projects.

constexpr double kX = 6000, kY = 2000;  // the south-west corner of the projects' contours

class DrawingSheetsTest : public ShippedTemplatesTest {
protected:
    void SetUp() override {
        ShippedTemplatesTest::SetUp();
        ACad::state() = ACad::ParcelDrawingState();
        const QString data = testing_support::SourceDir() + S("/data/");
        for (const char* f : {"ShemaKPT.fods", "Cherteg.dxf", "Ved.fods", "Uchetka.fods"})
            QFile::link(data + QLatin1String(f), home.file(QLatin1String(f)));
        QFile::link(testing_support::RegistryXsdDir(), home.file(S("XSD")));
        // The scheme on the cadastral plan pastes its text part, as the program does.
        ChertegMPcad::GeodataTableHook() = ChertegMPcad::SchemeTextPartTable;
    }

    // A contour of the project with its points named ("н" before the name of a new point).
    static Pol Contour(qint32 kind, const QString& name, const QList<std::pair<const char*, std::pair<double, double>>>& points) {
        auto c = std::make_shared<tavPolygon>();
        c->TipPod = kind;
        c->Name = name;
        for (const auto& [n, xy] : points) {
            QString point = QString::fromUtf8(n);
            const bool fresh = point.startsWith(u'н');
            c->AddTochka(fresh ? point.mid(1) : point, kX + xy.first, kY + xy.second, fresh);
        }
        c->KalkMaxMin(true);
        Pr().collPolygons.Add(c, name);
        return c;
    }
    // Every point's coordinates in further zones: the same ones shifted by the zone's number.
    static void Zones(const Pol& c, std::initializer_list<quint8> zones) {
        for (const auto& t : *c->objTochki)
            for (quint8 z : zones) t->SetXYzone(z, t->X + 1000 * z, t->Y - 1000 * z);
    }
    void Particulars() {
        registry_testing::FillBoundaryPlanParticulars([this](const QString& n) { return home.file(n); });
        Pr().objIshPunkty->collIshPunkty.Item(1)->SetX(kX + 1200);
        Servis::settings().bytMetod = 1;  // satellite: directions from the base point
    }

    // The boundary plan (coordinates in metres from the south-west corner kX, kY; X north, Y
    // east): :ЗУ1 (60 × 80 m) with a 10 m hole and :ЗУ2 divided from the ceasing parcel :10 along
    // н1-н2, the part чзу1 of :10, the neighbour :5 north, a traverse south-west, the geodetic base
    // 1.2 km north; the parcels' points in zone 1 too.
    void BoundaryPlan() {
        Particulars();
        for (quint8 kind : {0, 2, 3, 6, 20, 40}) tavCAD::SaveScale(1000, kind, false);
        for (quint8 kind : {1, 21}) tavCAD::SaveScale(2000, kind, false);
        Pr().lngAcadMashtabPM = 1000;
        const QList<Pol> parcels{
            Contour(5, S(":ЗУ1"), {{"1", {0, 0}}, {"2", {60, 0}}, {"н1", {60, 80}}, {"н2", {0, 80}}}),
            Contour(30, S(":ЗУ1(1)"), {{"н3", {20, 30}}, {"н4", {30, 30}}, {"н5", {30, 40}}, {"н6", {20, 40}}}),
            Contour(5, S(":ЗУ2"), {{"н2", {0, 80}}, {"н1", {60, 80}}, {"3", {60, 130}}, {"4", {0, 130}}}),
            Contour(15, S("50:01:0101010:10"), {{"1", {0, 0}}, {"2", {60, 0}}, {"3", {60, 130}}, {"4", {0, 130}}}),
            Contour(20, S("50:01:0101010:5"), {{"2", {60, 0}}, {"5", {100, 0}}, {"6", {100, 130}}, {"3", {60, 130}}}),
        };
        Contour(45, S("чзу1"), {{"7", {40, 5}}, {"8", {55, 5}}, {"9", {55, 25}}, {"10", {40, 25}}});
        Contour(70, S("Ход 1"), {{"т1", {-30, -20}}, {"т2", {-25, 60}}, {"т3", {-20, 140}}});
        for (const Pol& c : parcels) Zones(c, {1});
        Servis::PolygonsSort(true);
    }
    // The technical plan of the building :ОКС1 (12 × 18 m) on the parcel 50:01:0101010:7, their
    // points in three zones (the project's 2, 1 and 3).
    void TechnicalPlan() {
        Particulars();
        Pr().bytProjectType = 1;
        Pr().bytTipTP = 0;
        for (quint8 kind : {0, 2}) tavCAD::SaveScale(500, kind, false);
        tavCAD::SaveScale(2000, 1, false);
        Pr().lngAcadMashtabPlan = 200;
        const Pol parcel =
            Contour(5, S("50:01:0101010:7"), {{"1", {0, 0}}, {"2", {40, 0}}, {"3", {40, 50}}, {"4", {0, 50}}});
        const Pol building =
            Contour(40, S(":ОКС1"), {{"н1", {10, 15}}, {"н2", {22, 15}}, {"н3", {22, 33}}, {"н4", {10, 33}}});
        building->TreeLevel = 0;
        for (const Pol& c : {parcel, building}) Zones(c, {1, 3});
        Servis::PolygonsSort(true);
    }

    // The user's templates folder as a folder of links to the shipped templates (in place of one
    // link to the whole folder), so that one of them can be written over.
    void OwnTemplateFolder() {
        if (!QFileInfo(home.file(S("Templates"))).isSymLink()) return;
        const QString data = testing_support::SourceDir() + S("/data/Templates");
        ASSERT_TRUE(QFile::remove(home.file(S("Templates"))));
        for (QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString from = it.next(), to = home.file(S("Templates") + from.mid(data.size()));
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::link(from, to);
        }
    }

    // What the last drawing's sheets leave out, as the drawing said it, and its file.
    std::vector<cad::SheetFit> fits;
    QString drawn;

    json Draw(quint8 kind) {
        viewer.opened.clear();
        if (kind == 100) {
            fits = ACad::MakeCherteg().fits;
            EXPECT_EQ(viewer.opened.size(), 1);
            drawn = viewer.opened.isEmpty() ? QString() : viewer.opened.front();
            return viewer.opened.isEmpty() ? json::object() : cad_test::CheckCleanDrawing(viewer.opened.front(), S("-100"));
        }
        tavCAD::CollectCADContours(kind, false, false);
        const auto result = ChertegMPcad::MakeDrawing(kind);
        fits = result.fits;
        drawn = result.path;
        EXPECT_TRUE(result.remarks.isEmpty()) << result.remarks.join(u'\n').toStdString();
        return cad_test::CheckCleanDrawing(result.path, S("-%1-%2%3%4%5")
                                                            .arg(Pr().bytProjectType)
                                                            .arg(kind)
                                                            .arg(Pr().blnVynoska ? S("-callouts") : QString())
                                                            .arg(Servis::IsOpisanieZone() ? S("-zone") : QString())
                                                            .arg(Servis::settings().blnACadExcel ? S("-tables") : QString()));
    }

    // A drawing's sheets: each clean; the kind's sheet (its first paper layout) with its title and
    // its legend; no tag left in any text.
    void ExpectDrawing(const json& j, const QString& title, const QStringList& legend) {
        static const QRegularExpression tags(
            S("ADRES|SOTRUDNIK|DATE|MASHTAB|KN_UCH|KN_CH|KN_OKS|KN_OLD_UCH|\\bN_T\\b|\\bC_T\\b|TEH_PLAN|DOC_NAME|"
              "KARTA_PLAN|KKR_OBJECT|VYNOSKA|SMEGNIKI|KVARTAL|TAV|COORDINATES|GEO_DATA|SCHEMA_PARCELS_TABLE"));
        std::vector<std::string> layouts = j["layouts"];
        ASSERT_GT(layouts.size(), 1u);
        for (size_t i = 1; i < layouts.size(); ++i) {
            const json& paper = j["paper"][layouts[i]];
            ExpectSheet(paper, layouts[i]);
            ExpectLegendSignsDrawn(j, layouts[i]);
            for (const json& e : Texts(paper))
                EXPECT_FALSE(Plain(e).contains(tags)) << layouts[i] << ": " << Plain(e).toStdString();
        }
        const json& sheet = j["paper"][layouts[1]];
        const auto texts = Texts(sheet);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(Plain(texts.front()), title);
        if (legend.isEmpty()) return;
        ExpectLegend(sheet, layouts[1]);
        for (const QString& entry : legend) EXPECT_EQ(Holding(sheet, entry), 1) << entry.toStdString();
    }
};

TEST_F(DrawingSheetsTest, TheBoundaryPlansDrawings) {
    BoundaryPlan();
    const QString zu1 = Pr().collPolygons.Item(S(":ЗУ1"))->OboznToCherteg();
    {
        SCOPED_TRACE("kind 0");
        const json j = Draw(0);
        ExpectDrawing(j, S("Чертеж земельных участков и их частей"),
                      {zu1 + S(" - обозначение земельного участка"), S("- характерная точка границы, сведения о которой позволяют")});
        EXPECT_EQ(Holding(j["paper"]["Чертеж"], S("Московская область, деревня Ивановка")), 1);
        EXPECT_EQ(Holding(j["paper"]["Чертеж"], S("Масштаб 1:1000")), 1);
    }
    {
        SCOPED_TRACE("kind 1");
        // The base point lies off the sheet at 1:2000 (the drawing says so): its sign is not listed.
        const json j = Draw(1);
        ExpectDrawing(j, S("Схема геодезических построений"),
                      {S("- направления геодезических построений при определении координат характерных точек")});
        EXPECT_EQ(Holding(j["paper"]["Чертеж"], S("пункт государственной геодезической сети")), 0);
    }
    {
        SCOPED_TRACE("kind 2");
        ExpectDrawing(Draw(2), S("Схема расположения земельных участков"), {S("- существующая часть границы")});
    }
    {
        SCOPED_TRACE("kind 6");
        ExpectDrawing(Draw(6), S("Схема расположения земельного участка или земельных участков на кадастровом плане территории"),
                      {S("- существующая часть границы")});
    }
    {
        SCOPED_TRACE("kind 6 with its tables");
        Servis::settings().blnACadExcel = true;
        const json j = Draw(6);
        ExpectDrawing(j, S("Схема расположения земельного участка или земельных участков на кадастровом плане территории"),
                      {S("- существующая часть границы")});
        int tables = 0;
        for (const json& e : j["paper"]["Чертеж"]) tables += e["type"] == "INSERT" && e["layer"] == "0" && e["block"].get<std::string>().starts_with("*U");
        EXPECT_EQ(tables, 1);
        Servis::settings().blnACadExcel = false;
    }
    {
        SCOPED_TRACE("kind 0 with callout sheets");
        // A part whose points lie 0.4 m apart, 0.4 mm at 1:1000: a callout sheet shows them.
        Contour(45, S("чзу2"), {{"11", {10, 60}}, {"12", {10.4, 60}}, {"13", {10.4, 60.4}}, {"14", {10, 60.4}}});
        Servis::PolygonsSort(true);
        Pr().blnVynoska = true;
        const json j = Draw(0);
        ExpectDrawing(j, S("Чертеж земельных участков и их частей"), {zu1 + S(" - обозначение земельного участка")});
        ASSERT_TRUE(j["paper"].contains("Выноска1"));
        const auto texts = Texts(j["paper"]["Выноска1"]);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(Plain(texts.front()), S("Чертеж земельных участков и их частей\nВыноска 1"));
        // The callout sheet frames the crowded place alone, on purpose: the sheet check passes it over.
        for (const cad::SheetFit& f : fits) EXPECT_FALSE(f.layout.startsWith(S("Выноска"))) << cad::FitText(fits).toStdString();
        Pr().blnVynoska = false;
    }
    {
        SCOPED_TRACE("kind 100");
        Servis::settings().blnACadExcel = true;
        const json j = Draw(100);
        for (const std::string layout : {"Учетка", "План"}) ExpectSheet(j["paper"][layout], layout);
        EXPECT_EQ(Plain(Texts(j["paper"]["Учетка"]).at(0)), S("Учетная карточка земельного участка ") + zu1);
        EXPECT_EQ(Plain(Texts(j["paper"]["План"]).at(0)), S("Чертеж земельного участка ") + zu1);
    }
}

TEST_F(DrawingSheetsTest, TheOtherDocumentsDrawingsOfItsContours) {
    BoundaryPlan();
    {
        SCOPED_TRACE("survey project, kind 3");
        Pr().bytProjectType = 2;
        ExpectDrawing(Draw(3), S("ПРОЕКТ МЕЖЕВАНИЯ ЗЕМЕЛЬНЫХ УЧАСТКОВ\nПроектный план"), {S("- вновь образованная часть границы")});
    }
    {
        SCOPED_TRACE("map-plan, kind 5");
        Pr().bytProjectType = 3;
        Pr().blnIsMapPlan = true;
        Pr().bytObjectKP = 4;
        Pr().strNameKP = S("Земельные участки :ЗУ1 и :ЗУ2");
        ExpectDrawing(Draw(5), S("КАРТА (ПЛАН)\nЗемельные участки :ЗУ1 и :ЗУ2\n(наименование объекта землеустройства)\n"
                                 "План границ объекта землеустройства"),
                      {S("- граница объекта землеустройства")});
        SCOPED_TRACE("its zone description");
        Pr().blnIsMapPlan = false;
        Pr().bytObjectKP = 0;
        ExpectDrawing(Draw(5), S("План границ объекта\nЗемельные участки :ЗУ1 и :ЗУ2"), {S("- граница объекта")});
    }
    {
        SCOPED_TRACE("complex works, kinds 20, 21, 40");
        Pr().bytProjectType = 4;
        ExpectDrawing(Draw(20), S("Схема границ земельных участков"),
                      {S("- вновь образованная или уточненная часть границы земельного участка")});
        ExpectDrawing(Draw(21), S("Схема геодезических построений"),
                      {S("- направления геодезических построений при определении координат характерных точек")});
        ExpectDrawing(Draw(40), S("Схема границ здания, сооружения, объекта незавершенного строительства на земельном участке"),
                      {S("- существующая часть границы земельного участка")});
    }
}

TEST_F(DrawingSheetsTest, TheTechnicalPlansDrawings) {
    TechnicalPlan();
    const QString legend = S("- характерная точка контура здания, сооружения, объекта незавершенного строительства");
    ExpectDrawing(Draw(0), S("ТЕХНИЧЕСКИЙ ПЛАН ЗДАНИЯ\nЧертеж контура здания"),
                  {legend, S("50:01:0101010:7 - кадастровый номер земельного участка")});
    ExpectDrawing(Draw(1), S("ТЕХНИЧЕСКИЙ ПЛАН ЗДАНИЯ\nСхема геодезических построений"),
                  {S("- направления геодезических построений при определении координат характерных точек")});
    // The parcel, without an account number, on the existing line: the legend names it there; the
    // recorded boundaries' sign is left out with nothing on its layer.
    const json scheme = Draw(2);
    ExpectDrawing(scheme, S("ТЕХНИЧЕСКИЙ ПЛАН ЗДАНИЯ\nСхема расположения здания на земельном участке"),
                  {S("- часть контура, образованного проекцией вновь образованного наземного конструктивного элемента "
                     "здания, сооружения, объекта незавершенного строительства"),
                   S("- существующая часть границы земельного участка; часть контура, образованного проекцией "
                     "существующего")});
    EXPECT_EQ(Holding(scheme["paper"]["Чертеж"], S("- граница земельного участка")), 0);
    // A floor plan that draws none of its legend's signs (no premises, no marks) has no legend.
    const json plan = Draw(4);
    ExpectDrawing(plan, S("ТЕХНИЧЕСКИЙ ПЛАН ЗДАНИЯ\nПлан этажа (части этажа), план здания (части здания)"), {});
    EXPECT_EQ(Holding(plan["paper"]["Чертеж"], S("Условные обозначения")), 0);
    EXPECT_EQ(Holding(plan["paper"]["Чертеж"], S("специальная метка")), 0);
}

// The scheme on the cadastral plan from a user's template that asks for the geodata and the
// coordinate tables: each length and coordinate with the decimals the text parts print, "11,60"
// beside "48,21" (a length of 11.6 m written as a general number read "11,6").
TEST_F(DrawingSheetsTest, TheSchemesGeodataTablesPrintTheTextPartsDecimals) {
    Particulars();
    tavCAD::SaveScale(500, 6, false);
    Contour(5, S(":ЗУ1"), {{"н1", {0, 0}}, {"н2", {11.6, 0}}, {"н3", {11.6, 48.21}}, {"н4", {0, 48.21}}});
    Servis::PolygonsSort(true);
    {
        // The shipped template with the two table tags in the drawing's column of the sheet.
        auto t = cad::CadDocument::Open(testing_support::SourceDir() + S("/data/ShemaKPT.dxf"));
        for (const auto& [tag, y] : {std::pair{S("GEO_DATA"), 200.0}, std::pair{S("UCHETKA_DATA"), 120.0}}) {
            const qsizetype i = dxf::AddMText(t->dxf(), S("0"), {tag, 210, y, 2.5, 100, 1, {}});
            t->MoveToPaperSpace(dxf::Document::Handle(t->dxf().records()[size_t(i)]), S("Чертеж"));
        }
        QFile::remove(home.file(S("ShemaKPT.dxf")));
        t->dxf().Save(home.file(S("ShemaKPT.dxf")));
    }
    // Two decimals as the setting gives by default, three when it asks for three.
    for (const int decimals : {2, 3}) {
        SCOPED_TRACE(decimals);
        Servis::settings().intOkruglCount = qint16(decimals);
        Servis::settings().blnACadExcel = true;
        const json j = Draw(6);
        Servis::settings().blnACadExcel = false;
        std::vector<QStringList> tables;  // the texts of the tag tables
        for (const json& e : j["paper"]["Чертеж"]) {
            if (e["type"] != "INSERT" || !e["block"].get<std::string>().starts_with("*U")) continue;
            QStringList texts;
            for (const json& t : e["block_texts"]) texts << QString::fromStdString(t.get<std::string>());
            if (texts.contains(S("Точка"))) tables.push_back(texts);
        }
        ASSERT_EQ(tables.size(), 2u);
        const QString zeros(decimals - 1, u'0');
        for (const QStringList& texts : tables) {
            EXPECT_EQ(texts.count(S("11,6") + zeros), 2) << texts.join(u' ').toStdString();
            EXPECT_EQ(texts.count(S("48,21") + zeros.mid(1)), 2) << texts.join(u' ').toStdString();
            // No number with other decimals.
            const QRegularExpression loose(S("^\\d+(,\\d{0,%1}|,\\d{%2,})?$").arg(decimals - 1).arg(decimals + 1));
            for (const QString& t : texts) EXPECT_FALSE(loose.match(t).hasMatch()) << t.toStdString();
        }
        EXPECT_TRUE(tables[0].contains(S("6011,6") + zeros) || tables[1].contains(S("6011,6") + zeros));
    }
    Servis::settings().intOkruglCount = 2;
}

// ---- What the sheets show of the drawing (ezdxf: the extents of model space's outlines and marks
// against the windows of the sheets' drawing viewports).

// The outlines (lines and polylines, the callout frames among them), point marks and point labels
// of model space outside each sheet's window (or cut by it), by sheet; the callout sheets (which show a crowded place) aside.
// A sheet that shows none of the contours is listed under "blank".
struct Shown {
    std::map<std::string, int> outside;
    std::set<std::string> blank;
    std::map<std::string, double> need;  // how many times the window must grow to hold them all
};
Shown WhatTheSheetsShow(const json& j) {
    Shown out;
    std::vector<std::array<double, 4>> boxes;
    std::vector<bool> frames;  // which of the boxes is a callout's frame
    for (const json& e : j["entities"]) {
        const std::string type = e["type"];
        frames.push_back(e["layer"] == "Vynoska");
        const bool label = type == "TEXT" && (e["layer"] == "Text" || e["layer"] == "Text2");  // a point's label
        if ((type == "LINE" || type == "LWPOLYLINE" || label) && e.contains("box") && !e["box"].is_null())
            boxes.push_back({e["box"][0], e["box"][1], e["box"][2], e["box"][3]});
        else if (type == "INSERT")
            boxes.push_back({e["insert"][0], e["insert"][1], e["insert"][0], e["insert"][1]});
        else
            frames.pop_back();
    }
    for (const auto& [layout, paper] : j["paper"].items()) {
        if (QString::fromStdString(layout).startsWith(S("Выноска"))) continue;
        for (const json& v : paper) {
            if (v["type"] != "VIEWPORT" || v["id"] == 1 || !v.contains("window")) continue;
            const double x0 = v["window"][0], y0 = v["window"][1], x1 = v["window"][2], y1 = v["window"][3];
            constexpr double kSlack = 1e-3;
            int outside = 0;
            bool any = false;
            double need = 0;
            const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            for (size_t i = 0; i < boxes.size(); ++i) {
                const auto& b = boxes[i];
                if (b[0] < x0 - kSlack || b[1] < y0 - kSlack || b[2] > x1 + kSlack || b[3] > y1 + kSlack) ++outside;
                any = any || (!frames[i] && b[0] <= x1 && b[2] >= x0 && b[1] <= y1 && b[3] >= y0);
                need = std::max({need, std::abs(b[0] - cx) / (cx - x0), std::abs(b[2] - cx) / (cx - x0),
                                 std::abs(b[1] - cy) / (cy - y0), std::abs(b[3] - cy) / (cy - y0)});
            }
            if (outside > 0) out.outside[layout] = outside;
            out.need[layout] = std::max(out.need[layout], need);
            if (!any && !boxes.empty()) out.blank.insert(layout);
        }
    }
    return out;
}

// A box of a sheet (x0, y0, x1, y1), by sheet.
using SheetBoxes = std::map<std::string, std::array<double, 4>>;

// The pasted tables (anonymous blocks on layer 0 of a sheet's paper space) against the sheet's frame
// (its largest polyline) and its drawing viewports, row by row (a table's rows are of one height;
// how many it has, the drawing said): by sheet, the rows that run past the frame or lie over a
// viewport. With `frames`, a sheet's frame is the box given, and each row stands where the table's
// lines across have it. A sheet whose table fits is not listed.
std::map<std::string, int> TableRowsCut(const json& j, const std::vector<cad::SheetFit>& fits, const SheetBoxes& frames = {}) {
    std::map<std::string, int> out;
    for (const auto& [layout, paper] : j["paper"].items()) {
        std::array<double, 4> frame{0, 0, 0, 0};
        std::vector<std::array<double, 4>> views;
        const auto given = frames.find(layout);
        if (given != frames.end()) frame = given->second;
        for (const json& e : paper) {
            if (e["type"] == "LWPOLYLINE" && e["points"].size() >= 3 && given == frames.end()) {
                std::array<double, 4> b{1e300, 1e300, -1e300, -1e300};
                for (const json& p : e["points"]) {
                    b = {std::min(b[0], p[0].get<double>()), std::min(b[1], p[1].get<double>()),
                         std::max(b[2], p[0].get<double>()), std::max(b[3], p[1].get<double>())};
                }
                if ((b[2] - b[0]) * (b[3] - b[1]) > (frame[2] - frame[0]) * (frame[3] - frame[1])) frame = b;
            } else if (e["type"] == "VIEWPORT" && e["id"] != 1) {
                views.push_back({e["box"][0], e["box"][1], e["box"][2], e["box"][3]});
            }
        }
        const std::string name = layout;
        const auto said = std::find_if(fits.begin(), fits.end(), [&name](const cad::SheetFit& f) { return f.layout.toStdString() == name; });
        for (const json& e : paper) {
            if (e["type"] != "INSERT" || e["layer"] != "0" || !e["block"].get<std::string>().starts_with("*U") || !e.contains("box") ||
                e.value("block_texts", json::array()).empty())
                continue;
            // The number of rows as the drawing counted them (a table said to fit is measured with
            // the rows its texts stand in).
            int rows = 0;
            if (said != fits.end() && !said->tables.empty()) rows = said->tables.front().rows;
            if (rows == 0) {
                std::set<long long> tops;
                for (const json& t : e["text_boxes"]) tops.insert(std::llround(t[3].get<double>() * 1000));
                rows = int(tops.size());
            }
            const double x0 = e["box"][0], y0 = e["box"][1], x1 = e["box"][2], y1 = e["box"][3];
            const double h = (y1 - y0) / std::max(rows, 1);
            std::vector<double> edges;
            if (!frames.empty()) edges = e.value("row_edges", std::vector<double>());
            if (edges.size() >= 2) rows = int(edges.size()) - 1;
            constexpr double kSlack = 1e-3;
            int cut = 0;
            for (int r = 0; r < rows; ++r) {
                const double top = edges.size() >= 2 ? edges[size_t(r)] : y1 - h * r;
                const double bottom = edges.size() >= 2 ? edges[size_t(r) + 1] : top - h;
                bool bad = x0 < frame[0] - kSlack || x1 > frame[2] + kSlack || bottom < frame[1] - kSlack || top > frame[3] + kSlack;
                for (const auto& v : views) bad = bad || (x0 < v[2] - kSlack && x1 > v[0] + kSlack && bottom < v[3] - kSlack && top > v[1] + kSlack);
                cut += bad;
            }
            if (cut > 0) out[layout] += cut;
        }
    }
    return out;
}

void ExpectTablesSaid(const json& j, const std::vector<cad::SheetFit>& fits, const std::string& what,
                      const SheetBoxes& frames = {});

// Every sheet shows all of its drawing, or the drawing said which sheet leaves which points out,
// and the smallest scale of the dialog's list at which they fit (the drawing made at `scale`); a
// blank sheet is a failure it said. Nothing said of a sheet that shows all.
void ExpectShownOrSaid(const json& j, const std::vector<cad::SheetFit>& fits, double scale, const std::string& what) {
    const Shown shown = WhatTheSheetsShow(j);
    for (const auto& [layout, n] : shown.outside) {
        const std::string& name = layout;  // clang before 16 lets no lambda capture a structured binding
        const auto f = std::find_if(fits.begin(), fits.end(),
                                    [&name](const cad::SheetFit& x) { return x.layout.toStdString() == name; });
        if (f == fits.end()) {
            ADD_FAILURE() << what << ": " << n << " outlines or marks outside «" << layout << "», not said";
            continue;
        }
        EXPECT_FALSE(f->outside.isEmpty() && f->unlabelled.empty() && f->outlines.isEmpty()) << what << " " << layout;
        qint32 fit = 0;
        for (const qint32 s : tavCAD::StandardScales()) {
            if (s >= scale * shown.need.at(layout) * (1 - 1e-9)) {
                fit = s;
                break;
            }
        }
        EXPECT_EQ(f->fitScale, fit) << what << " " << layout;
        EXPECT_EQ(f->blank, shown.blank.count(layout) > 0) << what << " " << layout;
        if (f->blank) {
            EXPECT_FALSE(f->contours.isEmpty()) << what << " " << layout;
        }
    }
    for (const cad::SheetFit& f : fits) {
        if (f.outside.isEmpty() && f.unlabelled.empty() && f.outlines.isEmpty()) continue;  // its tables alone
        EXPECT_TRUE(shown.outside.count(f.layout.toStdString())) << what << ": «" << f.layout.toStdString()
                                                                  << "» said to leave out " << f.outside.join(u',').toStdString();
    }
    // A point is named as the sheets label it: each name said is a text of the drawing.
    std::set<QString> labels;
    const auto label = [&labels](const json& e) {
        if (e["type"] != "TEXT") return;
        // Without the underline code and the label's spacing characters (as the file escapes them).
        static const QRegularExpression spacing(S("\\\\U\\+200[69]|[\\x{2006}\\x{2009}]|%%u"));
        labels.insert(QString::fromStdString(e["text"].get<std::string>()).remove(spacing));
    };
    for (const json& e : j["entities"]) label(e);
    for (const auto& [layout, paper] : j["paper"].items())
        for (const json& e : paper) label(e);
    for (const cad::SheetFit& f : fits)
        for (const QString& name : f.outside)
            EXPECT_TRUE(labels.count(name)) << what << ": «" << f.layout.toStdString() << "» names " << name.toStdString()
                                            << ", which no sheet prints";
    ExpectTablesSaid(j, fits, what);
}

// The tables: each sheet whose table does not fit is said, with as many rows as ezdxf finds past
// its frame (the largest polyline, or the box `frames` gives it).
void ExpectTablesSaid(const json& j, const std::vector<cad::SheetFit>& fits, const std::string& what, const SheetBoxes& frames) {
    const std::map<std::string, int> cut = TableRowsCut(j, fits, frames);
    for (const cad::SheetFit& f : fits) {
        int said = 0;
        for (const cad::TableCut& t : f.tables) said += t.cut;
        const auto it = cut.find(f.layout.toStdString());
        EXPECT_EQ(said, it == cut.end() ? 0 : it->second) << what << " " << f.layout.toStdString();
    }
    for (const auto& [layout, n] : cut) {
        const std::string& name = layout;
        EXPECT_TRUE(std::any_of(fits.begin(), fits.end(), [&name](const cad::SheetFit& f) {
            return f.layout.toStdString() == name && !f.tables.empty();
        })) << what << ": " << n << " rows of a table past «" << layout << "», not said";
    }
}

// A drawing kind and which of its dialog's boxes matter.
struct KindStates {
    quint8 type;
    quint8 kind;
    bool callouts;  // the dialog offers callout sheets
    bool tables;    // and the geodata tables matter
};

class DrawingSheetsShownTest : public DrawingSheetsTest {
protected:
    // Every kind centred on the selected contour (the main list's first row) and on all contours,
    // with and without callout sheets and tables where the dialog offers them; in each, every sign
    // of a legend stands for something its sheet draws.
    void ExpectEveryStateShownOrSaid(const std::vector<KindStates>& kinds) {
        Servis::startup().KonturRowSelected = [](qsizetype row) { return row == 0; };
        for (const KindStates& k : kinds) {
            Pr().bytProjectType = k.type;
            for (const char* centre : {"0", "1"}) {
                tavXML::SaveSettingXML(S("StartCAD"), S("CADcenter"), QString::fromLatin1(centre));
                for (const bool callouts : {false, true}) {
                    if (callouts && !k.callouts) continue;
                    for (const bool tables : {false, true}) {
                        if (tables && !k.tables) continue;
                        Pr().blnVynoska = callouts;
                        Servis::settings().blnACadExcel = tables;
                        const std::string what = "type " + std::to_string(k.type) + " kind " + std::to_string(k.kind) +
                                                 " centre " + centre + (callouts ? " callouts" : "") + (tables ? " tables" : "");
                        SCOPED_TRACE(what);
                        const json j = Draw(k.kind);
                        const double scale = k.type == 1 && k.kind == 4 ? double(Pr().lngAcadMashtabPlan)
                                                                        : Servis::GetMashtabCAD(k.kind == 100 ? 0 : k.kind) * 1000;
                        ExpectShownOrSaid(j, fits, scale, what);
                        for (const auto& [layout, paper] : j["paper"].items())
                            if (!QString::fromStdString(layout).startsWith(S("Выноска"))) ExpectLegendSignsDrawn(j, layout);
                    }
                }
            }
        }
        Pr().blnVynoska = false;
        Servis::settings().blnACadExcel = false;
        Servis::startup().KonturRowSelected = nullptr;
    }
};

TEST_F(DrawingSheetsShownTest, EveryDrawingOfTheBoundaryPlanShowsItsContoursOrSaysWhichAreOutside) {
    BoundaryPlan();
    ExpectEveryStateShownOrSaid({{0, 0, true, false}, {0, 1, false, false}, {0, 2, false, false}, {0, 6, false, true},
                                 {0, 100, false, true}, {2, 3, false, false}, {4, 20, true, false},
                                 {4, 21, false, false}, {4, 40, true, false}});
    Pr().bytProjectType = 3;
    Pr().blnIsMapPlan = true;
    Pr().bytObjectKP = 4;
    ExpectEveryStateShownOrSaid({{3, 5, true, false}});
}

TEST_F(DrawingSheetsShownTest, EveryDrawingOfTheTechnicalPlanShowsItsContoursOrSaysWhichAreOutside) {
    TechnicalPlan();
    ExpectEveryStateShownOrSaid({{1, 0, true, false}, {1, 1, false, false}, {1, 2, false, false}, {1, 4, false, false}});
}

// The boundary description's drawing is drawn in paper millimetres whatever the last drawing took:
// callout sheets left on by the drawing before frame its sheets on the parcel all the same, and at
// its scale the parcel fits both; the geodetic scheme, whose base point lies 1.2 km off, says it.
TEST_F(DrawingSheetsTest, TheBoundaryDescriptionsSheetsShowTheParcelAfterADrawingWithCallouts) {
    BoundaryPlan();
    Pr().blnVynoska = true;
    const json j = Draw(100);
    EXPECT_TRUE(Pr().blnVynoska);  // the project's choice is left as it was
    EXPECT_TRUE(fits.empty()) << cad::FitText(fits).toStdString();
    const Shown shown = WhatTheSheetsShow(j);
    EXPECT_TRUE(shown.outside.empty());
    for (const std::string layout : {"Учетка", "План"}) EXPECT_TRUE(j["paper"].contains(layout));
    Pr().blnVynoska = false;
    // No grid label cut at a sheet's edge ("51300" in half, a lone "0"): each lies wholly inside
    // every window it reaches into.
    int labels = 0;
    for (const json& e : j["entities"]) {
        if (e["type"] != "TEXT" || e["layer"] != "SetkaText") continue;
        ++labels;
        const double x0 = e["box"][0], y0 = e["box"][1], x1 = e["box"][2], y1 = e["box"][3];
        for (const std::string layout : {"Учетка", "План"}) {
            for (const json& v : j["paper"][layout]) {
                if (v["type"] != "VIEWPORT" || v["id"] == 1) continue;
                const double w0 = v["window"][0], w1 = v["window"][1], w2 = v["window"][2], w3 = v["window"][3];
                const bool touches = x0 < w2 && x1 > w0 && y0 < w3 && y1 > w1;
                const bool within = x0 >= w0 && x1 <= w2 && y0 >= w1 && y1 <= w3;
                EXPECT_TRUE(!touches || within) << layout << ": " << e["text"] << " cut at the edge";
            }
        }
    }
    EXPECT_GT(labels, 0);

    Draw(1);
    ASSERT_EQ(fits.size(), 1u) << cad::FitText(fits).toStdString();
    EXPECT_EQ(fits[0].layout, S("Чертеж"));
    EXPECT_FALSE(fits[0].blank);
    EXPECT_TRUE(fits[0].outside.contains(Pr().objIshPunkty->collIshPunkty.Item(1)->Label())) << fits[0].outside.join(u',').toStdString();
    // 1.2 km north of a sheet 188 mm high centred on the parcels: 1:25000 holds it.
    EXPECT_EQ(fits[0].fitScale, 25000);
}

// What the sheet check says of one sheet, on the boundary description's template: the viewport of
// «План» framed 1:2 on the origin (256 × 500 units), that of «Учетка» on it at 1:1.
TEST(SheetCheck, NamesWhatEachSheetLeavesOutAsTheSheetShowsIt) {
    auto doc = cad::CadDocument::Open(testing_support::SourceDir() + S("/data/Cherteg.dxf"));
    doc->ZoomCenter(doc->DrawingViewport(S("План")), {0, 0}, 500);
    doc->ZoomCenter(doc->DrawingViewport(S("Учетка")), {0, 0}, 90);
    const cad::LabelBox right{0, 0, 10, 2}, paper{0, 0, 2, 1};
    const std::vector<cad::DrawnMark> marks{
        {S(":ЗУ1"), S("н1"), {0, 0}},
        {S(":ЗУ1"), S("н2"), {120, 0}, right},          // its label runs past the window at 128
        {S(":ЗУ1"), S("н3"), {130, 0}},                 // outside
        {S(":ЗУ1"), S("н4"), {125, 0}, paper, true},    // a paper label: 4 units at 1:2, past 128
        {S(":ЗУ1"), S("н5"), {100, 0}, paper, true},    // shown whole
        {S("ЗУ2"), QString(), {0, 0}},                  // a contour the sheet labels not
        {S("ЗУ2"), QString(), {0, 260}},
        {S("ЗУ2"), QString(), {0, 270}},
        {S("рамка выноски 1"), QString(), {-130, 0}, std::nullopt, false, true},
        {S("рамка выноски 1"), QString(), {-100, 0}, std::nullopt, false, true},
    };
    const std::vector<cad::PastedTable> tables{
        {S("План"), 12, 72, 240, std::vector<double>(10, 3.2)},  // beside the viewport, inside the frame
        {S("План"), 12, 60, 20, std::vector<double>(6, 5)},      // down to -10: three rows below the frame at 5
        {S("Учетка"), 7, 50, 200, std::vector<double>(10, 5)},   // four rows over the viewport from 181 up
    };
    const auto fits = cad::CheckSheets(*doc, marks, 1000, tables);
    ASSERT_EQ(fits.size(), 2u) << cad::FitText(fits).toStdString();
    const cad::SheetFit& plan = fits[0].layout == S("План") ? fits[0] : fits[1];
    const cad::SheetFit& card = fits[0].layout == S("План") ? fits[1] : fits[0];
    EXPECT_EQ(plan.outside, (QStringList{S("н2"), S("н3"), S("н4")}));
    ASSERT_EQ(plan.unlabelled.size(), 1u);
    EXPECT_EQ(plan.unlabelled[0], (std::pair{S("ЗУ2"), 2}));
    EXPECT_EQ(plan.outlines, QStringList{S("рамка выноски 1")});
    EXPECT_FALSE(plan.blank);
    ASSERT_EQ(plan.tables.size(), 1u);
    EXPECT_EQ(plan.tables[0].cut, 3);
    EXPECT_TRUE(plan.tables[0].offSheet);
    EXPECT_FALSE(plan.tables[0].overDrawing);
    ASSERT_EQ(card.tables.size(), 1u);
    EXPECT_EQ(card.tables[0].cut, 4);
    EXPECT_TRUE(card.tables[0].overDrawing);
    const QString text = cad::FitText(fits);
    for (const QString& said :
         {S("На листе «План» за рамкой точки н2, н3, н4, 2 точки контура ЗУ2, рамка выноски 1; всё помещается в масштабе 1:"),
          S("; таблица координат выходит за рамку листа: не помещаются 3 из 6 строк"),
          S("таблица координат закрывает чертёж: не помещаются 4 из 10 строк")})
        EXPECT_TRUE(text.contains(said)) << text.toStdString();
    EXPECT_TRUE(cad::OutcomeText(S("a.dxf"), fits).startsWith(S("Чертёж сохранён: a.dxf. На листе"))) << text.toStdString();

    // A sheet whose points all show and whose table fits is not named.
    const auto fine = cad::CheckSheets(*doc, {marks[0]}, 1000, {tables[0]});
    EXPECT_TRUE(fine.empty()) << cad::FitText(fine).toStdString();

    // A label the window cuts counts for the scale offered: on «План» н2 stands inside, its label
    // reaches 130 of the window's 128, so 1:1000 still cuts it and 1:2000 is the first of the list
    // to hold it.
    const auto label = cad::CheckSheets(*doc, {marks[0], marks[1]}, 1000);
    const auto labelPlan = std::find_if(label.begin(), label.end(), [](const cad::SheetFit& f) { return f.layout == S("План"); });
    ASSERT_NE(labelPlan, label.end()) << cad::FitText(label).toStdString();
    EXPECT_EQ(labelPlan->outside, QStringList{S("н2")});
    EXPECT_EQ(labelPlan->fitScale, 2000) << cad::FitText(label).toStdString();

    // A table past each edge of the frame (5…205 × 5…292), clear of the viewport (75…203 × 20…270),
    // is said with the rows past it; the same with a boxed stamp drawn inside the frame, which is
    // no frame of the sheet.
    const struct {
        const char* edge;
        cad::PastedTable table;
        int cut;
    } edges[] = {
        {"right", {S("План"), 150, 230, 19, {3, 3}}, 2},
        {"left", {S("План"), 0, 60, 250, {3, 3, 3}}, 3},
        {"top", {S("План"), 12, 60, 300, {5, 5, 5}}, 2},
        {"bottom", {S("План"), 12, 60, 12, {3, 3, 3}}, 1},
        {"none", tables[0], 0},
    };
    for (const bool stamp : {false, true}) {
        if (stamp) {
            const QByteArray box = dxf::Document::Handle(doc->dxf().records()[size_t(
                dxf::AddLwPolyline(doc->dxf(), S("0"), {{120, 6}, {200, 6}, {200, 18}, {120, 18}}, true))]);
            doc->MoveToPaperSpace(box, S("План"));
        }
        for (const auto& e : edges) {
            SCOPED_TRACE(std::string(e.edge) + (stamp ? ", a boxed stamp inside the frame" : ""));
            const auto fits = cad::CheckSheets(*doc, {marks[0]}, 1000, {e.table});
            if (e.cut == 0) {
                EXPECT_TRUE(fits.empty()) << cad::FitText(fits).toStdString();
                continue;
            }
            ASSERT_EQ(fits.size(), 1u) << cad::FitText(fits).toStdString();
            ASSERT_EQ(fits[0].tables.size(), 1u);
            EXPECT_EQ(fits[0].tables[0].cut, e.cut);
            EXPECT_TRUE(fits[0].tables[0].offSheet);
            EXPECT_FALSE(fits[0].tables[0].overDrawing);
        }
    }

    // A callout sheet, whose points are not judged, has its tables judged all the same; and a
    // sheet of two drawing viewports (the abris) says its table once.
    doc->CopyLayout(S("План"), S("Выноска1"));
    const auto callout = cad::CheckSheets(*doc, {marks[0]}, 1000, {{S("Выноска1"), 12, 60, 20, std::vector<double>(6, 5)}});
    ASSERT_EQ(callout.size(), 1u) << cad::FitText(callout).toStdString();
    EXPECT_EQ(callout[0].layout, S("Выноска1"));
    ASSERT_EQ(callout[0].tables.size(), 1u);
    EXPECT_EQ(callout[0].tables[0].cut, 3);
    EXPECT_TRUE(callout[0].tables[0].offSheet);
    auto abris = cad::CadDocument::Open(testing_support::SourceDir() + S("/data/Templates/Graphic/Abris.dxf"));
    ASSERT_EQ(abris->DrawingViewports(S("Абрис")).size(), 2u);
    const auto twice = cad::CheckSheets(*abris, {}, 0, {{S("Абрис"), 30, 90, 250, std::vector<double>(10, 5)}});
    int said = 0;
    for (const cad::SheetFit& f : twice) said += int(f.tables.size());
    EXPECT_EQ(said, 1) << cad::FitText(twice).toStdString();
}

// A parcel of n new points н1… on a circle of the radius about the centre (metres from kX, kY).
Pol RingParcel(const QString& name, int n, double north, double east, double radius) {
    auto c = std::make_shared<tavPolygon>();
    c->TipPod = 5;
    c->Name = name;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        c->AddTochka(QString::number(i + 1), kX + north + radius * std::cos(a), kY + east + radius * std::sin(a), true);
    }
    c->KalkMaxMin(true);
    Pr().collPolygons.Add(c, name);
    return c;
}

// The geodata tables of the boundary description and of the scheme on the cadastral plan, pasted at
// their fixed places, for parcels of 13 to 60 points: wherever one runs past its sheet's frame or
// over a viewport, the drawing says which sheet and how many rows, as ezdxf measures them.
TEST_F(DrawingSheetsShownTest, AGeodataTableOverTheDrawingOrOffTheSheetIsSaid) {
    Particulars();
    for (quint8 kind : {0, 6}) tavCAD::SaveScale(1000, kind, false);
    Servis::settings().blnACadExcel = true;
    struct Case {
        int points, parcels;
        bool plan, card, scheme;  // whether «План», «Учетка» and the scheme's sheet are said
    };
    const Case cases[] = {{13, 1, false, false, false}, {30, 1, false, true, true}, {40, 1, true, true, true},
                          {60, 1, true, true, true}, {60, 2, true, true, true}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.points) + " points × " + std::to_string(c.parcels);
        SCOPED_TRACE(what);
        Pr().collPolygons.Clear();
        for (int p = 0; p < c.parcels; ++p) Zones(RingParcel(S(":ЗУ%1").arg(p + 1), c.points, 0, 70.0 * p, 30), {1});
        Servis::PolygonsSort(true);
        const auto said = [this](const char* layout) {
            const auto f = std::find_if(fits.begin(), fits.end(),
                                        [layout](const cad::SheetFit& x) { return x.layout == QString::fromUtf8(layout); });
            return f != fits.end() && !f->tables.empty();
        };
        json j = Draw(100);
        ExpectShownOrSaid(j, fits, 1000, what + " kind 100");
        EXPECT_EQ(said("План"), c.plan);
        EXPECT_EQ(said("Учетка"), c.card);
        if (c.plan) {
            EXPECT_TRUE(cad::FitText(fits).contains(S("На листе «План» таблица координат выходит за рамку листа: не помещаются ")))
                << cad::FitText(fits).toStdString();
        }
        j = Draw(6);
        ExpectShownOrSaid(j, fits, 1000, what + " kind 6");
        EXPECT_EQ(said("Чертеж"), c.scheme) << cad::FitText(fits).toStdString();
    }
    Servis::settings().blnACadExcel = false;
}

// The sheet check takes as a sheet's frame what the sheet draws as its frame, whatever draws it:
// users' templates draw it as a light polyline, four lines, an old-style polyline or a frame block
// inserted turned and scaled, each with a stamp boxed inside it. Over one template drawn each way
// (ezdxf redraws the frame and reads back where it stands), a 40-point parcel's tables - the table
// at a tag near the foot of the boundary plan's drawing, the boundary description's tables - are
// said of the same sheets with the same rows, as ezdxf measures them for the light polyline.
TEST_F(DrawingSheetsShownTest, TheSheetCheckTakesTheFrameWhateverDrawsIt) {
    Particulars();
    tavCAD::SaveScale(1000, 0, false);
    Servis::settings().blnACadExcel = true;
    Zones(RingParcel(S(":ЗУ1"), 40, 0, 0, 30), {1});
    Servis::PolygonsSort(true);
    // The templates' folder of this user, the boundary plan's drawing and the description's to be
    // written into it.
    const QString data = testing_support::SourceDir() + S("/data/");
    ASSERT_TRUE(QFile::remove(home.file(S("Templates"))));
    for (const char* sub : {"Graphic", "Annotation"}) {
        const QString folder = S("Templates/") + QLatin1String(sub) + u'/';
        ASSERT_TRUE(QDir().mkpath(home.file(folder)));
        for (const QString& f : QDir(data + folder).entryList(QDir::Files)) QFile::link(data + folder + f, home.file(folder + f));
    }
    struct Sheet {
        quint8 kind;
        const char* source;  // under data/
        const char* file;    // under the user's folder
        QStringList tag;     // sheet, tag, its top-left corner
        QStringList said;    // the sheets whose tables are said
    };
    const Sheet sheets[] = {
        {0, "Templates/Graphic/ChertegMP.dxf", "Templates/Graphic/ChertegMP.dxf", {S("Чертеж"), S("COORDINATES"), S("22"), S("88")},
         {S("Чертеж")}},
        {100, "Cherteg.dxf", "Cherteg.dxf", {}, {S("План"), S("Учетка")}},
    };
    // What the check says of the sheets, sheet by sheet.
    const auto summary = [this] {
        std::vector<std::string> out;
        for (const cad::SheetFit& f : fits) {
            std::string line = f.layout.toStdString() + (f.blank ? " blank" : "") + " outside " +
                               std::to_string(f.outside.size() + f.unlabelled.size() + f.outlines.size());
            for (const cad::TableCut& t : f.tables)
                line += " table " + std::to_string(t.cut) + "/" + std::to_string(t.rows) + (t.offSheet ? " off" : "") +
                        (t.overDrawing ? " over" : "");
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    std::map<int, std::vector<std::string>> first;
    std::map<int, json> frames;
    for (const char* how : {"lwpolyline", "lines", "polyline2d", "block"}) {
        for (const Sheet& sheet : sheets) {
            const std::string what = std::string(how) + " kind " + std::to_string(sheet.kind);
            SCOPED_TRACE(what);
            const QString file = home.file(QString::fromUtf8(sheet.file));
            QFile::remove(file);
            const json redrawn = json::parse(
                cad_test::RunOracle(QStringList{S("reframe"), data + QString::fromUtf8(sheet.source), file, QString::fromLatin1(how)} + sheet.tag)
                    .toStdString());
            // Each way draws the frame where the light polyline stood.
            if (!frames.count(sheet.kind)) frames[sheet.kind] = redrawn;
            for (const auto& [layout, box] : redrawn.items())
                for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(box[k].get<double>(), frames[sheet.kind][layout][k].get<double>(), 1e-6) << layout;
            const json j = Draw(sheet.kind);
            // With VEMORA_KEEP_DRAWINGS set, each way's drawing is kept there (to look at).
            if (const QString keep = qEnvironmentVariable("VEMORA_KEEP_DRAWINGS"); !keep.isEmpty()) {
                const QString kept = keep + S("/frame-%1-kind%2.dxf").arg(QString::fromLatin1(how)).arg(sheet.kind);
                QFile::remove(kept);
                QFile::copy(drawn, kept);
            }
            std::set<QString> said;
            for (const cad::SheetFit& f : fits)
                if (!f.tables.empty()) said.insert(f.layout);
            EXPECT_EQ(said, std::set<QString>(sheet.said.begin(), sheet.said.end())) << cad::FitText(fits).toStdString();
            if (!first.count(sheet.kind)) {
                ExpectShownOrSaid(j, fits, 1000, what);
                first[sheet.kind] = summary();
            } else {
                EXPECT_EQ(summary(), first[sheet.kind]) << cad::FitText(fits).toStdString();
            }
        }
    }
    Servis::settings().blnACadExcel = false;
}

// A coordinate table pasted at a template's tag is checked as the tables the drawing places are: a
// user's template with the tag at the foot of «План» (the boundary description) and over the
// scheme's viewport (the scheme on the cadastral plan) says the sheet and the rows that do not fit,
// as ezdxf finds the table placed; and a tag at the foot of the callout sheet (a boundary plan's
// drawing with two callouts) says each callout sheet, the second copied after the sheets were filled.
TEST_F(DrawingSheetsTest, ATableAtATemplatesTagOffTheSheetOrOverTheDrawingIsSaid) {
    BoundaryPlan();
    Servis::settings().blnACadExcel = true;
    struct Case {
        quint8 kind;
        const char* file;
        const char* layout;  // of the template
        const char* sheet;   // of the drawing
        const char* tag;
        double x, y;  // the tag's top-left corner
        int fitting;  // the rows from the top that fit
        bool off, over;
        const char* said;
        bool callouts = false;
    };
    // «План»: the frame's foot at 5; the header (6 mm) and two rows of 3.5 mm fit above it; the
    // same on the callout sheet. The scheme: the viewport from 62.1 to 266.1 under the whole table.
    const Case cases[] = {
        {100, "Cherteg.dxf", "План", "План", "COORDINATES", 12, 20, 3, true, false, "выходит за рамку листа"},
        {6, "ShemaKPT.dxf", "Чертеж", "Чертеж", "GEO_DATA", 210, 200, 0, false, true, "закрывает чертёж"},
        {0, "Templates/Annotation/ChertegMP.dxf", "Выноска", "Выноска1", "COORDINATES", 25, 20, 3, true, false,
         "выходит за рамку листа", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const QString file = QString::fromLatin1(c.file), layout = QString::fromUtf8(c.sheet);
        auto tpl = cad::CadDocument::Open(testing_support::SourceDir() + S("/data/") + file);
        const QByteArray tag = dxf::Document::Handle(tpl->dxf().records()[size_t(
            dxf::AddMText(tpl->dxf(), S("0"), {QString::fromLatin1(c.tag), c.x, c.y, 2.5, 100, 1, {}}))]);
        tpl->MoveToPaperSpace(tag, QString::fromUtf8(c.layout));
        if (file.startsWith(S("Templates/"))) OwnTemplateFolder();
        QFile::remove(home.file(file));
        tpl->dxf().Save(home.file(file));
        if (c.callouts) {
            // Two parts whose points lie 0.4 m apart, far from each other: a callout sheet shows each.
            Contour(45, S("чзу2"), {{"11", {10, 60}}, {"12", {10.4, 60}}, {"13", {10.4, 60.4}}, {"14", {10, 60.4}}});
            Contour(45, S("чзу3"), {{"21", {50, 110}}, {"22", {50.4, 110}}, {"23", {50.4, 110.4}}, {"24", {50, 110.4}}});
            Servis::PolygonsSort(true);
            Pr().blnVynoska = true;
        }
        const json j = Draw(c.kind);
        Pr().blnVynoska = false;
        QStringList sheets{layout};
        if (c.callouts) sheets << S("Выноска2");
        for (const QString& sheet : sheets) {
            SCOPED_TRACE(sheet.toStdString());
            const std::string paper = sheet.toStdString();
            const auto f = std::find_if(fits.begin(), fits.end(), [&](const cad::SheetFit& x) { return x.layout == sheet; });
            ASSERT_NE(f, fits.end()) << cad::FitText(fits).toStdString();
            ASSERT_EQ(f->tables.size(), 1u) << cad::FitText(fits).toStdString();
            const cad::TableCut& t = f->tables[0];
            EXPECT_GT(t.rows, c.fitting + (c.callouts ? 0 : 3));
            EXPECT_EQ(t.cut, t.rows - c.fitting);
            EXPECT_EQ(t.offSheet, c.off);
            EXPECT_EQ(t.overDrawing, c.over);
            const QString text = cad::FitText(fits);
            EXPECT_TRUE(text.contains(S("На листе «") + sheet + S("» таблица координат ") + QString::fromUtf8(c.said) +
                                      S(": не помещаются %1 из %2 строк").arg(t.cut).arg(t.rows)))
                << text.toStdString();
            // The table as placed: its top-left corner at the tag, past the frame's foot or over the
            // viewport.
            const json* table = nullptr;
            for (const json& e : j["paper"][paper])
                if (e["type"] == "INSERT" && e["block"].get<std::string>().starts_with("*U") && e["insert"][0] == c.x &&
                    e["insert"][1] == c.y)
                    table = &e;
            ASSERT_NE(table, nullptr);
            const double x0 = (*table)["box"][0], y0 = (*table)["box"][1], x1 = (*table)["box"][2], y1 = (*table)["box"][3];
            EXPECT_NEAR(y1, c.y, 1e-6);
            if (c.off) {
                EXPECT_LT(y0, 5);
            }
            for (const json& v : j["paper"][paper]) {
                if (v["type"] != "VIEWPORT" || v["id"] == 1) continue;
                const bool over = x0 < v["box"][2] && x1 > v["box"][0] && y0 < v["box"][3] && y1 > v["box"][1];
                EXPECT_EQ(over, c.over);
            }
        }
    }
    Servis::settings().blnACadExcel = false;
}

// The sheet check finds a sheet's frame in every form users' templates draw it, or says what it
// measured the tables against: over the boundary description's template redrawn each way by ezdxf,
// with a coordinate table at a tag 3 mm past the frame's left edge (clear of the viewport), each
// sheet's frame is where ezdxf reads it back and the rows said past it or over the drawing are
// those ezdxf counts; an ornament of a million nested lines in the frame's corner is passed over.
// A frame drawn in model space is no frame of the sheet, and past such an ornament across the
// drawing the search is not made: those sheets are measured against their paper, which the outcome
// says.
TEST_F(DrawingSheetsTest, TheSheetCheckFindsTheFrameInEveryFormOrSaysWhatItMeasured) {
    Particulars();
    Servis::settings().blnACadExcel = true;
    Zones(RingParcel(S(":ЗУ1"), 40, 0, 0, 30), {1});
    Servis::PolygonsSort(true);
    const QString file = home.file(S("Cherteg.dxf"));
    const struct {
        const char* form;
        double slack;  // how near ezdxf's box the frame found lies
    } forms[] = {{"nested", 1e-6},    {"anonymous", 1e-6}, {"spline", 0.05},   {"model", 0},
                 {"overshoot", 1e-6}, {"trim", 1e-6},      {"mirrored", 1e-6}, {"ornament", 1e-6},
                 {"ornament-over-drawing", 0}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        QFile::remove(file);
        const json sheets = json::parse(cad_test::RunOracle({S("frameform"), testing_support::SourceDir() + S("/data/Cherteg.dxf"), file,
                                                              QString::fromLatin1(f.form), S("План"), S("COORDINATES"), S("2"),
                                                              S("150"), S("2")})
                                            .toStdString());
        const json j = Draw(100);
        ASSERT_FALSE(drawn.isEmpty());
        const auto doc = cad::CadDocument::Open(drawn);
        // The tables' blocks (those that hold texts) are no frame.
        QSet<QByteArray> tables;
        for (const auto& [layout, paper] : j["paper"].items())
            for (const json& e : paper)
                if (e["type"] == "INSERT" && !e.value("block_texts", json::array()).empty())
                    tables.insert(QByteArray::fromStdString(e["block"].get<std::string>()));
        const QString text = cad::FitText(fits);
        SheetBoxes measured;
        for (const auto& [layout, sheet] : sheets.items()) {
            SCOPED_TRACE(layout);
            const QString name = QString::fromStdString(layout);
            const cad::FrameFound found = cad::FindSheetFrame(*doc, name, tables);
            // The search places no more than its bound and the inserts of one block past it.
            EXPECT_LE(found.placed, cad::kFrameSearchEntities + 10);
            EXPECT_EQ(found.searched, sheet["searched"].get<bool>());
            const bool framed = found.searched && !sheet["frame"].is_null();
            if (found.box.has_value() != framed) {
                ADD_FAILURE() << (framed ? "no frame found" : "a frame found where the sheet draws none");
                continue;
            }
            const json& box = framed ? sheet["frame"] : sheet["paper"];
            measured[layout] = {box[0], box[1], box[2], box[3]};
            const auto fit = std::find_if(fits.begin(), fits.end(), [&name](const cad::SheetFit& x) { return x.layout == name; });
            if (framed) {
                for (size_t k = 0; k < 4; ++k) EXPECT_NEAR((*found.box)[k], box[k].get<double>(), f.slack) << k;
                if (fit != fits.end()) {
                    EXPECT_EQ(fit->measure, cad::Measure::Frame) << text.toStdString();
                }
                continue;
            }
            if (fit == fits.end()) {
                ADD_FAILURE() << "nothing said of the sheet: " << text.toStdString();
                continue;
            }
            EXPECT_EQ(fit->measure, found.searched ? cad::Measure::Paper : cad::Measure::PaperUnsearched);
            EXPECT_TRUE(text.contains(S("На листе «") + name)) << text.toStdString();
            EXPECT_TRUE(text.contains(found.searched ? S("рамка листа не найдена: таблицы координат проверены по краю бумаги")
                                                     : S("рамка листа не искалась: в листе и его блоках больше 250000 объектов")))
                << text.toStdString();
        }
        ExpectTablesSaid(j, fits, f.form, measured);
        // The tag's table is said past the frame's left edge wherever the frame is found.
        const bool framed = !sheets["План"]["frame"].is_null() && sheets["План"]["searched"].get<bool>();
        EXPECT_EQ(text.contains(S("таблица координат выходит за рамку листа")), framed) << text.toStdString();
    }
    Servis::settings().blnACadExcel = false;
}

// Closing the legend moves the legend alone: on a user's template whose legend stands in a column
// of the sheet, with a stamp of lines beside it and a coordinate table's tag level with its
// heading, the rows of what the drawing has not go and the legend closes up, while every line and
// text of the stamp stays where the template has it, the table stands at its tag, and the rows of
// the table said past the frame are those ezdxf counts on the sheet as written.
TEST_F(DrawingSheetsTest, ClosingTheLegendMovesTheLegendAlone) {
    Particulars();
    tavCAD::SaveScale(1000, 0, false);
    Servis::settings().blnACadExcel = true;
    Zones(RingParcel(S(":ЗУ1"), 40, 0, 0, 30), {1});
    Servis::PolygonsSort(true);
    OwnTemplateFolder();
    const QString file = home.file(S("Templates/Graphic/ChertegMP.dxf"));
    ASSERT_TRUE(QFile::remove(file));
    const json stamp = json::parse(cad_test::RunOracle({S("legendstamp"), file}).toStdString());
    const json j = Draw(0);
    Servis::settings().blnACadExcel = false;
    const json& sheet = j["paper"]["Чертеж"];
    // Rows went (no part, no ceasing parcel) and the legend came down.
    EXPECT_EQ(Holding(sheet, S("обозначение части земельного участка")), 0);
    ExpectLegend(sheet, "Чертеж");
    const double tagY = stamp["tag"][1];
    for (const json& e : Texts(sheet)) {
        if (Plain(e) == S("Условные обозначения:")) {
            EXPECT_LT(e["insert"][1].get<double>(), tagY - 3);
        }
    }
    // The stamp as the template has it.
    const auto same = [](const json& a, const json& b) {
        return std::abs(a[0].get<double>() - b[0].get<double>()) < 1e-9 && std::abs(a[1].get<double>() - b[1].get<double>()) < 1e-9;
    };
    ASSERT_EQ(stamp["lines"].size(), 8u);
    for (const json& l : stamp["lines"]) {
        int found = 0;
        for (const json& e : sheet) found += e["type"] == "LINE" && same(e["start"], l[0]) && same(e["end"], l[1]);
        EXPECT_EQ(found, 1) << l;
    }
    ASSERT_EQ(stamp["texts"].size(), 4u);
    for (const json& t : stamp["texts"]) {
        int found = 0;
        for (const json& e : Texts(sheet))
            found += Plain(e).toStdString() == t[0].get<std::string>() && same(e["insert"], json::array({t[1], t[2]}));
        EXPECT_EQ(found, 1) << t;
    }
    // The table at its tag, said with the rows ezdxf finds past the frame (20, 5, 205, 292).
    int tables = 0;
    for (const json& e : sheet)
        tables += e["type"] == "INSERT" && e["block"].get<std::string>().starts_with("*U") && same(e["insert"], stamp["tag"]);
    EXPECT_EQ(tables, 1);
    ExpectTablesSaid(j, fits, "kind 0", {{"Чертеж", {20, 5, 205, 292}}});
    EXPECT_TRUE(cad::FitText(fits).contains(S("На листе «Чертеж» таблица координат выходит за рамку листа")))
        << cad::FitText(fits).toStdString();
}

// A callout's frame on the main sheet marks exactly the window its callout sheet shows (ezdxf: the
// frame's extents against the callout viewport's window), in a boundary plan and a technical plan.
TEST_F(DrawingSheetsTest, ACalloutsFrameMarksTheWindowOfItsSheet) {
    for (const quint8 type : {0, 1}) {
        SCOPED_TRACE(int(type));
        Pr().collPolygons.Clear();
        if (type == 0) {
            BoundaryPlan();
            Contour(45, S("чзу2"), {{"11", {10, 60}}, {"12", {10.4, 60}}, {"13", {10.4, 60.4}}, {"14", {10, 60.4}}});
        } else {
            TechnicalPlan();
            const Pol porch = Contour(40, S(":ОКС2"), {{"н11", {30, 5}}, {"н12", {30.3, 5}}, {"н13", {30.3, 5.3}}, {"н14", {30, 5.3}}});
            porch->TreeLevel = 0;
        }
        Servis::PolygonsSort(true);
        Pr().blnVynoska = true;
        const json j = Draw(0);
        Pr().blnVynoska = false;
        std::vector<std::array<double, 4>> frames;
        for (const json& e : j["entities"])
            if (e["type"] == "LWPOLYLINE" && e["layer"] == "Vynoska") frames.push_back({e["box"][0], e["box"][1], e["box"][2], e["box"][3]});
        std::vector<std::array<double, 4>> windows;
        for (int i = 1; j["paper"].contains("Выноска" + std::to_string(i)); ++i)
            for (const json& v : j["paper"]["Выноска" + std::to_string(i)])
                if (v["type"] == "VIEWPORT" && v["id"] != 1) {
                    windows.push_back({v["window"][0], v["window"][1], v["window"][2], v["window"][3]});
                    // The callouts' numbers, sized for the main sheet, stay off the callout sheets.
                    EXPECT_TRUE(std::find(v["frozen"].begin(), v["frozen"].end(), "VynoskaText") != v["frozen"].end()) << v["frozen"];
                }
        ASSERT_FALSE(frames.empty());
        ASSERT_EQ(frames.size(), windows.size());
        // The sheet check takes every frame's corners, as it takes a contour's points.
        int corners = 0;
        for (const cad::DrawnMark& m : ChertegMPcad::state().marks) corners += m.outline;
        EXPECT_EQ(corners, 4 * int(frames.size()));
        for (size_t i = 0; i < frames.size(); ++i)
            for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(frames[i][k], windows[i][k], 1e-6) << i << " " << k;
    }
}

// A sheet that labels no points names the contours with how many of their points are outside: the
// location scheme at 1:200 labels none.
TEST_F(DrawingSheetsTest, ASheetWithoutPointLabelsNamesItsContours) {
    BoundaryPlan();
    tavCAD::SaveScale(200, 2, false);
    Draw(2);
    ASSERT_FALSE(fits.empty());
    for (const cad::SheetFit& f : fits) {
        EXPECT_TRUE(f.outside.isEmpty()) << f.outside.join(u',').toStdString();
        EXPECT_FALSE(f.unlabelled.empty());
    }
    EXPECT_TRUE(cad::FitText(fits).contains(S(" точки контура :ЗУ2")) || cad::FitText(fits).contains(S(" точек контура :ЗУ2")))
        << cad::FitText(fits).toStdString();
}

// The sheet check names a contour as the sheet prints it: a blank sheet (centred on a contour a
// kilometre off that the drawing leaves out) lists the parcels by the designations the drawing
// writes beside them, an inner contour by its parcel's, never by the names the project keeps.
TEST_F(DrawingSheetsTest, TheSheetCheckNamesContoursAsTheSheetPrintsThem) {
    BoundaryPlan();
    const Pol far = Contour(5, S(":ЗУ9"), {{"н91", {1000, 1000}}, {"н92", {1010, 1000}}, {"н93", {1010, 1010}}});
    far->ToDoc = false;
    Servis::PolygonsSort(true);
    qsizetype row = 0;
    while (row < Pr().collPolygons.Count() && Pr().collPolygons.Item(row + 1) != far) ++row;
    tavXML::SaveSettingXML(S("StartCAD"), S("CADcenter"), S("0"));
    Servis::startup().KonturRowSelected = [row](qsizetype r) { return r == row; };
    const json j = Draw(0);
    Servis::startup().KonturRowSelected = nullptr;
    ASSERT_TRUE(cad::AnyBlank(fits)) << cad::FitText(fits).toStdString();
    std::set<QString> printed;
    for (const json& e : j["entities"])
        if (e["type"] == "TEXT") printed.insert(QString::fromStdString(e["text"].get<std::string>()).remove(S("%%u")));
    for (const cad::SheetFit& f : fits) {
        if (!f.blank) continue;
        EXPECT_TRUE(f.contours.contains(S(":10"))) << f.contours.join(u',').toStdString();
        for (const QString& name : f.contours) {
            if (name == S("Ход 1")) continue;  // a traverse: the sheet writes no designation beside it
            EXPECT_TRUE(printed.count(name)) << name.toStdString() << ", which the sheet does not print";
        }
        EXPECT_FALSE(f.contours.contains(S(":ЗУ1(1)")));
        EXPECT_FALSE(f.contours.contains(S("50:01:0101010:10")));
    }
}

// A legend lists what the project has: without parts and without a ceasing parcel no row is
// left with nothing before its dash, and the rows above close up (no row further than the room the
// templates keep from the next).
TEST_F(DrawingSheetsTest, ALegendRowWithoutItsDesignationIsLeftOut) {
    Particulars();
    tavCAD::SaveScale(1000, 0, false);
    Contour(5, S(":ЗУ1"), {{"н1", {0, 0}}, {"н2", {60, 0}}, {"н3", {60, 80}}, {"н4", {0, 80}}});
    Servis::PolygonsSort(true);
    const json j = Draw(0);
    const json& sheet = j["paper"]["Чертеж"];
    ExpectDrawing(j, S("Чертеж земельных участков и их частей"), {});
    ExpectLegend(sheet, "Чертеж");
    std::vector<std::pair<double, double>> rows;  // (top, bottom) of the legend's texts
    double heading = 0;
    for (const json& e : Texts(sheet)) {
        EXPECT_FALSE(Plain(e).startsWith(S(" - ")) || Plain(e).startsWith(S("- обозначение"))) << Plain(e).toStdString();
        if (Plain(e) == S("Условные обозначения:")) heading = e["box"][1];
    }
    EXPECT_EQ(Holding(sheet, S("обозначение части земельного участка")), 0);
    EXPECT_EQ(Holding(sheet, S("прекращающего существование")), 0);
    EXPECT_EQ(Holding(sheet, S("обозначение характерной точки границы")), 1);
    for (const json& e : Texts(sheet))
        if (e["box"][3].get<double>() <= heading + 1e-6) rows.push_back({e["box"][3], e["box"][1]});
    std::sort(rows.begin(), rows.end(), std::greater<>());
    ASSERT_GE(rows.size(), 3u);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const double room = rows[i].second - rows[i + 1].first;
        EXPECT_GT(room, 0) << i;
        EXPECT_LT(room, 3.2) << i;
    }
}

// A legend lists the signs its sheet draws, each with its sign: the quarter's boundary once a quarter
// is drawn, the base point once the scale brings it onto the sheet; otherwise neither row nor sign.
TEST_F(DrawingSheetsTest, ALegendListsOnlyTheSignsItsSheetDraws) {
    BoundaryPlan();
    const QString quarter = S("граница кадастрового деления");
    const auto lines = [](const json& j, const char* layer) {
        int n = 0;
        for (const json& e : j["paper"]["Чертеж"]) n += e["type"] == "LINE" && e["layer"] == layer;
        return n;
    };
    json j = Draw(2);
    EXPECT_EQ(Holding(j["paper"]["Чертеж"], quarter), 0);
    EXPECT_EQ(lines(j, "Kvartal"), 0);
    ExpectLegend(j["paper"]["Чертеж"], "Чертеж");
    Contour(0, S("50:01:0101010"), {{"к1", {-40, -40}}, {"к2", {120, -40}}, {"к3", {120, 170}}, {"к4", {-40, 170}}});
    Servis::PolygonsSort(true);
    j = Draw(2);
    ExpectDrawing(j, S("Схема расположения земельных участков"), {S("- ") + quarter});
    EXPECT_EQ(lines(j, "Kvartal"), 1);
    // The quarter's layer frozen in the sheet's viewport (as drawings freeze layers in sheets): the
    // sheet no longer draws the quarter, and its row and sign go.
    {
        const auto doc = cad::CadDocument::Open(drawn);
        doc->FreezeInViewport(doc->DrawingViewport(S("Чертеж")), S("Kvartal"));
        tavCAD::DropUndrawnLegendRows(*doc);
        int rows = 0, signs = 0;
        for (const QByteArray& h : doc->PaperSpace(S("Чертеж"))) {
            rows += doc->EntityName(h) == "MTEXT" && doc->MTextString(h).contains(quarter);
            signs += doc->EntityName(h) == "LINE" && doc->EntityLayer(h) == S("Kvartal");
        }
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(signs, 0);
    }

    const QString ggs = S("- пункт государственной геодезической сети");
    j = Draw(1);
    EXPECT_EQ(Holding(j["paper"]["Чертеж"], ggs), 0);
    tavCAD::SaveScale(25000, 1, false);
    j = Draw(1);
    EXPECT_TRUE(fits.empty()) << cad::FitText(fits).toStdString();
    ExpectDrawing(j, S("Схема геодезических построений"), {ggs});
}

}  // namespace
