#pragma once
// A print job that records what is painted on it: every primitive with the pen, brush and
// composition it was painted with, in device pixels of the job's resolution, and a mark for each
// new page.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QSizeF>
#include <QString>
#include <QTextItem>
#include <cmath>
#include <memory>

#include "print/preview/document.h"
#include "print/preview/surface.h"

namespace preview_test {

// Device pixels a centimetre on a recording job at 600 dpi.
inline constexpr double kDots = 600 / 2.54;

struct Primitive {
    QString kind;  // rect, path, line, ellipse, polyline, polygon, text, image, page
    QPainterPath path;
    QPolygonF points;
    QPen pen;
    QBrush brush;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    QString text;
    QFont font;
    QPointF at;    // a text's baseline start
    QRectF rect;   // an image's box
    QImage image;
};

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(QList<Primitive>* log) : QPaintEngine(QPaintEngine::AllFeatures), log_(log) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen) pen_ = s.pen();
        if (s.state() & DirtyBrush) brush_ = s.brush();
        if (s.state() & DirtyCompositionMode) mode_ = s.compositionMode();
        if (s.state() & DirtyTransform) transform_ = s.transform();
    }
    void drawPath(const QPainterPath& p) override { Add(QStringLiteral("path"), p); }
    void drawRects(const QRectF* r, int n) override {
        for (int i = 0; i < n; ++i) {
            QPainterPath p;
            p.addRect(r[i]);
            Add(QStringLiteral("rect"), p);
        }
    }
    void drawRects(const QRect* r, int n) override {
        for (int i = 0; i < n; ++i) {
            const QRectF f(r[i]);
            drawRects(&f, 1);
        }
    }
    void drawLines(const QLineF* l, int n) override {
        for (int i = 0; i < n; ++i) {
            QPainterPath p(l[i].p1());
            p.lineTo(l[i].p2());
            Add(QStringLiteral("line"), p, QPolygonF{l[i].p1(), l[i].p2()});
        }
    }
    void drawLines(const QLine* l, int n) override {
        for (int i = 0; i < n; ++i) {
            const QLineF f(l[i]);
            drawLines(&f, 1);
        }
    }
    void drawEllipse(const QRectF& r) override {
        QPainterPath p;
        p.addEllipse(r);
        Add(QStringLiteral("ellipse"), p);
    }
    void drawPolygon(const QPointF* pts, int n, PolygonDrawMode m) override {
        const QPolygonF poly(QList<QPointF>(pts, pts + n));
        QPainterPath p;
        p.addPolygon(poly);
        Add(m == PolylineMode ? QStringLiteral("polyline") : QStringLiteral("polygon"), p, poly);
    }
    void drawPolygon(const QPoint* pts, int n, PolygonDrawMode m) override {
        QList<QPointF> f;
        for (int i = 0; i < n; ++i) f << QPointF(pts[i]);
        drawPolygon(f.constData(), n, m);
    }
    void drawPoints(const QPointF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        Primitive prim = Make(QStringLiteral("text"));
        prim.text = item.text();
        prim.font = item.font();
        prim.at = transform_.map(p);
        log_->append(prim);
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        Primitive prim = Make(QStringLiteral("image"));
        prim.rect = transform_.mapRect(r);
        log_->append(prim);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
        Primitive prim = Make(QStringLiteral("image"));
        prim.rect = transform_.mapRect(r);
        prim.image = image;
        log_->append(prim);
    }
    Type type() const override { return QPaintEngine::User; }

private:
    Primitive Make(const QString& kind) const {
        Primitive prim;
        prim.kind = kind;
        prim.pen = pen_;
        prim.brush = brush_;
        prim.mode = mode_;
        return prim;
    }
    void Add(const QString& kind, const QPainterPath& p, const QPolygonF& points = {}) {
        Primitive prim = Make(kind);
        prim.path = transform_.map(p);
        prim.points = transform_.map(points);
        log_->append(prim);
    }
    QList<Primitive>* log_;
    QPen pen_;
    QBrush brush_;
    QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
    QTransform transform_;
};

// A device of the page's size and resolution whose engine records.
class RecordingDevice : public PrintPreviewSurfaces::DiscardDevice {
public:
    RecordingDevice(QSizeF mm, int dpi, QList<Primitive>* log) : engine_(log) { SetMetrics(mm, dpi); }
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine_); }

private:
    RecordingEngine engine_;
};

class RecordingJob : public PrintPreviewSurfaces::PrintJob {
public:
    RecordingJob(QSizeF mm, int dpi, QList<Primitive>* log) : device_(mm, dpi, log), dpi_(dpi), log_(log) {}
    QPaintDevice* Device() override { return &device_; }
    int Dpi() const override { return dpi_; }
    void NewPage() override {
        Primitive page;
        page.kind = QStringLiteral("page");
        log_->append(page);
    }
    bool Finish() override { return true; }
    void Abort() override {}

private:
    RecordingDevice device_;
    int dpi_;
    QList<Primitive>* log_;
};

// Font metrics at a resolution.
inline QFontMetricsF MetricsAt(const QFont& font, int dpi) {
    static QImage device;
    device = QImage(1, 1, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
    return QFontMetricsF(font, &device);
}

// A text as one Print wrote it (the painter splits a text into runs of one script, which are put
// back together): its text, the top-left corner of its cell in centimetres, its font.
struct Written {
    QString text;
    double x, y;
    QFont font;
};
inline QList<Written> TextsOf(const QList<Primitive>& log, int dpi) {
    QList<Written> out;
    const double perCm = dpi / 2.54;
    double end = -1, baseline = -1;
    for (const Primitive& p : log) {
        if (p.kind != QStringLiteral("text")) continue;
        const QFontMetricsF fm = MetricsAt(p.font, dpi);
        if (!out.isEmpty() && std::abs(p.at.y() - baseline) < 0.5 && std::abs(p.at.x() - end) < 1) {
            out.last().text += p.text;
        } else {
            out.append({p.text, p.at.x() / perCm, (p.at.y() - fm.ascent()) / perCm, p.font});
        }
        baseline = p.at.y();
        end = p.at.x() + fm.horizontalAdvance(p.text);
    }
    return out;
}

// Printing from now on goes to a recording job.
inline void RecordInto(PrintPreviewDocument& doc, QList<Primitive>* log) {
    doc.setJobFactory([log](QSizeF mm, int dpi, const QString&) { return std::make_unique<RecordingJob>(mm, dpi, log); });
    doc.setSendToPrinter(true);
    doc.setToPage(0);
}

// The primitives of a kind, in order.
inline QList<Primitive> OfKind(const QList<Primitive>& log, const QString& kind) {
    QList<Primitive> out;
    for (const Primitive& p : log)
        if (p.kind == kind) out << p;
    return out;
}

}  // namespace preview_test
