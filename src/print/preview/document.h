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
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPolygon>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "common/collection.h"
#include "platform/error.h"

#include "print/preview/print_screen.h"
#include "print/preview/stored_properties.h"
#include "print/preview/surface.h"
#include "print/preview/table.h"

class QPicture;
class tavUZ;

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
    // the resolution and the job's title. Without one, the current printer's job is opened
    // through the platform's printers.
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
    // A text with CRs measures as its widest line and as the sum of its lines.
    float TextWidth(const QString& text);
    float TextHeight(const QString& text = QStringLiteral("Hg"));
    // The extra space before a line by LineSpace: 0, 0.33, 0.75 or −0.25 of a line.
    float ExtraLineSpace();
    // The line's CurrentX by TextAlign (mod 4: left, right, centred, justified; 12 and above, or
    // below 0, leave it): left and right within the margins and indents, less the first-line
    // indent; centred within the margins alone; justified widened by blanks to the room, first
    // word first, unless it ends with "." (the line is trimmed as it is placed).
    void PlaceLine(QString& LineText, float FirstIndent);
    // One run (no line breaks) laid out between Left and Right (-1: the current position, the
    // stored right margin) by word wrap: in the aligned mode each line spaced and placed and
    // ended, in the keep-on-line mode written on from the position (a line that does not fit
    // goes on a line lower at the left margin); with BreakPages a page is begun at the bottom
    // margin.
    void FlowText(const QString& Text, float Left, float Right, bool BreakPages, bool KeepOnLine);

    // ---- shapes ----
    // Rectangles, polylines and polygons in device pixels of the target (rounded after the
    // additions, halves to even), lines, circles and ellipses in ScaleMode units. A colour of -1
    // is not given. Each takes its colours, width and styles for the call and leaves ForeColor,
    // FillColor, FillStyle, DrawStyle and DrawWidth as it found them, also when it fails (a
    // length that is no length, a point without its second value, X2 without Y2). A target
    // without an active painter raises Error: 1001 "Error DrawPolyline", 1002 "Error
    // DrawRectangle" or "Error DrawPolygon".
    // Draw styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 inside solid.
    // Fill styles: 0 solid, 1 none, 2 horizontal, 3 vertical, 4 "/", 5 "\", 6 cross, 7 diagonal
    // cross. Radii are the corner ellipse's width and height.
    void DrawRectangle(const QVariant& X, const QVariant& Y, const QVariant& Width, const QVariant& Height,
                       const QVariant& Radius1 = 0, const QVariant& Radius2 = 0, qint32 ColorLine = -1,
                       qint32 ColorFill = -1, qint32 FilledBox = 1, bool IsMP = false);
    // Without X2 and Y2 the line runs from the current position to (X1, Y1); the position ends at
    // the end point. LineWidth 0 or below keeps the current width and style.
    void DrawLine(const QVariant& X1, const QVariant& Y1, const QVariant& X2 = QVariant(),
                  const QVariant& Y2 = QVariant(), qint16 LineWidth = 1, qint32 ColorLine = -1,
                  qint32 lineDrawStyle = 0);
    // Points "x y,x y,…" (a pair exactly one blank apart); fewer than two draw nothing.
    void DrawPolyline(const QString& PointsLine, qint16 LineWidth = 1, qint32 ColorLine = -1);
    // As DrawPolyline, but blanks around and doubled inside a pair are accepted; the polygon is
    // closed and filled (FillPolyMode 1 alternate, 2 winding).
    void DrawPolygon(const QString& points, qint32 ColorLine = -1, qint32 ColorFill = -1,
                     qint32 FilledStylePolygon = 0, qint32 FillPolyMode = 2);
    // Angles in radians counter-clockwise from the right; both 0: the whole circle; a negative
    // angle also draws the radius to its end.
    void DrawCircle(const QVariant& CenterX, const QVariant& CenterY, const QVariant& Radius, float cStart = 0,
                    float cEnd = 0, qint32 ColorLine = -1, qint32 ColorFill = -1, qint32 cDrawStyle = 0,
                    qint32 cFillStyle = 1);
    // The ellipse inscribed in the box; Width and Height plain numbers (a Width of 0 raises 11).
    void DrawEllipse(const QVariant& Left, const QVariant& Top, const QVariant& Width, const QVariant& Height,
                     float cStart = 0, float cEnd = 0, qint32 ColorLine = -1, qint32 ColorFill = -1,
                     qint32 cDrawStyle = 0, qint32 cFillStyle = 1);

    // ---- pictures ----
    // A bitmap combined with the page by the raster operation Opcode (0x8800C6: AND of the
    // colours; on a print job, which has no raster operations, the pixels that would leave the
    // page as it is are left out), or a drawing (no raster operation). A size of 0 is the picture's own size, a
    // text with "%" a share of it, anything else a length; the painted box is kept (CalcPicture).
    void DrawPicture(const QImage& NewPic, const QVariant& Left = 0, const QVariant& Top = 0,
                     const QVariant& Width = 0, const QVariant& Height = 0, qint32 Opcode = 0x8800C6);
    void DrawPicture(const QPicture& NewPic, const QVariant& Left = 0, const QVariant& Top = 0,
                     const QVariant& Width = 0, const QVariant& Height = 0, qint32 Opcode = 0x8800C6);

    // ---- text ----
    // Running text from the left margin: each line of the value (CR, LF or CR LF) a run laid out
    // by word wrap with the indents, LineSpace and TextAlign, breaking pages at the bottom margin.
    void Paragraph(const QString& Value = QString());
    // The text laid out in the box (Height 0: as tall as its lines), aligned by tAling (mod 4:
    // left, right, centred, justified; div 4: top, middle, bottom; 12 and above from CurrentY),
    // over a framed box filled with FillColor (BackShade) and a grey drop shadow (BoxShade).
    // CurrentY ends at Y + Height, CurrentX where it was; everything else it touched is restored.
    void TextBox(const QString& Text, const QVariant& X, const QVariant& Y, const QVariant& Width,
                 const QVariant& Height, qint32 tAling = 0, bool BackShade = true, bool BoxShade = false);
    // Text from the current position, the position left just after it; an empty line (a CR at an
    // end or two in a row) ends the line. Wraps at the right margin and breaks pages.
    void Text(const QString& Value = QString());
    // The text wrapped to MaxWidth at its blanks (lines joined by CR, each keeping the blanks
    // after its last word), or with an Ending cut to the longest beginning that with the Ending
    // stays narrower; a text already narrower comes back as it is, an empty one as " ".
    QString FitText(const QString& Text, float MaxWidth, const QString& Ending);
    // The word at Start (from 1) with the blanks after it; empty beyond the end.
    static QString NextWord(const QString& Text, qint16 Start);

    // ---- the sheet frame ----
    // The frame of a drawing sheet on the rectangle X1..X2, Y1..Y2 (device pixels): outer frame,
    // the title wrapped into its box (strTitle comes back wrapped), the inner frame, the legend
    // of collUZ (the first sign on top) under "  Условные обозначения:" and the scale caption
    // above it. Drawing kinds 40 and 41 (PolAPI::state().bytChertegKind) get the compact layout.
    // Returns the free area: X1, X2 1 mm inside the frame, Y1 1 mm under the title box, Y2 the
    // caption's top. Leaves FontSize 12, not bold, FillColor white, ForeColor and FillStyle as
    // they were, also when it fails.
    void DrawRamka(qint32& X1, qint32& Y1, qint32& X2, qint32& Y2, QString& strTitle, const QString& strMashtab,
                   const OrderedCollection<std::shared_ptr<tavUZ>>& collUZ);


    // ---- the printer ----
    // The current printer's printable area in centimetres whatever ScaleMode is (GetMarginsPrinter).
    float PageWidthPrinter = 0;
    float PageHeightPrinter = 0;
    float MarginLeftPrinter = 0;
    float MarginTopPrinter = 0;
    float MarginRightPrinter = 0;
    float MarginBottomPrinter = 0;
    // 0 the printer's settings, 1 page setup, 2 print (page range, copies, paper…); any other
    // value answers false without a dialog. True when the user confirmed: the choices are then
    // taken one by one into the page and the current printer, a refused one skipped.
    bool DialogPrint(qint32 DialogType);
    // The orientation of the program's own jobs on the current printer (the queue's defaults are
    // never written); true for 1 or 2.
    bool SetPrinterOrientation(qint32 eOrientation);
    // The queue's own default orientation; 1 when it cannot be read.
    qint32 GetPrinterOrientation(const QString& DeviceName);
    void GetMarginsPrinter();
    // The printable area outlined, dashed, in RGB(102, 102, 102), unfilled (its numbers, in
    // centimetres, drawn in the current unit).
    void DrawBorderPrinter(bool blnGetMarginsPrinter);
    // The first active job of the queue in the spooler's order; empty for "Файл PDF" and none.
    QVariant GetJobID(const QString& strPrinter);
    // The title the next job starts with becomes "Document".
    void RenameJob();
    // Windows-1251 byte texts: a text from NUL-terminated bytes (nLen their count; a null
    // address leaves it), and the NUL-terminated bytes of a text (valid while the array lives).
    static QString StringFromPointer(const char* lpStringA, qint32& nLen);
    static QByteArray LPCSTR(const QString& text);
    // Bytes and words as bits: HiWord is the high 16 bits, signed; MakeLong and MakeInt join
    // the bits, so MakeLong(LoWord(x), HiWord(x)) is x.
    static quint8 hiByte(qint16 w) { return static_cast<quint8>((static_cast<quint16>(w) >> 8) & 0xFF); }
    static quint8 LoByte(qint16 w) { return static_cast<quint8>(static_cast<quint16>(w) & 0xFF); }
    static qint16 HiWord(qint32 dw) { return static_cast<qint16>(static_cast<quint32>(dw) >> 16); }
    static qint16 LoWord(qint32 dw) { return static_cast<qint16>(static_cast<quint32>(dw) & 0xFFFF); }
    static qint16 MakeInt(quint8 lo, quint8 hi) { return static_cast<qint16>((quint16(hi) << 8) | lo); }
    static qint32 MakeLong(qint16 lo, qint16 hi) {
        return static_cast<qint32>((quint32(quint16(hi)) << 16) | quint16(lo));
    }

    // ---- tables ----
    // One table at a time: entered by Table, TableArray or StartTable and TableCell, laid out
    // and drawn at CurrentY by EndTable, over as many pages as it needs with its header row
    // repeated on each. Lengths in ScaleMode units; the model's indices from 0, row 0 the header.
    qint16 TableLastCol = 0;
    qint16 TableLastRow = 0;
    qint16 TableLineWidth = 0;
    qint32 TableLineColor = 0;
    QList<float> TableColWidth;
    QList<qint32> TableColAlign;
    QList<float> TableRowHeight;  // minimums: EndTable raises each to what its row needs
    float TableIndent = 0;        // the cells' text inset from both sides
    bool TableWrap = false;       // wrap cell texts (else each is cut to one line ending in "...")
    QList<QList<TableCellInfo>> TableCells;  // [row][column]; empty before any table
    // Empties the model: no grid, one column and one row of 0; line width, colour and wrap kept.
    void StartTable();
    // The text form: FormatCol one entry per column ("<", ">", "^" or "=" for left, right,
    // centred, justified, "+" after it for the middle of the cell, "_" for its foot, and the
    // width), Header the header texts, Body rows each ended by ";" with cells split by "|".
    // Shades of -1 are white; Indent -1 keeps the indent. Bad text raises; the model then holds
    // what was entered before the fault.
    void Table(const QString& FormatCol, const QString& Header, const QString& Body, qint32 HeaderShade = -1,
               qint32 BodyShade = -1, qint32 LineColor = 0, qint16 LineWidth = 1, bool wrap = true,
               const QVariant& Indent = -1);
    // The same with the body as values indexed [column][row]; the normalised shades, line width
    // and indent come back through the references.
    void TableArray(const QString& FormatCol, const QString& Header, const QList<QVariantList>& Body,
                    qint32& HeaderShade, qint32& BodyShade, qint32 LineColor, qint16& LineWidth, bool wrap,
                    QVariant& Indent);
    // Reads (Value omitted or null) or writes one setting (TableCellSetting) of the cell, row,
    // column or table the 1-based Row and Col address (Row 1 is the header row). A read answers
    // the value, a write an empty variant; a position outside the grid raises 9, a value of the
    // wrong kind 13 and writes nothing.
    QVariant TableCell(qint32 Settings, const QVariant& Row = QVariant(), const QVariant& Col = QVariant(),
                       const QVariant& Value = QVariant());
    // The height of the text in the row's largest cell font (the target's size when no cell has
    // one) and the given font name; the target's font is as it was afterwards.
    float TableRowTextHeight(qint16 row, const QString& fontName, const QString& text);
    // Lays the table out and draws it from CurrentY: placement by TextAlign (left, right, centred
    // between the margins, justified to them), rows measured, pages broken with the header row
    // again, the events BeforeTableCell, AfterTableCell and AfterTableEnd, and the borders of
    // TableBorder on each page. CurrentY ends at the table's foot; LastTableBounds (CalcTable)
    // holds its box.
    void EndTable();

    // ---- the document ----
    qint16 MaxPageNumber = 0;
    void StartDoc();
    void NewPage();
    void EndDoc(quint8 oModal = 1);
    // Ends a document its composer gave up on: a print job is abandoned (nothing printed, no
    // file) and the printer's settings put back; a preview page is kept as far as it was drawn.
    void AbandonDoc();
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
    // The file the last printer run wrote (a PDF); empty after a printer's queue.
    QString WrittenFile() const { return printerSurface_.WrittenFile(); }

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
    // What a shape changed and puts back (only the values given).
    struct ShapeSettings {
        std::optional<qint32> foreColor{}, fillColor{};
        std::optional<qint16> fillStyle{}, drawStyle{}, drawWidth{};
    };
    // Sets what `use` gives, keeping in `kept` what each was.
    void UseShapeSettings(ShapeSettings& kept, const ShapeSettings& use);
    void RestoreShapeSettings(const ShapeSettings& kept);
    // A circle or ellipse: its colours and styles set, its geometry converted, drawn, restored.
    struct RoundShape {
        double cx, cy, radius, aspect;
    };
    void DrawRound(qint32 ColorLine, qint32 ColorFill, qint32 cDrawStyle, qint32 cFillStyle, float cStart, float cEnd,
                   const std::function<RoundShape()>& shape);
    // A length in device pixels, or in ScaleMode units, of the target.
    float PixelsX(const QVariant& v);
    float PixelsY(const QVariant& v);
    float UnitsX(const QVariant& v);
    float UnitsY(const QVariant& v);
    bool PaintOnTarget(const std::function<void(QPainter&)>& draw);
    // The device points of "x y,x y…"; tidy: blanks around and doubled inside a pair accepted.
    QPolygon PolyPoints(const QStringList& parts, bool tidy);
    void DrawArcOrEllipse(double cx, double cy, double radius, double aspect, float cStart, float cEnd,
                          qint32 colour);
    void PaintPicture(double ownWidth, double ownHeight, const QVariant& Left, const QVariant& Top,
                      const QVariant& Width, const QVariant& Height,
                      const std::function<void(QPainter&, const QRectF&)>& paint);
    QString Justified(const QString& line, float FirstIndent);
    // Running sums of the characters' own advances (element i: the first i characters), in
    // ScaleMode units.
    QList<double> AdvanceSums(const QString& text) const;
    static QString WordAt(const QString& Text, qsizetype start);
    void WrapPiece(QString piece);
    QString WithPageNumber(const QString& text) const;
    struct FontSettings {
        QString name;
        qint16 size;
        bool bold, italic, underline, strikeThru, transparent;
        qint32 foreColor;
    };
    FontSettings KeepFont();
    void RestoreFont(const FontSettings& f);
    void UseHeaderFont();
    void DrawColumns(const QString& text, float top, float height, bool growToParts);
    void DrawGeodeticSign(QPainter* session, const tavUZ& sign, float N, float m);
    float SetMargin(const QVariant& v, bool horizontal);
    float Scale(QVariant& Unt, qint32 from, qint32 to, bool horizontal, bool writeBack);
    void ApplyPaperSize();
    void BeginPreviewPage();
    void PreviewPictureSize(bool firstPage);
    void DrawBackground();
    void DrawPageBorder();
    // The page's header and footer: "p$" the page number, "|" columns (left, centred, right).
    void DrawHeader();
    void DrawFooter();
    void StorePageImage(const QString& key, PrintPreviewSurfaces::DrawingSurface* surface);
    void DeletePageImage(const QString& key);
    // Printer mode: is page n (from 1) printed, and make the page being begun go to the job or
    // to the discard surface.
    bool Printed(int n) const;
    void BeginPrinterPage(int n);
    // The end of every printer run: the job (if still open) abandoned, the printer put back.
    void EndPrinterRun();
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

    bool PageSetupDialog();
    bool PrintDialog(qint32 extraFlags);
    // The page's paper and orientation for the printer run, and the record's values back after
    // it; only the program's printer record changes (jobs carry the paper and orientation).
    void ApplyPrinterDefaults();
    void RestorePrinterDefaults();
    // A length of the page in millimetres and back, from and to ScaleMode.
    double ToMillimetres(double v) const;
    double FromMillimetres(double mm) const;
    QString nextJobTitle_;

    // The table's parts: measuring (every row, or the header row only), one cell (events for
    // body rows), the header row at CurrentY, and the ruling of one page's part.
    void MeasureTable(bool allRows);
    void DrawTableCell(int r, int c, float left, float top, bool events);
    void DrawTableHeaderRow(float left);
    void DrawTableBorders(float startY, int startRow, int lastRow);
    // A model position from a 1-based variant; raises 9 outside 0..last.
    int TablePosition(const QVariant& v, int last, const char* what) const;
    float mTableLeft = 0;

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
    // While a table is laid out: the fitted texts by text, width, ending and font, so that a cell
    // measured for its row is not measured again when it is drawn.
    QHash<QString, QString>* mFitMemo = nullptr;
    QString FitTextMeasured(const QString& Text, float MaxWidth, const QString& Ending);
    float mBoxTextBox[4] = {0, 0, 0, 0};
    float mFlowLeft = 0;
    float mFlowRight = 0;
    qint32 mPolyFillMode = 2;
    qint16 beginningPage_ = 0;  // the page NewPage is beginning (its header's number), 0 outside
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
