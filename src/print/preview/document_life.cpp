// The preview document's life cycle: documents and pages, the page store, the page frame and
// numbers, the printer's run and the clipboard copy.

#include <QClipboard>
#include <QGuiApplication>
#include <climits>
#include <cmath>

#include "common/numbers.h"
#include "common/state.h"
#include "platform/printers.h"
#include "print/preview/document.h"
#include "print/preview/units.h"

namespace {

// The map's font where the printer names none.
QString PrinterFontName() {
    const auto& p = platform::printer();
    return p.FontName.isEmpty() ? Servis::settings().poleFontName : p.FontName;
}

double PrinterFontSize() {
    const auto& p = platform::printer();
    return p.FontSize > 0 ? p.FontSize : Servis::settings().poleFontSize;
}

}  // namespace


// ---- pages ----

void PrintPreviewDocument::PreviewPictureSize(bool firstPage) {
    // The page picture in twips: centimetre pages at 567 twips a centimetre, inch pages with a
    // fifth of an inch more on the first page and a quarter on every later one.
    const double extra = firstPage ? 0.2 : 0.25;
    if (mScaleMode == 7)
        pageSurface_.Resize(mPageWidth * 567.0, mPageHeight * 567.0);
    else
        pageSurface_.Resize((mPageWidth + extra) * 1440, (mPageHeight + extra) * 1440);
}

void PrintPreviewDocument::DrawBackground() {
    if (!mTarget) return;
    const double w = mTarget->Convert(mTarget->WidthTwips(), 1, mTarget->ScaleMode(), true);
    const double h = mTarget->Convert(mTarget->HeightTwips(), 1, mTarget->ScaleMode(), false);
    mTarget->FillRect(0, 0, w, h, mBackColorPage);
}

void PrintPreviewDocument::DrawPageBorder() {
    if (mPageBorder == 0 || !mTarget) return;
    const double y0 = mTarget->CurrentY, x0 = mTarget->CurrentX;
    // A line in the border's colour and width; a width of 0 keeps the current pen.
    const auto line = [&](double x1, double y1, double x2, double y2) {
        const qint16 width = mTarget->DrawWidth, style = mTarget->DrawStyle;
        const qint32 colour = mTarget->ForeColor;
        if (mPageBorderWidth > 0) {
            mTarget->DrawWidth = mPageBorderWidth;
            mTarget->DrawStyle = 0;
        }
        if (mPageBorderColor != -1) mTarget->ForeColor = mPageBorderColor;
        mTarget->Line(x1, y1, x2, y2);
        mTarget->DrawWidth = width;
        mTarget->DrawStyle = style;
        mTarget->ForeColor = colour;
    };
    const double L = mMarginLeft, R = mPageWidth - mMarginRight, T = mMarginTop, B = mPageHeight - mMarginBottom;
    switch (mPageBorder) {
    case 1: line(L, B, R, B); break;
    case 2: line(L, T, R, T); break;
    case 3:
        line(L, B, R, B);
        line(L, T, R, T);
        break;
    case 4:
        line(L, B, R, B);
        line(L, T, R, T);
        line(L, T, L, B);
        line(R, T, R, B);
        break;
    default: break;
    }
    mTarget->CurrentY = y0;
    mTarget->CurrentX = x0;
}

void PrintPreviewDocument::BeginPreviewPage() {
    if (!mTarget || mSendToPrinter) return;
    mTarget->Cls();
    ApplyPaperSize();
    mPictureScaleModeSaved = pageSurface_.ScaleMode();
    pageSurface_.setScaleMode(mScaleMode);
    PreviewPictureSize(false);
    setFontCharSet(PrintPreviewUnits::CharSetFromLocale());
    DrawBackground();  // every pixel: the fresh picture is empty again
    DrawPageBorder();
    DrawHeader();
    setCurrentY(mMarginTop);
}

bool PrintPreviewDocument::Printed(int n) const {
    const int first = std::max<int>(1, mFromPage);
    const int last = mToPage <= 0 ? INT_MAX : mToPage;
    return n >= first && n <= last;
}

void PrintPreviewDocument::BeginPrinterPage(int n) {
    if (!Printed(n) || (jobStarted_ && !printerSurface_.HasJob())) {
        printerSurface_.Discard();
        return;
    }
    try {
        if (!printerSurface_.HasJob()) {
            const double mmPerUnit = mScaleMode == 5 ? 25.4 : 10;
            const QSizeF page(mPageWidth * mmPerUnit, mPageHeight * mmPerUnit);
            const QString title = nextJobTitle_.isEmpty() ? mDocName : nextJobTitle_;
            nextJobTitle_.clear();
            std::unique_ptr<PrintPreviewSurfaces::PrintJob> job;
            if (jobFactory_) {
                job = jobFactory_(page, platform::printer().DotsPerInch, title);
            } else {
                // The current printer's job: it carries the page's paper and orientation.
                const auto& p = platform::printer();
                platform::JobSettings s;
                s.DeviceName = p.DeviceName;
                s.PaperSize = mPaperSize;
                s.PageMillimetres = page;
                s.Orientation = mOrientation;
                s.Copies = p.Copies;
                s.Duplex = p.Duplex;
                s.ColorMode = p.ColorMode;
                s.DotsPerInch = p.DotsPerInch;
                s.Title = title;
                job = std::make_unique<PrintPreviewSurfaces::PlatformPrintJob>(platform::printers().StartJob(s),
                                                                                 p.DotsPerInch);
            }
            jobStarted_ = true;
            printerSurface_.BeginJob(std::move(job));
        } else {
            printerSurface_.NextJobPage();
        }
        platform::printer().Page = static_cast<qint16>(printerSurface_.JobPages());
    } catch (const AppError& e) {
        printerSurface_.Discard();
        if (!jobError_) jobError_ = e;
        throw;
    }
}

void PrintPreviewDocument::PrinterText(const QString& text) { printerSurface_.Print(text, false); }

void PrintPreviewDocument::StartDoc() {
    pageSurface_.ForgetWords();  // a document learns its own words
    Step([&] { MaxPageNumber = 0; });
    Step([&] {
        mPrinterScaleModeSaved = printerSurface_.ScaleMode();
        printerSurface_.setScaleMode(mScaleMode);
    });
    Step([&] { setFontCharSet(PrintPreviewUnits::CharSetFromLocale()); });
    Step([&] { ApplyPaperSize(); });
    if (mSendToPrinter) {
        Step([&] {
            // A run left unfinished is abandoned before the new one starts.
            printerSurface_.AbortJob();
            jobStarted_ = false;
            jobError_.reset();
        });
        Step([&] { ApplyPrinterDefaults(); });
        Step([&] { platform::printer().Orientation = mOrientation; });
        Step([&] {
            BeginPrinterPage(1);
            PrinterText(QStringLiteral(" "));
        });
        Step([&] {
            setCurrentX(0);
            setCurrentY(0);
        });
        Step([&] {
            mOldBkMode = printerSurface_.FontTransparent ? 1 : 2;
            printerSurface_.FontTransparent = mFontTransparent;
        });
    } else {
        Step([&] { mTarget = &pageSurface_; });
        Step([&] {
            mPictureScaleModeSaved = pageSurface_.ScaleMode();
            pageSurface_.setScaleMode(mScaleMode);
        });
        Step([&] { PreviewPictureSize(true); });
        Step([&] {
            // The document's first font is the printer's.
            auto& p = platform::printer();
            setFontName(PrinterFontName());
            setFontSize(Servis::ToInt16(PrinterFontSize()));
            setFontBold(p.FontBold);
            setForeColor(p.ForeColor);
            p.FontTransparent = true;
            setFontTransparent(p.FontTransparent);
        });
        // The picture is emptied by the page's background below, which paints every pixel.
        Step([&] { setFontCharSet(PrintPreviewUnits::CharSetFromLocale()); });
    }
    Step([&] { DrawBackground(); });
    Step([&] { DrawPageBorder(); });
    Step([&] { DrawHeader(); });
    Step([&] { setCurrentY(mMarginTop); });
    Step([&] { setNavBarLabels(QStringLiteral("Page ") + QString::number(MaxPageNumber + 1)); });
    Step([&] { emit PageNew(); });
}

void PrintPreviewDocument::NewPage() {
    Step([&] {
        emit PageEnd();
        ApplyPaperSize();
    });
    if (mSendToPrinter) {
        const int n = MaxPageNumber + 1;  // the page just finished, from 1
        Step([&] {
            if (Printed(n)) DrawFooter();
        });
        Step([&] {
            // The last page of the range ends the job; the pages after it go to the discard.
            if (printerSurface_.HasJob() && !Printed(n + 1) && Printed(n)) {
                try {
                    printerSurface_.FinishJob();
                } catch (const AppError& e) {
                    if (!jobError_) jobError_ = e;
                    throw;
                }
            }
        });
        Step([&] {
            BeginPrinterPage(n + 1);
            platform::printer().Orientation = mOrientation;
            PrinterText(QString());
        });
        // Every page, printed or not, begins as its preview page does; its header numbers it.
        beginningPage_ = static_cast<qint16>(n + 1);
        Step([&] { DrawBackground(); });
        Step([&] { DrawPageBorder(); });
        Step([&] { DrawHeader(); });
        beginningPage_ = 0;
    } else {
        Step([&] { DrawFooter(); });
        Step([&] { StorePageImage(QString::number(MaxPageNumber), mTarget); });
        beginningPage_ = static_cast<qint16>(MaxPageNumber + 2);
        Step([&] { BeginPreviewPage(); });
        beginningPage_ = 0;
    }
    Step([&] { MaxPageNumber += 1; });
    Step([&] { setNavBarLabels(QStringLiteral("Pages ") + QString::number(MaxPageNumber + 1)); });
    Step([&] {
        setCurrentX(mMarginLeft);
        setCurrentY(mMarginTop);
    });
    Step([&] { emit PageNew(); });
}

void PrintPreviewDocument::EndDoc(quint8 oModal) {
    (void)oModal;  // kept for callers; the end of a document never waits
    if (mSendToPrinter) {
        emit PageEnd();
        const int n = MaxPageNumber + 1;
        std::optional<AppError> failure;
        try {
            if (Printed(n) && printerSurface_.HasJob() && !printerSurface_.Discarding()) {
                DrawFooter();
                DrawPageBorder();
            }
            // The job ends normally after the last composed page; a run that printed nothing
            // says so.
            if (printerSurface_.HasJob()) printerSurface_.FinishJob();
            if (jobError_) failure = jobError_;
            else if (!jobStarted_)
                failure = AppError(Err::OutOfRange, QStringLiteral("Нет страниц для печати: в документе %1 стр., "
                                                                   "выбраны страницы с %2 по %3")
                                                        .arg(n)
                                                        .arg(std::max<int>(1, mFromPage))
                                                        .arg(mToPage));
        } catch (const AppError& e) {
            failure = e;
        }
        EndPrinterRun();
        if (failure) throw *failure;
        return;
    }
    Step([&] { emit PageEnd(); });
    Step([&] { ApplyPaperSize(); });
    Step([&] { DrawFooter(); });
    Step([&] { DrawPageBorder(); });
    Step([&] { StorePageImage(QString::number(MaxPageNumber), mTarget); });
    Step([&] { LoadPageImage(QStringLiteral("0")); });
    Step([&] { setToPage(PageCount()); });
    Step([&] { mShownPage = 0; });
    Step([&] {
        if (showPage) showPage();
    });
    navBarLabelCaption_.clear();
    emit PageEndDoc();
}

void PrintPreviewDocument::EndPrinterRun() {
    printerSurface_.AbortJob();
    printerSurface_.setScaleMode(mPrinterScaleModeSaved);
    setSendToPrinter(false);
    RestorePrinterDefaults();
    platform::printer().Page = 0;
    jobStarted_ = false;
    jobError_.reset();
    navBarLabelCaption_.clear();
    emit PageEndDoc();
}

void PrintPreviewDocument::AbandonDoc() {
    if (mSendToPrinter) EndPrinterRun();
    else EndDoc();
}

bool PrintPreviewDocument::EndOfPage() {
    if (!mTarget) return false;
    const double y0 = mTarget->CurrentY;
    mTarget->CurrentY += ExtraLineSpace();
    const double s = mTarget->CurrentY + 2 * mTarget->TextHeight(QStringLiteral("TextString"));
    const bool full = s >= mPageHeight - mMarginBottom || s >= mPageHeight;
    mTarget->CurrentY = y0;
    return full;
}

qint16 PrintPreviewDocument::GetPage() const {
    return mSendToPrinter ? platform::printer().Page : static_cast<qint16>(MaxPageNumber + 1);
}

qint16 PrintPreviewDocument::CurrentPage() const {
    if (mSendToPrinter) return platform::printer().Page;
    return HasPage(QString::number(mShownPage)) ? static_cast<qint16>(mShownPage + 1) : qint16(0);
}

QString PrintPreviewDocument::ShowPageLabel() {
    labelPagesCaption_ = QStringLiteral(" %1/ %2").arg(CurrentPage()).arg(PageCount());
    return labelPagesCaption_;
}

// ---- the page store ----

bool PrintPreviewDocument::HasPage(const QString& key) const { return mPages && mPages->count(key) > 0; }

const tavPrintScreen* PrintPreviewDocument::StoredPage(const QString& key) const {
    if (!mPages) return nullptr;
    const auto it = mPages->find(key);
    return it == mPages->end() ? nullptr : it->second.get();
}

void PrintPreviewDocument::StorePageImage(const QString& key, PrintPreviewSurfaces::DrawingSurface* surface) {
    (void)surface;  // a preview page is always the page picture
    if (!mPages) throw AppError(Err::ObjectNotSet, QStringLiteral("Хранилище страниц не создано"));
    DeletePageImage(key);
    auto snapshot = std::make_unique<tavPrintScreen>();
    const QImage image = pageSurface_.Snapshot();
    const auto px = [](double twips, double dpi) { return static_cast<qint32>(std::lround(twips * dpi / 1440)); };
    snapshot->Save(image, px(pageSurface_.WidthTwips(), pageSurface_.DpiX()),
                   px(pageSurface_.HeightTwips(), pageSurface_.DpiY()));
    (*mPages)[key] = std::move(snapshot);
}

void PrintPreviewDocument::DeletePageImage(const QString& key) {
    if (!mPages) return;
    const auto it = mPages->find(key);
    if (it == mPages->end()) return;
    it->second->DeleteVirtualPrinterDC();
    mPages->erase(it);
}

void PrintPreviewDocument::LoadPageImage(const QString& key) {
    const tavPrintScreen* page = StoredPage(key);
    if (!page) return;
    // The full page shares the snapshot's pixels until something draws on it.
    picFullPage_ = page->Image();
}

void PrintPreviewDocument::Clear() {
    for (int i = 0; i <= MaxPageNumber; ++i) DeletePageImage(QString::number(i));
    setLineSpace(0);
    mPages.reset();
}

bool PrintPreviewDocument::SetDataClipboard(qint16 page) {
    const int index = page - 1;
    if (index > MaxPageNumber) return false;
    const QString key = QString::number(index);
    if (!HasPage(key)) return false;
    LoadPageImage(key);
    QGuiApplication::clipboard()->setImage(picFullPage_);
    picFullPage_ = QImage();
    return true;
}
