#pragma once
// The record-list frame of the list editors (agreements, permitted uses of a zone, instruments):
// a list with extended selection and a current line beside the commands Add, Up, Down and
// Delete, and the list's menu "Копировать" / "Вставить" over the clipboard.
//
// The frame keeps no records: the dialog hands it the operations over its working collection
// (RecordListOps; line i of the list shows record i + 1 of the collection, positions here are
// counted from 0). Every change of the selection, by the user or by a command, ends in one
// SelectionStep signal, on which the dialog shows the current record and enables its fields.
//
// The clipboard text is the frame's header followed, for every selected line in list order, by
// CR LF and the record's line; nothing follows the last one. Pasting splits at CR LF, CR or LF
// (empty lines at the end are passed over) and takes the lines only when the header matches
// exactly and every further line imports; otherwise nothing is pasted and nothing is said.

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "common/collection.h"
#include "common/error.h"

class QAction;
class QListWidget;
class QMenu;
class QPushButton;

namespace controls {

struct RecordListOps {
    std::function<int()> Count;
    std::function<QString(int)> ListLine;  // the record's line in the list
    std::function<QString(int)> SaveLine;  // the record's stored line
    std::function<void()> AddNew;          // appends a new record
    std::function<void(int, int)> Swap;    // exchanges two records
    std::function<void(int)> Remove;
    // Imports every line into a new record and appends them all; raises, appending none, when a
    // line does not import.
    std::function<void(const QStringList&)> AppendImported;
};

// The operations over a collection of records that have Save, Import and StringToList.
template <class T>
RecordListOps RecordListOpsOver(OrderedCollection<std::shared_ptr<T>>& coll) {
    RecordListOps o;
    o.Count = [&coll] { return static_cast<int>(coll.Count()); };
    o.ListLine = [&coll](int i) { return coll.Item(i + 1)->StringToList(); };
    o.SaveLine = [&coll](int i) { return coll.Item(i + 1)->Save(); };
    o.AddNew = [&coll] { coll.Add(std::make_shared<T>()); };
    o.Swap = [&coll](int a, int b) {
        std::shared_ptr<T> first = coll.Item(a + 1);
        coll.Item(a + 1) = coll.Item(b + 1);
        coll.Item(b + 1) = first;
    };
    o.Remove = [&coll](int i) { coll.Remove(i + 1); };
    o.AppendImported = [&coll](const QStringList& lines) {
        QList<std::shared_ptr<T>> read;
        for (const QString& line : lines) {
            auto r = std::make_shared<T>();
            r->Import(line);
            read.append(r);
        }
        for (const auto& r : read) coll.Add(r);
    };
    return o;
}

// Reads the dialog's list text into its working collection. A text with a record that does not
// read is reported with the standard error box; the collection is then left empty and the
// dialog's OK disabled, so that the caller's text can only come back unchanged. Answers whether
// the text read.
template <class Coll, class Read>
bool ReadRecordListText(Coll& coll, QWidget* okButton, Read read) {
    try {
        coll = read();
        return true;
    } catch (const AppError& e) {
        coll = Coll();
        if (okButton) okButton->setEnabled(false);
        Servis::ShowError(e);
        return false;
    }
}

// Runs an editor's OK: error 9 shows "Введите значение", 13 "Некорректное значение", any other
// the standard error box; the dialog then stays open.
void RunRecordOk(const std::function<void()>& ok);

class RecordListFrame : public QGroupBox {
    Q_OBJECT
public:
    // The frame's caption, its objectName, the list's objectName and the clipboard header.
    RecordListFrame(const QString& caption, const QString& frameName, const QString& listName,
                    const QString& clipHeader, QWidget* parent = nullptr);

    QListWidget* lst = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdUp = nullptr, *cmdDown = nullptr, *cmdDel = nullptr;
    QMenu* mnuLst = nullptr;
    QAction *mnuLstCopy = nullptr, *mnuLstPaste = nullptr;

    void SetOps(RecordListOps ops) { ops_ = std::move(ops); }
    const QString& ClipHeader() const { return header_; }

    // Refills the list from the records; selects the first line, or runs the selection step
    // over an empty list.
    void Fill();
    int SelectedCount() const;
    // The list's current line, -1 for none (or a line past the records).
    int CurrentIndex() const;
    // Exactly one line is selected and the current line is a record.
    bool IsSingle() const;
    // The current line shows its record anew.
    void RefreshCurrentLine();
    // The stored lines of all records joined by the separator (the empty text for none).
    QString Joined(const QString& separator) const;

    // ---- the commands ----
    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void ShowListMenu();
    void mnuLstCopy_Click();
    void mnuLstPaste_Click();
    // The clipboard text of the selected records.
    QString CopyText() const;
    // Pastes a clipboard text (see above); with append the records are added, with select
    // exactly the added lines are selected. Answers whether anything was read.
    bool PasteText(const QString& text, bool select, bool append);
    // The lines of a clipboard text: split at CR LF, CR or LF, empty lines at the end dropped.
    static QStringList ClipLines(const QString& text);

signals:
    void SelectionStep();
    // A new record was added and selected: the dialog puts the focus into its first field.
    void Added();

private:
    void MoveSelected(int step);
    void EndCommand();

    QString header_;
    RecordListOps ops_;
    bool busy_ = false;
};

}  // namespace controls
