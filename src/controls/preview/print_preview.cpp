#include "controls/preview/print_preview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <cstring>

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "print/preview/surface.h"
#include "print/preview/units.h"

namespace {

constexpr int kTwipsPerPixel = 15;

int Px(double twips) { return static_cast<int>(std::lrint(twips / kTwipsPerPixel)); }
QRect Px(const QRect& twips) { return QRect(Px(twips.left()), Px(twips.top()), Px(twips.width()), Px(twips.height())); }

// The control's pictures: icons/<name>.svg of the program folder.
QIcon Picture(const QString& name) {
    const QString path = platform::programPath(platform::Place::Shipped, QStringLiteral("icons/") + name + QStringLiteral(".svg"));
    return QFileInfo::exists(path) ? QIcon(path) : QIcon();
}

// A key as the keyboard codes it.
int KeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_PageUp: return PrintPreviewView::kKeyPageUp;
    case Qt::Key_PageDown: return PrintPreviewView::kKeyPageDown;
    case Qt::Key_Left: return PrintPreviewView::kKeyLeft;
    case Qt::Key_Up: return PrintPreviewView::kKeyUp;
    case Qt::Key_Right: return PrintPreviewView::kKeyRight;
    case Qt::Key_Down: return PrintPreviewView::kKeyDown;
    case Qt::Key_G: return PrintPreviewView::kKeyG;
    default: return 0;
    }
}

qint16 ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

qint16 ShiftCode(Qt::KeyboardModifiers m) {
    return static_cast<qint16>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                               (m & Qt::AltModifier ? 4 : 0));
}

}  // namespace

// The page picture: the stored page stretched to the shown size; it receives the mouse.
class PrintPreview::PagePictureBox : public QWidget {
public:
    explicit PagePictureBox(PrintPreview* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, owner_->shown_);
    }
    void mousePressEvent(QMouseEvent* e) override { owner_->PagePress(e); }
    void mouseMoveEvent(QMouseEvent* e) override { owner_->PageMove(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { owner_->PageRelease(e); }
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (!owner_->IsToolActive()) owner_->ZoomIn();
    }

private:
    PrintPreview* owner_;
};

// The grey view port: a double click zooms in, a right click zooms out, the wheel steps.
class PrintPreview::ViewPortBox : public QFrame {
public:
    explicit ViewPortBox(PrintPreview* owner) : QFrame(owner), owner_(owner) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { owner_->ZoomIn(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) owner_->ZoomOut();
    }
    void wheelEvent(QWheelEvent* e) override {
        owner_->MouseWheel(e->angleDelta().y() < 0 ? -1 : 1);
        e->accept();
    }

private:
    PrintPreview* owner_;
};

PrintPreview::PrintPreview(QWidget* parent) : QWidget(parent), doc_(96) {
    setObjectName(QStringLiteral("PrintPreview"));
    setFocusPolicy(Qt::StrongFocus);
    BuildNavBar();

    PicViewPort = new ViewPortBox(this);
    PicViewPort->setObjectName(QStringLiteral("PicViewPort"));
    PicViewPort->setFrameShape(QFrame::Box);
    PicViewPort->setLineWidth(1);
    PicViewPort->setAutoFillBackground(true);
    PicBack = new QWidget(PicViewPort);
    PicBack->setObjectName(QStringLiteral("PicBack"));
    PicBack->setAutoFillBackground(true);
    QPalette dark = PicBack->palette();
    dark.setColor(QPalette::Window, PrintPreviewSurfaces::ToColor(0x404040));
    PicBack->setPalette(dark);
    PagePicture = new PagePictureBox(this, PicViewPort);
    PagePicture->setObjectName(QStringLiteral("PagePicture"));
    HScroll1 = new QScrollBar(Qt::Horizontal, PicViewPort);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, PicViewPort);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    PicBoxCorner = new QLabel(PicViewPort);
    PicBoxCorner->setObjectName(QStringLiteral("PicBoxCorner"));
    PicBoxCorner->setPixmap(Picture(QStringLiteral("PreviewCorner")).pixmap(12, 12));
    PicBoxCorner->setAlignment(Qt::AlignCenter);
    for (QWidget* w : {static_cast<QWidget*>(PagePicture), PicBack, static_cast<QWidget*>(HScroll1),
                       static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(PicBoxCorner)})
        w->hide();

    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        if (inView_) return;
        geo_.SetHValue(v);
        ApplyView();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        if (inView_) return;
        geo_.SetVValue(v);
        ApplyView();
    });
    geo_.afterUserScroll = [this] { emit doc_.AfterUserScroll(); };
    geo_.layOutThumbnails = [this](qint32 v) { LayOutThumbnails(v); };

    mnuzoom = new QMenu(this);
    mnuzoom->setObjectName(QStringLiteral("mnuzoom"));
    const QStringList captions = {QStringLiteral("50 %"), QStringLiteral("75 %"), QStringLiteral("100 %"),
                                  QStringLiteral("150 %"), QStringLiteral("200 %")};
    static constexpr qint32 kModes[] = {0, 1, 2, 3, 4, -1, 5, 6, 7};
    for (int i = 0; i < 9; ++i) {
        QAction* item = i == 5 ? mnuzoom->addSeparator() : mnuzoom->addAction(i < 5 ? captions[i] : QString());
        item->setObjectName(QStringLiteral("mnzoom(%1)").arg(i));
        if (i != 5) connect(item, &QAction::triggered, this, [this, i] { SetZoom(kModes[i]); });
    }
    connect(mnuzoom, &QMenu::aboutToShow, this, [this] {
        const QList<QAction*> items = mnuzoom->actions();
        for (int i = 0; i < 3; ++i) items[6 + i]->setText(doc_.ZoomMenuCaptions().value(i));
    });

    // Keys act on release, over the whole control; a bar steps on release only.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    installEventFilter(this);

    doc_.showPage = [this] { ShowPage(); };
    connect(&doc_, &PrintPreviewDocument::PropertyChanged, this, [this](const QString& key) {
        if (key == QStringLiteral("NavBar")) LayOut();
        if (key == QStringLiteral("Zoom")) ZoomChanged();
        if (key == QStringLiteral("BackColorViewPort")) {
            QPalette grey = PicViewPort->palette();
            grey.setColor(QPalette::Window, PrintPreviewSurfaces::ToColor(doc_.BackColorViewPort()));
            PicViewPort->setPalette(grey);
        }
        if (key == QStringLiteral("NavBarLabels")) NavBarLabel->setText(doc_.NavBarLabelCaption());
    });
    QPalette grey = PicViewPort->palette();
    grey.setColor(QPalette::Window, PrintPreviewSurfaces::ToColor(doc_.BackColorViewPort()));
    PicViewPort->setPalette(grey);
    doc_.Initialize();
    setPrintTools(0);
    resize(600, 400);
}

PrintPreview::~PrintPreview() { doc_.showPage = nullptr; }

void PrintPreview::BuildNavBar() {
    PicNaV = new QFrame(this);
    PicNaV->setObjectName(QStringLiteral("PicNaV"));
    PicNaV->setFrameShape(QFrame::Panel);
    PicNaV->setFrameShadow(QFrame::Raised);
    PicNaV->setFixedHeight(Px(345));
    struct Button {
        int left, top, width, height;
        const char* picture;
        const char* tip;
    };
    static constexpr Button kButtons[] = {
        {60, 25, 315, 285, "PreviewFirst", "Первая страница"},
        {360, 25, 315, 285, "PreviewPrevious", "Предыдущая страница"},
        {1710, 25, 315, 285, "PreviewNext", "Следующая страница"},
        {2025, 25, 315, 285, "PreviewLast", "Последняя страница"},
        {2505, 25, 525, 290, "PreviewToggle", "100 % / страница целиком"},
        {3045, 25, 315, 285, "PreviewZoom", "Масштаб"},
        {3570, 30, 465, 285, "PreviewPrint", "Печать"},
    };
    for (int i = 0; i < 7; ++i) {
        const Button& b = kButtons[i];
        auto* button = new QToolButton(PicNaV);
        button->setObjectName(QStringLiteral("CmdNav(%1)").arg(i));
        button->setGeometry(Px(b.left), Px(b.top), Px(b.width), Px(b.height));
        button->setIcon(Picture(QString::fromLatin1(b.picture)));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { NavClicked(i); });
        CmdNav << button;
    }
    LabelPages = new QLabel(PicNaV);
    LabelPages->setObjectName(QStringLiteral("LabelPages"));
    LabelPages->setGeometry(Px(675), Px(75), Px(1020), Px(240));
    LabelPages->setAlignment(Qt::AlignCenter);
    NavBarLabel = new QLabel(PicNaV);
    NavBarLabel->setObjectName(QStringLiteral("NavBarLabel"));
    NavBarLabel->setGeometry(Px(4572), Px(60), Px(2100), Px(240));
    position = new QLabel(PicNaV);
    position->setObjectName(QStringLiteral("position"));
    position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// ---- layout and showing ----

void PrintPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void PrintPreview::LayOut() {
    if (!PicViewPort) return;
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (width() < barWidth) return;
    const qint32 navBar = doc_.NavBar();
    const QSize least = PrintPreviewView::MinimumSize(navBar);
    setMinimumSize(Px(least.width()), Px(least.height()));
    const int barHeight = PicNaV->height();
    if (navBar <= 0 || navBar > 4) {
        PicNaV->hide();
        PicViewPort->setGeometry(0, 0, width(), height());
    } else {
        const bool top = navBar == 1 || navBar == 3;
        PicNaV->setGeometry(0, top ? 0 : height() - barHeight, width(), barHeight);
        PicViewPort->setGeometry(0, top ? barHeight : 0, width(), height() - barHeight);
        CmdNav[6]->setVisible(navBar >= 3);
        PicNaV->show();
    }
    PagePicture->hide();
    PicBack->hide();
    if (doc_.PaperSize() == 0) doc_.setPaperSize(9);
    ShowPage();
    // The position label ends a "W" short of the bar's right edge, shown while it clears the
    // zoom button.
    position->adjustSize();
    const int w = position->fontMetrics().horizontalAdvance(QStringLiteral("W"));
    const int inner = PicNaV->contentsRect().width();
    position->move(inner - position->width() - w, (PicNaV->height() - position->height()) / 2);
    position->setVisible(navBar > 0 && PrintPreviewView::PositionLabelFits(inner * kTwipsPerPixel, position->width() * kTwipsPerPixel,
                                                                         w * kTwipsPerPixel));
}

QSize PrintPreview::OwnTwips() const { return doc_.FullPage().size() * kTwipsPerPixel; }

double PrintPreview::UnitTwips() const {
    return PrintPreviewUnits::TwipsPerUnit(doc_.ScaleMode(), true, kTwipsPerPixel);
}

void PrintPreview::ShowPage() {
    geo_.viewPort = PicViewPort->size() * kTwipsPerPixel;
    geo_.barThickness = style()->pixelMetric(QStyle::PM_ScrollBarExtent) * kTwipsPerPixel;
    geo_.zoom = doc_.zoom();
    const QString key = QString::number(doc_.ShownPage());
    if (!doc_.HasPage(key)) {
        geo_.ShowNothing();
        ApplyView();
        UpdatePageLabel();
        return;
    }
    doc_.LoadPageImage(key);
    QImage full = doc_.FullPage();
    // The page's orientation follows the stored image (setting it begins a fresh page picture).
    const qint16 orientation = full.width() > full.height() ? 2 : 1;
    if (doc_.Orientation() != orientation) {
        doc_.setOrientation(orientation);
        doc_.LoadPageImage(key);
        full = doc_.FullPage();
    }
    const QImage before = stored_;  // the page shown until now
    full_ = stored_ = full;
    fullKey_ = full_.cacheKey();
    ++generation_;
    marked_ = QRect();
    markedAll_ = false;
    geo_.ShowNothing();
    if (geo_.zoom == 7) {
        ApplyView();
        position->clear();
        CreateThumbNail();
        return;
    }
    const QSize image = full.size() * kTwipsPerPixel;
    if (geo_.zoom == 5) {
        doc_.setPageWidth(doc_.ScaleX(QVariant(image.width()), PrintPreviewUnits::kTwips, doc_.ScaleMode()));
        doc_.setPageHeight(doc_.ScaleY(QVariant(image.height()), PrintPreviewUnits::kTwips, doc_.ScaleMode()));
    }
    const QSizeF pageTwips(doc_.ScaleX(QVariant(doc_.PageWidth()), doc_.ScaleMode(), PrintPreviewUnits::kTwips),
                           doc_.ScaleY(QVariant(doc_.PageHeight()), doc_.ScaleMode(), PrintPreviewUnits::kTwips));
    inView_ = true;
    const bool shown = geo_.ShowPage(pageTwips, image);
    inView_ = false;
    if (shown) ShowStretched(before, full, geo_.zoom == 2 ? full.size() : Px(geo_.page).size());
    ApplyView();
    UpdatePageLabel();
}

void PrintPreview::ShowStretched(const QImage& before, const QImage& page, QSize size) {
    // A page composed again the same as the one shown (a sheet composed anew unchanged) keeps its
    // picture: comparing two pages that stay in the processor's cache (an A4 or A3 sheet at the
    // preview's resolution) costs a fifth of scaling one. A larger page costs more to compare
    // than the scaling's threads take, and a page shown at its own size costs nothing to show:
    // neither is compared.
    constexpr qsizetype kComparedBytes = 8 << 20;
    if (size != page.size() && page.sizeInBytes() <= kComparedBytes && !before.isNull() &&
        shownFrom_ == before.cacheKey() && shownClean_.size() == size && SamePixels(before, page)) {
        shown_ = shownClean_;
        if (halvedFrom_ == before.cacheKey()) halvedFrom_ = page.cacheKey();
    } else {
        shown_ = shownClean_ = StretchPageToPicture(page, size);
    }
    shownFrom_ = page.cacheKey();
}

bool PrintPreview::SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return false;
    if (a.cacheKey() == b.cacheKey()) return true;
    const qsizetype bytes = (qsizetype(a.width()) * a.depth() + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(bytes)) != 0) return false;
    return true;
}

QImage PrintPreview::StretchPageToPicture(const QImage& page, QSize size) {
    if (size == page.size() || size.isEmpty() || page.isNull()) return page;
    if (size.width() > page.width() || size.height() > page.height())
        return page.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);  // enlarged
    // A smaller copy is drawn smoothly from the page, or, below half its size, from the page
    // halved (and halved again) by averaging, so that thin lines stay as grey rather than drop
    // out. The halved copies are kept while the same page is shown: a resize step costs one
    // smooth draw of an image at most twice the size.
    if (page.cacheKey() != halvedFrom_) {
        halved_.clear();
        halvedFrom_ = page.cacheKey();
    }
    const QImage* source = &page;
    for (size_t level = 0;; ++level) {
        const QSize half = source->size() / 2;
        if (half.width() < size.width() || half.height() < size.height() || half.isEmpty()) break;
        if (level == halved_.size())
            halved_.push_back(source->scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        source = &halved_[level];
    }
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), size), *source);
    return out;
}

void PrintPreview::ApplyView() {
    inView_ = true;
    const auto bar = [](QScrollBar* s, const PrintPreviewView::Bar& b) {
        s->setRange(b.min, std::max(b.min, b.max));
        s->setSingleStep(std::max(1, b.smallChange));
        s->setPageStep(std::max(1, b.largeChange));
        s->setValue(b.value);
        s->setGeometry(Px(b.rect));
        s->setVisible(b.visible);
    };
    bar(HScroll1, geo_.hBar);
    bar(VScroll1, geo_.vBar);
    if (geo_.pageShown) {
        PagePicture->setGeometry(Px(geo_.page));
        PicBack->setGeometry(Px(geo_.Shadow()));
        PicBack->show();
        PagePicture->show();
        PagePicture->update();
    } else {
        PagePicture->hide();
        PicBack->hide();
    }
    PicBoxCorner->setGeometry(Px(geo_.corner));
    PicBoxCorner->setVisible(geo_.cornerShown);
    PicBoxCorner->raise();
    HScroll1->raise();
    VScroll1->raise();
    inView_ = false;
}

void PrintPreview::UpdatePageLabel() {
    if (doc_.zoom() == 7) return;
    LabelPages->setText(PrintPreviewView::PageLabel(doc_.CurrentPage(), doc_.PageCount()));
}

void PrintPreview::ReloadPage() {
    const QString key = QString::number(doc_.ShownPage());
    if (!doc_.HasPage(key)) return;
    doc_.LoadPageImage(key);
    const QImage page = doc_.FullPage();
    if (full_.cacheKey() != fullKey_) markedAll_ = true;  // drawn on and not told
    const bool shown = geo_.pageShown && geo_.zoom != 7;
    ++generation_;
    if (page.cacheKey() != stored_.cacheKey() || full_.size() != page.size() || markedAll_) {
        const QImage before = stored_;
        full_ = stored_ = page;
        fullKey_ = full_.cacheKey();
        marked_ = QRect();
        markedAll_ = false;
        if (shown) ShowStretched(before, full_, geo_.zoom == 2 ? full_.size() : Px(geo_.page).size());
        PagePicture->update();
        return;
    }
    if (marked_.isNull()) return;  // nothing drawn since the page was loaded
    // Only the marked part goes back: a mark costs its own size, not the page's.
    {
        QPainter p(&full_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(marked_.topLeft(), stored_, marked_);
    }
    fullKey_ = full_.cacheKey();
    if (shown && !shownClean_.isNull() && shown_.size() == shownClean_.size()) {
        const QRect part = ShownRect(marked_);
        {
            QPainter p(&shown_);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(part.topLeft(), shownClean_, part);
        }
        PagePicture->update(part);
    }
    marked_ = QRect();
}

QRect PrintPreview::ShownRect(const QRect& full) const {
    if (full_.isNull() || shown_.isNull()) return QRect();
    const double sx = double(shown_.width()) / full_.width(), sy = double(shown_.height()) / full_.height();
    return QRect(QPoint(int(std::floor(full.left() * sx)) - 1, int(std::floor(full.top() * sy)) - 1),
                 QPoint(int(std::ceil((full.right() + 1) * sx)) + 1, int(std::ceil((full.bottom() + 1) * sy)) + 1))
        .intersected(shown_.rect());
}

void PrintPreview::hdcRefresh(const QRect& changed) {
    if (full_.isNull()) return;
    const QRect part = changed.intersected(full_.rect());
    if (changed.isNull()) markedAll_ = true;
    else marked_ = marked_.united(part);
    fullKey_ = full_.cacheKey();
    if (!geo_.pageShown || geo_.zoom == 7) return;
    if (changed.isNull() || shown_.isNull()) {
        shown_ = StretchPageToPicture(full_, geo_.zoom == 2 ? full_.size() : Px(geo_.page).size());
        PagePicture->update();
        return;
    }
    if (part.isEmpty()) return;
    // The changed part alone, drawn at the shown size over its old picture.
    const QRect shown = ShownRect(part);
    const double sx = double(full_.width()) / shown_.width(), sy = double(full_.height()) / shown_.height();
    {
        QPainter p(&shown_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(shown), full_,
                    QRectF(shown.left() * sx, shown.top() * sy, shown.width() * sx, shown.height() * sy));
    }
    PagePicture->update(shown);
}

float PrintPreview::GetZoomKoef() const {
    return static_cast<float>(geo_.ZoomKoef(OwnTwips().width(), UnitTwips()));
}

void PrintPreview::PagePictureLastScrollMove(bool& hVisible, bool& vVisible) {
    geo_.PagePictureLastScrollMove(hVisible, vVisible);
    ApplyView();
}

// ---- navigation ----

void PrintPreview::AfterNavigation() {
    ShowPage();
    emit doc_.PageView();
}

void PrintPreview::PagePreview() {
    doc_.setShownPage(static_cast<qint16>(std::max(0, doc_.ShownPage() - 1)));
    AfterNavigation();
}

void PrintPreview::PageNext() {
    doc_.setShownPage(std::min(static_cast<qint16>(doc_.ShownPage() + 1), doc_.MaxPageNumber));
    AfterNavigation();
}

void PrintPreview::PageFirst() {
    doc_.setShownPage(0);
    AfterNavigation();
}

void PrintPreview::PageLast() {
    doc_.setShownPage(doc_.MaxPageNumber);
    AfterNavigation();
}

void PrintPreview::PageGoTo() {
    const std::optional<QString> answer = platform::ui().inputBox(QStringLiteral("Page No"), QString(), QString());
    if (!answer) return;
    const std::optional<qint16> index = PrintPreviewView::GoToIndex(*answer, doc_.MaxPageNumber);
    if (!index) return;
    doc_.setShownPage(*index);
    ShowPage();
}

void PrintPreview::NavClicked(int index) {
    switch (index) {
    case 0: PageFirst(); break;
    case 1: PagePreview(); break;
    case 2: PageNext(); break;
    case 3: PageLast(); break;
    case 4: SetZoom(doc_.zoom() == 2 ? 5 : 2); break;
    case 5: mnuzoom->popup(QCursor::pos()); break;
    case 6: emit doc_.PagePrint(); break;
    default: break;
    }
}

// ---- zoom ----

void PrintPreview::SetZoom(qint32 mode) { doc_.setZoom(mode); }

void PrintPreview::ZoomChanged() {
    // The zoom property, set by the control or its host: the thumbnails end outside mode 7, the
    // page buttons work in every other mode.
    const qint32 mode = doc_.zoom();
    if (mode != 7) RemoveThumbnails();
    for (int i = 0; i < 4; ++i) CmdNav[i]->setEnabled(mode != 7);
    if (mode == 7) LabelPages->clear();
}

void PrintPreview::ZoomIn() {
    if (const auto next = PrintPreviewView::Geometry::ZoomIn(doc_.zoom())) SetZoom(*next);
}

void PrintPreview::ZoomOut() {
    if (const auto next = PrintPreviewView::Geometry::ZoomOut(doc_.zoom())) SetZoom(*next);
}

void PrintPreview::MouseWheel(int Wheel) {
    try {
        if (Wheel < 0) ZoomOut();
        else ZoomIn();
    } catch (const AppError& e) {
        platform::ui().messageBox(QStringLiteral("Ошибка (Wheel): ") + e.description() + u'(' +
                                      QString::number(e.number()) + u')',
                                  platform::vbOKOnly, QString());
    }
}

// ---- thumbnails ----

void PrintPreview::RemoveThumbnails() {
    qDeleteAll(thumbs_);
    thumbs_.clear();
}

void PrintPreview::CreateThumbNail() {
    RemoveThumbnails();
    std::vector<QSize> sizes;
    for (qint16 i = 0; i <= doc_.MaxPageNumber; ++i) {
        const QString key = QString::number(i);
        doc_.LoadPageImage(key);
        const QImage page = doc_.FullPage();
        // 100 twips a unit of the page: a page 21 cm wide is 2,100 twips wide.
        const auto side = [&](int pixels) {
            return PrintPreviewView::Whole(
                100 * doc_.ScaleX(QVariant(pixels * kTwipsPerPixel), PrintPreviewUnits::kTwips, doc_.ScaleMode()));
        };
        const QSize twips(side(page.width()), side(page.height()));
        auto* thumb = new QLabel(PicViewPort);
        thumb->setObjectName(QStringLiteral("ThumbNail(%1)").arg(i));
        thumb->setToolTip(QStringLiteral("Page") + PrintPreviewView::PageLabel(i + 1, 0).section(u'/', 0, 0));
        thumb->setFrameShape(QFrame::NoFrame);
        thumb->resize(Px(twips.width()), Px(twips.height()));
        if (!page.isNull())
            thumb->setPixmap(QPixmap::fromImage(page.scaled(thumb->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        thumb->setCursor(Qt::PointingHandCursor);
        thumb->installEventFilter(this);
        thumb->hide();
        thumbs_ << thumb;
        sizes.push_back(QSize(twips.width(), twips.height()));
    }
    LayOutThumbnails(0);
    inView_ = true;
    geo_.ThumbnailBar(sizes);
    inView_ = false;
    ApplyView();
}

void PrintPreview::LayOutThumbnails(qint32 value) {
    std::vector<QSize> sizes;
    for (const QLabel* t : thumbs_) sizes.push_back(t->size() * kTwipsPerPixel);
    const auto layout = PrintPreviewView::Geometry::LayOutThumbnails(sizes, geo_.Inner().width(), value);
    for (size_t i = 0; i < layout.at.size(); ++i) {
        thumbs_[static_cast<int>(i)]->move(Px(layout.at[i].x()), Px(layout.at[i].y()));
        thumbs_[static_cast<int>(i)]->show();
    }
    VScroll1->raise();
}

void PrintPreview::ThumbnailClicked(int index) {
    doc_.setShownPage(static_cast<qint16>(index));
    SetZoom(2);
}

// ---- keys and the mouse ----

bool PrintPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const int index = thumbs_.indexOf(qobject_cast<QLabel*>(watched));
        if (index >= 0 && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ThumbnailClicked(index);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // The bars step on release, as every key of the control acts.
        const int code = KeyCode(static_cast<QKeyEvent*>(event)->key());
        if (code != 0 && (watched == HScroll1 || watched == VScroll1)) return true;
    }
    if (event->type() == QEvent::FocusOut && (watched == HScroll1 || watched == VScroll1)) geo_.StorePageOffset();
    if (event->type() == QEvent::KeyRelease && (watched == this || isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) return false;
        const int code = KeyCode(key->key());
        if (code == 0) return false;
        inView_ = true;
        const PrintPreviewView::KeyAction action = geo_.KeyReleased(code);
        inView_ = false;
        ApplyView();
        if ((code == PrintPreviewView::kKeyUp || code == PrintPreviewView::kKeyDown) && watched == HScroll1)
            VScroll1->setFocus();
        switch (action) {
        case PrintPreviewView::KeyAction::Previous: PagePreview(); break;
        case PrintPreviewView::KeyAction::Next: PageNext(); break;
        case PrintPreviewView::KeyAction::GoTo: PageGoTo(); break;
        case PrintPreviewView::KeyAction::None: break;
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QPointF PrintPreview::RawPosition(QPoint pixels) const {
    const double unit = UnitTwips();
    return {pixels.x() * kTwipsPerPixel / unit, pixels.y() * kTwipsPerPixel / unit};
}

QPointF PrintPreview::ShowPointerPosition(QPointF raw) {
    const QPointF at = geo_.PagePosition(raw.x(), raw.y(), OwnTwips(), UnitTwips());
    position->setText(PrintPreviewView::PointerText(at, doc_.ScaleMode()));
    position->adjustSize();
    return at;
}

void PrintPreview::PagePress(QMouseEvent* e) {
    const QPointF raw = RawPosition(e->position().toPoint());
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) {
        down_ = raw;
        if (!IsToolActive()) {
            dragging_ = true;
            PagePicture->setCursor(Qt::ClosedHandCursor);
        }
    }
    const QPointF at = ShowPointerPosition(raw);
    PreviewMouseArgs args{ButtonCode(e->button()), ShiftCode(e->modifiers()), static_cast<float>(at.x()),
                          static_cast<float>(at.y())};
    emit doc_.MouseDown(args);
}

void PrintPreview::PageMove(QMouseEvent* e) {
    const QPointF raw = RawPosition(e->position().toPoint());
    if (!IsToolActive() && dragging_ && (e->buttons() & Qt::LeftButton)) {
        // The grabbed point follows the pointer along the axes that have a bar.
        const double unit = UnitTwips();
        inView_ = true;
        geo_.DragBy((raw.x() - down_.x()) * unit, (raw.y() - down_.y()) * unit);
        inView_ = false;
        ApplyView();
    }
    const QPointF at = ShowPointerPosition(raw);
    Xmouse = static_cast<float>(at.x());
    Ymouse = static_cast<float>(at.y());
    qint16 button = 0;
    if (e->buttons() & Qt::LeftButton) button |= 1;
    if (e->buttons() & Qt::RightButton) button |= 2;
    PreviewMouseArgs args{button, ShiftCode(e->modifiers()), Xmouse, Ymouse};
    emit doc_.MouseMove(args);
}

void PrintPreview::PageRelease(QMouseEvent* e) {
    const QPointF raw = RawPosition(e->position().toPoint());
    const qint16 button = ButtonCode(e->button()), shift = ShiftCode(e->modifiers());
    if (IsToolActive()) {
        const float k = GetZoomKoef();
        const double unit = UnitTwips();
        const double mmPerUnit = unit / PrintPreviewUnits::TwipsPerUnit(PrintPreviewUnits::kMillimetres, true, kTwipsPerPixel);
        PreviewPoleMoveArgs move{button, shift, static_cast<float>((raw.x() - down_.x()) * mmPerUnit / k),
                                 static_cast<float>((raw.y() - down_.y()) * mmPerUnit / k)};
        emit doc_.PoleMove(move);
        PreviewMouseArgs args{button, shift, static_cast<float>(raw.x() / k), static_cast<float>(raw.y() / k)};
        emit doc_.MouseUp(args);
        return;
    }
    if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) {
        inView_ = true;
        geo_.DragRelease();
        inView_ = false;
        ApplyView();
    }
    dragging_ = false;
    ApplyCursor();
    const QPointF at = ShowPointerPosition(raw);
    PreviewMouseArgs args{button, shift, static_cast<float>(at.x()), static_cast<float>(at.y())};
    emit doc_.MouseUp(args);
    if (args.Button == 2) ZoomOut();
}

void PrintPreview::setPrintTools(qint32 v) {
    printTools_ = v;
    ApplyCursor();
}

void PrintPreview::ApplyCursor() {
    // Tool → the cursor picture: 1 TextMove, 2 the plain one, 3 Rotate, 4 Move, 5 Delete,
    // 6 Zahvat; no tool, the arrow.
    static const char* const kPictures[] = {nullptr, "TextMove", "Cursor", "Rotate", "Move", "Delete", "Zahvat"};
    if (printTools_ == 0) {
        PagePicture->setCursor(Qt::ArrowCursor);
        return;
    }
    if (printTools_ < 0 || printTools_ > 6) return;
    const QPixmap picture = Picture(QStringLiteral("PreviewCursor") + QString::fromLatin1(kPictures[printTools_])).pixmap(24, 24);
    PagePicture->setCursor(picture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(picture, 2, 2));
}

// ---- the rest ----

void PrintPreview::About() {
    platform::ui().messageBox(QStringLiteral("PrintPreview — просмотр печати Vemora"), platform::vbInformation,
                              QStringLiteral("About"));
}

bool PrintPreview::FileExists(const QString& Path) {
    const QString path = Path.trimmed();
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!path.contains(u'*') && !path.contains(u'?')) return info.isFile();
    return !QDir(info.path()).entryList({info.fileName()}, QDir::Files).isEmpty();
}

QString PrintPreview::ShowSaveFile(const QString& Title, const QString& strFilter, const QString& PathName,
                                   const QString& Filename) {
    platform::FileDialogRequest request;
    request.title = Title.isEmpty() ? QStringLiteral("Save File") : Title;
    QString suffix;
    if (strFilter.isEmpty()) {
        request.filters = {QStringLiteral("BMP File (*.bmp)"), QStringLiteral("All Files (*.*)")};
        suffix = QStringLiteral("bmp");
    } else {
        // "Name|pattern|Name|pattern" or the Qt form.
        const QStringList parts = strFilter.split(QRegularExpression(QStringLiteral("[|\\x0000]")), Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < parts.size(); i += 2)
            request.filters << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
        if (request.filters.isEmpty()) request.filters << strFilter;
    }
    request.defaultSuffix = suffix;
    request.initialDir = PathName.isEmpty() ? platform::programPath(platform::Place::Shipped, QString()) : PathName;
    if (!Filename.isEmpty()) request.defaultName = Filename + u'.' + suffix;
    const platform::FileDialogResult result = platform::ui().saveFile(request);
    return result.cancelled() ? QString() : result.files.first();
}
