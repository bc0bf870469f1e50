// The print preview control hosted as a window: page navigation, zoom steps, keys and the menu,
// pointer positions and page tools, thumbnails and the save dialog.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "controls/preview/print_preview.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "support/scripted_ui.h"

using testing_support::ScopedScriptedUi;

namespace {

constexpr double kControlTwipsPerCm = 1440 / 2.54;

// A mouse event sent straight to the widget (the point may lie outside the window).
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
void Press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) { Mouse(w, QEvent::MouseButtonPress, at, b, b); }
void Move(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton) { Mouse(w, QEvent::MouseMove, at, Qt::NoButton, held); }
void Release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) { Mouse(w, QEvent::MouseButtonRelease, at, b); }

class PreviewControl : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResetPrinter();  // A4 portrait
        view = std::make_unique<PrintPreview>();
        view->resize(700, 500);
        view->show();
        QObject::connect(&view->Document(), &PrintPreviewDocument::PageView, [this] { ++pageViews; });
    }
    // A document of n pages, the number of each written on it.
    void Compose(int pages, qint16 paper = 9, qint16 orientation = 1) {
        PrintPreviewDocument& doc = view->Document();
        doc.setPaperSize(paper);
        doc.setOrientation(orientation);
        doc.StartDoc();
        for (int i = 1; i <= pages; ++i) {
            if (i > 1) doc.NewPage();
            doc.Text(QString::number(i));
        }
        doc.EndDoc();
    }
    QToolButton* Button(int i) { return view->findChild<QToolButton*>(QStringLiteral("CmdNav(%1)").arg(i)); }
    QWidget* Child(const char* name) { return view->findChild<QWidget*>(QString::fromLatin1(name)); }
    QString Label(const char* name) { return view->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    void Key(int key) {
        QTest::keyRelease(view.get(), static_cast<Qt::Key>(key));
    }

    std::unique_ptr<PrintPreview> view;
    int pageViews = 0;
};

TEST_F(PreviewControl, PageNavigation) {
    ScopedScriptedUi ui;
    Compose(5);
    PrintPreview& v = *view;
    EXPECT_EQ(Label("LabelPages"), QStringLiteral(" 1/ 5"));
    v.PagePreview();  // already the first: shown again, still told
    EXPECT_EQ(v->ShownPage(), 0);
    EXPECT_EQ(pageViews, 1);
    v.PageLast();
    v.PageNext();
    EXPECT_EQ(v->ShownPage(), 4);
    EXPECT_EQ(pageViews, 3);
    struct Case {
        std::optional<QString> answer;
        qint16 shown;
    };
    const Case cases[] = {{QStringLiteral("3"), 2}, {QStringLiteral("9"), 4}, {QStringLiteral("2.6"), 2},
                          {QStringLiteral("-1"), 2}, {QStringLiteral("0"), 2}, {std::nullopt, 2}};
    for (const Case& c : cases) {
        ui->ExpectInput(QStringLiteral("Page No"), c.answer);
        v.PageGoTo();
        EXPECT_EQ(v->ShownPage(), c.shown) << c.answer.value_or(QStringLiteral("Cancel")).toStdString();
    }
    EXPECT_EQ(pageViews, 3);  // the prompt raises no event
    EXPECT_EQ(Label("LabelPages"), QStringLiteral(" 3/ 5"));
    // Whole page takes the stored page's own size; a page with no stored image shows nothing.
    EXPECT_NEAR(v->PageWidth(), 794 * 15 / kControlTwipsPerCm, 1e-3);
    EXPECT_NEAR(v->PageHeight(), 1123 * 15 / kControlTwipsPerCm, 1e-3);
    v->setShownPage(7);
    v->setZoom(4);
    EXPECT_FALSE(Child("PagePicture")->isVisible());
    EXPECT_FALSE(Child("VScroll1")->isVisible() || Child("HScroll1")->isVisible());
    // The last page of a one-page document.
    Compose(1);
    v.PageLast();
    EXPECT_EQ(v->ShownPage(), 0);
    EXPECT_TRUE(Child("PagePicture")->isVisible());
}

TEST_F(PreviewControl, ZoomStepsKeysAndTheMenu) {
    ScopedScriptedUi ui;
    Compose(3);
    PrintPreview& v = *view;
    ASSERT_EQ(v->zoom(), 5);
    // Whole page: no vertical bar, Up and Down turn pages; Page Down always does.
    Key(Qt::Key_Down);
    EXPECT_EQ(v->ShownPage(), 1);
    Key(Qt::Key_Up);
    EXPECT_EQ(v->ShownPage(), 0);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(v->ShownPage(), 1);
    QTest::keyPress(&v, Qt::Key_PageDown);  // a press alone does nothing
    EXPECT_EQ(v->ShownPage(), 1);
    ui->ExpectInput(QStringLiteral("Page No"), std::nullopt);
    Key(Qt::Key_G);
    EXPECT_EQ(ui->pending(), 0);

    v.MouseWheel(0);  // 0 zooms in: from whole page to 200 %
    EXPECT_EQ(v->zoom(), 4);
    v.MouseWheel(1);
    EXPECT_EQ(v->zoom(), 4);
    // At 200 % the page has a vertical bar: Down scrolls, Page Down still turns the page.
    ASSERT_TRUE(Child("VScroll1")->isVisible());
    Key(Qt::Key_Down);
    EXPECT_EQ(v->ShownPage(), 1);
    EXPECT_GT(static_cast<QScrollBar*>(Child("VScroll1"))->value(), 0);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(v->ShownPage(), 0);

    // Out: 200 → 150 … 50, then nothing.
    for (int z = 3; z >= 0; --z) {
        v.MouseWheel(-1);
        EXPECT_EQ(v->zoom(), z);
    }
    v.MouseWheel(-1);
    EXPECT_EQ(v->zoom(), 0);

    // The toggle: 100 % from any other mode, whole page from 100 %.
    Button(4)->click();
    EXPECT_EQ(v->zoom(), 2);
    EXPECT_EQ(v.ShownImage().size(), v->FullPage().size());  // pixel for pixel
    Button(4)->click();
    EXPECT_EQ(v->zoom(), 5);
    // The menu's eighth item: page width, no horizontal bar.
    v.findChild<QAction*>(QStringLiteral("mnzoom(7)"))->trigger();
    EXPECT_EQ(v->zoom(), 6);
    EXPECT_FALSE(Child("HScroll1")->isVisible());
    // Out from page width to whole page; a double click on the grey area zooms in, a right
    // click there zooms out, a tool chosen or not.
    v.MouseWheel(-1);
    EXPECT_EQ(v->zoom(), 5);
    v.setPrintTools(4);
    QWidget* port = Child("PicViewPort");
    Mouse(port, QEvent::MouseButtonDblClick, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(v->zoom(), 4);
    Release(port, QPoint(3, 3), Qt::RightButton);
    EXPECT_EQ(v->zoom(), 3);
    // Thumbnails: the four page buttons off; out goes to page width and turns them on.
    v.findChild<QAction*>(QStringLiteral("mnzoom(8)"))->trigger();
    EXPECT_EQ(v->zoom(), 7);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Button(i)->isEnabled()) << i;
    v.MouseWheel(-1);
    EXPECT_EQ(v->zoom(), 6);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Button(i)->isEnabled()) << i;
}

TEST_F(PreviewControl, PointerPositionsAndTools) {
    // An A3 landscape sheet while the printer holds A4 portrait: positions are the sheet's own.
    Compose(1, 8, 2);
    PrintPreview& v = *view;
    QWidget* page = Child("PagePicture");
    const QPointF point(3.5, 2.25);  // centimetres of the sheet, in sight at every zoom
    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    for (const qint32 zoom : {0, 2, 4, 5, 6}) {
        SCOPED_TRACE(zoom);
        v->setZoom(zoom);
        ASSERT_TRUE(page->isVisible());
        // The pixel of the point on the page as shown.
        const double sx = page->width() / double(v->FullPage().width()), sy = page->height() / double(v->FullPage().height());
        const QPoint at(qRound(point.x() * kControlTwipsPerCm / 15 * sx), qRound(point.y() * kControlTwipsPerCm / 15 * sy));
        PreviewMouseArgs seen;
        const auto c = QObject::connect(&v.Document(), &PrintPreviewDocument::MouseMove, [&](PreviewMouseArgs& a) { seen = a; });
        Move(page, at);
        QObject::disconnect(c);
        // A pixel is 0.026 cm at 100 %; at 50 % two.
        EXPECT_NEAR(seen.X, point.x(), 0.06);
        EXPECT_NEAR(seen.Y, point.y(), 0.06);
        EXPECT_NEAR(v.Xmouse, seen.X, 1e-6);
    }
    EXPECT_TRUE(Label("position").startsWith(QStringLiteral("X:3,")));
    EXPECT_TRUE(Label("position").endsWith(QStringLiteral("cm ")));
    QLocale::setDefault(kept);

    // With a tool the page stays where it is; a right release tells PoleMove from the last left
    // press in millimetres at 100 %, then MouseUp at the page picture's own units over the factor.
    v->setZoom(4);
    const QRect before = page->geometry();
    v.setPrintTools(1);
    EXPECT_NE(page->cursor().shape(), Qt::ArrowCursor);
    QStringList order;
    PreviewPoleMoveArgs moved;
    PreviewMouseArgs up;
    QObject::connect(&v.Document(), &PrintPreviewDocument::PoleMove, [&](PreviewPoleMoveArgs& a) {
        order << QStringLiteral("PoleMove");
        moved = a;
    });
    QObject::connect(&v.Document(), &PrintPreviewDocument::MouseUp, [&](PreviewMouseArgs& a) {
        order << QStringLiteral("MouseUp");
        up = a;
    });
    Press(page, QPoint(100, 100));
    Move(page, QPoint(180, 140), Qt::LeftButton);
    EXPECT_EQ(page->geometry(), before);
    Release(page, QPoint(180, 140));
    order.clear();
    Release(page, QPoint(138, 100), Qt::RightButton);
    EXPECT_EQ(order, (QStringList{QStringLiteral("PoleMove"), QStringLiteral("MouseUp")}));
    EXPECT_NEAR(moved.levMove, 38 * 15 / kControlTwipsPerCm * 10 / 2, 1e-3);  // 38 pixels at 200 %
    EXPECT_NEAR(moved.verhMove, 0, 1e-3);
    EXPECT_NEAR(up.X, 138 * 15 / kControlTwipsPerCm / 2, 1e-4);
    EXPECT_EQ(v->zoom(), 4);  // no zoom step with a tool
    // Without a tool a right release zooms out after MouseUp, unless the host changed Button.
    v.setPrintTools(0);
    EXPECT_EQ(page->cursor().shape(), Qt::ArrowCursor);
    Release(page, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(v->zoom(), 3);
    const auto keep = QObject::connect(&v.Document(), &PrintPreviewDocument::MouseUp, [](PreviewMouseArgs& a) { a.Button = 1; });
    Release(page, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(v->zoom(), 3);
    QObject::disconnect(keep);
    for (qint32 tool = 1; tool <= 6; ++tool) {
        v.setPrintTools(tool);
        EXPECT_NE(page->cursor().shape(), Qt::ArrowCursor) << tool;
    }
}

TEST_F(PreviewControl, DraggingThePage) {
    Compose(2);
    PrintPreview& v = *view;
    QWidget* page = Child("PagePicture");
    // A fitting page does not move.
    const QRect fitting = page->geometry();
    Press(page, QPoint(50, 50));
    Move(page, QPoint(90, 20), Qt::LeftButton);
    Release(page, QPoint(90, 20));
    EXPECT_EQ(page->geometry(), fitting);
    // At 200 % the page follows the pointer by whole bar units; the next page keeps the place.
    v->setZoom(4);
    const int top = page->y();
    Press(page, QPoint(200, 300));
    Move(page, QPoint(200, 200), Qt::LeftButton);
    Release(page, QPoint(200, 200));
    EXPECT_LT(page->y(), top);
    EXPECT_EQ(v.View().page.top() % 10, 0);
    const int dragged = page->y();
    v.PageNext();
    EXPECT_EQ(page->y(), dragged);
}

TEST_F(PreviewControl, Thumbnails) {
    Compose(3);
    PrintPreview& v = *view;
    v->setZoom(7);
    ASSERT_EQ(v.ThumbnailCount(), 3);
    QLabel* second = v.findChild<QLabel*>(QStringLiteral("ThumbNail(1)"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->toolTip(), QStringLiteral("Page 2"));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(Child("PagePicture")->isVisible());
    Release(second, QPoint(5, 5));
    EXPECT_EQ(v->zoom(), 2);
    EXPECT_EQ(v->ShownPage(), 1);
    EXPECT_EQ(v.ThumbnailCount(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Button(i)->isEnabled()) << i;
}

TEST_F(PreviewControl, PageComposedAgainIsShownAsAFreshControlShowsIt) {
    // The page picture of a page composed again the same is kept; of any other page, or at
    // another size, it is made anew: each step's picture equals that of a control of its own.
    const auto compose = [](PrintPreview& v, const QString& text, qint32 zoom) {
        v->setZoom(zoom);
        v->StartDoc();
        v->Text(text);
        v->EndDoc();
    };
    const struct {
        const char* text;
        qint32 zoom;  // 5 whole page (a page halved first), 6 page width
        bool mark;    // the host marks the picture before the next composition
    } steps[] = {{"1", 5, false}, {"1", 5, true}, {"1", 5, false}, {"2", 5, false},
                 {"2", 6, false}, {"3", 6, false}, {"3", 5, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.text) + " zoom " + std::to_string(step.zoom));
        compose(*view, QString::fromLatin1(step.text), step.zoom);
        PrintPreview own;
        own.resize(view->size());
        own.show();
        compose(own, QString::fromLatin1(step.text), step.zoom);
        ASSERT_NE(own.ShownImage().size(), own->FullPage().size());
        EXPECT_TRUE(view->ShownImage() == own.ShownImage());
        if (step.mark) {
            QPainter(&view->hdc2()).fillRect(0, 0, 100, 100, Qt::red);
            view->hdcRefresh();
        }
    }
}

TEST_F(PreviewControl, SaveDialogAndFiles) {
    ScopedScriptedUi ui;
    ui->ExpectSaveFile(QString());  // cancelled
    EXPECT_EQ(view->ShowSaveFile(QString(), QString(), QString(), QString()), QString());
    const platform::FileDialogRequest& asked = ui->lastFileRequest();
    EXPECT_EQ(asked.title, QStringLiteral("Save File"));
    EXPECT_EQ(asked.filters, (QStringList{QStringLiteral("BMP File (*.bmp)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("bmp"));
    EXPECT_EQ(asked.initialDir, platform::programPath(platform::Place::Shipped, QString()));
    ui->ExpectSaveFile(QStringLiteral("/tmp/Plan.png"));
    EXPECT_EQ(view->ShowSaveFile(QStringLiteral("Сохранить"), QStringLiteral("PNG|*.png"), QStringLiteral("/tmp"),
                                 QStringLiteral("Plan")),
              QStringLiteral("/tmp/Plan.png"));
    EXPECT_EQ(ui->lastFileRequest().defaultName, QStringLiteral("Plan."));
    EXPECT_EQ(ui->lastFileRequest().filters, QStringList{QStringLiteral("PNG (*.png)")});
    const QString longName(400, u'x');
    ui->ExpectSaveFile(QString());
    view->ShowSaveFile(QString(), QString(), QString(), longName);
    EXPECT_EQ(ui->lastFileRequest().defaultName, longName + QStringLiteral(".bmp"));

    EXPECT_FALSE(PrintPreview::FileExists(QStringLiteral("  ")));
    EXPECT_TRUE(PrintPreview::FileExists(QStringLiteral(" ") + QCoreApplication::applicationFilePath()));
    ui->ExpectMessage(QStringLiteral("PrintPreview"));
    view->About();
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("About"));
}

}  // namespace
