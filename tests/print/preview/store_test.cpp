// The stored properties: defaults, the load's order and rules, the save, the print form's bag.

#include <gtest/gtest.h>

#include "preview_util.h"
#include "support/errors.h"

using preview_test::StartedDocument;
using testing_support::ErrorOf;

namespace {

using Bag = PrintPreviewDocument::PropertyBag;

StdFont Ambient() {
    StdFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = 9;
    return f;
}

TEST(PreviewStore, EmptyBagLoadsDefaultsThenTheStartUp) {
    platform::ResetPrinter();
    PrintPreviewDocument doc;
    doc.ReadProperties(Bag{}, Ambient());
    EXPECT_EQ(doc.zoom(), 5);
    EXPECT_EQ(doc.ScaleMode(), 7);
    EXPECT_FALSE(doc.SendToPrinter());
    EXPECT_EQ(doc.Footer(), QStringLiteral("Page p$"));
    EXPECT_EQ(doc.HdrFontName(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(doc.HdrFontItalic());
    EXPECT_EQ(doc.FillStyle(), 1);
    EXPECT_EQ(doc.PaperSize(), 9);
    EXPECT_FLOAT_EQ(doc.MarginTop(), 2.2f);
    EXPECT_EQ(doc.DocName(), QStringLiteral("Document"));
    EXPECT_EQ(doc.NavBarMenu(), QStringLiteral("Страница целиком|По ширине|Эскизы"));
    EXPECT_EQ(doc.FontCharSet(), 204);
}

TEST(PreviewStore, StartUpTakesTheOrientationFromThePrinter) {
    platform::ResetPrinter();
    platform::printer().Orientation = 2;
    PrintPreviewDocument doc;
    doc.ReadProperties(Bag{{QStringLiteral("orientation"), 1}, {QStringLiteral("papersize"), 0},
                           {QStringLiteral("backcolorpage"), 0}});
    EXPECT_EQ(doc.Orientation(), 2);
    EXPECT_EQ(doc.PaperSize(), 9);
    EXPECT_EQ(doc.BackColorPage(), 0xFFFFFF);
    EXPECT_FLOAT_EQ(doc.PageWidth(), 29.7f);
    EXPECT_FLOAT_EQ(doc.PageHeight(), 21);
}

TEST(PreviewStore, LoadTakesValuesAsStored) {
    platform::ResetPrinter();
    StdFont stored;
    stored.Name = QStringLiteral("Courier");
    stored.Size = 14;
    stored.Bold = true;
    const Bag bag{{QStringLiteral("fontname"), QStringLiteral("DejaVu Serif")},
                  {QStringLiteral("FONTSIZE"), 11},  // any case
                  {QStringLiteral("font"), stored.ToVariant()},
                  {QStringLiteral("marginleft"), QStringLiteral("3,5")},
                  {QStringLiteral("drawwidth"), 0},
                  {QStringLiteral("tableborder"), 12}};
    PrintPreviewDocument doc;
    doc.ReadProperties(bag, Ambient());
    EXPECT_EQ(doc.Font().Name, QStringLiteral("DejaVu Serif"));  // the separate value wins
    EXPECT_EQ(doc.Font().Size, 11);
    EXPECT_FALSE(doc.Font().Bold);
    EXPECT_FLOAT_EQ(doc.MarginLeft(), 3.5f);
    EXPECT_EQ(doc.DrawWidth(), 0);  // the set's limits are not the load's
    EXPECT_EQ(doc.TableBorder(), 12);
}

TEST(PreviewStore, AValueThatDoesNotConvertFailsTheLoad) {
    auto doc = StartedDocument();
    doc->setPageBorder(3);
    struct Case {
        const char* key;
        QVariant value;
        int error;
    } cases[] = {
        {"DrawWidth", QStringLiteral("толстая"), Err::TypeMismatch},
        {"PaperSize", 70000, Err::Overflow},
        {"FontBold", QStringLiteral("да"), Err::TypeMismatch},
        {"Font", QStringLiteral("Arial"), Err::TypeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ErrorOf([&] { doc->ReadProperties(Bag{{QString::fromLatin1(c.key), c.value}}); }), c.error);
        EXPECT_EQ(doc->PageBorder(), 3);
        EXPECT_EQ(doc->DrawWidth(), 1);
        EXPECT_EQ(doc->PaperSize(), 9);
    }
}

TEST(PreviewStore, SaveOmitsDefaultsAndWritesThePage) {
    auto doc = StartedDocument();
    doc->InitProperties(Ambient());
    doc->Initialize();
    Bag bag;
    doc->WriteProperties(bag, Ambient());
    EXPECT_DOUBLE_EQ(bag.at(QStringLiteral("pagewidth")).toDouble(), 21);
    EXPECT_DOUBLE_EQ(bag.at(QStringLiteral("pageheight")).toDouble(), 29.7);
    EXPECT_FALSE(bag.count(QStringLiteral("marginleft")));
    EXPECT_FALSE(bag.count(QStringLiteral("footer")));
    EXPECT_FALSE(bag.count(QStringLiteral("font")));

    // A round trip: what is written loads back to the same values.
    doc->setMarginLeft(3);
    doc->setFooter(QStringLiteral("Лист p$"));
    doc->setPageBorder(4);
    doc->setHdrColor(0xFF);
    doc->setNavBarMenu(QStringLiteral("Целиком|Ширина|Эскизы"));
    Bag saved;
    doc->WriteProperties(saved, Ambient());
    PrintPreviewDocument back;
    back.ReadProperties(saved, Ambient());
    EXPECT_FLOAT_EQ(back.MarginLeft(), 3);
    EXPECT_EQ(back.Footer(), QStringLiteral("Лист p$"));
    EXPECT_EQ(back.PageBorder(), 4);
    EXPECT_EQ(back.HdrColor(), 0xFF);
    EXPECT_EQ(back.ZoomMenuCaptions().first(), QStringLiteral("Целиком"));
    // The load puts the separate font values into the font objects, so the first save after it
    // may add the fonts; from then on a save loads back to itself.
    Bag again;
    back.WriteProperties(again, Ambient());
    PrintPreviewDocument third;
    third.ReadProperties(again, Ambient());
    Bag thirdBag;
    third.WriteProperties(thirdBag, Ambient());
    EXPECT_EQ(thirdBag, again);
    // The position is where the last page's footer left it: at the left margin, now 3.
    for (const auto& [key, value] : saved) {
        if (key == QStringLiteral("currentx")) continue;
        EXPECT_EQ(again.at(key), value) << key.toStdString();
    }
    EXPECT_EQ(again.at(QStringLiteral("currentx")).toDouble(), 3);
}

TEST(PreviewStore, ThePrintFormsBag) {
    platform::ResetPrinter();
    PrintPreviewDocument doc;
    doc.ReadProperties(PrintPreviewDocument::PrintFormBag(), Ambient());
    EXPECT_EQ(doc.NavBar(), 3);
    EXPECT_EQ(doc.Header(), QString());
    EXPECT_EQ(doc.Footer(), QString());
    EXPECT_EQ(doc.ToPage(), 1);
    EXPECT_EQ(doc.zoom(), 5);
    EXPECT_EQ(doc.NavBarLabels(), QStringLiteral("Page 1"));
    EXPECT_EQ(doc.FontCharSet(), 204);
    // The body font's name comes from the separate FontName (not stored: "Arial"), its set from
    // FontCharSet; the header font is Times New Roman 10 italic.
    EXPECT_EQ(doc.Font().Name, QStringLiteral("Arial"));
    EXPECT_EQ(doc.Font().Size, 8);
    EXPECT_EQ(doc.Font().Charset, 204);
    EXPECT_EQ(doc.HdrFont().Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(doc.HdrFont().Size, 10);
    EXPECT_TRUE(doc.HdrFont().Italic);
    EXPECT_EQ(doc.HdrFont().Charset, 204);
}

}  // namespace
