#pragma once
// The reference-list editor: one modal window for the program's small tables (limit sizes, land
// categories, pick lists, boundary marks and lines, the source-point catalogue, templates and
// phrases, document contents, one-time choices). Each table is a list kind, a number the caller
// stores in Servis::refLists().bytGridKind before it shows the window.
//
// Calling convention:
//   1. store the kind in bytGridKind;
//   2. set the public values the kind reads (IsFind, strCaption, strClipText, strPolUchtName and
//      the calling window's fields below);
//   3. Show() and wait; it answers QDialog::Accepted when "OK" wrote the list back;
//   4. read what the kind hands back (program-wide values, the public values).
//
// The program has one such window (Default()); its public values live as long as it does:
// loading empties strNewText and collSelect, closing clears IsFind, nothing else is reset.
// Each showing builds its controls anew and runs the kind's set-up; "Отмена" or the title bar's
// close box write nothing. "OK" builds every value the kind writes before it stores any, so a
// failure leaves the window open and every list as it was: 9 "Введите значение", 13
// "Некорректное значение" with the offending row selected, any other "Ошибка: …(n)".

#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "common/collection.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class tavAddress;
class tavClient;
class tavDocument;
class tavGrid;
class tavPribor;

class frmGrid : public QDialog {
    Q_OBJECT
public:
    explicit frmGrid(QWidget* parent = nullptr);
    ~frmGrid() override;

    // The program's one editor window, created on first use.
    static frmGrid& Default();

    // --- public values -------------------------------------------------------------------------
    // Kinds 28 and 41: in the candidate rows (grid text), emptied once loaded; out the choice.
    QString strPolUchtName;
    // Shows the find row; cleared when the window closes, so each showing sets it again.
    bool IsFind = false;
    // Kinds 46 and 47: the window caption.
    QString strCaption;
    // Kind 47: the rows, as grid text.
    QString strClipText;
    // Kind 46: the text built from the chosen rows; emptied on every load.
    QString strNewText;
    // Kind 47: the numbers of the ticked rows; a new empty collection on every load.
    OrderedCollection<qint32> collSelect;

    // --- the calling window's fields, in and out ------------------------------------------------
    // Kinds 27, 40, 44: the text box the chosen templates are appended to (CR LF between lines);
    // kinds 35, 42: the field the chosen row replaces.
    QString strTargetText;
    // Kinds 37, 38: the zone's account number, name and registry number.
    std::array<QString, 3> strZone;
    // Kind 36: the authorities grid of the scheme of parcel layout, as grid text.
    QString strIssueOrgans;
    // Kind 23: the project dialog's source-point grid, as grid text (rows of eight cells).
    QString strFGish;
    // Kind 32: the project's chosen instruments, tavPribor records joined by CR.
    QString strPriborServis;
    // Kind 48: the project dialog's engineer choice (0 the settings' engineer, n slot n - 1);
    // -1 takes the project's stored choice.
    qint16 intKIproject = -1;

    // The record objects of the object kinds: item i belongs to grid row i, and moving and
    // removing rows keeps them in step.
    QList<std::shared_ptr<void>> collItems;

    // The record archives' callers (kinds 5, 25, 29, 39) set where "OK" hands the ticked records
    // before Show(); each is called only when rows remain (an emptied archive hands nothing).
    // Closing the window clears them.
    struct RecordTargets {
        // Kind 5: the first ticked address (not called when none is ticked).
        std::function<void(const std::shared_ptr<tavAddress>&)> address;
        // Kind 25: the ticked customers in row order, the archive's own objects (none ticked: empty).
        std::function<void(const QList<std::shared_ptr<tavClient>>&)> clients;
        // Kind 29: whether the document editor holds one document in its context; the documents
        // to take and whether they replace the editor's (one editor document: the last ticked
        // row's) or are appended (copies as each row's count asks, else the row's own object).
        bool documentsSingle = false;
        std::function<void(const QList<std::shared_ptr<tavDocument>>&, bool replace)> documents;
        // Kind 39: the last ticked customer, or none.
        std::function<void(const std::shared_ptr<tavClient>&)> declarant;
    } targets;

    // The frequent addresses (strAdresT2) as records; a line that does not read in full is taken
    // with the fields read after its message.
    static OrderedCollection<std::shared_ptr<tavAddress>> GetAdresColl();

    // Kinds 26 and 31 hand their sheet counts to the document builder installed here (the
    // argument is the kind); without one, "Сформировать" stores the counts and says the document
    // is not built by this version.
    static void SetDocumentBuilder(std::function<void(quint8 kind)> builder);

    // Loads, shows modally and unloads; QDialog::Accepted when "OK" wrote back.
    int Show();

    // The document menus' "Текстовая часть...": the sheet counts of the survey project (26) or
    // the map-plan (31) in the program's window; a failure is shown in a message box.
    static void ShowContents(quint8 kind);

    // --- controls (rebuilt on every load) -------------------------------------------------------
    QLabel* lblFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QToolButton* cmdFindDel = nullptr;
    tavGrid* tavFG = nullptr;
    QWidget* picButtons = nullptr;
    QToolButton* cmdUp = nullptr;
    QToolButton* cmdDown = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;
    QMenu* mnuListIshPunktState = nullptr;

    // --- event handlers ---------------------------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void cmdDefault_Click();
    void txtFind_Change();
    void cmdFindDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void tavFG_Click(quint8 Col, qint32 Row, qint16 Button);
    void tavFG_BeforeRemoveItem(qint32 Row);
    void tavFG_LostFocus();
    void mnuListIshPunktState_Click(int Index);
    // The selected block: the smaller of the current row and the selection's other end first.
    void GetSelRows(qint32& top, qint32& bottom);

    // The kinds' working state of one showing.
    struct Work {
        qint16 h0 = 255;           // the header row's height at load, twips
        quint8 stateCol = 0;       // kind 23: the column the state menu was opened on
        qint32 row = 0;            // the row the write-back is working on (selected after error 13)
        bool warnKatZemli = false; // kind 6: the categories changed
        // Kind 32: the instrument shown in each data row (row n is element n - 1).
        QList<std::shared_ptr<tavPribor>> pribors;
    } work;

    // Twips at the interface factor as pixels.
    static int Px(double twips);
    // Sets the window width in twips (times the interface factor) and, when given, the height.
    void SetWidthTwips(int width, int height = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void layoutControls();
    void numberColumnsCheck();
    void swapRows(qint32 a, qint32 b);
    // The kinds that keep data in column 0 show its header in the grid's corner.
    void showCornerHeader();
    void fitButtons();

    // The window's own font before scaling: each load scales from it again.
    QFont baseFont_;
    QWidget* corner_ = nullptr;
};
