// The tags of drawing templates filled in the paper space of a drawing, and the project tags of
// print sheets' texts; what a drawing holds is read back by ezdxf.

#include <algorithm>

#include <gtest/gtest.h>

#include "drawing_fixtures.h"
#include "../cad_oracle.h"
#include "cad/cad_document.h"
#include "cad/cad_session.h"
#include "cad/drawings/drawing_contours.h"
#include "cad/drawings/drawing_state.h"
#include "cad/drawings/template_tags.h"
#include "cad/dxf/dxf_entities.h"
#include "common/project_state.h"
#include "common/state.h"
#include "model/records/address.h"
#include "model/print/drawing_scales.h"
#include "model/polygon/polygons_sort.h"
#include "model/neighbours/smegnik.h"
#include "support/test_env.h"

using model_test::MakeContour;
using model_test::Rect;
using nlohmann::json;

namespace {

#define S QStringLiteral
using namespace drawing_test;

class TemplateTagsTest : public DrawingTest {
protected:
    testing_support::TempHome home;
    cad::CadApplication app;
    cad::CadDocument* doc = nullptr;

    void SetUp() override {
        DrawingTest::SetUp();
        doc = &app.AddDocument(testing_support::SourceDir() + S("/data/Templates/Graphic/ChertegMP.dxf"));
        doc->SetActiveLayout(S("Чертеж"));
    }
    // A text of the active layout's paper space.
    QByteArray Text(const QString& text) {
        const qsizetype i = dxf::AddMText(doc->dxf(), S("0"), {text, 10, 10, 2.5, 100, 1, {}});
        const QByteArray h = dxf::Document::Handle(doc->dxf().records()[size_t(i)]);
        doc->MoveToPaperSpace(h, doc->ActiveLayout());
        return h;
    }
    void Fill(double scale, quint8 kind, double calloutBase = 0, qint32 calloutNumber = 0, bool planTP = false,
              const PolygonList& contours = PolygonList()) {
        tavCAD::FillTemplateTags(app, contours, 0, 0, 100, 100, scale, kind, false, planTP, calloutBase, calloutNumber);
    }
    // What ezdxf reads of the paper-space texts of the active layout, by handle.
    json Paper() {
        const QString path = home.file(S("tags.dxf"));
        doc->dxf().Save(path);
        const json j = cad_test::CheckCleanDrawing(path);
        return j["paper"][doc->ActiveLayout().toStdString()];
    }
    static std::string Plain(const json& paper, const QByteArray& h) {
        for (const auto& e : paper)
            if (e["handle"] == h.toStdString()) return e["plain"];
        return "<none>";
    }
};

TEST_F(TemplateTagsTest, ScalesOfMainAndCalloutSheets) {
    Pr().bytProjectType = 0;
    Pr().lngAcadMashtab = 1000;
    const QByteArray main = Text(S("Масштаб MASHTAB, лист"));
    Fill(0.5, 0);
    EXPECT_EQ(doc->MTextString(main), S("Масштаб 1:500, лист"));

    // A callout sheet copied from the main sheet: the main scale text becomes the callout's,
    // VYNOSKA its number, and a MASHTAB still there the kind's scale.
    const QByteArray callout = Text(S("1:500 и 1:500, выноска VYNOSKA; MASHTAB"));
    Fill(0.2, 0, 0.5, 3);
    EXPECT_EQ(doc->MTextString(callout), S("1:200 и 1:200, выноска 3; 1:1000"));
    const json paper = Paper();
    EXPECT_EQ(Plain(paper, callout), "1:200 и 1:200, выноска 3; 1:1000");
}

TEST_F(TemplateTagsTest, PlaceholdersAndTheCollectionsTags) {
    Pr().bytProjectType = 0;
    auto parcel = MakeContour(Rect(0, 0, 50, 50), 5, S("ЗУ1"));
    auto ceasing = MakeContour(Rect(100, 0, 50, 50), 15, S("50:01:0101010:7"));
    Pr().collPolygons.Add(parcel, parcel->Name);
    Pr().collPolygons.Add(ceasing, ceasing->Name);
    Servis::PolygonsSort(true);
    const QByteArray empty = Text(S("SMEGNIKI; KN_BLOCK"));
    Fill(0.5, 0);  // the drawing collection is empty: both stay
    EXPECT_EQ(doc->MTextString(empty), S("SMEGNIKI; KN_BLOCK"));

    ASSERT_TRUE(tavCAD::CollectCADContours(0, false, false));
    QString knUch, knCh, nT, oT, knOldUch, cT;
    Servis::GetChertegPlaceholders(knUch, knCh, nT, oT, knOldUch, cT);
    ASSERT_FALSE(knUch.isEmpty());
    ASSERT_FALSE(knOldUch.isEmpty());
    const QByteArray h = Text(S("KN_UCH / KN_OLD_UCH / N_T / N_KONTUR / KVARTAL"));
    Fill(0.5, 0);
    // The block of the ceasing parcel's number, the first drawing contour whose block is one.
    EXPECT_EQ(doc->MTextString(h), knUch + S(" / ") + knOldUch + S(" / ") + nT + S(" / 0 / KVARTAL"));
    ceasing->Kvartal = S("50:01:0101010");
    const QByteArray k = Text(S("KVARTAL"));
    Fill(0.5, 0);
    EXPECT_EQ(doc->MTextString(k), S("50:01:0101010"));
}

TEST_F(TemplateTagsTest, TechnicalPlanOfAStructureFloorPlan) {
    Pr().bytProjectType = 1;
    Pr().bytTipTP = 1;
    Pr().bytDrawingKind = 4;
    const QByteArray h = Text(S("TEH_PLAN\\PDOC_NAME\\Pплан здания, Здания; сведения ГКН"));
    const QByteArray table = Text(S("COORDINATES"));
    const std::vector<QByteArray> before = doc->PaperSpace(doc->ActiveLayout());
    PolygonList contours;
    contours.Add(MakeContour(Rect(0, 0, 10, 10), 5, S("1")));
    Fill(0.5, 4, 0, 0, true, contours);
    EXPECT_EQ(doc->MTextString(h),
              S("ТЕХНИЧЕСКИЙ ПЛАН СООРУЖЕНИЯ\\PDOC_NAME\\Pплан сооружения, Сооружения; сведения ЕГРН"));
    EXPECT_EQ(doc->MTextString(table), S(""));
    // No table: nothing new on the sheet (the legend rows left without a designation are gone).
    for (const QByteArray& e : doc->PaperSpace(doc->ActiveLayout()))
        EXPECT_NE(std::find(before.begin(), before.end(), e), before.end()) << e.constData();
    // With blnACadExcel the table is placed at the text first.
    Servis::settings().blnACadExcel = true;
    const QByteArray again = Text(S("COORDINATES"));
    Fill(0.5, 4, 0, 0, true, contours);
    EXPECT_EQ(doc->MTextString(again), S(""));
    const json paper = Paper();
    int tables = 0;
    for (const auto& e : paper) tables += e["type"] == "INSERT" && e["block"].get<std::string>().starts_with("*U");
    EXPECT_EQ(tables, 1);
}

TEST_F(TemplateTagsTest, ProjectValuesAreEscapedInDrawingsAndPlainOnSheets) {
    Pr().bytProjectType = 0;
    Pr().objAddress = std::make_shared<tavAddress>();
    Pr().objAddress->Note = S("д. 1\\2\r\nкорп. {А}");
    const QByteArray h = Text(S("{\\LАдрес:} ADRES"));
    Fill(0.5, 0);
    EXPECT_EQ(doc->MTextString(h), S("{\\LАдрес:} д. 1\\\\2\\Pкорп. \\{А\\}"));
    EXPECT_EQ(Plain(Paper(), h), "Адрес: д. 1\\2\nкорп. {А}");
    // A print sheet's text gets the value as it is.
    EXPECT_EQ(tavCAD::ReplaceCADTags(S("ADRES!"), false), S("д. 1\\2\r\nкорп. {А}!"));

    // The neighbours of the drawing's first contour: LF on a sheet, "\P" in a drawing.
    auto parcel = MakeContour(Rect(0, 0, 50, 50), 5, S("ЗУ1"));
    parcel->SmegnikiClip = S("1\t2\tИванов. 50:01:1:1\r3\t\tПетров {Б}. 50:01:1:2");
    for (const auto& [name, kn] : {std::pair{S("Иванов"), S("50:01:1:1")}, std::pair{S("Петров {Б}"), S("50:01:1:2")}}) {
        auto s = std::make_shared<tavSmegnik>();
        s->Name = name;
        s->KN = kn;
        Pr().collSmegniki.Add(s);
    }
    tavCAD::drawing().collPolygonsCherteg->Add(parcel);
    EXPECT_EQ(tavCAD::ReplaceCADTags(S("SMEGNIKI"), false),
              S("От 1 до 2 - земельный участок KN 50:01:1:1\n3 - земельный участок KN 50:01:1:2"));
    EXPECT_EQ(tavCAD::ReplaceCADTags(S("SMEGNIKI"), true),
              S("От 1 до 2 - земельный участок KN 50:01:1:1\\P3 - земельный участок KN 50:01:1:2"));
    // The redistribution formula: the protocol's one-line text where the reports are installed.
    EXPECT_EQ(tavCAD::ReplaceCADTags(S("FORMULA_PERERASPRED"), true), S("FORMULA_PERERASPRED"));
    tavCAD::ProtocolTextHook() = [] { return S("ЗУ1 = {1} + 2"); };
    EXPECT_EQ(tavCAD::ReplaceCADTags(S("FORMULA_PERERASPRED"), true), S("ЗУ1 = \\{1\\} + 2"));
    tavCAD::ProtocolTextHook() = nullptr;
}

// The part's tag names a part the drawing draws: a neighbour's parcel of the document (from a plan
// of territory) with a part of its own gives the sheet no part and no legend row for one; the
// drawing's own part does.
TEST_F(TemplateTagsTest, ThePartsTagNamesOnlyAPartTheDrawingDraws) {
    Pr().bytProjectType = 0;
    auto parcel = MakeContour(Rect(0, 0, 50, 50), 5, S(":ЗУ1"));
    auto neighbour = MakeContour(Rect(100, 0, 50, 50), 20, S("50:01:0101010:15"));
    auto theirs = MakeContour(Rect(110, 10, 10, 10), 45, S("чзу1"));
    neighbour->Chasti = std::make_shared<PolygonList>();
    neighbour->Chasti->Add(theirs);
    for (const auto& c : {parcel, neighbour}) Pr().collPolygonsUch.Add(c);
    const QByteArray row = Text(S("KN_CH - обозначение части земельного участка"));
    Fill(0.5, 0, 0, 0, false, PolygonList{parcel, neighbour});
    EXPECT_EQ(doc->MTextString(row), QString());  // the legend's row goes with its designation
    auto ours = MakeContour(Rect(10, 10, 10, 10), 45, S("чзу2"));
    parcel->Chasti = std::make_shared<PolygonList>();
    parcel->Chasti->Add(ours);
    const QByteArray again = Text(S("KN_CH - обозначение части земельного участка"));
    Fill(0.5, 0, 0, 0, false, PolygonList{parcel, ours, neighbour});
    EXPECT_TRUE(doc->MTextString(again).contains(ours->Obozn(false, true, false, false))) << doc->MTextString(again).toStdString();
}

}  // namespace
