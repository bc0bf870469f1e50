#include "print/preview/surface.h"

#include "platform/printers.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <climits>
#include <cmath>

#include "platform/error.h"
#include "print/preview/surface_text.h"
#include "print/preview/units.h"

namespace PrintPreviewSurfaces {

namespace {

constexpr int kOutOfMemory = 7;

}  // namespace

QColor ToColor(qint32 colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// ---- DrawingSurface ----

void DrawingSurface::setScaleMode(qint32 mode) {
    PrintPreviewUnits::TwipsPerUnit(mode, true, 15);  // raises for a code outside 1..7
    scaleMode_ = mode;
}

double DrawingSurface::TwipsPerUnit(qint32 code, bool horizontal) const {
    const double dpi = horizontal ? DpiX() : DpiY();
    return PrintPreviewUnits::TwipsPerUnit(code, horizontal, 1440.0 / (dpi > 0 ? dpi : 96));
}

double DrawingSurface::Convert(double value, qint32 from, qint32 to, bool horizontal) const {
    return value * TwipsPerUnit(from, horizontal) / TwipsPerUnit(to, horizontal);
}

QFontMetricsF DrawingSurface::Metrics() const {
    // Kept while the font and the resolution stay: a fresh one looks its font up again.
    const QPaintDevice* device = MetricsDevice();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    if (!fontMetrics_ || metricsDpiX_ != dpiX || metricsDpiY_ != dpiY || !(metricsFont_ == Font)) {
        fontMetrics_.emplace(Font, const_cast<QPaintDevice*>(device));
        metricsFont_ = Font;
        metricsDpiX_ = dpiX;
        metricsDpiY_ = dpiY;
    }
    return *fontMetrics_;
}

namespace {

// The lines of a text broken by CR LF, CR or LF.
QList<QStringView> Lines(const QString& text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines << QStringView(text).mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    lines << QStringView(text).mid(start);
    return lines;
}

bool OneLine(const QString& text) { return !text.contains(u'\r') && !text.contains(u'\n'); }

// The key of the word a..b-1 of a line: its script, whether a blank stands before and after it,
// and its text.
void WordKey(QString& key, QStringView line, qsizetype a, qsizetype b, const QList<char16_t>& scripts) {
    key.resize(0);
    key += QChar(u'w');
    key += QChar(scripts[a]);
    key += QChar(a > 0 ? u'1' : u'0');
    key += QChar(b < line.size() ? u'1' : u'0');
    key += line.mid(a, b - a);
}

// The key of the blank at i between two words: the characters beside it and the scripts of the
// three.
quint64 BlankKey(QStringView line, qsizetype i, const QList<char16_t>& scripts) {
    return quint64(line[i - 1].unicode()) << 48 | quint64(line[i + 1].unicode()) << 32 |
           quint64(scripts[i - 1] & 0xFF) << 16 | quint64(scripts[i] & 0xFF) << 8 | quint64(scripts[i + 1] & 0xFF);
}

// Words kept for one font at most: past it the font's words start again.
constexpr qsizetype kMaxWords = 20000;

}  // namespace

namespace {

// A character a composed line may hold: Latin, Cyrillic and common punctuation, each with glyphs
// of its own drawn left to right (no marks joining the character before, no controls, nothing a
// line leaves unprinted).
bool Composable(char16_t c) {
    return (c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0x24F && c != 0xAD) || (c >= 0x400 && c <= 0x482) ||
           (c >= 0x48A && c <= 0x4FF) || (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || c == 0x2116;
}

}  // namespace

bool PlainFont(const QFont& f) {
    return !f.underline() && !f.overline() && !f.strikeOut() && f.letterSpacing() == 0 && f.wordSpacing() == 0 &&
           f.capitalization() == QFont::MixedCase;
}

bool SplitWords(QStringView line, QList<qsizetype>& bounds) {
    bounds.resize(0);
    const qsizetype n = line.size();
    if (n == 0 || line[0] == u' ' || line[n - 1] == u' ') return false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = line[i].unicode();
        if (c != u' ') {
            if (!Composable(c)) return false;
            continue;
        }
        if (line[i - 1] == u' ') return false;
        bounds << start << i;
        start = i + 1;
    }
    bounds << start << n;
    return true;
}

// A character of no script of its own (a blank, a digit, punctuation) stays in the run before
// it, and those before the first character with a script join that one's run.
void RunScripts(QStringView line, QList<char16_t>& scripts) {
    scripts.resize(line.size());
    char16_t run = QChar::Script_Common;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto own = static_cast<char16_t>(QChar::script(char32_t(line[i].unicode())));
        if (own == run || own <= QChar::Script_Common) continue;
        if (run > QChar::Script_Common) {
            std::fill(scripts.begin() + start, scripts.begin() + i, run);
            start = i;
        }
        run = own;
    }
    std::fill(scripts.begin() + start, scripts.end(), run);
}

double DrawingSurface::TextWidth(const QString& text) const {
    const QFontMetricsF fm = Metrics();
    if (OneLine(text)) return fm.horizontalAdvance(text) / ToDotsX(1);
    double widest = 0;
    for (const QStringView line : Lines(text)) widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    return widest / ToDotsX(1);
}

double DrawingSurface::LineWidth(const QString& text) {
    if (!OneLine(text)) return TextWidth(text);
    if (ComposeLine(text)) return composed_.advance / 64.0 / ToDotsX(1);
    return ShapedWidth(text);
}

double DrawingSurface::ShapedWidth(const QString& text) {
    if (!shaped_.layout || shaped_.text != text || shaped_.font != Font) {
        auto layout = std::make_unique<QTextLayout>(text, Font, const_cast<QPaintDevice*>(MetricsDevice()));
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);  // the glyphs stay for drawing
        layout->beginLayout();
        layout->createLine().setLineWidth(1e9);
        layout->endLayout();
        shaped_ = ShapedLine{text, Font, std::move(layout)};
    }
    return shaped_.layout->lineAt(0).horizontalAdvance() / ToDotsX(1);
}

// A line's glyphs are its words' glyphs side by side when the font places a glyph beside a blank
// by the blank and the character on its own side only: a word is kept with its script and whether
// blanks stand beside it, a blank with the characters beside it. Every line shaped whole on the
// preview page teaches its words; a line of known words is put together from them, measured as
// the sum of their advances and drawn at the positions the shaped line would give its glyphs.

void DrawingSurface::ForgetWords() {
    fontWords_.clear();
    lastWords_ = nullptr;
    composed_ = ComposedLine{};
}

DrawingSurface::FontWords* DrawingSurface::WordsOfFont(bool create) {
    const QPaintDevice* device = MetricsDevice();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    const auto same = [&](const FontWords* w) { return w->dpiX == dpiX && w->dpiY == dpiY && w->font == Font; };
    if (lastWords_ && same(lastWords_)) return lastWords_;
    for (const auto& w : fontWords_)
        if (same(w.get())) return lastWords_ = w.get();
    if (!create) return nullptr;
    auto words = std::make_unique<FontWords>();
    words->font = Font;
    words->dpiX = dpiX;
    words->dpiY = dpiY;
    fontWords_.push_back(std::move(words));
    return lastWords_ = fontWords_.back().get();
}

void DrawingSurface::LearnWords(const QString& text, const QTextLayout& layout) {
    if (!ComposesLines() || !PlainFont(Font) || !SplitWords(text, bounds_)) return;
    const QTextLine line = layout.lineAt(0);
    // A glyph for each character, in one font: the glyphs of a word are those of its characters.
    const QList<QGlyphRun> runs = line.glyphRuns();
    qsizetype count = 0;
    for (const QGlyphRun& run : runs) {
        if (run.rawFont() != runs.first().rawFont()) return;
        count += run.glyphIndexes().size();
    }
    if (runs.isEmpty() || count != text.size()) return;
    FontWords* fw = WordsOfFont(true);
    if (fw->Pass()) return;
    const double ascent = line.ascent();
    if (fw->ascent < 0) fw->ascent = qRound(ascent * 64);
    if (qRound(ascent * 64) != fw->ascent) return;  // a fallback font's line stands taller
    composed_.valid = false;  // its words may move in their tables
    if (fw->words.size() > kMaxWords) {
        fw->words.clear();
        fw->blanks.clear();
    }
    glyphs_.resize(0);
    positions_.resize(0);
    for (const QGlyphRun& run : runs) {
        glyphs_ += run.glyphIndexes();
        positions_ += run.positions();
    }
    RunScripts(text, scripts_);
    const auto glyphsOf = [&](qsizetype a, qsizetype b) {
        const double origin = line.cursorToX(static_cast<int>(a));
        WordGlyphs word{runs.first().rawFont(), glyphs_.mid(a, b - a), {}, 0};
        word.advance = qRound((line.cursorToX(static_cast<int>(b)) - origin) * 64);
        word.at.reserve(b - a);
        for (qsizetype i = a; i < b; ++i)
            word.at << QPoint(qRound((positions_[i].x() - origin) * 64), qRound((positions_[i].y() - ascent) * 64));
        return word;
    };
    for (qsizetype k = 0; k < bounds_.size(); k += 2) {
        if (k > 0) {
            const qsizetype i = bounds_[k] - 1;
            const quint64 key = BlankKey(text, i, scripts_);
            if (!fw->blanks.contains(key)) fw->blanks.insert(key, glyphsOf(i, i + 1));
        }
        WordKey(key_, text, bounds_[k], bounds_[k + 1], scripts_);
        if (!fw->words.contains(key_)) fw->words.insert(key_, glyphsOf(bounds_[k], bounds_[k + 1]));
    }
    glyphs_.resize(0);
    positions_.resize(0);
}

bool DrawingSurface::ComposeLine(const QString& text) {
    composed_.valid = false;
    if (lineSource != LineSource::Mixed || !ComposesLines() || fontWords_.empty() || !PlainFont(Font)) return false;
    FontWords* fw = WordsOfFont(false);
    if (!fw || fw->words.isEmpty() || fw->Pass() || !SplitWords(text, bounds_)) return false;
    ++fw->tried;
    RunScripts(text, scripts_);
    composed_.pieces.resize(0);
    int x = 0;
    for (qsizetype k = 0; k < bounds_.size(); k += 2) {
        if (k > 0) {
            const auto blank = fw->blanks.constFind(BlankKey(text, bounds_[k] - 1, scripts_));
            if (blank == fw->blanks.constEnd()) return false;
            composed_.pieces.append(&*blank);
            x += blank->advance;
        }
        WordKey(key_, text, bounds_[k], bounds_[k + 1], scripts_);
        const auto word = fw->words.constFind(key_);
        if (word == fw->words.constEnd()) return false;
        composed_.pieces.append(&*word);
        x += word->advance;
    }
    ++fw->composed;
    composed_.stretch = nullptr;
    composed_.text = text;
    composed_.words = fw;
    composed_.advance = x;
    composed_.valid = true;
    return true;
}

void DrawingSurface::DrawComposed(QPainter& p, QPointF at, double ascent) {
    // The shaped line would be drawn from its top at at + (0, ascent - line ascent), a position
    // the text engine truncates to 1/64 pixel before it adds its glyphs' advances.
    const double lineAscent = composed_.words->ascent / 64.0;
    const int x0 = static_cast<int>(at.x() * 64);
    const int y0 = static_cast<int>((at.y() + ascent - lineAscent) * 64) + composed_.words->ascent;
    // The glyphs in order, a run for each stretch in one font.
    const QRawFont* font = nullptr;
    const auto flush = [&] {
        if (glyphs_.isEmpty()) return;
        {
            QGlyphRun run;
            run.setRawFont(*font);
            run.setGlyphIndexes(glyphs_);
            run.setPositions(positions_);
            p.drawGlyphRun(QPointF(0, 0), run);
        }
        glyphs_.resize(0);
        positions_.resize(0);
    };
    int x = x0;
    for (const WordGlyphs* piece : composed_.pieces) {
        if (font && *font != piece->font) flush();
        font = &piece->font;
        glyphs_ += piece->glyphs;
        for (const QPoint& a : piece->at) positions_.append(QPointF((x + a.x()) / 64.0, (y0 + a.y()) / 64.0));
        x += piece->advance;
    }
    flush();
}

double DrawingSurface::TextHeight(const QString& text) const {
    const qsizetype lines = OneLine(text) ? 1 : Lines(text).size();
    return Metrics().height() * static_cast<double>(lines) / ToDotsY(1);
}

QPen DrawingSurface::CurrentPen() const {
    if (DrawStyle == 5) return QPen(Qt::NoPen);
    QPen pen(ToColor(ForeColor));
    pen.setWidthF(std::max<qint16>(1, DrawWidth));
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine};
    pen.setStyle(DrawStyle >= 0 && DrawStyle < 5 ? kStyles[DrawStyle] : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QBrush DrawingSurface::CurrentBrush() const {
    static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const Qt::BrushStyle style = FillStyle >= 0 && FillStyle < 8 ? kStyles[FillStyle] : Qt::NoBrush;
    return style == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(ToColor(FillColor), style);
}

bool DrawingSurface::Paint(const std::function<void(QPainter&)>& draw) {
    QPainter* p = Painter();
    if (!p || !p->isActive()) {
        if (p) DonePainting();
        return false;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    draw(*p);
    p->restore();
    DonePainting();
    return true;
}

QPainter* DrawingSurface::Hold() {
    QPainter* p = Painter();
    if (!p || !p->isActive()) {
        if (p) DonePainting();
        return nullptr;
    }
    ++holds_;
    return p;
}

void DrawingSurface::Release() {
    if (holds_ > 0 && --holds_ == 0) DonePainting();
}

void DrawingSurface::Print(const QString& text, bool lineEnd) {
    const QFontMetricsF fm = Metrics();
    // The width moves the position, or bounds an opaque background; a line end needs neither.
    const double width = !lineEnd || !FontTransparent ? fm.horizontalAdvance(text) : 0;
    // Blanks on a transparent background leave no mark: nothing is painted (a PDF gets no font
    // for them).
    const bool marks = !text.trimmed().isEmpty() || !FontTransparent;
    if (!text.isEmpty() && marks) {
        if (QPainter* p = TextPainter()) {
            const QPointF at(ToDotsX(CurrentX), ToDotsY(CurrentY));
            p->setFont(Font);
            if (!FontTransparent) p->fillRect(QRectF(at, QSizeF(width, fm.height())), Qt::white);
            p->setPen(ToColor(ForeColor));
            const QPaintDevice* device = p->device();
            const QPaintDevice* measured = MetricsDevice();
            if (composed_.valid && composed_.text == text && composed_.words == WordsOfFont(false) &&
                p->paintEngine()->type() == QPaintEngine::Raster && p->worldTransform().type() == QTransform::TxNone &&
                device->logicalDpiX() == composed_.words->dpiX && device->logicalDpiY() == composed_.words->dpiY) {
                // A line put together from its words' glyphs, or a line of a stretch of its run.
                if (!composed_.stretch) DrawComposed(*p, at, fm.ascent());
                else if (!DrawRunLine(*p, at, fm.ascent())) p->drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
            } else if (shaped_.layout && shaped_.text == text && shaped_.font == Font &&
                device->logicalDpiX() == measured->logicalDpiX() && device->logicalDpiY() == measured->logicalDpiY()) {
                // The line just measured: its shaping is the one drawText would make.
                const QTextLine line = shaped_.layout->lineAt(0);
                shaped_.layout->draw(p, QPointF(at.x(), at.y() + fm.ascent() - line.ascent()));
                LearnWords(text, *shaped_.layout);
            } else {
                p->drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
            }
            DoneText();
        }
    }
    if (lineEnd) {
        CurrentX = 0;
        CurrentY += fm.height() / ToDotsY(1);
    } else {
        CurrentX += width / ToDotsX(1);
    }
}

void DrawingSurface::Line(double x1, double y1, double x2, double y2) {
    QPainter* p = Painter();
    if (!p) return;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(CurrentPen());
    p->drawLine(QPointF(ToDotsX(x1), ToDotsY(y1)), QPointF(ToDotsX(x2), ToDotsY(y2)));
    DonePainting();
}

void DrawingSurface::FillRect(double x, double y, double width, double height, qint32 colour) {
    const QRectF dots(ToDotsX(x), ToDotsY(y), ToDotsX(width), ToDotsY(height));
    Covering(dots);
    QPainter* p = Painter();
    if (!p) return;
    p->fillRect(dots, ToColor(colour));
    DonePainting();
}

void DrawingSurface::Cls() {
    CurrentX = 0;
    CurrentY = 0;
}

// ---- PageImageSurface ----

PageImageSurface::PageImageSurface(double dpi) : dpi_(dpi), metrics_(1, 1, QImage::Format_RGB32) {
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    metrics_.setDotsPerMeterX(dpm);
    metrics_.setDotsPerMeterY(dpm);
}

void PageImageSurface::Resize(double widthTwips, double heightTwips) {
    const double w = std::round(widthTwips * dpi_ / 1440), h = std::round(heightTwips * dpi_ / 1440);
    if (!(w <= kMaxSide && h <= kMaxSide))
        throw AppError(kOutOfMemory, QStringLiteral("Страница %1 × %2 точек слишком велика для просмотра (не больше %3 "
                                                    "точек по стороне)")
                                         .arg(w, 0, 'f', 0)
                                         .arg(h, 0, 'f', 0)
                                         .arg(kMaxSide));
    painter_.reset();
    textPainter_ = false;
    const int wi = std::max(1, static_cast<int>(w)), hi = std::max(1, static_cast<int>(h));
    // A kept snapshot may share the pixels: a fresh image then, rather than a copy to be covered.
    if (image_.width() != wi || image_.height() != hi || !image_.isDetached()) {
        QImage fresh(wi, hi, QImage::Format_RGB32);
        if (fresh.isNull())
            throw AppError(kOutOfMemory, QStringLiteral("Недостаточно памяти для страницы %1 × %2 точек").arg(wi).arg(hi));
        fresh.setDotsPerMeterX(metrics_.dotsPerMeterX());
        fresh.setDotsPerMeterY(metrics_.dotsPerMeterY());
        image_ = std::move(fresh);
    }
    widthTwips_ = widthTwips;
    heightTwips_ = heightTwips;
}

void PageImageSurface::Cls() {
    DrawingSurface::Cls();
    painter_.reset();
    textPainter_ = false;
    if (image_.isNull()) return;
    if (!image_.isDetached()) {
        // A kept snapshot shares the pixels: a fresh image costs less than copying them first.
        QImage fresh(image_.size(), image_.format());
        if (!fresh.isNull()) {
            fresh.setDotsPerMeterX(image_.dotsPerMeterX());
            fresh.setDotsPerMeterY(image_.dotsPerMeterY());
            image_ = std::move(fresh);
        }
    }
    whitePending_ = true;
}

void PageImageSurface::Whiten() const {
    if (!whitePending_) return;
    whitePending_ = false;
    if (!image_.isNull()) image_.fill(Qt::white);
}

void PageImageSurface::Covering(const QRectF& dots) {
    // A non-antialiased fill paints the pixels its rounded edges hold: 0.4 pixel short of the
    // page's edge still covers it (half a pixel does, at the limit).
    if (whitePending_ && dots.left() <= 0 && dots.top() <= 0 && dots.right() >= image_.width() - 0.4 &&
        dots.bottom() >= image_.height() - 0.4)
        whitePending_ = false;
}

QImage PageImageSurface::Snapshot() {
    Whiten();
    if (holds_ > 0) return image_.copy();
    painter_.reset();
    textPainter_ = false;
    return image_;
}

QPainter* PageImageSurface::Painter() {
    if (image_.isNull()) return nullptr;
    if (painter_ && painter_->isActive() && !textPainter_) return &*painter_;  // held
    EndText();
    Whiten();
    painter_.emplace(&image_);
    return &*painter_;
}

void PageImageSurface::DonePainting() {
    if (holds_ == 0) {
        painter_.reset();
        textPainter_ = false;
    }
}

QPainter* PageImageSurface::TextPainter() {
    if (textPainter_ && painter_ && painter_->isActive()) return &*painter_;
    return Painter();
}

void PageImageSurface::DoneText() {
    if (holds_ == 0) textPainter_ = painter_ && painter_->isActive();
}

void PageImageSurface::EndText() const {
    if (!textPainter_) return;
    painter_.reset();
    textPainter_ = false;
}

const QPaintDevice* PageImageSurface::MetricsDevice() const { return &metrics_; }

bool PageImageSurface::ComposesLines() const { return true; }

// ---- DiscardDevice ----

namespace {

class DiscardEngine : public QPaintEngine {
public:
    DiscardEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }
};

}  // namespace

DiscardDevice::DiscardDevice() : engine_(std::make_unique<DiscardEngine>()) {}
DiscardDevice::~DiscardDevice() = default;

void DiscardDevice::SetMetrics(QSizeF sizeMillimetres, int dpi) {
    size_ = sizeMillimetres;
    dpi_ = dpi > 0 ? dpi : 600;
}

QPaintEngine* DiscardDevice::paintEngine() const { return engine_.get(); }

int DiscardDevice::metric(PaintDeviceMetric m) const {
    switch (m) {
    case PdmWidth: return static_cast<int>(std::lround(size_.width() * dpi_ / 25.4));
    case PdmHeight: return static_cast<int>(std::lround(size_.height() * dpi_ / 25.4));
    case PdmWidthMM: return static_cast<int>(std::lround(size_.width()));
    case PdmHeightMM: return static_cast<int>(std::lround(size_.height()));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
    default: return QPaintDevice::metric(m);
    }
}

// ---- PlatformPrintJob ----

PlatformPrintJob::PlatformPrintJob(std::unique_ptr<platform::PrintJob> job, int dpi) : job_(std::move(job)), dpi_(dpi) {}

PlatformPrintJob::~PlatformPrintJob() = default;

QPaintDevice* PlatformPrintJob::Device() { return job_->Device(); }

void PlatformPrintJob::NewPage() { job_->NewPage(); }

bool PlatformPrintJob::Finish() { return job_->Finish(); }

void PlatformPrintJob::Abort() { job_->Abort(); }

QString PlatformPrintJob::FailureText() const { return job_->FailureText(); }

QString PlatformPrintJob::OutputFile() const { return job_->OutputFile(); }

namespace {
platform::JobSettings PdfSettings(QSizeF pageMillimetres, int dpi, const QString& title) {
    platform::JobSettings s;
    s.DeviceName = platform::kPdfPrinterName;
    s.PageMillimetres = pageMillimetres;
    s.DotsPerInch = dpi;
    s.Title = title;
    return s;
}
}  // namespace

PdfPrintJob::PdfPrintJob(const QString& path, QSizeF pageMillimetres, int dpi, const QString& title)
    : PlatformPrintJob(platform::MakePdfJob(path, PdfSettings(pageMillimetres, dpi, title)), dpi) {}

// ---- PrinterSurface ----

PrinterSurface::PrinterSurface() = default;

PrinterSurface::~PrinterSurface() { AbortJob(); }

void PrinterSurface::SetPage(QSizeF pageMillimetres, int dpi) {
    if (discardPainter_.isActive()) discardPainter_.end();
    discard_.SetMetrics(pageMillimetres, dpi);
    pageMillimetres_ = pageMillimetres;
}

void PrinterSurface::BeginJob(std::unique_ptr<PrintJob> job) {
    AbortJob();
    if (!job) throw AppError(Err::ObjectNotSet, QStringLiteral("Принтер не выбран"));
    job_ = std::move(job);
    writtenFile_.clear();
    if (!jobPainter_.begin(job_->Device())) {
        job_->Abort();
        job_.reset();
        throw AppError(Err::PathAccess, QStringLiteral("Принтер не начал печать"));
    }
    jobPages_ = 1;
    discarding_ = false;
}

void PrinterSurface::NextJobPage() {
    if (!job_) return;
    job_->NewPage();
    ++jobPages_;
    discarding_ = false;
}

void PrinterSurface::Discard() { discarding_ = true; }

void PrinterSurface::FinishJob() {
    if (!job_) return;
    jobPainter_.end();
    const bool ok = job_->Finish();
    const QString failure = ok ? QString() : job_->FailureText();
    if (ok) writtenFile_ = job_->OutputFile();
    job_.reset();
    jobPages_ = 0;
    discarding_ = true;
    if (!ok)
        throw AppError(Err::PathAccess,
                       failure.isEmpty() ? QStringLiteral("Печать не завершена: устройство отказало") : failure);
}

void PrinterSurface::AbortJob() {
    if (!job_) return;
    if (jobPainter_.isActive()) jobPainter_.end();
    job_->Abort();
    job_.reset();
    jobPages_ = 0;
    discarding_ = true;
}

double PrinterSurface::DpiX() const { return discard_.logicalDpiX(); }
double PrinterSurface::DpiY() const { return discard_.logicalDpiY(); }
double PrinterSurface::WidthTwips() const { return pageMillimetres_.width() * 1440 / 25.4; }
double PrinterSurface::HeightTwips() const { return pageMillimetres_.height() * 1440 / 25.4; }

void PrinterSurface::Cls() { DrawingSurface::Cls(); }

QPainter* PrinterSurface::Painter() {
    if (!discarding_ && job_) return &jobPainter_;
    if (!discardPainter_.isActive()) discardPainter_.begin(&discard_);
    return &discardPainter_;
}

const QPaintDevice* PrinterSurface::MetricsDevice() const { return &discard_; }

}  // namespace PrintPreviewSurfaces
