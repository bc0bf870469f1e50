// The preview document's shapes and pictures: rectangles, polylines and polygons in device
// pixels of the target, lines, circles and ellipses in ScaleMode units, pictures by their own size
// or a given one. Each takes its colours, width and styles for the one call and restores them on
// every exit, also when it fails.

#include <QPainterPath>
#include <QPicture>
#include <QScopeGuard>
#include <cmath>
#include <numbers>

#include "print/preview/document.h"
#include "print/preview/units.h"

namespace U = PrintPreviewUnits;

namespace {


// A length that must be a plain number (the ellipse's box): a number, or a text read as one.
double PlainNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return U::LocaleNumber(v.toString());
    return v.toDouble();
}

// The raster operations of a bitmap on the page image, Qt's own.
QPainter::CompositionMode RasterOperation(qint32 opcode) {
    switch (static_cast<quint32>(opcode)) {
    case 0x8800C6: return QPainter::RasterOp_SourceAndDestination;  // AND of the colours
    case 0xEE0086: return QPainter::RasterOp_SourceOrDestination;   // OR
    case 0x660046: return QPainter::RasterOp_SourceXorDestination;  // XOR
    case 0x330008: return QPainter::RasterOp_NotSource;             // the inverted source
    default: return QPainter::CompositionMode_SourceOver;           // a plain copy, and the rest
    }
}

// A print job knows no raster operations and its PDF no blending: the bitmap's pixels that
// leave the page as it is under the operation (white under AND, black under OR) become
// transparent, the others are painted over it.
QImage ForPrinter(const QImage& image, qint32 opcode) {
    QRgb keep = 0;
    if (static_cast<quint32>(opcode) == 0x8800C6) keep = qRgb(255, 255, 255);
    else if (static_cast<quint32>(opcode) == 0xEE0086) keep = qRgb(0, 0, 0);
    else return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] | 0xFF000000u) == keep) row[x] = 0;
    }
    return out;
}

}  // namespace

// ---- kept settings ----

void PrintPreviewDocument::UseShapeSettings(ShapeSettings& kept, const ShapeSettings& use) {
    if (use.fillColor) {
        kept.fillColor = FillColor();
        setFillColor(*use.fillColor);
    }
    if (use.fillStyle) {
        kept.fillStyle = FillStyle();
        setFillStyle(*use.fillStyle);
    }
    if (use.foreColor) {
        kept.foreColor = ForeColor();
        setForeColor(*use.foreColor);
    }
    if (use.drawWidth) {
        kept.drawWidth = DrawWidth();
        setDrawWidth(*use.drawWidth);
    }
    if (use.drawStyle) {
        kept.drawStyle = DrawStyle();
        setDrawStyle(*use.drawStyle);
    }
}

void PrintPreviewDocument::RestoreShapeSettings(const ShapeSettings& kept) {
    if (kept.foreColor) setForeColor(*kept.foreColor);
    if (kept.fillColor) setFillColor(*kept.fillColor);
    if (kept.fillStyle) setFillStyle(*kept.fillStyle);
    if (kept.drawStyle) setDrawStyle(*kept.drawStyle);
    if (kept.drawWidth) setDrawWidth(*kept.drawWidth);
}

float PrintPreviewDocument::PixelsX(const QVariant& v) { return ScaleX(v, mScaleMode, U::kPixels); }
float PrintPreviewDocument::PixelsY(const QVariant& v) { return ScaleY(v, mScaleMode, U::kPixels); }
float PrintPreviewDocument::UnitsX(const QVariant& v) { return ScaleX(v, mScaleMode, mScaleMode); }
float PrintPreviewDocument::UnitsY(const QVariant& v) { return ScaleY(v, mScaleMode, mScaleMode); }

bool PrintPreviewDocument::PaintOnTarget(const std::function<void(QPainter&)>& draw) {
    return mTarget && mTarget->Paint(draw);
}

// ---- shapes ----

void PrintPreviewDocument::DrawRectangle(const QVariant& X, const QVariant& Y, const QVariant& Width,
                                         const QVariant& Height, const QVariant& Radius1, const QVariant& Radius2,
                                         qint32 ColorLine, qint32 ColorFill, qint32 FilledBox, bool IsMP) {
    (void)IsMP;  // accepted for the callers; a rectangle is the same on every kind of map
    if (ColorLine == -1) ColorLine = ForeColor();
    if (ColorFill == -1) ColorFill = ColorLine;
    ShapeSettings kept;
    const auto restore = qScopeGuard([&] { RestoreShapeSettings(kept); });
    UseShapeSettings(kept, {.foreColor = ColorLine, .fillColor = ColorFill, .fillStyle = static_cast<qint16>(FilledBox)});
    const double x = PixelsX(X), w = PixelsX(Width), y = PixelsY(Y), h = PixelsY(Height);
    const double r1 = PixelsX(Radius1), r2 = PixelsY(Radius2);
    const int left = U::WholePixel(x), top = U::WholePixel(y), right = U::WholePixel(x + w), bottom = U::WholePixel(y + h);
    const int cornerW = U::WholePixel(r1), cornerH = U::WholePixel(r2);
    const bool painted = PaintOnTarget([&](QPainter& p) {
        QPen pen = mTarget->CurrentPen();
        // The device's rectangle leaves out its right column and bottom row; an inside pen keeps
        // within them.
        QRectF box(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1));
        if (mTarget->DrawStyle == 6 && pen.style() != Qt::NoPen) {
            const double in = std::floor((pen.widthF() - 1) / 2);
            box.adjust(in, in, -in, -in);
        }
        p.setPen(pen);
        p.setBrush(mTarget->CurrentBrush());
        if (cornerW > 0 && cornerH > 0)
            p.drawRoundedRect(box, cornerW / 2.0, cornerH / 2.0, Qt::AbsoluteSize);
        else
            p.drawRect(box);
    });
    if (!painted) emit Error(1002, QStringLiteral("Error DrawRectangle"));
}

void PrintPreviewDocument::DrawLine(const QVariant& X1, const QVariant& Y1, const QVariant& X2, const QVariant& Y2,
                                    qint16 LineWidth, qint32 ColorLine, qint32 lineDrawStyle) {
    // LineWidth 0 or below keeps the current width and style.
    ShapeSettings use, kept;
    if (LineWidth > 0) {
        use.drawWidth = LineWidth;
        use.drawStyle = static_cast<qint16>(lineDrawStyle);
    }
    if (ColorLine != -1) use.foreColor = ColorLine;
    const auto restore = qScopeGuard([&] { RestoreShapeSettings(kept); });
    UseShapeSettings(kept, use);
    const double x1 = UnitsX(X1), y1 = UnitsY(Y1);
    const bool hasX2 = X2.isValid(), hasY2 = Y2.isValid();
    if (hasX2 != hasY2)
        throw AppError(Err::InvalidCall, QStringLiteral("Для конца линии нужны обе координаты, X2 и Y2"));
    if (!mTarget) return;
    if (!hasX2) {
        mTarget->Line(mTarget->CurrentX, mTarget->CurrentY, x1, y1);
    } else {
        mTarget->Line(x1, y1, UnitsX(X2), UnitsY(Y2));
    }
    // The position ends at the end point.
    mTarget->CurrentX = hasX2 ? UnitsX(X2) : x1;
    mTarget->CurrentY = hasX2 ? UnitsY(Y2) : y1;
}

QPolygon PrintPreviewDocument::PolyPoints(const QStringList& parts, bool tidy) {
    QPolygon points;
    for (QString part : parts) {
        if (tidy) part = part.replace(QStringLiteral("  "), QStringLiteral(" ")).trimmed();
        const QStringList pair = part.split(u' ');
        if (pair.size() < 2)
            throw AppError(Err::OutOfRange, QStringLiteral("В точке «%1» нет второй координаты").arg(part));
        points << QPoint(U::WholePixel(PixelsX(pair[0])), U::WholePixel(PixelsY(pair[1])));
    }
    return points;
}

void PrintPreviewDocument::DrawPolyline(const QString& PointsLine, qint16 LineWidth, qint32 ColorLine) {
    const QStringList parts = PointsLine.split(u',');
    if (parts.size() < 2) return;
    ShapeSettings use, kept;
    if (LineWidth > 0) use.drawWidth = LineWidth;
    if (ColorLine != -1) use.foreColor = ColorLine;
    const auto restore = qScopeGuard([&] { RestoreShapeSettings(kept); });
    UseShapeSettings(kept, use);
    const QPolygon points = PolyPoints(parts, false);
    const bool painted = PaintOnTarget([&](QPainter& p) {
        p.setPen(mTarget->CurrentPen());
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(points);
    });
    if (!painted) emit Error(1001, QStringLiteral("Error DrawPolyline"));
}

void PrintPreviewDocument::DrawPolygon(const QString& points, qint32 ColorLine, qint32 ColorFill,
                                       qint32 FilledStylePolygon, qint32 FillPolyMode) {
    const QStringList parts = points.split(u',');
    if (parts.size() < 2) return;
    if (ColorLine == -1) ColorLine = ForeColor();
    bool painted = true;
    {
        ShapeSettings kept;
        const auto restore = qScopeGuard([&] { RestoreShapeSettings(kept); });
        UseShapeSettings(kept, {.foreColor = ColorLine,
                                .fillColor = ColorFill == -1 ? ColorLine : ColorFill,
                                .fillStyle = static_cast<qint16>(FilledStylePolygon)});
        const QPolygon corners = PolyPoints(parts, true);
        mPolyFillMode = FillPolyMode;  // the mode stays for later polygons
        painted = PaintOnTarget([&](QPainter& p) {
            p.setPen(mTarget->CurrentPen());
            p.setBrush(mTarget->CurrentBrush());
            p.drawPolygon(corners, mPolyFillMode == 1 ? Qt::OddEvenFill : Qt::WindingFill);
        });
    }
    if (!painted) emit Error(1002, QStringLiteral("Error DrawPolygon"));
}

void PrintPreviewDocument::DrawArcOrEllipse(double cx, double cy, double radius, double aspect, float cStart,
                                            float cEnd, qint32 colour) {
    if (!mTarget) return;
    // The radius is the horizontal half-axis, or the vertical one when the aspect is above 1.
    double rx = mTarget->ToDotsX(radius), ry = rx * aspect;
    if (aspect > 1) {
        ry = mTarget->ToDotsX(radius);
        rx = ry / aspect;
    }
    const QPointF c(mTarget->ToDotsX(cx), mTarget->ToDotsY(cy));
    const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    mTarget->Paint([&](QPainter& p) {
        QPen pen = mTarget->CurrentPen();
        if (pen.style() != Qt::NoPen) pen.setColor(PrintPreviewSurfaces::ToColor(colour));
        p.setPen(pen);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (cStart == 0 && cEnd == 0) {
            p.setBrush(mTarget->CurrentBrush());
            p.drawEllipse(box);
            return;
        }
        // Angles in radians counter-clockwise from the right; a negative one also draws the
        // radius to its end of the arc, and two negative ones close a pie that is filled.
        const double a0 = std::abs(cStart), a1 = std::abs(cEnd);
        double sweep = a1 - a0;
        if (sweep <= 0) sweep += 2 * std::numbers::pi;
        const auto deg = [](double r) { return r * 180 / std::numbers::pi; };
        QPainterPath path;
        path.arcMoveTo(box, deg(a0));
        const QPointF arcStart = path.currentPosition();
        if (cStart < 0) {
            path = QPainterPath(c);
            path.lineTo(arcStart);
        }
        path.arcTo(box, deg(a0), deg(sweep));
        if (cEnd < 0) path.lineTo(c);
        if (cStart < 0 && cEnd < 0) {
            path.closeSubpath();
            p.setBrush(mTarget->CurrentBrush());
        } else {
            p.setBrush(Qt::NoBrush);
        }
        p.drawPath(path);
    });
}

void PrintPreviewDocument::DrawRound(qint32 ColorLine, qint32 ColorFill, qint32 cDrawStyle, qint32 cFillStyle,
                                     float cStart, float cEnd, const std::function<RoundShape()>& shape) {
    if (ColorLine == -1) ColorLine = ForeColor();
    if (ColorFill == -1) ColorFill = ColorLine;
    ShapeSettings kept;
    const auto restore = qScopeGuard([&] { RestoreShapeSettings(kept); });
    UseShapeSettings(kept, {.fillColor = ColorFill,
                            .fillStyle = static_cast<qint16>(cFillStyle),
                            .drawStyle = static_cast<qint16>(cDrawStyle)});
    const RoundShape r = shape();
    DrawArcOrEllipse(r.cx, r.cy, r.radius, r.aspect, cStart, cEnd, ColorLine);
}

void PrintPreviewDocument::DrawCircle(const QVariant& CenterX, const QVariant& CenterY, const QVariant& Radius,
                                      float cStart, float cEnd, qint32 ColorLine, qint32 ColorFill, qint32 cDrawStyle,
                                      qint32 cFillStyle) {
    DrawRound(ColorLine, ColorFill, cDrawStyle, cFillStyle, cStart, cEnd, [&] {
        return RoundShape{UnitsX(CenterX), UnitsY(CenterY), UnitsX(Radius), 1};
    });
}

void PrintPreviewDocument::DrawEllipse(const QVariant& Left, const QVariant& Top, const QVariant& Width,
                                       const QVariant& Height, float cStart, float cEnd, qint32 ColorLine,
                                       qint32 ColorFill, qint32 cDrawStyle, qint32 cFillStyle) {
    // The aspect and radius from the box as given (plain numbers).
    const double wide = PlainNumber(Width), high = PlainNumber(Height);
    if (wide == 0) throw AppError(Err::DivisionByZero, QStringLiteral("Деление на ноль: ширина эллипса равна нулю"));
    DrawRound(ColorLine, ColorFill, cDrawStyle, cFillStyle, cStart, cEnd, [&] {
        const double left = UnitsX(Left), w = UnitsX(Width), top = UnitsY(Top), h = UnitsY(Height);
        return RoundShape{left + w / 2, top + h / 2, std::max(wide, high) / 2, high / wide};
    });
}

// ---- pictures ----

void PrintPreviewDocument::DrawPicture(const QImage& NewPic, const QVariant& Left, const QVariant& Top,
                                       const QVariant& Width, const QVariant& Height, qint32 Opcode) {
    const auto perMetre = [](int dpm) { return dpm > 0 ? dpm : 3780; };  // 96 dpi when the image names none
    const double ownW = NewPic.width() * 100000.0 / perMetre(NewPic.dotsPerMeterX());
    const double ownH = NewPic.height() * 100000.0 / perMetre(NewPic.dotsPerMeterY());
    PaintPicture(ownW, ownH, Left, Top, Width, Height, [&](QPainter& p, const QRectF& box) {
        if (mTarget->IsPrinter()) {
            p.drawImage(box, ForPrinter(NewPic, Opcode));
        } else {
            p.setCompositionMode(RasterOperation(Opcode));
            p.drawImage(box, NewPic);
        }
    });
}

void PrintPreviewDocument::DrawPicture(const QPicture& NewPic, const QVariant& Left, const QVariant& Top,
                                       const QVariant& Width, const QVariant& Height, qint32 Opcode) {
    (void)Opcode;  // a metafile is drawn, not combined
    const QRect own = NewPic.boundingRect();
    const double ownW = own.width() * 2540.0 / std::max(1, NewPic.logicalDpiX());
    const double ownH = own.height() * 2540.0 / std::max(1, NewPic.logicalDpiY());
    PaintPicture(ownW, ownH, Left, Top, Width, Height, [&](QPainter& p, const QRectF& box) {
        if (own.isEmpty()) return;
        // A drawing plays back at its own resolution scaled to the device's.
        const double dpiX = double(NewPic.logicalDpiX()) / p.device()->logicalDpiX();
        const double dpiY = double(NewPic.logicalDpiY()) / p.device()->logicalDpiY();
        p.translate(box.topLeft());
        p.scale(box.width() / own.width() * dpiX, box.height() / own.height() * dpiY);
        p.translate(-own.topLeft());
        p.drawPicture(0, 0, NewPic);
    });
}

void PrintPreviewDocument::PaintPicture(double ownWidth, double ownHeight, const QVariant& Left, const QVariant& Top,
                                        const QVariant& Width, const QVariant& Height,
                                        const std::function<void(QPainter&, const QRectF&)>& paint) {
    const float x = UnitsX(Left), y = UnitsY(Top);
    // A size: "%" of the picture's own size (hundredths of a millimetre / 1000, taken as page
    // units), a length, or 0 for the own size.
    const auto size = [&](const QVariant& v, double own, bool horizontal) {
        float s = 0;
        if (v.typeId() == QMetaType::QString && v.toString().contains(u'%'))
            s = static_cast<float>(own / 1000 * U::LeadingNumber(v.toString().remove(u'%')) / 100);
        else
            s = horizontal ? UnitsX(v) : UnitsY(v);
        return s == 0 ? static_cast<float>(own / 1000) : s;
    };
    const float w = size(Width, ownWidth, true), h = size(Height, ownHeight, false);
    if (!mTarget) return;
    const QRectF box(mTarget->ToDotsX(x), mTarget->ToDotsY(y), mTarget->ToDotsX(w), mTarget->ToDotsY(h));
    mTarget->Paint([&](QPainter& p) { paint(p, box); });
    mBoxPicture[0] = x;
    mBoxPicture[1] = y;
    mBoxPicture[2] = x + w;
    mBoxPicture[3] = y + h;
}
