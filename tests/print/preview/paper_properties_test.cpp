// Paper sizes and the property rules of the preview document.

#include <gtest/gtest.h>

#include "preview_util.h"
#include "support/errors.h"

using testing_support::ErrorOf;

using preview_test::StartedDocument;
using preview_test::Told;

namespace {

TEST(PreviewPaper, PageOfEveryKindOfCode) {
    struct Case {
        qint16 code;
        qint16 orientation;
        qint32 scaleMode;
        float width;
        float height;
    } cases[] = {
        {9, 1, 7, 21, 29.7f},    {9, 2, 7, 29.7f, 21},  {1, 1, 5, 8.5f, 11},         {256, 1, 7, 21, 29.7f},
        {4, 1, 5, 17, 11},       {141, 1, 7, 84.1f, 118.9f}, {8, 2, 7, 42, 29.7f},   {39, 1, 5, 14.875f, 11},
    };
    auto doc = StartedDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        doc->setOrientation(c.orientation);
        doc->setPaperSize(c.code);
        EXPECT_EQ(doc->ScaleMode(), c.scaleMode);
        EXPECT_FLOAT_EQ(doc->PageWidth(), c.width);
        EXPECT_FLOAT_EQ(doc->PageHeight(), c.height);
    }
}

TEST(PreviewPaper, CustomSizeOnlyForCodesWithoutARow) {
    auto doc = StartedDocument();
    doc->PaperSizeBySize(24, 4200, 2970);
    EXPECT_EQ(doc->ScaleMode(), 7);
    EXPECT_FLOAT_EQ(doc->PageWidth(), 42);
    EXPECT_FLOAT_EQ(doc->PageHeight(), 29.7f);
    doc->setOrientation(2);
    doc->setPaperSize(26);
    EXPECT_FLOAT_EQ(doc->PageWidth(), 29.7f);
    EXPECT_FLOAT_EQ(doc->PageHeight(), 42);
    doc->setOrientation(1);
    doc->PaperSizeBySize(9, 4200, 2970);
    EXPECT_FLOAT_EQ(doc->PageWidth(), 21);
    EXPECT_FLOAT_EQ(doc->PageHeight(), 29.7f);
    // A size of nothing is refused and the page stays.
    for (auto [w, h] : {std::pair{0, 2970}, std::pair{4200, -1}}) {
        EXPECT_THROW(doc->PaperSizeBySize(24, w, h), AppError);
        EXPECT_EQ(doc->PaperSize(), 9);
        EXPECT_FLOAT_EQ(doc->PageWidth(), 21);
    }
}

TEST(PreviewPaper, GetMarginsGivesTheWidthsThemselves) {
    auto doc = StartedDocument();
    doc->setMarginLeft(2);
    doc->setMarginRight(1.5);
    doc->setMarginTop(2.2);
    doc->setMarginBottom(2.2);
    doc->GetMargins();
    EXPECT_FLOAT_EQ(doc->X1(), 2);
    EXPECT_FLOAT_EQ(doc->X2(), 1.5f);
    EXPECT_FLOAT_EQ(doc->Y1(), 2.2f);
    EXPECT_FLOAT_EQ(doc->Y2(), 2.2f);
}

TEST(PreviewProperties, LimitsOfTheSets) {
    auto doc = StartedDocument();
    for (qint16 w : {0, -5}) {
        doc->setDrawWidth(w);
        EXPECT_EQ(doc->DrawWidth(), 1) << w;
    }
    struct Border {
        qint16 set, read;
    } borders[] = {{11, 0}, {10, 10}, {-1, -1}};
    for (auto b : borders) {
        doc->setTableBorder(b.set);
        EXPECT_EQ(doc->TableBorder(), b.read) << b.set;
    }
    doc->setOrientation(0);
    EXPECT_EQ(doc->Orientation(), 1);
}

TEST(PreviewProperties, ZoomOutOfRangeChangesNothing) {
    auto doc = StartedDocument();
    int before = 0, after = 0;
    QObject::connect(doc.get(), &PrintPreviewDocument::BeforeUserZoom, [&] { ++before; });
    QObject::connect(doc.get(), &PrintPreviewDocument::AfterUserZoom, [&] { ++after; });
    Told told(*doc);
    for (qint32 z : {8, -1}) doc->setZoom(z);
    EXPECT_EQ(doc->zoom(), 5);
    EXPECT_EQ(before + after, 0);
    EXPECT_TRUE(told.keys.isEmpty());
    doc->setZoom(7);
    EXPECT_EQ(doc->zoom(), 7);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST(PreviewProperties, HeaderAndFooterMarginsFollowTheBody) {
    auto doc = StartedDocument();
    doc->setMarginHeader(2);
    doc->setMarginTop(1.5);
    EXPECT_FLOAT_EQ(doc->MarginHeader(), 1.5f);
    doc->setMarginHeader(2);
    doc->setMarginTop(3);
    EXPECT_FLOAT_EQ(doc->MarginHeader(), 2);

    doc->setMarginFooter(2);
    doc->setMarginBottom(1);
    EXPECT_FLOAT_EQ(doc->MarginBottom(), 2);
    doc->setMarginBottom(2.5);
    EXPECT_FLOAT_EQ(doc->MarginBottom(), 2.5f);

    // A margin of 0 reads as one centimetre, or half an inch.
    doc->setMarginHeader(0);
    doc->setMarginFooter(0);
    EXPECT_FLOAT_EQ(doc->MarginHeader(), 1);
    EXPECT_FLOAT_EQ(doc->MarginFooter(), 1);
    doc->setPaperSize(1);
    doc->setMarginHeader(0);
    doc->setMarginFooter(0);
    EXPECT_FLOAT_EQ(doc->MarginHeader(), 0.5f);
    EXPECT_FLOAT_EQ(doc->MarginFooter(), 0.5f);
}

TEST(PreviewProperties, MarginTextsAreLengths) {
    auto doc = StartedDocument();
    doc->setMarginLeft(QStringLiteral("10%"));  // ten per cent of the 21 cm page
    EXPECT_FLOAT_EQ(doc->MarginLeft(), 2.1f);
    doc->setMarginTop(QStringLiteral("10%"));   // of its 29.7 cm height
    EXPECT_FLOAT_EQ(doc->MarginTop(), 2.97f);
    doc->setMarginRight(QStringLiteral("15mm"));
    EXPECT_FLOAT_EQ(doc->MarginRight(), 1.5f);
    EXPECT_EQ(ErrorOf([&] { doc->setMarginRight(QStringLiteral("2CM")); }), Err::TypeMismatch);
    EXPECT_FLOAT_EQ(doc->MarginRight(), 1.5f);
}

TEST(PreviewProperties, NavBarMenuAndFontName) {
    auto doc = StartedDocument();
    doc->setNavBarMenu(QStringLiteral("Эскизы"));
    EXPECT_EQ(doc->NavBarMenu(), QStringLiteral("Эскизы||"));
    EXPECT_EQ(doc->ZoomMenuCaptions(), (QStringList{QStringLiteral("Эскизы"), QString(), QString()}));
    doc->setNavBarMenu(QStringLiteral("Страница|Ширина"));
    EXPECT_EQ(doc->ZoomMenuCaptions(), (QStringList{QStringLiteral("Страница"), QStringLiteral("Ширина"), QString()}));

    doc->setCurrentX(3.25);
    doc->setCurrentY(4.5);
    doc->setFontName(QStringLiteral("DejaVu Sans"));
    EXPECT_FLOAT_EQ(doc->CurrentX().toFloat(), 3.25f);
    EXPECT_FLOAT_EQ(doc->CurrentY().toFloat(), 4.5f);
}

TEST(PreviewProperties, NotificationsInOrderUnderTheStoreKeys) {
    auto doc = StartedDocument();
    Told told(*doc);
    int zoomSeen = -1;
    QObject::connect(doc.get(), &PrintPreviewDocument::AfterUserZoom, [&] { zoomSeen = told.keys.size(); });
    doc->setFontStrikeThru(true);
    doc->setZoom(2);
    doc->setPaperSize(9);
    doc->PaperSizeBySize(24, 1000, 1000);
    ASSERT_GE(told.keys.size(), 4);
    EXPECT_EQ(told.keys[0], QStringLiteral("FontStrikethru"));
    EXPECT_EQ(told.keys[1], QStringLiteral("Zoom"));
    EXPECT_EQ(zoomSeen, 2);  // told before the zoom's last step
    // The paper is told before the page it gives.
    EXPECT_EQ(told.keys[2], QStringLiteral("PaperSize"));
    const auto second = told.keys.indexOf(QStringLiteral("PaperSize"), 3);
    ASSERT_GT(second, 2);
    EXPECT_EQ(told.keys.mid(3, second - 3),
              (QStringList{QStringLiteral("ScaleMode"), QStringLiteral("PageWidth"), QStringLiteral("PageHeight")}));
}

}  // namespace
