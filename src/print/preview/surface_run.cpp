// Lines taken from the shaping of the run they belong to.
//
// Where a font's words seldom repeat, putting lines together from known words seldom succeeds and
// each line would be shaped on its own. Instead a stretch of the run, from a line's start to a
// blank about a kilobyte on, is shaped once, in one layout whose lines are laid one after another
// as the run's lines are found: a line is measured as that layout's line of its characters and
// drawn as it. That is the line shaped whole when the font places a glyph beside a blank by the
// blank and the character on its own side only (the assumption the words' composition makes),
// and when, beside the blank that a line leaves out at either end, its first and last characters
// stand as they would alone: EdgeStands asks the font once for each such character and keeps
// the answer. At a line's start its characters of no script of their own must run in the script
// they would take alone. A stretch stays well below the length at which the text engine cuts a
// run of one script in two. Any other line is shaped on its own.

#include <QGlyphRun>
#include <QTextLayout>

#include "print/preview/surface.h"
#include "print/preview/surface_text.h"

namespace PrintPreviewSurfaces {

namespace {

// The characters of a stretch at most, before backing up to a blank.
constexpr qsizetype kStretch = 1024;

bool OwnScript(char16_t c) { return QChar::script(char32_t(c)) > QChar::Script_Common; }

// A text shaped as one line: its advance and each glyph's position in 1/64 pixel from the origin
// on the baseline; not ok when it is not one glyph for each character in one font.
struct Probe {
    bool ok = false;
    int advance = 0;
    QList<int> x, y;
};

Probe Shape(const QString& text, const QFont& font, QPaintDevice* device) {
    Probe probe;
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != text.size()) return probe;
    const double ascent = line.ascent();
    for (const QPointF& at : runs.first().positions()) {
        probe.x << qRound(at.x() * 64);
        probe.y << qRound((at.y() - ascent) * 64);
    }
    probe.advance = qRound(line.horizontalAdvance() * 64);
    probe.ok = true;
    return probe;
}

}  // namespace

QString DrawingSurface::BeginRun(const QString& text) {
    QString outer = run_;
    run_ = text;
    stretch_ = RunStretch{};
    if (composed_.stretch) composed_.valid = false;
    return outer;
}

void DrawingSurface::EndRun(const QString& outer) {
    run_ = outer;
    stretch_ = RunStretch{};
    if (composed_.stretch) composed_.valid = false;
}

double DrawingSurface::RunLineWidth(qsizetype a, qsizetype b) {
    const QString text = run_.mid(a, b - a);
    if (ComposeLine(text)) return composed_.advance / 64.0 / ToDotsX(1);
    if (lineSource != LineSource::Shaped && ComposesLines() && PlainFont(Font)) {
        const FontWords* fw = WordsOfFont(false);
        int advance = 0;
        if ((lineSource == LineSource::Run || (fw && fw->Seldom())) && RunLineText(a, b) && Stretch(a, b, true) &&
            RunLine(a, b, advance)) {
            composed_ = ComposedLine{};
            composed_.valid = true;
            composed_.text = text;
            composed_.words = WordsOfFont(true);
            composed_.advance = advance;
            composed_.stretch = &stretch_;
            composed_.a = a;
            composed_.e = b;
            return advance / 64.0 / ToDotsX(1);
        }
    }
    return text.contains(u'\r') || text.contains(u'\n') ? TextWidth(text) : ShapedWidth(text);
}

std::optional<double> DrawingSurface::RunWidth(qsizetype a, qsizetype b) {
    int advance = 0;
    if (!stretch_.valid || !RunLineText(a, b) || !Stretch(a, b, false) || !RunLine(a, b, advance)) return std::nullopt;
    return advance / 64.0 / ToDotsX(1);
}

bool DrawingSurface::RunLineText(qsizetype a, qsizetype b) {
    // Words of composable characters with single blanks, a blank (or the run's edge) beside.
    if (b <= a || b > run_.size() || (a > 0 && run_[a - 1] != u' ') || (b < run_.size() && run_[b] != u' '))
        return false;
    return SplitWords(QStringView(run_).mid(a, b - a), bounds_);
}

bool DrawingSurface::Stretch(qsizetype a, qsizetype b, bool begin) {
    const QPaintDevice* device = MetricsDevice();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    RunStretch& st = stretch_;
    if (st.valid && st.from <= a && b <= st.to && st.dpiX == dpiX && st.dpiY == dpiY && st.font == Font &&
        LineAt(a))
        return true;
    if (!begin || run_.isEmpty()) return false;
    // From the line's start to the last blank within reach (the run's end if nearer).
    const qsizetype n = run_.size();
    qsizetype to = n;
    if (a + kStretch < n) {
        to = a + kStretch;
        while (to > a && run_[to] != u' ') --to;
    }
    if (to < b || to <= a) return false;
    if (composed_.stretch) composed_.valid = false;
    st = RunStretch{};
    st.valid = true;
    st.from = a;
    st.to = to;
    st.font = Font;
    st.dpiX = dpiX;
    st.dpiY = dpiY;
    const QStringView text = QStringView(run_).mid(a, to - a);
    st.layout = std::make_unique<QTextLayout>(text.toString(), Font, const_cast<QPaintDevice*>(device));
    st.layout->setCacheEnabled(true);  // the glyphs stay for drawing
    st.layout->beginLayout();
    QTextLine line = st.layout->createLine();
    line.setPosition(QPointF(0, 0));
    st.line = line.lineNumber();
    st.start = a;
    st.laid = -1;
    RunScripts(text, st.scripts);
    return true;
}

bool DrawingSurface::LineAt(qsizetype a) {
    // The line being laid ends with the blank before a; the next starts at a.
    RunStretch& st = stretch_;
    if (a == st.start) return true;
    if (a < st.start || run_[a - 1] != u' ' || !Lay(a - 1)) return false;
    QTextLine next = st.layout->createLine();
    if (!next.isValid() || next.textStart() != a - st.from) {
        st.valid = false;
        return false;
    }
    next.setPosition(QPointF(0, 0));
    st.line = next.lineNumber();
    st.start = a;
    st.laid = -1;
    return true;
}

bool DrawingSurface::Lay(qsizetype b) {
    // The line being laid holds the characters start..b-1 and the blanks after them.
    RunStretch& st = stretch_;
    QTextLine line = st.layout->lineAt(st.line);
    if (st.laid != b) {
        line.setNumColumns(static_cast<int>(b - st.start));
        st.laid = b;
    }
    qsizetype blanks = 0;
    while (b + blanks < st.to && run_[b + blanks] == u' ') ++blanks;
    return line.textStart() == st.start - st.from && line.textLength() == b - st.start + blanks;
}

bool DrawingSurface::RunLine(qsizetype a, qsizetype b, int& advance) {
    const RunStretch& st = stretch_;
    if (a != st.start || b > st.to) return false;
    if (a > st.from) {
        // Characters of no script of their own at the start run in the first script met after
        // them when the line stands alone, in the script before them in the stretch.
        qsizetype k = a;
        while (k < b && !OwnScript(run_[k].unicode())) ++k;
        const auto alone =
            static_cast<char16_t>(k < b ? QChar::script(char32_t(run_[k].unicode())) : QChar::Script_Common);
        if (k > a && st.scripts[a - st.from] != alone) return false;
        if (!EdgeStands(true, a, a, b)) return false;
    }
    if (b < st.to && !EdgeStands(false, b - 1, a, b)) return false;
    if (!Lay(b)) return false;
    advance = qRound(st.layout->lineAt(st.line).naturalTextWidth() * 64);
    return true;
}

bool DrawingSurface::DrawRunLine(QPainter& p, QPointF at, double ascent) {
    RunStretch& st = stretch_;
    if (!st.valid || st.start != composed_.a || st.font != Font || !Lay(composed_.e)) return false;
    // Drawn as the line shaped whole is: its top at at + (0, ascent - line ascent).
    const QTextLine line = st.layout->lineAt(st.line);
    line.draw(&p, QPointF(at.x(), at.y() + ascent - line.ascent()));
    ++runLines;
    return true;
}

DrawingSurface::FontFacts& DrawingSurface::Facts() {
    const QPaintDevice* device = MetricsDevice();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    for (const auto& f : facts_)
        if (f->dpiX == dpiX && f->dpiY == dpiY && f->font == Font) return *f;
    auto facts = std::make_unique<FontFacts>();
    facts->font = Font;
    facts->dpiX = dpiX;
    facts->dpiY = dpiY;
    facts_.push_back(std::move(facts));
    return *facts_.back();
}

bool DrawingSurface::EdgeStands(bool start, qsizetype i, qsizetype a, qsizetype b) {
    // The character at a line's start (after the blank left out) or end (before it). A character
    // of no script of its own is asked about beside the nearest letter of the line on its inner
    // side, so that it runs in the same script.
    const char16_t c = run_[i].unicode();
    char16_t context = 0;
    if (!OwnScript(c)) {
        if (start) {
            for (qsizetype k = i + 1; k < b && !context; ++k)
                if (OwnScript(run_[k].unicode())) context = run_[k].unicode();
        } else {
            for (qsizetype k = i - 1; k >= a && !context; --k)
                if (OwnScript(run_[k].unicode())) context = run_[k].unicode();
        }
    }
    // Asked once for each character, side and script it runs in.
    FontFacts& facts = Facts();
    const quint64 script = context ? QChar::script(char32_t(context)) : 0;
    const quint64 key = quint64(start ? 1 : 0) << 40 | script << 16 | c;
    if (const auto it = facts.edges.constFind(key); it != facts.edges.constEnd()) return *it;
    // The character alone (with its letter), and beside a blank: the blank's advance adds to the
    // line and nothing else moves, or the character is kerned against it.
    QPaintDevice* device = const_cast<QPaintDevice*>(MetricsDevice());
    QString word{QChar(c)};
    if (context) word = start ? word + QChar(context) : QChar(context) + word;
    const Probe alone = Shape(word, Font, device);
    const Probe blank = Shape(QStringLiteral(" "), Font, device);
    const Probe beside = Shape(start ? u' ' + word : word + u' ', Font, device);
    bool stands = alone.ok && blank.ok && beside.ok && beside.advance == alone.advance + blank.advance;
    const qsizetype shift = start ? 1 : 0;
    const int dx = start ? blank.advance : 0;
    for (qsizetype k = 0; stands && k < word.size(); ++k)
        stands = beside.x[k + shift] == alone.x[k] + dx && beside.y[k + shift] == alone.y[k];
    const qsizetype at = start ? 0 : word.size();
    const int blankX = start ? 0 : alone.advance;
    stands = stands && beside.x[at] == blankX + blank.x[0] && beside.y[at] == blank.y[0];
    if (facts.edges.size() > 4096) facts.edges.clear();
    facts.edges.insert(key, stands);
    return stands;
}

}  // namespace PrintPreviewSurfaces
