#pragma once
// The main window: menus, toolbar, panels, the status bar, and the open project's file (lock,
// automatic-save copy, recent files). The project itself lives in Servis::project(); its path
// and modified flag are Servis::project().strInitDir and .boolSaveZapros.

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

#include "app/recent_files.h"
#include "cad/abris/abris.h"
#include "controls/main_window.h"
#include "project/undo.h"
#include "view/map/map_pole.h"
#include "view/tools/tool_objects.h"

class QAction;
class QCursor;
class QGroupBox;
class QPainter;
class QPoint;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TAV2Lists;
class QToolBar;
class TextFile;
class AppError;
class QDateTime;
class tavPolygon;
class tavTochka;
class tavDownload;
class tavWMS;
class tavPKK;

namespace controls {
class ContourSelection;
class PlainContourSelection;
}  // namespace controls
namespace Lists {
class KonturList;
class PointList;
}  // namespace Lists
// Registry XML import: the batch state and the outcome of one file.
namespace Exchange {
struct XmlBatch;
struct XmlFileOutcome;
}  // namespace Exchange

// The main window is also the windows' controls::MainWindow: it installs itself at construction.
class TAV2 : public QMainWindow, public controls::MainWindow {
    Q_OBJECT
public:
    // commandLine: the program's arguments after its name (a project path, quoted or not).
    explicit TAV2(QWidget* parent = nullptr, const QString& commandLine = QString());
    ~TAV2() override;

    // The main window of the running program, if any.
    static TAV2* instance();
    // True when the load found another instance running: the window is not to be shown.
    bool Ended() const { return ended_; }

    // Keys of the status-bar panels, left to right.
    static QStringList StatusPanelKeys();
    QLabel* StatusPanel(const QString& key) const;
    // A text in a panel; a text of several lines shows its first line (the message panel's
    // tooltip holds the whole text).
    void SetStatus(const QString& text, const QString& key = QStringLiteral("status")) override;
    // The whole text last written into the message panel "status".
    QString StatusText() const;
    // Every panel back to what it shows without a value ("X:", "Y:", "Масштаб" ...).
    void ClearStatusPanels();

    // The program's title and version, "Вемора 4.01.08".
    static QString ProgramCaption();
    // Caption: title, version, " - " and the project name (the file name of the open project
    // when name is empty), " [Только для чтения]" for a project opened read-only.
    void SetCaption(const QString& name) override;

    // Menu items by name ("mnuFileSave", "mnuTipPodCh(35)"), toolbar buttons by key.
    QAction* Menu(const QString& name) const;
    QMenu* SubMenu(const QString& name) const;
    QAction* Button(const QString& key) const;
    QStringList ButtonKeys() const { return buttonKeys_; }
    // Buttons of the panels ("cmdSosedi", "cmdSort(2)").
    QPushButton* PanelButton(const QString& name) const { return panelButtons_.value(name); }
    // Runs the command of a toolbar button; the key's letter case does not count.
    void ToolbarClick(const QString& key);

    // ---- The contour properties editor's commands (tav2_launch_contour.cpp)
    // Wires "Контур" and "ЕНК" of the contour data frame, their clicks and right-button releases.
    void InstallContourLaunchers();
    // "Контур": the editor on the selected contours ("Выберите контур" without one), then the
    // list gets the focus and the object blocks are rebuilt; a selection holding a parking space
    // goes to the premises editor instead (KonturParkingSpaces). Its right button: the coordinates.
    void cmdKontur_Click();
    void cmdKontur_MouseUp();
    // "ЕНК": the editor on the single real-estate complex's own contour. Its right button: the
    // menu "Технический план ЕНК".
    void cmdENK_Click();
    void cmdENK_MouseUp();

    // Commands.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    bool OpenProject(const QString& path = QString()) override;
    bool mnuFileSave_Click() override;
    bool mnuFileSaveAs_Click();
    void mnuFileRecent_Click(int index);
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();
    // "Выбрать систему координат...": the coordinate system of the web layers (memory slot 0).
    void mnuVidWMSSK_Click();

    // ---- Basemaps (tav2_basemaps.cpp): the sources' drop-down of "WMS", the sources dialog,
    // the manual shift of a tile basemap, the background layers of a redraw and the downloads.
    // The downloader of the window's tile downloads; its events tell the status and redraw.
    tavDownload* objDownload = nullptr;
    // The drawer of one background pass (none between passes).
    std::unique_ptr<tavWMS> objWMS;
    // Gives entry i of the drop-down (2 to 101) the name of source i - 1 and shows it, or hides it
    // when there is no such source or it is empty.
    void WMSsettingToButtons();
    // The basemap choice: the drop-down's entry of the 1-based index.
    void WMSlist_Click(int index);
    void mnuVidWMSsettings_Click();
    // The shift items follow the chosen source; with Redraw the map is redrawn.
    void mnuVidTileMove_Update(bool Redraw);
    // 0: start or cancel the manual shift; 1: remove the shift.
    void mnuVidTileMove_Click(int Index);
    // The background layers of a redraw: a raster source's rasters, the web tiles, the public
    // cadastral map.
    void DrawBasemaps(QPainter& painter, bool blnDownload);
    // ---- The public cadastral map (tav2_pkk.cpp). Its layer of the view, made on first use.
    std::unique_ptr<tavPKK> objPKK;
    // "Подключить публичную кадастровую карту" (and the button "PKK"): the map on or off.
    void mnuVidPKK_Click();
    // The layer items 17, 21, 25 (Servis::blnPKKsettings), 210, 215, 220, 230 (the zone,
    // boundary and label flags).
    void mnuVidPKKsettings_Click(int Index);
    // The cache items: 1 the folder, 10 to 510 the lifetime (index - 10 days), 1000 delete the
    // map's cache, 1010 refresh the view's images.
    void mnuVidWMScache_Click(int Index);
    // The map's switch, the layer flags and the lifetime into the check marks and "PKK".
    void PKKsettingToButtons();
    // "Перейти на сайт ...": the map's web site at the view's centre.
    void mnuVidPKKweb_Click();
    // The objects of the public map at the click (x, y) or in the rectangle to (xEnd, yEnd)
    // (surface millimetres; 0, 0: a click) when the map is on, told in the status panel.
    void QueryPKK(double x, double y, double xEnd, double yEnd);
    void objDownload_Finished(const QString& file, qint32 errors);
    void objDownload_Failed(const QString& file, qint32 errors);
    void objDownload_ProgressAll(float percent);
    void objDownload_FinishedAll();
    void mnuHelpTAV_Click() override;
    void MakeTextPart();
    void MakeGraphicPart();
    // The text-part item of the project type ("mnuMPtext" ...); empty in complex works.
    QString TextPartItem() const;

    // ---- The report rows of the document menus (tav2_launch_reports.cpp)
    // Wires every report row to its entry (the entries of the reports' launchers installed
    // first); an item whose entry is unset is disabled.
    void InstallReportCommands();
    // Enables the rows whose entries are set (the toolbar's "Ved" with the text-part item).
    void RefreshReportRows();
    void UpdateTextPartButton();
    // Runs the row of the item name: its readiness, status, sorting and progress, the entry, and
    // its error box.
    void RunReportRow(const QString& name);
    // The cover letter's entry (tav2_launch_reports_letter.cpp).
    void InstallLetterReports();
    // The boundary plan's text part and its sections (tav2_launch_reports_mp.cpp).
    void InstallBoundaryPlanReports();
    // The survey project's and the map-plan's text parts: their sections, and the documents the
    // contents lists of kinds 26 and 31 make (tav2_launch_reports_pm_kp.cpp).
    void InstallSurveyAndMapPlanReports();
    // The technical plan's text part and its sections (tav2_launch_reports_tp.cpp).
    void InstallTechnicalPlanReports();
    // The complex works' two text parts and their sections (tav2_launch_reports_kkr.cpp).
    void InstallComplexWorksReports();
    void TimerAutoSave_Timer();

    // ---- The neighbours editor's launcher (tav2_launch_neighbours.cpp)
    // "Смежники": the neighbours editor for the one selected parcel (kinds 0, 2, 5, 7; 80 in a
    // map-plan); refuses any other selection with a message.
    void cmdSosedi_Click();
    void InstallNeighboursLauncher();

    // ---- The registry portal's exchange window (tav2_launch_exchange.cpp)
    // Wires "Прямое взаимодействие..." and the toolbar's "Exchange" to mnuExchange_Click.
    void InstallExchangeLauncher();
    // Shows the exchange window modally.
    void mnuExchange_Click();
    // Enables the item and the button together while the project's own plan takes a change
    // list, the one command of the window so far (SetProjectType calls it).
    void UpdateExchangeCommand();

    // Shell adaptation to the project type, and the shortcut hints of the menu captions.
    void SetProjectType() override;
    void AddShortcutHints();

    // The "Точки" submenu of the contour menu (tav2_points.cpp): built once, adapted to the
    // project type, enabled for the selection before the menu shows.
    void BuildTochkiMenu(QMenu* pts);
    void AdaptTochkiMenu(int projectType);
    void EnableTochkiMenu();
    // One run of the point commands (groups 10, 11 and 12 of the contour command runner): the
    // runner makes one, hands every selected contour to PointCommandStep, then calls
    // PointCommandFinish, which answers false when the runner must skip its refresh (the
    // characteristics window of group 10, value 10). newContours asks for a full list rebuild.
    struct PointCommandRun {
        double zoneWidth = 0;
        bool newContours = false;
        QList<std::shared_ptr<tavPolygon>> collected;
    };
    void PointCommandStep(quint8 group, quint8 value, const std::shared_ptr<tavPolygon>& c, PointCommandRun& run);
    bool PointCommandFinish(quint8 group, quint8 value, PointCommandRun& run);
    void mnuTipPodTochkiNew_Click(int Index);
    void mnuTipPodTochkiPoChasovoy_Click(int Index);
    void mnuTipPodTochkiDeleteZone_Click(int Index);
    void mnuTipPodTochkiAddZone_Click(int Index);
    // Opens the coordinates editor for the first selected contour at the timer's next tick.
    void mnuTipPodTochkiEdit_Click();
    void ShowKoorIzmSelected(quint8 zone);
    // Builds the project's coordinate-system and zone objects from its system name and zone, and
    // shows the zone items of "Точки" that fit them.
    void SetCoordSystemProject();
    // The contour data frame's boxes "Документы" (0) and "Экран" (1) applied to the selection.
    void chkAdd_Click(int Index);
    // Empties the window and the project: "Создать", and after a read (which keeps the values
    // the reader put in place).
    void ClearProject(bool afterRead = false);

    // The empty project "Проект1".
    void SetProjectDefaults();
    // Closes the window as Exit does; answers whether it closed.
    bool Form_Unload();

    // File state of the open project.
    QString strInitDir() const;
    const QString& strFileTitle() const { return strFileTitle_; }
    bool boolSaveZapros() const;
    void SetModified(bool modified = true) override;

    // The project properties dialog (tav2_launch_project.cpp).
    // "Проект": closes an open project dialog and shows a new one modally.
    void cmdProject_Click();
    // Disables "Контур" and re-evaluates the contour list's selection.
    void fgKontur_Click() override;
    // Wires "Проект" and enables it.
    void InstallProjectLauncher();
    // ---- Land use, agreements and the parcel-layout scheme: installs (or takes away) their
    // dialogs' opener slots.
    static void InstallLandUseLaunchers(bool install = true);
    // The text and style windows of drawing sheets (their opener slots).
    void InstallPrintLaunchers(bool install = true);
    // "Печать...": the print form, modally; the map's own pixel factors and size come back after.
    void mnuFilePrint_Click();
    bool blnProjectReadOnly() const { return readOnly_; }
    bool ProjectFileKept() const;
    // The automatic-save copy of the open project: its path with "b" appended, or for a
    // project without a path (or read-only) a file in the recovery folder.
    QString AutoSaveCopyPath() const;
    static QString RecoveryFolder();
    // The copy was recovered and not yet replaced by a save.
    bool RecoveredCopyPending() const { return !recoveredCopy_.isEmpty(); }
    // At start: offers the copies of unnamed projects in the recovery folder that no running
    // instance writes, newest first, with their date and contour count. An opened copy is a
    // modified unnamed project and goes with its first successful save; a declined copy stays
    // (and is offered again) unless the user deletes it. True when a copy was opened.
    bool OfferRecoveryCopies();

    const RecentFileList& RecentFiles() const { return recent_; }
    void RecentFiles_Update(bool remove);
    void RecentFiles_Refresh();

    // The command line's project path: surrounding quotes dropped only when both are there.
    static QString CommandLinePath(const QString& commandLine);

    QTimer* TimerAutoSave = nullptr;
    QToolBar* ToolbarTAV = nullptr;
    // The toolbar's second half, from the selection tool on: beside the first while the window is
    // wide enough for both, on a row of its own below it when not, so no button hides behind an
    // overflow mark.
    QToolBar* ToolbarTAV2 = nullptr;
    // Puts the second half beside or below the first for the window's width.
    void ArrangeToolbars();
    QGroupBox* fraMain = nullptr;
    QGroupBox* fraObr = nullptr;
    MapView::MapPole* pole = nullptr;
    // The print form is open: the view transform is the sheet's, and the map keeps its last image.
    bool sheetOpen_ = false;
    // The contour list and the point lists with their commands (view/lists/tav2_lists.h).
    TAV2Lists* Lists() const { return lists_; }
    Lists::KonturList* fgKontur = nullptr;
    Lists::PointList* fgAll = nullptr;
    Lists::PointList* fgSelected = nullptr;
    // The selection totals under the contour list, in the frame "Данные контура".
    QLabel* lblTAV = nullptr;

    // ---- The map (tav2_map.cpp)
    // The redraw every change of the map ends with: fits the view first when there is none,
    // then the whole picture, then the active contour's perimeter and area in the panels.
    void Draw(bool blnPKKredraw, bool blnDownload) override;
    // The whole picture: background layers (blnPKKredraw), contours; the overlays follow on
    // every paint. A redraw asked for while one runs is done once that one has ended.
    void DrawAll(bool blnPKKredraw, bool blnDownload);
    // Fit (blnAll; blnMain: the document's contours) or Step places along the scale steps
    // about the screen point (X, Y) in millimetres; redraws and shows the scale.
    void SetMashtab(int Step, double X, double Y, bool blnAll, bool blnMain);
    bool KalkMaxMinAll(bool blnReKalk, bool blnMain) override;
    void DrawCrossLine1();
    // The background layers of the basemaps, drawn into the picture before the contours when
    // the redraw asks for them; set by the basemap layer (tav2_basemaps.cpp).
    std::function<void(QPainter& painter, bool blnPKKredraw, bool blnDownload)> BackgroundLayers;
    // The check mark of "Отображение всех контуров".
    bool ShowAll() const;
    MapView::MapOverlays& Overlays();

    // Pointer support and overlays.
    bool IsNoTool(bool blnIgnoreSelect) const;
    std::shared_ptr<tavTochka> CursorTochka(double x, double y) const;
    // The selection window; drawn again with the same corners it goes.
    void DrawSelectRect(double x1, double y1, double x2, double y2);
    // The line-shift preview on or off (drawn again it goes); ClearIzmLine takes it off and
    // clears its values.
    void DrawIzmLine();
    void ClearIzmLine();
    void DrawIzmTochka();
    void DrawIzmZon();
    // The measuring figures are painted from their state; these ask for that paint.
    void DrawMeasure();
    void DrawUgolSide();
    void ClearMeasure();

    // The selection of the contour list (rows of the project's contours) and its totals.
    controls::ContourSelection& KonturSelection() const;
    // Installs the contour list's selection (nullptr: the window's own plain one).
    void SetKonturSelection(controls::ContourSelection* selection) override;
    void Caption_Update() override;
    OrderedCollection<std::shared_ptr<tavPolygon>> getSelectedPolygons() const override;

    // ---- Premises launchers (tav2_launch_premises.cpp): "Контур" over parking spaces.
    // With a parking space among the selected contours: the premises editor on the first one's
    // parking-space text; a changed text (compared exactly) goes into every selected parking
    // space, after a question when several contours are selected, and marks the project
    // modified; the object blocks are rebuilt. True when it handled the click.
    bool KonturParkingSpaces();
    // "Контур" is enabled while the selection allows it (before the contour properties editor is
    // installed, only while it also holds a parking space).
    void UpdateKonturButton();
    void InstallPremisesLaunchers();

    // View commands.
    void mnuVidAll_Click(int Index);
    void mnuVidUmen_Click();
    void mnuVidVse_Click();
    void mnuVidZalivka_Click();
    void mnuVidIsNew_Click();
    void mnuVidPanelsMain_Click();
    void mnuVidPanelsObr_Click();

    // Centre, highlight, point lists, progress, wheel.
    void SetPositionCentr(double X, double Y) override;
    std::shared_ptr<tavTochka> GetPositionCentr() const;
    void ShowSelectedKontur(bool blnCentr) override;
    void lstZap(Lists::PointList* lst, const std::shared_ptr<tavPolygon>& PolCache);
    void fgAllZap() override;
    void fgSelectedZap() override;
    void ProgressStart() override;
    // The model's long operations reach the progress bar, undo and the map through these hooks.
    void InstallModelHooks(bool install);
    Q_INVOKABLE void MouseWheel(int Wheel);

    // Hit tests.
    std::shared_ptr<tavTochka> FindTochkaNear(double x, double y, qint32& lngPol, qint32& lngTochka) const;
    qint32 FindTochkaNearAc(double x, double y) const;
    void FindLineNear(double X, double Y, std::shared_ptr<tavTochka>& Tochka, double& dblDirr) const;

    // ---- The coordinates table editor (tav2_koor.cpp): the point cache's ("Изменение
    // координат...") and any contour's, zone naming the caption's zone.
    void mnuObrIzmKoor_Click();
    void ShowKoorIzm(const std::shared_ptr<tavPolygon>& contour, quint8 zone) override;

    // ---- Project-wide coordinate tools (tav2_coord_tools.cpp). With blnNotRequest nothing is
    // asked (the utilities window's macro runs them so).
    void BuildCoordMenuItems(QMenu* job);
    void BuildToolsMenuItems(QMenu* tools);
    void InstallCoordToolHooks();
    void ToolsOkrugl(bool blnNotRequest);
    // 1 to 4 the fixed conversions, 10 the transformation dialog's; each point once.
    void mnuToolsConvert_Click(qint16 Index) override;
    void mnuKoorConvert_Click();
    void ToolsTochkiN_E(bool blnNotRequest);
    void ToolsAutoNumPolygons(bool blnNotRequest);
    void mnuToolsUtilits_Click(int Index);
    // The contour utilities window (tav2_utilits.cpp).
    void OpenUtilitsWindow();

    // ---- Registration tracking (tav2_find_uchet.cpp).
    // The window of the tracked projects (0; refused while a check runs, the panel "FindUchet"
    // hidden after it) or of the archive of exports (1).
    void OpenFindUchetWindow(quint8 type);
    // The check of the tracked projects an activation starts: on a new day, online, with no
    // other instance running.
    void FindUchetOnActivation();
    void InstallFindUchetCommands();
    void UninstallFindUchetCommands();

    // ---- Undo and redo (tav2_undo.cpp)
    // Records a snapshot before an operation; a failure is shown and the operation goes on.
    void AddUndo(quint8 scope, quint8 kind) override;
    void mnuVidUndo_Click();
    void mnuVidRedo_Click();
    // The two commands and their buttons' tooltips from the stacks.
    void UndoRedo_Update();
    // Both stacks emptied (a new project, or before one is read).
    void ClearUndo();
    const Undo::UndoStacks& UndoStacks() const { return undo_; }
    // The contour list rebuilt (redraw, re-sort, tree re-sort, full refill, recomputed extents).
    void fgKontur_Update(bool Redraw, bool ReSort, bool ReTreeSort, bool ReFull, bool ReKalkMaxMin) override;

    // ---- Pointer handlers of the map (tav2_pointer.cpp)
    void pole_MouseDown(int Button, int Shift, double x, double y);
    void pole_MouseMove(int Button, int Shift, double x, double y);
    void pole_MouseUp(int Button, int Shift, double x, double y);
    void pole_DblClick();
    // Files dropped on the map: the first project file is opened, otherwise they are imported.
    void pole_OLEDragDrop(const QStringList& files);
    // The point a measuring tool takes: the cursor point for the right button, else the nearest.
    static std::shared_ptr<tavTochka> TochkaByButton(int Button, const std::shared_ptr<tavTochka>& objLeft,
                                                     const std::shared_ptr<tavTochka>& objRight);
    // The steps the handlers ran, for the tests of their order (empty unless switched on).
    void SetPointerTrace(bool on);
    const QStringList& PointerTrace() const { return pointerTrace_; }
    bool blnMoved() const { return blnMoved_; }
    bool blnMoveDrag() const { return blnMoveDrag_; }
    // The paths the coordinate import reads next (filled by a drop).
    const QStringList& collImportFiles() const { return collImportFiles_; }

    // ---- Coordinate import (tav2_launch_import.cpp)
    // The command: the open dialog when blnShowDialog, else the paths of collImportFiles.
    void ImportKoor(bool blnShowDialog);
    // Fills collImportFiles (the dialog: bytType 0 the import's filters, 1 the XML files') and
    // unpacks the archives among it into strTempFolder; false when the dialog was cancelled.
    bool CmnDlgImpKoor(const QString& strTempFolder, quint8 bytType, bool blnShowDialog);
    static bool IsImportExt(const QString& ext);
    void mnuFileImport_Click();
    void mnuJobOpen_Click();
    void mnuJobImportFree_Click();
    void AddToPolAll(const tavPolygon& PolCache) override;
    void TakeIntoPolAll(const tavPolygon& points) override;
    void fgKontur_AddItem(const std::shared_ptr<tavPolygon>& PolCache, bool blnIsChild) override;
    // "Координаты" → "Импорт из CAD" (Ctrl+D) and the opener of the area-error dialog's import:
    // the contours of a DXF drawing (tav2_launch_cad.cpp).
    void mnuObrImportCAD_Click();
    void BuildCadCommands();
    // The drawing settings dialog with the drawing kind and the single-complex flag, shown
    // modally (tav2_launch_cad.cpp).
    void ShowCherteg(quint8 Kind, bool IsENK);
    // The last imported path ("InitDirOpen"); the dialog opens in its folder.
    const QString& strFileImport() const { return initDirOpen_; }
    // "Файл" → "Импорт...", the import items of "Координаты" and the toolbar's "OpenKoor".
    void BuildImportCommands();

    // ---- Registry XML import (tav2_launch_xml_import.cpp)
    // One XML file of an import run: refused, or read after the batch's import options (shown
    // once, one undo step); the note names a file that could not be read or skipped objects.
    Exchange::XmlFileOutcome ImportXMLFile(const QString& path, Exchange::XmlBatch& batch);
    // ---- Coordinate export to text and MapInfo (tav2_launch_export_text.cpp)
    // "Координаты" → "Экспорт координат...": the active contour's catalogue or TAB list.
    void mnuJobSave_Click();
    // "Файл" → the CSV/TXT/ТехноКад (1), MapInfo (2) and QNT (3) exports.
    void mnuFileToEGRZ_Click(int Index);
    // "Файл" → "Экспорт в Панораму (формат MET)...".
    void mnuFileToPan_Click();
    // "Координаты" → "Экспорт углов и длин линий в Credo".
    void mnuOtchetVedPodg_Click();
    void mnuOtchetVedPodgCredo_Click();
    // The stake-out's readiness: 0, or -1 after showing why not.
    int TestVedPodg();
    // Connects the export items and the toolbar's "Pan" and "MapInfo".
    void BuildExportTextCommands();

    // ---- Tools (tav2_tools.cpp)
    // Turns the tool of the menu item on or off (toolbar buttons of the same key run it too).
    void ToolClick(const QString& item);
    void ResetTools();
    void ResetViewTools();
    void ResetEditTools();
    void ResetObjectTools();
    void SetCursorDefault();
    void NewPointStart();
    void ShowNewPointForm(double x, double y);
    bool blnViewTool() const { return blnViewTool_; }
    // The picture of the map's cursor: 1 pan, 2 zoom in, 4 default.
    int CursorPicture() const { return cursorPicture_; }
    // The tool item of a toolbar key ("ogz" -> "mnuToolsOGZ"); empty for other keys.
    static QString ToolItemOfKey(const QString& key);
    // The ground coordinates the new-point dialog gets for the screen position (x, y).
    static void NewPointCoords(double x, double y, double& dblX, double& dblY);

    // ---- Construction and editing steps of the pointer (tav2_tool_steps.cpp)
    // The tool objects while their tools are on; the map paints their previews.
    std::unique_ptr<tavParallelogram> objParallelogram;
    std::unique_ptr<tavZasechka> objZasechka;
    std::unique_ptr<tavDomer> objDomer;
    std::unique_ptr<tavStykovka> objStykovka;
    std::unique_ptr<tavRazbivka> objRazbivka;
    // The abris while its tool is on; its ties are painted among the previews.
    std::unique_ptr<AbrisTAV> objAbris;
    // The line intersection and projection: the second line found and its direction.
    std::shared_ptr<tavTochka> TochkaCross2;
    double dblCrossDirr2 = 0;

    // Runs the first-start probe when no export programs were chosen yet (intACad -1).
    void FirstStartCheck();

    // ---- The contour menu mnuTipPod (tav2_kind_commands.cpp, tav2_clipboard.cpp)
    // Sets the items' enabled state for the selection and shows the menu at the global position
    // (any button; the contour list passes the right button's release).
    void lblTipPod_MouseUp(int Button, const QPoint& global);
    // The enabled state of the menu's items and the multi-contour entries, as shown next.
    void PrepareTipPodMenu();
    // The entries of the seven multi-contour submenus: one per object of the last contour sort.
    void LoadMKMenus();
    void mnuTipPodUch_Click(int Index);
    void mnuTipPodCh_Click(int Index);
    void mnuTipPodETC_Click(int Index);
    // Gives the selected contours the multi-contour kind: Index 0 asks for the designation
    // ("Добавить..."), a higher one takes the object of that entry.
    void AddToMultiKontur(quint8 bytTipPod, qint16 Index);
    // Applies one command to every selected contour, with one undo step: group 0 the kind Value
    // (Designation for multi-contour kinds), 10 point type, 11 point order and derived contours,
    // 12 deleting the coordinates of zone Value.
    void SelectedKontursCommand(quint8 Group, quint8 Value, const QString& Designation = QString());
    // Offers a ceasing or removed contour (one of Count selected) the contour to bind to.
    void BindKontur(quint8 bytTipPod, tavPolygon& PolCache, qsizetype Count);
    // Contour clipboard "TAV_CB_POL" and the additional information.
    void mnuTipPodCopy_Click();
    void mnuTipPodPaste_Click();
    void mnuTipPodInfo_Click();
    // The online reference on the first selected contour's number (else the clipboard's, else
    // one asked for): the report shown, the map centred on the object found.
    void mnuTipPodInfoWMS_Click();
    // Point clipboard "TAV_CB_TOCHKA" of the point menu, on the focused point list.
    void mnuLstAllCopy_Click();
    void mnuLstAllPaste_Click();

    // Detached signatures of the File menu (tav2_launch_signatures.cpp): sign the chosen files
    // with one certificate, check the chosen ".sig" files.
    void mnuFileToSign_Click();
    void mnuFileVerify_Click();
    void InstallSignatureCommands();

    // ---- The XML check and the settings file (tav2_settings_file.cpp).
    // "Проверить XML-файл на соответствие схеме...": the chosen XML files, and the XML files of
    // the chosen archives, checked against their schemas in one report.
    void mnuFileXMLisValid_Click();
    // The settings submenu's 2 "Загрузить..." and 3 "Сохранить...".
    void mnuToolsServis_Click(int Index);
    // The name "Сохранить..." proposes at that moment.
    static QString SettingsFileProposedName(const QDateTime& now);
    void InstallSettingsFileCommands();

    // ---- The update check (tav2_update.cpp).
    // "Проверить сейчас": the list of releases read; newer ones shown with the installer's button.
    void mnuHelpUpdateNow_Click();
    // Picks the schedule, then checks when it is due.
    void mnuHelpUpdateType_Click(int Index);
    // The scheduled check, run at start-up: the schedule's item checked, then the check when due.
    void UpdateCheckAuto();
    void InstallUpdateCommands();

    // ---- Registry XML export (tav2_launch_xml_export.cpp).
    // "Экспорт в XML...": the readiness test, then a new export dialog for the project's document.
    void mnuFileToXML_Click();
    // The export dialog in the scheme-of-parcel-layout mode (the caller has checked the scheme's
    // data); the mode is back to 0 once the dialog has closed.
    void ShowSchemaParcelsXml();
    // Wires "Экспорт в XML..." and installs the dialog's crossing check.
    void InstallXmlExportLauncher();
    // Exports for viewers, GIS, CAD, the mobile companion and the map image
    // (tav2_launch_export_vector.cpp): KML (Index 0 save, 1 save and open), GeoJSON, the
    // companion's file, the plane DXF, the 3D model of one object in DXF, the map as an image.
    void InstallVectorExportCommands();
    void mnuFileToKML_Click(int Index);
    void mnuFileToGeoJson_Click();
    void mnuFileToTV3M_Click();
    void mnuFileToDXF_Click();
    void mnuFileTo3D_Click();
    void mnuFileToJPG_Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closing the main window ends the program: the project is let go, the settings written back.
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load(const QString& commandLine);
    void BuildMenus();
    void BuildToolbar();
    void BuildPanels();
    void BuildStatusBar();
    void RestorePlacement();
    void SavePlacement();
    void Layout();
    // Enlarges the window's fonts, panels and toolbar by the interface factor (koefInterface);
    // the drawing surface keeps its font. Nothing changes at a factor of 1.
    void ScaleToInterfaceFactor();
    void ScheduleFirstStartCheck();
    void ScheduleFindUchetCheck();
    // The map's commands and keys, and the enabled state of their items.
    void BuildMapCommands();
    // The lists' hooks of the point commands and the program's coordinate-system hook.
    void InstallPointHooks();
    void ProtectionZone(const std::shared_ptr<tavPolygon>& c, PointCommandRun& run);
    // The contour menu's items beyond the kinds, its handlers and the lists' hooks.
    void BuildKindMenuCommands();
    void BuildCursors();
    void SetToolCursor(int picture);
    void PressButton(const QString& key, bool pressed);
    void CheckItem(const QString& name, bool checked);
    void pole_Resized();
    void RefitWhenShown();
    // After a project is read or a new one started: the lists and the map.
    void AfterProjectChange(bool fit);

    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, bool enabled = false);
    // The report rows of an item (array) with their captions: the listed indexes, or all.
    void AddReportItems(QMenu* menu, const QString& item, std::initializer_list<int> indexes = {});
    QMenu* AddMenu(QMenu* parent, const QString& name, const QString& caption);
    void ShowItem(const QString& name, bool visible);
    void EnableItem(const QString& name, bool enabled);
    void CaptionItem(const QString& name, const QString& caption);

    bool AskSaveCurrent();
    bool SaveTo(const QString& path, bool saveAs);
    bool ReadProjectBytes(const QString& path, QByteArray& bytes, qsizetype& lineCount, bool& readOnly, QString& copyRead);
    bool OpenProjectFile(const QString& path);
    void CloseProjectFile();
    void DeleteAutoSaveCopy(const QString& path);
    void KeepCopyAside(const QString& copyPath);
    // Adds the note of a copy set aside during the open to the message panel.
    void AppendAsideNote();
    void OpenFailed(const QString& path, const QString& text);
    // A project refused for the memory left: said in a box and the status, the file kept a recent one.
    void MemoryRefused(const QString& text);
    // Lets this run's recovery copy go: deleted, unless it is a recovered copy (only a save ends it).
    void DropRecoveryCopy();
    bool OpenRecoveryCopy(const QString& copy, const QByteArray& bytes, const QString& title);

    bool ended_ = false;
    bool firstStartPending_ = false;
    bool findUchetPending_ = false;
    QString strFileTitle_;
    bool readOnly_ = false;
    bool blnOpenNoDialog_ = false;
    std::unique_ptr<TextFile> objProjectFile_;
    QString asideNote_;  // the copy set aside by this open, shown when the open ends
    QString recoveredCopy_;  // the recovered automatic-save copy, deleted by the next save
    QString recoveryCopy_;   // this run's copy in the recovery folder, once written
    std::unique_ptr<TextFile> recoveryHold_;  // tells other instances that recoveryCopy_ is this run's
    RecentFileList recent_;
    QString initDirOpen_, initDirSave_, initDirPan_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> buttons_;
    QStringList buttonKeys_;
    QHash<QString, QPushButton*> panelButtons_;

    // Map state.
    bool drawing_ = false;
    bool drawAgain_ = false;
    bool drawAgainPKK_ = false;
    bool drawAgainDownload_ = false;
    bool centring_ = false;
    bool refitWhenShown_ = false;
    bool blnViewTool_ = false;
    int cursorPicture_ = 4;
    QList<QCursor> ImageListCursor;
    std::unique_ptr<controls::PlainContourSelection> plainSelection_;

    // Undo and pointer state.
    Undo::Refresh UndoRefresh();
    Undo::UndoStacks undo_;
    void Trace(const char* step);
    bool ScaleOverflow(double a, double b) const;
    void PointerError(const AppError& e, bool press);
    void PressSelect(int Shift, double x, double y);
    void ReleaseSelect(int Shift, double x, double y);
    void ReleaseMeasure(int Button, const std::shared_ptr<tavTochka>& nearest, const std::shared_ptr<tavTochka>& cursor);
    void MoveMeasure(double x, double y);
    // The construction and editing steps (tav2_tool_steps.cpp).
    void CreateToolObject(const QString& item);
    void ReleaseToolObjects(bool construction, bool object);
    void UpdateToolPreviews();
    void PressNewPoint(int Button, const std::shared_ptr<tavTochka>& nearest);
    void PressShift(double X, double Y, double x, double y, const QString& tool);
    void MoveShift(double X, double Y);
    void ReleaseShift();
    // Release step 6: a click of the basemap shift (the picked point, then the target).
    void ReleaseTileMove(const tavTochka& cursor);
    void InstallBasemaps();
    void InstallPKK();
    std::shared_ptr<tavTochka> TochkaTileFrom;
    std::shared_ptr<tavTochka> TochkaTileTo;
    void PressCross(double X, double Y, const std::shared_ptr<tavTochka>& nearest, bool perp);
    void PressConstruction(const std::shared_ptr<tavTochka>& nearest, double X, double Y);
    void PressObjectTool(double x, double y, const std::shared_ptr<tavTochka>& nearest);
    void MoveToolObjects(double X, double Y);
    bool tracing_ = false;
    QStringList pointerTrace_;
    bool blnMoveDrag_ = false;
    bool blnMoved_ = false;
    double sngSelectX_ = 0, sngSelectY_ = 0;
    QStringList collImportFiles_;
    controls::ContourSelection* selection_ = nullptr;
    TAV2Lists* lists_ = nullptr;
};
