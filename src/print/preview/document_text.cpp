// The preview document's running text: line placement and spacing, the text flow with its word
// wrap and page breaks, paragraphs, text boxes, text lines, fitting a text to a width, and the
// page header and footer.
//
// A line is broken where a character-by-character walk breaks it: at the first character whose
// line no longer fits, after the last blank met since the line began. Only the line being filled
// is measured. Where a blank ends the line it is found word by word: the line before the blank is
// measured once and written from that same shaping (DrawingSurface::RunLineWidth), the next word
// is measured alone; a line without such a blank is walked by doubling and halving. So a long
// paragraph shapes each line about once, or, on the preview page, is shaped a stretch at a time
// and its lines are taken from that shaping.

#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "print/preview/document.h"
#include "print/preview/units.h"

namespace {

constexpr QChar kCr = u'\r';

QString TrimEndSpaces(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString TrimSpaces(const QString& s) {
    qsizetype a = 0;
    while (a < s.size() && s[a] == u' ') ++a;
    return TrimEndSpaces(s.mid(a));
}

// A blank or a control character: a line may end after it.
bool BreakAfter(QChar c) { return c.unicode() < u'!'; }

}  // namespace

// ---- line placement ----

void PrintPreviewDocument::PlaceLine(QString& LineText, float FirstIndent) {
    switch (mTextAlign) {
    case 0:
    case 4:
    case 8:
        LineText = TrimEndSpaces(LineText);
        setCurrentX(mMarginLeft + mIndentLeft + FirstIndent);
        break;
    case 1:
    case 5:
    case 9:
        LineText = TrimEndSpaces(LineText);
        setCurrentX(mPageWidth - mMarginRight - TextWidth(LineText) - mIndentRight - FirstIndent);
        break;
    case 2:
    case 6:
    case 10:
        LineText = TrimSpaces(LineText);
        setCurrentX(mMarginLeft + (mPageWidth - mMarginRight - mMarginLeft - TextWidth(LineText)) / 2);
        break;
    case 3:
    case 7:
    case 11:
        if (!(LineText.isEmpty() || LineText.endsWith(u'.'))) LineText = Justified(TrimEndSpaces(LineText), FirstIndent);
        setCurrentX(mMarginLeft + mIndentLeft + FirstIndent);
        break;
    default: break;
    }
}

QString PrintPreviewDocument::Justified(const QString& line, float FirstIndent) {
    QStringList words = line.split(u' ');
    const float room = mPageWidth - mMarginRight - mMarginLeft - mIndentLeft - mIndentRight - FirstIndent;
    const float blank = TextWidth(QStringLiteral(" "));
    const auto join = [&] {
        QString out;
        for (const QString& w : words) {
            if (out.isEmpty()) out = w;
            else out += u' ' + w;
        }
        return out;
    };
    QString result;
    float width = 0;
    qsizetype i = 0;
    while (blank + width < room) {
        if (i > words.size() - 2) i = 0;
        words[i] += u' ';
        result = join();
        const float grown = TextWidth(result);
        if (!(grown > width) && !result.isEmpty()) break;  // a font whose blank has no width
        width = grown;
        ++i;
    }
    return result;
}

// ---- text flow ----

QList<double> PrintPreviewDocument::AdvanceSums(const QString& text) const {
    QList<double> sums(text.size() + 1, 0.0);
    if (!mTarget) return sums;
    const QFontMetricsF fm = mTarget->Metrics();
    const double perUnit = mTarget->ToDotsX(1);
    // Each character measured once: Latin and Cyrillic in a table, the rest by a lookup.
    constexpr char16_t kTable = 0x500;
    std::vector<double> table(kTable, std::numeric_limits<double>::quiet_NaN());
    QHash<char16_t, double> others;
    const auto advance = [&](QChar c) {
        const char16_t u = c.unicode();
        if (u < kTable) {
            double& a = table[u];
            if (std::isnan(a)) a = fm.horizontalAdvance(c) / perUnit;
            return a;
        }
        auto it = others.constFind(u);
        if (it == others.constEnd()) it = others.insert(u, fm.horizontalAdvance(c) / perUnit);
        return *it;
    };
    for (qsizetype i = 0; i < text.size(); ++i) sums[i + 1] = sums[i] + advance(text[i]);
    return sums;
}

void PrintPreviewDocument::FlowText(const QString& Text, float Left, float Right, bool BreakPages, bool KeepOnLine) {
    if (!mTarget) return;
    const bool aligned = !KeepOnLine;
    if (Left == -1) {
        setMarginLeft(CurrentX());
        Left = mMarginLeft;
        if (mPageWidth - 0.1f < Left) setMarginLeft(mPageWidth - 0.5f);
    }
    if (Right == -1) Right = mMarginRight;
    Right -= mIndentRight;
    float w = (Right - Left) - (mIndentLeft + mIndentFirst);
    mFlowLeft = Left;
    mFlowRight = Right;

    const auto pageBreak = [&](QString* line) {
        // The page's footer and the next page's header come with the new page.
        NewPage();
        if (aligned) {
            QString empty;
            PlaceLine(line ? *line : empty, 0);
        }
    };
    if (BreakPages && EndOfPage()) pageBreak(nullptr);

    const qsizetype n = Text.size();
    qsizetype s = 0;     // the line's first character
    qsizetype from = 0;  // the first character not yet tested
    bool first = true;   // the paragraph's first line is being filled
    // The run's lines may be measured and drawn from the shaping of stretches of it.
    PrintPreviewSurfaces::DrawingSurface* target = mTarget;
    const QString outerRun = target->BeginRun(Text);
    const auto endRun = qScopeGuard([&] { target->EndRun(outerRun); });
    // The line of the characters a..e-1, measured.
    const auto width = [&](qsizetype a, qsizetype e) {
        if (const auto run = target->RunWidth(a, e)) return static_cast<float>(*run);
        return TextWidth(Text.mid(a, e - a));
    };
    const auto overflows = [&](qsizetype i) { return width(s, i + 1) >= w; };
    // The characters' own advances summed: where a line would overflow by them is a guess,
    // which measuring the line itself then settles.
    const QList<double> sums = AdvanceSums(Text);
    const auto guess = [&] {
        const double reach = sums[s] + w;
        const qsizetype g = std::lower_bound(sums.begin() + from + 1, sums.end(), reach) - sums.begin() - 1;
        return std::clamp<qsizetype>(g, from, n - 1);
    };
    // The first break character at k or after it (n when none), and the last one in lo..k (-1).
    const auto nextBreak = [&](qsizetype k) {
        while (k < n && !BreakAfter(Text[k])) ++k;
        return k;
    };
    const auto prevBreak = [&](qsizetype k, qsizetype lo) -> qsizetype {
        while (k >= lo && !BreakAfter(Text[k])) --k;
        return k >= lo ? k : -1;
    };

    // Word by word: the line ends after the break character p when the line before p fits and
    // the line through the word after p does not; the walk's overflowing character then lies
    // in that word. The first is measured. The second is the first's width with the blank and
    // the word measured alone (kept per word), and measured whole only when that comes within
    // a blank's width of the line's: what a font kerns across a blank is less than a blank.
    // Where the line is taken from a stretch of the run, measuring the second costs no more than
    // guessing it, and it is measured first: when it fits, so does the first, which is measured
    // only for the line that ends at p.
    const float blank = TextWidth(QStringLiteral(" "));
    QHash<QString, float> tails;
    enum class Found { Line, Rest, Walk };
    qsizetype p = 0, q = 0;
    const auto byWords = [&] {
        p = prevBreak(guess(), from);
        if (p < 0) p = nextBreak(from);
        if (p >= n) return Found::Walk;
        for (int tries = 0; tries < 8; ++tries) {
            q = nextBreak(p + 1);
            std::optional<float> through;  // the line through the word after p, from the run
            if (p > from && q < n) {
                if (const auto run = target->RunWidth(s, q)) {
                    through = static_cast<float>(*run);
                    if (*through < w) {
                        p = q;
                        continue;
                    }
                }
            }
            float fitted = -1;  // the line before p: the line written when it ends at p
            if (p > from) {
                fitted = static_cast<float>(target->RunLineWidth(s, p));
                if (fitted >= w) {
                    p = prevBreak(p - 1, from);
                    if (p < 0) return Found::Walk;
                    continue;
                }
            }
            if (!through && fitted >= 0 && q < n) {
                // Measuring the line before p may have shaped the stretch it lies in.
                if (const auto run = target->RunWidth(s, q)) through = static_cast<float>(*run);
            }
            bool over;
            if (through) {
                over = *through >= w;
            } else if (fitted >= 0 && q < n) {
                const QString tail = Text.mid(p, q - p);
                auto it = tails.constFind(tail);
                if (it == tails.constEnd()) it = tails.insert(tail, TextWidth(tail));
                const float sum = fitted + *it;
                over = sum >= w + blank || (sum >= w - blank && width(s, q) >= w);
            } else {
                over = width(s, q) >= w;
            }
            if (over) return Found::Line;
            if (q >= n) return Found::Rest;
            p = q;
        }
        return Found::Walk;
    };
    // After a line found word by word, the walk's overflowing character is known to lie in
    // pendingLo..pendingHi of the line that began at pendingS; the next line needs it only when
    // it is walked character by character.
    qsizetype pendingS = -1, pendingLo = 0, pendingHi = 0;
    float pendingW = 0;

    while (from < n) {
        qsizetype b = 0;
        const Found found = byWords();
        if (found == Found::Rest) break;
        qsizetype i = 0;
        if (found == Found::Line) {
            b = p - s + 1;
            pendingS = s;
            pendingLo = p;
            pendingHi = q - 1;
            pendingW = w;
        } else {
            if (pendingS >= 0) {
                qsizetype lo = pendingLo, hi = pendingHi;
                while (lo < hi) {
                    const qsizetype mid = lo + (hi - lo) / 2;
                    if (width(pendingS, mid + 1) >= pendingW) hi = mid;
                    else lo = mid + 1;
                }
                from = std::max(from, lo + 1);
                pendingS = -1;
                if (from >= n) break;
            }
            // The first character i from `from` on whose line s..i is at least w wide.
            const qsizetype g = guess();
            qsizetype lo = from, hi = g;
            if (!overflows(g)) {
                // Further on: doubling the step until the line overflows, or the run ends.
                lo = g + 1;
                hi = g + 1;
                for (qsizetype step = 1; hi < n && !overflows(hi); step *= 2) {
                    lo = hi + 1;
                    hi = std::min(n, hi + step);
                }
                if (hi >= n) {
                    if (lo >= n || !overflows(n - 1)) break;
                    hi = n - 1;
                }
            } else if (g > from && overflows(g - 1)) {
                hi = g - 1;  // the guess went too far
            } else {
                lo = g;
            }
            while (lo < hi) {
                const qsizetype mid = lo + (hi - lo) / 2;
                if (overflows(mid)) hi = mid;
                else lo = mid + 1;
            }
            i = lo;
            // The line ends after the last blank met since it began, or before the character that
            // overflowed.
            b = i - s;
            const qsizetype j = prevBreak(i, from);
            if (j >= 0) b = j - s + 1;
        }
        QString line = Text.mid(s, b);
        if (aligned) {
            setCurrentY(CurrentY().toFloat() + ExtraLineSpace());
            PlaceLine(line, first ? mIndentFirst : 0);
        }
        if (BreakPages && EndOfPage()) pageBreak(&line);
        if (aligned) {
            mTarget->Print(line, true);
        } else {
            // The line goes on from the position; the rest of the run starts a line lower.
            mTarget->Print(line, false);
            mTarget->Print(QString(), true);
            setCurrentY(CurrentY().toFloat() + ExtraLineSpace());
        }
        if (mTarget->CurrentX == 0) {
            setCurrentX(mMarginLeft + mIndentLeft);
            // Lines after the first start at the left indent and have no first-line indent.
            w = (Right - (aligned ? Left : mMarginLeft)) - mIndentLeft;
        }
        s += b;
        from = found == Found::Line ? s : i + 1;
        first = false;
    }

    if (aligned) setCurrentY(CurrentY().toFloat() + ExtraLineSpace());
    QString rest = Text.mid(s);
    if (mTextAlign == 3) {
        if (mTarget->CurrentX == 0) setCurrentX(mMarginLeft + mIndentLeft);
    } else if (aligned) {
        PlaceLine(rest, first ? mIndentFirst : 0);
    }
    mTarget->Print(rest, aligned);
    if (mTarget->CurrentX == 0) setCurrentX(mMarginLeft + mIndentLeft + mIndentFirst);
}

void PrintPreviewDocument::Paragraph(const QString& Value) {
    if (!mTarget) return;
    if (mMarginLeft >= 0) setCurrentX(mMarginLeft + mIndentLeft);
    const float y = CurrentY().toFloat();
    if (y == 0 || y < mMarginTop) setCurrentY(mMarginTop);
    mBoxParagraph[0] = CurrentX().toFloat();
    mBoxParagraph[1] = CurrentY().toFloat();
    if (Value.isEmpty()) {
        setCurrentY(CurrentY().toFloat() + ExtraLineSpace());
        mTarget->Print(QString(), true);
    } else {
        for (const QString& run : NormalizeText(Value).split(kCr))
            FlowText(run, mMarginLeft, mPageWidth - mMarginRight, true, false);
    }
    mBoxParagraph[2] = mFlowRight;
    mBoxParagraph[3] = CurrentY().toFloat();
    if (mTarget->CurrentX == 0) setCurrentX(mMarginLeft);
}

// ---- fitting ----

QString PrintPreviewDocument::NextWord(const QString& Text, qint16 Start) {
    if (Start < 1) throw AppError(Err::InvalidCall, QStringLiteral("Позиция слова %1 меньше 1").arg(Start));
    return WordAt(Text, Start - 1);
}

QString PrintPreviewDocument::WordAt(const QString& Text, qsizetype start) {
    qsizetype i = start;
    while (i < Text.size() && Text[i] != u' ') ++i;
    while (i < Text.size() && Text[i] == u' ') ++i;
    return start < Text.size() ? Text.mid(start, i - start) : QString();
}

QString PrintPreviewDocument::FitText(const QString& Text, float MaxWidth, const QString& Ending) {
    if (!mFitMemo || !mTarget) return FitTextMeasured(Text, MaxWidth, Ending);
    const QString key = Text + QChar(0) + QString::number(double(MaxWidth), 'g', 9) + QChar(0) + Ending + QChar(0) +
                        mTarget->Font.key();
    if (const auto it = mFitMemo->constFind(key); it != mFitMemo->constEnd()) return *it;
    QString fitted = FitTextMeasured(Text, MaxWidth, Ending);
    mFitMemo->insert(key, fitted);
    return fitted;
}

QString PrintPreviewDocument::FitTextMeasured(const QString& Text, float MaxWidth, const QString& Ending) {
    if (TextWidth(Text) < MaxWidth) return Text.isEmpty() ? QStringLiteral(" ") : Text;
    if (Ending.isEmpty()) {
        // Word wrap. The wrap is defined on everything gathered so far, whose width is that of its
        // widest line: the lines already closed are remembered by their widest, and only the
        // line being filled is measured.
        QString result, current;
        float closed = 0;
        qsizetype pos = 0;
        while (pos < Text.size()) {
            const QString word = WordAt(Text, pos);
            pos += word.size();
            if (result.isEmpty() || std::max(closed, TextWidth(current + word)) < MaxWidth) {
                result += word;
                current += word;
            } else {
                closed = std::max(closed, TextWidth(current));
                result += kCr + word;
                current = word;
            }
        }
        return result;
    }
    // Cut: the longest beginning that, with the ending, stays narrower than MaxWidth.
    qsizetype lo = 1, hi = Text.size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (TextWidth(Text.left(mid) + Ending) >= MaxWidth) hi = mid;
        else lo = mid + 1;
    }
    return Text.left(lo - 1) + Ending;
}

// ---- text boxes ----

void PrintPreviewDocument::TextBox(const QString& Text, const QVariant& X, const QVariant& Y, const QVariant& Width,
                                   const QVariant& Height, qint32 tAling, bool BackShade, bool BoxShade) {
    if (!mTarget) return;
    const float x = UnitsX(X), w = UnitsX(Width), y = UnitsY(Y);
    float h = UnitsY(Height);
    const QStringList lines = FitText(NormalizeText(Text), w - (mIndentLeft + mIndentRight), QString()).split(kCr);
    if (h == 0) h = TextHeight(QStringLiteral("H")) * static_cast<float>(lines.size()) + 2 * ExtraLineSpace();
    mBoxTextBox[0] = x;
    mBoxTextBox[1] = y;
    mBoxTextBox[2] = x + w;
    mBoxTextBox[3] = y + h;

    const float keptX = CurrentX().toFloat();
    const float keptMargins[4] = {mMarginLeft, mMarginRight, mMarginTop, mMarginBottom};
    const qint16 keptAlign = mTextAlign, keptFill = FillStyle();
    const bool keptTransparent = FontTransparent();
    const float keptIndentLeft = mIndentLeft, keptIndentRight = mIndentRight;
    const auto restore = qScopeGuard([&] {
        setFillStyle(keptFill);
        setTextAlign(keptAlign);
        setCurrentX(keptX);
        setCurrentY(y + h);
        setMarginLeft(keptMargins[0]);
        setMarginRight(keptMargins[1]);
        setMarginTop(keptMargins[2]);
        setMarginBottom(keptMargins[3]);
        setFontTransparent(keptTransparent);
        setIndentLeft(keptIndentLeft);
        setIndentRight(keptIndentRight);
    });
    // The box's edges stand in for the margins the line placement reads.
    mMarginLeft = x;
    mMarginRight = mPageWidth - w - x;
    if (!BackShade) setFontTransparent(true);
    if (BoxShade) {
        setFillStyle(0);
        // The drop shadow: 3 pixels of the preview page, 15 of a printer.
        const qint32 offset = mSendToPrinter ? 15 : 3;
        const float dx = ScaleX(offset, PrintPreviewUnits::kPixels, mScaleMode);
        const float dy = ScaleY(offset, PrintPreviewUnits::kPixels, mScaleMode);
        DrawRectangle(x + dx, y + dy, w + dx, h + dy, 0, 0, 0x808080, 0x808080, 0);
    }
    if (BackShade) DrawRectangle(x, y, w, h, 0, 0, -1, FillColor(), FillStyle());

    const float th = TextHeight(QStringLiteral("Hj")), e = ExtraLineSpace();
    const float block = static_cast<float>(lines.size()) * th;
    if (tAling < 4) setCurrentY(y);
    else if (tAling < 8) setCurrentY(y + (h - block + 2 * e) / 2);
    else if (tAling < 12) setCurrentY(y + h - block + 2 * e);
    // A start below the box's foot (a block taller than the box, or a position already below it)
    // is taken back to the box's top.
    if (CurrentY().toFloat() > y + h) setCurrentY(y);
    setCurrentX(x);
    setTextAlign(static_cast<qint16>(tAling));
    for (const QString& line : lines) FlowText(line, x, x + w, false, false);
}

// ---- text lines ----

void PrintPreviewDocument::Text(const QString& Value) {
    if (!mTarget) return;
    const QStringList pieces = Value.split(kCr);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool crPiece = pieces[i].isEmpty();
        const QString piece = crPiece ? QString(kCr) : pieces[i];
        const float x = CurrentX().toFloat();
        const float bottom = mPageHeight - mMarginBottom, right = mPageWidth - mMarginRight;
        if (CurrentY().toFloat() > bottom || x + TextWidth(piece) > right - x) {
            if (CurrentY().toFloat() + TextHeight(piece) + 2 * ExtraLineSpace() > bottom && EndOfPage()) {
                NewPage();
                // A trailing empty line is not carried onto the new page.
                if (crPiece && i == pieces.size() - 1) return;
            }
        }
        if (CurrentX().toFloat() + TextWidth(piece) > right) {
            WrapPiece(piece);
            continue;
        }
        mTarget->Print(crPiece ? QString() : piece, crPiece);
        if (mTarget->CurrentX == 0) setCurrentX(mMarginLeft);
    }
}

void PrintPreviewDocument::WrapPiece(QString piece) {
    for (;;) {
        const float right = mPageWidth - mMarginRight;
        const QStringList lines = FitText(piece, right - CurrentX().toFloat(), QString()).split(kCr);
        qsizetype k = 0;
        for (; k < lines.size(); ++k) {
            if (TextWidth(lines[k]) > right - CurrentX().toFloat()) break;
            FlowText(lines[k], CurrentX().toFloat(), right, true, true);
        }
        if (k == lines.size()) return;
        if (k == 0 && std::abs(CurrentX().toFloat() - mMarginLeft) < 1e-3f) {
            // A word wider than a whole line: starting it on a fresh line again would never end;
            // the text flow cuts it where it overflows.
            FlowText(lines.join(u' '), mMarginLeft, right, true, true);
            return;
        }
        // A line that does not fit where the position stands starts the next line.
        mTarget->Print(QString(), true);
        setCurrentY(CurrentY().toFloat() + ExtraLineSpace());
        setCurrentX(mMarginLeft);
        piece = lines.mid(k).join(u' ');
    }
}

// ---- page header and footer ----

QString PrintPreviewDocument::WithPageNumber(const QString& text) const {
    // The page being begun is numbered before MaxPageNumber counts it.
    const int page = beginningPage_ > 0 ? beginningPage_ : MaxPageNumber + 1;
    QString t = text;
    return t.replace(QStringLiteral("p$"), QString::number(page));
}

void PrintPreviewDocument::UseHeaderFont() {
    setFontName(mHdrFontName);
    setFontSize(mHdrFontSize);
    setFontBold(mHdrFontBold);
    setFontItalic(mHdrFontItalic);
    setForeColor(mHdrColor);
    setFontUnderline(mHdrFontUnderline);
    setFontStrikeThru(mHdrFontStrikethru);
    setIndentRight(0);
    setIndentLeft(0);
    setIndentFirst(0);
}

PrintPreviewDocument::FontSettings PrintPreviewDocument::KeepFont() {
    return FontSettings{FontName(),      FontSize(),      FontBold(),     FontItalic(),
                        FontUnderline(), FontStrikeThru(), FontTransparent(), ForeColor()};
}

void PrintPreviewDocument::RestoreFont(const FontSettings& f) {
    setFontName(f.name);
    setFontSize(f.size);
    setFontBold(f.bold);
    setFontItalic(f.italic);
    setFontUnderline(f.underline);
    setFontStrikeThru(f.strikeThru);
    setFontTransparent(f.transparent);
    setForeColor(f.foreColor);
}

void PrintPreviewDocument::DrawColumns(const QString& text, float top, float height, bool growToParts) {
    const QStringList parts = text.split(u'|');
    const float width = (mPageWidth - mMarginLeft - mMarginRight) / static_cast<float>(parts.size());
    float h = height;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const qint32 code = k == 0 ? 0 : (k == parts.size() - 1 ? 1 : 2);
        float boxTop = top;
        if (growToParts) {
            // A header: the boxes end at the header margin and grow upwards to the tallest part
            // met so far.
            const float need = TextHeight(QStringLiteral("Hg")) * static_cast<float>(parts[k].count(kCr) + 1);
            h = std::max(h, need);
            boxTop = top + height - h;
        }
        TextBox(parts[k], mMarginLeft + static_cast<float>(k) * width, boxTop, width, h, code, false, false);
    }
}

void PrintPreviewDocument::DrawHeader() {
    if (mHeader.isEmpty() || !mTarget) return;
    emit BeforeHeader();
    const FontSettings font = KeepFont();
    const float indents[3] = {mIndentRight, mIndentLeft, mIndentFirst};
    const float y = CurrentY().toFloat();
    const qint16 lineSpace = mLineSpace;
    {
        const auto restore = qScopeGuard([&] {
            setCurrentX(mMarginLeft);
            RestoreFont(font);
            setCurrentY(y);
            setLineSpace(lineSpace);
            setIndentRight(indents[0]);
            setIndentLeft(indents[1]);
            setIndentFirst(indents[2]);
        });
        UseHeaderFont();
        setLineSpace(0);
        setCurrentY(MarginHeader() - TextHeight(QStringLiteral("W")));
        setCurrentX(mMarginLeft);
        const QString text = WithPageNumber(mHeader);
        if (!text.contains(u'|'))
            FlowText(text, mMarginLeft, mPageWidth - mMarginRight, false, false);
        else
            DrawColumns(text, 0, MarginHeader(), true);
    }
    emit AfterHeader();
}

void PrintPreviewDocument::DrawFooter() {
    if (mFooter.isEmpty() || !mTarget) return;
    emit BeforeFooter();
    const FontSettings font = KeepFont();
    const float indents[3] = {mIndentRight, mIndentLeft, mIndentFirst};
    const qint16 align = mTextAlign;
    {
        const auto restore = qScopeGuard([&] {
            setCurrentY(mPageHeight - MarginFooter());
            setCurrentX(mMarginLeft);
            RestoreFont(font);
            setIndentRight(indents[0]);
            setIndentLeft(indents[1]);
            setIndentFirst(indents[2]);
            setTextAlign(align);
        });
        UseHeaderFont();
        setFontTransparent(mHdrFontTransparent);
        setCurrentY(mPageHeight - MarginFooter());
        setCurrentX(mMarginLeft);
        const QString text = WithPageNumber(mFooter);
        if (!text.contains(u'|'))
            FlowText(text, mMarginLeft, mPageWidth - mMarginRight, false, false);
        else
            DrawColumns(text, mPageHeight - mMarginBottom, mMarginBottom, false);
    }
    emit AfterFooter();
}
