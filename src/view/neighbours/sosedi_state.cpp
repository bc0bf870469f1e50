// The neighbours editor's state: lists, rows, commands and its own undo (see the header).

#include "view/neighbours/sosedi_state.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "common/dates.h"
#include "common/error.h"
#include "common/lists.h"
#include "common/project_state.h"
#include "common/sized_list.h"
#include "common/text.h"
#include "controls/main_window.h"
#include "platform/ui.h"
#include "project/undo.h"

namespace Sosedi {

namespace {

const QString kSmegHead = QStringLiteral("TAV_CB_SMEG");

const QHash<QString, QString>& SosediTags() {
    static const QHash<QString, QString> tags{
        {QStringLiteral("txtName"), QStringLiteral("Изменение наименования смежника")},
        {QStringLiteral("txtKN"), QStringLiteral("Изменение кадастрового номера смежника")},
        {QStringLiteral("cboVidPrava"), QStringLiteral("Изменение вида права смежника")},
        {QStringLiteral("cboAdresUch"), QStringLiteral("Изменение адреса участка смежника")},
        {QStringLiteral("cboPropiska"), QStringLiteral("Изменение адреса для связи смежника")},
        {QStringLiteral("cboUdost"), QStringLiteral("Изменение документов удостоверяющих личность смежника")},
        {QStringLiteral("txtPredstavitel"), QStringLiteral("Изменение ФИО представителя смежника")},
        {QStringLiteral("cboDov"), QStringLiteral("Изменение реквизитов доверенности представителя смежника")},
        {QStringLiteral("cboIzvSposob"), QStringLiteral("Изменение способа извещения смежника")},
        {QStringLiteral("txtDateIzv"), QStringLiteral("Изменение даты извещения смежника")},
        {QStringLiteral("chkOut"), QStringLiteral("Изменение значения присутствия смежника")},
        {QStringLiteral("chkGZK"), QStringLiteral("Изменение наличия установленных границ")},
        {QStringLiteral("cboEmail"), QStringLiteral("Изменение E-mail смежника")},
        {QStringLiteral("cmdDocument"), QStringLiteral("Изменения документов о правах смежника")},
        {QStringLiteral("tavFG"), QStringLiteral("Редактирование таблицы смежных земельных участков")},
        {QStringLiteral("cboMesto"), QStringLiteral("Изменение места собрания")},
        {QStringLiteral("txtDateSobr"), QStringLiteral("Изменение даты собрания")},
        {QStringLiteral("cboTime"), QStringLiteral("Изменение времени собрания")},
        {QStringLiteral("txtDateVozrS"), QStringLiteral("Изменение даты начала принятия возражений")},
        {QStringLiteral("txtDateVozrPo"), QStringLiteral("Изменение даты окончания принятия возражений")},
        {QStringLiteral("txtOpis"), QStringLiteral("Изменение описания смежных земельных участков")},
        {QStringLiteral("chkNotClientToAct"), QStringLiteral("Добавление сведений о заказчике в акт согласования")},
        {QStringLiteral("cmdIzvPaste"), QStringLiteral("Вставку данных о собрании из буфера обмена")},
        {QStringLiteral("cmdAdd"), QStringLiteral("Добавление смежного земельного участка")},
        {QStringLiteral("cmdDel"), QStringLiteral("Удаление смежного земельного участка")},
        {QStringLiteral("cmdClear"), QStringLiteral("Очистка списка смежников")},
        {QStringLiteral("cmdCopyTo"), QStringLiteral("Копирование земельных участков в архива/из архива")},
        {QStringLiteral("cmdUp"), QStringLiteral("Перемещение смежников вверх по списку")},
        {QStringLiteral("cmdDown"), QStringLiteral("Перемещение смежников вниз по списку")},
    };
    return tags;
}

QString Prefix(const QString& name) { return name.left(3); }

// Clears the busy mark however the step ends.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyGuard() { flag_ = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

SosediState::SosediState() = default;
SosediState::~SosediState() = default;

void SosediState::SetCurrentSmegniki(const SmegnikList& list) {
    CurrentSmegniki() = list;
    ResetRows();
}

void SosediState::ResetRows() {
    selected_ = Servis::SizedList<bool>(RowCount(), false);
    listIndex_ = -1;
}

void SosediState::LoadProject(const SmegnikList& project) {
    collSmegProject.Clear();
    renamings_.clear();
    const bool arj = blnArj_;
    blnArj_ = false;
    ResetRows();
    SmegFromClipText(Servis::SmegnikiToListText(project), false, true);
    blnArj_ = arj;
    ResetRows();
}

bool SosediState::LoadArchive(const QString& stored, QString* error) {
    collSmegArj.Clear();
    arjReadOk_ = true;
    if (!stored.isEmpty()) {
        QString why;
        SmegnikList read = Servis::SmegnikiFromListText(Servis::DecodeCR(stored), &why);
        if (read.isEmpty() && !why.isEmpty()) {
            arjReadOk_ = false;
            if (error) *error = why;
        }
        collSmegArj = read;
    }
    arjLoadedText_ = Servis::SmegnikiToListText(collSmegArj);
    if (blnArj_) ResetRows();
    return arjReadOk_;
}

std::optional<QString> SosediState::ArchiveToSave() const {
    const QString text = Servis::SmegnikiToListText(collSmegArj);
    if (!arjReadOk_ && text == arjLoadedText_) return std::nullopt;
    return Servis::EncodeCR(text, false);
}

int SosediState::SelectedCount() const {
    int n = 0;
    for (bool s : selected_) n += s ? 1 : 0;
    return n;
}

QList<int> SosediState::SelectedRows() const {
    QList<int> rows;
    for (int i = 0; i < selected_.size(); ++i)
        if (selected_[i]) rows.append(i);
    return rows;
}

SmegnikPtr SosediState::CurrentSmegnik() const {
    if (listIndex_ < 0 || listIndex_ >= RowCount()) return nullptr;
    return CurrentSmegniki().Item(listIndex_ + 1);
}

void SosediState::Select(int row, bool on) {
    if (row < 0 || row >= RowCount()) return;
    if (selected_.size() != RowCount()) selected_.resize(RowCount());
    selected_[row] = on;
    if (on) listIndex_ = row;
}

void SosediState::SelectNone() { selected_ = Servis::SizedList<bool>(RowCount(), false); }

SmegnikList SosediState::CollSmegSel() const {
    SmegnikList out;
    for (int row : SelectedRows()) out.Add(CurrentSmegniki().Item(row + 1));
    return out;
}

void SosediState::AddSmegnikToCurrent(const SmegnikPtr& s, bool toArchive) {
    if (toArchive) {
        s->IzvDate = QDate();
        s->Out = false;
        collSmegArj.Add(s);
    } else {
        s->AllProject = false;
        collSmegProject.Add(s);
    }
}

std::optional<SmegnikList> SosediState::SmegFromClipText(const QString& text, bool selectNew, bool addToList) {
    if (text.isEmpty()) return std::nullopt;
    if (text.section(QStringLiteral("\r\n"), 0, 0) != kSmegHead) return std::nullopt;
    SmegnikList read = Servis::SmegnikiFromListText(text);
    if (!addToList) return read;
    for (const SmegnikPtr& s : read) {
        AddSmegnikToCurrent(s, blnArj_);
        selected_.append(false);
    }
    if (selectNew) {
        const int first = RowCount() - static_cast<int>(read.Count());
        for (int i = 0; i < selected_.size(); ++i) selected_[i] = i >= first;
        if (read.Count() > 0) listIndex_ = RowCount() - 1;
    }
    return read;
}

QString SosediState::SmegToClipText() const { return Servis::SmegnikiToListText(CollSmegSel()); }

void SosediState::SetArchive(bool on) {
    blnArj_ = on;
    ResetRows();
    view_->ArchiveSwitched();
    view_->ListChanged();
}

// ---- the list commands ----------------------------------------------------------------------------

void SosediState::cmdAdd() {
    UndoRecordNow(QStringLiteral("cmdAdd"));
    SelectNone();
    CurrentSmegniki().Add(std::make_shared<tavSmegnik>());
    selected_.append(true);
    listIndex_ = RowCount() - 1;
    view_->ListChanged();
}

void SosediState::cmdDel() {
    if (!CurrentSmegnik()) {
        platform::MsgBox(QStringLiteral("Выберите смежника"), platform::vbCritical);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Удалить выбранных смежников?"), platform::vbYesNo | platform::vbQuestion) ==
        platform::vbNo)
        return;
    UndoRecordNow(QStringLiteral("cmdDel"));
    SmegnikList& list = CurrentSmegniki();
    for (int k = RowCount() - 1; k >= 0; --k) {
        if (!IsSelected(k)) continue;
        list.Remove(k + 1);
        selected_.removeAt(k);
    }
    listIndex_ = -1;
    view_->ListChanged();
}

void SosediState::cmdClear(const QString& tableText) {
    if (platform::MsgBox(QStringLiteral("Удалить из списка смежников, не выбранных в верхней таблице?"),
                         platform::vbYesNo | platform::vbQuestion) != platform::vbYes)
        return;
    UndoRecordNow(QStringLiteral("cmdClear"));
    SmegnikList& list = CurrentSmegniki();
    for (int k = RowCount() - 1; k >= 0; --k) {
        if (tableText.contains(list.Item(k + 1)->NameToList())) continue;
        list.Remove(k + 1);
        selected_.removeAt(k);
    }
    listIndex_ = -1;
    view_->ListChanged();
}

void SosediState::cmdCopyTo() {
    const QString text = SmegToClipText();
    SetArchive(!blnArj_);
    UndoRecordNow(QStringLiteral("cmdCopyTo"));
    SmegFromClipText(text, true, true);
    view_->ListChanged();
}

void SosediState::SwapRows(int a, int b) {
    SmegnikList& list = CurrentSmegniki();
    SmegnikPtr first = list.Item(a + 1);
    list.Item(a + 1) = list.Item(b + 1);
    list.Item(b + 1) = first;
    std::swap(selected_[a], selected_[b]);
}

void SosediState::cmdUp() {
    if (RowCount() == 0 || IsSelected(0)) return;
    UndoRecordNow(QStringLiteral("cmdUp"));
    for (int i = 1; i < RowCount(); ++i) {
        if (!IsSelected(i)) continue;
        SwapRows(i - 1, i);
        listIndex_ = i - 1;
    }
    view_->ListChanged();
}

void SosediState::cmdDown() {
    const int last = RowCount() - 1;
    if (last < 0 || IsSelected(last)) return;
    UndoRecordNow(QStringLiteral("cmdDown"));
    for (int i = last - 1; i >= 0; --i) {
        if (!IsSelected(i)) continue;
        SwapRows(i, i + 1);
        listIndex_ = i + 1;
    }
    view_->ListChanged();
}

void SosediState::mnuPaste(const QString& clipboardText) {
    UndoRecordNow(QStringLiteral("mnuLstSmegPaste"));
    SmegFromClipText(clipboardText, true, true);
    view_->ListChanged();
}

QString SosediState::CopyToTableText() const {
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? QString() : CurrentSmegniki().Item(rows.first() + 1)->NameToList();
}

bool SosediState::PasteEnabled(const QString& clipboardText) { return clipboardText.left(11) == kSmegHead; }

void SosediState::mnuToIshod() {
    QString& docs = Servis::project().strDocuments;
    bool changed = false;
    for (const SmegnikPtr& s : CollSmegSel()) {
        if (s->Documents.Count() == 0) continue;
        docs = (Servis::IsNotEmpty(docs) ? docs + u'\r' : docs) + s->DocumentString();
        changed = true;
    }
    // The source documents are the project's own: the change must not wait for the editor's OK.
    if (changed) controls::mainWindow().SetModified(true);
}

QString SosediState::FindTableText() {
    QStringList rows;
    for (const SmegnikPtr& s : CurrentSmegniki()) rows.append(s->NameToList() + QStringLiteral("\tq"));
    SelectNone();
    return rows.join(u'\r');
}

void SosediState::ApplyFind(const QList<qint32>& numbers) {
    for (qint32 n : numbers) Select(n - 1);
    view_->ListChanged();
}

// ---- renamed neighbours ----------------------------------------------------------------------------

void SosediState::NeighbourRenamed(const QString& from, const QString& to) {
    if (blnArj_ || from == to) return;
    SmegnikRows::Renaming r{from, to, false};
    for (const SmegnikPtr& s : collSmegProject)
        if (s && s->NameToList() == from) r.keepFrom = true;
    renamings_.append(r);
    const QString table = view_->GridText();
    const QString renamed = SmegnikRows::Rename(table, r);
    if (renamed == table) return;
    view_->SetGridText(renamed);
    // The table's next undo step starts from the rows as they are now.
    strGridClip = view_->GridText();
}

// ---- undo and redo ----------------------------------------------------------------------------------

QString SosediState::Tag(const QString& name) { return SosediTags().value(name); }

bool SosediState::InNeighbourFrame(const QString& name) {
    static const QSet<QString> frame{
        QStringLiteral("txtName"),      QStringLiteral("txtKN"),           QStringLiteral("cboVidPrava"),
        QStringLiteral("cboAdresUch"),  QStringLiteral("cboPropiska"),     QStringLiteral("cboUdost"),
        QStringLiteral("txtPredstavitel"), QStringLiteral("cboDov"),       QStringLiteral("cboIzvSposob"),
        QStringLiteral("txtDateIzv"),   QStringLiteral("chkOut"),          QStringLiteral("chkGZK"),
        QStringLiteral("chkAllProject"), QStringLiteral("cboEmail"),       QStringLiteral("cmdDocument")};
    return frame.contains(name);
}

// ---- the meeting data -------------------------------------------------------------------------------

namespace {
const QString kIzvHead = QStringLiteral("TAV_CB_IZV");
// The meeting fields in the order of the clipboard's lines 2 to 7.
const char* const kIzvFields[6] = {"txtDateSobr", "cboTime", "txtDateVozrS", "txtDateVozrPo", "cboMesto", "txtOpis"};
bool IsIzvDate(int i) { return i == 0 || i == 2 || i == 3; }
}  // namespace

QString SosediState::IzvToClipText() const {
    QStringList lines{kIzvHead};
    for (int i = 0; i < 6; ++i) {
        const QString v = view_->ControlValue(QString::fromLatin1(kIzvFields[i]));
        if (IsIzvDate(i)) {
            QDate d;
            Servis::TryReadStoredDate(v, d);
            lines << Servis::StoredDateText(d);
        } else {
            // The description box gives its lines by LF; the text keeps them as CR, on one line.
            lines << (i == 5 ? Servis::EncodeCR(QString(v).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r'), false) : v);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

std::optional<QStringList> SosediState::ReadIzvText(const QString& text) {
    // Line ends as other programs or mail may have left them; the description never holds one.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(breaks);
    if (lines.size() != 7 || lines[0] != kIzvHead) return std::nullopt;
    QStringList values;
    for (int i = 0; i < 6; ++i) {
        const QString& line = lines[i + 1];
        if (IsIzvDate(i)) {
            QDate d;
            if (!Servis::TryReadStoredDate(line, d)) return std::nullopt;
            values << (d.isValid() ? Servis::DateText(d) : QString());
        } else {
            values << (i == 5 ? Servis::DecodeCR(line) : line);
        }
    }
    return values;
}

void SosediState::ApplyMeeting(const QStringList& values) {
    for (int i = 0; i < 6 && i < values.size(); ++i) view_->SetControlValue(QString::fromLatin1(kIzvFields[i]), values[i]);
}

bool SosediState::IzvFromClipText(const QString& text) {
    // Every line is read before anything changes.
    const std::optional<QStringList> values = ReadIzvText(text);
    if (!values) return false;
    UndoRecordNow(QStringLiteral("cmdIzvPaste"));
    ApplyMeeting(*values);
    return true;
}

QString SosediState::OpisFromTable(const QString& tableText) const {
    if (tableText.isEmpty()) return {};
    QSet<QString> named;
    for (const QString& row : tableText.split(u'\r')) {
        const QStringList cells = row.split(u'\t');
        if (cells.size() > 2) named.insert(cells[2]);
    }
    QStringList parts;
    qsizetype taken = 0;
    for (const SmegnikPtr& s : collSmegProject) {
        if (!s || s->GZK || !named.contains(s->NameToList())) continue;
        ++taken;
        QString part = s->KN.size() > 1 ? QStringLiteral("KN ") + s->KN : QString();
        if (s->AdresUch.size() > 1) part = (part.isEmpty() ? QString() : part + QStringLiteral(", ")) + s->AdresUch;
        parts << part;
    }
    // A neighbour with neither a usable number nor an address adds nothing; the separator after
    // the one before it stays.
    QString text;
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (!parts[i].isEmpty()) text += parts[i] + (i + 1 < taken ? QStringLiteral("; ") : QString());
    return text;
}

QString SosediState::UndoCtrlValue(const QString& name) const {
    const QString p = Prefix(name);
    if (p == QStringLiteral("tav")) return strGridClip;
    if (p == QStringLiteral("mnu")) return name;
    if (name == QStringLiteral("cmdIzvPaste")) return IzvToClipText();
    if (p == QStringLiteral("cmd")) {
        if (name != QStringLiteral("cmdDocument")) return name;
        const SmegnikPtr s = CurrentSmegnik();
        return s ? s->DocumentString() : QString();
    }
    return view_->ControlValue(name);
}

void SosediState::UndoBegin(const QString& name) {
    if (blnUndoForced) return;
    strUndoValue = UndoCtrlValue(name);
    blnUndoArmed = true;
}

void SosediState::UndoBeginCbo(const QString& name) {
    UndoBegin(name);
    if (!strDropDownText.isEmpty() && strDropDownText != strUndoValue) {
        strUndoValue = strDropDownText;
        const bool forced = blnUndoForced;
        blnUndoForced = true;
        UndoCommit(name);
        blnUndoForced = forced;
    }
    strDropDownText.clear();
}

void SosediState::UndoCommit(const QString& name) {
    const QString v = UndoCtrlValue(name);
    if ((v != strUndoValue || blnUndoForced) && !blnUndoBusy && blnUndoArmed) {
        collUndo.Add(UndoCreate(name));
        collRedo.Clear();
        view_->UndoButtonsChanged();
        blnUndoArmed = false;
    }
}

void SosediState::UndoRecordNow(const QString& name) {
    UndoBegin(name);
    blnUndoForced = true;
    UndoCommit(name);
    blnUndoForced = false;
}

std::shared_ptr<tavUndo> SosediState::UndoCreate(const QString& name) const {
    auto r = std::make_shared<tavUndo>();
    r->ValueStr = strUndoValue;
    if (name == QStringLiteral("txtDateSobr")) {
        r->ValueStr2 = view_->ControlValue(QStringLiteral("txtDateVozrS"));
        r->ValueStr3 = view_->ControlValue(QStringLiteral("txtDateVozrPo"));
    }
    const QString p = Prefix(name);
    r->SetToolTip(p == QStringLiteral("mnu") ? QStringLiteral("Вставку смежников из буфера обмена") : Tag(name));
    r->CtrlName = name;
    r->ListIndex = -1;
    if (SelectedCount() == 1 && (InNeighbourFrame(name) || p == QStringLiteral("mnu"))) r->ListIndex = listIndex_;
    r->IsArj = blnArj_;
    if ((p == QStringLiteral("cmd") && name != QStringLiteral("cmdIzvPaste") && name != QStringLiteral("cmdDocument")) ||
        p == QStringLiteral("mnu"))
        r->SetSmegniki(CurrentSmegniki());
    return r;
}

void SosediState::UndoRestoreView(const tavUndo& r) {
    if (blnArj_ != r.IsArj) SetArchive(r.IsArj);
    if (r.ListIndex >= 0) {
        SelectNone();
        listIndex_ = -1;
        if (r.ListIndex < RowCount()) Select(r.ListIndex);
        view_->ListChanged();
    }
}

void SosediState::UndoApply(const tavUndo& r) {
    const QString& name = r.CtrlName;
    const QString p = Prefix(name);
    if (p == QStringLiteral("tav")) {
        view_->SetGridText(r.ValueStr);
        strGridClip = view_->GridText();
        return;
    }
    if (name == QStringLiteral("cmdIzvPaste")) {
        // The whole meeting data as it was before the paste.
        if (const std::optional<QStringList> values = ReadIzvText(r.ValueStr)) ApplyMeeting(*values);
        return;
    }
    if (p == QStringLiteral("cmd") && name == QStringLiteral("cmdDocument")) {
        if (const SmegnikPtr s = CurrentSmegnik()) {
            if (!r.ValueStr.isEmpty()) s->SetDocumentString(r.ValueStr);
            else s->Documents.Clear();
        }
        view_->ShowDocumentsCaption();
        return;
    }
    if (p == QStringLiteral("cmd") || p == QStringLiteral("mnu")) {
        SmegnikList copies;
        for (const SmegnikPtr& s : r.Smegniki()) copies.Add(s);
        SetCurrentSmegniki(copies);
        view_->ListChanged();
        return;
    }
    view_->SetControlValue(name, r.ValueStr);
    if (name == QStringLiteral("txtDateSobr")) {
        // The objection period as it was, not as the rule computes it from the restored date.
        view_->SetControlValue(QStringLiteral("txtDateVozrS"), r.ValueStr2);
        view_->SetControlValue(QStringLiteral("txtDateVozrPo"), r.ValueStr3);
    }
}

void SosediState::TableBeforeChange() {
    if (blnUndoForced) return;
    UndoBegin(QStringLiteral("tavFG"));
    blnUndoForced = true;
    UndoCommit(QStringLiteral("tavFG"));
}

void SosediState::TableLostFocus() {
    strGridClip = view_->GridText();
    blnUndoForced = false;
}

void SosediState::Step(bool undo) {
    OrderedCollection<std::shared_ptr<tavUndo>>& from = undo ? collUndo : collRedo;
    OrderedCollection<std::shared_ptr<tavUndo>>& to = undo ? collRedo : collUndo;
    if (from.isEmpty()) return;
    try {
        // An error part-way must not leave the editor deaf to every later edit.
        BusyGuard busy(blnUndoBusy);
        const std::shared_ptr<tavUndo> r = from.Item(from.Count());
        UndoRestoreView(*r);
        UndoBegin(r->CtrlName);
        to.Add(UndoCreate(r->CtrlName));
        UndoApply(*r);
        from.Remove(from.Count());
    } catch (const AppError& e) {
        platform::MsgBox(Servis::ErrorText(e), platform::vbOKOnly);
    }
    view_->UndoButtonsChanged();
}

void SosediState::cmdUndo() { Step(true); }
void SosediState::cmdRedo() { Step(false); }

QString SosediState::UndoToolTip() const {
    return collUndo.isEmpty() ? QString() : QStringLiteral("Отменить: ") + collUndo.Item(collUndo.Count())->ToolTip();
}

QString SosediState::RedoToolTip() const {
    return collRedo.isEmpty() ? QString() : QStringLiteral("Восстановить: ") + collRedo.Item(collRedo.Count())->ToolTip();
}

}  // namespace Sosedi
