// The print form: opening and closing, the drawing kinds, the scale and content options, the
// legend and the title, the printers, papers and margins on fake printers, the composition's
// passes on a recording renderer, and whole sheets printed to PDF and read back with poppler.

#include <gtest/gtest.h>

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "cad/drawings/drawing_contours.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/polygon/polygons_sort.h"
#include "model/print/print_setting.h"
#include "model/print/print_view.h"
#include "platform/printers.h"
#include "print/conventional_sign.h"
#include "render/polapi.h"
#include "settings/global/coord_slots.h"
#include "settings/setting_file.h"
#include "sheet_project.h"
#include "support/scripted_rosreestr.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/print/frm_print.h"
#include "view/print/print_sheet_seam.h"

using testing_support::ScopedScriptedUi;

namespace {

QString RS(const char* utf8) { return QString::fromUtf8(utf8); }

// Printers of a script: names with their papers, the papers each refuses, the resolution read
// back, offsets, dialog answers; every call that matters is counted.
class FakePrinters final : public PrintSheet::Printers {
public:
    struct Device {
        QString name;
        QList<tavPaperSize> papers;
        QList<qint16> refused;
    };
    QList<Device> devices;
    int current = 0;
    qint32 qualityReadBack = 600;
    QPointF offsets{0, 0};
    bool dialogAnswer = false;
    qint16 dialogOrientation = 2;
    qint16 dialogPaper = 8;
    QStringList fonts;  // "name/size" of every font set
    int dialogs = 0;

    QStringList Installed() override {
        QStringList names;
        for (const auto& d : devices) names << d.name;
        return names;
    }
    QString Current() override { return devices.isEmpty() ? QString() : devices[current].name; }
    void Select(const QString& device) override {
        for (int i = 0; i < devices.size(); ++i)
            if (devices[i].name == device) current = i;
    }
    QList<tavPaperSize> Papers() override { return devices.isEmpty() ? QList<tavPaperSize>() : devices[current].papers; }
    qint16 SetPaperSize(qint16 code) override {
        if (devices[current].refused.contains(code)) return 0;
        paper = code;
        return code;
    }
    qint32 SetPrintQuality(qint16) override { return qualityReadBack; }
    void SetOrientation(qint16) override {}
    void SetFont(const QString& name, double size) override { fonts << name + u'/' + QString::number(size); }
    QPointF MarginsPrinter(PrintPreviewDocument&) override { return offsets; }
    void DrawBorderPrinter(PrintPreviewDocument&) override {}
    bool DialogPrint(PrintPreviewDocument& doc, int) override {
        ++dialogs;
        if (dialogAnswer) {
            doc.setOrientation(dialogOrientation);
            doc.setPaperSize(dialogPaper);
        }
        return dialogAnswer;
    }
    // A PDF job that counts how it ended.
    class Job final : public PrintPreviewSurfaces::PrintJob {
    public:
        Job(FakePrinters& owner, QSizeF mm, int dpi, const QString& title)
            : owner_(owner), pdf_(owner.pdfPath, mm, dpi, title) {}
        QPaintDevice* Device() override { return pdf_.Device(); }
        int Dpi() const override { return pdf_.Dpi(); }
        void NewPage() override { pdf_.NewPage(); }
        bool Finish() override {
            ++owner_.finished;
            return pdf_.Finish();
        }
        void Abort() override {
            ++owner_.aborted;
            pdf_.Abort();
        }
        QString OutputFile() const override { return pdf_.OutputFile(); }

    private:
        FakePrinters& owner_;
        PrintPreviewSurfaces::PdfPrintJob pdf_;
    };
    PrintPreviewDocument::JobFactory Jobs() override {
        return [this](QSizeF mm, int dpi, const QString& title) -> std::unique_ptr<PrintPreviewSurfaces::PrintJob> {
            ++jobs;
            return std::make_unique<Job>(*this, mm, dpi, title);
        };
    }
    qint16 paper = 9;
    int jobs = 0, finished = 0, aborted = 0;
    QString pdfPath;
};

tavPaperSize Paper(const char* name, qint16 code, qint32 w = 2100, qint32 h = 2970) {
    return {QString::fromUtf8(name), code, w, h};
}

// The drawing of the passes, recorded: pass, drawing kind and the screen reference at the call.
struct PassCall {
    qint32 pass;
    quint8 kind;
    double x0;
};

class PrintForm : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakePrinters>();
        printers = fake.get();
        printers->devices = {{QStringLiteral("Fake"), {Paper("A4", 9), Paper("A3", 8, 2970, 4200)}, {}}};
        PrintSheet::setPrinters(std::move(fake));
        PrintSheet::ResetSheetRules();
        print_test::SheetProject(1000, 2000, true);
        auto& v = Servis::view();
        v.ViewWorldXmax = 1100;
        v.ViewWorldYmax = 2100;
        printSheetZones() = {};
    }
    void TearDown() override {
        PrintSheet::setPrinters(nullptr);
        PrintSheet::ResetSheetRules();
    }
    // A form loaded (and activated unless told) with its passes recorded.
    std::unique_ptr<frmPrint> Open(bool activate = true) {
        auto f = std::make_unique<frmPrint>();
        f->tochkaCentr = std::make_shared<tavTochka>();
        f->tochkaCentr->X = 1020;
        f->tochkaCentr->Y = 2020;
        f->drawPolygonsHook = [this](QPainter&, bool, bool, qint32 pass) {
            calls.append({pass, PolAPI::state().bytChertegKind, Servis::view().ViewScreenX0});
        };
        f->Form_Load();
        if (activate) f->Form_Activate();
        return f;
    }
    static void Choose(frmPrint& f, int kindCode) {
        f.cboCherteg->setCurrentIndex(f.cboCherteg->findData(kindCode));
        f.cboCherteg_Click();
    }
    // The page of each state composed by a form of its own, its passes drawn by the hook.
    template <class State, class Set, class Hook>
    QList<QImage> PagesAlone(const State& states, const Set& set, const Hook& hook) {
        QList<QImage> pages;
        for (const auto& st : states) {
            auto f = Open();
            f->drawPolygonsHook = hook;
            set(*f, st);
            f->CreateDoc(false, false);
            pages << f->tavPP->Document().PagePicture().copy();
            f->Form_Unload();
        }
        return pages;
    }
    testing_support::TempHome home;
    FakePrinters* printers = nullptr;
    QList<PassCall> calls;
};

}  // namespace

// ---- Opening and closing

TEST_F(PrintForm, KindsOfEveryProjectTypeAndTheScaleOfTheMap) {
    const struct {
        quint8 type;
        QList<int> codes;
    } cases[] = {{0, {255, 0, 1, 2}}, {1, {255, 0, 1, 2}}, {2, {255, 3}}, {3, {255, 5}}, {4, {255, 20, 21, 40, 41}},
                 {7, {255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Servis::project().bytProjectType = c.type;
        auto f = Open(false);
        QList<int> codes;
        for (int i = 0; i < f->cboCherteg->count(); ++i) codes << f->cboCherteg->itemData(i).toInt();
        EXPECT_EQ(codes, c.codes);
    }
    Servis::project().bytProjectType = 2;
    auto f = Open(false);
    EXPECT_EQ(f->cboCherteg->itemText(1), RS("ПРОЕКТ МЕЖЕВАНИЯ ЗЕМЕЛЬНЫХ УЧАСТКОВ\rПроектный план"));
    EXPECT_EQ(f->cboMashtab->count(), 24);
    EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("500"));
    f->Form_Unload();
    Servis::view().ViewScale = 0.37;
    auto g = Open(false);
    EXPECT_EQ(g->cboMashtab->currentIndex(), -1);
    EXPECT_EQ(g->compositions, 0);  // nothing is composed while loading
}

TEST_F(PrintForm, ClosingPutsTheMapBackAndReopeningSelectsTheLastKind) {
    auto& v = Servis::view();
    auto& g = Servis::settings();
    g.blnDrawCircle = false;
    g.blnOboznOnScreen = true;
    const auto before = v;
    {
        auto f = Open();
        EXPECT_EQ(f->cboCherteg->currentIndex(), 0);  // 255: the print of the map window
        Choose(*f, 1);
        EXPECT_TRUE(PolAPI::state().blnCherteg);
        EXPECT_NE(v.ViewScreenX0, before.ViewScreenX0);
        EXPECT_NE(v.ViewWidth, before.ViewWidth);
        f->chkDrawCircle->click();
        f->chkObozn->click();
        f->Form_Unload();
    }
    EXPECT_EQ(v.ViewScale, before.ViewScale);
    EXPECT_EQ(v.ViewScreenX0, before.ViewScreenX0);
    EXPECT_EQ(v.ViewScreenY0, before.ViewScreenY0);
    EXPECT_EQ(v.ViewWorldX0, before.ViewWorldX0);
    EXPECT_EQ(v.ViewWorldY0, before.ViewWorldY0);
    EXPECT_EQ(v.ViewWorldXmax, before.ViewWorldXmax);
    EXPECT_EQ(v.ViewWorldYmax, before.ViewWorldYmax);
    EXPECT_EQ(v.dblPixelsPerMMX, before.dblPixelsPerMMX);
    EXPECT_FALSE(g.blnDrawCircle);
    EXPECT_TRUE(g.blnOboznOnScreen);
    EXPECT_FALSE(PolAPI::state().blnCherteg);
    EXPECT_EQ(PolAPI::state().printView, nullptr);
    EXPECT_FALSE(PolAPI::state().sheetBeforeContours);
    EXPECT_EQ(Servis::project().bytPrintCherteg, 1);
    EXPECT_EQ(tavXML::GetSettingXML(QStringLiteral("Print"), QStringLiteral("bytTransparency")), QStringLiteral("204"));

    auto again = Open();
    EXPECT_EQ(again->cboCherteg->currentData().toInt(), 1);
    again->Form_Unload();
    // A project type without that code: item 0.
    Servis::project().bytProjectType = 2;
    Servis::project().bytPrintCherteg = 1;
    auto other = Open();
    EXPECT_EQ(other->cboCherteg->currentIndex(), 0);
}

// ---- Content options

TEST_F(PrintForm, ScaleTextsApplyOnlyWholeNumbersAboveZero) {
    auto f = Open();
    Choose(*f, 0);
    f->cboMashtab->setEditText(QStringLiteral("0500"));
    EXPECT_EQ(Servis::view().ViewScale, 0.5);
    EXPECT_EQ(Servis::project().objPrintSetting->Mashtab, 500);
    const int n = f->compositions;
    for (const char* bad : {"abc", "0", "-5", "1.5", "1 0", "1:5", ""}) {
        SCOPED_TRACE(bad);
        f->cboMashtab->setEditText(QString::fromUtf8(bad));
        EXPECT_EQ(f->compositions, n);
        EXPECT_EQ(Servis::view().ViewScale, 0.5);
    }
    // Typed key by key: 1:2, 1:20, 1:200, 1:2000.
    f->cboMashtab->setEditText(QString());
    for (const char* typed : {"2", "20", "200", "2000"}) f->cboMashtab->setEditText(QString::fromLatin1(typed));
    EXPECT_EQ(f->compositions, n + 4);
    EXPECT_EQ(Servis::view().ViewScale, 2.0);
    EXPECT_EQ(Servis::project().objPrintSetting->Mashtab, 2000);
    // Enter in the box keeps the scale typed: no button of the window is pressed by it.
    f->show();
    f->cboMashtab->lineEdit()->setFocus();
    QTest::keyClick(f->cboMashtab->lineEdit(), Qt::Key_Return);
    QTest::keyClick(f->cboMashtab->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(Servis::view().ViewScale, 2.0);
    EXPECT_EQ(Servis::project().objPrintSetting->Mashtab, 2000);
    // Typed key by key and Enter: what was typed wins over the listed values it begins
    // («2500» is not completed to «25000», «1» not to «10»): the box completes nothing.
    for (const char* typed : {"2500", "1", "20000"}) {
        SCOPED_TRACE(typed);
        if (QCompleter* completer = f->cboMashtab->completer()) {
            completer->setCompletionPrefix(QString::fromLatin1(typed));
            EXPECT_TRUE(completer->completionMode() != QCompleter::InlineCompletion ||
                        completer->currentCompletion() == QString::fromLatin1(typed))
                << completer->currentCompletion().toStdString();
        }
        f->cboMashtab->lineEdit()->selectAll();
        QTest::keyClick(f->cboMashtab->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(f->cboMashtab->lineEdit(), QString::fromLatin1(typed));
        QTest::keyClick(f->cboMashtab->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(f->cboMashtab->currentText(), QString::fromLatin1(typed));
        EXPECT_EQ(Servis::project().objPrintSetting->Mashtab, QString::fromLatin1(typed).toInt());
        EXPECT_EQ(Servis::view().ViewScale, QString::fromLatin1(typed).toInt() / 1000.0);
        if (const QString folder = qEnvironmentVariable("VEMORA_SCREENSHOT_DIR");
            !folder.isEmpty() && QByteArray(typed) == "2500")
            f->grab().save(folder + QStringLiteral("/frm-print-typed-scale.png"));
    }
    f->hide();
}

TEST_F(PrintForm, SliderCheckBoxesAndTheLoadingGuard) {
    auto f = Open();
    Choose(*f, 0);
    const struct {
        int value;
        const char* tip;
        int stored;
    } cases[] = {{19, "Прозрачный", 48}, {20, "Полупрозрачный", 51}, {80, "Полупрозрачный", 204},
                 {81, "Нерозрачный", 207}, {100, "Нерозрачный", 255}, {0, "Прозрачный", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        f->tavSlider->setValue(c.value);
        EXPECT_EQ(f->tavSlider->toolTip(), RS(c.tip));
        EXPECT_EQ(f->bytTransparency, c.stored);
        EXPECT_EQ(Servis::project().objPrintSetting->Transparency, c.stored);
    }
    // While loading: the globals and the opacity follow, nothing is composed or stored.
    auto& ps = *Servis::project().objPrintSetting;
    const bool circle = ps.IsDrawCircle, obozn = ps.IsObozn;
    const int n = f->compositions;
    f->blnLoading = true;
    f->chkDrawCircle->click();
    f->chkObozn->click();
    f->chkTochkiName->click();
    f->tavSlider->setValue(50);
    EXPECT_EQ(Servis::settings().blnDrawCircle, f->chkDrawCircle->isChecked());
    EXPECT_EQ(Servis::settings().blnOboznOnScreen, f->chkObozn->isChecked());
    EXPECT_EQ(f->bytTransparency, 128);
    EXPECT_EQ(ps.IsDrawCircle, circle);
    EXPECT_EQ(ps.IsObozn, obozn);
    EXPECT_EQ(ps.Transparency, 0);
    f->CreateDoc(true, true);
    EXPECT_EQ(f->compositions, n);
    f->blnLoading = false;
    f->chkTochkiName->click();
    EXPECT_EQ(ps.IsTochkiName, f->chkTochkiName->isChecked());
    EXPECT_EQ(f->compositions, n + 1);
}

TEST_F(PrintForm, ToolsFollowTheKind) {
    for (quint8 type : {0, 1}) {
        SCOPED_TRACE(type);
        Servis::project().bytProjectType = type;
        auto f = Open();
        EXPECT_EQ(f->cmdTools->toolTip(), RS("Показать исходное положение"));
        for (int i : {1, 2, 3, 6}) EXPECT_FALSE(f->chkTools[i]->isEnabled()) << i;
        Choose(*f, 0);
        EXPECT_EQ(f->cmdTools->toolTip(), RS("Показать всё"));
        for (int i : {1, 2, 3}) EXPECT_TRUE(f->chkTools[i]->isEnabled()) << i;
        EXPECT_EQ(f->chkTools[6]->isEnabled(), type == 0);
        Choose(*f, 255);
        for (int i : {1, 2, 3, 6}) EXPECT_FALSE(f->chkTools[i]->isEnabled()) << i;
    }
}

TEST_F(PrintForm, TemplateGivesItsValuesInANewProjectWithoutTheCentre) {
    {
        auto f = Open();
        Choose(*f, 2);
        f->cboMashtab->setEditText(QStringLiteral("2000"));
        f->txtMargin[1]->setValue(25);
        tavTochka c;
        c.X = 5;
        c.Y = 6;
        Servis::project().objPrintSetting->SetCenter(c);
        f->cmdSaveSettings_Click();
        f->Form_Unload();
    }
    auto& pr = Servis::project();
    pr.objPrintView = std::make_shared<tavPrintView>();
    auto f = Open();
    Choose(*f, 2);
    EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(Servis::view().ViewScale, 2.0);
    EXPECT_EQ(f->txtMargin[1]->value(), 25);
    EXPECT_FALSE(pr.objPrintSetting->IsMove);
    // Centred on the map's centre, not on the stored one.
    const auto& v = Servis::view();
    EXPECT_NEAR(v.ViewScreenX0, v.ViewWidth / 2 - (2020 - 2000) / 2.0, 1e-9);
}

// ---- Legend, title, centring, kind code

TEST_F(PrintForm, LegendOfEveryRule) {
    struct Case {
        const char* name;
        quint8 type;
        int kind;
        quint8 vidRabot;
        bool newGran, oldGran, kvartal, obr, utr, pkk, zones;
        QStringList printUZ;
        QList<int> expected;
        PolAPI::DrawState::GeodeticDrawn geodetic;  // what the scheme's sheet drew
    };
    const PolAPI::DrawState::GeodeticDrawn none{}, all{true, true, true, false, false}, arrows{true, false, false, false, false};
    const Case cases[] = {
        {"boundary plan kind 0", 0, 0, 0, true, false, false, true, false, false, false, {}, {1, 3, 600}, none},
        {"ceasing contours, new objects", 0, 0, 0, true, true, false, true, true, false, false, {}, {1, 3, 4, 2, 6, 600, 800}, none},
        {"parts only", 0, 0, 7, true, false, false, true, true, false, false, {}, {1, 3, 2, 6}, none},
        {"technical plan", 1, 0, 0, false, false, false, false, false, false, false, {"2200", "2100"}, {2000, 2200, 2100}, none},
        {"complex works kind 21", 4, 21, 0, true, false, true, true, false, false, false, {"2100"},
         {1, 3, 600, 2000, 2100, 10100, 10000, 10400}, all},
        {"kind 21 that drew the directions alone", 4, 21, 0, true, false, true, true, false, false, false, {"2100"},
         {1, 3, 600, 2000, 2100, 10100}, arrows},
        {"kind 21 that drew nothing of the scheme", 4, 21, 0, true, false, true, true, false, false, false, {"2100"},
         {1, 3, 600, 2000, 2100}, none},
        {"map-plan", 3, 5, 0, true, true, true, true, false, false, false, {}, {1, 3, 4, 1500}, none},
        {"ПКК without zones", 0, 2, 0, false, false, false, false, false, true, false, {}, {1}, none},
        {"ПКК with zones", 0, 2, 0, false, false, false, false, false, true, true, {}, {1, 5100}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& pr = Servis::project();
        pr.bytProjectType = c.type;
        pr.bytVidRabot = c.vidRabot;
        auto f = Open();
        Choose(*f, c.kind);
        Servis::settings().blnDrawCircle = true;
        auto& s = PolAPI::state();
        s.blnLegendNewGran = c.newGran;
        s.blnLegendOldGran = c.oldGran;
        s.blnLegendKvartal = c.kvartal;
        s.legendGeodetic = c.geodetic;
        pr.collPolygonsObr->Clear();
        pr.collPolygonsUtr->Clear();
        if (c.obr) pr.collPolygonsObr->Add(std::make_shared<tavPolygon>());
        if (c.utr) pr.collPolygonsUtr->Add(std::make_shared<tavPolygon>());
        pr.collPrintUZ.Clear();
        for (const QString& code : c.printUZ) pr.collPrintUZ.Add(code, code);
        f->chkPKK->setChecked(c.pkk);
        printSheetZones().blnZonesInSheet = c.zones;
        QList<int> got;
        for (const auto& sign : f->CollectUZ()) got << sign->intKind;
        EXPECT_EQ(got, c.expected);
        f->Form_Unload();
    }
}

// A composition asks once whether a document parcel has a part (sign 900), and asks again in the
// next one.
TEST_F(PrintForm, PartsSignIsAskedAgainWhenTheFormComesBackAndWhenItsKindIsChosen) {
    // The document's contours as the test sets them: the drawing rules gather nothing.
    PrintSheet::sheetRules().installSheetHooks = [](quint8, bool) {};
    auto f = Open();
    Choose(*f, 0);
    bool part = false;  // sign 900 in the legend, asked during the passes
    f->drawPolygonsHook = [&](QPainter&, bool, bool, qint32 pass) {
        if (pass != 1) return;
        part = false;
        for (const auto& sign : f->CollectUZ()) part = part || sign->intKind == 900;
    };
    auto& pr = Servis::project();
    auto parcel = std::make_shared<tavPolygon>();
    parcel->TipPod = 5;
    parcel->Chasti = std::make_shared<PolygonList>();
    pr.collPolygonsDoc = std::make_shared<PolygonList>();
    pr.collPolygonsDoc->Add(parcel);
    f->CreateDoc(false, false);
    EXPECT_FALSE(part);
    // A part added while a dialog of the form was open.
    auto added = std::make_shared<tavPolygon>();
    added->TipPod = 50;
    parcel->Chasti->Add(added);
    pr.bytPrintCherteg = 0;
    f->Form_Activate();
    f->CreateDoc(false, false);
    EXPECT_TRUE(part);
    // Gone, and the kind chosen again.
    parcel->Chasti->Clear();
    Choose(*f, 1);
    Choose(*f, 0);
    f->CreateDoc(false, false);
    EXPECT_FALSE(part);
}

TEST_F(PrintForm, FrameDrawnOnceAComposedSheetAgainAndMeasuredAnewForWhatItsFieldDependsOn) {
    // The passes fill their clip black: the page shows where they were let draw (the field
    // measured before them) as far as the final legend's field (the mask) leaves it.
    const auto fill = [](QPainter& p, bool, bool, qint32 pass) {
        if (pass == 1) p.fillRect(p.clipBoundingRect(), Qt::black);
    };
    struct State {
        const char* what;
        int kind;
        bool circles;
        QString font;    // the printer's (the document's first), empty: the map's
        bool sidesFlag;  // the renderer's flag of new sides left set before the composition
    };
    const QString font = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const State states[] = {{"kind 0", 0, true, QString(), false},
                            {"no point circles: a legend row less", 0, false, QString(), false},
                            {"kind 1: another title", 1, true, QString(), false},
                            {"another font", 0, true, font, false},
                            {"a legend of the last sheet's sides flag", 0, true, QString(), true},
                            {"kind 0 again", 0, true, QString(), false}};
    const auto set = [&](frmPrint& f, const State& st) {
        platform::printer().FontName = st.font;  // the document's first font
        if (f.cboCherteg->currentData().toInt() != st.kind) Choose(f, st.kind);
        if (f.chkDrawCircle->isChecked() != st.circles) f.chkDrawCircle->click();
        PolAPI::state().blnLegendNewGran = st.sidesFlag;
    };
    const auto back = qScopeGuard([] { platform::printer().FontName.clear(); });
    // Each state composed by a form of its own, then all in turn by one form.
    const QList<QImage> alone = PagesAlone(states, set, fill);
    auto f = Open();
    f->drawPolygonsHook = fill;
    for (int i = 0; i < int(std::size(states)); ++i) {
        SCOPED_TRACE(states[i].what);
        const int before = f->compositions;
        set(*f, states[i]);
        // The change's own composition (the first after it), then one more.
        if (f->compositions > before) {
            EXPECT_TRUE(f->tavPP->Document().PagePicture() == alone[i]);
        }
        for (int again = 0; again < 3; ++again) {
            PolAPI::state().blnLegendNewGran = states[i].sidesFlag;
            f->CreateDoc(false, false);
            EXPECT_TRUE(f->tavPP->Document().PagePicture() == alone[i]) << again;
        }
    }
    // Composed again unchanged: the frame is not drawn, its pixels are put back.
    const int frames = f->framesDrawn, kept = f->framesKept;
    f->CreateDoc(false, false);
    EXPECT_EQ(f->framesDrawn, frames);
    EXPECT_EQ(f->framesKept, kept + 1);
    EXPECT_TRUE(f->tavPP->Document().PagePicture() == alone[0]);
}

TEST_F(PrintForm, FramePixelsKeptForTheSameFrameAndDrawnAnewForWhatTheyDependOn) {
    // The passes fill their clip with the state's colour: the frame's own lines within the free
    // area, drawn again over it, show on it, in the document's line style. Another scale changes
    // the caption below the free area, not the area.
    struct State {
        const char* what;
        QRgb fill;  // 0: nothing drawn
        qint16 drawStyle;
        qint32 scale;
    };
    const State states[] = {{"green under the frame's lines", qRgb(0, 160, 0), 0, 500},
                            {"blue under them", qRgb(0, 0, 200), 0, 500},
                            {"nothing under them", 0, 0, 500},
                            {"dashed lines", qRgb(0, 0, 200), 1, 500},
                            {"another scale's caption", qRgb(0, 0, 200), 1, 1000},
                            {"green again", qRgb(0, 160, 0), 0, 500}};
    QRgb fill = 0;
    const auto hook = [&fill](QPainter& p, bool, bool, qint32 pass) {
        if (pass == 1 && fill != 0) p.fillRect(p.clipBoundingRect(), QColor(fill));
    };
    const auto set = [&](frmPrint& f, const State& st) {
        if (f.cboCherteg->currentData().toInt() != 0) Choose(f, 0);
        fill = st.fill;
        f.tavPP->Document().setDrawStyle(st.drawStyle);
        f.SetMashtab(st.scale, false);
    };
    const QList<QImage> alone = PagesAlone(states, set, hook);
    for (int i = 1; i < int(std::size(states)) - 1; ++i) EXPECT_FALSE(alone[i] == alone[i - 1]) << states[i].what;
    auto f = Open();
    f->drawPolygonsHook = hook;
    for (int i = 0; i < int(std::size(states)); ++i) {
        SCOPED_TRACE(states[i].what);
        set(*f, states[i]);
        const int kept = f->framesKept;
        for (int again = 0; again < 3; ++again) {
            f->CreateDoc(false, false);
            EXPECT_TRUE(f->tavPP->Document().PagePicture() == alone[i]) << again;
        }
        EXPECT_GT(f->framesKept, kept);
    }
}

TEST_F(PrintForm, TitlesCentringAndKindCodes) {
    Servis::project().bytProjectType = 4;
    auto f = Open();
    Choose(*f, 40);
    EXPECT_EQ(f->ChertegTitle(), RS("6. Схема границ земельного участка"));
    Choose(*f, 41);
    EXPECT_EQ(f->ChertegTitle(),
              RS("9. Схема границ здания, сооружения, объекта незавершенного строительства на земельном участке"));
    Choose(*f, 20);
    EXPECT_EQ(f->ChertegTitle(), RS("Схема границ земельных участков"));

    auto& v = Servis::view();
    v.ViewScale = 0.5;
    v.ViewWidth = 210;
    v.ViewHeight = 297;
    v.ViewWorldX0 = 1000;
    v.ViewWorldY0 = 2000;
    Servis::project().objPrintSetting->IsMove = false;
    f->tochkaCentr->X = 1100;
    f->tochkaCentr->Y = 2050;
    f->CenterView();
    EXPECT_DOUBLE_EQ(v.ViewScreenY0, 348.5);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, 5);

    f->blnLoading = true;
    f->cboCherteg->clear();
    for (int code : {0, 300, -1, 255}) f->cboCherteg->addItem(QString::number(code), code);
    const int expected[] = {0, 0, 0, 255};
    for (int i = 0; i < 4; ++i) {
        f->cboCherteg->setCurrentIndex(i);
        EXPECT_EQ(f->GetChertegKind(), expected[i]) << i;
    }
}

// ---- Printer, paper, quality, margins

TEST_F(PrintForm, PaperListsKeepTheASeriesOrAllWhenThereIsNone) {
    const struct {
        QList<tavPaperSize> offered;
        QStringList listed;
    } cases[] = {
        {{Paper("A4", 9), Paper("A3", 8), Paper("Letter", 1), Paper("Legal", 5)}, {"A4", "A3"}},
        {{Paper("Letter", 1), Paper("Legal", 5)}, {"Letter", "Legal"}},
        {{Paper("a4", 9), Paper("B5", 13), Paper("A3 Extra", 63), Paper("A", 70)}, {"A3 Extra"}},
        {{Paper("A4", 9), {QString(64, u'A'), 66, 4200, 5940}}, {"A4"}},
    };
    for (const auto& c : cases) {
        printers->devices[0].papers = c.offered;
        auto f = Open(false);
        QStringList listed;
        for (int i = 0; i < f->cboFormat->count(); ++i) listed << f->cboFormat->itemText(i);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(f->collPapers.size(), listed.size());
    }
    // No papers at all: the six A-series entries stay.
    printers->devices[0].papers = {};
    auto f = Open(false);
    EXPECT_EQ(f->cboFormat->count(), 6);
}

TEST_F(PrintForm, ChangingPrinterKeepsThePaperOrFallsBack) {
    printers->devices = {
        {QStringLiteral("P1"), {Paper("A4", 9), Paper("A3", 8, 2970, 4200)}, {}},
        {QStringLiteral("P2"), {Paper("A3", 8, 2970, 4200), Paper("A4", 9)}, {}},
        {QStringLiteral("P3"), {Paper("A4", 9), Paper("A5", 11)}, {}},
        {QStringLiteral("P4"), {Paper("A5", 11), Paper("A2", 66)}, {}},
    };
    auto f = Open();
    f->cboFormat->setCurrentIndex(f->cboFormat->findData(8));
    f->cboFormat_Click();
    const struct {
        int printer;
        int paper;
    } steps[] = {{1, 8}, {2, 9}, {3, 11}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.printer);
        const int n = f->compositions;
        const int fonts = printers->fonts.size();
        f->cboPrinter->setCurrentIndex(s.printer);
        f->cboPrinter_Click();
        EXPECT_EQ(f->cboFormat->currentData().toInt(), s.paper);
        EXPECT_EQ(f->tavPP->Document().PaperSize(), s.paper);
        EXPECT_EQ(f->compositions, n + 1);
        EXPECT_EQ(printers->fonts.size(), fonts + 1);
        EXPECT_EQ(printers->fonts.last(), Servis::settings().poleFontName + QStringLiteral("/8"));
        EXPECT_EQ(Servis::project().objPrintSetting->Printer, printers->devices[s.printer].name);
    }
}

TEST_F(PrintForm, RefusedPaperIsToldAndA4Taken) {
    printers->devices = {{QStringLiteral("Fake"), {Paper("A4", 9), Paper("A2", 66, 4200, 5940)}, {66}}};
    auto f = Open();
    ScopedScriptedUi ui;
    ui->ExpectMessage(RS("Размер бумаги A2 не поддерживается принтером Fake"));
    f->cboFormat->setCurrentIndex(f->cboFormat->findData(66));
    f->cboFormat_Click();
    EXPECT_EQ(f->cboFormat->currentData().toInt(), 9);
    // A printer refusing A4 too: its first paper, once.
    printers->devices = {{QStringLiteral("Fake"), {Paper("A5", 11), Paper("A4", 9), Paper("A2", 66)}, {66, 9}}};
    ui->ExpectMessage(RS("A4 не поддерживается"));
    f->LoadPapers();  // A4 was chosen: refused, the first paper taken
    EXPECT_EQ(f->cboFormat->currentData().toInt(), 11);
    ui->ExpectMessage(RS("A2 не поддерживается")).ExpectMessage(RS("A4 не поддерживается"));
    f->cboFormat->setCurrentIndex(f->cboFormat->findData(66));
    f->cboFormat_Click();
    EXPECT_EQ(f->cboFormat->currentData().toInt(), 11);
}

TEST_F(PrintForm, QualityMarginsAndReset) {
    auto f = Open();
    Choose(*f, 0);
    for (const auto& [readBack, shown] : {std::pair{600, "600dpi"}, {-3, ""}, {0, ""}}) {
        printers->qualityReadBack = readBack;
        f->cboPrintQuality->setCurrentIndex(3);
        f->cboPrintQuality_Click();
        EXPECT_EQ(f->lblDPI->text(), QString::fromLatin1(shown));
    }
    EXPECT_EQ(Servis::project().objPrintSetting->PrintQuality, -4);
    auto& doc = f->tavPP->Document();
    f->txtMargin[0]->setValue(15);
    EXPECT_FLOAT_EQ(doc.MarginTop(), 1.5f);
    EXPECT_EQ(Servis::project().objPrintSetting->Margin(0), 15);
    const int n = f->compositions;
    f->cmdClearMargins->click();
    for (auto* box : f->txtMargin) EXPECT_EQ(box->value(), 10);
    EXPECT_FLOAT_EQ(doc.MarginTop(), 1.0f);
    EXPECT_EQ(Servis::project().objPrintSetting->Margin(0), 15);
    EXPECT_EQ(f->compositions, n + 1);
}

TEST_F(PrintForm, MarginsWiderThanThePaperComposeAnEmptySheet) {
    for (int kind : {0, 255}) {
        SCOPED_TRACE(kind);
        auto f = Open();
        Choose(*f, kind);
        for (auto* box : f->txtMargin) box->setValue(200);
        calls.clear();
        f->CreateDoc(false, true);
        EXPECT_TRUE(calls.isEmpty());
        const QImage page = f->tavPP->Document().PagePicture();
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2), QColor(Qt::white));
    }
}

TEST_F(PrintForm, SetupDialogs) {
    auto f = Open();
    const int n = f->compositions;
    f->cmdPrint_Click(1);  // page setup cancelled
    EXPECT_EQ(f->compositions, n);
    printers->dialogAnswer = true;
    f->cmdPrint_Click(2);  // printer setup confirmed: landscape A3
    EXPECT_TRUE(f->optOrientation[2]->isChecked());
    EXPECT_EQ(f->cboFormat->currentData().toInt(), 8);
    EXPECT_EQ(f->compositions, n + 1);
    EXPECT_NEAR(Servis::view().ViewWidth, f->tavPP->Document().PageWidth() * 10, 0.5);
    EXPECT_GT(Servis::view().ViewWidth, Servis::view().ViewHeight);
}

// ---- Composition

TEST_F(PrintForm, PassesOfEveryKind) {
    const struct {
        quint8 type;
        int kind;
        QList<int> passes;
        QList<int> kinds;
    } cases[] = {{0, 2, {1, 2, 2, 3}, {2, 2, 0, 2}}, {0, 0, {1, 2, 3}, {0, 0, 0}}, {0, 1, {1, 2, 3}, {1, 1, 1}},
                 {2, 3, {1, 2, 3}, {3, 3, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Servis::project().bytProjectType = c.type;
        auto f = Open();
        Choose(*f, c.kind);
        calls.clear();
        f->CreateDoc(false, true);
        QList<int> passes, kinds;
        for (const auto& call : calls) {
            passes << call.pass;
            kinds << call.kind;
        }
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(Servis::project().bytDrawingKind, c.kind);
    }
}

// The drawing's contours are gathered for a sheet when its kind is chosen, when the form comes
// back from a dialog it opened and when another drawing has gathered since; the compositions in
// between keep them. The passes are given those near the page, the whole drawing after them.
TEST_F(PrintForm, SheetContoursFollowKindProjectAndOtherDrawingsAndPassesGetThoseNearThePage) {
    auto& pr = Servis::project();
    const auto square = [&pr](qint32 kind, const char* name, double x, double y, double size) {
        auto p = std::make_shared<tavPolygon>();
        p->TipPod = kind;
        p->Name = RS(name);
        const double corners[4][2] = {{x, y}, {x, y + size}, {x - size, y + size}, {x - size, y}};
        for (int i = 0; i < 4; ++i) p->AddTochka(QString::number(i + 1), corners[i][0], corners[i][1]);
        p->KalkMaxMin(true);
        pr.collPolygons.Add(p, p->Name);
        Servis::PolygonsSort(true);
        return p;
    };
    const auto parcel = square(5, ":ЗУ1", 1040, 2000, 40);
    const auto neighbour = square(20, "50:12:0101010:7", 1040, 2040, 40);
    QList<QList<std::shared_ptr<tavPolygon>>> walked;  // by the first pass of each composition
    auto f = Open();
    f->drawPolygonsHook = [&](QPainter&, bool, bool, qint32 pass) {
        if (pass == 1) walked << PolAPI::state().sheetContours.values();
    };
    const auto sheet = [] { return PolAPI::state().sheetContours.values(); };

    Choose(*f, 0);  // neighbours are not drawn on the drawing of parcels
    EXPECT_TRUE(sheet().contains(parcel));
    EXPECT_FALSE(sheet().contains(neighbour));
    Choose(*f, 2);  // they are on the scheme
    EXPECT_TRUE(sheet().contains(neighbour));
    Choose(*f, 0);
    EXPECT_FALSE(sheet().contains(neighbour));

    // A contour added while a dialog of the form was open: on the sheet once the form is back.
    const auto& v = Servis::view();
    const double leftEdge = v.ViewWorldY0 - v.ViewScale * v.ViewScreenX0;  // of the page, metres east
    const auto crossing = square(5, ":ЗУ2", 1040, leftEdge - 10, 12);       // 2 m onto the page
    const auto far = square(5, ":ЗУ3", 1040, leftEdge - 400, 40);
    pr.bytPrintCherteg = 0;  // kept by the tool that opened the dialog
    f->Form_Activate();
    walked.clear();
    f->CreateDoc(false, false);
    EXPECT_TRUE(sheet().contains(crossing));
    EXPECT_TRUE(sheet().contains(far));
    QList<std::shared_ptr<tavPolygon>> near = sheet();
    near.removeAll(far);
    ASSERT_EQ(walked.size(), 1);
    EXPECT_EQ(walked[0], near);
    EXPECT_TRUE(near.contains(parcel) && near.contains(crossing));

    // Another drawing gathered its own contours (the drawing settings dialog): the sheet gathers
    // its kind again, and the drawing's extents are the sheet's.
    ASSERT_TRUE(tavCAD::CollectCADContours(2, false, false));
    const auto other = tavCAD::drawing().collPolygonsCherteg;
    f->CreateDoc(false, false);
    EXPECT_NE(tavCAD::drawing().collPolygonsCherteg, other);
    EXPECT_FALSE(sheet().contains(neighbour));
    EXPECT_EQ(sheet(), tavCAD::drawing().collPolygonsCherteg->values());
    EXPECT_DOUBLE_EQ(tavCAD::drawing().dblChertegMinY, leftEdge - 400);
}

TEST_F(PrintForm, PointRadiusByProjectAndKind) {
    const struct {
        quint8 type;
        int kind;
        double mm;
    } cases[] = {{1, 0, 0.5}, {0, 0, 0.75}, {0, 255, 0.4}};
    for (const auto& c : cases) {
        Servis::project().bytProjectType = c.type;
        auto f = Open();
        Choose(*f, c.kind);
        EXPECT_EQ(PolAPI::state().lngTochkaRadius, Servis::RoundPixel(Servis::view().dblPixelsPerMMY * c.mm)) << c.mm;
    }
}

TEST_F(PrintForm, PrinterOffsetMovesTheReferenceOnlyDuringThePassesAlsoWhenTheyFail) {
    QTemporaryDir dir;
    printers->pdfPath = dir.filePath(QStringLiteral("sheet.pdf"));
    printers->offsets = QPointF(0.5, 0.3);
    auto f = Open();
    Choose(*f, 0);
    const double x0 = Servis::view().ViewScreenX0, y0 = Servis::view().ViewScreenY0;
    calls.clear();
    f->tavPP_PagePrint();
    ASSERT_EQ(calls.size(), 3);
    for (const auto& c : calls) EXPECT_DOUBLE_EQ(c.x0, x0 - 5);
    EXPECT_DOUBLE_EQ(Servis::view().ViewScreenX0, x0);
    EXPECT_DOUBLE_EQ(Servis::view().ViewScreenY0, y0);
    EXPECT_TRUE(QFile::exists(printers->pdfPath));
    EXPECT_EQ(printers->finished, 1);
    EXPECT_EQ(f->statusPanel->text(), QStringLiteral("Файл PDF сохранён: ") + printers->pdfPath);
    QFile::remove(printers->pdfPath);
    printers->finished = printers->aborted = 0;

    // A failing pass: the message, the reference back, the job abandoned (no file), the next
    // preview composed as usual.
    f->drawPolygonsHook = [](QPainter&, bool, bool, qint32 pass) {
        if (pass == 2) throw AppError(5, QStringLiteral("сбой прохода"));
    };
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(RS("CreateDoc сбой прохода"));
        f->tavPP_PagePrint();
    }
    EXPECT_DOUBLE_EQ(Servis::view().ViewScreenX0, x0);
    EXPECT_DOUBLE_EQ(Servis::view().ViewScreenY0, y0);
    EXPECT_FALSE(QFile::exists(printers->pdfPath));
    EXPECT_EQ(printers->aborted, 1);  // ended at once, not left open until the next run
    EXPECT_EQ(printers->finished, 0);
    EXPECT_FALSE(f->tavPP->Document().SendToPrinter());
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(RS("CreateDoc сбой прохода"));
        f->CreateDoc(false, true);  // a preview failing: its page is kept as far as it got
    }
    EXPECT_EQ(f->tavPP->Document().PageCount(), 1);
    EXPECT_DOUBLE_EQ(Servis::view().ViewScreenX0, x0);
}

// ---- Whole sheets on "Файл PDF", read back with poppler

namespace {

// Runs a poppler tool; its standard output.
QByteArray Poppler(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

QString Normalised(const QString& text) { return text.simplified(); }

// The page size pdfinfo reports is the paper's (595.28 × 841.89 pt for A4) to the half point:
// Qt's PDF writer gives the media box in whole points.
void ExpectPageSize(const QString& info, double width, double height) {
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), width, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), height, 0.5);
}

// The centres of the runs of dark pixels along a row (or a column) of the image.
QList<int> DarkRuns(const QImage& img, int line, bool alongRow) {
    QList<int> centres;
    const int n = alongRow ? img.width() : img.height();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        bool dark = false;
        if (i < n) {
            const QColor c = alongRow ? img.pixelColor(i, line) : img.pixelColor(line, i);
            dark = std::min({c.red(), c.green(), c.blue()}) < 160;
        }
        if (dark && start < 0) start = i;
        if (!dark && start >= 0) {
            centres << (start + i - 1) / 2;
            start = -1;
        }
    }
    return centres;
}

class PrintSheets : public PrintForm {
protected:
    void SetUp() override {
        PrintForm::SetUp();
        PrintSheet::setPrinters(nullptr);  // the built-in "Файл PDF"
        platform::ResetPrinter();
        static const int font = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        ASSERT_GE(font, 0);
        Servis::settings().poleFontName = QStringLiteral("DejaVu Sans");
        ASSERT_TRUE(dir.isValid());
    }
    // A boundary plan: the formed parcel н1–н4 of 40 × 40 m north of (1000, 2000) holding one part.
    void BoundaryPlan() {
        auto& pr = Servis::project();
        pr.bytProjectType = 0;
        pr.bytVidRabot = 0;
        parcel = AddContour(5, ":ЗУ1", {{{1040, 2000}, {1040, 2040}, {1000, 2040}, {1000, 2000}}}, 1);
        AddContour(40, "чзу1", {{{1020, 2010}, {1020, 2020}, {1010, 2020}, {1010, 2010}}}, 5);
    }
    // A contour of the kind with four new points numbered from `first`, added to the project.
    static std::shared_ptr<tavPolygon> AddContour(qint32 kind, const char* name,
                                                  const std::array<std::array<double, 2>, 4>& corners, int first) {
        auto c = std::make_shared<tavPolygon>();
        c->TipPod = kind;
        c->Name = RS(name);
        for (int i = 0; i < 4; ++i) {
            c->AddTochka(QString::number(i + first), corners[i][0], corners[i][1]);
            c->objTochki->Item(i + 1)->IsNew = true;
        }
        c->KalkMaxMin(true);
        Servis::project().collPolygons.Add(c, c->Name);
        return c;
    }
    // Opens the form on the kind at 1:500, centred on the parcel, A4 with 10 mm margins.
    std::unique_ptr<frmPrint> Sheet(int kind) {
        auto f = print_test::CentredForm(kind, 1020, 2020);
        f->Form_Load();
        f->Form_Activate();
        Choose(*f, kind);
        EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("500"));
        return f;
    }
    QString Print(frmPrint& f, const QString& name) {
        const QString path = dir.filePath(name);
        ScopedScriptedUi ui;
        ui->ExpectSaveFile(path);
        f.cmdPrint[0]->click();
        return path;
    }
    QTemporaryDir dir;
    std::shared_ptr<tavPolygon> parcel;
};

}  // namespace

TEST_F(PrintSheets, BoundaryPlanDrawingToPdf) {
    BoundaryPlan();
    auto f = Sheet(0);
    const QString pdf = Print(*f, QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = QString::fromUtf8(Poppler(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    ExpectPageSize(info, 595.28, 841.89);

    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    const QList<int> columns = DarkRuns(page, 1200, true);
    const QList<int> rows = DarkRuns(page, 1300, false);
    const auto near = [](const QList<int>& found, int at) {
        for (int v : found)
            if (std::abs(v - at) <= 3) return true;
        return false;
    };
    for (int at : {650, 1450}) EXPECT_TRUE(near(columns, at)) << at;
    for (int at : {1085, 1885}) EXPECT_TRUE(near(rows, at)) << at;
    if (qEnvironmentVariableIntValue("VEMORA_SHEET_SCREENSHOT") == 1)
        page.save(QStringLiteral(VEMORA_SOURCE_DIR "/docs/screenshots/sheet-mp-kind0.png"));

    // The preview of the same sheet, at 96 dpi, against its reference.
    const QImage preview = f->tavPP->Document().PagePicture().convertToFormat(QImage::Format_ARGB32);
    const QString ref = QStringLiteral(VEMORA_SOURCE_DIR "/tests/print/expected/sheet-mp-kind0-preview.png");
    if (qEnvironmentVariableIntValue("VEMORA_RENDER_UPDATE") == 1) preview.save(ref);
    const QImage expected = QImage(ref).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(preview.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QColor a = preview.pixelColor(x, y), b = expected.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) > 8 || std::abs(a.green() - b.green()) > 8 || std::abs(a.blue() - b.blue()) > 8)
                ++differing;
        }
    if (differing > 40) preview.save(dir.filePath(QStringLiteral("preview.png")));
    EXPECT_LE(differing, 40) << dir.filePath(QStringLiteral("preview.png")).toStdString();

    const QString text = Normalised(QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})));
    QStringList order = {RS("Чертеж земельных участков и их частей"), RS("Масштаб 1:500"), RS("Условные обозначения:")};
    for (int code : {1, 3, 600, 900}) {
        tavUZ sign;
        sign.SetUZ(code);
        order << Normalised(sign.TextToCherteg());
    }
    qsizetype from = 0;
    for (const QString& t : order) {
        const qsizetype at = text.indexOf(t, from);
        EXPECT_GE(at, 0) << t.toStdString() << "\n" << text.toStdString();
        if (at >= 0) from = at + t.size();
    }
}

namespace {

// A registry client that counts the rectangle queries and finds one zone of each kind.
class ZoneCounter final : public tavRosreestr {
public:
    QList<qint32> kinds;
    bool Available() const override { return true; }
    bool GetKNfromCoordinates(double, double, qint32 kind, qint32&, OrderedCollection<QString>&, double, double,
                              const std::shared_ptr<tavPolygon>&, qint32, bool, QString&, QString& strKNs, bool,
                              OrderedCollection<QString>* = nullptr) override {
        kinds << kind;
        strKNs = QStringLiteral("50:01:0000000:1");
        return true;
    }
};

}  // namespace

TEST_F(PrintForm, RegistryQueryOnlyInPreviewAndNothingWhileLoading) {
    auto counter = std::make_unique<ZoneCounter>();
    ZoneCounter* zones = counter.get();
    auto previous = online::SetRosreestr(std::move(counter));
    const auto restore = qScopeGuard([&] {
        online::SetRosreestr(std::move(previous));
        tavCoordinatesConvert::ResetState();
    });
    testing_support::UseWGS(true);
    ASSERT_TRUE(Servis::LoadWGSConvert(0, false));
    QTemporaryDir dir;
    printers->pdfPath = dir.filePath(QStringLiteral("z.pdf"));
    auto f = Open();
    Choose(*f, 0);
    f->chkPKK->setChecked(true);
    f->CreateDoc(true, true);
    EXPECT_EQ(zones->kinds, (QList<qint32>{10, 6}));
    EXPECT_TRUE(printSheetZones().blnZonesInSheet && printSheetZones().blnZonesTerrInSheet);
    QList<int> legend;
    for (const auto& s : f->CollectUZ()) legend << s->intKind;
    EXPECT_TRUE(legend.contains(5100) && legend.contains(5200));
    zones->kinds.clear();
    f->tavPP_PagePrint();
    EXPECT_TRUE(zones->kinds.isEmpty());
    // While loading no document is begun.
    const int pages = f->tavPP->Document().MaxPageNumber;
    calls.clear();
    f->blnLoading = true;
    f->CreateDoc(true, true);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(zones->kinds.isEmpty());
    EXPECT_EQ(f->tavPP->Document().MaxPageNumber, pages);
}

TEST_F(PrintForm, SchemeOfGeodeticConstructionsInstallsItsSteps) {
    int ishPunkty = 0;
    QList<double> asked;
    auto& rules = PrintSheet::sheetRules();
    rules.drawIshPunkty = [&](QPainter&) { ++ishPunkty; };
    rules.nearestDocPoint = [&](const tavTochka&, double distance) {
        asked << distance;
        return std::shared_ptr<tavTochka>();
    };
    auto f = Open();
    Choose(*f, 1);
    auto& s = PolAPI::state();
    ASSERT_TRUE(s.sheetBeforeContours);
    ASSERT_TRUE(s.directionFrom);
    QImage img(10, 10, QImage::Format_ARGB32);
    QPainter p(&img);
    for (int pass = 1; pass <= 3; ++pass) s.sheetBeforeContours(p, pass);
    EXPECT_EQ(ishPunkty, 1);
    s.directionFrom(tavTochka());
    EXPECT_EQ(asked, QList<double>{1001});
    // Another kind: no scheme steps.
    Choose(*f, 0);
    EXPECT_FALSE(s.sheetBeforeContours);
    EXPECT_FALSE(s.directionFrom);
}

TEST_F(PrintSheets, MapWindowSheetHasItsScaleLabelAndNoFrame) {
    BoundaryPlan();
    auto f = Sheet(255);
    const QString pdf = Print(*f, QStringLiteral("map.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    // The words with their boxes: " M 1:500" stands in the field's lower-left corner.
    const QString xhtml = QString::fromUtf8(
        Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                 "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    double mX = -1, mY = -1;
    QString words;
    for (auto it = word.globalMatch(xhtml); it.hasNext();) {
        const auto m = it.next();
        words += m.captured(5) + u' ';
        if (m.captured(5) == QStringLiteral("M")) {
            mX = m.captured(1).toDouble();
            mY = m.captured(4).toDouble();
        }
    }
    const double mm = 72 / 25.4;
    EXPECT_NEAR(mX, 10 * mm, 1 * mm + 3) << words.toStdString();  // after the label's leading blank
    EXPECT_NEAR(mY, 287 * mm, 1 * mm) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("1:500")));
    EXPECT_FALSE(words.contains(RS("обозначения")));

    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("map"))});
    const QImage page(dir.filePath(QStringLiteral("map.png")));
    ASSERT_FALSE(page.isNull());
    // White margins: nothing drawn within 10 mm of the paper's edges.
    const int band = 10 * 100 / 25.4 - 2;
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((x < band || y < band || x >= page.width() - band || y >= page.height() - band) &&
                page.pixelColor(x, y).lightness() < 200)
                ++dark;
    EXPECT_EQ(dark, 0);
    // The parcel's boundary lines as the map shows them: its west side 40 mm west of the field's
    // centre, drawn along the whole side (not only at the corners' points and labels).
    const double px = 100 / 25.4;
    const int west = qRound((105 - 40) * px);
    int drawn = 0, rows = 0;
    for (int y = qRound(118.5 * px); y <= qRound(178.5 * px); ++y, ++rows) {
        bool line = false;
        for (int x = west - 8; x <= west + 8 && !line; ++x) line = page.pixelColor(x, y).lightness() < 200;
        drawn += line ? 1 : 0;
    }
    EXPECT_EQ(drawn, rows) << "the boundary line is missing from the print of the map window";
}

TEST_F(PrintSheets, A3LandscapeAndAContourCrossingTheTitleBand) {
    BoundaryPlan();
    // A second parcel, 10 × 40 m, whose northern half and designation lie above the drawing field
    // (rows 4.5 to 24.5 mm, its designation at 14.5 mm in the title band).
    auto far = std::make_shared<tavPolygon>();
    far->TipPod = 5;
    far->Name = RS(":ЗУ2");
    const double corners[4][2] = {{1092, 2000}, {1092, 2040}, {1082, 2040}, {1082, 2000}};
    for (int i = 0; i < 4; ++i) {
        far->AddTochka(QString::number(i + 9), corners[i][0], corners[i][1]);
        far->objTochki->Item(i + 1)->IsNew = true;
    }
    far->KalkMaxMin(true);
    Servis::project().collPolygons.Add(far, far->Name);
    auto f = Sheet(0);
    const QString pdf = Print(*f, QStringLiteral("band.pdf"));
    const QString text = QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    EXPECT_FALSE(text.contains(RS(":ЗУ2"))) << text.toStdString();
    // The northern corners' names lie above the field, the southern ones within it.
    EXPECT_FALSE(text.contains(RS("н9")) || text.contains(RS("н10"))) << text.toStdString();
    EXPECT_TRUE(text.contains(RS("н11")) && text.contains(RS("н12"))) << text.toStdString();
    Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("band"))});
    const QImage page(dir.filePath(QStringLiteral("band.png")));
    ASSERT_FALSE(page.isNull());
    int red = 0;
    for (int y = 0; y < 185; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 100 && c.blue() < 100) ++red;
        }
    EXPECT_EQ(red, 0);

    f->optOrientation[2]->click();
    f->cboFormat->setCurrentIndex(f->cboFormat->findData(8));
    f->cboFormat_Click();
    const QString a3 = Print(*f, QStringLiteral("a3.pdf"));
    const QString info = QString::fromUtf8(Poppler(QStringLiteral("pdfinfo"), {a3}));
    ExpectPageSize(info, 1190.55, 841.89);
}

// A technical plan's drawing of the building's contour, made through the window as the engineer
// makes it for the package: its legend has the contour's sign on the first composition, on every
// one after it (the drawing's contours kept from the first) and on the PDF printed last.
TEST_F(PrintSheets, TechnicalPlanContourLegendOnEveryCompositionAndInThePdf) {
    auto& pr = Servis::project();
    pr.bytProjectType = 1;
    const auto building = AddContour(40, "Здание", {{{1030, 2010}, {1030, 2030}, {1010, 2030}, {1010, 2010}}}, 1);
    Servis::PolygonsSort(true);
    ASSERT_EQ(building->GetUZkind(), QStringLiteral("2100"));
    auto f = Sheet(0);
    const auto legend = [&] {
        QList<int> codes;
        for (const auto& sign : f->CollectUZ()) codes << sign->intKind;
        return codes;
    };
    EXPECT_TRUE(legend().contains(2100)) << "first composition";
    f->cboMashtab->setEditText(QStringLiteral("1000"));
    EXPECT_TRUE(legend().contains(2100)) << "composed again at 1:1000";
    f->chkObozn->click();
    EXPECT_TRUE(legend().contains(2100)) << "composed again with the designations switched";
    const QString pdf = Print(*f, QStringLiteral("contour.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    tavUZ sign;
    sign.SetUZ(2100);
    const QString text = Normalised(QString::fromUtf8(Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})));
    EXPECT_TRUE(text.contains(RS("Условные обозначения:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Normalised(sign.TextToCherteg()))) << text.toStdString();
    if (qEnvironmentVariableIntValue("VEMORA_SHEET_SCREENSHOT") == 1)
        Poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf,
                                              QStringLiteral(VEMORA_SOURCE_DIR "/docs/screenshots/sheet-tp-contour-legend")});
}
