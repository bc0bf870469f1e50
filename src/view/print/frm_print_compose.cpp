// The print form's composition of a sheet (frm_print.h): page geometry, device resolution, the
// registry query of zones, the contours in their passes, frame, title, scale and legend, and the
// printer run.

#include <QDataStream>
#include <QDir>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cad/sheet_fit.h"
#include "cad/tav_cad.h"
#include "common/numbers.h"
#include "common/predicates.h"
#include "common/project_state.h"
#include "common/settings_globals.h"
#include "common/state.h"
#include "controls/preview/print_preview.h"
#include "geometry/coords/coordinates_convert.h"
#include "geometry/step_values.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/print/print_object.h"
#include "model/print/print_view.h"
#include "online/rosreestr.h"
#include "print/conventional_sign.h"
#include "print/print_view_sink.h"
#include "render/polapi.h"
#include "render/polygons_draw.h"
#include "view/print/frm_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <limits>

namespace {

constexpr qint32 kCm = 7, kMm = 6, kPx = 3;

double Px(PrintPreviewDocument& doc, double value, qint32 from, bool horizontal) {
    return horizontal ? doc.ScaleX(value, from, kPx) : doc.ScaleY(value, from, kPx);
}

// The contours, in their order, whose extents come near the page under the current transform:
// every contour the renderer's own test of the page (tavPolygon::isPolVisible) lets through, and
// a few more within a millimetre of paper of the page's edges. Extents that are not numbers are
// kept, as that test keeps them.
PolygonList ContoursNearPage(const PolygonList& contours) {
    const auto& v = Servis::view();
    const double k = v.ViewScale;
    if (!(k > 0) || !std::isfinite(k)) return contours;
    const double top = v.ViewWorldX0 + k * v.ViewScreenY0;
    const double bottom = v.ViewWorldX0 - k * (v.ViewHeight - v.ViewScreenY0);
    const double left = v.ViewWorldY0 - k * v.ViewScreenX0;
    const double right = v.ViewWorldY0 + k * (v.ViewWidth - v.ViewScreenX0);
    const double margin = k + 1e-9 * (std::abs(v.ViewWorldX0) + std::abs(v.ViewWorldY0));
    PolygonList near;
    near.Reserve(contours.Count());
    for (const auto& c : contours) {
        if (c && (c->minX > top + margin || c->maxX < bottom - margin || c->minY > right + margin ||
                  c->maxY < left - margin))
            continue;
        near.Add(c);
    }
    return near;
}

// The frame routine's own lines within the free area it leaves on a field: the outer frame, the
// title's box and the drawing's frame (a compact frame has none), drawn as the routine draws
// them (black, in the document's line style, a pen of the whole part of 0.2 mm in device pixels
// plus one, aliased), clipped to the area. The free area starts a millimetre of the routine
// inside the field and below the title's box.
void FrameLinesWithin(PrintPreviewDocument& doc, QPainter& p, const QRect& field, const QRect& area) {
    const auto* target = doc.Target();
    if (!target) return;
    const bool compact = PolAPI::state().bytChertegKind == 40 || PolAPI::state().bytChertegKind == 41;
    const qint32 d = area.left() - field.left();
    const qint32 L = area.left(), R = area.right() + 1, T = field.top() + d;
    const qint32 framePen = static_cast<qint32>(Servis::TruncateDigits(0.2 * target->DpiY() / 25.4, 0)) + 1;
    QPen pen = target->CurrentPen();
    pen.setColor(Qt::black);
    pen.setWidth(framePen);
    pen.setStyle(doc.DrawStyle() == 5 ? Qt::NoPen : pen.style());
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(area);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto frame = [&](qint32 left, qint32 top, qint32 right, qint32 bottom) {
        p.drawRect(QRect(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1)));
    };
    frame(field.left(), field.top(), field.right() + 1, field.bottom() + 1);
    frame(L, T, R, area.top() - d);
    if (!compact) frame(L, area.top(), R, field.bottom() + 1 - d);
    p.restore();
}

// The page outside the area, in up to four bands: above, below, left and right of it.
QList<QRect> BandsAround(const QRect& page, const QRect& area) {
    const QList<QRect> bands{QRect(QPoint(page.left(), page.top()), QPoint(page.right(), area.top() - 1)),
                             QRect(QPoint(page.left(), area.bottom() + 1), QPoint(page.right(), page.bottom())),
                             QRect(QPoint(page.left(), area.top()), QPoint(area.left() - 1, area.bottom())),
                             QRect(QPoint(area.right() + 1, area.top()), QPoint(page.right(), area.bottom()))};
    QList<QRect> kept;
    for (const QRect& b : bands)
        if (b.isValid()) kept << b;
    return kept;
}

// Rows of the area alike in both images.
bool SameWithin(const QImage& a, const QImage& b, const QRect& area) {
    const qsizetype offset = qsizetype(area.left()) * 4, bytes = qsizetype(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        if (std::memcmp(a.constScanLine(y) + offset, b.constScanLine(y) + offset, size_t(bytes)) != 0) return false;
    return true;
}

// A page kept with its frame's bands: A3 at the preview's resolution at most, bands of 4 MB.
constexpr qsizetype kFramePageBytes = 8 << 20, kFrameBandBytes = 4 << 20;

}  // namespace

void frmPrint::SetPageSize() {
    auto& doc = tavPP->Document();
    auto& v = Servis::view();
    v.ViewWidth = doc.PageWidth() * 10;
    v.ViewHeight = doc.PageHeight() * 10;
    SetPixelsPerMM();
    CenterView();
    CreateVirtualPrinterDC();
}

void frmPrint::SetPixelsPerMM() {
    auto& doc = tavPP->Document();
    auto& v = Servis::view();
    double x = doc.ScaleX(1, kMm, kPx);
    double y = doc.ScaleY(1, kMm, kPx);
    // Before the control has a drawing target it measures nothing: the preview's resolution.
    if (x <= 0 || y <= 0) x = y = 96.0 / 25.4;
    v.dblPixelsPerMMX = x;
    v.dblPixelsPerMMY = y;
    const bool cherteg = PolAPI::state().blnCherteg;
    const double mm = cherteg ? (Servis::IsTP() ? 0.5 : 0.75) : 0.4;
    PolAPI::state().lngTochkaRadius = Servis::RoundPixel(y * mm);
}

void frmPrint::InstallSheetState() {
    auto& s = PolAPI::state();
    auto& pr = Servis::project();
    if (!pr.objPrintView) pr.objPrintView = std::make_shared<tavPrintView>();
    if (!sink_ || &sink_->View() != pr.objPrintView.get()) sink_ = std::make_unique<tavPrintViewSink>(pr.objPrintView);
    if (!pr.objPrintSetting) pr.objPrintSetting = std::make_shared<tavPrintSetting>();
    s.printSetting = pr.objPrintSetting;
    s.printView = sink_.get();
    const quint8 kind = pr.bytDrawingKind;
    s.bytChertegKind = kind;
    s.sheetBeforeContours = nullptr;
    s.directionFrom = nullptr;
    if (!s.blnCherteg) return;
    const auto& rules = PrintSheet::sheetRules();
    // Asked again with the drawing's contours: the parts sign.
    if (!sheetGathered_) docPartOfSheet_ = -1;
    if (rules.installSheetHooks) rules.installSheetHooks(kind, sheetGathered_);
    sheetGathered_ = true;
    if (tavCAD::IsShemaGeoKind()) {
        if (rules.drawIshPunkty) {
            auto draw = rules.drawIshPunkty;
            // Once a sheet: with the points and labels of the last pass.
            s.sheetBeforeContours = [draw](QPainter& painter, qint32 pass) {
                if (pass == 3) draw(painter);
            };
        }
        if (rules.nearestDocPoint) {
            auto nearest = rules.nearestDocPoint;
            s.directionFrom = [nearest](const tavTochka& point) { return nearest(point, 1001); };
        }
    }
}

void frmPrint::ClearSheetState() {
    auto& s = PolAPI::state();
    s.blnCherteg = false;
    s.printView = nullptr;
    s.sheetBeforeContours = nullptr;
    s.directionFrom = nullptr;
    s.basisPointKind = nullptr;
    s.sheetContours.Clear();
    sheetGathered_ = false;
    docPartOfSheet_ = -1;
    sink_.reset();
}

void frmPrint::QueryZones() {
    auto& doc = tavPP->Document();
    const double left = (doc.MarginLeft() + 0.1) * 10, top = (doc.MarginTop() + 1.2) * 10;
    const double right = (doc.PageWidth() - doc.MarginRight() - 0.1) * 10;
    const double bottom = (doc.PageHeight() - doc.MarginBottom() - 6) * 10;
    const auto& g = Servis::settings();
    auto& zones = printSheetZones();
    auto& client = online::rosreestr();
    const auto ask = [&](qint32 feature, bool& flag) {
        qint32 errors = 0;
        OrderedCollection<QString> numbers;
        QString polygon, text;
        if (client.GetKNfromCoordinates(left, top, feature, errors, numbers, right, bottom, nullptr, 0, false, polygon,
                                        text, true))
            flag = !text.isEmpty();
    };
    if (g.blnPKKzones) ask(10, zones.blnZonesInSheet);
    if (g.blnPKKzonesTerr) ask(6, zones.blnZonesTerrInSheet);
}

QRect frmPrint::FieldRect(double offX, double offY) {
    auto& doc = tavPP->Document();
    const qint32 pageW = Servis::RoundPixel(Px(doc, doc.PageWidth(), kCm, true));
    const qint32 pageH = Servis::RoundPixel(Px(doc, doc.PageHeight(), kCm, false));
    const qint32 left = Servis::RoundPixel(Px(doc, doc.MarginLeft() - offX, kCm, true));
    const qint32 top = Servis::RoundPixel(Px(doc, doc.MarginTop() - offY, kCm, false));
    const qint32 right = pageW - Servis::RoundPixel(Px(doc, doc.MarginRight() + offX, kCm, true));
    const qint32 bottom = pageH - Servis::RoundPixel(Px(doc, doc.MarginBottom() + offY, kCm, false));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString frmPrint::FrameKey(const QRect& field, const QString& title, const QString& scaleText,
                           const OrderedCollection<std::shared_ptr<tavUZ>>& signs) {
    auto& doc = tavPP->Document();
    const auto* target = doc.Target();
    const qint32 mode = doc.ScaleMode();
    QStringList parts{QString::number(field.left()), QString::number(field.top()), QString::number(field.right()),
                      QString::number(field.bottom()), title, scaleText,
                      QString::number(PolAPI::state().bytChertegKind),
                      // the document's font and its units on its target
                      doc.FontName(), QString::number(doc.FontSize()), QString::number(doc.FontBold()),
                      QString::number(doc.FontItalic()), QString::number(doc.FontUnderline()),
                      QString::number(doc.FontStrikeThru()), QString::number(doc.FontCharSet()),
                      QString::number(quintptr(target)), QString::number(target ? target->DpiX() : 0, 'g', 17),
                      QString::number(target ? target->DpiY() : 0, 'g', 17), QString::number(mode),
                      QString::number(doc.ScaleX(1, mode, kPx), 'g', 9), QString::number(doc.ScaleY(1, mode, kPx), 'g', 9),
                      // the position it starts from (it leaves one of its own)
                      QString::number(target ? target->CurrentX : 0, 'g', 17),
                      QString::number(target ? target->CurrentY : 0, 'g', 17)};
    for (const auto& sign : signs)
        parts << QString::number(sign->bytType) << sign->strTitleText << sign->TextToCherteg();
    return parts.join(QChar(0x1F));
}

QRect frmPrint::FrameArea(const QRect& field, const QString& title, const QString& scaleText,
                          const OrderedCollection<std::shared_ptr<tavUZ>>& signs, bool reuse) {
    auto& doc = tavPP->Document();
    const QString key = doc.Target() ? FrameKey(field, title, scaleText, signs) : QString();
    if (reuse && !key.isEmpty()) {
        for (qsizetype i = 0; i < frameAreas_.size(); ++i) {
            if (frameAreas_[i].first != key) continue;
            const FrameMeasure found = frameAreas_[i].second;
            frameAreas_.move(i, frameAreas_.size() - 1);  // the last used kept longest
            LeaveAsFrameRoutine(signs, found.currentX, found.currentY, nullptr);
            return found.area;
        }
    }
    qint32 x1 = field.left(), y1 = field.top(), x2 = field.right() + 1, y2 = field.bottom() + 1;
    QString t = title;
    ++framesDrawn;
    doc.DrawRamka(x1, y1, x2, y2, t, scaleText, signs);
    const QRect area = x2 > x1 && y2 > y1 ? QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)) : QRect();
    if (!key.isEmpty()) {
        frameAreas_.removeIf([&](const auto& known) { return known.first == key; });
        if (frameAreas_.size() >= 16) frameAreas_.removeFirst();
        frameAreas_.append({key, FrameMeasure{area, doc.Target()->CurrentX, doc.Target()->CurrentY}});
    }
    return area;
}

void frmPrint::LeaveAsFrameRoutine(const OrderedCollection<std::shared_ptr<tavUZ>>& signs, double currentX,
                                   double currentY, QPainter* session) {
    auto& doc = tavPP->Document();
    doc.Target()->CurrentX = currentX;
    doc.Target()->CurrentY = currentY;
    doc.setFontSize(12);
    doc.setFontBold(false);
    doc.setFillColor(0xFFFFFF);
    for (const auto& sign : signs) {
        if (sign->bytType != tavUZ::kDesignation || !sign->IsTextOld) continue;
        doc.setFontItalic(false);
        doc.setFontUnderline(false);
        break;
    }
    if (session) {
        // The legend's session of the renderer, opened and closed as the routine does.
        PolAPI::InitGdip(*session, 0);
        PolAPI::FreeGdip();
    }
    auto& s = PolAPI::state();
    if (s.blnCherteg) {
        s.blnLegendNewGran = s.blnLegendOldGran = s.blnLegendKvartal = false;
        s.legendGeodetic = {};
    }
}

QByteArray frmPrint::FramePixelsKey(const QRect& field, const QRect& inner, QSize pageSize, const QString& title,
                                    const QString& scaleText, const OrderedCollection<std::shared_ptr<tavUZ>>& signs) {
    auto& doc = tavPP->Document();
    const auto* target = doc.Target();
    if (!target || doc.SendToPrinter() || !inner.isValid()) return QByteArray();
    const QImage& page = doc.PagePicture();
    // The mask whitens the page's size: the image is that size.
    if (page.size() != pageSize || page.sizeInBytes() > kFramePageBytes || page.format() != QImage::Format_RGB32)
        return QByteArray();
    for (const auto& sign : signs)
        if (sign->bytType == tavUZ::kGeodetic && sign->intKind != 10000) return QByteArray();  // the renderer's
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // What the free area depends on, the area, the page, and what the routine draws with: every
    // stored property of the document, the target's pen, fill and font, the signs' samples.
    out << FrameKey(field, title, scaleText, signs) << inner << page.size();
    PrintPreviewDocument::PropertyBag bag;
    doc.WriteProperties(bag);
    for (const auto& [name, value] : bag) out << name << value;
    out << target->DrawWidth << target->DrawStyle << target->DrawMode << target->FillStyle << target->FillColor
        << target->ForeColor << target->FontTransparent << target->Font.key();
    for (const auto& sign : signs)
        out << sign->intKind << sign->lngOutsideColor << sign->lngInsideColor << sign->lineDrawStyle
            << sign->PointRadiusSM() << sign->LineWidthSM() << sign->IsTextOld;
    return key;
}

void frmPrint::DrawSheetFrame(QPainter& painter, const QRect& field, const QRect& inner, QSize pageSize,
                              const QString& title, const QString& scaleText,
                              const OrderedCollection<std::shared_ptr<tavUZ>>& signs) {
    auto& doc = tavPP->Document();
    const QByteArray key = FramePixelsKey(field, inner, pageSize, title, scaleText, signs);
    if (!key.isEmpty() && framePixels_ && framePixels_->key == key) {
        ++framesKept;
        painter.save();
        painter.setClipping(false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const auto& [at, band] : framePixels_->bands) painter.drawImage(at, band);
        painter.restore();
        FrameLinesWithin(doc, painter, field, inner);
        LeaveAsFrameRoutine(signs, framePixels_->currentX, framePixels_->currentY, &painter);
        return;
    }
    if (inner.isValid()) PolAPI::MaskOutsideRect(painter, pageSize.width(), pageSize.height(), inner);
    // The page before the frame, to tell what the routine draws within the free area.
    const QImage before = key.isEmpty() ? QImage() : doc.PagePicture().copy();
    qint32 x1 = field.left(), y1 = field.top(), x2 = field.right() + 1, y2 = field.bottom() + 1;
    QString t = title;
    ++framesDrawn;
    doc.DrawRamka(x1, y1, x2, y2, t, scaleText, signs);
    if (key.isEmpty()) return;
    framePixels_.reset();
    // Kept only when the routine drew nothing within the area but its own lines, which a page
    // composed again gets drawn again over its contours.
    const QImage& page = doc.PagePicture();
    QImage lines = before;
    {
        QPainter p(&lines);
        FrameLinesWithin(doc, p, field, inner);
    }
    if (!SameWithin(lines, page, inner)) return;
    FramePixels kept{key, {}, doc.Target()->CurrentX, doc.Target()->CurrentY};
    qsizetype bytes = 0;
    for (const QRect& band : BandsAround(page.rect(), inner)) {
        kept.bands.append({band.topLeft(), page.copy(band)});
        bytes += kept.bands.last().second.sizeInBytes();
    }
    if (bytes <= kFrameBandBytes) framePixels_ = std::move(kept);
}

QRect frmPrint::DrawingField(const QRect& field, const QString& title, const QString& scaleText,
                             const OrderedCollection<std::shared_ptr<tavUZ>>& signs, bool legendFlagsClear) {
    auto& doc = tavPP->Document();
    if (field.width() <= 0 || field.height() <= 0) return QRect();
    if (doc.SendToPrinter()) {
        // The printer draws its frame once: the field is the last preview's, in centimetres.
        if (lastFieldCm_.isEmpty()) return field;
        const double ox = marginLeftPrinter, oy = marginTopPrinter;
        return QRect(QPoint(Servis::RoundPixel(Px(doc, lastFieldCm_.left() - ox, kCm, true)),
                            Servis::RoundPixel(Px(doc, lastFieldCm_.top() - oy, kCm, false))),
                     QPoint(Servis::RoundPixel(Px(doc, lastFieldCm_.right() - ox, kCm, true)) - 1,
                            Servis::RoundPixel(Px(doc, lastFieldCm_.bottom() - oy, kCm, false)) - 1));
    }
    // On the preview page the frame drawn here is whitened and drawn again after the contours, but
    // for what it draws below the field the legend of the passes leaves (which the contours do
    // not cover). With the legend flags clear that legend has these signs and more (those of the
    // sides and blocks the passes draw): its field lies within this one, and a frame measured
    // before need not be drawn.
    const QRect area = FrameArea(field, title, scaleText, signs, legendFlagsClear);
    if (area.isNull()) return QRect();
    lastFieldCm_ = FieldCm(area);
    return area;
}

QRectF frmPrint::FieldCm(const QRect& area) {
    auto& doc = tavPP->Document();
    return QRectF(QPointF(doc.ScaleX(area.left(), kPx, kCm), doc.ScaleY(area.top(), kPx, kCm)),
                  QPointF(doc.ScaleX(area.right() + 1, kPx, kCm), doc.ScaleY(area.bottom() + 1, kPx, kCm)));
}

void frmPrint::DrawContours(QPainter& painter, const QRect& clip) {
    auto& s = PolAPI::state();
    auto& pr = Servis::project();
    const std::function<void(QPainter&, bool, bool, qint32)> draw =
        drawPolygonsHook ? drawPolygonsHook : std::function<void(QPainter&, bool, bool, qint32)>(&PolAPI::DrawPolygons);
    painter.save();
    if (!clip.isNull()) painter.setClipRect(clip);
    const auto restore = qScopeGuard([&] { painter.restore(); });
    // Each pass walks the drawing's contours near the page only, not the whole drawing: the
    // renderer still tests every one it is given.
    const bool sheet = s.blnCherteg;
    const PolygonList whole = sheet ? s.sheetContours : PolygonList();
    if (sheet) s.sheetContours = ContoursNearPage(whole);
    const auto putBack = qScopeGuard([&] {
        if (sheet) s.sheetContours = whole;
    });
    // The passes place each contour once.
    const PolAPI::KeepScreenPoints keep;
    draw(painter, true, blnShowAll, 1);
    draw(painter, true, blnShowAll, 2);
    const quint8 kind = pr.bytDrawingKind;
    const auto& rules = PrintSheet::sheetRules();
    if ((Servis::IsMP() || Servis::IsTP()) && rules.isOboznFullKind && rules.isOboznFullKind(kind)) {
        s.bytChertegKind = pr.bytDrawingKind = 0;
        const auto back = qScopeGuard([&] { s.bytChertegKind = pr.bytDrawingKind = kind; });
        draw(painter, true, blnShowAll, 2);
    }
    draw(painter, true, blnShowAll, 3);
    if (s.blnCherteg && sink_) sink_->DrawUserObjects(painter, 0);
}

void frmPrint::CreateDoc(bool blnZapros, bool blnPodlogka) {
    if (blnLoading) return;
    ++compositions;
    auto& doc = tavPP->Document();
    const bool printer = doc.SendToPrinter();
    bool ended = false;
    try {
        doc.StartDoc();
        // Whatever happens from here, the document is ended: a print job abandoned, a preview
        // page kept as far as it was drawn.
        const auto end = qScopeGuard([&] {
            if (ended) return;
            try {
                if (doc.SendToPrinter()) doc.AbandonDoc();
                else doc.EndDoc();
            } catch (const std::exception&) {
            }
        });
        if (!printer && blnZapros && chkPKK->isChecked() && PolAPI::state().blnCherteg &&
            tavCoordinatesConvert::CheckWGSParams(false, false))
            QueryZones();
        if (blnPodlogka) {
            // The basemaps redrawn into the virtual page at the preview's resolution.
            SetPixelsPerMM();
            DrawPodlogka(hdcVirtual, blnZapros);
        }
        Compose();
        ended = true;
        doc.EndDoc();
        if (PolAPI::state().blnCherteg) Servis::project().boolSaveZapros = true;
    } catch (const AppError& e) {
        // The engineer cancelled the printer's file dialog: nothing printed, nothing to tell.
        if (e.number() != Err::Cancel) Report("CreateDoc", e);
    } catch (const std::exception& e) {
        Report("CreateDoc", e);
    }
}

void frmPrint::Compose() {
    composing_ = true;
    const auto composed = qScopeGuard([&] { composing_ = false; });
    auto& doc = tavPP->Document();
    auto& v = Servis::view();
    auto& s = PolAPI::state();
    const bool printer = doc.SendToPrinter();
    InstallSheetState();
    SetPixelsPerMM();
    if (auto* view = Servis::project().objPrintView.get()) view->DeleteAllPrintObjects();
    const QPointF m = PrintSheet::printers().MarginsPrinter(doc);
    marginLeftPrinter = m.x();
    marginTopPrinter = m.y();
    double offX = 0, offY = 0;
    if (printer) {
        offX = marginLeftPrinter;
        offY = marginTopPrinter;
    } else {
        pxPerCmX = doc.ScaleX(1, kCm, kPx);
        pxPerCmY = doc.ScaleY(1, kCm, kPx);
        s.dblDashUnit = v.dblPixelsPerMMY;
    }
    const QRect field = FieldRect(offX, offY);
    const qint32 pageW = Servis::RoundPixel(Px(doc, doc.PageWidth(), kCm, true));
    const qint32 pageH = Servis::RoundPixel(Px(doc, doc.PageHeight(), kCm, false));
    const bool cherteg = s.blnCherteg;
    QString title, scaleText;
    QRect clip = field;
    // The building signs of the legend are those of the contours this composition draws: the
    // passes add them (a contour gathering kept from an earlier composition adds none).
    auto& buildingSigns = Servis::project().collPrintUZ;
    const bool buildingsDrawn = !buildingSigns.isEmpty();
    buildingSigns.Clear();
    if (cherteg) {
        scaleText = QStringLiteral("Масштаб 1:") + Servis::NumText(v.ViewScale * 1000);
        title = ChertegTitle();
        const bool flagsClear = !s.blnLegendNewGran && !s.blnLegendOldGran && !s.blnLegendKvartal &&
                                !s.legendGeodetic.any() && !buildingsDrawn;
        clip = field.isValid() ? DrawingField(field, title, scaleText, CollectUZ(), flagsClear) : QRect();
    }

    QPainter* painter = doc.Target() ? doc.Target()->Hold() : nullptr;
    if (!painter) throw AppError(Err::ObjectNotSet, QStringLiteral("Нет страницы для рисования"));
    const auto release = qScopeGuard([&] { doc.Target()->Release(); });
    TransferVirtualPage(*painter, offX, offY);
    if (clip.isValid()) {
        // The screen reference moves by the printer's offset for the contours and world objects.
        v.ViewScreenX0 -= offX * 10;
        v.ViewScreenY0 -= offY * 10;
        const auto back = qScopeGuard([&] {
            v.ViewScreenX0 += offX * 10;
            v.ViewScreenY0 += offY * 10;
        });
        DrawContours(*painter, clip);
    }
    if (!cherteg) {
        if (field.isValid()) PolAPI::MaskOutsideRect(*painter, pageW, pageH, field);
        else painter->fillRect(QRect(0, 0, pageW, pageH), Qt::white);
    }
    doc.setFillStyle(0);
    doc.setFillColor(0xFFFFFF);
    if (cherteg && field.isValid()) {
        const auto signs = CollectUZ();
        QRect inner = clip;
        if (!printer) {
            // The field of the final legend: what the frame draws inside it is its own opaque
            // lines, which the frame drawn after the mask draws again.
            inner = FrameArea(field, title, scaleText, signs, true);
            if (inner.isValid()) lastFieldCm_ = FieldCm(inner);
        }
        if (!inner.isValid()) painter->fillRect(QRect(0, 0, pageW, pageH), Qt::white);
        DrawSheetFrame(*painter, field, inner, QSize(pageW, pageH), title, scaleText, signs);
        if (sink_) sink_->DrawUserObjects(*painter, static_cast<quint8>(doc.GetPage()));
        if (!printer) CheckBasisPoints(inner, title);
    } else if (cherteg) {
        painter->fillRect(QRect(0, 0, pageW, pageH), Qt::white);
    } else if (field.isValid()) {
        const QString label = QStringLiteral(" M 1:") + Servis::NumText(v.ViewScale * 1000);
        const float h = doc.TextHeight(label);
        doc.TextBox(label, doc.MarginLeft() - offX, doc.PageHeight() - doc.MarginBottom() - h - offY,
                    1.1f * doc.TextWidth(label), 0, 0, true);
    }
    if (!printer && !(cherteg && field.isValid())) CheckBasisPoints(QRect(), title);
    if (!printer) PrintSheet::printers().DrawBorderPrinter(doc);
    PolAPI::AfterDrawPolygons(*painter);
}

void frmPrint::CheckBasisPoints(const QRect& field, const QString& title) {
    QString text;
    const auto& rules = PrintSheet::sheetRules();
    const auto* view = Servis::project().objPrintView.get();
    if (field.isValid() && tavCAD::IsShemaGeoKind() && rules.basisPointsPlaced && view) {
        const auto& v = Servis::view();
        const double k = v.ViewScale, m = v.dblPixelsPerMMY;
        // The sheet keeps its centre at the middle of the page whatever its scale.
        const double cx = v.ViewWidth / 2 * v.dblPixelsPerMMX, cy = v.ViewHeight / 2 * v.dblPixelsPerMMY;
        const double left = field.left() - cx, right = field.right() + 1 - cx;
        const double top = field.top() - cy, bottom = field.bottom() + 1 - cy;
        // The least scale factor at which a span [d + a, d + b] of the page (pixels from its
        // centre; the point d moves with the scale, its symbol and label a..b do not) lies within
        // lo..hi; infinite when none does.
        const auto least = [k](double d, double a, double b, double lo, double hi) {
            constexpr double kInf = std::numeric_limits<double>::infinity();
            if (a < lo || b > hi) return kInf;
            if (d > 0) return hi - b > 0 ? k * d / (hi - b) : kInf;
            if (d < 0) return a - lo > 0 ? k * -d / (a - lo) : kInf;
            return 0.0;
        };
        cad::SheetFit fit;
        fit.layout = title.simplified();
        double needed = 0;
        for (const PrintSheet::PlacedBasisPoint& p : rules.basisPointsPlaced()) {
            tavTochka at;
            at.X = p.X;
            at.Y = p.Y;
            qint32 row = 0, col = 0;
            at.GetScreenCoord(row, col);
            // The symbol (a triangle or a square about the point) and the label the sheet registered.
            double a = -1.5 * m, b = 1.5 * m, ay = -1.75 * m, by = 1.0 * m;
            for (const auto& o : view->PrintObjects()) {
                if (o->TypeObject != tavPrintObject::kBasisName || o->Text != p.label) continue;
                a = std::min(a, double(o->X - col));
                b = std::max(b, double(o->X + o->Width - col));
                ay = std::min(ay, double(o->Y - row));
                by = std::max(by, double(o->Y + o->Height - row));
                break;
            }
            const double dx = col - cx, dy = row - cy;
            if (dx + a < left || dx + b > right || dy + ay < top || dy + by > bottom) {
                if (!fit.outside.contains(p.label)) fit.outside << p.label;
            }
            needed = std::max({needed, least(dx, a, b, left, right), least(dy, ay, by, top, bottom)});
        }
        if (!fit.outside.isEmpty()) {
            if (std::isfinite(needed)) {
                for (const double step : Zadachi::GetStepValues()) {
                    if (step >= needed * (1 - 1e-9)) {
                        fit.fitScale = qint32(std::lround(step * 1000));
                        break;
                    }
                }
            }
            text = cad::FitText({fit});
        }
    }
    if (lblSheetFit->text() != text) lblSheetFit->setText(text);
    lblSheetFit->setVisible(!text.isEmpty());
}

void frmPrint::tavPP_PagePrint() {
    auto& doc = tavPP->Document();
    doc.setJobFactory(PrintSheet::printers().Jobs());
    doc.setSendToPrinter(true);
    const auto back = qScopeGuard([&] { doc.setSendToPrinter(false); });
    CreateDoc(false, false);
    // A sheet printed into a file: the window says where it went.
    const QString written = doc.WrittenFile();
    if (!written.isEmpty()) ShowStatus(QStringLiteral("Файл PDF сохранён: ") + QDir::toNativeSeparators(written));
}
