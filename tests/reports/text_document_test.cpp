// Text documents: the .odt written holds only the table of title and text, formatted, with the
// outer lines the caller chose, and is finished like a workbook.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "common/state.h"
#include "reports/office/text_document.h"
#include "reports_support.h"
#include "support/test_env.h"
#include "support/viewer_spy.h"

namespace {

QString OdtS(const char* utf8) { return QString::fromUtf8(utf8); }

// What content.xml says: the body's elements, each row's paragraphs, and the styles' properties.
struct OdtContent {
    QStringList bodyChildren;                 // element names directly in office:text
    QList<QStringList> rows;                  // the paragraphs' texts of each row's cell
    QList<QStringList> rowParagraphStyles;    // their styles
    QStringList cellStyles;                   // each row's cell style
    QMap<QString, QMap<QString, QString>> styles;  // style name -> attribute -> value, all properties
};

OdtContent Read(const QByteArray& package) {
    OdtContent c;
    QXmlStreamReader x(reports_test::Entry(package, QStringLiteral("content.xml")));
    QString style;
    int depthInText = -1, depth = 0;
    QString paragraph;
    bool inParagraph = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ++depth;
            const QString name = x.qualifiedName().toString();
            if (name == u"style:style") style = x.attributes().value(QStringLiteral("style:name")).toString();
            if (name.endsWith(u"-properties"))
                for (const auto& a : x.attributes()) c.styles[style][a.qualifiedName().toString()] = a.value().toString();
            if (name == u"office:text") depthInText = depth;
            else if (depthInText > 0 && depth == depthInText + 1) c.bodyChildren << name;
            if (name == u"table:table-row") {
                c.rows.append(QStringList());
                c.rowParagraphStyles.append(QStringList());
            }
            if (name == u"table:table-cell") c.cellStyles << x.attributes().value(QStringLiteral("table:style-name")).toString();
            if (name == u"text:p") {
                inParagraph = true;
                paragraph.clear();
                c.rowParagraphStyles.last() << x.attributes().value(QStringLiteral("text:style-name")).toString();
            }
            if (name == u"text:s") paragraph += QString(x.attributes().value(QStringLiteral("text:c")).toInt() > 0
                                                            ? x.attributes().value(QStringLiteral("text:c")).toInt()
                                                            : 1,
                                                        u' ');
        } else if (x.isEndElement()) {
            if (x.qualifiedName() == u"text:p") {
                inParagraph = false;
                c.rows.last() << paragraph;
            }
            --depth;
        } else if (x.isCharacters() && inParagraph) {
            paragraph += x.text();
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return c;
}

TEST(TextDocument, HoldsOnlyTheTableOfTitleAndTextFormatted) {
    testing_support::TempHome home;
    testing_support::ViewerSpy viewer;
    QStringList status;
    const auto previous = Servis::startup().StatusTextSink;
    Servis::startup().StatusTextSink = [&](const QString& t) { status << t; };
    struct Case {
        const char* text;
        bool single;
        QStringList paragraphs;
    };
    const Case cases[] = {
        {"Площадь SQR 2, DELTA = 3 м^2\r\nВторая  строка & <конец>", false,
         {OdtS("Площадь √ 2, ∆ = 3 м²"), OdtS("Вторая  строка & <конец>")}},
        {"", true, {QString()}},
        // A line break stored as a bare CR is a break, not nothing between two words.
        {"Первая строка\rвторая", true, {OdtS("Первая строка"), OdtS("вторая")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        viewer.opened.clear();
        auto document = tavOffice::OfficeOpenDocument();
        tavOffice::AddDocumentTable(document, OdtS("Заключение кадастрового инженера"), OdtS(c.text), c.single);
        EXPECT_EQ(document, nullptr);
        ASSERT_EQ(viewer.opened.size(), 1);
        const QString path = viewer.opened.first();
        EXPECT_TRUE(path.startsWith(home.path() + OdtS("/Reports/")));
        EXPECT_TRUE(path.endsWith(OdtS(".odt")));
        EXPECT_TRUE(QFileInfo(path).fileName().contains(OdtS("Заключение кадастрового инженера")));
        EXPECT_EQ(status.last(), OdtS("Документ сохранён: ") + path);
        const QByteArray package = testing_support::ReadBytes(path);
        EXPECT_EQ(reports_test::Entry(package, OdtS("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
        const OdtContent odt = Read(package);
        EXPECT_EQ(odt.bodyChildren, QStringList{OdtS("table:table")});
        ASSERT_EQ(odt.rows.size(), 2);
        EXPECT_EQ(odt.rows[0], QStringList{OdtS("Заключение кадастрового инженера")});
        EXPECT_EQ(odt.rows[1], c.paragraphs);
        const auto& title = odt.styles[odt.rowParagraphStyles[0].first()];
        EXPECT_EQ(title.value(OdtS("fo:font-size")), OdtS("14pt"));
        EXPECT_EQ(title.value(OdtS("fo:font-weight")), OdtS("bold"));
        EXPECT_EQ(title.value(OdtS("fo:text-align")), OdtS("center"));
        for (const QString& p : odt.rowParagraphStyles[1])
            EXPECT_EQ(odt.styles[p].value(OdtS("fo:font-style")), OdtS("italic"));
        const auto& top = odt.styles[odt.cellStyles[0]];
        const auto& bottom = odt.styles[odt.cellStyles[1]];
        const QString outer = c.single ? OdtS("solid") : OdtS("double");
        for (const QString& side : {OdtS("fo:border-top"), OdtS("fo:border-left"), OdtS("fo:border-right")})
            EXPECT_TRUE(top.value(side).contains(outer)) << side.toStdString();
        EXPECT_TRUE(bottom.value(OdtS("fo:border-bottom")).contains(outer));
        EXPECT_TRUE(top.value(OdtS("fo:border-bottom")).contains(OdtS("solid")));  // the inner line single
        EXPECT_EQ(bottom.value(OdtS("fo:border-top")), OdtS("none"));
    }
    Servis::startup().StatusTextSink = previous;
}

}  // namespace
