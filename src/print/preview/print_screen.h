#pragma once
// A kept copy of one page picture: Save copies the rectangle (0, 0, Width, Height) of a surface
// into an image of its own, Load paints it back at (0, 0) of a surface, DeleteVirtualPrinterDC
// drops it. The preview keeps one per finished page so that turning pages never draws a page
// again; its owner drops a snapshot before it replaces or forgets it.

#include <QImage>
#include <QtGlobal>

class tavPrintScreen {
public:
    tavPrintScreen() = default;
    ~tavPrintScreen();
    tavPrintScreen(const tavPrintScreen&) = delete;
    tavPrintScreen& operator=(const tavPrintScreen&) = delete;

    qint32 Width = 0;   // pixels, as given to Save
    qint32 Height = 0;

    // Copies the area (0, 0)–(width, height) of the surface; a part outside the surface comes
    // out white. The whole surface is kept by sharing its pixels (copied when either is drawn
    // on again), so no painter may be active on it.
    void Save(const QImage& surface, qint32 width, qint32 height);
    // Paints the kept picture onto the surface at (0, 0), Width × Height pixels, replacing what
    // was there.
    void Load(QImage& surface) const;
    void DeleteVirtualPrinterDC();

    bool IsLoaded() const { return !image_.isNull(); }
    const QImage& Image() const { return image_; }

    // How many snapshots hold a picture right now (all instances): the tests see every release.
    static int LiveImages();

private:
    QImage image_;
};
