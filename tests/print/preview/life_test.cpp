// Documents and pages: the page store and its snapshots, the page frame on the preview image and
// on paper (PDF read back with poppler-utils), the page numbers, the printed range, fonts and the
// clipboard copy.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/state.h"
#include "preview_util.h"
#include "print/preview/units.h"
#include "render/render_util.h"
#include "support/errors.h"

using preview_test::DarkRuns;
using preview_test::Dark;
using preview_test::StartedDocument;
using testing_support::ErrorOf;

namespace {

void ExpectRunsNear(const QList<double>& runs, const QList<double>& expected, double tolerance) {
    ASSERT_EQ(runs.size(), expected.size()) << "runs found: " << ::testing::PrintToString(runs);
    for (int i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], expected[i], tolerance) << i;
}

double Px96(double cm) { return cm / 2.54 * 96; }

// A document of n pages, each with a mark of its number.
void Compose(PrintPreviewDocument& doc, int pages) {
    doc.StartDoc();
    for (int i = 1; i < pages; ++i) doc.NewPage();
    doc.EndDoc();
}

class PreviewLife : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::UseDejaVu();
        doc = StartedDocument();
    }
    // Printing goes into a PDF in the temporary folder.
    QString PrintTo(const QString& name) {
        const QString path = dir.filePath(name);
        doc->setJobFactory([path](QSizeF mm, int dpi, const QString& title) {
            return std::make_unique<PrintPreviewSurfaces::PdfPrintJob>(path, mm, dpi, title);
        });
        doc->setSendToPrinter(true);
        return path;
    }
    static int PdfPages(const QString& path) {
        const QString info = preview_test::Run(QStringLiteral("pdfinfo"), {path});
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Page n of the PDF at 254 dpi: ten pixels a millimetre.
    QImage PdfPage(const QString& path, int n) { return preview_test::PdfPage(path, n, dir.path()); }

    QTemporaryDir dir;
    std::unique_ptr<PrintPreviewDocument> doc;
};

TEST_F(PreviewLife, OnePageDocumentIsStoredAndShown) {
    int shown = 0;
    doc->showPage = [&] { ++shown; };
    Compose(*doc, 1);
    EXPECT_TRUE(doc->HasPage(QStringLiteral("0")));
    EXPECT_EQ(doc->ToPage(), 1);
    EXPECT_EQ(doc->ShownPage(), 0);
    EXPECT_EQ(shown, 1);
    // The page at 96 dpi: 21 × 567 twips wide, 29.7 × 567 high.
    EXPECT_EQ(doc->FullPage().size(), QSize(794, 1123));
    EXPECT_EQ(doc->CurrentPage(), 1);
}

TEST_F(PreviewLife, LabelsPagesAndEvents) {
    QStringList events;
    QObject::connect(doc.get(), &PrintPreviewDocument::PageNew, [&] { events << QStringLiteral("PageNew"); });
    QObject::connect(doc.get(), &PrintPreviewDocument::PageEnd, [&] { events << QStringLiteral("PageEnd"); });
    QObject::connect(doc.get(), &PrintPreviewDocument::PageEndDoc, [&] { events << QStringLiteral("PageEndDoc"); });
    doc->StartDoc();
    EXPECT_EQ(doc->NavBarLabelCaption(), QStringLiteral("Page 1"));
    EXPECT_EQ(doc->GetPage(), 1);
    EXPECT_EQ(doc->PageCount(), 1);
    doc->NewPage();
    doc->NewPage();
    EXPECT_EQ(doc->NavBarLabelCaption(), QStringLiteral("Pages 3"));
    EXPECT_EQ(doc->GetPage(), 3);
    doc->EndDoc();
    EXPECT_EQ(doc->NavBarLabelCaption(), QString());
    EXPECT_EQ(doc->NavBarLabels(), QStringLiteral("Pages 3"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("PageNew"), QStringLiteral("PageEnd"), QStringLiteral("PageNew"),
                                   QStringLiteral("PageEnd"), QStringLiteral("PageNew"), QStringLiteral("PageEnd"),
                                   QStringLiteral("PageEndDoc")}));
    EXPECT_EQ(doc->ShowPageLabel(), QStringLiteral(" 1/ 3"));
    EXPECT_EQ(doc->ToPage(), 3);
}

TEST_F(PreviewLife, EndOfPageNeverMovesTheLine) {
    doc->StartDoc();
    for (double y : {3.0, 27.0, 29.5}) {
        doc->setCurrentY(y);
        const bool full = doc->EndOfPage();
        EXPECT_EQ(full, y > 20) << y;
        EXPECT_FLOAT_EQ(doc->CurrentY().toFloat(), static_cast<float>(y));
    }
    doc->EndDoc();
}

TEST_F(PreviewLife, AFailingStepDoesNotStopTheOthers) {
    // A handler of PageEnd that fails: the page is still stored and the next one begun.
    bool fail = true;
    int newPages = 0;
    QObject::connect(doc.get(), &PrintPreviewDocument::PageEnd, [&] {
        if (fail) throw AppError(Err::InvalidCall, QStringLiteral("обработчик отказал"));
    });
    QObject::connect(doc.get(), &PrintPreviewDocument::PageNew, [&] { ++newPages; });
    doc->StartDoc();
    doc->NewPage();
    EXPECT_EQ(doc->MaxPageNumber, 1);
    EXPECT_EQ(newPages, 2);
    EXPECT_TRUE(doc->HasPage(QStringLiteral("0")));
    fail = false;
    doc->EndDoc();

    // A page too large for a preview image is refused; the document still starts and ends.
    doc->PaperSizeBySize(24, 600000, 600000);
    newPages = 0;
    Compose(*doc, 1);
    EXPECT_EQ(newPages, 1);
    EXPECT_EQ(doc->NavBarLabels(), QStringLiteral("Page 1"));
    EXPECT_LE(doc->PagePicture().width(), PrintPreviewSurfaces::PageImageSurface::kMaxSide);
}

TEST_F(PreviewLife, FrameOnThePreviewImage) {
    doc->setFooter(QString());  // a footer would leave the position at its own top left
    doc->setPageBorder(4);
    for (auto set : {&PrintPreviewDocument::setMarginLeft, &PrintPreviewDocument::setMarginRight,
                     &PrintPreviewDocument::setMarginTop, &PrintPreviewDocument::setMarginBottom})
        (doc.get()->*set)(2);
    Compose(*doc, 1);
    const QImage& page = doc->FullPage();
    ExpectRunsNear(DarkRuns(page, 500, true), {Px96(2), Px96(19)}, 1);
    ExpectRunsNear(DarkRuns(page, 400, false), {Px96(2), Px96(27.7)}, 1);

    doc->setMarginLeft(3);
    doc->setMarginRight(1);
    Compose(*doc, 1);
    ExpectRunsNear(DarkRuns(doc->FullPage(), 500, true), {Px96(3), Px96(20)}, 1);

    // Width 0: the current pen's width.
    doc->setPageBorderWidth(0);
    doc->StartDoc();
    doc->setDrawWidth(5);
    doc->EndDoc();
    int dark = 0;
    for (int x = 0; x < 200; ++x) dark += Dark(doc->FullPage().pixel(x, 500));
    EXPECT_GE(dark, 4);

    // No frame for 0 and for codes without lines; the position is kept.
    for (qint16 code : {0, 5}) {
        doc->setPageBorder(code);
        doc->StartDoc();
        doc->setCurrentX(5);
        doc->setCurrentY(7);
        doc->EndDoc();
        EXPECT_FLOAT_EQ(doc->CurrentX().toFloat(), 5);
        EXPECT_FLOAT_EQ(doc->CurrentY().toFloat(), 7);
        EXPECT_TRUE(DarkRuns(doc->FullPage(), 500, true).isEmpty()) << code;
        EXPECT_TRUE(DarkRuns(doc->FullPage(), 400, false).isEmpty()) << code;
    }
}

TEST_F(PreviewLife, PageWithBackgroundAndFrameMatchesItsReference) {
    doc->setFooter(QString());
    doc->setBackColorPage(0xE6FAFF);  // a pale cream
    doc->setPageBorder(4);
    doc->setPageBorderWidth(3);
    doc->setPageBorderColor(0x800000);  // navy
    Compose(*doc, 1);
    EXPECT_TRUE(render_test::MatchesReference(doc->FullPage(), QStringLiteral("preview_a4_frame"), 8, 0));
}

TEST_F(PreviewLife, PrintedRangeIsFramedLikeThePreview) {
    doc->setPageBorder(4);
    doc->setPageBorderWidth(6);  // 6 dots at 600 dpi: a quarter of a millimetre
    const QString path = PrintTo(QStringLiteral("range.pdf"));
    doc->setFromPage(2);
    doc->setToPage(3);
    QList<int> printerPages;
    QObject::connect(doc.get(), &PrintPreviewDocument::PageNew, [&] { printerPages << doc->GetPage(); });
    Compose(*doc, 4);
    EXPECT_FALSE(doc->SendToPrinter());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(PdfPages(path), 2);
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        const QImage img = PdfPage(path, n);
        ASSERT_NEAR(img.width(), 2100, 1);
        ASSERT_NEAR(img.height(), 2970, 1);
        ExpectRunsNear(DarkRuns(img, 1400, true), {200, 1900}, 2);
        ExpectRunsNear(DarkRuns(img, 1000, false), {220, 2750}, 2);
    }
    EXPECT_EQ(printerPages.mid(1, 2), (QList<int>{1, 2}));  // the job counts its own pages

    // ToPage 0: every page.
    const QString all = PrintTo(QStringLiteral("all.pdf"));
    doc->setFromPage(0);
    doc->setToPage(0);
    Compose(*doc, 4);
    EXPECT_EQ(PdfPages(all), 4);
    // A range beyond the last page: the job ends after the last page composed.
    const QString beyond = PrintTo(QStringLiteral("beyond.pdf"));
    doc->setFromPage(3);
    doc->setToPage(9);
    Compose(*doc, 4);
    EXPECT_EQ(PdfPages(beyond), 2);
    // A range past the last page prints nothing and says so.
    const QString none = PrintTo(QStringLiteral("none.pdf"));
    doc->setFromPage(5);
    doc->setToPage(6);
    EXPECT_EQ(ErrorOf([&] { Compose(*doc, 4); }), Err::OutOfRange);
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_FALSE(doc->SendToPrinter());
}

TEST_F(PreviewLife, AnAbandonedJobLeavesNoFile) {
    const QString path = PrintTo(QStringLiteral("abandoned.pdf"));
    doc->setToPage(0);
    doc->StartDoc();
    doc->NewPage();
    doc->StartDoc();  // the composition starts over: the first job is abandoned
    doc.reset();      // and so is the second, never ended
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewLife, FontsAndCharacterSets) {
    doc->setFontCharSet(0);
    EXPECT_EQ(doc->FontCharSet(), 0);
    doc->StartDoc();
    EXPECT_EQ(doc->FontCharSet(), 204);
    doc->EndDoc();
    EXPECT_EQ(PrintPreviewUnits::CharSetFromCodePage(QStringLiteral("1252")), 0);
    EXPECT_EQ(PrintPreviewUnits::CharSetFromCodePage(QStringLiteral("874")), 0);
    EXPECT_EQ(PrintPreviewUnits::CharSetFromCodePage(QStringLiteral("01251")), 0);  // compared as text
    EXPECT_EQ(PrintPreviewUnits::CharSetFromLocale(), 204);

    struct Size {
        double given;
        qint16 set;
    } sizes[] = {{8.25, 8}, {10.75, 11}, {8.5, 8}, {9.5, 10}};
    for (auto s : sizes) {
        StdFont f;
        f.Name = QStringLiteral("DejaVu Sans");
        f.Size = s.given;
        doc->setFont(f);
        EXPECT_EQ(doc->FontSize(), s.set) << s.given;
    }
    doc->setFontCharSet(204);
    StdFont greek;
    greek.Charset = 161;
    doc->setHdrFont(greek);
    EXPECT_EQ(doc->FontCharSet(), 204);

    // Before any surface a character set is neither kept nor told.
    PrintPreviewDocument bare;
    preview_test::Told told(bare);
    bare.setFontCharSet(204);
    EXPECT_EQ(bare.FontCharSet(), 0);
    EXPECT_TRUE(told.keys.isEmpty());
}

TEST_F(PreviewLife, TextCellsHangFromThePosition) {
    doc->setFooter(QString());
    doc->StartDoc();
    doc->setFontName(QStringLiteral("DejaVu Sans"));
    doc->setFontSize(20);
    auto* target = doc->Target();
    doc->setCurrentX(2);
    doc->setCurrentY(3);
    const float height = doc->TextHeight(QStringLiteral("Ж"));
    const float width = doc->TextWidth(QStringLiteral("ЖЖ"));
    target->Print(QStringLiteral("ЖЖ"), false);
    EXPECT_NEAR(doc->CurrentX().toFloat(), 2 + width, 1e-3);
    EXPECT_FLOAT_EQ(doc->CurrentY().toFloat(), 3);
    target->Print(QString(), true);
    EXPECT_FLOAT_EQ(doc->CurrentX().toFloat(), 0);
    EXPECT_NEAR(doc->CurrentY().toFloat(), 3 + height, 1e-3);
    doc->EndDoc();
    // The ink lies inside the cell: below its top at 3 cm, above its foot, right of 2 cm.
    const QImage& page = doc->FullPage();
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (Dark(page.pixel(x, y))) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), Px96(3));
    EXPECT_LE(ink.bottom(), Px96(3 + height));
    EXPECT_GE(ink.left(), Px96(2) - 1);
    EXPECT_LE(ink.right(), Px96(2 + width) + 1);
    EXPECT_LT(ink.top(), Px96(3) + Px96(height) / 2);  // not a line lower
}

TEST_F(PreviewLife, ThePrintersFontStartsTheDocument) {
    Servis::settings().poleFontName = QStringLiteral("DejaVu Sans");
    Servis::settings().poleFontSize = 11;
    platform::printer().FontBold = true;
    doc->StartDoc();
    EXPECT_EQ(doc->FontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(doc->FontSize(), 11);
    EXPECT_TRUE(doc->FontBold());
    EXPECT_TRUE(doc->FontTransparent());
    doc->EndDoc();
}

TEST_F(PreviewLife, ClipboardCopyOfAStoredPage) {
    doc->StartDoc();
    doc->setPageBorder(0);
    doc->NewPage();
    doc->setPageBorder(4);  // page 2 framed, page 1 plain
    doc->EndDoc();
    ASSERT_TRUE(doc->SetDataClipboard(1));
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied, doc->StoredPage(QStringLiteral("0"))->Image().convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(copied, doc->StoredPage(QStringLiteral("1"))->Image().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(doc->FullPage().isNull());
    EXPECT_FALSE(doc->SetDataClipboard(3));
    EXPECT_FALSE(doc->SetDataClipboard(0));
}

TEST_F(PreviewLife, SnapshotsAreReplacedKeptAndFreed) {
    const int before = tavPrintScreen::LiveImages();
    Compose(*doc, 1);
    Compose(*doc, 1);  // page "0" stored again
    EXPECT_EQ(tavPrintScreen::LiveImages(), before + 1);

    // A stored page comes back at its own size after the page picture changed.
    const QImage stored = doc->StoredPage(QStringLiteral("0"))->Image();
    doc->setOrientation(2);
    EXPECT_EQ(doc->PagePicture().size(), QSize(1123, 794));
    doc->LoadPageImage(QStringLiteral("0"));
    EXPECT_EQ(doc->FullPage().size(), QSize(794, 1123));
    EXPECT_EQ(doc->FullPage(), stored);

    Compose(*doc, 3);
    EXPECT_EQ(tavPrintScreen::LiveImages(), before + 3);
    doc->Clear();
    EXPECT_EQ(tavPrintScreen::LiveImages(), before);
    Compose(*doc, 1);  // after Clear no page is stored until the start-up runs again
    EXPECT_FALSE(doc->HasPage(QStringLiteral("0")));
}

// A kept page shares its pixels with the page picture until the next page is begun; the next
// page is whitened, or covered by its background, to its last row and column.
TEST_F(PreviewLife, KeptPagesAndTheNextPageStayApart) {
    const auto edgesAre = [](const QImage& page, QRgb colour) {
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, 0) != colour || page.pixel(x, page.height() - 1) != colour) return false;
        for (int y = 0; y < page.height(); ++y)
            if (page.pixel(0, y) != colour || page.pixel(page.width() - 1, y) != colour) return false;
        return true;
    };
    const QRgb green = qRgb(0, 200, 0);
    for (const qint16 orientation : {1, 2}) {
        SCOPED_TRACE(orientation);
        doc->setOrientation(orientation);
        doc->setPageBorder(0);
        doc->setBackColorPage(0x00C800);
        doc->StartDoc();
        doc->Text(QStringLiteral("первая"));
        doc->NewPage();
        doc->EndDoc();
        const QImage first = doc->StoredPage(QStringLiteral("0"))->Image();
        const QImage second = doc->StoredPage(QStringLiteral("1"))->Image();
        EXPECT_TRUE(edgesAre(first, green));
        EXPECT_TRUE(edgesAre(second, green));
        EXPECT_NE(first, second);  // the text stayed on the first page only
    }
    // Cleared while a snapshot shares it, a page surface reads white to its edges.
    PrintPreviewSurfaces::PageImageSurface surface;
    surface.Resize(11907, 16840);
    surface.Image().fill(Qt::black);
    const QImage kept = surface.Snapshot();
    surface.Cls();
    EXPECT_TRUE(edgesAre(surface.Image(), qRgb(255, 255, 255)));
    EXPECT_TRUE(edgesAre(kept, qRgb(0, 0, 0)));
}

TEST(PreviewSnapshot, SaveAndLoadAPicture) {
    QImage surface(60, 40, QImage::Format_RGB32);
    surface.fill(Qt::red);
    tavPrintScreen shot;
    shot.Save(surface, 30, 20);
    EXPECT_EQ(shot.Width, 30);
    EXPECT_EQ(shot.Height, 20);
    QImage target(100, 100, QImage::Format_RGB32);
    target.fill(Qt::white);
    shot.Load(target);
    EXPECT_EQ(target.pixel(29, 19), QColor(Qt::red).rgb());
    EXPECT_EQ(target.pixel(30, 19), QColor(Qt::white).rgb());
    const int live = tavPrintScreen::LiveImages();
    shot.DeleteVirtualPrinterDC();
    EXPECT_EQ(tavPrintScreen::LiveImages(), live - 1);
    shot.Load(target);  // nothing kept: nothing copied
}

}  // namespace
