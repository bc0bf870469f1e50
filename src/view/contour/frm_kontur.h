#pragma once
// The contour properties editor frmKontur: the registry attributes of one contour or of several
// contours at once. The caller sets polygonsKontur and calls Show (or Load, then shows it).
//
// The window is a frame around pages. It owns the header (name, second designation), the tab
// control ssUchData with its ten tabs, OK and Cancel, and what every page shares:
//   - the field registry: every control once, in one fixed order (the order of the click
//     unlocking), with its container; per opening it records whether the page filled it, the
//     user changed it or a click unlocked it. Writes() applies the write rule to a control:
//     enabled, filled or changed, and with several contours unlocked or changed;
//   - the page steps: each page registers one fill and one write per step (PageStep); opening
//     and OK call them in a fixed order, each only in the page states the step belongs to;
//   - the working copies taken from the first contour, the lists gathered while opening, the
//     enabling procedures (SetControlEnabled, SetFrameEnabled ...), the captions, the help topic.
//
// OK is all-or-nothing: every contour it touches is copied first and put back when a step fails.
// A control whose dialog or fill lands later stays disabled with the tooltip
// "Недоступно в этой версии" (SetUnavailable); a click never unlocks it.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "model/rules/contour_editor_rules.h"
#include "model/polygon/polygon.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class tavAddress;
class tavGrid;
class tavLandUse;
class tavText;

class frmKontur : public QDialog {
    Q_OBJECT
public:
    using PageState = KonturEditor::PageState;

    explicit frmKontur(QWidget* parent = nullptr);
    ~frmKontur() override;

    // The contours to edit, set by the caller before Load.
    KonturEditor::ContourList polygonsKontur;

    // The page steps, in the order opening fills them. A step runs only in its page states:
    // Parcel (PageParcel), Method (every state but PageSurveyParcel, PageSourcePart and
    // PageComplex), PartEncumbrance (PageParcel, PageParcelPart), SurveyParcel
    // (PageSurveyParcel), PartData (PageParcelPart), Object (PageBuilding, PageComplex), Images
    // (every state), Parents (PageParcelPart, PageInnerContour, PageSourcePart), PartsMarks
    // (PageObjectPart, PageMarks), ZoneBoundary (PageZone; written only for a single contour
    // outside the boundary descriptions of zones and settlements).
    enum class PageStep { Parcel, Method, PartEncumbrance, SurveyParcel, PartData, Object, Images, Parents, PartsMarks,
                          ZoneBoundary, Count };
    struct PageHandlers {
        std::function<void()> fill;
        // Writes the page's controls into one contour (the write rule is the page's: Writes()).
        std::function<void(tavPolygon& contour)> write;
    };
    // Adds a page's handlers to a step (several pages may share one; they run in the order added).
    void RegisterPage(PageStep step, PageHandlers handlers);
    static bool StepApplies(PageStep step, PageState state);

    // Runs the opening steps. False when a step failed (its message was shown): the dialog then
    // shows what was filled so far, OK stays disabled and Cancel closes.
    bool Load();
    // Load, then the dialog modally; answers whether OK wrote the contours.
    bool Show();
    bool Loaded() const { return loaded_; }
    bool Accepted() const { return accepted_; }

    // ---- State of the opening
    PageState pageState() const { return pageState_; }
    const KonturEditor::PageLayout& Layout() const { return layout_; }
    const KonturEditor::SelectionScan& Scan() const { return scan_; }
    bool EZListsEditable = true;
    bool EZInsEditable = true;
    bool KodUchEditable = true;

    // Working copies taken from the first contour; the pages edit them and write them back.
    std::shared_ptr<tavAddress> objAddressKontur;
    AddressList collAddressDop;
    std::shared_ptr<tavLandUse> objLandUseKontur;
    QString strCategoryDocumentKontur;
    QString strProvidingDocuments;
    QString strEncumbranceDocument;
    QString strSubs;
    QString strPermittedUses;
    QString strSubLevels;
    QString strFlats;
    QString strMM;
    QString strDocuments;
    QString strOldNumbersOKS;
    // Lists gathered while opening.
    KonturEditor::QuarterLists Lists;
    // Set by a page write when the contours must be sorted again after OK.
    bool ReSortAfterOk = false;
    // Contours a page writes besides the selection (members of a group); OK copies them first.
    void TouchContour(const std::shared_ptr<tavPolygon>& contour);

    // ---- The field registry
    // The control of that object name ("cmdAddress(0)"), nullptr when there is none.
    QWidget* Control(const QString& name) const;
    template <class T>
    T* Ctl(const QString& name) const {
        return qobject_cast<T*>(Control(name));
    }
    // The controls in their fixed order.
    const QList<QWidget*>& Controls() const { return order_; }
    // The container a control belongs to (a frame or a tab page).
    QWidget* ContainerOf(QWidget* control) const;
    // Registers a control created by a page (appended to the order).
    void RegisterControl(QWidget* control, QWidget* container);
    void MarkFilled(QWidget* control, bool filled = true);
    void MarkChanged(QWidget* control);
    KonturEditor::FieldMarks Marks(QWidget* control) const;
    // The write rule for the control now.
    bool Writes(QWidget* control) const;
    bool Writes(const QString& name) const { return Writes(Control(name)); }
    // A control whose dialog or fill is not in this build: disabled, with its tooltip.
    void SetUnavailable(QWidget* control);
    bool IsUnavailable(QWidget* control) const { return unavailable_.contains(control); }
    // A control's own enabled state (a typed field's inner box).
    static bool IsControlEnabled(const QWidget* control);
    // What a list grid stores: its filled rows. The row Enter leaves open for the next entry
    // (its first cell blank) is no data and never reaches the contour.
    static QString GridData(tavGrid* grid);

    // ---- Enabling and unlocking
    void SetControlEnabled(QWidget* control, bool enabled);
    bool CanEnableControl(QWidget* control) const;
    void EnableControlAtPoint(double x, double y, QWidget* container);
    void SetFrameEnabled(QWidget* container, bool enabled);
    void ApplyFrameEnabled(QWidget* container);
    static bool ComboHasItem(const QString& text, const QComboBox* combo);
    // The background an enabled field takes (txtUnvisible's) and a disabled one (the dialog's).
    QColor EnabledBackColor() const;
    QColor DisabledBackColor() const;

    // Release of the mouse over a container (point in its coordinates): the frames, the tab
    // pages (the tab control's page area) and the frames governed by a check box.
    void ContainerMouseUp(QWidget* container, double x, double y);
    // The typed fields and the two text boxes that a click enables, whatever the number of contours.
    void TypedField_MouseUp(QWidget* field);

    // ---- Help
    void SetHelpContext();
    qint32 HelpContextID() const;

    // ---- Predicates and shared procedures of the pages
    bool IsENKMode() const { return pageState_ == KonturEditor::PageComplex; }
    bool IsENKState() const { return IsENKMode(); }
    bool IsENKMainObject() const;
    void IsBlockDataShown(const tavPolygon& contour, bool& shown) const;
    bool IsNewObjectKontur() const;
    void ShowObjectTypeCombo();
    void SetAddressCaptions();
    void SetDocumentCaptions();
    void SetLevelsCaption();
    void SetOldNumbersCaption();
    void SetFlatsCaptions();

    // ---- Handlers
    void chkObozn2_Click();
    void chkIsUtilization_Click();
    void chkIsForestName_Click();
    void chkIsTerritorialZone_Click();
    void cboKodUch_Click();
    void cmdAddress_Click(int index);
    void cmdDocCategory_Click(int index);
    void cmdDocEncumbrance_Click();
    void cmdDocumentsTP_Click();
    void txtAccountNumber_Change();
    void txtAccountNumberBound_Change();
    void txtType_ProtectiveForest_Change();
    // ---- Sub-dialogs, number fills and lookups (frm_kontur_sub.cpp). Each sub-dialog opens
    // through its slot of Servis::openers(); its button is locked while the slot is unset.
    void cmdAddAddressDop_Click();
    void cmdEditAddressDop_Click();
    void cmdDelAddressDop_Click();
    void cmdSubsOKS_Click();
    void cmdPosition_Click(int index);
    void cmdLandUse_Click();
    void EditOldNumbers(bool formatMP);
    // Fills the grid of that name from the overlapping contours of the project (the
    // cadastral-number mode of Servis::TestKN), under the busy cursor.
    void AutoFillNumbers(const QString& gridName, qint32 mode);
    // The registry lookups 0..6 (through online::rosreestr()); the owners from the neighbours.
    void cmdRosreestr_Click(int index);
    void cmdAutoSobstvenniki_Click();
    // A release over the zone frame (frame coordinates): on the permitted-use grid, its editor.
    void fraTerritorialZone_MouseUp(double x, double y);
    void txtNameZone_Change();
    // OK: answers whether the contours were written and the dialog closed.
    bool cmdPrinat_Click();
    void cmdClose_Click();

    // Named controls of the frame.
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QComboBox* cboTP = nullptr;
    QCheckBox* chkObozn2 = nullptr;
    QLineEdit* txtObozn2 = nullptr;
    QTabWidget* ssUchData = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtUnvisible = nullptr;
    QWidget* Tab(int index) const { return tabs_[index]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Layout (frm_kontur_layout.cpp).
    void BuildWindow();
    void BuildTabs();
    // Opening (frm_kontur.cpp).
    void OpeningSteps();
    void ApplyPageLayout();
    void FillHeader();
    void FillQuarterLists();
    void TakeWorkingCopies();
    void MarkScanDiffers();
    void LockForSelection();
    void RunFills(PageStep step);
    void RunWrites(tavPolygon& contour);
    void WriteHeader(tavPolygon& contour);
    void InstallClickFilter();
    void InstallSubDialogs();
    void TrackChanges(QWidget* control);
    QWidget* HandledContainerOf(QWidget* widget) const;
    QWidget* RegisteredFieldOf(QWidget* widget) const;

    struct Field {
        QWidget* container = nullptr;
        KonturEditor::FieldMarks marks;
    };
    QList<QWidget*> order_;
    QHash<QWidget*, Field> fields_;
    QHash<QString, QWidget*> byName_;
    QSet<QWidget*> unavailable_;
    QSet<QWidget*> handledContainers_;
    std::array<QWidget*, KonturEditor::TabCount> tabs_{};
    std::array<QList<PageHandlers>, static_cast<size_t>(PageStep::Count)> steps_;
    KonturEditor::ContourList touched_;
    KonturEditor::PageLayout layout_;
    KonturEditor::SelectionScan scan_;
    PageState pageState_ = KonturEditor::PageNone;
    bool loading_ = false;
    bool loaded_ = false;
    bool accepted_ = false;
    friend class frmKonturLayout;
};
