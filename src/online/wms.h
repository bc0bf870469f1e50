#pragma once
// The client of the online services: the address-suggestion service (GetAddress), a JSON POST
// over the program's HTTP layer (platform/http.h), and the tile drawer of a view's web basemap
// (online/tiles.cpp).
//
// The service's base address and access token are settings, section "AddressOnline", keys
// "strURL" and "strToken"; neither ships with the program. The token goes into the request's
// Authorization header and nowhere else: it is never logged, shown or written.

#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

#include "geometry/xy.h"

class tavAddress;
class tavDownload;
class tavWMSsetting;
class tavWinHttp;
class QImage;

class tavWMS {
public:
    tavWMS();
    ~tavWMS();
    tavWMS(const tavWMS&) = delete;
    tavWMS& operator=(const tavWMS&) = delete;

    // The settings of the suggestion service.
    static QString AddressUrlSetting();
    static QString AddressTokenSetting();
    // Both settings are set.
    static bool AddressServiceConfigured();
    // The host of the configured address (for the dialog's caption).
    static QString AddressServiceHost();

    // Suggestions for a request: kind 0 a free text with a count, 3 the caller's members (a JSON
    // object's members, apostrophes standing for quotes), any other an identifier bounded to
    // houses. An empty request sends nothing and gives an empty list. A failure (no answer, an
    // HTTP status other than 2xx, an answer that is not JSON) shows "Ошибка: " with the reason
    // and gives no list; the wait's No gives an empty list.
    std::optional<QList<std::shared_ptr<tavAddress>>> GetAddress(quint8 bytType, const QString& strRequest,
                                                                  qint32 lngCountResponds);

    // How long a request may run before the user is asked "Сервер не отвечает. Подождать ещё?"
    // (Yes: as long again; No: the request is aborted).
    double dblPauseSec = 10;

    // Turns an answer body into addresses (the suggestion reader; raises AppError on a body that
    // is not JSON).
    static QList<std::shared_ptr<tavAddress>> ReadSuggestions(const QByteArray& body);

    // The request body of a kind (JSON, the request text as typed).
    static QByteArray RequestBody(quint8 bytType, const QString& strRequest, qint32 lngCountResponds);
    static QString RequestPath(quint8 bytType);

    // ---- The tiles of a web basemap (online/tiles.cpp)
    //
    // A source's address template names the server letter {S} (a, b, c in turn), the zoom {Z} and
    // the tile's column {X} and row {Y} of the standard XYZ numbering over Web Mercator (its
    // Ellipsoid "1": the ellipsoidal Mercator of WGS-84). Tiles are cached as
    // strCacheDir + "Tiles/" + the template's key + "/z/x/y." + TileExt ("png" when empty); only
    // cached tiles are drawn, a cached file that is no image is deleted (fetched again later).
    // The view's plane coordinates reach WGS-84 through the converter's active transformation
    // (slot 0, loaded by the caller).

    // The downloader of the asynchronous method (not owned); none: that method fetches nothing.
    void SetDownLoad(tavDownload* downloader) { objDownload = downloader; }
    tavDownload* DownLoad() const { return objDownload; }

    // The tile zoom for k metres per screen millimetre: 19 up to 1, 2 above 100,000, else
    // round(log2(500,000 / k)); capped by the source's ZoomMax when that is a number.
    static quint8 GetZoom(double k, const tavWMSsetting* source);

    // Places the area: the view (isCAD False; the corners are set to its upper-left and
    // lower-right points) or the corners given (isCAD), and sets the program-wide tile angle of
    // the view. False when the area cannot be placed in WGS-84 (no transformation, a point off
    // the ellipsoid).
    bool GetLimits(bool isCAD, Zadachi::XY& corner1, Zadachi::XY& corner2);

    // Draws the source's tiles of the area placed by GetLimits onto dest, at the zoom of the
    // view's scale; missing tiles are fetched when isDownload. errors counts the tiles that could
    // not be had. A failure shows "Ошибка: " + description + "(" + number + ")" and gives False.
    bool GetPNGfromPoleOSM(QImage& dest, const tavWMSsetting& source, qint32& errors, bool isDownload, bool isShow,
                           bool isPrint);
    // The tiles of the area between the corners at the zoom: with isDownload the missing ones
    // are fetched into folder (the cache), with isShow the cached ones drawn on dest at their
    // pixel places, moved by the source's shift (the print form's with isPrint). With a shift a
    // tile of margin is taken on every side. True when the area was walked.
    bool LoadAndShowTiles(const Zadachi::XY& corner1, const Zadachi::XY& corner2, quint8 zoom,
                          const tavWMSsetting& source, bool isCAD, const QString& folder, QImage* dest, bool isDownload,
                          bool isShow, bool isPrint, qint32& errors);
    // Fetches one file by the method (bytDownloadPKKtype): 0 queues it on the downloader and sets
    // lngDownloadPending to 1 (nothing without a downloader), 4 through tavWinHttp, any other at
    // once through tavZIP::DownLoadXmlHttp. True when queued or written.
    bool DownloadFile(const QString& url, const QString& file, qint32 tries, quint8 method);

    // The source's tile address and cache file of one tile; the template's key of the cache.
    QString TileUrl(const QString& pattern, quint8 zoom, qint64 x, qint64 y);
    static QString CacheKey(const QString& pattern);
    static QString TileFile(const QString& folder, quint8 zoom, qint64 x, qint64 y, const QString& ext);
    // Web Mercator metres (easting, northing) of WGS-84 degrees, spherical or ellipsoidal.
    static Zadachi::XY ToMercator(double lat, double lon, bool ellipsoid);

    // The web map's tiles of the area between the plane corners at a zoom, with margin tiles on
    // every side, the area's points moved back by (moveX, moveY); and, for a layer of width ×
    // height pixels, where each tile lies on it: the layer is north up on the web map, its
    // centre at the area's centre (the map turns it by the grid's angle). Raises AppError for a
    // point the coordinate engine cannot place.
    struct TileGrid {
        quint8 zoom = 0;
        qint64 x1 = 0, x2 = -1, y1 = 0, y2 = -1;
        double tileMetres = 0;  // Web Mercator metres across a tile
        double perPixel = 0;    // Web Mercator metres per layer pixel; 0: no layer given
        Zadachi::XY centreM;    // the layer centre's Web Mercator point
        int width = 0, height = 0;
        qint64 Count() const;
        double West(qint64 x) const;   // the tile's western easting
        double North(qint64 y) const;  // the tile's northern northing
        QRectF Place(qint64 x, qint64 y) const;  // the tile's rectangle of layer pixels
    };
    static TileGrid Grid(const Zadachi::XY& corner1, const Zadachi::XY& corner2, quint8 zoom, bool ellipsoid, double moveX,
                         double moveY, qint64 margin, int width, int height);
    // The area GetLimits placed; false when none is.
    bool PlacedArea(Zadachi::XY& corner1, Zadachi::XY& corner2) const;

private:
    // The area placed by GetLimits: its corners in the plane, and for the view the plane point at
    // the centre of the layer and the layer's metres per pixel.
    struct Area {
        Zadachi::XY corner1, corner2;
        bool isCAD = false;
        bool placed = false;
    };
    Area area_;
    tavDownload* objDownload = nullptr;
    std::unique_ptr<tavWinHttp> winHttp_;
    int serverLetter_ = 0;
};
