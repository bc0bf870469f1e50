#include "exchange/geojson.h"

#include <cmath>
#include <new>

#include "common/error.h"
#include "common/file_bytes.h"
#include "common/json_bag.h"
#include "common/numbers.h"
#include "common/project_state.h"
#include "common/state.h"
#include "common/text.h"
#include "exchange/coordinate_range.h"
#include "geometry/coords/coordinates_convert.h"
#include "model/point/point.h"
#include "model/point/point_numbering.h"
#include "model/held_bytes.h"
#include "model/polygon/polygon.h"
#include "platform/memory_room.h"

namespace {

// How often the import looks again at what the process can still take: every so many features.
constexpr qint64 kFeaturesLookEvery = 256;

const QString kGeoJsonHeader = QStringLiteral("{\"type\": \"FeatureCollection\", \"features\":[");
const QString kGeoJsonTrailer =
    QStringLiteral("],\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:EPSG::3857\"}}}");

// A plane point as Web Mercator easting and northing: "[x,y]".
QString geoJsonPosition(const tavTochka& p, quint8 bytOkrugl) {
    double x = p.X, y = p.Y;
    tavCoordinatesConvert::LocalToWGS(x, y);
    tavCoordinatesConvert::WGSToMercator(x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        throw AppError(6, QStringLiteral("Координаты точки ") + p.Name() + QStringLiteral(" не переводятся в WGS-84"));
    const auto text = [bytOkrugl](double v) { return Servis::CommaToPoint(Servis::NumText(Servis::RoundBySetting(v, bytOkrugl))); };
    return u'[' + text(x) + u',' + text(y) + u']';
}

// The circle's polygon of a one-point contour with a radius, or null when the kind makes none.
std::shared_ptr<tavPolygon> geoJsonCircle(tavPolygon& contour) {
    if (contour.IsTav()) {
        // An areal contour kept as its centre and radius: the circle of a point contour.
        auto centre = std::make_shared<tavPolygon>();
        centre->SetTipPod(90);
        centre->r = contour.r;
        centre->AddObjTochka(contour.objTochki->Item(1));
        return centre->CircleToPoint(2000, false);
    }
    auto circle = contour.CircleToPoint(2000, false);
    return circle.get() == &contour ? nullptr : circle;
}

// What a "crs" member says of the positions: 1 Web Mercator, 0 degrees, -1 not known.
int geoJsonCrs(const jsonBag& crs) {
    if (crs.IsNull()) return 0;
    const QString name = crs.Item(QStringLiteral("properties")).Item(QStringLiteral("name")).Text().trimmed().toUpper();
    if (name.endsWith(QStringLiteral("CRS84"))) return 0;
    if (!name.contains(QStringLiteral("EPSG"))) return -1;
    const QString code = name.section(u':', -1);
    if (code == QStringLiteral("3857")) return 1;
    if (code == QStringLiteral("4326")) return 0;
    return -1;
}

// A coordinate the program cannot take: the feature is left out.
struct GeoJsonOutOfRange {};

double geoJsonNumber(const jsonBag& v) {
    if (v.IsNull() || v.IsArray() || v.IsObject()) throw AppError(13, QStringLiteral("Координата не является числом"));
    const double d = Servis::StrToDbl(v.Text());
    if (!std::isfinite(d)) throw GeoJsonOutOfRange();
    return d;
}

// The longitude in degrees of a Web Mercator easting (the sphere's radius 6378137 m).
double geoJsonMercatorLon(double easting) { return easting / 6378137 * 180 / M_PI; }

}  // namespace

namespace Exchange {

QString KoorGeoJsonCoordinates(const tavPolygon& contour, quint8 bytOkrugl) {
    const bool areal = contour.IsTav();
    QString out = areal ? QStringLiteral("[") : QString();
    const qsizetype n = contour.objTochki->Count();
    for (qsizetype i = 1; i <= n; ++i) {
        if (i > 1) out += u',';
        out += geoJsonPosition(*contour.objTochki->Item(i), bytOkrugl);
    }
    if (!areal) return out;
    out += u',' + geoJsonPosition(*contour.objTochki->Item(1), bytOkrugl) + u']';
    if (contour.IsVnutrKonturs())
        for (const auto& inner : *contour.VnutrKonturs)
            if (inner->ToDoc && inner->objTochki->Count() >= 3) out += u',' + KoorGeoJsonCoordinates(*inner, bytOkrugl);
    return out;
}

QString KoorGeoJson(tavPolygon& contour, quint8 bytOkrugl) {
    const qsizetype n = contour.objTochki->Count();
    if (n == 0) return QString();
    const tavPolygon* shape = &contour;
    std::shared_ptr<tavPolygon> circle;
    QString type;
    if (contour.IsTav()) {
        if (n == 1 && contour.r > 0) shape = (circle = geoJsonCircle(contour)).get();
        else if (n < 3) return QString();  // a ring needs four positions
        type = QStringLiteral("Polygon");
    } else if (contour.IsLine(true, true)) {
        if (n < 2) return QString();
        type = QStringLiteral("LineString");
    } else if (n == 1) {
        if (contour.r > 0 && (circle = geoJsonCircle(contour))) {
            shape = circle.get();
            type = QStringLiteral("Polygon");
        } else {
            type = QStringLiteral("Point");
        }
    } else {
        return QString();
    }
    QString coordinates = KoorGeoJsonCoordinates(*shape, bytOkrugl);
    if (shape->objTochki->Count() > 1) coordinates = u'[' + coordinates + u']';
    const QString name = Servis::CleanString(contour.OboznT(false, false, false), 0, false, false, true);
    return QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"name\":") + jsonBag::Quote(name) +
           QStringLiteral("},\"geometry\":{\"type\":\"") + type + QStringLiteral("\",\"coordinates\":") + coordinates +
           QStringLiteral("}}");
}

}  // namespace Exchange

void tavGeoJson::WriteGeoJson(const QString& path) {
    QString text = kGeoJsonHeader;
    bool first = true;
    for (const auto& c : Servis::project().collPolygons) {
        if (c->IsVnutr() || !c->ToDoc) continue;
        const QString feature = Exchange::KoorGeoJson(*c, 12);
        if (feature.isEmpty()) continue;
        if (!first) text += u',';
        first = false;
        text += feature;
    }
    text += kGeoJsonTrailer;
    tavSignature::SaveTextUTF8(path, text);
}

bool tavGeoJson::Import(const QString& strImportFile) {
    collPolygons.clear();
    Skipped = {};
    error_.clear();
    jsonBag root;
    try {
        root.JSON(tavSignature::ReadTextUTF8(strImportFile));
    } catch (const AppError& e) {
        error_ = e.description();
        return false;
    }
    const int crs = geoJsonCrs(root.Item(QStringLiteral("crs")));
    if (crs < 0) {
        error_ = QStringLiteral("система координат файла не поддерживается (поддерживаются EPSG:3857, EPSG:4326, CRS84)");
        return false;
    }
    mercator_ = crs == 1;
    const jsonBag features = root.Item(QStringLiteral("features"));
    const int count = features.Count();
    // The contours are built beside the parsed text: memory run short stops the import before an
    // allocation fails.
    platform::MemoryWatch memory(Servis::kImportMemoryShort, 0, kFeaturesLookEvery);
    for (int i = 1; i <= count; ++i) {
        memory.Step();
        const jsonBag feature = features.Item(i);
        const jsonBag geometry = feature.Item(QStringLiteral("geometry"));
        if (!geometry.IsObject()) continue;
        const QString type = geometry.Item(QStringLiteral("type")).Text();
        const jsonBag coordinates = geometry.Item(QStringLiteral("coordinates"));
        const jsonBag properties = feature.Item(QStringLiteral("properties"));
        const QString name = properties.IsObject() ? properties.Item(QStringLiteral("name")).Text() : QString();
        const qsizetype before = collPolygons.size();
        try {
            if (type == QStringLiteral("Point") || type == QStringLiteral("LineString") || type == QStringLiteral("MultiPoint")) {
                ImportGeometry(coordinates, type, name, false);
            } else {
                const int parts = coordinates.IsArray() ? coordinates.Count() : 0;
                for (int k = 1; k <= parts; ++k) ImportGeometry(coordinates.Item(k), type, name, k > 1);
            }
        } catch (const GeoJsonOutOfRange&) {
            // The feature is left out whole, its parts read before included.
            collPolygons.resize(before);
            Skipped.Add(name, i);
        }
    }
    return true;
}

void tavGeoJson::ImportGeometry(const jsonBag& node, const QString& type, const QString& name, bool later) {
    // A part that does not read is dropped whole.
    try {
        auto contour = std::make_shared<tavPolygon>();
        if (type.compare(QStringLiteral("point"), Qt::CaseInsensitive) == 0) {
            if (auto p = ImportPosition(node)) contour->AddObjTochka(p);
        } else {
            const int n = node.IsArray() ? node.Count() : 0;
            for (int k = 1; k <= n; ++k)
                if (auto p = ImportPosition(node.Item(k))) contour->AddObjTochka(p);
        }
        if (contour->objTochki->isEmpty()) return;
        if (type == QStringLiteral("Point") || type == QStringLiteral("MultiPoint")) contour->SetTipPod(92);
        else if (type == QStringLiteral("LineString") || type == QStringLiteral("MultiLineString")) contour->SetTipPod(82);
        else contour->SetTipPod(later ? 30 : 20);
        contour->TestTipPod();
        contour->SetNameOrObozn(name);
        collPolygons << contour;
    } catch (const std::bad_alloc&) {
        throw;  // memory run out is no part that does not read
    } catch (const std::exception&) {
    }
}

std::shared_ptr<tavTochka> tavGeoJson::ImportPosition(const jsonBag& position) {
    if (!position.IsArray() || position.Count() < 2) return nullptr;
    const double a = geoJsonNumber(position.Item(1));
    const double b = geoJsonNumber(position.Item(2));
    auto p = std::make_shared<tavTochka>();
    if (position.Count() >= 3) p->H1 = geoJsonNumber(position.Item(3));
    double x = mercator_ ? a : b, y = mercator_ ? b : a;
    if (mercator_) {
        if (!(std::fabs(geoJsonMercatorLon(x)) <= 180 + 1e-9)) throw GeoJsonOutOfRange();
        tavCoordinatesConvert::MercatorToWGS(x, y);
    } else if (!Exchange::GeographicInRange(x, y)) {
        throw GeoJsonOutOfRange();
    }
    tavCoordinatesConvert::WGSToLocal(x, y);
    if (!Exchange::PlaneInRange(x, y)) throw GeoJsonOutOfRange();
    p->SetName(QString::number(Servis::NextFreePointNumber(names_, counter_)));
    p->X = x;
    p->Y = y;
    p->IsNew = false;
    return p;
}
