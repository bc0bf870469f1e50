// The drawing session over our templates: the shipped templates, documents built through the
// object model as ezdxf reads them, the framing of viewports, the scales, and the session's files.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <set>
#include <utility>

#include "cad/cad_document.h"
#include "cad/cad_session.h"
#include "cad/dxf/dxf_entities.h"
#include "cad/tav_cad.h"
#include "cad_oracle.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "settings/setting_file.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using nlohmann::json;
using namespace cad_test;

namespace {

#define S QStringLiteral

QString Shipped(const QString& rel) { return testing_support::SourceDir() + S("/data/") + rel; }

class CadSessionTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    QStringList& opened = viewer.opened;

    void SetUp() override { Servis::project() = Servis::Project(); }
    void TearDown() override {
        Servis::startup().KonturRowSelected = nullptr;
    }
    // A template with a callout sheet.
    std::unique_ptr<cad::CadDocument> Template(const QString& rel = S("Templates/Annotation/ChertegMP.dxf")) {
        return cad::CadDocument::Open(Shipped(rel));
    }
    json Written(cad::CadDocument& doc) {
        const QString path = home.file(S("out.dxf"));
        doc.dxf().Save(path);
        return CheckCleanDrawing(path);
    }
    static std::vector<std::string> Types(const json& entities) {
        std::vector<std::string> out;
        for (const auto& e : entities) out.push_back(e["type"]);
        return out;
    }
};

TEST_F(CadSessionTest, ShippedTemplatesReadBackUnchangedAndCarryTheirNames) {
    // A drawing's sheet; with callout sheets (the annotative templates) the callout sheet after it.
    const std::vector<std::string> drawing{"Model", "Чертеж"}, callouts{"Model", "Чертеж", "Выноска"};
    struct Case {
        QString file;
        std::vector<std::string> layouts;
    };
    std::vector<Case> cases{
        {S("Templates/Graphic/Abris.dxf"), {"Model", "Абрис"}},
        {S("Cherteg.dxf"), {"Model", "Учетка", "План"}},
        {S("PM.dxf"), drawing},
        {S("KP.dxf"), drawing},
        {S("ShemaKPT.dxf"), drawing},
    };
    for (const char* folder : {"Graphic", "Annotation"}) {
        QDirIterator it(Shipped(S("Templates/") + QLatin1String(folder)), {S("*.dxf")});
        while (it.hasNext()) {
            const QString f = it.next();
            const bool annotative = folder == std::string("Annotation");
            std::vector<std::string> layouts = annotative ? callouts : drawing;
            if (f.endsWith(S("ChertegOG.dxf"))) layouts[1] = "План";  // the zone description's plan
            if (!f.endsWith(S("Abris.dxf"))) cases.push_back({S("Templates/") + QLatin1String(folder) + u'/' + QFileInfo(f).fileName(), layouts});
        }
    }
    ASSERT_GE(cases.size(), 5u + 22u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const auto doc = cad::CadDocument::Open(Shipped(c.file));
        EXPECT_EQ(doc->dxf().Bytes(), ReadAll(Shipped(c.file)));
        const json j = CheckDrawing(Shipped(c.file));
        ASSERT_TRUE(j.value("ok", false));
        EXPECT_EQ(j["audit_errors"], json::array());
        EXPECT_EQ(j["version"], "AC1015");
        EXPECT_EQ(j["layouts"].get<std::vector<std::string>>(), c.layouts);
        EXPECT_EQ(doc->Layouts().size(), qsizetype(c.layouts.size()));
        EXPECT_EQ(j["styles"]["Вемора"], "DejaVuSans.ttf");
        EXPECT_NE(std::find(j["dimstyles"].begin(), j["dimstyles"].end(), "Вемора"), j["dimstyles"].end());
        EXPECT_NE(std::find(j["linetypes"].begin(), j["linetypes"].end(), "Пунктир"), j["linetypes"].end());
        EXPECT_EQ(j["blocks"].get<std::vector<std::string>>(),
                  (std::vector<std::string>{"point", "pointNo", "pointConstruction", "pointFlat", "pointMM", "pointCross",
                                            "pointShema", "punkt", "punktOMS", "specMark"}));
        for (const char* layer : {"NewLine", "OldLine", "Vershina", "Text", "Obozn", "Piket", "Setka", "Vynoska",
                                  "Rasters", "Kvartal", "Tochka1", "Tochka2", "Ramka1", "Ramka2"}) {
            EXPECT_TRUE(j["layers"].contains(layer)) << layer;
        }
        // Every paper layout has its drawing viewport; the sketch has one on each frame layer.
        for (const QString& name : doc->Layouts().mid(1)) EXPECT_FALSE(doc->DrawingViewport(name).isEmpty());
        if (c.file.endsWith(S("Abris.dxf"))) {
            QStringList layers;
            for (const QByteArray& h : doc->DrawingViewports(S("Абрис"))) layers << doc->ViewportOf(h).layer;
            EXPECT_EQ(layers, (QStringList{S("Ramka1"), S("Ramka2")}));
        }
    }
}

TEST_F(CadSessionTest, AnUnfitTemplateIsRefusedNamingTheFile) {
    const dxf::Document good = dxf::Document::Read(Shipped(S("Templates/Annotation/ChertegMP.dxf")));
    struct Case {
        const char* name;
        std::function<void(dxf::Document&)> spoil;
        QString expected;
    };
    const Case cases[] = {
        {"repeated handle",
         [](dxf::Document& d) {
             cad::CadDocument probe(d);
             const auto mtexts = probe.PaperSpace(S("Чертеж"));
             auto& r = d.records()[size_t(probe.Find(mtexts[2]))];
             r.pairs[size_t(r.find(5))].set(mtexts[1]);
         },
         S("повторяется")},
        {"no drawing viewport",
         [](dxf::Document& d) {
             cad::CadDocument probe(d);
             d.records().erase(d.records().begin() + probe.Find(probe.DrawingViewport(S("Выноска"))));
         },
         S("на листе «Выноска» нет видового экрана")},
        {"block without its record",
         [](dxf::Document& d) {
             d.records().erase(d.records().begin() + d.TableEntry("BLOCK_RECORD", S("pointMM")));
         },
         S("у блока «pointMM» нет записи BLOCK_RECORD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dxf::Document spoilt = good;
        c.spoil(spoilt);
        const QString path = home.file(S("bad.dxf"));
        testing_support::WriteBytes(path, spoilt.Bytes());
        cad::CadApplication app;
        try {
            app.AddDocument(path);
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().contains(S("Шаблон bad.dxf не подходит: "))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(c.expected)) << e.description().toStdString();
        }
        EXPECT_EQ(app.ActiveDocument(), nullptr);
    }
}

TEST_F(CadSessionTest, ABuiltDocumentReadsBackAsBuilt) {
    auto doc = Template();
    EXPECT_EQ(doc->Layouts(), (QStringList{S("Model"), S("Чертеж"), S("Выноска")}));
    EXPECT_EQ(doc->Layout(1), S("Чертеж"));
    // A layer frozen in the main sheet's viewport.
    const QByteArray mainViewport = doc->DrawingViewport(S("Чертеж"));
    doc->FreezeInViewport(mainViewport, S("Shema"));
    // The callout sheet copied; the copy's viewport is new.
    const QByteArray sourceViewport = doc->DrawingViewport(S("Выноска"));
    const QByteArray copyViewport = doc->CopyLayout(S("Выноска"), S("Выноска1"));
    ASSERT_FALSE(copyViewport.isEmpty());
    EXPECT_NE(copyViewport, sourceViewport);
    EXPECT_EQ(doc->DrawingViewport(S("Выноска1")), copyViewport);
    // Model space: a line, then a text, then the line moved to the top.
    const qsizetype line = dxf::AddLine(doc->dxf(), S("NewLine"), {0, 0, 0}, {10, 10, 0});
    const QByteArray lineHandle = dxf::Document::Handle(doc->dxf().records()[size_t(line)]);
    dxf::TextSpec label;
    label.text = S("н1");
    dxf::AddText(doc->dxf(), S("Text"), label);
    doc->MoveToTop({lineHandle});
    doc->ZoomExtents();
    EXPECT_EQ(doc->GetVariable(S("EXTMIN")).toString().toDouble(), 0);
    EXPECT_EQ(doc->GetVariable(S("EXTMAX")).toString().toDouble(), 10);
    doc->SetActiveLayout(S("Выноска1"));
    EXPECT_EQ(doc->ActiveLayout(), S("Выноска1"));

    const json j = Written(*doc);
    EXPECT_EQ(j["active"], "Выноска1");
    EXPECT_EQ(j["layouts"].get<std::vector<std::string>>(),
              (std::vector<std::string>{"Model", "Чертеж", "Выноска", "Выноска1"}));
    EXPECT_EQ(Types(j["entities"]), (std::vector<std::string>{"TEXT", "LINE"}));
    const auto frozenIn = [&](const std::string& layout) {
        for (const auto& e : j["paper"][layout]) {
            if (e["type"] == "VIEWPORT" && e["id"] != 1) return e["frozen"];
        }
        return json();
    };
    EXPECT_EQ(frozenIn("Чертеж"), json::array({"Shema"}));
    // The copy: the same texts and kinds of entity, new handles, a viewport id of its own.
    const json& source = j["paper"]["Выноска"];
    const json& copy = j["paper"]["Выноска1"];
    EXPECT_EQ(Types(copy), Types(source));
    std::set<int> ids;
    for (const auto& [name, entities] : j["paper"].items()) {
        for (const auto& e : entities) {
            if (e["type"] == "VIEWPORT" && e["id"] != 1) {
                EXPECT_TRUE(ids.insert(e["id"].get<int>()).second) << name;
            }
        }
    }
    for (size_t i = 0; i < source.size(); ++i) {
        EXPECT_NE(copy[i]["handle"], source[i]["handle"]);
        if (source[i]["type"] == "MTEXT") {
            EXPECT_EQ(copy[i]["text"], source[i]["text"]);
        }
    }
    EXPECT_EQ(copy.back()["handle"], copyViewport.toStdString());

    // Back to the first sheet, then deleting the callout sheet: still a clean drawing.
    doc->SetActiveLayout(S("Чертеж"));
    doc->DeleteLayout(S("Выноска"));
    const json k = Written(*doc);
    EXPECT_EQ(k["active"], "Чертеж");
    EXPECT_EQ(k["layouts"].get<std::vector<std::string>>(), (std::vector<std::string>{"Model", "Чертеж", "Выноска1"}));
    EXPECT_EQ(Types(k["paper"]["Выноска1"]), Types(source));
    // A layout added through Layouts.Add has its overall viewport only.
    doc->AddLayout(S("Лист"));
    const json a = Written(*doc);
    EXPECT_EQ(Types(a["paper"]["Лист"]), std::vector<std::string>{"VIEWPORT"});
}

// Entities are found by handle through an index: every answer must be the record that has the
// handle now, after records moved (a layout made active, entities moved to the top and into a paper
// space), after one was deleted, and for a handle written in small letters, with blanks or with a
// leading zero (the same number as another record's handle, a different handle).
// The extents are the least and greatest X and Y of every point of model space, a circle's widened
// by its own radius, as the values read: decimals decide between points of one whole part, circles
// of other radii (or of none) do not take the radius of the one before, and values written
// otherwise (with an exponent, with blanks, negative) count as they read; a text that is no number
// counts for nothing.
TEST_F(CadSessionTest, ExtentsAreTheExactBoundsOfEveryPoint) {
    auto doc = Template();
    dxf::Document& d = doc->dxf();
    const auto point = [&](double x, double y) { return dxf::AddPoint(d, S("P"), {x, y, 0}); };
    point(10.25, -3.5);
    point(10.5, 0.125);
    point(10.75, 7.0);
    dxf::AddCircle(d, S("C"), {2.4, 1.0, 0}, 0.5);
    dxf::AddCircle(d, S("C"), {2.9, 1.0, 0}, 1.25);
    dxf::AddCircle(d, S("C"), {3.1, 5.5, 0}, 0.5);
    // Texts written by another program: an X of 55 with an exponent (its whole part inside the others), a Y of -4.5 with blanks, and
    // a point whose X is no number.
    const auto setText = [&](qsizetype record, int code, const char* text) {
        for (dxf::Pair& p : d.record(record).pairs)
            if (p.code == code) p.set(text);
    };
    setText(point(1, 2), 10, "5.50000000000e1");
    setText(point(3, 4), 20, " -4.5 ");
    setText(point(-100, -100), 10, "x");
    point(10.7, 6.999);
    // Two circles that lost their radius count as their centres.
    for (const double x : {-7.25, -7.5}) {
        dxf::Record& circle = d.record(dxf::AddCircle(d, S("C"), {x, 2, 0}, 3));
        circle.pairs.erase(std::find_if(circle.pairs.begin(), circle.pairs.end(), [](const dxf::Pair& p) { return p.code == 40; }));
    }
    doc->ZoomExtents();
    EXPECT_EQ(d.HeaderValue("$EXTMIN", 10), "-7.5");
    EXPECT_EQ(d.HeaderValue("$EXTMIN", 20), "-4.5");
    EXPECT_EQ(d.HeaderValue("$EXTMAX", 10), "55.0");
    EXPECT_EQ(d.HeaderValue("$EXTMAX", 20), "7.0");
}

TEST_F(CadSessionTest, EntitiesAreFoundByTheirHandlesWhereverTheyMove) {
    auto doc = Template();
    dxf::Document& d = doc->dxf();
    const auto handleAt = [&](qsizetype i) { return dxf::Document::Handle(std::as_const(d).records()[size_t(i)]); };
    std::vector<QByteArray> handles;
    for (int i = 0; i < 40; ++i) handles.push_back(handleAt(dxf::AddPoint(d, S("0"), {double(i), 0, 0})));
    const QByteArray viewport = doc->DrawingViewport(S("Чертеж"));
    handles.push_back(viewport);
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const QByteArray& h : handles) {
            const qsizetype i = doc->Find(h);
            ASSERT_GE(i, 0) << h.constData();
            EXPECT_EQ(handleAt(i), h);
        }
    };
    check("made");
    const QByteArray calloutViewport = doc->DrawingViewport(S("Выноска"));
    for (const QString& sheet : {S("Выноска"), S("Чертеж")}) {
        SCOPED_TRACE(sheet.toStdString());
        ASSERT_NE(doc->ActiveLayout(), sheet);
        doc->SetActiveLayout(sheet);
        check("a sheet made active");
        // The sheet's entities as the change of layout lists them are those a walk finds.
        const std::vector<QByteArray> listed = doc->PaperSpace(sheet);
        const QByteArray& own = sheet == S("Чертеж") ? viewport : calloutViewport;
        EXPECT_NE(std::find(listed.begin(), listed.end(), own), listed.end());
        d.records();  // handed out for change: the next listing walks the drawing
        EXPECT_EQ(doc->PaperSpace(sheet), listed);
    }
    doc->MoveToTop({handles[0], handles[1]});
    check("moved to the top");
    doc->MoveToPaperSpace(handles[2], S("Выноска"));
    check("moved into a paper space");
    doc->Delete(handles[3]);
    EXPECT_EQ(doc->Find(handles[3]), -1);
    handles.erase(handles.begin() + 3);
    doc->SetActiveLayout(S("Model"));
    check("deleted, model space shown");
    EXPECT_EQ(doc->Find(" " + handles[4].toLower() + "\t"), doc->Find(handles[4]));
    EXPECT_EQ(doc->Find("ZZ"), -1);
    EXPECT_EQ(doc->Find("FFFFFFFFFF"), -1);
    // One point's handle rewritten as another's with a leading zero: both are found, each its own.
    const qsizetype a = doc->Find(handles[5]);
    const qsizetype b = doc->Find(handles[6]);
    dxf::Record& rb = d.records()[size_t(b)];
    rb.pairs[size_t(rb.find(5))].set("0" + handles[5]);
    EXPECT_EQ(doc->Find(handles[5]), a);
    EXPECT_EQ(doc->Find("0" + handles[5]), b);
    EXPECT_EQ(doc->Find(handles[6]), -1);
}

// An entity the drawing makes is model space's until it is given to a sheet: then it goes with
// that sheet when another is shown, and is listed in the sheet, not in the model.
TEST_F(CadSessionTest, AMadeEntityGivenToASheetGoesWithIt) {
    auto doc = Template();
    dxf::Document& d = doc->dxf();
    const auto handleOf = [&](qsizetype i) { return dxf::Document::Handle(std::as_const(d).records()[size_t(i)]); };
    const QByteArray kept = handleOf(dxf::AddPoint(d, S("0"), {1, 2, 0}));
    const QByteArray given = handleOf(dxf::AddPoint(d, S("0"), {3, 4, 0}));
    const QByteArray owned = handleOf(dxf::AddPoint(d, S("0"), {5, 6, 0}));
    doc->SetActiveLayout(S("Чертеж"));
    doc->MoveToPaperSpace(given, S("Выноска"));  // into the block of a sheet not shown
    // Given to the sheet where it stands, as a move into a block gives an entity its owner.
    const QByteArray sheetBlock = cad::Owner(std::as_const(d).records()[size_t(doc->Find(doc->DrawingViewport(S("Выноска"))))]);
    cad::SetOwner(d.record(doc->Find(owned)), sheetBlock);
    const auto has = [](const std::vector<QByteArray>& hs, const QByteArray& h) {
        return std::find(hs.begin(), hs.end(), h) != hs.end();
    };
    const auto inEntities = [&](const QByteArray& h) {
        const auto s = std::as_const(d).Section("ENTITIES");
        const qsizetype i = doc->Find(h);
        return i >= s->first && i < s->second;
    };
    for (const QString& sheet : {S("Выноска"), S("Чертеж"), S("Выноска")}) {
        SCOPED_TRACE(sheet.toStdString());
        doc->SetActiveLayout(sheet);
        for (const QByteArray& h : {given, owned}) {
            EXPECT_EQ(inEntities(h), sheet == S("Выноска")) << h.constData();
            EXPECT_TRUE(has(doc->PaperSpace(S("Выноска")), h)) << h.constData();
            EXPECT_FALSE(has(doc->ModelSpace(), h)) << h.constData();
        }
        d.records();  // handed out for change: the listing below walks the drawing
        for (const QByteArray& h : {given, owned}) EXPECT_TRUE(has(doc->PaperSpace(S("Выноска")), h)) << h.constData();
        EXPECT_TRUE(inEntities(kept));
        EXPECT_TRUE(has(doc->ModelSpace(), kept));
    }
}

TEST_F(CadSessionTest, FrameViewportCentresTheDrawing) {
    auto app = std::make_shared<cad::CadApplication>();
    cad::CadDocument& doc = app->AddDocument(Shipped(S("Templates/Graphic/ChertegMP.dxf")));
    doc.SetActiveLayout(S("Чертеж"));
    const double height = doc.ViewportOf(doc.ActivePViewport()).height;
    auto selected = std::make_shared<tavPolygon>();
    selected->minX = 1050;
    selected->maxX = 1070;
    selected->minY = 2010;
    selected->maxY = 2030;
    Servis::project().collPolygons.Add(std::make_shared<tavPolygon>());
    Servis::project().collPolygons.Add(selected);
    struct Case {
        const char* name;
        quint8 kind;
        double factor;
        const char* centreSetting;  // nullptr: never stored
        bool rowSelected;
        cad::Point centre;
        double heightFactor;
    };
    const Case cases[] = {
        {"all contours, reduced frame", 0, 0.5, "1", true, {100, 200}, 1},
        {"key never stored: all contours", 0, 0.5, nullptr, true, {100, 200}, 1},
        {"scheme at 1:5000, real frame", 2, 5, "1", false, {2050, 1100}, 5},
        {"selected contour asked, none selected", 0, 0.5, "0", false, {100, 200}, 1},
        {"selected contour, reduced frame", 0, 0.5, "0", true, {40, 120}, 1},
        {"kind 40: the selected contour whatever the key", 40, 0.5, "1", true, {2020, 1060}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(tavXML::SettingFilePath());
        if (c.centreSetting) tavXML::SaveSettingXML(S("StartCAD"), S("CADcenter"), QString::fromLatin1(c.centreSetting));
        Servis::startup().KonturRowSelected = [&](qsizetype row) { return c.rowSelected && row == 1; };
        tavCAD::FrameViewport(*app, 1000, 2000, 1200, 2100, c.factor, c.kind, false, 0);
        const cad::Viewport v = doc.ViewportOf(doc.ActivePViewport());
        EXPECT_DOUBLE_EQ(v.viewCentre.x, c.centre.x);
        EXPECT_DOUBLE_EQ(v.viewCentre.y, c.centre.y);
        EXPECT_DOUBLE_EQ(v.viewHeight, c.heightFactor * height);
    }
    EXPECT_EQ(Written(doc)["active"], "Чертеж");
}

TEST_F(CadSessionTest, DrawingScalesByKindAndProjectType) {
    struct Case {
        quint8 type;
        quint8 kind;
        qint32 expected;
    };
    const Case cases[] = {
        {0, 0, 500},   {0, 1, 5000}, {0, 2, 5000}, {0, 4, 100},  {0, 5, 500},  {0, 255, 500}, {0, 6, 5000},
        {1, 0, 100},   {1, 1, 1000}, {1, 2, 500},  {1, 100, 100}, {4, 20, 500}, {4, 40, 500},  {4, 21, 5000},
        {4, 2, 500},   {2, 3, 2000}, {2, 0, 2000}, {3, 5, 2000}, {2, 255, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " kind " << int(c.kind));
        Servis::project().bytProjectType = c.type;
        EXPECT_EQ(tavCAD::DefaultScale(c.kind, 500), c.expected);
    }
    Servis::project().bytProjectType = 1;
    const qint32 before = Servis::project().lngAcadMashtabGPTP;
    tavCAD::SaveScale(1000 + 1, 1, true);
    EXPECT_EQ(Servis::settings().lngAcadMashtabGPTPDefault, 1001);
    EXPECT_EQ(Servis::project().lngAcadMashtabGPTP, before);
    tavCAD::SaveScale(2000, 2, false);
    EXPECT_EQ(Servis::project().lngAcadMashtabRaspTP, 2000);
    EXPECT_EQ(tavCAD::DefaultScale(2, 500), 2000);
    tavCAD::SaveScale(7, 255, false);  // no scale of its own: nothing changes
    EXPECT_EQ(tavCAD::ScaleText(0.5), S("1:500"));
    EXPECT_EQ(tavCAD::ScaleText(2), S("1:2000"));
    EXPECT_EQ(tavCAD::ScaleText(0.0125), S("1:12,5"));
}

TEST_F(CadSessionTest, TheSessionStartsOneKindAndSetsTheSpacingCharacter) {
    tavCAD::strCadQuoteChar().clear();
    QString label = S("н1");
    tavCAD::QuoteText(label);
    EXPECT_EQ(label, S("н1"));  // before the first start
    for (const auto& [type, ch] : {std::pair{quint8(1), char16_t(0x2006)}, std::pair{quint8(0), char16_t(0x2009)}}) {
        Servis::project().bytProjectType = type;
        quint8 major = 0;
        bool r14 = false, is2010 = true;
        EXPECT_NE(tavCAD::StartCAD(major, r14, is2010), nullptr);
        EXPECT_EQ(major, 24);
        EXPECT_FALSE(r14);
        EXPECT_FALSE(is2010);
        QString l = S("н1");
        tavCAD::QuoteText(l);
        EXPECT_EQ(l, QString(QChar(ch)) + S("н1") + QChar(ch));
    }
    EXPECT_TRUE(tavCAD::IsAnnoSupported());
    auto doc = Template();
    tavCAD::SetAnnoScale(*doc, 0.5);
    EXPECT_EQ(doc->GetVariable(S("CANNOSCALE")).toString(), S("1:500"));
    tavCAD::SetAnnoAutoScale(*doc, 4);
    EXPECT_EQ(tavCAD::SetAnnoAutoScale(*doc, 0), 4);
    EXPECT_EQ(tavCAD::GetAnnoAutoScale(*doc), 0);
}

TEST_F(CadSessionTest, ShowWritesANewFileEachTimeAndOpensIt) {
    Servis::project().strInitDir = S("/x/Участок 5.tv3");
    QDir().mkpath(home.file(S("Templates/Graphic")));
    QFile::copy(Shipped(S("Templates/Graphic/ChertegMP.dxf")), home.file(S("Templates/Graphic/ChertegMP.dxf")));
    cad::CadApplication app;
    cad::CadDocument& doc = app.AddDocument(cad::TemplatePath(S("\\Templates\\Graphic\\ChertegMP.dwt")));
    const QString first = app.Show(doc);
    const QString second = app.Show(doc);
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(S("Участок 5 ChertegMP 20")));
    EXPECT_EQ(QFileInfo(first).absolutePath(), cad::DrawingsFolder());
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    EXPECT_EQ(opened, (QStringList{first, second}));
    // Drawings/ cannot be made: the message names it, nothing is opened.
    QDir(cad::DrawingsFolder()).removeRecursively();
    testing_support::WriteBytes(cad::DrawingsFolder(), "a file");
    opened.clear();
    try {
        app.Show(doc);
        ADD_FAILURE() << "written";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains(S("Drawings"))) << e.description().toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
