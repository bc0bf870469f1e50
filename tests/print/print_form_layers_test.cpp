// The print form over its real neighbours: the platform's printers (queues, papers, resolutions,
// printable offsets, the page-setup and printer dialogs and the jobs, on the scripted printers
// service) and the drawing rules of the drawing kinds (the scheme of geodetic constructions with
// its basis points, direction arrows and point labels, drawn on the preview page).

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "../model/polygon_builders.h"
#include "../render/render_util.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "model/records/ish_punkt.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/print/print_object.h"
#include "model/print/print_setting.h"
#include "model/print/print_view.h"
#include "print/conventional_sign.h"
#include "print/preview/document.h"
#include "render/polapi.h"
#include "sheet_project.h"
#include "support/fake_printers.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/print/frm_print.h"
#include "view/print/print_sheet_seam.h"

namespace {

QString LayersText(const char* utf8) { return QString::fromUtf8(utf8); }

platform::Paper QueuePaper(const char* name, qint16 code, int w, int h) { return {QString::fromUtf8(name), code, QSize(w, h)}; }

// A call of the passes: pass and the screen reference at the call.
struct LayersPass {
    qint32 pass;
    double x0;
};

class PrintFormLayers : public ::testing::Test {
protected:
    void SetUp() override {
        PrintSheet::setPrinters(nullptr);  // the platform's printers
        PrintSheet::ResetSheetRules();     // the drawings' rules
        auto& pr = Servis::project();
        pr.bytProjectType = 0;
        pr.objPrintView = std::make_shared<tavPrintView>();
        pr.objPrintSetting = std::make_shared<tavPrintSetting>();
        pr.bytPrintCherteg = 255;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        PrintSheet::setPrinters(nullptr);
        PrintSheet::ResetSheetRules();
    }
    // The form on the kind at 1:500, centred on the world point (X, Y).
    std::unique_ptr<frmPrint> Open(int kind, double X, double Y, bool record = false) {
        auto f = print_test::CentredForm(kind, X, Y);
        if (record)
            f->drawPolygonsHook = [this](QPainter&, bool, bool, qint32 pass) {
                passes.append({pass, Servis::view().ViewScreenX0});
            };
        f->Form_Load();
        f->Form_Activate();
        f->cboCherteg->setCurrentIndex(f->cboCherteg->findData(kind));
        f->cboCherteg_Click();
        f->cboMashtab->setCurrentText(QStringLiteral("500"));
        return f;
    }
    static QStringList Items(const QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    // The registered labels of the last composition of the kind and text.
    static int Registered(qint32 type, const QString& text) {
        int n = 0;
        for (const auto& o : Servis::project().objPrintView->PrintObjects())
            if (o->TypeObject == type && o->Text == text) ++n;
        return n;
    }
    testing_support::TempHome home;
    QTemporaryDir dir;
    QList<LayersPass> passes;
};

}  // namespace

// ---- The printers layer

TEST_F(PrintFormLayers, QueuesPapersQualityOffsetsDialogsAndJobsOfThePlatform) {
    testing_support::FakePrinters fake(dir.path());
    auto& queue = fake.Add(LayersText("Плоттер"), {QueuePaper("A4", 9, 2100, 2970), QueuePaper("A3", 8, 2970, 4200), QueuePaper("Letter", 1, 2159, 2794)});
    queue.resolutions = {300, 600};
    queue.offsets = QMarginsF(5, 4, 5, 6);  // mm
    auto f = Open(0, 1020, 2020, true);
    EXPECT_EQ(Items(f->cboPrinter), (QStringList{LayersText("Плоттер"), platform::kPdfPrinterName}));
    EXPECT_EQ(f->cboPrinter->currentText(), platform::kPdfPrinterName);
    EXPECT_EQ(f->cboFormat->count(), 6);

    // The queue: its A-series papers, A4 kept, the map's font, its resolutions read back.
    f->cboPrinter->setCurrentIndex(0);
    f->cboPrinter_Click();
    EXPECT_EQ(platform::printer().DeviceName, LayersText("Плоттер"));
    EXPECT_EQ(Items(f->cboFormat), (QStringList{"A4", "A3"}));
    EXPECT_EQ(f->cboFormat->currentData().toInt(), 9);
    EXPECT_EQ(platform::printer().FontName, Servis::settings().poleFontName);
    for (const auto& [index, shown] : {std::pair{0, "300dpi"}, {3, "600dpi"}}) {
        f->cboPrintQuality->setCurrentIndex(index);
        f->cboPrintQuality_Click();
        EXPECT_EQ(f->lblDPI->text(), QString::fromLatin1(shown));
    }
    f->SetPrintQuality(0);  // no quality at all: the printer keeps its resolution
    EXPECT_EQ(f->lblDPI->text(), QStringLiteral("600dpi"));

    // The printable area outlined on the preview, 5 mm from the left edge (dashed grey).
    const QImage page = f->tavPP->Document().PagePicture();
    const int column = qRound(5 * 96 / 25.4);
    int grey = 0;
    for (int y = 0; y < page.height(); ++y)
        if (page.pixelColor(column, y) == QColor(102, 102, 102)) ++grey;
    EXPECT_GT(grey, page.height() / 4);

    // A3 landscape printed on the queue: the job carries them; the passes moved by the offset.
    f->cboFormat->setCurrentIndex(f->cboFormat->findData(8));
    f->cboFormat_Click();
    f->optOrientation[2]->click();
    const double x0 = Servis::view().ViewScreenX0;
    passes.clear();
    f->cmdPrint[0]->click();
    ASSERT_EQ(fake.started.size(), 1);
    const platform::JobSettings& job = fake.started[0];
    EXPECT_EQ(job.DeviceName, LayersText("Плоттер"));
    EXPECT_EQ(job.PaperSize, 8);
    EXPECT_EQ(job.Orientation, 2);
    EXPECT_NEAR(job.PageMillimetres.width(), 420, 0.5);
    EXPECT_EQ(job.DotsPerInch, 600);
    EXPECT_TRUE(QFile::exists(fake.JobPath(1)));
    // The printer's three passes, then the preview's again.
    ASSERT_EQ(passes.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(passes[i].x0, i < 3 ? x0 - 5 : x0) << i;
    EXPECT_DOUBLE_EQ(Servis::view().ViewScreenX0, x0);

    // Page setup: the page as it lies goes in, the margins chosen come back; cancelled, nothing.
    auto& doc = f->tavPP->Document();
    QSizeF offered;
    fake.onPageSetup = [&](const platform::PageSetupChoice& start) -> std::optional<platform::PageSetupChoice> {
        offered = start.PaperMillimetres;
        auto chosen = start;
        chosen.MarginsMillimetres = QMarginsF(20, 15, 20, 15);
        return chosen;
    };
    int n = f->compositions;
    f->cmdPrint[1]->click();
    EXPECT_NEAR(offered.width(), 420, 0.5);
    EXPECT_NEAR(offered.height(), 297, 0.5);
    EXPECT_FLOAT_EQ(doc.MarginLeft(), 2.0f);
    EXPECT_FLOAT_EQ(doc.MarginTop(), 1.5f);
    EXPECT_EQ(f->compositions, n + 1);
    fake.onPageSetup = [](const platform::PageSetupChoice&) { return std::optional<platform::PageSetupChoice>(); };
    n = f->compositions;
    f->cmdPrint[1]->click();
    EXPECT_EQ(f->compositions, n);

    // Printer setup (without a page range): A4 portrait chosen moves the form's options.
    bool setupOnly = false;
    fake.onPrint = [&](const platform::PrintChoice& start) -> std::optional<platform::PrintChoice> {
        setupOnly = start.SetupOnly;
        auto chosen = start;
        chosen.PaperSize = 9;
        chosen.Orientation = 1;
        return chosen;
    };
    f->cmdPrint[2]->click();
    EXPECT_TRUE(setupOnly);
    EXPECT_TRUE(f->optOrientation[1]->isChecked());
    EXPECT_EQ(f->cboFormat->currentData().toInt(), 9);
    EXPECT_EQ(platform::printer().PaperSize, 9);
    EXPECT_LT(Servis::view().ViewWidth, Servis::view().ViewHeight);
}

// "Файл PDF" of the system's printers: the file dialog cancelled prints nothing and tells nothing;
// the preview is composed again.
TEST_F(PrintFormLayers, ACancelledPdfFileDialogPrintsNothingAndTellsNothing) {
    platform::ResetPrinter();
    auto f = Open(255, 1020, 2020);
    ASSERT_EQ(platform::printer().DeviceName, platform::kPdfPrinterName);
    const int n = f->compositions;
    {
        testing_support::ScopedScriptedUi ui;
        ui->ExpectSaveFile(QString());  // cancelled; a message box would fail the script
        f->cmdPrint[0]->click();
        EXPECT_EQ(ui->pending(), 0);
    }
    EXPECT_FALSE(f->tavPP->Document().SendToPrinter());
    EXPECT_EQ(f->compositions, n + 2);
    EXPECT_EQ(f->tavPP->Document().PageCount(), 1);
}

// ---- The drawing rules

// A boundary plan's scheme of geodetic constructions: the basis point "пп 15" a triangle and the
// reference mark "ОМС 16" a square, each name registered once a sheet, and an arrow from the
// nearest scheme point to each point of the parcel.
TEST_F(PrintFormLayers, SchemeOfGeodeticConstructionsDrawsItsBasisPointsAndArrows) {
    using model_test::MakeContour;
    Servis::settings().bytMetod = 0;
    auto& pr = Servis::project();
    auto parcel = MakeContour({{10, 60}, {10, 70}, {0, 70}, {0, 60}}, 5, LayersText(":ЗУ1"));
    parcel->TochkiIsNew(true);
    auto scheme = MakeContour({{30, 0}, {30, 30}, {10, 40}}, 70, LayersText("ход"));
    scheme->objTochki->Item(1)->SetName(LayersText("пп15"));
    scheme->objTochki->Item(2)->SetName(LayersText("ОМС16"));
    scheme->TochkiIsNew(false);
    for (const auto& c : {parcel, scheme}) pr.collPolygons.Add(c, c->Name);
    pr.objIshPunkty = std::make_shared<tavIshPunkty>();
    pr.objIshPunkty->Import(LayersText("15\tпп\t\t30\t0\t\t\t\r16\tОМС\t\t30\t30\t\t\t"));
    Servis::PolygonsSort(true);

    auto f = Open(1, 25, 35);
    ASSERT_EQ(f->cboMashtab->currentText(), QStringLiteral("500"));
    EXPECT_TRUE(PolAPI::state().sheetContours.values().contains(scheme));
    // Labelled with the type and the name apart.
    EXPECT_EQ(Registered(tavPrintObject::kBasisName, LayersText("пп 15")), 1);
    EXPECT_EQ(Registered(tavPrintObject::kBasisName, LayersText("ОМС 16")), 1);

    const QImage page = f->tavPP->Document().PagePicture().convertToFormat(QImage::Format_RGB32);
    const double m = Servis::view().dblPixelsPerMMY;
    // Red where each shape has an outline: the triangle's apex, which the square lacks, and the
    // square's bottom edge.
    const auto red = [&](QPoint at) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = page.pixelColor(at + QPoint(dx, dy));
                if (c.red() > 200 && c.green() < 80) return true;
            }
        return false;
    };
    // The sheet's view is in force while the form is open: world points give the page's pixels.
    const QPoint triangle = render_test::PixelOf(30, 0), square = render_test::PixelOf(30, 30);
    const QPoint apex(0, qRound(-1.732 * m)), bottom(0, qRound(m));
    EXPECT_TRUE(red(triangle + apex));
    EXPECT_FALSE(red(square + apex));
    EXPECT_TRUE(red(square + bottom));

    // The arrows start at the scheme point (10, 40), the nearest to every corner of the parcel:
    // the middle of each is inked, the middle towards another scheme point is not.
    const auto dark = [&](double X, double Y) {
        const QPoint at = render_test::PixelOf(X, Y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = page.pixelColor(at + QPoint(dx, dy));
                if (std::min({c.red(), c.green(), c.blue()}) < 160) return true;
            }
        return false;
    };
    for (const auto& [X, Y] : {std::pair{10.0, 60.0}, {10.0, 70.0}, {0.0, 70.0}, {0.0, 60.0}})
        EXPECT_TRUE(dark((X + 10) / 2, (Y + 40) / 2)) << X << " " << Y;
    EXPECT_FALSE(dark((10 + 30) / 2.0, (60 + 30) / 2.0));

    // The legend lists the constructions the sheet drew, each once: the directions, the scheme's
    // sides and point, the triangle and the square. Moved so that the field holds the parcel and
    // the arrows' ends alone, it lists the directions only: no base it does not draw.
    const auto legend = [&] {
        QList<int> geodetic;
        f->drawPolygonsHook = [&](QPainter& painter, bool sheet, bool all, qint32 pass) {
            PolAPI::DrawPolygons(painter, sheet, all, pass);
            if (pass != 3) return;
            geodetic.clear();
            for (const auto& sign : f->CollectUZ())
                if (sign->intKind >= 10000) geodetic << sign->intKind;
        };
        f->CreateDoc(false, false);
        f->drawPolygonsHook = nullptr;
        return geodetic;
    };
    EXPECT_EQ(legend(), (QList<int>{10100, 10000, 10400, 10200, 10300}));
    tavTochka centre;
    centre.X = 5;
    centre.Y = 65;
    Servis::project().objPrintSetting->SetCenter(centre);
    f->cboMashtab->setCurrentText(QStringLiteral("100"));
    EXPECT_EQ(legend(), QList<int>{10100});
}

// A technical plan's scheme: a point of the object's first contour is labelled with the name the
// second contour's point at its position has.
TEST_F(PrintFormLayers, SchemePointLabelsNameTheOtherContoursOfTheObject) {
    using model_test::MakeContour;
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    auto a = MakeContour(model_test::Rect(0, 0, 10, 10), 40, LayersText("A"));
    auto b = MakeContour({{0, 0}, {0, 10}, {-10, 10}, {-10, 0}}, 40, LayersText("B"));
    a->objTochki->Item(1)->SetName(LayersText("7"));
    b->objTochki->Item(1)->SetName(LayersText("8"));
    b->TreeLevel = 1;  // the second contour of A's object
    for (const auto& c : {a, b}) pr.collPolygons.Add(c, c->Name);
    Servis::PolygonsSort(true);
    auto f = Open(1, 0, 0);
    f->chkTochkiName->setChecked(true);
    f->chkTochkiName_Click();
    f->chkTochkiAuto->setChecked(true);
    f->chkTochkiAuto_Click();
    EXPECT_EQ(Registered(tavPrintObject::kPointName, LayersText("7(8)")), 1);
}

// The scheme of geodetic constructions at its scale leaves basis points off the sheet: the
// window says which, and the scale of its list at which they all fit, as a drawing says it. At
// that scale nothing is said; at the list's scale before it the warning stays.
TEST_F(PrintFormLayers, SchemeSaysWhichBasisPointsItsFrameLeavesOutAndTheScaleThatHoldsThem) {
    using model_test::MakeContour;
    Servis::settings().bytMetod = 0;
    const struct {
        const char* name;
        quint8 type;
        qint32 kind;  // the object's contour
        const char* scale;
        const char* points;  // name, type, X, Y of each basis point
        const char* outside;
        qint32 fit;
        const char* before;  // the list's scale before the fitting one
    } cases[] = {
        {"technical plan at 1:1000", 1, 40, "1000", "15\tпп\t\t5\t305\t\t\t\r16\tОМС\t\t-195\t5\t\t\t", "пп 15, ОМС 16",
         5000, "2000"},
        // One point on the frame's right edge, one 1,5 km north.
        {"boundary plan at 1:5000", 0, 5, "5000", "15\tпп\t\t5\t480\t\t\t\r16\tОМС\t\t1505\t5\t\t\t", "пп 15, ОМС 16",
         25000, "10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& pr = Servis::project();
        pr.bytProjectType = c.type;
        pr.collPolygons.Clear();
        auto object = MakeContour(model_test::Rect(0, 0, 10, 10), c.kind, LayersText("A"));
        object->TochkiIsNew(true);
        pr.collPolygons.Add(object, object->Name);
        pr.objIshPunkty = std::make_shared<tavIshPunkty>();
        pr.objIshPunkty->Import(LayersText(c.points));
        Servis::PolygonsSort(true);
        auto f = Open(1, 5, 5);
        f->cboMashtab->setCurrentText(QString::fromLatin1(c.scale));
        EXPECT_TRUE(f->lblSheetFit->isVisibleTo(f.get()));
        if (const QString folder = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
            f->show();
            QApplication::processEvents();
            const QString kind = QString::fromLatin1(c.type == 1 ? "tp" : "mp");
            f->grab().save(folder + QStringLiteral("/frm-print-geodetic-scheme-outside-%1.png").arg(kind));
            f->hide();
        }
        EXPECT_EQ(f->lblSheetFit->text(), LayersText("На листе «Схема геодезических построений» за рамкой точки ") +
                                              LayersText(c.outside) + LayersText("; всё помещается в масштабе 1:") +
                                              QString::number(c.fit));
        f->cboMashtab->setCurrentText(QString::number(c.fit));
        EXPECT_EQ(f->lblSheetFit->text(), QString());
        EXPECT_FALSE(f->lblSheetFit->isVisibleTo(f.get()));
        f->cboMashtab->setCurrentText(QString::fromLatin1(c.before));
        EXPECT_TRUE(f->lblSheetFit->text().contains(LayersText("за рамкой точки"))) << f->lblSheetFit->text().toStdString();
        // Another kind says nothing of basis points.
        f->cboCherteg->setCurrentIndex(f->cboCherteg->findData(0));
        f->cboCherteg_Click();
        EXPECT_EQ(f->lblSheetFit->text(), QString());
        f->Form_Unload();
    }
}
