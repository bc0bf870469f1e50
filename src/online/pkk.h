#pragma once
// The public cadastral map's layer of a view: the area the tile drawer placed is cut into the
// web map's tiles at the view's zoom, and for each tile one image of 1024 × 1024 pixels of the
// switched-on layers is asked from the map's image service (Setting.xml, section "Online",
// strPKKimageUrl; the request of docs/online.md) through the drawer's download methods. Images
// are cached under Servis::GetPKKCacheFolder for intPKKupdate days (0: fetched on every
// drawing with downloads; 500 or more: never expire) and drawn from the cache at their places,
// turned with the web layer by the grid's angle.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class tavDownload;
class tavTochka;
class tavWMS;

class tavPKK {
public:
    // Binds the layer to the area the drawer placed (tavWMS::GetLimits) at the zoom of the scale
    // factor (metres per screen millimetre); the images are drawn grey with toGray. An area that
    // cannot be placed leaves the layer unbound (nothing drawn, nothing asked).
    void Initialize(const tavWMS& view, bool isCAD, double scaleFactor, bool isPrint, bool toGray);
    // Asks for the bound area's images that are not cached (or older than the lifetime): queued
    // on the drawer's downloader, or fetched at once, by bytDownloadPKKtype. Nothing is asked
    // without the image service's address (the status says which key is missing) or with every
    // layer switched off.
    void DownloadTiles();
    // Draws the bound area's cached images (an image file that is no image is deleted). In the
    // view the layer's centre is the painter's device centre; in CAD mode the device is the
    // area. changeBackground and the CAD corners are taken and passed over.
    void ShowTiles(QPainter& painter, bool changeBackground, const tavTochka* cornerCAD, const tavTochka* minCornerCAD);
    // Deletes the cached images of the area last bound.
    void RemoveTiles();

    bool ToGray() const { return toGray_; }
    void SetToGray(bool gray) { toGray_ = gray; }

    // The bound area's image files, in the order asked (tests).
    QStringList Files() const;
    // The image made grey, its transparency kept.
    static QImage Gray(const QImage& image);

private:
    struct Image {
        QString file;
        QString url;
        QRectF place;  // the image's pixels on the layer
    };
    bool bound_ = false;
    bool isCAD_ = false;
    bool toGray_ = false;
    double angle_ = 0;
    int width_ = 0, height_ = 0;
    tavDownload* downloader_ = nullptr;
    QList<Image> images_;
};
