// The area query of the public map: the objects of one feature kind within a contour or a
// rectangle, fetched a page at a time.

#include "common/numbers.h"
#include "common/state.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/spatial/buffer_zone.h"
#include "model/polygon/polygon.h"
#include "online/pkk_protocol.h"
#include "online/rosreestr.h"
#include "settings/global/pkk_layers.h"
#include "platform/error.h"

namespace {

constexpr double kOffset = 0.03;   // m: inwards for an area, the half-width of a line
constexpr qint32 kMaxSkip = 500;   // no page starts this far down the list
constexpr double kClickHalfSide = 0.5;  // mm of the drawing surface about a click

void ShowProgressText(const QString& text) {
    if (const auto& sink = Servis::startup().StatusTextSink) sink(text);
}

using Ring = QList<std::pair<double, double>>;

// The shape that is asked for, converted to WGS-84, as a closed ring of longitude/latitude.
Ring ContourRing(const tavPolygon& contour, bool shrink) {
    std::shared_ptr<tavPolygon> shape;
    if (contour.IsTochki(true, true) && contour.objTochki->Count() == 1 && contour.r > 0)
        shape = contour.Clone(false, false)->CircleToPoint(360, false);
    else if (contour.IsTav())
        shape = shrink ? Zadachi::BufferZone(contour, -kOffset, false, false, false) : contour.Clone(false, false);
    else if (contour.IsLine(true, true) && contour.objTochki->Count() >= 2)
        shape = Zadachi::BufferZone(contour, kOffset, true, false, false);
    else
        shape = contour.Clone(false, false);
    shape->ConvertCoord(23);
    Ring ring;
    for (const auto& p : *shape->objTochki) ring.append({p->Y, p->X});
    if (ring.size() > 1 && ring.first() != ring.last()) ring.append(ring.first());
    return ring;
}

Ring RectangleRing(double x, double y, double xEnd, double yEnd, bool fromSheet) {
    Ring ring;
    const std::pair<double, double> corners[] = {{x, y}, {xEnd, y}, {xEnd, yEnd}, {x, yEnd}, {x, y}};
    for (const auto& [h, v] : corners) {
        if (!fromSheet) {
            ring.append({v, h});  // x latitude, y longitude
            continue;
        }
        tavTochka p;
        p.X = Servis::ScreenWorldX(v, true);
        p.Y = Servis::ScreenWorldY(h, true);
        p.ConvertCoord(23);
        ring.append({p.Y, p.X});
    }
    return ring;
}

// A quarter the map lists that is no real quarter: region or district "00", or zeros only.
bool IsPlaceholderQuarter(const QString& number) {
    const QStringList parts = number.split(u':');
    if (parts.size() < 3) return false;
    const auto zeros = [](const QString& s) { return !s.isEmpty() && s.count(u'0') == s.size(); };
    return parts[0] == QStringLiteral("00") || parts[1] == QStringLiteral("00") || zeros(parts[2]);
}

}  // namespace

bool tavRosreestr::GetKNfromCoordinates(double x, double y, qint32 bytFeature, qint32& errors,
                                        OrderedCollection<QString>& collKNs, double xEnd, double yEnd,
                                        const std::shared_ptr<tavPolygon>& contour, qint32 lngSkip, bool blnUmenPol,
                                        QString& strPolygon, QString& strKNs, bool ConvertToWGS,
                                        OrderedCollection<QString>* collTypes) {
    if (lngSkip == 0) strKNs.clear();
    if (blnCancel || PkkUrlSetting().isEmpty()) return false;
    if (strPolygon.isEmpty()) {
        Ring ring;
        try {
            ring = contour ? ContourRing(*contour, blnUmenPol) : RectangleRing(x, y, xEnd, yEnd, ConvertToWGS);
        } catch (const AppError&) {
            return false;  // no usable WGS-84 parameters, or a shape that does not convert
        }
        if (ring.size() < 2) return false;
        blnWGSok = true;
        strPolygon = online::AreaGeoJson(ring);
    }
    bool read = false;
    for (qint32 skip = lngSkip; skip < kMaxSkip; skip += online::kAreaQueryLimit) {
        QList<online::PkkFeature> page;
        bool ok = false;
        for (int attempt = 0; attempt < 2 && !ok && !blnCancel; ++attempt) {
            const auto body = Get(PkkUrlSetting(), protocol_->AreaQueryPath(bytFeature, strPolygon, skip), errors);
            if (!body) continue;
            try {
                page = protocol_->ReadFeatureList(*body);
                ok = true;
            } catch (const AppError&) {
                ++errors;
            }
        }
        if (!ok) break;
        read = true;
        for (const auto& f : page) {
            if (bytFeature == 2 && IsPlaceholderQuarter(f.number)) continue;
            if (collKNs.TryAdd(f.number, f.number) && collTypes) collTypes->Add(QString::number(f.type), f.number);
        }
        if (page.size() < online::kAreaQueryLimit || Servis::startup().blnStop) break;
    }
    QStringList all;
    for (const QString& n : collKNs) all << n;
    strKNs = all.join(u'\r');
    return read;
}

QString tavRosreestr::GetInfoFromCoordinates(double x, double y, qint32& errors, double xEnd, double yEnd,
                                             bool showReport, bool showProgress) {
    const auto& s = Servis::settings();
    const struct {
        bool on;
        qint32 kind;
        const char* title;
    } layers[] = {{Servis::blnPKKsettings(21), 1, "Земельные участки"},
                  {Servis::blnPKKsettings(25), 5, "Объекты капитального строительства"},
                  {s.blnPKKzones, online::kPkkProtectionZone, "Зоны с особыми условиями использования территорий"},
                  {s.blnPKKzonesTerr, online::kPkkTerritorialZone, "Территориальные зоны"},
                  {s.blnPKKbounds, online::kPkkBoundary, "Границы"}};
    if (xEnd == 0 && yEnd == 0) {
        xEnd = x + kClickHalfSide;
        yEnd = y + kClickHalfSide;
        x -= kClickHalfSide;
        y -= kClickHalfSide;
    }
    QString report;
    // The web layers' transformation, as the map's drawing loaded it.
    blnWGSok = tavCoordinatesConvert::CheckWGSParams(false, false);
    if (!blnWGSok) {
        AddRemark(report, QStringLiteral("Параметры перехода в систему WGS-84 не заданы"), QString());
    } else {
        for (const auto& layer : layers) {
            if (!layer.on) continue;
            const QString title = QString::fromUtf8(layer.title);
            if (showProgress) ShowProgressText(QStringLiteral("Запрос данных: ") + title);
            OrderedCollection<QString> found;
            QString polygon, numbers;
            GetKNfromCoordinates(x, y, layer.kind, errors, found, xEnd, yEnd, nullptr, 0, false, polygon, numbers, true);
            QStringList list;
            for (const QString& n : found) list << n;
            AddRemark(report, title, list.join(QStringLiteral(", ")), true);
        }
    }
    if (showReport && !report.isEmpty()) ShowStatus(report);
    return report;
}
