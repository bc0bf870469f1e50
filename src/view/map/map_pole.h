#pragma once
// The map's drawing surface `pole`. Its unit is the screen millimetre of the logical resolution.
// It keeps a persistent picture (the background layers and the contours of the last redraw,
// drawn by the main window into Picture()) and shows it with the overlays of MapOverlays painted
// over it on every paint. The pointer events go out as signals in the surface's millimetres with
// the buttons and keys as numbers (left 1, right 2, middle 4; Shift 1, Ctrl 2).

#include <QImage>
#include <QStringList>
#include <QWidget>

#include "view/map/map_overlays.h"

class QProgressBar;
class QPushButton;

namespace MapView {

class MapPole : public QWidget {
    Q_OBJECT
public:
    explicit MapPole(QWidget* parent = nullptr);

    // Pixels per millimetre across and down, from the logical resolution.
    double PixelsPerMMX() const;
    double PixelsPerMMY() const;
    // The inner size in millimetres.
    double WidthMM() const;
    double HeightMM() const;

    // The persistent picture; NewPicture starts one of the surface's size in the background
    // colour (white) and answers it for drawing.
    const QImage& Picture() const { return picture_; }
    QImage& NewPicture();
    // Drawing straight into the persistent picture (the highlight of selected contours) lasts
    // until the next NewPicture.
    QImage& PictureForDrawing() { return picture_; }

    MapOverlays& Overlays() { return overlays_; }
    const MapOverlays& Overlays() const { return overlays_; }

    // A redraw of the picture runs between these two: meanwhile the surface keeps showing the
    // last picture drawn whole, so a window or message shown over the map while the new one is
    // drawn (a basemap download letting events run, an error box) leaves no blank map behind.
    void BeginRedraw();
    void EndRedraw();

    // What a paint shows: the picture (the last whole one during a redraw) with the overlays
    // over it.
    QImage Frame() const;

    // The progress bar of long operations, a child along the bottom edge (hidden at rest).
    QProgressBar* ProgressBar1 = nullptr;
    // "Стоп" at the bar's right end while a long read that can be stopped runs (hidden at rest).
    QPushButton* cmdStop = nullptr;
    // Lays the bar, and "Стоп" when it is shown, along the bottom edge.
    void PlaceProgress();

signals:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DblClick();
    void Resized();
    // Local files dropped on the surface, full paths in the order they came.
    void FilesDropped(const QStringList& files);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage picture_;
    QImage kept_;  // the last whole picture, while a redraw runs
    bool redrawing_ = false;
    MapOverlays overlays_;
};

}  // namespace MapView
