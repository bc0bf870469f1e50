#pragma once
// The status window: a long text, or a two-column table, with one or two buttons under it,
// shown modally. The caller sets the public values, shows the window (Show) and reads back
// which button closed it and the final text.
//
// Kinds of use (bytTip):
//   0  the first-start search of the export programs writes its progress and result into the
//      text; one "OK" button
//   1  strTextStatus, read-only; one "OK" button
//   2  strTextStatus, read-only; "OK" and "Отменить отправку"
//   3  strTextStatus, editable; "OK" and "Отменить"
//   4  strTextStatus, editable; "Загрузить обновление" and "Отменить"
// The second button answers Esc. Closing resets blnGrid and blnSmallSize; bytTip,
// strTextStatus and bytCommand keep their values for the caller.
// The title reads "Подождите немного..." while the window fills its text and then strCaption (a
// caller's name of the report; without one, the first start's or the update's own title, or the
// program's name).

#include <QDialog>
#include <QString>
#include <array>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class frmStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmStatus(QWidget* parent = nullptr, int kind = 0);

    quint8 bytTip = 0;
    bool blnGrid = false;       // show strTextStatus as a table: lines at CR LF, columns at TAB
    bool blnSmallSize = false;  // half the width and height, around the same centre
    QString strTextStatus;
    QString strCaption;         // the title of the finished report; empty: by kind
    quint8 bytCommand = 0;      // the button that closed the window: 0 the first, 1 the second

    QPlainTextEdit* txtStatus = nullptr;
    std::array<QPushButton*, 2> Command1{};
    QTableWidget* fgStatus = nullptr;

    // Shows the window modally and returns when a button has closed it.
    void Show();
    // What the window does when it loads and when it is activated (run by showing it; tests
    // call them directly).
    void Form_Load();
    void Activate();
    void Command1_Click(int Index);
    // Copies the table's current selection to the clipboard ("Ctrl+C" or the right button).
    void CopyGridSelection();

    // The text of the table's current selection: cells by TAB, rows by CR.
    QString GridSelectionText() const;
    // The title the window takes once its text is in place.
    QString FinishedTitle() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutControls(int width, int height);
    void fillGrid();

    bool activated_ = false;
};
