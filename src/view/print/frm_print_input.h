#pragma once
// The small tool window in which the user types a text for a drawing sheet and picks its style:
// the text box, and below it the font height, bold, italic, underlined, the colour, a white
// background, the alignment, a button that keeps the text and height as the defaults of new
// texts (Setting.xml, section "PrintInput", keys "TextDefault" and "SizeDefault"), "OK" and
// "Отмена".
//
// It works on the program-wide fields (Servis::printInputFields()): it shows them when it opens
// and writes them back on "OK"; an empty strText after it closes means the user cancelled
// ("Отмена", Esc or the close button empty it).

#include <QDialog>
#include <QList>

#include "controls/openers.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

class frmPrintInput : public QDialog {
public:
    explicit frmPrintInput(QWidget* parent = nullptr);

    // The fields shown and written (the program-wide ones unless a caller gives others).
    Servis::PrintInputFields* fields = &Servis::printInputFields();

    void Form_Load();
    void cmdPrinat_Click();
    void cmdClose_Click();
    void picColor_Click();
    void cmdTools_Click(int index);
    // The size box's value: a whole number 0..32767, else 0.
    qint16 FontSize() const;
    // "Отмена" and Esc: the text emptied, the window closed.
    void reject() override;

    QPlainTextEdit* txtInput = nullptr;
    QWidget* picButtons = nullptr;
    QComboBox* cboFontSize = nullptr;
    QList<QToolButton*> chkFont;  // bold, italic, underlined, white background
    QPushButton* picColor = nullptr;
    QList<QToolButton*> optAlign;  // left, centre, right
    QButtonGroup* alignGroup = nullptr;
    QToolButton* cmdTools1 = nullptr;
    QPushButton* cmdPrinat = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PaintColor(qint32 colour);
    qint32 color_ = 0;
    bool accepted_ = false;
};
