#pragma once
// The program settings dialog "Настройки": six pages of a tab control that show the program
// settings, and OK, Cancel and "По умолчанию" below them. Every edit waits in the controls and
// in a few working values (the map's colours and font, the engineers' working copies) until OK.
//
// OK reads every control into a copy of the settings first and replaces the program settings
// only when all of them read; a text that is no number shows "Введите число!" (any other failure
// "Ошибка: <step>_<description>(<number>)") and changes nothing, the window stays open. After OK
// the main window refreshes its totals and redraws, and the automatic-save timer restarts.
// Cancel (or closing the window) changes nothing but what the immediate actions already changed
// (the accuracy-formula list behind "...").
//
// The plain controls (check boxes, option groups, scroll bars, combos, text and number boxes,
// sliders) come from one table (kControls in frm_servis_table.cpp): the control, its setting,
// the conversion and the default. Loading, OK and the defaults button run over that table.

#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>

#include "common/engineers.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class tavGrid;
class tavText;
struct SettingsGlobals;

namespace servis_detail {
struct ControlRow;
}

class frmServis : public QDialog {
    Q_OBJECT
public:
    explicit frmServis(QWidget* parent = nullptr);
    ~frmServis() override;

    // Loads, shows modally; QDialog::Accepted when OK stored the settings.
    int Show();
    // The main window's "Настройки" → "Изменить...": a fresh dialog each time.
    static void ShowSettings(QWidget* parent = nullptr);

    // --- working values --------------------------------------------------------------------------
    qint32 lngLineColor = 0;
    qint32 lngBackColor = 0;
    qint32 lngVertexColor = 0;
    qint32 lngActiveVertexColor = 0;
    qint32 lngFillColor = 0;
    QString strFontName;
    qint16 intFontSize = 8;
    bool blnFontBold = false;
    bool blnFontItalic = false;
    bool blnFontUnderline = false;
    bool blnFontStrikethru = false;
    qint32 lngFontColor = 0;
    Servis::KIArrays ki;       // the engineers' working copies
    quint8 bytCurrentKI = 0;   // the slot the card shows
    quint8 bytMenuKI = 0;      // the slot the slot menu was opened on
    bool blnDefaultsApplied = false;
    qint32 lngStep = 0;

    // --- controls ---------------------------------------------------------------------------------
    // Any control of the dialog by its name ("chkAddN", "optOkruglType(1)", "vsHeightUch").
    template <class T = QWidget>
    T* Control(const QString& name) const {
        return findChild<T*>(name);
    }
    QTabWidget* sstServis = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDefault = nullptr;
    tavGrid* tavFG = nullptr;
    QComboBox* cboSKPformula = nullptr;
    QLineEdit* txtSKPuch = nullptr;
    QLineEdit* txtSKPchUch = nullptr;
    QPushButton* cmdSKP = nullptr;
    QPushButton* cmdPribors = nullptr;
    QPushButton* cmdFontTxt = nullptr;
    QMenu* mnuKIsetting = nullptr;
    // The engineer card.
    QList<QPushButton*> optKI;  // the twelve slots, drawn as push buttons
    QList<QRadioButton*> optKIfiz;
    QGroupBox* fraKIur = nullptr;
    QPushButton* cmdKIDocument = nullptr;
    tavText* txtKIRegDate = nullptr;
    tavText* txtKIsroDate = nullptr;
    QComboBox* cboKIGovernanceCode = nullptr;
    QLineEdit* txtKIsnils = nullptr;
    QLineEdit* txtKIOGRN = nullptr;
    QLineEdit* txtKIemail = nullptr;

    // --- handlers ---------------------------------------------------------------------------------
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDefault_Click();
    void sstServis_Click();
    // Engineers.
    void optKI_Click(int index);
    void optKIfiz_Click(int kind);
    void ShowEngineerCard();
    void ReadEngineerCard();
    void UpdateEngineerCaption(int slot);
    QString EngineerShortName(int slot) const;
    void SetCaptionDocument();
    // The person's document in the document editor (context 6).
    void cmdKIDocument_Click();
    // The slot menu on slot index: opens the menu (right button) on it.
    void optKI_MouseUp(int index, int button);
    void mnuKIsettingSave_Click();
    void mnuKIsettingOpen_Click();
    // Pickers.
    void PickColor(const QString& swatch);
    void cmdFontTxt_Click();
    void cboSKPformula_Click(int index);
    void cmdSKP_Click();
    void UpdatePriborsCaption();
    // A CAD template button: after the question, the template (by the button and
    // chkTemplatesAnnotation) copied into the user's folder once and that copy opened.
    void Ved_Click(int index);

    // The swatch colour shown for one of the five colour controls (tests).
    QColor SwatchColor(const QString& swatch) const;

private:
    void buildPages();
    QWidget* buildTable(int page);
    QWidget* buildTemplates();
    QWidget* buildEngineers();
    void buildColours(QWidget* page, QGroupBox* frame);
    void showRow(const servis_detail::ControlRow& row, const QVariant& value);
    QVariant readRow(const servis_detail::ControlRow& row) const;
    void paintSwatches();
    void prepareCredo(const QString& text);
    void applyDependentStates();
    // Reads every control into next; raises on the first text that is no number.
    void collect(SettingsGlobals& next);
    bool loading_ = false;
};
