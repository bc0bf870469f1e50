// The abris: the picks and their refusals, and the drawing of the two sketches read back by ezdxf
// (the viewports framed on their own sketch, sizes kept on the sheet, the tags).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "../../model/polygon_builders.h"
#include "../cad_oracle.h"
#include "cad/abris/abris.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

using model_test::MakeContour;
using model_test::Rect;
using nlohmann::json;

namespace {

#define S QStringLiteral

// Two parcels side by side, a building south-west of the first and a point contour. Boundary
// point 1 is the first parcel's point 1, 12.35 m north-east of the building's corner 3; boundary
// point 2 is the second parcel's point 2.
class AbrisTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    QStringList statuses;

    void SetUp() override {
        auto& pr = Servis::project();
        pr = Servis::Project();
        pr.bytProjectType = 0;
        saved = Servis::settings();
        auto& st = Servis::settings();
        st.intDiamVershina = 5;
        st.intAbrisTochka = 20;
        st.intAbrisDim = 20;
        st.intAbrisArrow = 40;
        st.bytAbrisArrow = 0;
        st.blnAzimutLong = true;
        st.bytOkruglType = 1;
        Servis::startup().StatusTextSink = [this](const QString& t) { statuses << t; };
        Add(MakeContour(Rect(1017.41, 2017.88, 30, 40), 5, S("P1")));  // 1
        Add(MakeContour(Rect(1000, 2000, 10, 8), 40, S("B")));        // 2
        Add(MakeContour(Rect(1047.41, 2017.88, 20, 40), 5, S("P2")));  // 3
        Add(MakeContour({{1030, 2080}}, 90, S("T")));                   // 4
        Template(QByteArray(), QByteArray());
    }
    void TearDown() override {
        Servis::startup().StatusTextSink = nullptr;
        Servis::settings() = saved;
        Servis::project() = Servis::Project();
    }
    SettingsGlobals saved;
    static void Add(const std::shared_ptr<tavPolygon>& p) { Servis::project().collPolygons.Add(p, p->Name); }
    // The shipped template in the test's program folder, with one text of it replaced.
    void Template(const QByteArray& from, const QByteArray& to) {
        QFile in(testing_support::SourceDir() + S("/data/Templates/Graphic/Abris.dxf"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        if (!from.isEmpty()) bytes.replace(from, to);
        QDir().mkpath(home.file(S("Templates/Graphic")));
        QFile out(home.file(S("Templates/Graphic/Abris.dxf")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // The eight picks of the fixture's abris.
    static void PickAll(AbrisTAV& a) {
        for (auto [pol, point] : {std::pair{1, 1}, {2, 3}, {2, 2}, {3, 3}, {3, 2}, {2, 1}, {1, 1}, {4, 1}})
            a.AddTochka(pol, point);
    }
    QStringList Drawings() const {
        return QDir(home.file(S("Drawings"))).entryList(QStringList{S("*.dxf")}, QDir::Files);
    }
    static std::vector<json> Of(const json& entities, const char* type, const char* layer) {
        std::vector<json> out;
        for (const auto& e : entities)
            if (e["type"] == type && e["layer"] == layer) out.push_back(e);
        return out;
    }
    static const json* Viewport(const json& paper, const char* layer) {
        for (const auto& e : paper)
            if (e["type"] == "VIEWPORT" && e["layer"] == layer) return &e;
        return nullptr;
    }
};

}  // namespace

TEST_F(AbrisTest, EightPicksWriteTheAbrisWithOneSketchPerLayerAndViewport) {
    testing_support::ScopedScriptedUi ui;
    AbrisTAV a;
    int repaints = 0;
    a.Repaint = [&] { ++repaints; };
    PickAll(a);
    EXPECT_EQ(a.TochkaCur(), 8);
    EXPECT_EQ(repaints, 8);
    EXPECT_TRUE(statuses.contains(S("Формируется абрис. Ждите...")));
    ASSERT_EQ(viewer.opened.size(), 1);
    ASSERT_EQ(Drawings().size(), 1);
    const json j = cad_test::CheckCleanDrawing(viewer.opened[0]);
    EXPECT_EQ(j["active"], "Абрис");

    // Each 110 mm high, 175 mm wide viewport takes the smaller scale: sketch 1 spans 57.41 m of
    // northing (1.92 mm/m) and 57.88 m of easting (3.02 mm/m), sketch 2 67.41 m of northing
    // (1.63 mm/m) and 80 m of easting (2.19 mm/m).
    const double k1 = 110 / 57.41, k2 = 110 / 67.41;
    const json& paper = j["paper"]["Абрис"];
    const json* vp1 = Viewport(paper, "Ramka1");
    const json* vp2 = Viewport(paper, "Ramka2");
    ASSERT_TRUE(vp1 && vp2);
    EXPECT_NEAR((*vp1)["view_height"].get<double>(), 110 / k1, 1e-9);
    EXPECT_NEAR((*vp1)["view_center"][0].get<double>(), (2000 + 2057.88) / 2, 1e-9);
    EXPECT_NEAR((*vp1)["view_center"][1].get<double>(), (1010 + 1067.41) / 2, 1e-9);
    EXPECT_EQ((*vp1)["frozen"], json::array({"Tochka2"}));
    EXPECT_NEAR((*vp2)["view_height"].get<double>(), 110 / k2, 1e-9);
    EXPECT_EQ((*vp2)["frozen"], json::array({"Tochka1"}));

    for (const auto& [layer, k, next, prev] : {std::tuple{"Tochka1", k1, "на н2", "на н4"},
                                               std::tuple{"Tochka2", k2, "на н3", "на н1"}}) {
        SCOPED_TRACE(layer);
        const json& e = j["entities"];
        int sides = 0;
        for (const auto& p : Of(e, "LWPOLYLINE", layer))
            if (p["points"].size() == 3 && !p["closed"].get<bool>()) ++sides;
        EXPECT_EQ(sides, 1);
        const auto dims = Of(e, "DIMENSION", layer);
        ASSERT_EQ(dims.size(), 5u);
        EXPECT_EQ(dims[0]["text"], next);
        EXPECT_EQ(dims[1]["text"], prev);
        for (const auto& d : dims) {
            EXPECT_NEAR(d["overrides"]["dimscale"].get<double>(), 1 / k, 1e-12);
            EXPECT_EQ(d["overrides"]["dimblk1"], "NONE");  // the arrowheads at the far ends
            EXPECT_NEAR(d["overrides"]["dimtxt"].get<double>(), 2.0, 1e-12);
        }
        const auto names = Of(e, "TEXT", layer);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0]["text"], std::string(layer) == "Tochka1" ? "н1" : "н2");
        EXPECT_NEAR(names[0]["height"].get<double>(), 2.0 / k, 1e-12);
        // The boundary point's circle at 0.25 mm, like every vertex of a reference contour.
        bool pointCircle = false;
        for (const auto& c : Of(e, "CIRCLE", layer)) {
            EXPECT_TRUE(std::abs(c["radius"].get<double>() - 0.25 / k) < 1e-12 ||
                        std::abs(c["radius"].get<double>() - 1.0 / k) < 1e-12);
            if (std::abs(c["radius"].get<double>() - 1.0 / k) < 1e-12) pointCircle = true;
        }
        // The point contour among boundary point 2's references is one circle of 1 mm.
        EXPECT_EQ(pointCircle, std::string(layer) == "Tochka2");
    }
}

TEST_F(AbrisTest, TheDirectionArrowRunsAlongTheSideOffThePoint) {
    testing_support::ScopedScriptedUi ui;
    AbrisTAV a;
    PickAll(a);
    ASSERT_EQ(viewer.opened.size(), 1);
    const json j = cad_test::CheckCleanDrawing(viewer.opened[0]);
    // Boundary point 1 at the parcel's south-west corner: the arrow towards н2 runs north, a third
    // of h out along the outward bisector (south-west), from 2h/3 to 5h/3; h is half the longest
    // tie (64.03 m to the second parcel's corner 3).
    const double h = std::hypot(50, 40) / 2, off = h / 3 / std::sqrt(2.0);
    const json arrow = Of(j["entities"], "DIMENSION", "Tochka1").at(0);
    EXPECT_NEAR(arrow["defpoint2"][0].get<double>(), 2017.88 - off, 1e-9);
    EXPECT_NEAR(arrow["defpoint2"][1].get<double>(), 1017.41 - off + 2 * h / 3, 1e-9);
    EXPECT_NEAR(arrow["defpoint3"][0].get<double>(), 2017.88 - off, 1e-9);
    EXPECT_NEAR(arrow["defpoint3"][1].get<double>(), 1017.41 - off + 5 * h / 3, 1e-9);
}

TEST_F(AbrisTest, TheTagsTakeTheNamesAndTheTiesInAnyLetterCase) {
    for (const char* tag : {"Tochka1T", "tochka1t"}) {
        SCOPED_TRACE(tag);
        Template("Tochka1T", tag);
        Servis::project().collPolygons.Item(1)->objTochki->Item(1)->SetMZ(S("Металлический штырь"));
        testing_support::ScopedScriptedUi ui;
        viewer.opened.clear();
        AbrisTAV a;
        PickAll(a);
        ASSERT_EQ(viewer.opened.size(), 1);
        const json j = cad_test::CheckCleanDrawing(viewer.opened[0]);
        QStringList texts;
        for (const auto& e : j["paper"]["Абрис"])
            if (e["type"] == "MTEXT") texts << cad_test::DecodeEscapes(QString::fromStdString(e["plain"].get<std::string>()));
        EXPECT_TRUE(texts.contains(S("н1"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(S("н2")));
        EXPECT_TRUE(texts.contains(S("Металлический штырь, расположена в 12,35м. на Северо-Восток от угла строения; "
                                     "в 19,35м. на Северо-Восток от угла строения; в 64,03м. на Юго-Запад от NNN.")))
            << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(S("-, расположена в 69,74м. на Северо-Северо-Восток от угла строения; в 50м. на "
                                     "Север от NNN; в 72,51м. на Северо-Запад от NNN.")))
            << texts.join(u'|').toStdString();
    }
}

TEST_F(AbrisTest, TheTieArrowheadsFollowTheSetting) {
    const struct {
        quint8 setting;
        int tie1, tie2;  // at the boundary point, at the reference
    } cases[] = {{0, 19, 0}, {1, 0, 19}, {2, 0, 0}, {3, 7, 7}};
    AbrisTAV a;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.setting));
        Servis::settings().bytAbrisArrow = c.setting;
        cad::DimSpec tie, arrow;
        tie.arrowhead1 = tie.arrowhead2 = 7;  // what the dimension style has
        a.SetDimStyle(tie, false);
        a.SetDimStyle(arrow, true);
        EXPECT_EQ(tie.arrowhead1, c.tie1);
        EXPECT_EQ(tie.arrowhead2, c.tie2);
        EXPECT_EQ(arrow.arrowhead1, 19);
        EXPECT_EQ(arrow.arrowhead2, 0);
        EXPECT_DOUBLE_EQ(tie.textHeight, 2.0);
        EXPECT_DOUBLE_EQ(tie.arrowSize, 4.0);
    }
}

TEST_F(AbrisTest, FitKoefUsesTheDimensionThatIsNotZero) {
    // A parcel whose boundary point, neighbours and references share one northing.
    Add(MakeContour({{1000, 2000}, {1000, 2010}, {1000, 2030}}, 5, S("L")));  // 5
    testing_support::ScopedScriptedUi ui;
    AbrisTAV a;
    a.AddTochka(5, 2);
    for (int k = 0; k < 3; ++k) a.AddTochka(5, k + 1);
    EXPECT_DOUBLE_EQ(a.FitKoef(1, 110, 175), 175.0 / 30);
}

TEST_F(AbrisTest, ASketchThatCannotBeFramedIsToldAndNoFileIsWritten) {
    // Six points on one spot: a parcel of three points at one place, its references on them.
    Add(MakeContour({{1000, 2000}, {1000, 2000}, {1000, 2000}}, 5, S("D")));  // 5
    const struct {
        const char* name;
        QByteArray from, to;
        int pol;
        const char* message;
    } cases[] = {
        {"one spot", QByteArray(), QByteArray(), 5, "Точки абриса совпадают"},
        {"no viewport", "Ramka2", "Ramka3", 1, "нет видового экрана на слое «Ramka2»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Template(c.from, c.to);
        testing_support::ScopedScriptedUi ui;
        ui->ExpectMessage(QString::fromUtf8(c.message));
        AbrisTAV a;
        for (auto [pol, point] : {std::pair{c.pol, 1}, {c.pol, 1}, {c.pol, 2}, {c.pol, 3}, {3, 2}, {2, 1}, {1, 1}, {4, 1}})
            a.AddTochka(pol, point);
        EXPECT_EQ(a.TochkaCur(), 8);
        EXPECT_TRUE(viewer.opened.isEmpty());
        EXPECT_TRUE(Drawings().isEmpty());
    }
}

TEST_F(AbrisTest, ReferencesOnTheBoundaryPointItselfLeaveOutTheDimensionsOfNoLength) {
    testing_support::ScopedScriptedUi ui;
    AbrisTAV a;
    // Boundary point 1 tied to itself three times (its own contour, and two points of a point
    // contour on it): h = 0, so neither the ties nor the direction arrows have a length.
    Add(MakeContour({{1017.41, 2017.88}, {1017.41, 2017.88}}, 90, S("T2")));  // 5
    for (auto [pol, point] : {std::pair{1, 1}, {1, 1}, {5, 1}, {5, 2}, {3, 2}, {2, 1}, {1, 1}, {4, 1}})
        a.AddTochka(pol, point);
    ASSERT_EQ(viewer.opened.size(), 1);
    const json j = cad_test::CheckCleanDrawing(viewer.opened[0]);
    EXPECT_TRUE(Of(j["entities"], "DIMENSION", "Tochka1").empty());
    EXPECT_EQ(Of(j["entities"], "DIMENSION", "Tochka2").size(), 5u);
}

TEST_F(AbrisTest, PicksAreTestedAndRefusedWithTheStepKept) {
    Add(MakeContour(Rect(1020, 2020, 5, 5), 30, S("V")));         // 5: an inner contour
    Add(MakeContour(Rect(1017.41, 2007.88, 10, 10), 5, S("Q")));  // 6: its point 4 on boundary point 1
    struct Pick {
        int pol, point;
        const char* refusal;  // the message's text, or null for an accepted pick
        int step;             // the step after it
    };
    const Pick picks[] = {
        {2, 1, "Выберите точку границы участка", 0},  // a building
        {5, 1, "Выберите точку границы участка", 0},  // an inner contour
        {1, 1, nullptr, 1},
        {1, 1, nullptr, 2},  // the boundary point itself as a reference
        {1, 1, "Выберите ориентирную точку отличную от н1", 2},
        {1, 2, nullptr, 3},
        {1, 2, "Выберите ориентирную точку отличную от н2", 3},
        {3, 1, nullptr, 4},  // the corner of reference 2, on another contour
        {1, 1, "Выберите точку границы участка отличную от н1", 4},
        {2, 1, "Выберите точку границы участка", 4},
        {6, 4, nullptr, 5},  // boundary point 1's place, on another parcel
        {2, 1, nullptr, 6},
        {2, 1, "Выберите ориентирную точку отличную от н1", 6},
        {2, 2, nullptr, 7},
        {2, 2, "Выберите ориентирную точку отличную от н2", 7},
    };
    testing_support::ScopedScriptedUi ui;
    AbrisTAV a;
    for (const Pick& p : picks) {
        if (p.refusal) ui->ExpectMessage(QString::fromUtf8(p.refusal));
        a.AddTochka(p.pol, p.point);
        EXPECT_EQ(a.TochkaCur(), p.step) << p.pol << ":" << p.point;
    }
    ASSERT_EQ(ui->pending(), 0);
    const auto& shown = ui->shown();
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown[0].title, S("Выбранная точка не принадлежит участку"));
    EXPECT_EQ(shown[0].buttons, platform::vbCritical);
    EXPECT_EQ(shown[2].title, S("Точка уже выбрана в качестве ориентирной"));
    EXPECT_EQ(shown[4].title, S("Выбранная точка совпадает с первой"));
    EXPECT_EQ(statuses, (QStringList{S("Выберите первую ориентирную точку для точки н1"),
                                     S("Выберите вторую ориентирную точку для точки н1"),
                                     S("Выберите третью ориентирную точку для точки н1"),
                                     S("Выберите вторую точку для абриса"),
                                     S("Выберите первую ориентирную точку для точки н4"),
                                     S("Выберите вторую ориентирную точку для точки н4"),
                                     S("Выберите третью ориентирную точку для точки н4")}));
    // The eighth pick ends the choice; presses after it change nothing.
    a.AddTochka(1, 3);
    EXPECT_EQ(a.TochkaCur(), 8);
    ASSERT_EQ(viewer.opened.size(), 1);
    a.AddTochka(1, 4);
    EXPECT_EQ(a.TochkaCur(), 8);
    EXPECT_EQ(viewer.opened.size(), 1);
    EXPECT_EQ(ui->shown().size(), 8);
}
