#pragma once
// PrintPreview: the print preview control. It owns the preview document (PrintPreviewDocument:
// composing, the page store, the drawing calls; reach it with -> or Document()) and shows its
// stored pages: one page at a time in a grey view port at one of eight zoom modes, with the
// page's shadow, scroll bars when the page is larger than the port, a navigation bar in one of
// five layouts, a zoom menu, thumbnails of every page, keys, wheel and dragging, and page tools
// that report the pointer to the host in page centimetres.
//
// The arithmetic lives in PrintPreviewView::Geometry (twips); this widget maps it to pixels at
// 15 twips a pixel and paints. Message boxes, the Go-to prompt and the save dialog go through
// platform::ui().

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "controls/preview/preview_geometry.h"
#include "print/preview/document.h"

class QLabel;
class QMenu;
class QScrollBar;
class QToolButton;
class QFrame;

class PrintPreview : public QWidget {
    Q_OBJECT
public:
    explicit PrintPreview(QWidget* parent = nullptr);
    ~PrintPreview() override;

    PrintPreviewDocument& Document() { return doc_; }
    PrintPreviewDocument* operator->() { return &doc_; }

    // ---- page navigation ----
    void PagePreview();
    void PageNext();
    void PageFirst();
    void PageLast();
    // Asks "Page No" and shows the page answered; 0, no number, a page below 1 or Cancel change
    // nothing.
    void PageGoTo();

    // ---- zoom, wheel, tools ----
    // The zoom factor of the shown page (1 at 100 %); in whole-page and page-width modes the
    // shown width over the page's own width.
    float GetZoomKoef() const;
    // One zoom step: out for a negative value, in otherwise; a failure is shown, not raised.
    Q_INVOKABLE void MouseWheel(int Wheel);
    qint32 PrintTools() const { return printTools_; }
    void setPrintTools(qint32 v);
    bool IsToolActive() const { return printTools_ != 0; }
    // The full-page picture: the shown page at its own size, on which the host may draw marks
    // (hdc2); ReloadPage puts the stored page back into it (the marks disappear), hdcRefresh
    // shows it at the current zoom. A host that says where it drew (changed, pixels of the
    // full-page picture) has only that part shown again and, at the next ReloadPage, put back.
    QImage& hdc2() { return full_; }
    void ReloadPage();
    void hdcRefresh(const QRect& changed = QRect());
    // Counts the times the full-page picture was put back to a stored page (shown or reloaded):
    // a mark drawn at one count is still there while the count stays.
    qint64 PageGeneration() const { return generation_; }
    // The page coordinates of the last pointer move over the page.
    float Xmouse = 0;
    float Ymouse = 0;

    // ---- the rest of the control's members ----
    void About();
    static bool FileExists(const QString& Path);
    // The save dialog preset for bitmaps; the chosen path, or "" on Cancel. Writes nothing.
    QString ShowSaveFile(const QString& Title, const QString& strFilter, const QString& PathName,
                         const QString& Filename);
    void PagePictureLastScrollMove(bool& hVisible, bool& vVisible);

    // The shown page's place (twips) and the view's state, for the tests and the host.
    const PrintPreviewView::Geometry& View() const { return geo_; }
    // The page picture as shown (the stored page stretched to its size).
    const QImage& ShownImage() const { return shown_; }
    qint32 ThumbnailCount() const { return static_cast<qint32>(thumbs_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PagePictureBox;
    class ViewPortBox;
    friend class PagePictureBox;
    friend class ViewPortBox;

    void BuildNavBar();
    void LayOut();
    void ShowPage();
    void ApplyView();
    // The stored page stretched smoothly onto the page picture's size.
    QImage StretchPageToPicture(const QImage& page, QSize size);
    // The page picture of a page newly shown in place of `before`: stretched, or, when the page's
    // pixels are those of `before` and its picture was made at this size, that picture again.
    void ShowStretched(const QImage& before, const QImage& page, QSize size);
    static bool SamePixels(const QImage& a, const QImage& b);
    void UpdatePageLabel();
    void NavClicked(int index);
    void ZoomIn();
    void ZoomOut();
    void SetZoom(qint32 mode);
    void ZoomChanged();
    void AfterNavigation();
    void CreateThumbNail();
    void LayOutThumbnails(qint32 value);
    void RemoveThumbnails();
    void ThumbnailClicked(int index);
    // The page's own size in twips: its stored image at 15 twips a pixel.
    QSize OwnTwips() const;
    double UnitTwips() const;
    // The pointer's position over the page in units of the page as shown.
    QPointF RawPosition(QPoint pixels) const;
    QPointF ShowPointerPosition(QPointF raw);
    void PagePress(QMouseEvent* event);
    void PageMove(QMouseEvent* event);
    void PageRelease(QMouseEvent* event);
    void ApplyCursor();
    // The part of the shown picture that shows a part of the full-page picture, a pixel wider.
    QRect ShownRect(const QRect& full) const;

    PrintPreviewDocument doc_;
    PrintPreviewView::Geometry geo_;
    QImage shown_;  // the page picture's content
    QImage full_;   // the full-page picture (hdc2)
    QImage stored_;        // the stored page full_ was loaded from
    QImage shownClean_;    // shown_ as the stored page made it
    qint64 shownFrom_ = 0; // the page shownClean_ was made of (its cache key)
    QRect marked_;         // where the host drew on full_ since it was loaded; null: nothing
    bool markedAll_ = false;  // the host drew without saying where
    qint64 fullKey_ = 0;      // full_'s cache key after the control's own last change of it
    qint64 generation_ = 0;
    qint64 halvedFrom_ = 0;        // the page the halved copies were made of
    std::vector<QImage> halved_;   // that page halved, then halved again …
    qint32 printTools_ = 0;
    QPointF down_;  // mDownX, mDownY
    bool dragging_ = false;
    bool inView_ = false;  // a view change under way: the bars' signals are the view's own

    QFrame* PicNaV = nullptr;
    QList<QToolButton*> CmdNav;
    QLabel* LabelPages = nullptr;
    QLabel* NavBarLabel = nullptr;
    QLabel* position = nullptr;
    ViewPortBox* PicViewPort = nullptr;
    PagePictureBox* PagePicture = nullptr;
    QWidget* PicBack = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLabel* PicBoxCorner = nullptr;
    QMenu* mnuzoom = nullptr;
    QList<QLabel*> thumbs_;
};
