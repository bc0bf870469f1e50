#pragma once
// The neighbours editor's working state without its window: the working copy of the project's
// neighbours, the archive of frequent neighbours, which of them is shown (the current list), the
// rows of the neighbour list with their selection, the list commands, and the editor's own undo
// and redo.
//
// Row k of the list (from 0) is always neighbour k + 1 of the current list; every command keeps
// the two in step. The commands change only these working lists; the editor's OK hands them to
// the project and the settings file. One command changes the project at once: the transfer of
// the neighbours' right documents into the project's source documents.
//
// Undo steps name the control they belong to. The state keeps the values of the list, the table
// (strGridClip) and the documents; the values of the other controls it asks of its view
// (SosediView), the window that binds it, or a stand-in in tests. A step holds the value a control
// had when its edit began and, for the list commands, copies of the list as it was.

#include <QList>
#include <QStringList>
#include <QString>
#include <memory>
#include <optional>

#include "common/collection.h"
#include "model/neighbours/smegnik.h"
#include "model/neighbours/smegnik_rows.h"

class tavUndo;

namespace Sosedi {

// What the state asks of the window that shows it. The defaults do nothing and answer empty.
class SosediView {
public:
    virtual ~SosediView() = default;
    // A control's value as text: a box's or combo's text, a date box's date as "dd.MM.yyyy"
    // (empty for no date), a check box's "0" or "1".
    virtual QString ControlValue(const QString& name) const {
        (void)name;
        return {};
    }
    // Puts the value into the control; the control's change events run as for the user's edit.
    virtual void SetControlValue(const QString& name, const QString& value) {
        (void)name;
        (void)value;
    }
    // The neighbours table's whole text (rows by CR, cells by TAB) and its replacement.
    virtual QString GridText() const { return {}; }
    virtual void SetGridText(const QString& text) { (void)text; }
    // The list box refilled from the current list and its selection, then the selection handler.
    virtual void ListChanged() {}
    // The display of the archive switch after the current list changed sides.
    virtual void ArchiveSwitched() {}
    // The caption of the documents button after the current neighbour's documents changed.
    virtual void ShowDocumentsCaption() {}
    // The undo and redo buttons after a stack changed.
    virtual void UndoButtonsChanged() {}
};

class SosediState {
public:
    SosediState();
    ~SosediState();

    void SetView(SosediView* view) { view_ = view ? view : &none_; }

    // ---- the lists -------------------------------------------------------------------------------
    SmegnikList collSmegProject;
    SmegnikList collSmegArj;
    // The archive is shown (chkArj).
    bool IsArj() const { return blnArj_; }

    SmegnikList& CurrentSmegniki() { return blnArj_ ? collSmegArj : collSmegProject; }
    const SmegnikList& CurrentSmegniki() const { return blnArj_ ? collSmegArj : collSmegProject; }
    // Replaces the current list (rows deselected; the view is not told).
    void SetCurrentSmegniki(const SmegnikList& list);

    // The project's neighbours read through their list text: copies with AllProject False.
    void LoadProject(const SmegnikList& project);
    // The archive from its stored value (CR written as "¦"). An empty value is an empty archive.
    // A value that does not read gives an empty archive and false with the reason; the archive is
    // then not written back unless it was changed (ArchiveToSave).
    bool LoadArchive(const QString& stored, QString* error = nullptr);
    // The archive's value to store, or nothing when it must be left as stored: it could not be
    // read at opening and has not been changed since.
    std::optional<QString> ArchiveToSave() const;

    // ---- rows and selection ----------------------------------------------------------------------
    int RowCount() const { return static_cast<int>(CurrentSmegniki().Count()); }
    bool IsSelected(int row) const { return row >= 0 && row < selected_.size() && selected_[row]; }
    int SelectedCount() const;
    QList<int> SelectedRows() const;
    // The list box's current row (its ListIndex), -1 for none.
    int ListIndex() const { return listIndex_; }
    // SmegIndex: ListIndex + 1.
    int SmegIndex() const { return listIndex_ + 1; }
    // The current neighbour; null without a current row.
    SmegnikPtr CurrentSmegnik() const;
    // Selection as the list box changes it (the view is not told).
    void Select(int row, bool on = true);
    void SelectNone();
    void SetListIndex(int row) { listIndex_ = row >= 0 && row < RowCount() ? row : -1; }
    // The selected rows' neighbours in list order, the objects themselves.
    SmegnikList CollSmegSel() const;

    // ---- reading and writing list texts ----------------------------------------------------------
    // Appends to the archive as a copy without notice date and presence; to the project list
    // with AllProject cleared.
    void AddSmegnikToCurrent(const SmegnikPtr& s, bool toArchive);
    // Reads a neighbour list text; with addToList appends the records to the current list, with
    // selectNew selects exactly them. Nothing for a text whose first line is not "TAV_CB_SMEG" or
    // that does not read whole.
    std::optional<SmegnikList> SmegFromClipText(const QString& text, bool selectNew, bool addToList);
    // The list text of the selected rows' neighbours.
    QString SmegToClipText() const;

    // ---- switching lists ---------------------------------------------------------------------------
    // Shows the archive (true) or the project list; the rows are refilled, none selected.
    void SetArchive(bool on);

    // ---- the list commands -------------------------------------------------------------------------
    void cmdAdd();
    void cmdDel();
    void cmdClear(const QString& tableText);
    void cmdCopyTo();
    void cmdUp();
    void cmdDown();
    void mnuPaste(const QString& clipboardText);
    // The first selected neighbour's list text; empty with no selected row.
    QString CopyToTableText() const;
    // Whether a clipboard text offers neighbours ("Вставить").
    static bool PasteEnabled(const QString& clipboardText);
    // Appends the selected neighbours' documents to the project's source documents and marks the
    // project modified.
    void mnuToIshod();
    // The finder's rows: each row's text, TAB and "q", rows by CR; deselects every row.
    QString FindTableText();
    // Selects the rows numbered (from 1) by the finder.
    void ApplyFind(const QList<qint32>& numbers);

    // ---- renamed neighbours -----------------------------------------------------------------------
    // A neighbour of the project list went from the list text `from` to `to` (its name or number
    // was edited, or such an edit undone): the table's rows that name it follow it, and the
    // renaming is kept for the other contours' tables, which the editor's OK brings along.
    void NeighbourRenamed(const QString& from, const QString& to);
    // The renamings of the project's neighbours since loading, in order.
    const QList<SmegnikRows::Renaming>& Renamings() const { return renamings_; }

    // ---- the meeting data --------------------------------------------------------------------------
    // The meeting data as the clipboard takes it: "TAV_CB_IZV", the meeting date, the time, the
    // objection start and end (dates "dd.MM.yyyy", no date as "0:00:00"), the place and the
    // description on one line (CR as "¦"); lines joined by CR LF, none after the last.
    QString IzvToClipText() const;
    // Fills the meeting fields from such a text (lines ended by CR LF, CR or LF) as one undo step:
    // the meeting date first, so that the pasted objection dates win over the computed ones. Any
    // other text, or one whose dates do not read, changes nothing and records no step.
    bool IzvFromClipText(const QString& text);
    // The description of the adjacent parcels: the project's neighbours named in the table's third
    // cells whose boundaries are not established, in list order: "KN " and the number, the
    // address, "; " between.
    QString OpisFromTable(const QString& tableText) const;

    // ---- undo and redo -----------------------------------------------------------------------------
    OrderedCollection<std::shared_ptr<tavUndo>> collUndo;
    OrderedCollection<std::shared_ptr<tavUndo>> collRedo;
    QString strUndoValue;
    QString strDropDownText;
    QString strGridClip;
    bool blnUndoArmed = false;
    bool blnUndoForced = false;
    bool blnUndoBusy = false;

    // The description of a control's steps (its Tag); empty for controls that record none.
    static QString Tag(const QString& name);
    // Whether the control is a field of the neighbour frame.
    static bool InNeighbourFrame(const QString& name);

    QString UndoCtrlValue(const QString& name) const;
    void UndoBegin(const QString& name);
    void UndoBeginCbo(const QString& name);
    void UndoCommit(const QString& name);
    void UndoRecordNow(const QString& name);
    std::shared_ptr<tavUndo> UndoCreate(const QString& name) const;
    void UndoRestoreView(const tavUndo& r);
    void UndoApply(const tavUndo& r);
    // The table's edits: the first change of a visit is one step; leaving the table ends it.
    void TableBeforeChange();
    void TableLostFocus();
    // One step back or forth; an error is shown and ends the command, the busy mark cleared.
    void cmdUndo();
    void cmdRedo();
    QString UndoToolTip() const;
    QString RedoToolTip() const;

private:
    void Step(bool undo);
    // The six meeting values of a clipboard text in the fields' own forms; none for another text.
    static std::optional<QStringList> ReadIzvText(const QString& text);
    void ApplyMeeting(const QStringList& values);
    void ResetRows();
    void SwapRows(int a, int b);

    class NoView : public SosediView {};
    NoView none_;
    SosediView* view_ = &none_;
    bool blnArj_ = false;
    QList<bool> selected_;
    int listIndex_ = -1;
    QList<SmegnikRows::Renaming> renamings_;
    bool arjReadOk_ = true;
    QString arjLoadedText_;
};

}  // namespace Sosedi
