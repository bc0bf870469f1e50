// Lengths given as numbers or texts with units, the text normalisation and the last-object boxes.

#include <gtest/gtest.h>

#include <QLocale>

#include "platform/locale_scope.h"
#include "preview_util.h"
#include "support/errors.h"

using preview_test::StartedDocument;
using testing_support::ErrorOf;

namespace {

TEST(PreviewUnits, ConversionsTable) {
    struct Case {
        QVariant value;
        qint32 from, to;
        bool vertical;
        float expected;
    } cases[] = {
        {QStringLiteral("2cm"), 5, 1, false, 1133.858f},
        {QStringLiteral("25.4mm"), 7, 5, false, 1},
        {1, 6, 3, false, 3.78f},
        {QStringLiteral("50%"), 7, 7, false, 10.5f},
        {QStringLiteral("50%"), 7, 7, true, 14.85f},
        {QStringLiteral("72pt"), 7, 5, true, 1},
        {QStringLiteral("1in"), 7, 6, false, 25.4f},
        {QStringLiteral("3ch"), 1, 1, false, 360},
        {QStringLiteral("3ch"), 1, 1, true, 720},
        {2.00049, 7, 7, false, 2},  // three decimals
    };
    auto doc = StartedDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const float got = c.vertical ? doc->ScaleY(c.value, c.from, c.to) : doc->ScaleX(c.value, c.from, c.to);
        EXPECT_NEAR(got, c.expected, 1e-4);
    }
}

TEST(PreviewUnits, DecimalSeparatorsAndBadTexts) {
    auto doc = StartedDocument();
    {
        platform::RussianLocaleScope ru;
        EXPECT_FLOAT_EQ(doc->ScaleX(QStringLiteral("1.5cm"), 7, 7), 1.5f);
        EXPECT_FLOAT_EQ(doc->ScaleX(QStringLiteral("1,5cm"), 7, 7), 1.5f);
    }
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    EXPECT_FLOAT_EQ(doc->ScaleX(QStringLiteral("1.5cm"), 7, 7), 1.5f);
    EXPECT_EQ(ErrorOf([&] { doc->ScaleX(QStringLiteral("1,5cm"), 7, 7); }), Err::TypeMismatch);
    for (const char* bad : {"2inch", "2CM", "abc"}) {
        EXPECT_EQ(ErrorOf([&] { doc->ScaleX(QString::fromLatin1(bad), 7, 7); }), Err::TypeMismatch) << bad;
        EXPECT_EQ(ErrorOf([&] { doc->ScaleY(QString::fromLatin1(bad), 7, 7); }), Err::TypeMismatch) << bad;
    }
    EXPECT_EQ(ErrorOf([&] { doc->ScaleX(1, 7, 8); }), Err::TypeMismatch);
    EXPECT_EQ(ErrorOf([&] { doc->ScaleX(1, 0, 7); }), Err::TypeMismatch);
    QLocale::setDefault(previous);
}

TEST(PreviewUnits, NoSurfaceGivesZero) {
    PrintPreviewDocument doc;
    EXPECT_EQ(doc.ScaleX(QStringLiteral("2cm"), 7, 1), 0);
    EXPECT_EQ(doc.ScaleY(5, 7, 1), 0);
}

TEST(PreviewUnits, ScaleXLeavesTheValueWithoutItsUnit) {
    auto doc = StartedDocument();
    QVariant a = QStringLiteral("3mm"), b = QStringLiteral("2.5mm"), c = QStringLiteral("3mm");
    doc->ScaleX(a, 7, 7);
    doc->ScaleX(b, 7, 7);
    doc->ScaleY(c, 7, 7);
    EXPECT_EQ(a.typeId(), QMetaType::QString);
    EXPECT_EQ(a.toString(), QStringLiteral("3"));
    EXPECT_NE(b.typeId(), QMetaType::QString);
    EXPECT_DOUBLE_EQ(b.toDouble(), 2.5);
    EXPECT_EQ(c.toString(), QStringLiteral("3mm"));
}

TEST(PreviewUnits, NormalizeText) {
    EXPECT_EQ(PrintPreviewDocument::NormalizeText(QStringLiteral("a\r\nb\nc\td")), QStringLiteral("a\rb\rc     d"));
    EXPECT_EQ(PrintPreviewDocument::NormalizeText(QStringLiteral("\n\r")), QStringLiteral("\r\r"));
    EXPECT_EQ(PrintPreviewDocument::NormalizeText(QString(QChar(0)) + u'x'), QStringLiteral("x"));
}

TEST(PreviewUnits, BoxesBeforeAnyDrawingAreZero) {
    auto doc = StartedDocument();
    for (auto calc : {&PrintPreviewDocument::CalcPicture, &PrintPreviewDocument::CalcParagraph,
                      &PrintPreviewDocument::CalcTable, &PrintPreviewDocument::CalcTextBox}) {
        doc->setX1(5);
        doc->setX2(5);
        doc->setY1(5);
        doc->setY2(5);
        (doc.get()->*calc)();
        EXPECT_EQ(doc->X1(), 0);
        EXPECT_EQ(doc->Y1(), 0);
        EXPECT_EQ(doc->X2(), 0);
        EXPECT_EQ(doc->Y2(), 0);
    }
}

}  // namespace

TEST(PreviewUnits, APrinterMeasuresAtTheResolutionItIsSetTo) {
    // A printer's text is measured in its device dots: a new resolution measures anew, in the
    // same font as before.
    const auto measure = [](PrintPreviewSurfaces::PrinterSurface& s) {
        return std::pair{s.TextWidth(QStringLiteral("Граница участка")), s.TextHeight(QStringLiteral("H"))};
    };
    PrintPreviewSurfaces::PrinterSurface printer, fresh;
    printer.Font = fresh.Font = QFont(QStringLiteral("DejaVu Sans"), 10);
    printer.SetPage(QSizeF(210, 297), 600);
    measure(printer);
    printer.SetPage(QSizeF(210, 297), 72);
    fresh.SetPage(QSizeF(210, 297), 72);
    EXPECT_EQ(measure(printer), measure(fresh));
}
