// Running text: line placement and spacing, fitting and cutting, text boxes, text lines,
// paragraphs across pages, and the page header and footer, on a recording print job (positions
// read back from the painted text) and on the 96-dpi preview page.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "preview_util.h"
#include "recording.h"
#include "render/render_util.h"
#include "support/errors.h"

using preview_test::kDots;
using preview_test::OfKind;
using preview_test::Primitive;

namespace {

class PreviewText : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::UseDejaVu();
        doc = preview_test::StartedDocument();
        doc->setHdrFontName(QStringLiteral("DejaVu Sans"));
    }
    void Record() {
        preview_test::RecordInto(*doc, &log);
        doc->StartDoc();
        log.clear();
    }
    QList<preview_test::Written> Texts() const { return preview_test::TextsOf(log, 600); }
    float X() const { return doc->CurrentX().toFloat(); }
    float Y() const { return doc->CurrentY().toFloat(); }

    std::unique_ptr<PrintPreviewDocument> doc;
    QList<Primitive> log;
};

TEST_F(PreviewText, LineSpacingAndPlacement) {
    doc->StartDoc();
    const float w = doc->TextHeight(QStringLiteral("W"));
    for (auto [code, factor] : {std::pair{1, 0.33f}, {2, 0.75f}, {3, -0.25f}, {5, 0.0f}, {0, 0.0f}}) {
        doc->setLineSpace(static_cast<qint16>(code));
        EXPECT_NEAR(doc->ExtraLineSpace(), factor * w, 1e-4) << code;
    }
    doc->setLineSpace(0);
    doc->setIndentLeft(1);
    doc->setIndentRight(0.5);
    const float room = doc->PageWidth() - doc->MarginRight() - doc->MarginLeft() - 1 - 0.5f - 0.7f;
    struct Case {
        qint16 align;
        QString line;
        float first;
        QString expected;  // a pattern the placed line matches
        float x;           // expected CurrentX; NAN: computed below
    };
    const float left = doc->MarginLeft() + 1 + 0.7f;
    const Case cases[] = {
        {3, QStringLiteral("one two three."), 0.7f, QStringLiteral("^one two three\\.$"), left},
        {3, QStringLiteral("one two"), 0.7f, QStringLiteral("^one {2,}two$"), left},
        {3, QStringLiteral("one two three"), 0.7f, QStringLiteral("^one {2,}two {2,}three$"), left},
        {1, QStringLiteral("right   "), 0.7f, QStringLiteral("^right$"), NAN},
        {2, QStringLiteral("  middle  "), 0.7f, QStringLiteral("^middle$"), NAN},
        {0, QStringLiteral("left  "), 0.7f, QStringLiteral("^left$"), left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        doc->setTextAlign(c.align);
        QString line = c.line;
        doc->PlaceLine(line, c.first);
        EXPECT_TRUE(QRegularExpression(c.expected).match(line).hasMatch()) << line.toStdString();
        const float width = doc->TextWidth(line);
        if (c.align == 1) {
            EXPECT_NEAR(X() + width, doc->PageWidth() - doc->MarginRight() - 0.5f - 0.7f, 1e-3);
        } else if (c.align == 2) {
            // Centred between the margins: the indents do not count.
            EXPECT_NEAR(X(), doc->MarginLeft() + (doc->PageWidth() - doc->MarginRight() - doc->MarginLeft() - width) / 2,
                        1e-3);
        } else {
            EXPECT_NEAR(X(), c.x, 1e-3);
        }
        if (c.align == 3 && !c.line.endsWith(u'.')) {
            // Stretched until one more blank would reach the room.
            EXPECT_LT(width, room);
            EXPECT_GE(width + 2 * doc->TextWidth(QStringLiteral(" ")), room);
        }
    }
    // Three words share the extra blanks, the first word first.
    doc->setTextAlign(3);
    QString three = QStringLiteral("one two three");
    doc->PlaceLine(three, 0);
    const auto gaps = QRegularExpression(QStringLiteral("^one( +)two( +)three$")).match(three);
    ASSERT_TRUE(gaps.hasMatch());
    EXPECT_GE(gaps.capturedLength(1), gaps.capturedLength(2));
    EXPECT_LE(gaps.capturedLength(1) - gaps.capturedLength(2), 1);
    // Code 12: no placement.
    doc->setTextAlign(12);
    doc->setCurrentX(7.5);
    QString kept = QStringLiteral("kept  ");
    doc->PlaceLine(kept, 0.7f);
    EXPECT_FLOAT_EQ(X(), 7.5);
    EXPECT_EQ(kept, QStringLiteral("kept  "));
    doc->EndDoc();
}

TEST_F(PreviewText, FittingAndCutting) {
    doc->StartDoc();
    const auto tw = [&](const QString& s) { return doc->TextWidth(s); };
    EXPECT_EQ(doc->FitText(QString(), 5, QString()), QStringLiteral(" "));
    EXPECT_EQ(doc->FitText(QStringLiteral("short  "), 5, QString()), QStringLiteral("short  "));
    // Three words, two fit: the blank after the second stays on the first line.
    const QString three = QStringLiteral("alpha beta gamma");
    const float w = (tw(QStringLiteral("alpha beta ")) + tw(three)) / 2;
    EXPECT_EQ(doc->FitText(three, w, QString()), QStringLiteral("alpha beta \rgamma"));
    // A word wider than the width stays whole, and every later word starts a line.
    EXPECT_EQ(doc->FitText(QStringLiteral("Вемора-чертёж a b"), tw(QStringLiteral("Вемора")), QString()),
              QStringLiteral("Вемора-чертёж \ra \rb"));
    // Cut: the longest beginning that with "..." stays narrower than the width.
    const QString text = QStringLiteral("Кадастровый инженер");
    const float cut = tw(QStringLiteral("Кадастровый...")) + 0.01f;
    const QString got = doc->FitText(text, cut, QStringLiteral("..."));
    ASSERT_TRUE(got.endsWith(QStringLiteral("...")));
    const QString head = got.chopped(3);
    EXPECT_TRUE(text.startsWith(head));
    EXPECT_LT(tw(got), cut);
    EXPECT_GE(tw(text.left(head.size() + 1) + QStringLiteral("...")), cut);

    EXPECT_EQ(PrintPreviewDocument::NextWord(QStringLiteral("ab  cd"), 1), QStringLiteral("ab  "));
    EXPECT_EQ(PrintPreviewDocument::NextWord(QStringLiteral("ab  cd"), 5), QStringLiteral("cd"));
    EXPECT_EQ(PrintPreviewDocument::NextWord(QStringLiteral("ab  cd"), 7), QString());
    doc->EndDoc();
}

TEST_F(PreviewText, TextBoxes) {
    Record();
    doc->setLineSpace(1);
    const float e = doc->ExtraLineSpace();
    // Height 0: as tall as its lines.
    doc->TextBox(QStringLiteral("слово слово слово"), 2, 2, doc->TextWidth(QStringLiteral("слово ")) * 1.1f, 0, 0,
                 false, false);
    doc->CalcTextBox();
    EXPECT_NEAR(doc->Y2() - doc->Y1(), 3 * doc->TextHeight(QStringLiteral("H")) + 2 * e, 1e-4);
    doc->TextBox(QString(), 2, 2, 5, 0, 0, false, false);
    doc->CalcTextBox();
    EXPECT_NEAR(doc->Y2() - doc->Y1(), doc->TextHeight(QStringLiteral("H")) + 2 * e, 1e-4);
    doc->setLineSpace(0);

    // BackShade False: no frame, and the background setting comes back.
    doc->setFontTransparent(false);
    doc->setCurrentX(4.25);
    log.clear();
    doc->TextBox(QStringLiteral("ab"), 2, 3, 6, 2, 6, false, false);
    EXPECT_TRUE(OfKind(log, QStringLiteral("rect")).isEmpty());
    EXPECT_TRUE(OfKind(log, QStringLiteral("path")).isEmpty());
    EXPECT_FALSE(doc->FontTransparent());
    EXPECT_FLOAT_EQ(X(), 4.25);
    EXPECT_FLOAT_EQ(Y(), 5);
    // Code 6: centred both ways.
    auto texts = Texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_NEAR(texts[0].x, 2 + (6 - doc->TextWidth(QStringLiteral("ab"))) / 2, 0.01);
    EXPECT_NEAR(texts[0].y, 3 + (2 - doc->TextHeight(QStringLiteral("Hj"))) / 2, 0.01);
    // Code 13: from the current position down.
    log.clear();
    doc->setCurrentY(3.5);
    doc->TextBox(QStringLiteral("cd"), 2, 3, 6, 2, 13, false, false);
    texts = Texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_NEAR(texts[0].y, 3.5, 0.01);
    // A start below the box's foot is taken back to its top.
    log.clear();
    doc->setCurrentY(9);
    doc->TextBox(QStringLiteral("ef"), 2, 3, 6, 2, 13, false, false);
    EXPECT_NEAR(Texts().value(0).y, 3, 0.01);

    // A failure inside the box: its margins, alignment and background do not stay in force.
    doc->setTextAlign(1);
    doc->setFontTransparent(false);
    bool thrown = false;
    QObject::connect(doc.get(), &PrintPreviewDocument::PropertyChanged, [&](const QString& key) {
        if (key == QStringLiteral("TextAlign") && !thrown) {
            thrown = true;
            throw AppError(Err::InvalidCall, QStringLiteral("обработчик отказал"));
        }
    });
    EXPECT_EQ(testing_support::ErrorOf([&] { doc->TextBox(QStringLiteral("gh"), 5, 3, 6, 2, 2, false, false); }),
              Err::InvalidCall);
    EXPECT_TRUE(thrown);
    EXPECT_FLOAT_EQ(doc->MarginLeft(), 2);
    EXPECT_FLOAT_EQ(doc->MarginRight(), 2);
    EXPECT_EQ(doc->TextAlign(), 1);
    EXPECT_FALSE(doc->FontTransparent());
    doc->EndDoc();
}

TEST_F(PreviewText, BoxShadeIsAGreyBand) {
    const auto greyRun = [](const QImage& img, int row, int from) {
        int n = 0;
        for (int x = from; x < img.width(); ++x) {
            const int g = qGray(img.pixel(x, row));
            if (g > 100 && g < 160) ++n;
            else if (n > 0) break;
        }
        return n;
    };
    doc->StartDoc();
    doc->setFooter(QString());
    doc->setFillStyle(1);
    doc->setFillColor(0x00FFFF);  // yellow
    doc->TextBox(QStringLiteral("x"), 2, 2, 5, 2, 0, true, true);
    doc->EndDoc();
    const double px = 96 / 2.54;
    const QImage& page = doc->FullPage();
    EXPECT_EQ(page.pixelColor(static_cast<int>(4.5 * px), static_cast<int>(3.5 * px)), QColor(255, 255, 0));
    EXPECT_NEAR(greyRun(page, static_cast<int>(3 * px), static_cast<int>(7 * px) + 1), 6, 1);
    EXPECT_EQ(doc->FillStyle(), 1);

    // 15 device pixels each way on a printer: a band of 30 dots at 600 dpi, 12.7 at 254.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shade.pdf"));
    preview_test::PrintIntoPdf(*doc, path);
    doc->StartDoc();
    doc->setFooter(QString());
    doc->setFillColor(0xFFFFFF);
    doc->TextBox(QStringLiteral("x"), 2, 2, 5, 2, 0, true, true);
    doc->EndDoc();
    const QImage pdf = preview_test::PdfPage(path, 1, dir.path());
    ASSERT_FALSE(pdf.isNull());
    EXPECT_NEAR(greyRun(pdf, 300, 701), 12.7, 1.5);
}

TEST_F(PreviewText, TextLines) {
    Record();
    doc->setCurrentX(2);
    doc->setCurrentY(5);
    const float line = doc->TextHeight(QStringLiteral("Hg"));
    doc->Text(QStringLiteral("first\r\rsecond"));
    doc->Text(QStringLiteral("\r"));
    doc->setCurrentX(2);
    doc->setCurrentY(8);
    doc->Text(QStringLiteral("third\rfourth"));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1].text, QStringLiteral("second"));
    EXPECT_NEAR(texts[1].x, doc->MarginLeft(), 1e-3);
    EXPECT_NEAR(texts[1].y, 5 + line, 0.01);
    // One CR: the two words one after the other on the same line.
    EXPECT_EQ(texts[2].text, QStringLiteral("thirdfourth"));
    EXPECT_NEAR(texts[2].x, 2, 1e-3);
    EXPECT_NEAR(texts[2].y, 8, 0.01);

    // A piece longer than the line goes on over the next lines from the left margin; a run
    // without blanks is cut before the character that overflows.
    log.clear();
    doc->setCurrentX(15);
    doc->setCurrentY(10);
    const QString run(120, u'ж');
    doc->Text(run);
    const auto wrapped = Texts();
    ASSERT_GE(wrapped.size(), 2);
    const float room = doc->PageWidth() - doc->MarginRight() - doc->MarginLeft();
    EXPECT_NEAR(wrapped[0].x, doc->MarginLeft(), 1e-3);
    EXPECT_LT(doc->TextWidth(wrapped[0].text), room);
    EXPECT_GE(doc->TextWidth(wrapped[0].text + u'ж'), room);
    EXPECT_NEAR(wrapped[1].y - wrapped[0].y, line, 0.01);
    QString all;
    for (const auto& t : wrapped) all += t.text;
    EXPECT_EQ(all, run);
    doc->EndDoc();
}

TEST_F(PreviewText, ParagraphsRunOntoTheNextPage) {
    Record();
    int footers = 0, headers = 0;
    QObject::connect(doc.get(), &PrintPreviewDocument::BeforeFooter, [&] { ++footers; });
    QObject::connect(doc.get(), &PrintPreviewDocument::BeforeHeader, [&] { ++headers; });
    doc->setHeader(QStringLiteral("Заголовок"));
    // Two lines fit on the page, the rest goes over.
    doc->setCurrentY(doc->PageHeight() - doc->MarginBottom() - 4 * doc->TextHeight(QStringLiteral("Hg")));
    QString words;
    for (int i = 0; i < 60; ++i) words += QStringLiteral("слово ");
    doc->Paragraph(words.trimmed());
    EXPECT_EQ(doc->GetPage(), 2);
    EXPECT_EQ(footers, 1);
    EXPECT_EQ(headers, 1);
    // After the new page: the header, then the paragraph's next line at the top margin.
    qsizetype page = -1;
    for (qsizetype i = 0; i < log.size(); ++i)
        if (log[i].kind == QStringLiteral("page")) page = i;
    ASSERT_GE(page, 0);
    log = log.mid(page);
    const auto texts = Texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0].text, QStringLiteral("Заголовок"));
    EXPECT_TRUE(texts[1].text.startsWith(QStringLiteral("слово")));
    EXPECT_NEAR(texts[1].y, doc->MarginTop(), 0.01);
    EXPECT_NEAR(texts[1].x, doc->MarginLeft(), 1e-3);
    doc->CalcParagraph();
    EXPECT_FLOAT_EQ(doc->X2(), doc->PageWidth() - doc->MarginRight());
    doc->EndDoc();
}

// The lines of a run as the character-by-character walk breaks it: a line ends after the last
// blank met since it began, or before the character whose line is at least the width.
QStringList WalkedLines(PrintPreviewDocument& doc, const QString& text, float width) {
    QStringList lines;
    qsizetype s = 0, b = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype k = i - s + 1;
        if (text[i].unicode() < u'!') b = k;
        if (doc.TextWidth(text.mid(s, k)) >= width) {
            if (b < 0) b = k - 1;
            lines << text.mid(s, b);
            s += b;
            b = -1;
        }
    }
    lines << text.mid(s);
    return lines;
}

TEST_F(PreviewText, ParagraphsBreakWhereTheWalkBreaks) {
    Record();
    const QString text = QStringLiteral(
        "Граница  земельного участка проходит по забору от точки н1 до точки н2, далее вдоль дороги "
        "общего пользования; Кадастровыйномерземельногоучасткабезпробелов50:12:0101010:1234 и ещё   "
        "несколько слов в конце. AVAVAVAVAWAYAVAVAVAV To Ta Te LTAVAVAVWAWAWAVAVAV yVAVAVAVAVAVAVAVAVAVAV");
    // Kerned pairs make a line narrower than its characters' advances.
    for (const float width : {1.3f, 2.2f, 3.0f, 4.45f, 7.7f, 12.0f}) {
        SCOPED_TRACE(width);
        doc->setMarginLeft(2);
        doc->setMarginRight(doc->PageWidth() - 2 - width);
        doc->setCurrentY(3);
        log.clear();
        doc->Paragraph(text);
        QStringList expected;
        for (const QString& line : WalkedLines(*doc, text, width)) {
            QString trimmed = line;
            while (trimmed.endsWith(u' ')) trimmed.chop(1);
            if (!trimmed.isEmpty()) expected << trimmed;
        }
        QStringList got;
        for (const auto& t : Texts()) got << t.text;
        EXPECT_EQ(got, expected);
    }
    doc->EndDoc();
}

TEST_F(PreviewText, LinesOfKnownWordsDrawAsTheirShapedLines) {
    // On the preview page a line of words met before is put together from their glyphs: its
    // breaks and pixels must be those of the line shaped whole, in each font, beside any
    // neighbour (kerned pairs and punctuation at the blanks, scripts changing inside a line:
    // "«Tw»" after a Latin word kerns its «T, after a Cyrillic one its « stays in that run; the
    // "fi" of "fifty" is one glyph).
    const QString text = QStringLiteral(
        "участок «Tw» AV To. Ty, LT W. Yo «Кадастр» (н1) 50:12:0101010:1234 1:500 №7 Г. Т. У, Ъ Vemora-2 — Уточнённая "
        "граница AVAV; «Tw» fifty r. f) ТУ. ГА Av Ay Ко Lj L' Р. Fa, P. Ve ... V. Ут «Ау» ф. ъ! LV. yV межа");
    struct Face {
        const char* family;
        qint16 size;
        bool bold;
        qint16 align;
    };
    // The two faces of the monospaced family break the text alike: only the key of the font
    // keeps the bold lines from the regular glyphs.
    const Face faces[] = {{"DejaVu Sans", 10, false, 0},
                          {"DejaVu Serif", 11, true, 2},
                          {"DejaVu Sans Mono", 10, false, 0},
                          {"DejaVu Sans Mono", 10, true, 0}};
    const auto lay = [&](PrintPreviewDocument& d, const Face& f) {
        d.setFontName(QString::fromLatin1(f.family));
        d.setFontSize(f.size);
        d.setFontBold(f.bold);
        d.setTextAlign(f.align);
        d.setCurrentY(1.23f);
        d.Paragraph(text);
        d.NewPage();
    };
    const auto prepare = [](PrintPreviewDocument& d) {
        d.setFooter(QString());
        d.setMarginLeft(1.37f);
        d.setMarginRight(d.PageWidth() - 1.37f - 6.3f);
        d.StartDoc();
    };
    // The faces in turn, twice: the second time their lines are put together.
    prepare(*doc);
    for (int round = 0; round < 2; ++round)
        for (const Face& f : faces) lay(*doc, f);
    doc->EndDoc();
    const auto page = [](const PrintPreviewDocument& d, int n) { return d.StoredPage(QString::number(n))->Image(); };
    EXPECT_NE(page(*doc, 2), page(*doc, 3));
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(page(*doc, k) == page(*doc, k + 4)) << faces[k].family << " " << faces[k].bold;
    // The bold monospaced face alone, in a document of its own.
    auto fresh = preview_test::StartedDocument();
    prepare(*fresh);
    lay(*fresh, faces[3]);
    fresh->EndDoc();
    EXPECT_TRUE(page(*doc, 3) == page(*fresh, 0)) << "the bold lines drew with the regular glyphs";
}

TEST_F(PreviewText, LinesOfARunDrawAsTheirShapedLines) {
    // Where words seldom repeat, a paragraph's lines are taken from the shaping of stretches of
    // it: their breaks and pixels must be those of each line shaped on its own, in each face and
    // alignment, whatever stands at a line's edges (kerned pairs, punctuation, digits and signs
    // of no script of their own after a word of another script, "fi" made one glyph, a double
    // blank, a word longer than a line), across the stretches of a long paragraph and its page
    // breaks. The last face kerns letters against blanks (A, Y and Г before one, A, T and Д
    // after one, and moves an L after one): a line with such a letter at an edge is shaped on
    // its own.
    static const int probeFont = QFontDatabase::addApplicationFont(
        QStringLiteral(VEMORA_SOURCE_DIR "/tests/print/preview/fonts/kern-probe.ttf"));
    ASSERT_GE(probeFont, 0);
    QStringList words = QStringLiteral(
                            "участок «Tw» AV To. Ty, LT W. Yo «Кадастр» (н1) 50:12:0101010:1234 1:500 №7 Г. Т. У, Ъ "
                            "Vemora-2 — Уточнённая граница AVAV; «Tw» fifty r. f) ТУ. ГА Av Ay Ко Lj L' Р. Fa, P. Ve ... "
                            "V. Ут «Ау» ф. ъ! LV. yV межа (Tw) 12,5 «н2» AVA ДАЛЬ LAYA ТАЙГА ГАГ TYA Ay ДОМ Lo АЯ")
                            .split(u' ');
    QString text;
    for (int round = 0; round < 9; ++round) {
        for (qsizetype k = 0; k < words.size(); ++k) text += words[(k * 7 + round * 5) % words.size()] + u' ';
        if (round == 3) text += QStringLiteral("два  пробела Кадастровыйномерземельногоучасткабезпробеловдлинный ");
    }
    text = text.trimmed();
    struct Face {
        const char* family;
        qint16 size;
        bool bold, italic;
        qint16 align;
        float width;
        qint64 runLines;  // lines taken from the run at least (a justified line is written spread)
    };
    const Face faces[] = {{"DejaVu Sans", 10, false, false, 0, 6.3f, 30},
                          {"DejaVu Serif", 11, true, false, 2, 4.1f, 60},
                          {"DejaVu Sans Mono", 10, false, false, 1, 9.7f, 20},
                          {"DejaVu Sans", 9, false, true, 3, 5.2f, 0},
                          {"Vemora Kern Probe", 10, false, false, 0, 5.5f, 20}};
    using Source = PrintPreviewSurfaces::DrawingSurface::LineSource;
    const auto lay = [&](const Face& f, Source source, qint64* runLines) {
        auto d = preview_test::StartedDocument();
        // A page break writes the footer and the header in the middle of the paragraph's run.
        d->setFooter(QStringLiteral("Лист p$ AVA Tw"));
        d->setHeader(QStringLiteral("Граница участка p$"));
        d->setMarginLeft(1.37f);
        d->setMarginRight(d->PageWidth() - 1.37f - f.width);
        d->StartDoc();
        d->Target()->lineSource = source;
        d->setFontName(QString::fromLatin1(f.family));
        d->setFontSize(f.size);
        d->setFontBold(f.bold);
        d->setFontItalic(f.italic);
        d->setTextAlign(f.align);
        d->setCurrentY(1.23f);
        d->Paragraph(text);
        if (runLines) *runLines = d->Target()->runLines;
        d->EndDoc();
        return d;
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(f.family);
        qint64 runLines = 0;
        const auto shaped = lay(f, Source::Shaped, nullptr);
        const auto run = lay(f, Source::Run, &runLines);
        ASSERT_EQ(run->PageCount(), shaped->PageCount());
        EXPECT_GE(runLines, f.runLines);
        for (int k = 0; k < shaped->PageCount(); ++k) {
            const QString key = QString::number(k);
            EXPECT_TRUE(run->StoredPage(key)->Image() == shaped->StoredPage(key)->Image()) << "page " << k;
        }
    }
}

TEST_F(PreviewText, HeaderAndFooter) {
    Record();
    doc->setFooter(QStringLiteral("Page p$"));
    doc->setHeader(QStringLiteral("p$ и p$, P$"));
    doc->NewPage();
    doc->NewPage();
    QStringList footers, headers;
    for (const auto& t : Texts()) (t.y > 20 ? footers : headers) << t.text;
    EXPECT_EQ(footers, (QStringList{QStringLiteral("Page 1"), QStringLiteral("Page 2")}));
    EXPECT_EQ(headers, (QStringList{QStringLiteral("2 и 2, P$"), QStringLiteral("3 и 3, P$")}));
    log.clear();
    doc->EndDoc();
    EXPECT_EQ(Texts().value(0).text, QStringLiteral("Page 3"));
    EXPECT_EQ(doc->Header(), QStringLiteral("p$ и p$, P$"));
}

TEST_F(PreviewText, FooterColumns) {
    doc->setMarginLeft(2);
    doc->setMarginRight(2);
    doc->setFooter(QStringLiteral("a|b|c"));
    Record();
    doc->EndDoc();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3);
    const float col = 17.0f / 3, top = doc->PageHeight() - doc->MarginBottom();
    EXPECT_NEAR(texts[0].x, 2, 0.01);
    const auto width = [](const preview_test::Written& t) {
        return preview_test::MetricsAt(t.font, 600).horizontalAdvance(t.text) / kDots;
    };
    EXPECT_NEAR(texts[1].x + width(texts[1]) / 2, 2 + col * 1.5, 0.01);
    EXPECT_NEAR(texts[2].x + width(texts[2]), 19, 0.01);
    for (const auto& t : texts) EXPECT_NEAR(t.y, top, 0.01) << t.text.toStdString();
    doc->CalcTextBox();
    EXPECT_NEAR(doc->X1(), 2 + 2 * col, 1e-3);
    EXPECT_NEAR(doc->Y2(), doc->PageHeight(), 1e-3);

    // "|x": an empty left column, x on the right.
    doc->setFooter(QStringLiteral("|x"));
    Record();
    doc->EndDoc();
    const auto right = Texts();
    ASSERT_EQ(right.size(), 1);
    EXPECT_NEAR(right[0].x + width(right[0]), 19, 0.01);
}

TEST_F(PreviewText, HeaderBoxesAndEmptyTexts) {
    // Two parts: boxes from the top edge down to the header margin, whatever the footer margin.
    doc->setHeader(QStringLiteral("слева|справа"));
    doc->setMarginHeader(1);
    doc->setMarginFooter(2);
    Record();
    doc->CalcTextBox();
    EXPECT_NEAR(doc->Y1(), 0, 1e-3);
    EXPECT_NEAR(doc->Y2(), 1, 1e-3);
    doc->EndDoc();

    // Empty: no events, nothing changed.
    int events = 0;
    for (auto signal : {&PrintPreviewDocument::BeforeHeader, &PrintPreviewDocument::AfterHeader,
                        &PrintPreviewDocument::BeforeFooter, &PrintPreviewDocument::AfterFooter})
        QObject::connect(doc.get(), signal, [&] { ++events; });
    doc->setHeader(QString());
    doc->setFooter(QString());
    doc->StartDoc();
    doc->NewPage();
    EXPECT_EQ(events, 0);
    doc->EndDoc();

    // A footer longer than a line stays on its page.
    QString longFooter;
    for (int i = 0; i < 40; ++i) longFooter += QStringLiteral("подвал ");
    doc->setFooter(longFooter);
    doc->setSendToPrinter(true);
    log.clear();
    doc->StartDoc();
    doc->EndDoc();
    EXPECT_EQ(doc->PageCount(), 1);
    EXPECT_TRUE(OfKind(log, QStringLiteral("page")).isEmpty());
    EXPECT_GE(Texts().size(), 2);
}

}  // namespace
