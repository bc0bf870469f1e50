#pragma once
// "Печать...": the window in which the engineer composes, previews and prints one drawing sheet
// of the open project: a drawing kind (or the print of the map window, kind 255) at a scale, with
// its content options, legend, title and frame, on the printer's paper with its margins. Every
// change of a control composes the sheet again (CreateDoc); printing composes it once more on the
// printer.
//
// What a caller may rely on:
// - While the form is open the program-wide view transform (Servis::view()) and the pixel
//   factors are the sheet's: k = denominator / 1000 metres a millimetre of paper, the screen
//   reference in millimetres from the paper's top-left corner. Form_Unload puts back the main
//   map's transform, bounds and the two settings globals the check boxes change; blnCherteg is
//   False and no print view or sheet rule is left in the renderer's state afterwards.
// - blnLoading guards the form's own control changes: while it is set the option handlers only
//   keep their own state and nothing is composed or stored.
// - Every handler traps its errors and shows an OK box "<tag> <description>"; a composition that
//   fails is ended all the same: the screen reference is put back, a print job is abandoned
//   (nothing printed, no file), a preview page is kept as far as it was drawn.
// - Drawing mode clips the contours and the user's world objects to the drawing field inside the
//   frame, so that no label of the drawing stands outside it on the paper.

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

#include "common/collection.h"
#include "common/state.h"
#include "view/print/print_sheet_seam.h"

class PrintPreview;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QSlider;
class QStatusBar;
class tavPrintObject;
class tavDownload;
class tavPKK;
class tavPrintViewSink;
class tavRasters;
class tavTochka;
class tavWMSsetting;
class tavUZ;

// The zone flags of the last registry query of a sheet, read by its legend; they keep their
// values between compositions and openings.
struct PrintSheetZones {
    bool blnZonesInSheet = false;
    bool blnZonesTerrInSheet = false;
};
PrintSheetZones& printSheetZones();

class frmPrint : public QDialog {
public:
    explicit frmPrint(QWidget* parent = nullptr);
    ~frmPrint() override;

    // ---- What the opener gives: the world point at the centre of the main map, and the check
    // state of the main window's "Отображение всех контуров".
    std::shared_ptr<tavTochka> tochkaCentr;
    bool blnShowAll = true;

    // ---- Life of the form (Form_Activate runs on the first showing; tests call them).
    void Form_Load();
    void Form_Activate();
    void Form_Unload();

    // ---- Composition
    void CreateDoc(bool blnZapros, bool blnPodlogka);
    void SetPageSize();
    void SetPixelsPerMM();
    // The printer run: the sheet composed once more on the printer.
    void tavPP_PagePrint();
    void cmdPrint_Click(int index);
    void mnuShiftScreen_Click();

    // ---- Content options
    void chkDrawCircle_Click();
    void chkTochkiName_Click();
    void chkTochkiAuto_Click();
    void chkObozn_Click();
    void cmdStyle_Click(int index);
    void cboCherteg_Click();
    void cmdSaveSettings_Click();
    void tavSlider_Change();
    void Mashtab();
    void SetMashtab(qint32 lngMashtab, bool blnCentr);
    void EnableControl(QWidget* control, bool blnEnable);

    // ---- Printer, paper and margins
    void FillPrinters(QString strPrinter, bool blnAdd);
    void LoadPapers();
    void FillPaperList(bool blnAll);
    void SelectPaper(qint16 intFormat);
    bool IsPaperSupported(qint16 intFormat);
    void SetPrintQuality(qint16 intQuality);
    void cboPrinter_Click();
    void cboFormat_Click();
    void cboPrintQuality_Click();
    void optOrientation_Click(int index);
    void txtMargin_Change(int index);
    void cmdClearMargins_Click();

    // ---- Legend, title, kind settings
    OrderedCollection<std::shared_ptr<tavUZ>> CollectUZ();
    static void AddUZ(OrderedCollection<std::shared_ptr<tavUZ>>& coll, qint32 Kind);
    QString ChertegTitle() const;
    void ShowSetting();
    void CenterView();
    quint8 GetChertegKind() const;
    void ShowStatus(const QString& text);

    // ---- Sheet basemaps (frm_print_basemap.cpp)
    // The virtual page: the whole paper in preview pixels, white with the basemaps of the last
    // composition that drew them; every composition stretches it onto its page first. None
    // while no basemap is chosen.
    void CreateVirtualPrinterDC();
    void DeleteVirtualPrinterDC();
    qint32 GetPageWidthPx() const;
    qint32 GetPageHeightPx() const;
    // The page made white and the basemaps drawn on it: the chosen source blended at
    // bytTransparency (tiles turned by the grid's angle about the page centre), the public map
    // over it; blnZapros lets missing tiles and images be fetched.
    void DrawPodlogka(QImage& hDC, bool blnZapros);
    void cboCADaddTiles_Click();
    void chkPKK_Click();
    void chkToGray_Click();
    void objDownload_Finished(const QString& File, qint32 Errors);
    void objDownload_FinishedAll();
    QImage hdcVirtual;
    // The source of the sheet (an empty one for none), its rasters when it is a raster folder
    // (kept when entry 0 is chosen after it), the public map's layer, the form's own downloader.
    std::shared_ptr<tavWMSsetting> objWMSsetting;
    std::shared_ptr<tavRasters> objRastersPrint;
    std::shared_ptr<tavPKK> objPKK;
    tavDownload* objDownload = nullptr;
    // Layer images made by DrawPodlogka (tests count them).
    int layerImages = 0;

    // ---- State
    bool blnLoading = false;
    quint8 bytTransparency = 0;
    QList<tavPaperSize> collPapers;
    double pxPerCmX = 0, pxPerCmY = 0;
    double marginLeftPrinter = 0, marginTopPrinter = 0;
    // Compositions begun (tests count them), and the drawing of a pass of contours (tests record
    // it; none: the renderer's DrawPolygons).
    int compositions = 0;
    // Calls of the document's frame routine, and frames put on the page from the pixels kept of
    // an earlier call (tests count them).
    int framesDrawn = 0;
    int framesKept = 0;
    std::function<void(QPainter& painter, bool blnSheet, bool blnShowAll, qint32 pass)> drawPolygonsHook;

    // ---- Controls
    QGroupBox* fraTools = nullptr;
    QList<QCheckBox*> chkTools;  // index 0 unused: chkTools(1) … chkTools(6)
    QCheckBox* chkOnPage = nullptr;
    QPushButton* cmdTools = nullptr;
    QComboBox* cboLineType = nullptr;
    QGroupBox* fraContent = nullptr;
    QComboBox* cboCherteg = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cboMashtab = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboCADaddTiles = nullptr;
    QCheckBox* chkPKK = nullptr;
    QSlider* tavSlider = nullptr;
    QCheckBox* chkToGray = nullptr;
    QCheckBox* chkDrawCircle = nullptr;
    QCheckBox* chkTochkiName = nullptr;
    QCheckBox* chkTochkiAuto = nullptr;
    QCheckBox* chkObozn = nullptr;
    QList<QPushButton*> cmdStyle;
    QPushButton* cmdSaveSettings = nullptr;
    QGroupBox* fraPrintSettings = nullptr;
    QList<QPushButton*> cmdPrint;
    QGroupBox* Frame2 = nullptr;
    QList<QRadioButton*> optOrientation;  // index 0 unused: 1 portrait, 2 landscape
    QComboBox* cboPrinter = nullptr;
    QComboBox* cboFormat = nullptr;
    QComboBox* cboPrintQuality = nullptr;
    QLabel* lblDPI = nullptr;
    QGroupBox* Frame4 = nullptr;
    QList<QDoubleSpinBox*> txtMargin;
    QPushButton* cmdClearMargins = nullptr;
    QLineEdit* txtUnvisible = nullptr;
    PrintPreview* tavPP = nullptr;
    // What the frame of a scheme of geodetic constructions leaves out: the basis points outside
    // the drawing field and the scale of the list at which they all fit, said as a drawing is
    // (cad::FitText); hidden while everything is on the sheet.
    QLabel* lblSheetFit = nullptr;
    QStatusBar* StatusBarTAV = nullptr;
    QLabel* statusPanel = nullptr;
    QMenu* mnuTools = nullptr;

    // ---- Sheet editing tools (frm_print_tools.cpp): moving and turning the labels of the sheet,
    // the user's texts, the drawing's shift and fit, boundary kinds by a click. Every edit is
    // stored at once and composes the sheet again; a failed edit is undone and shown.
    void tavPP_MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void tavPP_MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void tavPP_MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void tavPP_PoleMove(qint16 Button, qint16 Shift, float levMove, float verhMove);
    void chkTools_Click(int Index);
    void cmdTools_Click();
    void UncheckTools(int Index);
    bool IsUserTool() const { return lngTool == 2 || lngTool == 5; }
    void SelectObjectAt(float X, float Y);
    // dblAngle tavPrintObject::kNoAngle: the object's own angle.
    void HighlightObject(const std::shared_ptr<tavPrintObject>& obj, bool blnReload, qint32 dx, qint32 dy,
                         double dblAngle);
    void CalcRotate(float X, float Y, qint32& dx, qint32& dy, double& delta) const;
    // World coordinates of a page position (centimetres); digits -1 unrounded.
    double PageYToWorldX(float Y, qint16 digits) const;
    double PageXToWorldY(float X, qint16 digits) const;
    void ShowAllOrInitial();
    void SaveCenter();
    qint32 lngTool = 0;
    std::shared_ptr<tavPrintObject> objPrintObject;
    bool blnMouseDown = false;
    float sngXDown = 0, sngYDown = 0;
    double dblAngleDown = 0;
    QLabel* statusX = nullptr;
    QLabel* statusY = nullptr;
    // Called with the handler's name ("chkTools", "MouseUp", "PoleMove", "ShowAllOrInitial")
    // after its edit and before the composition (tests inject failures).
    std::function<void(const QString& step)> toolStepHook;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    // Shows "<tag> <description>" for an error the handler trapped.
    static void Report(const char* tag, const std::exception& e);
    // A composition's steps from the target's start to its end; CreateDoc ends the document
    // whatever they do.
    void Compose();
    void QueryZones();
    // The field rectangle of the target in its pixels, with the printer's offsets.
    QRect FieldRect(double offX, double offY);
    // The drawing field inside the frame, as the frame routine narrows the field rectangle;
    // without drawing anything on the printer.
    QRect DrawingField(const QRect& field, const QString& title, const QString& scaleText,
                       const OrderedCollection<std::shared_ptr<tavUZ>>& signs, bool legendFlagsClear);
    // The free area the frame routine leaves on the preview's field for the title, scale caption
    // and legend (null when none is left): measured by a call of it that draws the frame, or,
    // with reuse, the area measured before for the same texts, signs, drawing kind, document
    // font and resolution (the document then left as that call leaves it, nothing drawn).
    QRect FrameArea(const QRect& field, const QString& title, const QString& scaleText,
                    const OrderedCollection<std::shared_ptr<tavUZ>>& signs, bool reuse);
    // What the frame routine's free area depends on, as one text.
    QString FrameKey(const QRect& field, const QString& title, const QString& scaleText,
                     const OrderedCollection<std::shared_ptr<tavUZ>>& signs);
    // A free area of the preview's page in page centimetres.
    QRectF FieldCm(const QRect& area);
    // The areas last used (16 at most), by FrameKey, with the position the routine left: a sheet
    // composed again draws its frame once.
    struct FrameMeasure {
        QRect area;
        double currentX = 0, currentY = 0;
    };
    QList<std::pair<QString, FrameMeasure>> frameAreas_;
    // The document left as the frame routine leaves it, without drawing: the position it ended
    // at, its font and fill, the renderer's session it opened for the legend closed again.
    void LeaveAsFrameRoutine(const OrderedCollection<std::shared_ptr<tavUZ>>& signs, double currentX, double currentY,
                             QPainter* session);
    // The final frame of a preview page: drawn by the routine on the page masked outside the
    // free area `inner`, or put back from the pixels kept of an earlier drawing of the same
    // frame: its bands outside `inner` copied, its own lines within `inner` drawn again.
    void DrawSheetFrame(QPainter& painter, const QRect& field, const QRect& inner, QSize pageSize,
                        const QString& title, const QString& scaleText,
                        const OrderedCollection<std::shared_ptr<tavUZ>>& signs);
    // What the frame's pixels depend on, as one key; empty when they are not kept (a page larger
    // than A3 at the preview's resolution, a legend with signs the renderer draws).
    QByteArray FramePixelsKey(const QRect& field, const QRect& inner, QSize pageSize, const QString& title,
                              const QString& scaleText, const OrderedCollection<std::shared_ptr<tavUZ>>& signs);
    struct FramePixels {
        QByteArray key;
        QList<std::pair<QPoint, QImage>> bands;  // the page outside the free area
        double currentX = 0, currentY = 0;
    };
    std::optional<FramePixels> framePixels_;
    void DrawContours(QPainter& painter, const QRect& clip);
    // The basis points the scheme drew against its drawing field (preview pixels), into
    // lblSheetFit; any other sheet clears it.
    void CheckBasisPoints(const QRect& field, const QString& title);
    void InstallSheetState();
    void ClearSheetState();
    // Sheet editing tools: their controls' wiring, and the mark last drawn on the page.
    void BuildToolControls();
    QString markedKey_;
    qint64 markedGeneration_ = -1;  // the page generation the mark was drawn on
    qint32 markedDx_ = 0, markedDy_ = 0;
    double markedAngle_ = 0;
    // ---- Sheet basemaps (frm_print_basemap.cpp)
    void BuildBasemaps();
    void ReleaseBasemaps();
    // The virtual page's printable field onto the target, scaled from preview to target pixels.
    void TransferVirtualPage(QPainter& painter, double offX, double offY);
    // Something was drawn on the virtual page since it was last made white.
    bool virtualDrawn_ = false;

    // The main map's values taken at load, put back at unload.
    Servis::ViewTransform savedView_;
    bool savedOboznOnScreen = false, savedDrawCircle = false;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool activated_ = false;
    // The drawing's contours were gathered for the sheet since its kind was last chosen and the form
    // last came back from a dialog it opened: the project does not change under the open form
    // otherwise, and a composition keeps them (the drawing rules gather anew when another drawing
    // has gathered since).
    bool sheetGathered_ = false;
    // Whether a document parcel has a part, asked by the legends of compositions while the sheet's
    // contours are kept (sheetGathered_); -1 not yet asked.
    int docPartOfSheet_ = -1;
    bool composing_ = false;
    // A refused paper is being replaced (by A4, then by the first paper), and a further refusal met.
    bool fallingBack_ = false;
    bool paperRefused_ = false;
    // The drawing field of the last preview in page centimetres (left, top, right, bottom).
    QRectF lastFieldCm_;
    std::unique_ptr<tavPrintViewSink> sink_;
};
