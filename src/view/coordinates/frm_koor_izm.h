#pragma once
// The coordinates table editor: every point of one contour (the point cache, the active contour
// or any contour of the project) as a row of a table, edited in place, with the coordinates of
// further zones, the attribute columns and their popup lists. OK writes the rows back (the
// rules are KoorIzm in model/koor_izm.h); "Отмена" changes nothing.
//
// The caller sets PolChange and bytZone and calls Show(). The window reaches the main window
// only through controls::mainWindow() (AddUndo, the point-list refills, Caption_Update).

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;
class tavGrid2;
class tavPolygon;

class frmKoorIzm : public QDialog {
    Q_OBJECT
public:
    explicit frmKoorIzm(QWidget* parent = nullptr);
    ~frmKoorIzm() override;

    // The contour whose points are edited, and the zone the caption names (0: none).
    std::shared_ptr<tavPolygon> PolChange;
    quint8 bytZone = 0;

    // Loads the window, shows it modally and answers the result (Accepted after OK).
    int Show();

    // The project types whose boundary-mark column offers the project's own list (boundary plan,
    // map-plan), and those with the wide window (the same and complex works).
    static bool IsMarkListType();
    static bool IsWideType();

    // --- handlers ------------------------------------------------------------------------------
    void Form_Load();
    // Fills the zone selector; 255 selects the project's zone.
    void FillZones(quint8 zone);
    void cboZones_Click();
    void chkLite_Click();
    void tavFG_Click(quint8 Col, qint32 Row, qint16 Button);
    void tavFG_LostFocus();
    void mnuList_Click(int Index);
    void cmdPrinat_Click();
    void ShowProgress();
    // Rows of name, X and Y pasted from a spreadsheet (the row menu's "Вставить", Ctrl+V): each
    // fills the blank last row or a row added after it. False for a text that is no such table;
    // a bad one is refused with its message and adds nothing.
    bool PasteRows(const QString& text);

    // --- controls --------------------------------------------------------------------------------
    tavGrid2* tavFG = nullptr;
    QCheckBox* chkNameChange = nullptr;
    QLabel* lblZone = nullptr;
    QComboBox* cboZones = nullptr;
    QCheckBox* chkLite = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* picButtons = nullptr;
    QMenu* mnu = nullptr;
    // mnuList(1) to mnuList(25) at 0 to 24.
    QList<QAction*> mnuList;

    // The column lists of the load: methods and (technical plan) cadastral numbers.
    const QStringList& MetodList() const { return metods_; }
    const QStringList& KNList() const { return kns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // F1: the window's help topic 11.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyColumnWidths(bool lite);
    // The column's width in twips at factor 1, widened to what its header and values need.
    void SetColWidth(int col, int twips);
    void SetColumnList(int col, const QStringList& items, bool codes = false);
    QStringList PopupList(int col) const;
    bool IsBuildingContour() const;
    void Layout();

    QStringList metods_;
    QStringList kns_;
    // The popup now open: its entries and the column it was opened on.
    QStringList popup_;
    int popupCol_ = 0;
};
