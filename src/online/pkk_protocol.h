#pragma once
// The one place that knows the wire form of the public cadastral map and of the registry's
// object service: the paths of every request and the members of every answer
// (docs/online.md gives them as a table; the test fakes serve exactly that). A successor service
// needs only another protocol object; the client (tavRosreestr) never reads a member itself.
//
// The readers raise AppError on an answer that is not JSON or lacks the members named below:
// the client counts such an answer as a failed request. A well-formed "not found" answer
// (the member present and null) is no failure.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace online {

// One object of the public map as its attributes answer gives it.
struct PkkFeature {
    qint32 type = 0;        // the feature kind: 1 parcel, 2 quarter, 5 building
    QString number;         // the cadastral number as the registry writes it
    QString id;             // the map's identifier (the number without leading zeros)
    QString kind;           // the registry's kind of object (12-digit code), when given
    QString status;         // status code
    QString parcelType;     // the parcel's kind code (KodUch), when given
    QString category;       // land category code
    QString permittedUse;   // allowed-use code
    QString permittedText;  // the permitted use as worded in the documents
    QString address;
    std::optional<double> area;
    std::optional<double> centerX;  // Web Mercator easting, m
    std::optional<double> centerY;  // Web Mercator northing, m
};

// One object of the registry's object service.
struct RegistryObject {
    QString number, kind, status, parcelType, category, permittedUse, permittedText, address;
    std::optional<double> area;
    QList<std::pair<double, double>> points;  // plane X (northing), Y (easting), m
};

// One image of the map's layers over a rectangle of Web Mercator metres.
struct PkkImageRequest {
    double minE = 0, minN = 0, maxE = 0, maxN = 0;  // the rectangle: easting, northing, m
    int size = 1024;                                 // pixels across and down
    QStringList layers;                              // the layer texts of Servis::GetPKKLayers
    bool zones = false, zonesTerr = false, bounds = false, anno = false;
    // Nothing would be drawn: no layer and no zone, boundary or label switched on.
    bool Empty() const { return layers.isEmpty() && !zones && !zonesTerr && !bounds && !anno; }
};

// The feature kinds beyond 1, 2 and 5 the objects at a point are asked for.
inline constexpr qint32 kPkkTerritorialZone = 6;
inline constexpr qint32 kPkkBoundary = 7;
inline constexpr qint32 kPkkProtectionZone = 10;

class PkkProtocol {
public:
    virtual ~PkkProtocol();

    // Paths under the service's base address (which ends in "/").
    // The attributes of one object of the feature kind.
    virtual QString FeaturePath(qint32 kind, const QString& id) const;
    // The area query: "api/features/" kind "?sq=" the escaped GeoJSON "&tolerance=2&limit=11&skip=" skip.
    virtual QString AreaQueryPath(qint32 kind, const QString& geoJson, qint32 skip) const;
    // One object of the registry's object service.
    virtual QString ObjectPath(const QString& id) const;
    // The image of the map's layers (under the image service's base address).
    virtual QString ImagePath(const PkkImageRequest& request) const;

    // The object of an attributes answer; nullopt when the map does not know it.
    virtual std::optional<PkkFeature> ReadFeature(const QByteArray& body) const;
    // The objects of an area query's answer (their numbers, ids and kinds).
    virtual QList<PkkFeature> ReadFeatureList(const QByteArray& body) const;
    // The object of the registry service's answer; nullopt when the registry does not know it.
    virtual std::optional<RegistryObject> ReadObject(const QByteArray& body) const;
};

// The size of a page of the area query.
inline constexpr qint32 kAreaQueryLimit = 11;

// Percent-escapes the seven characters of a JSON text that may not stand in the query as they
// are (, " : [ ] { }), each by its RFC 3986 escape with capital digits; everything else stays.
QString EscapeAreaQuery(const QString& text);

// The compact GeoJSON geometry collection of one polygon ring of longitude/latitude pairs
// (degrees), as the area query carries it; every number with all the digits of its double.
QString AreaGeoJson(const QList<std::pair<double, double>>& lonLat);

}  // namespace online
