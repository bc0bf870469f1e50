#pragma once
// "Перечень изменений": for a registration request about a registered object, which
// characteristics of the object change (the grid of ticks) and which of its parts are formed,
// changed or cease to exist (three lists beside the list of all its parts).
//
// The window reads and writes the project's values only: the change list in force for the
// project type and object kind, and the three part lists (model/change_list.h). Each opening
// starts from them; OK writes them back (and marks the project modified when a value changed);
// "Отмена" and the close box leave them as they were.
//
// The grid never edits a cell: captions are read-only and no key changes a tick. A left click on
// a tick inverts it when the selection is that one row; a right click gives every row between
// the selection's two ends, in whichever direction it was drawn, the inverse of the tick the
// selection started from.

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>

#include "model/buildings/change_list.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The grid of the change list: row captions in its fixed column (the vertical header), the ticks
// in its one data column, each row's key as the tick cell's data (Qt::UserRole). Row() is the row
// the selection started from, RowSel() the other end (the current row). It tells the window of
// every left press on a tick (the edit it refuses) and of every mouse release over the ticks, and
// of a right release over the captions; a right press changes neither the current row nor the
// selection, and a left click on a caption selects its row only.
class ChangesGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ChangesGrid(QWidget* parent = nullptr);

    int Row() const;
    int RowSel() const;
    bool IsTicked(int row) const;
    void SetTicked(int row, bool ticked);

    std::function<void()> BeforeEdit;
    std::function<void(Qt::MouseButton)> MouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A right release over the captions counts as one over the grid.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmExchangeGKUIS : public QDialog {
    Q_OBJECT
public:
    explicit frmExchangeGKUIS(QWidget* parent = nullptr);
    ~frmExchangeGKUIS() override;

    bool blnOk = false;  // closed with OK

    // Loads the window (an error raised on the way reaches the caller and nothing is shown),
    // shows it modally and answers the result code.
    int Show();
    void Form_Load();

    void ShowChanges();
    void ChangesToGrid(const QString& text);
    // The grid's rows, hidden ones included, in the stored form; no rows: empty.
    QString GridToChanges() const;
    void StringToPartList(const QString& text, QListWidget* list);
    void MoveSelectedParts(QListWidget* source, QListWidget* target);
    void AddToAllParts(const QString& designation);
    void RemoveFromAllParts(const QStringList& designations);
    static bool IsInList(const QListWidget* list, const QString& text);

    // The handlers, as the user's actions call them.
    void cmdFromParts_Click(int index);
    void cmdAuto_Click();
    void cmdPrinat_Click();
    void cmdCancel_Click();
    void fgChanges_BeforeEdit();
    void fgChanges_MouseUp(Qt::MouseButton button);

    // What the opening found: the object and its parts sorted.
    const ChangeLists::Classification& Found() const { return found_; }

    QGroupBox *fraParcel = nullptr, *fraParts = nullptr;
    ChangesGrid* fgChanges = nullptr;
    QListWidget *lstAllParts = nullptr, *lstNewPart = nullptr, *lstChangePart = nullptr, *lstArchivePart = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    // By index: 0, 1, 2 (">") and 10, 11, 12 ("<").
    QHash<int, QPushButton*> cmdFromParts;
    QPushButton *cmdAuto = nullptr, *cmdPrinat = nullptr, *cmdCancel = nullptr;

private:
    // The tick of the row whose edit the grid refused last.
    bool blnRowChecked = false;
    ChangeLists::Classification found_;
};
