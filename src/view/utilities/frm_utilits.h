#pragma once
// "Утилиты": thirteen batch operations over the project's contours, each behind a button whose
// code (property "Tag") RunUtilit dispatches, with the options the operations read, and the
// macro frame that runs a stored sequence of codes. The window's settings live in section
// "Utilits" of Setting.xml, read at load and written key by key when a control changes.
//
// A search runs in the run state: the Stop button "Прервать" stands in the utility panel's place
// and the macro frame is disabled; pending window events run between contours, so Stop and the
// close box stay live. While any operation runs, a second start is refused; closing sets the stop
// flag and the window closes once the operation has left its loop.

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

#include "model/services/utilities.h"
#include "view/utilities/utilits_macro.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

class frmUtilits : public QDialog, public Utilits::UtilitsSink {
    Q_OBJECT
public:
    explicit frmUtilits(QWidget* parent = nullptr);
    ~frmUtilits() override;

    // 1: on its first activation the window runs the self-intersection and crossing searches and
    // closes itself (the export's crossing check); 0: the window is shown for the user.
    quint8 bytStatus = 0;
    // The check state of the macro row whose box was last pressed.
    bool blnMacroChecked = false;

    // Loads the window and shows it modally.
    int Show();
    void Form_Load();
    void Form_Activate();

    // Runs the operation of a code (silent: without its question); a text that is no code does
    // nothing. Refused (false) while an operation runs.
    bool RunUtilit(const QString& code, bool silent);
    // The online check of the project (code "0047100").
    void CheckOnline();
    // The self-intersection search and then the crossing search, each to its end.
    void RunCrossChecks();
    void cmdStop_Click();
    // Whether an operation runs.
    bool IsBusy() const { return busy_ > 0; }

    // The sink of the operations.
    void SetRunState(bool running) override;
    void SetStatus(const QString& text) override;
    void ShowZamech(const QString& remarks) override;
    void ContoursChanged() override;

    // The macro (utilits_macro.h).
    void LoadMacro();
    QAbstractButton* GetControlByTag(const QString& code) const;
    void cmdMacroUp_Click();
    void cmdMacroDown_Click();
    void cmdMacroSave_Click();
    void cmdMacroRun_Click();
    // The macro's rows as they stand: code and switch.
    QList<Utilits::MacroRow> MacroRows() const;
    // A click on the switch column of a row (right: every selected row takes the switch the
    // last left click gave).
    void MacroBoxPressed(int row);
    void MacroBoxReleased(int row, bool rightButton);

    // The options as the operations read them.
    Utilits::UtilitsOptions CurrentOptions() const;

    QWidget* picFrame = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton *cmdOkrugl = nullptr, *cmdTochkiN_E = nullptr, *cmdAutoNum = nullptr, *cmdAutoNumPolygons = nullptr,
                *cmdAutoNumChasti = nullptr, *cmdCrossItself = nullptr, *cmdCross = nullptr, *cmdDistance = nullptr,
                *cmdDeleteLittle = nullptr, *cmdDeleteDouble = nullptr, *cmdOnline = nullptr,
                *cmdChastiProtocol = nullptr, *cmdDeleteFar = nullptr;
    QCheckBox *chkNaklad = nullptr, *chkDist = nullptr, *chkUtrPointName = nullptr,
              *chkConstructionPointName = nullptr;
    std::array<QRadioButton*, 3> optAutoNum{};
    QLineEdit* txtDist = nullptr;
    QLineEdit* txtLittle = nullptr;
    QGroupBox* Frame2 = nullptr;
    QTableWidget* fgMacro = nullptr;
    QPushButton *cmdMacroUp = nullptr, *cmdMacroDown = nullptr, *cmdMacroSave = nullptr, *cmdMacroRun = nullptr;
    QLabel* lblStatus = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void buildMacroFrame();
    void loadSettings();
    void runOperation(const QString& code, bool silent);
    void enterBusy();
    void leaveBusy();
    void addMacroRow(const QString& code, bool on);
    void setMacroRowOn(int row, bool on);
    void storeField(const QLineEdit* field);

    QList<QAbstractButton*> utilityButtons_;
    int busy_ = 0;              // an operation or the macro runs
    bool inOperation_ = false;  // an operation runs
    bool running_ = false;
    bool closePending_ = false;
    bool activated_ = false;
};
