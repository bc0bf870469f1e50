#pragma once
// The main window's lists and their commands: the contour list fgKontur with its buttons and the
// contour data frame (panel "Главная"), and the processing panel "Обработка" with the point
// cache's list fgAll, the active contour's list fgSelected, their buttons, the point menu and the
// 100 ms timer Timer1 that repeats a held up or down button.
//
// The main window builds this part into its two panels and forwards its own list operations
// here; this part reaches the main window through controls::mainWindow() (AddUndo, Draw,
// Caption_Update, ShowSelectedKontur, SetPositionCentr, ProgressStart, SetStatus, SetModified)
// and through the hooks below for the commands whose windows the main window installs.
//
// Rows and collections: row r of fgKontur is contour r + 1 of Servis::project().collPolygons,
// row r of fgAll point r + 1 of PolAll, of fgSelected point r + 1 of PolAc. Every command moves,
// adds or removes the item and its row together through the lists' models.

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "common/collection.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class tavGPS;
class tavPolygon;
class tavTochka;

namespace MapView {
class MapPole;
}

namespace Lists {
class KonturList;
class PointList;
}  // namespace Lists

class TAV2Lists : public QObject {
    Q_OBJECT
public:
    // window: the main window (owner of the dialogs shown); pole: the map's surface.
    TAV2Lists(QWidget* window, MapView::MapPole* pole);
    ~TAV2Lists() override;

    // Fills the two panels with their controls.
    void BuildMain(QGroupBox* fraMain);
    void BuildObr(QGroupBox* fraObr);
    // Every button of both panels under its name ("cmdSort(2)", "cmdToMain(0)").
    const QHash<QString, QPushButton*>& Buttons() const { return buttons_; }

    // ---- Controls
    Lists::KonturList* fgKontur = nullptr;
    Lists::PointList* fgAll = nullptr;
    Lists::PointList* fgSelected = nullptr;
    QLineEdit* txtKonturName = nullptr;
    QPushButton* cmdNameOK = nullptr;
    QLabel* lblTipPod = nullptr;
    QLabel* lblTAV = nullptr;
    QCheckBox* chkAdd[2] = {nullptr, nullptr};
    QLabel* lblAll = nullptr;
    QLabel* lblSelected = nullptr;
    QMenu* mnuLstAll = nullptr;
    QTimer* Timer1 = nullptr;
    quint8 bytTimer1 = 0;

    // ---- State
    bool blnFgKonturUpdate = false;
    bool blnFgKonturClick = false;
    bool blnChkAddUpdate = false;
    // The station and target points: the point objects themselves.
    std::shared_ptr<tavTochka> TochkaTst;
    std::shared_ptr<tavTochka> TochkaNav;
    // The receiver decoder whose last position ShowGPS shows; none until a receiver is read.
    tavGPS* GPS = nullptr;

    // ---- Hooks the main window installs (without them, as in the lists' own tests, their commands
    // stay disabled or do nothing)
    // The contour context menu on a right-button release over the list or the kind label.
    std::function<void(int button, const QPoint& global)> lblTipPod_MouseUp;
    // The check boxes' handler (index 0 documents, 1 screen).
    std::function<void(int index)> chkAdd_Click;
    // The deferred coordinate edit of the contour menu, for a zone (0 the project's).
    std::function<void(quint8 zone)> DeferredCoordEdit;
    // The point clipboard's copy and paste.
    std::function<void()> mnuLstAllCopy_Click;
    std::function<void()> mnuLstAllPaste_Click;
    // Appends a copy of the point to the project's initial geodetic points.
    std::function<void(const tavTochka& point)> AddTochkaAsIshPunkt;

    // ---- The contour list
    void fgKontur_Update(bool Redraw, bool ReSort, bool ReTreeSort, bool ReFull, bool ReKalkMaxMin);
    // The contour data panel as it stands with no contour chosen (a new project).
    void ClearKonturData();
    // Enables an editor button of the data frame by its "stateAllows" once the main window has
    // installed its window ("hasWindow").
    void ApplyStateAllows(QPushButton* button);
    void fgKontur_AddItem(const std::shared_ptr<tavPolygon>& PolCache, bool blnIsChild);
    void fgKontur_SetRow(int Row);
    QPixmap fgKontur_Picture(const tavPolygon& PolCache) const;
    void fgKontur_Click();
    void fgKontur_SetTree();
    void fgKontur_SetTreeLevel(int Row);
    // The outline level of a row as the nesting commands read it.
    int fgKontur_Level(int Row) const;
    OrderedCollection<std::shared_ptr<tavPolygon>> getSelectedPolygons() const;

    // ---- Contour list commands
    // Renames the contour of row (the first selected row when -1) to Text, trimmed in place.
    bool fgKontur_Rename(QString& Text, int Row = -1);
    void cmdNameOK_Click();
    void cmdUpPol_Click();
    void cmdDownPol_Click();
    void cmdLeftPol_Click();
    void cmdRightPol_Click();
    void cmdSort_Click(int Index);
    void cmdKonturFind_Click();
    void cmdToObr_Click();
    void AddToPolAll(const tavPolygon& PolCache);
    // The points themselves (made by an import, held by nobody else) into the pool and the list.
    void TakeIntoPolAll(const tavPolygon& points);
    void cmdDelete_Click();

    // ---- Point lists
    void lstZap(Lists::PointList* lst, const std::shared_ptr<tavPolygon>& PolCache);
    void fgAllZap();
    void fgSelectedZap();
    // The focused point list and its contour: the point cache's when it has the focus, else
    // the active contour's.
    std::pair<Lists::PointList*, std::shared_ptr<tavPolygon>> lstActive() const;
    // Prepares the point menu's items for the focused list (PopupMenu also shows it).
    void lstPrepareMenu();
    void lstPopupMenu();
    void lstPickTochka(int action);
    void mnuLstAllIsh_Click();
    void ShowGPS();
    // The find animation runs (a circle shrinking onto the map's centre, 150 steps).
    bool FindAnimationRunning() const;
    int FindAnimationStep() const { return findStep_; }

    // ---- Moving and reordering points
    void cmdRightOne_Click();
    void cmdRightAll_Click();
    void cmdLeftOne_Click();
    void cmdLeftAll_Click();
    void cmdClear_Click(int Index);
    void cmdUp_MouseDown();
    void cmdUp_MouseUp();
    void cmdDown_MouseDown();
    void cmdDown_MouseUp();
    void Timer1_Timer();
    void TochkiUp();
    void TochkiDown();
    void cmdToMain_Click(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* AddButton(const QString& name, const QString& caption, const QString& tip, int icon = -1);
    void Redraw();
    void HideProgress();
    // Binds the point lists to the project's current point cache and active contour.
    void SyncPointLists();
    void FindStep();
    // The moves of ">", "<" and of ">>", "<<" (emptied: the contour whose points all leave).
    void MoveSelectedPoints(Lists::PointList* from, Lists::PointList* to);
    void MoveAllPoints(Lists::PointList* from, Lists::PointList* to, std::shared_ptr<tavPolygon>& emptied);

    QWidget* window_;
    MapView::MapPole* pole_;
    QHash<QString, QPushButton*> buttons_;
    QAction* mnuLstAllFind_ = nullptr;
    QAction* mnuLstAllCopy_ = nullptr;
    QAction* mnuLstAllPaste_ = nullptr;
    QAction* mnuLstAllTst_ = nullptr;
    QAction* mnuLstAllNav_ = nullptr;
    QAction* mnuLstAllIsh_ = nullptr;
    QTimer* findTimer_ = nullptr;
    int findStep_ = 0;
    bool ownsRowHook_ = false;
};
