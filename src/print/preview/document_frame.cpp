// The sheet frame of a drawing sheet: outer frame, title box, inner frame, the legend of
// conventional signs stacked upwards from the inner frame's foot, its heading and the scale
// caption above it; the free drawing area comes back to the caller.
//
// The frame's own rectangles are drawn in device pixels with a pen of the whole part of 0.2 mm
// in pixels plus one; everything else goes through the document's text boxes and shapes in
// ScaleMode units. The geodetic signs are drawn by the map renderer in a sheet session opened on
// the same painter.

#include <QScopeGuard>
#include <cmath>

#include "common/numbers.h"
#include "print/conventional_sign.h"
#include "print/preview/document.h"
#include "print/preview/units.h"
#include "render/labels.h"
#include "render/polapi.h"

namespace U = PrintPreviewUnits;

namespace {

constexpr float kSide = 0.3f;        // side and bottom margin of the legend
constexpr float kSignColumn = 1.5f;  // width of the sign column
constexpr float kGap = 0.3f;         // between the sign column and the text column
constexpr float kRowGap = 0.1f;      // between legend rows
const QString kHeading = QStringLiteral("  Условные обозначения:");

bool Compact(quint8 kind) { return kind == 40 || kind == 41; }


}  // namespace

void PrintPreviewDocument::DrawRamka(qint32& X1, qint32& Y1, qint32& X2, qint32& Y2, QString& strTitle,
                                     const QString& strMashtab, const OrderedCollection<std::shared_ptr<tavUZ>>& collUZ) {
    if (!mTarget) throw AppError(Err::ObjectNotSet, QStringLiteral("Документ просмотра не начат"));
    const bool compact = Compact(PolAPI::state().bytChertegKind);
    const qint32 keptFore = ForeColor();
    const qint16 keptFillStyle = FillStyle();
    QPainter* session = nullptr;  // the painter of the renderer's session
    bool styled = false;          // a ceasing designation's italic and underline are on
    // Whatever happens, the document is left as a finished frame leaves it.
    const auto restore = qScopeGuard([&] {
        if (session) {
            PolAPI::FreeGdip();
            mTarget->Release();
        }
        if (styled) {
            setFontItalic(false);
            setFontUnderline(false);
        }
        setFontSize(12);
        setFontBold(false);
        setFillColor(0xFFFFFF);
        setForeColor(keptFore);
        setFillStyle(keptFillStyle);
    });
    setFillStyle(1);
    setForeColor(0);
    const qint32 d = compact ? 0 : U::WholePixel(ScaleX(1, U::kMillimetres, U::kPixels));
    // The frame pen: the whole part of 0.2 mm in device pixels, plus one.
    const double pixelsPerMm = mTarget->DpiY() / 25.4;
    const qint32 framePen = static_cast<qint32>(Servis::TruncateDigits(0.2 * pixelsPerMm, 0)) + 1;
    const qint16 frameStyle = mDrawStyle;
    const auto frame = [&](qint32 left, qint32 top, qint32 right, qint32 bottom) {
        mTarget->Paint([&](QPainter& p) {
            QPen pen = mTarget->CurrentPen();
            pen.setColor(Qt::black);
            pen.setWidth(framePen);
            pen.setStyle(frameStyle == 5 ? Qt::NoPen : pen.style());
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1)));
        });
    };
    frame(X1, Y1, X2, Y2);

    setFillStyle(0);
    setFillColor(0xFFFFFF);
    setFontSize(15);
    if (compact) setFontSize(13);
    else setFontBold(true);
    const qint32 L = X1 + d, T = Y1 + d, R = X2 - d;
    const float E = ScaleX(R - L, U::kPixels, mScaleMode);
    strTitle = FitText(strTitle, E, QString());
    const qint32 H = U::WholePixel(ScaleY(TextHeight(strTitle), mScaleMode, U::kPixels) + 2 * d);
    const float left = ScaleX(L, U::kPixels, mScaleMode);
    TextBox(strTitle, left, ScaleY(T, U::kPixels, mScaleMode), E, ScaleY(H, U::kPixels, mScaleMode), 6, true, false);
    setFillStyle(1);
    frame(L, T, R, T + H);
    if (!compact) frame(L, T + H + d, R, Y2 - d);
    setFontSize(12);
    setFontBold(false);

    // The legend, from its last sign upwards.
    const float N = left + kSide;
    const float textLeft = N + kSignColumn + kGap;
    const float Wt = E - (2 * kSide + kSignColumn + kGap);
    float B = ScaleY(Y2 - d, U::kPixels, mScaleMode) - kSide;
    if (QPainter* painter = mTarget->Hold()) {
        PolAPI::InitGdip(*painter, 0);
        session = painter;
        // The session clips to the map's view; the legend lies on the sheet whatever the view.
        painter->setClipping(false);
    }
    for (qsizetype k = collUZ.Count(); k >= 1; --k) {
        const tavUZ& sign = *collUZ.Item(k);
        const bool wide = sign.bytType == tavUZ::kDesignation && TextWidth(sign.strTitleText) > kSignColumn;
        const QString row = wide ? FitText(sign.strTitleText + u' ' + sign.TextToCherteg(), Wt + kSignColumn + kGap,
                                           QString())
                                 : FitText(sign.TextToCherteg(), Wt, QString());
        const float h = TextHeight(row);
        const float y = B - h;
        const float m = y + TextHeight(QStringLiteral("Hg")) / 2;
        if (!wide) TextBox(row, textLeft, y, Wt, h, 4, false, false);
        switch (sign.bytType) {
        case tavUZ::kPoint: {
            const float r = sign.PointRadiusSM();
            DrawCircle(N + kSignColumn - r, m, r, 0, 0, sign.lngOutsideColor, sign.lngInsideColor, 0, 0);
            break;
        }
        case tavUZ::kLine:
            DrawLine(N, m, N + kSignColumn, m, 1, sign.lngOutsideColor, sign.lineDrawStyle);
            break;
        case tavUZ::kArea:
            DrawRectangle(N, m - h / 2, kSignColumn, h, 0, 0, sign.lngOutsideColor, sign.lngInsideColor, 0);
            break;
        case tavUZ::kDesignation: {
            if (sign.IsTextOld) {
                styled = true;
                setFontItalic(true);
                setFontUnderline(true);
            }
            if (wide)
                TextBox(row, N, y, Wt + kSignColumn + kGap, h, 4, false, false);
            else
                TextBox(sign.strTitleText, N, y, kSignColumn, h, 5, false, false);
            if (sign.IsTextOld) {
                setFontItalic(false);
                setFontUnderline(false);
                styled = false;
            }
            break;
        }
        case tavUZ::kGeodetic: DrawGeodeticSign(session, sign, N, m); break;
        default: break;
        }
        B = y - kRowGap;
    }
    if (session) {
        session = nullptr;
        PolAPI::FreeGdip();
        mTarget->Release();
    }

    const float t = TextHeight(kHeading);
    TextBox(kHeading, textLeft, B - t, Wt, t, 4, false, false);
    B = B - t - kRowGap;
    const float s = TextHeight(strMashtab);
    const float ys = B - s;
    TextBox(strMashtab, N, ys, E, s, 6, false, false);
    if (compact) {
        // The caption's frame takes the first sign's colour; black without signs.
        const qint32 colour = collUZ.Count() > 0 ? collUZ.Item(1)->lngOutsideColor : 0;
        DrawRectangle(N - kSide, ys, E, s, 0, 0, colour, -1, 1);
    }
    X1 = L;
    X2 = R;
    Y1 = T + H + d;
    Y2 = U::WholePixel(ScaleY(ys, mScaleMode, U::kPixels));
}

void PrintPreviewDocument::DrawGeodeticSign(QPainter* session, const tavUZ& sign, float N, float m) {
    const float right = N + kSignColumn;
    switch (sign.intKind) {
    case 10000:
        DrawLine(N, m, right, m, static_cast<qint16>(U::WholePixel(ScaleY(sign.LineWidthSM(), mScaleMode, U::kPixels))),
                 sign.lngOutsideColor, sign.lineDrawStyle);
        break;
    case 10100:
    case 10200:
    case 10300:
    case 10400: {
        if (!session) return;  // no page to draw on
        QPainter* painter = session;
        const qint32 row = U::WholePixel(ScaleY(m, mScaleMode, U::kPixels));
        if (sign.intKind == 10100)
            PolAPI::DrawLineLabel(*painter, nullptr, nullptr, row, U::WholePixel(ScaleX(N, mScaleMode, U::kPixels)), row,
                                  U::WholePixel(ScaleX(right, mScaleMode, U::kPixels)), QString());
        else
            PolAPI::DrawTochka(*painter, nullptr, sign.intKind, row, U::WholePixel(ScaleX(right, mScaleMode, U::kPixels)),
                               false);
        break;
    }
    default: break;
    }
}
