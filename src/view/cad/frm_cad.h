#pragma once
// "Настройки чертежа": every drawing of a document starts here. The caller sets the drawing kind
// (Index) and IsENK and shows the window modally; it shows the options that suit the kind and the
// project type, filled from the settings. OK stores them (section "StartCAD", the global
// settings, the kind's scale), gathers the drawing's contours, composes the basemap picture when
// one is asked for (frm_cad_basemap.cpp) and has the drawing built and opened
// (ChertegMPcad::MakeDrawing).
//
// What a caller may rely on:
// - Options stored before a failing step stay stored; the error's box: 9 "Введите значение" (an
//   empty scale, width or height), 13 "Некорректное значение" (not a whole number), any other
//   "Ошибка: " + description + "(" + number + ")". OK stays disabled after a failed OK flow.
// - A missing template shows "Не найден шаблон чертежа: <path>", writes nothing and enables OK.
// - Tile downloads of the basemap run on the window's own downloader: its events arrive as
//   signals, the window never polls. OK waits for them when they were queued and builds the
//   drawing on the downloader's all-finished event.
// - Cancel (or closing) cancels the window's own downloads without events and builds nothing;
//   when it had queued any, it clears lngDownloadPending unless the main window's downloads
//   (MainDownloads) are still under way.
// - Kind 100 goes to the parcel drawing (ACad::MakeCherteg), which never takes callout sheets.
// - The callout box is enabled, and shows its stored state, only for the drawings that take callout
//   sheets (TakesCallouts); for the others it is greyed and empty, and OK leaves the stored choice
//   alone.
// - A drawing whose sheets leave points out says so: the status line holds the outcome (a blank
//   sheet: "Чертёж не удался: …", never "сохранён"), and a message box names the sheets, the points
//   outside and the smallest scale of the list at which they fit. The scale box keeps offering the
//   kind's stored scale.
// - The status line shows a long outcome whole: it wraps (a path after its separators too, its
//   tooltip the text as it is) and the window grows downwards to hold it.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "cad/sheet_fit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class tavDownload;
class tavPKK;
class tavWMSsetting;

class frmCAD : public QDialog {
    Q_OBJECT
public:
    explicit frmCAD(QWidget* parent = nullptr);
    ~frmCAD() override;

    // ---- Public members, set by the caller before showing
    quint8 Index = 0;
    bool IsENK = false;
    // The main window's downloads still under way (unset: none).
    std::function<qsizetype()> MainDownloads;

    // Runs the loading steps once (showing the window runs them when nobody did).
    void Form_Load();
    void SetStatus(const QString& text);
    void SetControlEnabled(QWidget* control, bool enabled);
    void SetFrameEnabled(QWidget* frame, bool enabled);
    void cboACad_Click();
    void chkCADaddPKK_Click();
    void cmdMashtabSave_Click();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void BuildDrawing();
    void objDownload_Finished(const QString& file, qint32 errors);
    void objDownload_FinishedAll();

    // ---- The basemap picture (frm_cad_basemap.cpp)
    bool KindTakesBasemap() const;
    bool IsRasterSource() const;
    bool IsRasterOnly() const;
    void MakeBasemapImage(bool showStatus, bool draw);
    // The folder of the pictures: "Rasters" beside the project file, the user folder's for a
    // project never saved.
    static QString RastersFolder();
    // "Raster.jpg" while free, else the first free "Raster" + n + ".jpg" (n = 1, 2, ...).
    static QString RasterFileName(const QString& folder);

    // Whether the drawing of the kind in a project of the type takes callout sheets.
    static bool TakesCallouts(quint8 type, quint8 kind);

    // Whether OK waits for the window's downloads.
    bool IsWaiting() const { return waiting_; }
    tavDownload* Downloader() const { return objDownload; }

    QComboBox* cboACad = nullptr;
    QComboBox* cboMashtab = nullptr;
    QPushButton* cmdMashtabSave = nullptr;
    QGroupBox* fraCADCenter = nullptr;
    QRadioButton* optCADcenter[2] = {nullptr, nullptr};
    QCheckBox* chkACadExcel = nullptr;
    QCheckBox* chkVynoska = nullptr;
    QCheckBox* chkCADinExist = nullptr;
    QGroupBox* fraWMS = nullptr;
    QComboBox* cboCADaddTiles = nullptr;
    QCheckBox* chkCADaddPKK = nullptr;
    QCheckBox* chkToGray = nullptr;
    QGroupBox* fraCADsize = nullptr;
    QComboBox* cboCADwidth = nullptr;
    QComboBox* cboCADheight = nullptr;
    QGroupBox* fraCADquality = nullptr;
    QRadioButton* optCADquality[2] = {nullptr, nullptr};
    QLabel* txtStatus = nullptr;  // its tooltip: the status as it is; its text may break after "/"
    QLineEdit* txtUnvisible = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    tavDownload* objDownload = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The source of lngCADaddTiles; null for none.
    const tavWMSsetting* Source() const;
    void OkFlow();
    void Unload();
    void ShowOkError(int number, const QString& description);
    // The outcome of a drawing whose sheets leave points out: the status line and a message box.
    void SayFits(const std::vector<cad::SheetFit>& fits, const QString& outcome);
    bool loaded_ = false;
    bool waiting_ = false;
    bool unloaded_ = false;
    std::unique_ptr<tavPKK> objPKK;
};
