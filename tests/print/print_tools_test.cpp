// The print form's sheet editing tools on a boundary-plan sheet at 1:500, the preview at 100 %
// (a page centimetre is 96 / 2.54 pixels of the full-page picture): the tool group, the hover
// pick with its red mark, moving, turning, adding, editing and deleting labels and texts,
// boundary kinds by a click, the drawing's shift and fit, and failed edits undone.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "cad/drawings/drawing_contours.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/openers.h"
#include "controls/picture_check_box.h"
#include "controls/preview/print_preview.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/print/print_setting.h"
#include "model/print/print_user.h"
#include "model/print/print_view.h"
#include "platform/error.h"
#include "platform/printers.h"
#include "project/project_reader.h"
#include "project/project_writer.h"
#include "render/polapi.h"
#include "sheet_project.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "view/print/frm_print.h"
#include "view/print/print_sheet_seam.h"

using testing_support::ScopedScriptedUi;

namespace {

QString U8(const char* utf8) { return QString::fromUtf8(utf8); }

using Obj = std::shared_ptr<tavPrintObject>;

class SheetTools : public ::testing::Test {
protected:
    void SetUp() override {
        PrintSheet::setPrinters(nullptr);  // the built-in "Файл PDF"
        PrintSheet::ResetSheetRules();
        platform::ResetPrinter();
        tavCAD::ResetDrawing();
        static const int font = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        ASSERT_GE(font, 0);
        Servis::settings().poleFontName = QStringLiteral("DejaVu Sans");
        print_test::SheetProject(1000, 2000, true);
        Servis::project().bytVidRabot = 0;
        auto& v = Servis::view();
        // 13 screen pixels and 0.4 mm: the pick band of a side is 3.44 mm of paper at 100 %.
        v.dblPickTolerance = 13 / (96 / 25.4) + 0.4;
        saved = Servis::openers().printInput;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        Servis::openers().printInput = saved;
        PrintSheet::ResetSheetRules();
        tavCAD::ResetDrawing();
    }
    static std::shared_ptr<tavPolygon> Parcel(const char* name, qint32 tip, const QList<QPointF>& corners,
                                              int firstNumber) {
        auto c = std::make_shared<tavPolygon>();
        c->TipPod = tip;
        c->Name = U8(name);
        for (int i = 0; i < corners.size(); ++i) {
            c->AddTochka(QString::number(firstNumber + i), corners[i].x(), corners[i].y());
            c->objTochki->Item(i + 1)->IsNew = true;
        }
        c->KalkMaxMin(true);
        Servis::project().collPolygons.Add(c, c->Name);
        return c;
    }
    // The formed parcel н1–н4 of 40 × 40 m north of (1000, 2000).
    void BoundaryPlan() {
        parcel = Parcel(":ЗУ1", 5, {{1040, 2000}, {1040, 2040}, {1000, 2040}, {1000, 2000}}, 1);
    }
    // The form on the kind at 1:500, centred on (1020, 2020): the page reference x0 65 mm,
    // y0 188.5 mm, A4 portrait with 10 mm margins; the preview at 100 %.
    std::unique_ptr<frmPrint> Sheet(int kind) {
        auto f = print_test::CentredForm(kind, 1020, 2020);
        f->tochkaCentr->X = 1020;
        f->tochkaCentr->Y = 2020;
        f->Form_Load();
        f->tavPP->Document().setZoom(2);
        f->Form_Activate();
        f->cboCherteg->setCurrentIndex(f->cboCherteg->findData(kind));
        f->cboCherteg_Click();
        EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("500"));
        EXPECT_DOUBLE_EQ(Servis::view().ViewScreenX0, 65);
        return f;
    }
    static void Tool(frmPrint& f, int index) { f.chkTools[index]->click(); }
    // Page centimetres of a full-page pixel, as the sheet measures them (its pixels a millimetre).
    static double Cm(frmPrint&, double px) { return px / (10 * Servis::view().dblPixelsPerMMX); }
    // The preview's events as it raises them: a release with a tool set raises PoleMove (the drag
    // in millimetres from the press) and then MouseUp.
    static void Move(frmPrint& f, double x, double y) {
        PreviewMouseArgs a{0, 0, float(x), float(y)};
        emit f.tavPP->Document().MouseMove(a);
    }
    static void Press(frmPrint& f, double x, double y) {
        PreviewMouseArgs a{1, 0, float(x), float(y)};
        emit f.tavPP->Document().MouseDown(a);
    }
    static void Release(frmPrint& f, double x, double y, double fromX, double fromY) {
        PreviewPoleMoveArgs m{1, 0, float((x - fromX) * 10), float((y - fromY) * 10)};
        emit f.tavPP->Document().PoleMove(m);
        PreviewMouseArgs a{1, 0, float(x), float(y)};
        emit f.tavPP->Document().MouseUp(a);
    }
    // Hover, press, drag and release from (x, y) by (dx, dy) centimetres.
    static void Drag(frmPrint& f, double x, double y, double dx, double dy) {
        Move(f, x, y);
        Press(f, x, y);
        Move(f, x + dx, y + dy);
        Release(f, x + dx, y + dy, x, y);
    }
    // A registered object of the kind (and text, when given) on the last composition.
    static Obj Registered(qint32 kind, const QString& text = QString()) {
        for (const auto& o : Servis::project().objPrintView->PrintObjects())
            if (o->TypeObject == kind && (text.isEmpty() || o->Text == text)) return o;
        return nullptr;
    }
    // The centre of an object's box in page centimetres.
    static QPointF Centre(frmPrint& f, const tavPrintObject& o) { return {Cm(f, o.Xcenter()), Cm(f, o.Ycenter())}; }
    // A layout object of the point registered by hand, its box at (x, y) pixels, 40 × 12.
    static Obj Register(const std::shared_ptr<tavPrintObject>& o, qint32 kind, qint32 x, qint32 y,
                        const std::shared_ptr<tavTochka>& anchor, const QString& text = QStringLiteral("12,34")) {
        o->TypeObject = kind;
        o->X = x;
        o->Y = y;
        o->Width = 40;
        o->Height = 12;
        o->Text = text;
        o->Tochka = std::shared_ptr<tavTochka>(std::shared_ptr<tavTochka>(), anchor.get());  // not owned, as drawn
        Servis::project().objPrintView->RegisterPrintObject(o);
        return o;
    }
    // A user text of drawing kind 0 anchored at (x, y): world metres on page 0, page centimetres
    // on another.
    static Obj UserText(const char* text, double x, double y, quint8 page) {
        auto o = std::make_shared<tavPrintObject>();
        o->Text = U8(text);
        Servis::project().objPrintView->CreateLabelObject(o, x, y, page, 0);
        return o;
    }
    // Pure red pixels inside the box of the full-page picture, or of the page as shown.
    static int RedPixels(frmPrint& f, const QRect& box, bool shown = false) {
        const QImage& page = shown ? f.tavPP->ShownImage() : f.tavPP->hdc2();
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++n;
            }
        return n;
    }
    // The text dialog, scripted: what it was shown, and the text it answers ("" for Cancel).
    void ScriptDialog(const QString& answer) {
        Servis::openers().printInput = [this, answer] {
            auto& fields = Servis::printInputFields();
            shown << fields.strText;
            shownSize << fields.intFontSize;
            fields.strText = answer;
            fields.intFontSize = 14;
            return !answer.isEmpty();
        };
    }

    testing_support::TempHome home;
    QTemporaryDir dir;
    std::shared_ptr<tavPolygon> parcel;
    std::function<bool()> saved;
    QStringList shown;
    QList<qint16> shownSize;
};

}  // namespace

// ---- The tool group, hover and mark

TEST_F(SheetTools, ToolBoxesAreOneGroupAndAFailedClickLeavesTheGuardDown) {
    BoundaryPlan();
    auto f = Sheet(0);
    const auto checked = [&] {
        QList<int> on;
        for (int i = 1; i <= 6; ++i)
            if (f->chkTools[i]->isChecked()) on << i;
        return on;
    };
    Tool(*f, 1);
    Tool(*f, 6);
    EXPECT_EQ(checked(), QList<int>{6});
    EXPECT_EQ(f->tavPP->PrintTools(), 6);
    EXPECT_TRUE(f->cboLineType->isVisibleTo(f.get()));
    EXPECT_FALSE(f->chkOnPage->isVisibleTo(f.get()));
    Tool(*f, 2);
    EXPECT_EQ(checked(), QList<int>{2});
    EXPECT_TRUE(f->chkOnPage->isVisibleTo(f.get()));
    EXPECT_FALSE(f->cboLineType->isVisibleTo(f.get()));
    Tool(*f, 2);
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_EQ(f->lngTool, 0);
    EXPECT_EQ(f->tavPP->PrintTools(), 0);
    EXPECT_FALSE(f->chkOnPage->isVisibleTo(f.get()));

    f->toolStepHook = [](const QString& step) {
        if (step == QStringLiteral("chkTools")) throw AppError(5, QStringLiteral("сбой"));
    };
    {
        ScopedScriptedUi ui;
        ui->ExpectMessage(U8("MouseMove сбой"));
        Tool(*f, 3);
    }
    EXPECT_FALSE(f->blnLoading);
    f->toolStepHook = nullptr;
    Tool(*f, 5);
    EXPECT_EQ(checked(), QList<int>{5});
    EXPECT_EQ(f->lngTool, 5);
}

// The six tools are picture buttons, each with a picture of its own and no number for a caption,
// and a click anywhere on one takes the tool.
TEST_F(SheetTools, TheToolsShowTheirPictures) {
    ASSERT_TRUE(QFile::link(testing_support::SourceDir() + QStringLiteral("/data/icons"), home.file(QStringLiteral("icons"))));
    BoundaryPlan();
    auto f = Sheet(0);
    QList<QImage> pictures;
    for (int i = 1; i <= 6; ++i) {
        auto* box = dynamic_cast<controls::PictureCheckBox*>(f->chkTools[i]);
        ASSERT_TRUE(box) << i;
        EXPECT_TRUE(box->hasPicture()) << i;
        EXPECT_TRUE(box->text().isEmpty()) << i;
        EXPECT_FALSE(box->toolTip().isEmpty()) << i;
        const QImage picture = box->icon().pixmap(24, 24).toImage();
        EXPECT_FALSE(pictures.contains(picture)) << "tool " << i << " has a picture of its own";
        pictures << picture;
    }
    f->show();
    QTest::mouseClick(f->chkTools[4], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(f->chkTools[4]->isChecked());
    EXPECT_EQ(f->lngTool, 4);
}

TEST_F(SheetTools, HoverShowsTheTextMarksInRedAndTheWorldPosition) {
    BoundaryPlan();
    Servis::settings().bytOkruglType = 0;
    auto f = Sheet(0);
    const Obj obozn = Registered(tavPrintObject::kDesignation);
    const Obj name = Registered(tavPrintObject::kPointName);
    ASSERT_TRUE(obozn && name);
    const QRect box(obozn->X, obozn->Y, obozn->Width, obozn->Height);
    const int red = RedPixels(*f, box);
    const QPointF at = Centre(*f, *obozn);

    // The world position of the pointer, rounded to the setting: page (10.5, 10.85) cm is
    // (1040, 2020) on this sheet.
    Move(*f, 10.5, 10.85);
    EXPECT_EQ(f->statusX->text(), QStringLiteral("X:1040"));
    EXPECT_EQ(f->statusY->text(), QStringLiteral("Y:2020"));
    Move(*f, 10.5124, 10.8568);
    EXPECT_EQ(f->statusX->text(), U8("X:1039,966"));
    EXPECT_EQ(f->statusY->text(), U8("Y:2020,062"));

    // The designation turns: it is taken under the rotate tool, marked on the full-page picture.
    Tool(*f, 3);
    Move(*f, at.x(), at.y());
    EXPECT_EQ(f->objPrintObject, obozn);
    EXPECT_EQ(f->statusPanel->text(), obozn->Text);
    EXPECT_GT(RedPixels(*f, box), red + 5);
    f->tavPP->ReloadPage();
    EXPECT_EQ(RedPixels(*f, box), red);
    // A point name is picked under the rotate tool but neither shown nor marked.
    const QPointF nameAt = Centre(*f, *name);
    Move(*f, nameAt.x(), nameAt.y());
    EXPECT_EQ(f->objPrintObject, name);
    EXPECT_EQ(f->statusPanel->text(), QString());
    // Under the move tool every label is shown; under the text tools a designation is not taken.
    Tool(*f, 1);
    Move(*f, nameAt.x(), nameAt.y());
    EXPECT_EQ(f->statusPanel->text(), name->Text);
    for (int tool : {2, 5}) {
        Tool(*f, tool);
        Move(*f, at.x(), at.y());
        EXPECT_FALSE(f->objPrintObject) << tool;
        EXPECT_EQ(f->statusPanel->text(), QString()) << tool;
    }
    // Off every label the mark goes, from the picture and from the page on the screen.
    f->show();
    f->CreateDoc(false, false);
    ASSERT_EQ(f->tavPP->ShownImage().size(), f->tavPP->hdc2().size());
    Tool(*f, 3);
    for (int pass = 0; pass < 2; ++pass) {
        Move(*f, at.x(), at.y());
        ASSERT_GT(RedPixels(*f, box), red + 5);
        EXPECT_GT(RedPixels(*f, box, true), red + 5);
        Move(*f, 1, 1);
        EXPECT_FALSE(f->objPrintObject);
        EXPECT_EQ(RedPixels(*f, box), red);
        EXPECT_EQ(RedPixels(*f, box, true), red);
    }
}

TEST_F(SheetTools, MapWindowPrintPicksNothing) {
    BoundaryPlan();
    auto f = Sheet(0);
    const Obj obozn = Registered(tavPrintObject::kDesignation);
    ASSERT_TRUE(obozn);
    const QPointF at = Centre(*f, *obozn);
    Tool(*f, 1);
    f->cboCherteg->setCurrentIndex(f->cboCherteg->findData(255));
    f->cboCherteg_Click();
    Move(*f, at.x(), at.y());
    EXPECT_FALSE(f->objPrintObject);
}

// ---- Move

TEST_F(SheetTools, MoveAddsTheDragCutToTenthsOfAMillimetre) {
    BoundaryPlan();
    auto f = Sheet(0);
    Tool(*f, 1);
    const auto& point = parcel->objTochki->Item(2);
    const struct {
        double x, y, dx, dy;
        qint32 addX, addY;
    } cases[] = {
        {5.0, 5.0, 0.25, -0.5, 25, -50},
        {5.0, 5.0, 0.015625, 0, 1, 0},
        {5.0, 5.0, -0.015625, 0, -1, 0},
        {5.0, 5.0, 0.0234375, -0.0234375, 2, -2},  // 2.34 and -2.34 tenths: cut, not rounded
        {5.05, 5.17, 0.07, 0.25, 7, 25},          // 5.12 - 5.05 as floats is a hair below 0.07
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        const Obj label = Register(point->PrintObjectLine.Shared(), tavPrintObject::kSideLabel,
                                   qRound(c.x * 96 / 2.54) - 20, qRound(c.y * 96 / 2.54) - 6, point);
        const qint32 x = label->Xdelta, y = label->Ydelta;
        Drag(*f, c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(label->Xdelta - x, c.addX);
        EXPECT_EQ(label->Ydelta - y, c.addY);
        EXPECT_FALSE(f->blnMouseDown);
    }
}

namespace {

// The words of a PDF page with their boxes (points, from the top-left corner).
QList<std::pair<QString, QRectF>> PdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                 "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<std::pair<QString, QRectF>> out;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

}  // namespace

TEST_F(SheetTools, MovedSideLabelIsSavedWithItsPointAndPrintedThere) {
    BoundaryPlan();
    // A scheme triangle whose sides are labelled with their lengths: 30, 36,06 and 20 m, on the sheet
    // of the geodetic constructions (the only one that draws schemes).
    Servis::settings().blnAddDistToShema = true;
    Parcel("Схема", 70, {{1005, 2005}, {1035, 2005}, {1005, 2025}}, 11);
    auto f = Sheet(1);
    const Obj label = Registered(tavPrintObject::kSideLabel, QStringLiteral("30"));
    ASSERT_TRUE(label);
    const auto print = [&](const QString& name) {
        const QString path = dir.filePath(name);
        ScopedScriptedUi ui;
        ui->ExpectSaveFile(path);
        f->cmdPrint[0]->click();
        for (const auto& [text, box] : PdfWords(path))
            if (text == QStringLiteral("30")) return box;
        ADD_FAILURE() << "no label 30 in " << name.toStdString();
        return QRectF();
    };
    const QRectF before = print(QStringLiteral("before.pdf"));
    Tool(*f, 1);
    const QPointF at = Centre(*f, *label);
    Drag(*f, at.x(), at.y(), 0.25, -0.5);
    EXPECT_EQ(label->Xdelta, 25);
    EXPECT_EQ(label->Ydelta, -50);
    const QRectF after = print(QStringLiteral("after.pdf"));
    const double mm = 72 / 25.4;
    EXPECT_NEAR(after.left() - before.left(), 2.5 * mm, 0.3 * mm);
    EXPECT_NEAR(after.top() - before.top(), -5 * mm, 0.3 * mm);

    // Saved and opened again: tag 927 of the side's first point holds the offsets.
    const QString project = dir.filePath(QStringLiteral("p.tv3"));
    ASSERT_TRUE(ProjectFile::SaveProject(project));
    f.reset();
    ASSERT_TRUE(ProjectFile::ReadProjectFile(project));
    const auto reopened = Servis::project().collPolygons.Item(U8("Схема"));
    ASSERT_TRUE(reopened);
    const auto& line = reopened->objTochki->Item(1)->PrintObjectLine;
    EXPECT_EQ(line->Xdelta, 25);
    EXPECT_EQ(line->Ydelta, -50);
}

TEST_F(SheetTools, PointNameTakesItsDistanceFromThePointPlusTheDrag) {
    BoundaryPlan();
    auto f = Sheet(0);
    Tool(*f, 1);
    // Point 2 (1040, 2040) stands 80 mm right of the reference; the reference is put so that
    // the name's box corner (pixel 485, 128.323 mm) lies 3.27 mm right of the point.
    const auto& point = parcel->objTochki->Item(2);
    const double corner = f->tavPP->Document().ScaleX(485, 3, 6);
    Servis::view().ViewScreenX0 = corner - 3.27 - 80;
    const Obj name = Register(point->PrintObjectTochka.Shared(), tavPrintObject::kPointName, 485,
                              qRound(Servis::ScreenWorldX(point->X, false) * 96 / 25.4), point, QStringLiteral("н2"));
    const QPointF at = Centre(*f, *name);
    Drag(*f, at.x(), at.y(), 1, 0);
    EXPECT_EQ(name->Xdelta, 132);
    EXPECT_EQ(name->Ydelta, 0);
}

TEST_F(SheetTools, UserTextsMoveTheirAnchorAndKeepNoOffsets) {
    BoundaryPlan();
    auto f = Sheet(0);
    const Obj page = UserText("На листе", 3, 4, 1);
    const Obj world = UserText("В мире", 1010, 2010, 0);
    f->CreateDoc(false, false);
    Tool(*f, 1);
    const QPointF pageAt = Centre(*f, *page);
    Drag(*f, pageAt.x(), pageAt.y(), 1.5, -0.5);
    EXPECT_NEAR(page->Tochka->X, 4.5, 1e-6);
    EXPECT_NEAR(page->Tochka->Y, 3.5, 1e-6);
    EXPECT_EQ(page->Xdelta, 0);
    EXPECT_EQ(page->Ydelta, 0);
    // 2 cm right at 1:500 is 10 m east.
    const QPointF worldAt = Centre(*f, *world);
    Drag(*f, worldAt.x(), worldAt.y(), 2, 0);
    EXPECT_NEAR(world->Tochka->X, 1010, 1e-9);
    EXPECT_NEAR(world->Tochka->Y, 2020, 1e-9);
    EXPECT_EQ(world->Xdelta, 0);
    EXPECT_EQ(world->Ydelta, 0);
    EXPECT_TRUE(Servis::project().boolSaveZapros);
}

// ---- Rotate

TEST_F(SheetTools, RotateTurnsDesignationsAboutTheirCentreAndLeavesSideLabels) {
    BoundaryPlan();
    auto f = Sheet(0);
    Tool(*f, 3);
    const auto& point = parcel->objTochki->Item(1);
    const Obj side = Register(point->PrintObjectLine.Shared(), tavPrintObject::kSideLabel, 200, 200, point);
    Move(*f, Cm(*f, 210), Cm(*f, 205));
    Press(*f, Cm(*f, 210), Cm(*f, 205));
    EXPECT_TRUE(f->blnMouseDown);
    Release(*f, Cm(*f, 205), Cm(*f, 190), Cm(*f, 210), Cm(*f, 205));
    EXPECT_EQ(side->Rotation(), 0);
    EXPECT_EQ(side->Xdelta, 0);
    EXPECT_EQ(side->Ydelta, 0);

    // A quarter turn counter-clockwise: pressed right of the centre, released above it.
    Obj obozn = Registered(tavPrintObject::kDesignation);
    ASSERT_TRUE(obozn);
    const qint32 before = obozn->Rotation();
    const double cx = obozn->Xcenter(), cy = obozn->Ycenter();
    Move(*f, Cm(*f, cx), Cm(*f, cy));
    ASSERT_EQ(f->objPrintObject, obozn);
    Press(*f, Cm(*f, cx + 100), Cm(*f, cy));
    Move(*f, Cm(*f, cx + 70), Cm(*f, cy - 70));
    Release(*f, Cm(*f, cx), Cm(*f, cy - 100), Cm(*f, cx + 100), Cm(*f, cy));
    EXPECT_EQ(obozn->Rotation(), (before + 90000) % 360000);
    obozn = Registered(tavPrintObject::kDesignation);
    ASSERT_TRUE(obozn);
    EXPECT_NEAR(obozn->Xcenter(), cx, 1);
    EXPECT_NEAR(obozn->Ycenter(), cy, 1);
}

// ---- Texts

TEST_F(SheetTools, TextToolAddsEditsAndTheDeleteToolRemoves) {
    BoundaryPlan();
    Servis::settings().bytOkruglType = 0;
    auto f = Sheet(0);
    auto& view = *Servis::project().objPrintView;
    Tool(*f, 2);
    // A press on a point name does not arm: the release asks for a new text.
    const Obj name = Registered(tavPrintObject::kPointName);
    ASSERT_TRUE(name);
    const QPointF nameAt = Centre(*f, *name);
    ScriptDialog(QString());
    Move(*f, nameAt.x(), nameAt.y());
    Press(*f, nameAt.x(), nameAt.y());
    EXPECT_FALSE(f->blnMouseDown);
    Release(*f, nameAt.x(), nameAt.y(), nameAt.x(), nameAt.y());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(view.Users().Count(), 0);  // cancelled
    EXPECT_EQ(Servis::project().bytPrintCherteg, 0);

    // Ticked: fixed on page 1 at the release point; unticked: at the world point, to 2 decimals.
    ScriptDialog(U8("Подпись"));
    f->chkOnPage->setChecked(true);
    Release(*f, 10.0123, 14.0037, 10.0123, 14.0037);
    ASSERT_EQ(view.Users().Count(), 1);
    const auto onPage = view.Users().Item(1);
    EXPECT_EQ(onPage->Page, 1);
    EXPECT_NEAR(onPage->objPrintObject->Tochka->X, 10.0123, 1e-5);
    EXPECT_NEAR(onPage->objPrintObject->Tochka->Y, 14.0037, 1e-5);
    EXPECT_EQ(onPage->objPrintObject->FontHeight, 14);
    f->chkOnPage->setChecked(false);
    Release(*f, 10.0123, 14.0037, 10.0123, 14.0037);
    ASSERT_EQ(view.Users().Count(), 2);
    const auto inWorld = view.Users().Item(2);
    EXPECT_EQ(inWorld->Page, 0);
    EXPECT_DOUBLE_EQ(inWorld->objPrintObject->Tochka->X, 1024.23);
    EXPECT_DOUBLE_EQ(inWorld->objPrintObject->Tochka->Y, 2017.56);
    // Both are drawn and registered.
    int drawn = 0;
    for (const auto& o : view.PrintObjects()) drawn += o->TypeObject == tavPrintObject::kUser ? 1 : 0;
    EXPECT_EQ(drawn, 2);

    // Press and release on a text edit it, the dialog preset from it.
    const Obj text = inWorld->objPrintObject;
    const QPointF at = Centre(*f, *text);
    ScriptDialog(U8("Изменено"));
    shown.clear();
    Move(*f, at.x(), at.y());
    Press(*f, at.x(), at.y());
    ASSERT_TRUE(f->blnMouseDown);
    Release(*f, at.x(), at.y(), at.x(), at.y());
    EXPECT_EQ(shown, QStringList{U8("Подпись")});
    EXPECT_EQ(text->Text, U8("Изменено"));
    EXPECT_EQ(view.Users().Count(), 2);

    // The delete tool removes it; a second release there removes nothing more.
    Tool(*f, 5);
    const QPointF del = Centre(*f, *text);
    Move(*f, del.x(), del.y());
    Press(*f, del.x(), del.y());
    Release(*f, del.x(), del.y(), del.x(), del.y());
    ASSERT_EQ(view.Users().Count(), 1);
    EXPECT_EQ(view.Users().Item(1), onPage);
    EXPECT_FALSE(Registered(tavPrintObject::kUser, U8("Изменено")));
    Release(*f, del.x(), del.y(), del.x(), del.y());
    Press(*f, del.x(), del.y());
    Release(*f, del.x(), del.y(), del.x(), del.y());
    EXPECT_EQ(view.Users().Count(), 1);
}

// ---- Boundary kinds

TEST_F(SheetTools, BoundaryKindByAClickOnTheSidesOfEveryContour) {
    BoundaryPlan();
    // A second parcel north, sharing the side (1040, 2000)–(1040, 2040) as its side 3.
    const auto north = Parcel(":ЗУ2", 5, {{1080, 2000}, {1080, 2040}, {1040, 2040}, {1040, 2000}}, 5);
    for (const auto& c : {parcel, north})
        for (const auto& p : *c->objTochki) p->GranType = 3;
    auto f = Sheet(0);
    Tool(*f, 6);
    f->cboLineType->setCurrentIndex(f->cboLineType->findData(0));
    ASSERT_EQ(f->cboLineType->currentText(), QStringLiteral("-"));
    const auto kinds = [](const std::shared_ptr<tavPolygon>& c) {
        QList<qint32> out;
        for (const auto& p : *c->objTochki) out << p->GranType;
        return out;
    };
    // The shared side's middle (1040, 2020) is at page (10.5, 10.85) cm; 1 mm off it still hits.
    int n = f->compositions;
    Release(*f, 10.5, 10.86, 10.5, 10.86);
    EXPECT_EQ(kinds(parcel), (QList<qint32>{0, 3, 3, 3}));
    EXPECT_EQ(kinds(north), (QList<qint32>{3, 3, 0, 3}));
    EXPECT_EQ(f->compositions, n + 1);
    // Far from every side: nothing changes, the sheet is composed again.
    Release(*f, 3, 3, 3, 3);
    EXPECT_EQ(kinds(parcel), (QList<qint32>{0, 3, 3, 3}));
    EXPECT_EQ(f->compositions, n + 2);
}

// ---- Shift and fit

TEST_F(SheetTools, ShiftByTheDragStoresTheCentre) {
    BoundaryPlan();
    auto f = Sheet(0);
    auto& v = Servis::view();
    const auto& ps = Servis::project().objPrintSetting;
    // PoleMove acts only for the shift tool.
    Tool(*f, 1);
    f->tavPP_PoleMove(1, 0, 10, 0);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, 65);
    Tool(*f, 4);
    const int n = f->compositions;
    Release(*f, 6, 5, 5, 5);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, 75);
    EXPECT_DOUBLE_EQ(v.ViewScreenY0, 188.5);
    EXPECT_EQ(f->compositions, n + 1);
    // The paper's middle (105, 148.5) mm is now 5 m west of the old centre.
    ASSERT_TRUE(ps->IsMove);
    EXPECT_DOUBLE_EQ(ps->Center()->X, 1020);
    EXPECT_DOUBLE_EQ(ps->Center()->Y, 2015);
}

TEST_F(SheetTools, ShowAllFitsTheExtentAtTheFirstStepThatHoldsIt) {
    BoundaryPlan();
    auto f = Sheet(0);
    auto& v = Servis::view();
    auto& d = tavCAD::drawing();
    const struct {
        double dX, dY;
        const char* mashtab;
        double x0, y0;
    } cases[] = {
        {180, 120, "1000", 45, 238.5},          // 180 / 297 > 120 / 210: the height decides
        {0, 0, "1", 105, 148.5},                 // no extent: the first step
        {1e9, 0, "100000000", 105, 148.5 + 5e3}, // beyond every step: the last
    };
    // The extent the last composition collected for the drawing: the parcel, 40 m each way.
    f->cmdTools->click();
    EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, 5);
    EXPECT_DOUBLE_EQ(v.ViewScreenY0, 248.5);
    EXPECT_DOUBLE_EQ(v.ViewWorldX0, 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mashtab);
        d.dblChertegMinX = 5000;
        d.dblChertegMaxX = 5000 + c.dX;
        d.dblChertegMinY = 7000;
        d.dblChertegMaxY = 7000 + c.dY;
        f->cmdTools->click();
        EXPECT_EQ(f->cboMashtab->currentText(), QString::fromLatin1(c.mashtab));
        EXPECT_EQ(Servis::project().objPrintSetting->Mashtab, QString::fromLatin1(c.mashtab).toInt());
        EXPECT_DOUBLE_EQ(v.ViewScreenX0, c.x0);
        EXPECT_DOUBLE_EQ(v.ViewScreenY0, c.y0);
        EXPECT_DOUBLE_EQ(v.ViewWorldX0, 5000);
        EXPECT_FALSE(f->blnLoading);
        // The centre stored is the extent's middle.
        EXPECT_NEAR(Servis::project().objPrintSetting->Center()->X, 5000 + c.dX / 2, 1e-6 * (1 + c.dX));
        EXPECT_NEAR(Servis::project().objPrintSetting->Center()->Y, 7000 + c.dY / 2, 1e-6);
    }
}

TEST_F(SheetTools, ShowInitialPutsBackTheMainMapsPlacement) {
    BoundaryPlan();
    auto f = Sheet(255);
    auto& v = Servis::view();
    const auto& ps = Servis::project().objPrintSetting;
    f->cboMashtab->setEditText(QStringLiteral("2000"));
    ASSERT_DOUBLE_EQ(v.ViewScale, 2);
    ASSERT_TRUE(ps->IsMove);
    EXPECT_EQ(f->cmdTools->toolTip(), U8("Показать исходное положение"));
    f->cmdTools->click();
    EXPECT_DOUBLE_EQ(v.ViewScale, 0.5);
    EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("500"));
    EXPECT_FALSE(ps->IsMove);
    // Centred on the main map's centre (1020, 2020).
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, 65);
    EXPECT_DOUBLE_EQ(v.ViewScreenY0, 188.5);
}

// ---- Failures

TEST_F(SheetTools, FailedEditsAreShownAndUndone) {
    BoundaryPlan();
    auto f = Sheet(0);
    auto& view = *Servis::project().objPrintView;
    auto& v = Servis::view();
    const auto& ps = Servis::project().objPrintSetting;
    const Obj text = UserText("Текст", 1010, 2010, 0);
    UserText("Другой", 1030, 2030, 0);
    f->CreateDoc(false, false);
    for (const auto& p : *parcel->objTochki) p->GranType = 3;
    QString failAt;
    f->toolStepHook = [&](const QString& step) {
        if (step == failAt) throw AppError(5, QStringLiteral("сбой"));
    };
    failAt = QStringLiteral("MouseUp");
    const auto fails = [&](const char* message, const std::function<void()>& action) {
        ScopedScriptedUi ui;
        ui->ExpectMessage(U8(message));
        action();
    };

    // Move: a label's offsets and a text's anchor as they were.
    Tool(*f, 1);
    const auto& point = parcel->objTochki->Item(2);
    const Obj side = Register(point->PrintObjectLine.Shared(), tavPrintObject::kSideLabel, 189, 189, point);
    fails("MouseUp сбой", [&] { Drag(*f, 5, 5, 0.25, -0.5); });
    EXPECT_EQ(side->Xdelta, 0);
    EXPECT_EQ(side->Ydelta, 0);
    const QPointF at = Centre(*f, *text);
    fails("MouseUp сбой", [&] { Drag(*f, at.x(), at.y(), 2, 1); });
    EXPECT_DOUBLE_EQ(text->Tochka->X, 1010);
    EXPECT_DOUBLE_EQ(text->Tochka->Y, 2010);
    EXPECT_FALSE(f->blnMouseDown);
    // Delete: the text back in its place.
    Tool(*f, 5);
    fails("MouseUp сбой", [&] { Drag(*f, at.x(), at.y(), 0, 0); });
    ASSERT_EQ(view.Users().Count(), 2);
    EXPECT_EQ(view.Users().Item(1)->objPrintObject, text);
    // Boundary kind: the side's kind as it was.
    Tool(*f, 6);
    f->cboLineType->setCurrentIndex(f->cboLineType->findData(0));
    fails("MouseUp сбой", [&] { Release(*f, 10.5, 10.85, 10.5, 10.85); });
    EXPECT_EQ(parcel->objTochki->Item(1)->GranType, 3);
    // A new text: not added.
    Tool(*f, 2);
    ScriptDialog(U8("Новый"));
    fails("MouseUp сбой", [&] { Release(*f, 3, 3, 3, 3); });
    EXPECT_EQ(view.Users().Count(), 2);

    // Shift: the reference and the stored centre as they were.
    failAt = QStringLiteral("PoleMove");
    Tool(*f, 4);
    const bool moved = ps->IsMove;
    const double cx = ps->dblXcenter;
    fails("PoleMove сбой", [&] { Release(*f, 6, 5, 5, 5); });
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, 65);
    EXPECT_EQ(ps->IsMove, moved);
    EXPECT_DOUBLE_EQ(ps->dblXcenter, cx);

    // Fit: the scale as it was, the guard down.
    failAt = QStringLiteral("ShowAllOrInitial");
    tavCAD::drawing().dblChertegMaxX = 180;
    fails("MouseMove сбой", [&] { f->cmdTools->click(); });
    EXPECT_FALSE(f->blnLoading);
    EXPECT_EQ(f->cboMashtab->currentText(), QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(v.ViewScale, 0.5);
    EXPECT_DOUBLE_EQ(v.ViewScreenX0, 65);
    EXPECT_EQ(ps->Mashtab, 500);
}
