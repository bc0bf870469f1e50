#include "print/preview/surface.h"

#include "platform/printers.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <climits>
#include <cmath>

#include "platform/error.h"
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

QFontMetricsF DrawingSurface::Metrics() const { return QFontMetricsF(Font, const_cast<QPaintDevice*>(MetricsDevice())); }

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

}  // namespace

double DrawingSurface::TextWidth(const QString& text) const {
    const QFontMetricsF fm = Metrics();
    if (OneLine(text)) return fm.horizontalAdvance(text) / ToDotsX(1);
    double widest = 0;
    for (const QStringView line : Lines(text)) widest = std::max(widest, fm.horizontalAdvance(line.toString()));
    return widest / ToDotsX(1);
}

double DrawingSurface::LineWidth(const QString& text) {
    if (!OneLine(text)) return TextWidth(text);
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
        if (QPainter* p = Painter()) {
            const QPointF at(ToDotsX(CurrentX), ToDotsY(CurrentY));
            p->setFont(Font);
            if (!FontTransparent) p->fillRect(QRectF(at, QSizeF(width, fm.height())), Qt::white);
            p->setPen(ToColor(ForeColor));
            const QPaintDevice* device = p->device();
            const QPaintDevice* measured = MetricsDevice();
            if (shaped_.layout && shaped_.text == text && shaped_.font == Font &&
                device->logicalDpiX() == measured->logicalDpiX() && device->logicalDpiY() == measured->logicalDpiY()) {
                // The line just measured: its shaping is the one drawText would make.
                const QTextLine line = shaped_.layout->lineAt(0);
                shaped_.layout->draw(p, QPointF(at.x(), at.y() + fm.ascent() - line.ascent()));
            } else {
                p->drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
            }
            DonePainting();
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
    return image_;
}

QPainter* PageImageSurface::Painter() {
    if (image_.isNull()) return nullptr;
    if (painter_ && painter_->isActive()) return &*painter_;  // held
    Whiten();
    painter_.emplace(&image_);
    return &*painter_;
}

void PageImageSurface::DonePainting() {
    if (holds_ == 0) painter_.reset();
}

const QPaintDevice* PageImageSurface::MetricsDevice() const { return &metrics_; }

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
    job_.reset();
    jobPages_ = 0;
    discarding_ = true;
    if (!ok) throw AppError(Err::PathAccess, QStringLiteral("Печать не завершена: устройство отказало"));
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
