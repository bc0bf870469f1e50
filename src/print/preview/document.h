#pragma once
// The document half of the print preview: a document composed page by page (StartDoc, the
// drawing calls, NewPage, EndDoc) either onto a page image at the screen's resolution, kept as
// a snapshot per page for the viewer, or onto a print job, for which the same calls are run a
// second time with SendToPrinter set. The viewer widget owns one and forwards its members.
//
// What holds:
// - Every property set ends by telling the host under the property's storage key
//   (PropertyChanged); zoom, PaperSize and PaperSizeBySize tell it before their further steps.
// - DrawWidth is at least 1, TableBorder never above 10, Orientation never 0, zoom 0..7; after a
//   MarginTop set the header margin is not above the top margin, after a MarginBottom set the
//   bottom margin is not below the footer margin.
// - StartDoc, NewPage and the preview end of EndDoc run their steps one by one: a step that fails
//   is skipped and the next one runs. The printer end of EndDoc passes a failure to the caller.
// - In printer mode the pages outside FromPage..ToPage (ToPage 0: to the last) are drawn on a
//   discard surface: every printed page gets what its preview page has, the device gets a new
//   page only between printed pages, and a job left unfinished is abandoned (a PDF not written).
// - Lengths are numbers in ScaleMode units (7 centimetres, 5 inches) or texts with a unit suffix
//   ("cm", "mm", "in", "px", "tw", "pt", "ch") or "%" (of the page width or height); a text that
//   is no length raises error 13.
// - Events are raised on direct connections: a handler runs before the raising call goes on,
//   and what it changes in an argument struct the raising call reads back.

#include <QFont>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/error.h"

#include "print/preview/print_screen.h"
#include "print/preview/stored_properties.h"
#include "print/preview/surface.h"

// A font object as a host hands it over and the property store keeps it: name, size in points,
// weight, style flags and character set.
struct StdFont {
    QString Name = QStringLiteral("Arial");
    double Size = 8;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    qint16 Charset = 0;

    QFont ToQFont() const;
    static StdFont FromQFont(const QFont& font, qint16 charset = 0);
    // The stored form: a map of Name, Size, Weight (400 or 700), Italic, Underline,
    // Strikethrough, Charset. A value that is no such map raises 13.
    QVariant ToVariant() const;
    static StdFont FromVariant(const QVariant& value);
    bool operator==(const StdFont&) const = default;
};

// Arguments of the mouse events; X and Y in ScaleMode units.
struct PreviewMouseArgs {
    qint16 Button = 0;
    qint16 Shift = 0;
    float X = 0;
    float Y = 0;
};
// Arguments of PoleMove: the pointer's movement in page millimetres.
struct PreviewPoleMoveArgs {
    qint16 Button = 0;
    qint16 Shift = 0;
    float levMove = 0;
    float verhMove = 0;
};
// Arguments of the table cell events; Text may be changed by the handler.
struct PreviewTableCellArgs {
    qint16 Row = 0;
    qint16 Col = 0;
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    QString Text;
};

class PrintPreviewDocument : public QObject, private PrintPreviewStoredValues {
    Q_OBJECT

public:
    using PropertyBag = std::map<QString, QVariant>;
    // Makes a print job for a document about to be printed: its page in millimetres as it lies,
    // the resolution and the document's name. The default opens nothing (printing raises).
    using JobFactory = std::function<std::unique_ptr<PrintPreviewSurfaces::PrintJob>(QSizeF pageMillimetres, int dpi,
                                                                                       const QString& docName)>;

    // dpi: the screen's logical resolution the preview pages are drawn at.
    explicit PrintPreviewDocument(double dpi = 96, QObject* parent = nullptr);
    ~PrintPreviewDocument() override;

    // ---- start-up and the property store ----
    // The control's start-up: the orientation from the current printer, white page, locale
    // character set, centimetres, preview mode, A4 when no paper is set, one empty document,
    // whole-page zoom, an empty page store. Run by the host at creation and by ReadProperties.
    void Initialize();
    // First placement: every value its default, the fonts the host's font; nothing told.
    void InitProperties(const StdFont& ambient = StdFont());
    // Reads every key (defaults where absent; keys without regard to case) into the private
    // values, the fonts' separate values into the font objects, then runs the start-up. A value
    // that does not convert raises its error and leaves the document as it was.
    void ReadProperties(const PropertyBag& bag, const StdFont& ambient = StdFont());
    // Writes every key in order, omitting the values equal to their defaults; keys lower case.
    void WriteProperties(PropertyBag& bag, const StdFont& ambient = StdFont()) const;
    // The print form's stored instance: its thirteen values.
    static PropertyBag PrintFormBag();
    // Runs Clear (the host's termination).
    void Terminate() { Clear(); }

    // ---- properties ----
    QVariant CurrentX() const;
    void setCurrentX(const QVariant& v);
    QVariant CurrentY() const;
    void setCurrentY(const QVariant& v);
    qint16 DrawWidth() const { return mDrawWidth; }
    void setDrawWidth(qint16 v);
    bool FontBold() const;
    void setFontBold(bool v);
    bool FontItalic() const;
    void setFontItalic(bool v);
    QString FontName() const;
    void setFontName(const QString& v);
    qint16 FontSize() const;
    void setFontSize(qint16 v);
    qint16 FontCharSet() const { return mFontCharSet; }
    void setFontCharSet(qint16 v);
    bool FontStrikeThru() const;
    void setFontStrikeThru(bool v);
    bool FontUnderline() const;
    void setFontUnderline(bool v);
    bool FontTransparent() const;
    void setFontTransparent(bool v);
    qint32 ForeColor() const;
    void setForeColor(qint32 v);
    QString Header() const { return mHeader; }
    void setHeader(const QString& v);
    QString Footer() const { return mFooter; }
    void setFooter(const QString& v);
    QString HdrFontName() const { return mHdrFontName; }
    void setHdrFontName(const QString& v);
    bool HdrFontBold() const { return mHdrFontBold; }
    void setHdrFontBold(bool v);
    bool HdrFontItalic() const { return mHdrFontItalic; }
    void setHdrFontItalic(bool v);
    qint16 HdrFontSize() const { return mHdrFontSize; }
    void setHdrFontSize(qint16 v);
    bool HdrFontStrikethru() const { return mHdrFontStrikethru; }
    void setHdrFontStrikethru(bool v);
    bool HdrFontUnderline() const { return mHdrFontUnderline; }
    void setHdrFontUnderline(bool v);
    qint32 HdrColor() const { return mHdrColor; }
    void setHdrColor(qint32 v);
    bool HdrFontTransparent() const { return mHdrFontTransparent; }
    void setHdrFontTransparent(bool v);
    qint16 PrinterColorMode() const { return mPrinterColorMode; }
    void setPrinterColorMode(qint16 v);
    qint16 PageBorder() const { return mPageBorder; }
    void setPageBorder(qint16 v);
    qint16 PageBorderWidth() const { return mPageBorderWidth; }
    void setPageBorderWidth(qint16 v);
    qint32 PageBorderColor() const { return mPageBorderColor; }
    void setPageBorderColor(qint32 v);
    qint32 NavBar() const { return mNavBar; }
    void setNavBar(qint32 v);
    qint32 BackColorViewPort() const { return mBackColorViewPort; }
    void setBackColorViewPort(qint32 v);
    qint32 BackColor() const { return mBackColor; }
    void setBackColor(qint32 v);
    qint32 BackColorPage() const { return mBackColorPage; }
    void setBackColorPage(qint32 v);
    qint16 Orientation() const { return mOrientation; }
    void setOrientation(qint16 v);
    bool SendToPrinter() const { return mSendToPrinter; }
    void setSendToPrinter(bool v);
    qint32 ScaleMode() const { return mScaleMode; }
    void setScaleMode(qint32 v);
    qint32 zoom() const { return mZoom; }
    void setZoom(qint32 v);
    float PageWidth() const { return mPageWidth; }
    void setPageWidth(float v);
    float PageHeight() const { return mPageHeight; }
    void setPageHeight(float v);
    float MarginLeft() const { return mMarginLeft; }
    void setMarginLeft(const QVariant& v);
    float MarginRight() const { return mMarginRight; }
    void setMarginRight(const QVariant& v);
    float MarginTop() const { return mMarginTop; }
    void setMarginTop(const QVariant& v);
    float MarginBottom() const { return mMarginBottom; }
    void setMarginBottom(const QVariant& v);
    // A stored 0 reads (and is kept) as 1 in centimetres, 0.5 in any other unit.
    float MarginHeader();
    void setMarginHeader(const QVariant& v);
    float MarginFooter();
    void setMarginFooter(const QVariant& v);
    qint16 LineSpace() const { return mLineSpace; }
    void setLineSpace(qint16 v);
    qint16 TextAlign() const { return mTextAlign; }
    void setTextAlign(qint16 v);
    qint16 DrawStyle() const { return mDrawStyle; }
    void setDrawStyle(qint16 v);
    qint16 TableBorder() const { return mTableBorder; }
    void setTableBorder(qint16 v);
    qint16 FromPage() const { return mFromPage; }
    void setFromPage(qint16 v);
    qint16 ToPage() const { return mToPage; }
    void setToPage(qint16 v);
    qint16 FillStyle() const { return mFillStyle; }
    void setFillStyle(qint16 v);
    qint32 FillColor() const { return mFillColor; }
    void setFillColor(qint32 v);
    qint32 DrawMode() const { return mDrawMode; }
    void setDrawMode(qint32 v);
    float IndentFirst() const { return mIndentFirst; }
    void setIndentFirst(const QVariant& v);
    float IndentLeft() const { return mIndentLeft; }
    void setIndentLeft(const QVariant& v);
    float IndentRight() const { return mIndentRight; }
    void setIndentRight(const QVariant& v);
    float X1() const { return mX1; }
    void setX1(float v);
    float X2() const { return mX2; }
    void setX2(float v);
    float Y1() const { return mY1; }
    void setY1(float v);
    float Y2() const { return mY2; }
    void setY2(float v);
    QString DocName() const { return mDocName; }
    void setDocName(const QString& v);
    qint16 PaperSize() const { return mPaperSize; }
    void setPaperSize(qint16 v);
    // Code, width and height in tenths of a millimetre; a width or height of 0 or less is
    // refused (error 5) and the page stays.
    void PaperSizeBySize(qint16 code, qint32 width, qint32 height);
    bool Enabled() const { return mEnabled; }
    void setEnabled(bool v);
    const StdFont& Font() const { return mFont; }
    StdFont& Font() { return mFont; }
    void setFont(const StdFont& v);
    const StdFont& HdrFont() const { return mHdrFont; }
    StdFont& HdrFont() { return mHdrFont; }
    void setHdrFont(const StdFont& v);
    QString NavBarMenu() const { return mNavBarMenu; }
    void setNavBarMenu(const QString& v);
    // The captions of the zoom menu's last three items (whole page, page width, thumbnails).
    const QStringList& ZoomMenuCaptions() const { return zoomMenuCaptions_; }
    QString NavBarLabels() const { return mNavBarLabels; }
    void setNavBarLabels(const QString& v);
    // What the navigation bar's free label shows (the end of a document empties it while
    // NavBarLabels keeps its text).
    const QString& NavBarLabelCaption() const { return navBarLabelCaption_; }
    QVariant About() const { return mAbout; }

    // ---- units ----
    // The value in unit `to`: a number in unit `from`, or a text with a unit suffix or "%"
    // (of PageWidth). Rounded to three decimals; 0 without a drawing target. The by-reference
    // form leaves in Unt the value without its unit.
    float ScaleX(QVariant& Unt, qint32 from, qint32 to);
    float ScaleX(const QVariant& Unt, qint32 from, qint32 to);
    // The same vertically ("%" of PageHeight); the caller's value is never changed.
    float ScaleY(const QVariant& Unt, qint32 from, qint32 to);
    static QString NormalizeText(const QString& text);
    void CalcPicture();
    void CalcParagraph();
    void CalcTable();
    void CalcTextBox();
    // The margins into X1 (left), X2 (right), Y1 (top), Y2 (bottom).
    void GetMargins();

    // ---- text measuring on the target ----
    float TextWidth(const QString& text);
    float TextHeight(const QString& text);
    // The extra space before a line by LineSpace: 0, 0.33, 0.75 or −0.25 of a line.
    float ExtraLineSpace();

    // ---- the document ----
    qint16 MaxPageNumber = 0;
    void StartDoc();
    void NewPage();
    void EndDoc(quint8 oModal = 1);
    bool EndOfPage();
    qint16 GetPage() const;
    void Clear();
    qint16 PageCount() const { return static_cast<qint16>(MaxPageNumber + 1); }
    qint16 CurrentPage() const;
    // Writes the page label " n/ m" (the viewer shows it) and answers it.
    QString ShowPageLabel();
    const QString& LabelPagesCaption() const { return labelPagesCaption_; }
    // Puts page `page` (from 1) on the clipboard as an image; False when it has no snapshot.
    bool SetDataClipboard(qint16 page);

    // The print job maker of printer mode (tests: a PDF into a file).
    void setJobFactory(JobFactory f) { jobFactory_ = std::move(f); }

    // ---- what the viewer reads ----
    qint16 ShownPage() const { return mShownPage; }
    void setShownPage(qint16 page) { mShownPage = page; }
    bool HasPage(const QString& key) const;
    const tavPrintScreen* StoredPage(const QString& key) const;
    // The page image being composed (preview) and the full-page picture a snapshot is loaded into.
    const QImage& PagePicture() const { return pageSurface_.Image(); }
    const QImage& FullPage() const { return picFullPage_; }
    void LoadPageImage(const QString& key);
    // The drawing target, null before the start-up.
    PrintPreviewSurfaces::DrawingSurface* Target() const { return mTarget; }
    // Called where the viewer shows the page: at the end of a preview and after a zoom set.
    std::function<void()> showPage;

signals:
    // The property stored under the key changed.
    void PropertyChanged(const QString& key);

    void AfterUserScroll();
    void AfterFooter();
    void AfterHeader();
    void AfterTableCell(PreviewTableCellArgs& args);
    void BeforeFooter();
    void BeforeHeader();
    void BeforeUserZoom();
    void BeforeTableCell(PreviewTableCellArgs& args);
    void AfterTableEnd();
    void AfterEndDoc();
    void PageEndDoc();
    void PageEnd();
    void AfterUserZoom();
    void Error(qint32 ID, const QVariant& ErrorDescription);
    void PageView();
    void PagePrint();
    void PageNew();
    void MouseDown(PreviewMouseArgs& args);
    void MouseMove(PreviewMouseArgs& args);
    void PoleMove(PreviewPoleMoveArgs& args);
    void MouseUp(PreviewMouseArgs& args);

private:
    void Notify(const QString& key) { emit PropertyChanged(key); }
    float SetMargin(const QVariant& v, bool horizontal);
    float Scale(QVariant& Unt, qint32 from, qint32 to, bool horizontal, bool writeBack);
    void ApplyPaperSize();
    void BeginPreviewPage();
    void PreviewPictureSize(bool firstPage);
    void DrawBackground();
    void DrawPageBorder();
    void DrawHeader();
    void DrawFooter();
    void StorePageImage(const QString& key, PrintPreviewSurfaces::DrawingSurface* surface);
    void DeletePageImage(const QString& key);
    // Printer mode: is page n (from 1) printed, and make the page being begun go to the job or
    // to the discard surface.
    bool Printed(int n) const;
    void BeginPrinterPage(int n);
    void PrinterText(const QString& text);
    // Runs a step; a failure is dropped and the caller goes on.
    template <class F>
    static void Step(F&& f) {
        try {
            f();
        } catch (const std::exception&) {
            // The step is skipped; the next one runs.
        }
    }

    PrintPreviewSurfaces::PageImageSurface pageSurface_;
    PrintPreviewSurfaces::PrinterSurface printerSurface_;
    PrintPreviewSurfaces::DrawingSurface* mTarget = nullptr;
    QImage picFullPage_;
    qint16 mShownPage = 0;
    std::unique_ptr<std::map<QString, std::unique_ptr<tavPrintScreen>>> mPages;
    float mPaperWidth = 0;
    float mPaperHeight = 0;
    QString mTempFolder;
    qint32 mPrinterScaleModeSaved = 1;
    qint32 mPictureScaleModeSaved = 1;
    qint32 mOldBkMode = 0;
    qint16 savedPrinterOrientation_ = 1;
    qint16 savedPrinterPaper_ = 9;
    float mBoxPicture[4] = {0, 0, 0, 0};
    float mBoxParagraph[4] = {0, 0, 0, 0};
    float mBoxTable[4] = {0, 0, 0, 0};
    float mBoxTextBox[4] = {0, 0, 0, 0};
    StdFont mFont;
    StdFont mHdrFont;
    QStringList zoomMenuCaptions_{QStringLiteral("По размеру страницы"), QStringLiteral("По ширине страницы"),
                                  QStringLiteral("Эскизы")};
    QString navBarLabelCaption_;
    bool jobStarted_ = false;             // this printer run opened its job (it may be finished)
    std::optional<AppError> jobError_;    // why this printer run's job could not be opened or ended
    QString labelPagesCaption_;
    JobFactory jobFactory_;
};
