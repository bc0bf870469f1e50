// The drawing side of the print view: what the renderer registers while a sheet is drawn, the
// offsets applied, the measuring of texts, the hit test of the registry and the user texts drawn
// by page and drawing kind.

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include "common/project_state.h"
#include "common/state.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "print/print_view_sink.h"
#include "render/labels.h"
#include "render/polapi.h"
#include "render/polygons_draw.h"
#include "../render/render_util.h"
#include "../model/polygon_builders.h"

using namespace render_test;

namespace {

// A paint device that records the texts drawn on it.
class TextRecorder : public QPaintDevice {
public:
    class Engine : public QPaintEngine {
    public:
        QStringList texts;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }
    };
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 800;
        case PdmHeight: return 600;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
        default: return 0;
        }
    }
    mutable Engine engine;
};

class PrintSink : public ::testing::Test {
protected:
    void SetUp() override {
        PolAPI::ResetState();
        UseDejaVu();
        view = std::make_shared<tavPrintView>();
    }
    void TearDown() override { PolAPI::state().printView = nullptr; }
    std::shared_ptr<tavPrintView> view;
};

}  // namespace

TEST_F(PrintSink, TextObjectsAreMovedByTheirOffsetAndMeasuredWhenNotSized) {
    tavPrintViewSink sink(view);
    Servis::view().dblPixelsPerMMX = Servis::view().dblPixelsPerMMY = 4;
    PolAPI::FontScope font(PolAPI::CreateRotatedFont(false, false, false, 10), 0);
    const QSize extent = PolAPI::TextExtent(QStringLiteral("Земли"));

    std::shared_ptr<tavPrintObject> measured;
    qint32 x = 100, y = 50;
    sink.AddTextObject(measured, QStringLiteral("Земли"), x, y, 10, 0, 15);
    ASSERT_TRUE(measured);
    EXPECT_EQ(QSize(measured->Width, measured->Height), extent);
    EXPECT_EQ(measured->FontHeight, 10);

    auto sized = std::make_shared<tavPrintObject>();
    sized->Import(QStringLiteral("12\x1C" "-5\x1C" "0"));  // 1.2 mm right, 0.5 mm up at 4 px/mm
    sink.AddTextObject(sized, QStringLiteral("Земли"), x, y, 10, 30, 15);
    EXPECT_EQ(std::pair(x, y), std::pair(105, 48));
    EXPECT_EQ(QRect(sized->X, sized->Y, sized->Width, sized->Height), QRect(105, 48, 30, 15));
    EXPECT_EQ(view->PrintObjects().size(), 2);
}

TEST_F(PrintSink, PointLabelsKeepTheirOwnObjectsAndKinds) {
    tavPrintViewSink sink(view);
    tavTochka point, basis, label;
    point.SetName(QStringLiteral("н1"));
    qint32 x = 10, y = 10;
    sink.AddTochkaObject(point, point.Name(), x, y, 8);
    sink.AddLineObject(point, nullptr, QStringLiteral("10,00"), x, y, 30);
    sink.AddLineObject(point, &basis, QStringLiteral("5,00"), x, y, 400);
    sink.AddPolOboznObject(label, QStringLiteral(":ЗУ1"), x, y, 12);
    sink.AddIshPunktObject(point, QStringLiteral("нет такого"), x, y);
    const auto& r = view->PrintObjects();
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0], point.PrintObjectTochka.Shared());
    EXPECT_EQ(r[0]->TypeObject, 200);
    EXPECT_EQ(r[1], point.PrintObjectLine.Shared());
    EXPECT_EQ(r[1]->TypeObject, 240);
    EXPECT_EQ(r[2], basis.PrintObjectLine.Shared());
    EXPECT_EQ(r[2]->TypeObject, 140);
    EXPECT_DOUBLE_EQ(r[2]->angle(), 40);
    EXPECT_EQ(r[3], label.PrintObjectTochka.Shared());  // the label point's name object
    EXPECT_EQ(r[3]->TypeObject, 300);
    EXPECT_EQ(r[3]->Tochka.get(), &label);
    EXPECT_EQ(r[4]->TypeObject, 220);
    for (int k : {0, 1, 2, 4}) EXPECT_EQ(r[k]->Tochka.get(), &point);
}

TEST_F(PrintSink, UserTextsOfThePageAndKindAreDrawnAndRegistered) {
    tavPrintViewSink sink(view);
    auto& s = PolAPI::state();
    s.printView = &sink;
    s.bytChertegKind = 2;
    Servis::view().ViewScale = 1;
    struct Text {
        const char* text;
        quint8 page;
        quint8 kind;
    };
    for (const Text& t : {Text{"мир", 0, 2}, Text{"страница", 1, 2}, Text{"другой вид", 0, 3}, Text{"ещё мир", 0, 2}}) {
        const auto u = sink.CreateLabelObject(nullptr, 0, 0, t.page);
        u->DocumentType = t.kind;
        u->objPrintObject->Text = QString::fromUtf8(t.text);
    }
    ASSERT_EQ(view->Users().Count(), 4);
    EXPECT_EQ(view->Users().Item(1)->DocumentType, 2);

    TextRecorder device;
    QPainter painter(&device);
    sink.DrawUserObjects(painter, 0);
    painter.end();
    EXPECT_EQ(device.engine.texts, QStringList({QStringLiteral("мир"), QStringLiteral("ещё мир")}));
    ASSERT_EQ(view->PrintObjects().size(), 2);
    EXPECT_TRUE(view->PrintObjects()[0]->IsUser());
    EXPECT_EQ(view->GetPrintObject(view->PrintObjects()[0]->X + 1, view->PrintObjects()[0]->Y + 1),
              view->PrintObjects()[0]);
}

TEST_F(PrintSink, ASheetDrawnByTheRendererRegistersItsLabels) {
    auto& pr = Servis::project();
    pr.bytProjectType = 0;
    auto parcel = model_test::MakeContour({{1030, 2000}, {1030, 2040}, {1000, 2040}, {1000, 2000}}, 5,
                                          QStringLiteral("ЗУ1"));
    pr.collPolygons.Add(parcel, parcel->Name);
    tavPrintViewSink sink(view);
    auto& s = PolAPI::state();
    s.blnCherteg = true;
    s.printView = &sink;
    s.sheetContours.Add(parcel);
    QImage img = MakeImage(480, 320);
    SetView(img, 0.5, 1040, 1990);
    QPainter painter(&img);
    for (qint32 pass = 1; pass <= 3; ++pass) PolAPI::DrawPolygons(painter, true, false, pass);
    PolAPI::InitGdip(painter, 3);
    const auto& pts = *parcel->objTochki;
    PolAPI::DrawLineLabel(painter, pts.Item(1).get(), pts.Item(2).get(), 0, 0, 0, 0, QStringLiteral("40,00"));
    PolAPI::FreeGdip();
    painter.end();
    QSet<qint32> kinds;
    for (const auto& o : view->PrintObjects()) kinds.insert(o->TypeObject);
    EXPECT_TRUE(kinds.contains(200)) << "point names";
    EXPECT_TRUE(kinds.contains(240)) << "side labels";
    EXPECT_TRUE(kinds.contains(300)) << "designations";
    EXPECT_EQ(pts.Item(1)->PrintObjectLine->TypeObject, 240);
}
