#include "view/lists/kind_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "model/polygon/polygon.h"
#include "render/contour_draw.h"
#include "render/polapi.h"

namespace Lists {

namespace {

constexpr int kSize = 16;

bool isLineKind(qint32 k) { return k >= 70 && k <= 89; }
bool isPointKind(qint32 k) { return k >= 90; }

QColor kindColour(qint32 kind) {
    tavPolygon probe;
    probe.TipPod = kind;
    qint16 fill = 0;
    quint8 alpha = 255;
    const qint32 c = PolAPI::SetColor(probe, true, fill, alpha, false);
    QColor colour = PolAPI::ToQColor(c);
    // White fills (kinds drawn in the background colour) and black lines get a visible tone.
    if (colour == Qt::white) colour = QColor(230, 230, 230);
    if (isLineKind(kind) && colour == Qt::black) colour = QColor(60, 60, 200);
    return colour;
}

QPixmap draw(qint32 kind, bool toDoc, bool visible) {
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = kindColour(kind);
    if (!visible) colour.setAlpha(90);
    QPen outline(visible ? QColor(40, 40, 40) : QColor(120, 120, 120), 1, visible ? Qt::SolidLine : Qt::DashLine);
    if (isPointKind(kind)) {
        p.setPen(outline);
        p.setBrush(colour);
        for (const QPointF& c : {QPointF(4, 11), QPointF(8, 4), QPointF(12, 11)}) p.drawEllipse(c, 2.5, 2.5);
    } else if (isLineKind(kind)) {
        QPen stroke(colour, 3, visible ? Qt::SolidLine : Qt::DashLine, Qt::RoundCap);
        p.setPen(stroke);
        p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(7, 5), QPointF(14, 9)}));
    } else {
        p.setPen(outline);
        p.setBrush(colour);
        p.drawRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3));
    }
    if (!toDoc) {
        // Left out of the documents: a red stroke across the lower right corner.
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(QPointF(9, 15), QPointF(15, 9));
    }
    return pm;
}

const QHash<QString, QPixmap>& imageList() {
    static const QHash<QString, QPixmap> list = [] {
        QHash<QString, QPixmap> out;
        for (qint32 k : PictureKinds())
            for (int d = 0; d <= 1; ++d)
                for (int v = 0; v <= 1; ++v) out.insert(QStringLiteral("pic_%1_%2_%3").arg(k).arg(d).arg(v), draw(k, d, v));
        return out;
    }();
    return list;
}

}  // namespace

const QList<qint32>& PictureKinds() {
    static const QList<qint32> kinds{0,  2,  3,  5,  7,  10, 12, 15, 20, 30, 34, 35, 37, 40, 42, 45,
                                     47, 50, 52, 58, 63, 65, 68, 70, 80, 82, 83, 85, 90, 92, 93, 95};
    return kinds;
}

QPixmap KindPicture(const QString& key) { return imageList().value(key); }

QStringList KindPictureKeys() { return imageList().keys(); }

}  // namespace Lists
