#pragma once
// The previous numbers of one object: the numbers under which a building, structure, premises
// or parcel was known before, as tavOldNumber entries in a list with extended selection beside
// the fields of the current entry.
//
// Two modes. The simple mode (IsFormatMP false) edits earlier-assigned numbers only: type,
// number, date, organisation. The full mode adds the kind of entry (a cadastral number, an
// address or in complex works a designation, an earlier number) and the kind of object, and the
// commands that gather numbers from the project's buildings on the parcel (polParcel) and from
// the public cadastral map.
//
// One window per opening: the caller sets IsFormatMP, strOldNumbers (record lines joined by CR)
// and, in the full mode, polParcel; calls Form_Load (or Show, which loads), may set the caption
// afterwards, and reads blnOk and strOldNumbers after the window closed. OK writes every entry
// back; "Отмена" and the close box leave strOldNumbers as the caller set it. Unloading resets
// IsFormatMP.
//
// Showing an entry rewrites none of its values: a type the classifier lacks, or a kind of object
// the list does not offer, is shown as row 0 and kept until the user picks one.
//
// The list's context menu copies and pastes entries as the text "TAV_CB_OLD_NUMBERS" followed by
// a record line each (lines by CR LF), and in the full mode imports a column of cadastral numbers.

#include <QDialog>
#include <QString>
#include <memory>

#include "model/buildings/old_number.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class tavPolygon;
class tavText;

class frmOldNumber : public QDialog {
    Q_OBJECT
public:
    explicit frmOldNumber(QWidget* parent = nullptr);
    ~frmOldNumber() override;

    bool IsFormatMP = false;  // the full mode
    QString strOldNumbers;
    bool blnOk = false;  // closed with OK
    // The parcel whose numbers the full mode's fill commands look for.
    std::shared_ptr<tavPolygon> polParcel;

    // Loads the window, shows it modally and unloads it; answers the result code. A caption set
    // before (setWindowTitle) replaces the one loading gives.
    int Show(const QString& caption = QString());
    void Form_Load();
    void FillOldNumbersList(bool reload);
    // Appends a new entry (Algorithms of adding): with asDefinition a designation, else in the
    // full mode a cadastral number and in the simple mode an earlier number whose KN is the text.
    void AddOldNumber(const QString& text, bool asDefinition);

    // ---- The handlers, as the user's actions call them.
    void lstOldNumbers_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdAddress_Click();
    void cboType_Click();
    void cboTypeOKS_Click();
    void optTypeKN_Click(int index);
    void cmdPrinat_Click();
    void cmdClose_Click();

    // ---- The clipboard and its menu.
    void ShowOldNumbersMenu();
    void mnuLstCopy_Click();
    void mnuLstPaste_Click();
    void mnuLstImportKN_Click();
    // "TAV_CB_OLD_NUMBERS" and the record lines of the selected entries, by CR LF.
    QString CopyOldNumbersText() const;
    // Reads a clipboard text; a wrong header or a line that does not read gives none (the latter
    // raises to the caller). addToList appends them, selectNew selects them alone.
    OldNumberList PasteOldNumbersText(const QString& text, bool selectNew, bool addToList);
    // Adds a cadastral-number entry for every line (CR LF, CR or LF) that is a cadastral number.
    void ImportKNFromText(const QString& text);

    // ---- Numbers from the project and the public map (full mode).
    void AddNumberIfAbsent(const QString& text, bool asDefinition);
    void AddNumbersFromParcel(const tavPolygon& parcel);
    void AddNumberOfContour(const tavPolygon& contour);
    void cmdAutoInner_Click();
    void cmdFindInPKK_Click();
    void cmdInfoWMS_Click();

    // The working entries, in list order.
    const OldNumberList& OldNumbers() const { return collOldNumbers; }

    QListWidget* lstOldNumbers = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdUp = nullptr, *cmdDown = nullptr, *cmdDel = nullptr, *cmdFindInPKK = nullptr,
                *cmdAutoInner = nullptr, *cmdInfoWMS = nullptr, *cmdAddress = nullptr, *cmdPrinat = nullptr,
                *cmdClose = nullptr;
    QGroupBox* fraOKS = nullptr;
    QFrame *fraOldNumber = nullptr, *linTypeOKS = nullptr;
    QLabel *lblTypeOKS = nullptr, *lblNumber = nullptr, *lblDate = nullptr, *lblOrgan = nullptr;
    QComboBox *cboTypeOKS = nullptr, *cboType = nullptr;
    QRadioButton* optTypeKN[3] = {nullptr, nullptr, nullptr};
    QLineEdit *txtKN = nullptr, *txtNumber = nullptr, *txtOrgan = nullptr, *txtDefinition = nullptr;
    tavText* txtDate = nullptr;
    QMenu* mnuLst = nullptr;
    QAction *mnuLstCopy = nullptr, *mnuLstPaste = nullptr, *mnuLstImportKN = nullptr;

private:
    OldNumberPtr CurrentOldNumber() const;
    int CurrentOldNumberIndex() const;
    void ShowOldNumber();
    void ShowOldNumberAddress();
    void RefreshOldNumberLine();
    void EnableFieldsByTypeKN();
    void EnableOldNumberFrame(QWidget* frame);
    void EnableOldNumberControl(QWidget* control, bool enabled);
    void AppendEntries(const OldNumberList& entries, bool selectNew);
    void MoveSelected(int step);
    int SelectedCount() const;
    void Form_Unload();
    // The online buttons' state: hidden in the simple mode, else disabled while the public-map
    // client is unavailable.
    void UpdateOnlineButtons();
    // Runs a public-map query under the waiting caption; false without a connection.
    bool RunMapQuery(const std::function<void()>& query);

    OldNumberList collOldNumbers;
    AddressPtr addrOldNumber;
    // Fields are being filled by the program: their change handlers store nothing.
    bool blnShowing = false;
    bool listBusy_ = false;
};
