// The open project's file: new, open, save, save as, the automatic-save copy, the lock and the
// recent-file list of the main window.
//
// The lock is the project-file reader's hold (TextFile): the open project's file is kept open
// by a TextFile, and TextFile::IsLocked tells another instance that it is in use. A hold left by
// an instance that crashed is recognised as stale and taken over.

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <climits>
#include <unistd.h>

#include "common/files.h"
#include "common/record_lines.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "app/tav2_file_io.h"
#include "app/tav2.h"
#include "online/rasters.h"
#include "controls/text_file.h"
#include "common/current_error.h"
#include "platform/memory_room.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "platform/ui.h"
#include "project/project_reader.h"
#include "project/tv3_format.h"

namespace {

const QStringList kProjectFilters = {QStringLiteral("Проекты Вемора (*.tv3)"), QStringLiteral("Все файлы (*.*)")};

QString titleOf(const QString& path) { return QFileInfo(path).completeBaseName(); }

bool samePath(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

// The lines of a project file by the file's own rule (the reader's).
qsizetype projectLineCount(const QByteArray& bytes) { return Servis::LineCursor(bytes, Servis::LineCodec::Cp1251).Count(); }

}  // namespace

QString TAV2::strInitDir() const { return Servis::project().strInitDir; }
bool TAV2::boolSaveZapros() const { return Servis::project().boolSaveZapros; }
void TAV2::SetModified(bool modified) { Servis::project().boolSaveZapros = modified; }
bool TAV2::ProjectFileKept() const { return objProjectFile_ && objProjectFile_->IsOpen(); }

QString TAV2::RecoveryFolder() { return platform::programPath(platform::Place::User, QStringLiteral("Recovery")); }

QString TAV2::AutoSaveCopyPath() const {
    // A project opened read-only belongs to another instance: its copy beside the file is
    // that instance's, so this one keeps its own in the recovery folder.
    if (!strInitDir().isEmpty() && !readOnly_) return strInitDir() + u'b';
    if (!recoveryCopy_.isEmpty()) return recoveryCopy_;
    // The name is new: a copy a killed run left under the same time and process id stays its own.
    QDateTime stamp = QDateTime::currentDateTime();
    QString path;
    do {
        const QString tail = u'_' + stamp.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + u'_' + QString::number(::getpid()) +
                             QStringLiteral(".tv3b");
        // A long project name gives its start: the copy's name stays one the file system takes.
        const QString title = strFileTitle_.isEmpty() ? QStringLiteral("Проект1") : strFileTitle_;
        path = RecoveryFolder() + u'/' + platform::fitFileName(title, qsizetype(NAME_MAX) - QFile::encodeName(tail).size()) + tail;
        stamp = stamp.addSecs(1);
    } while (QFileInfo::exists(path));
    const_cast<TAV2*>(this)->recoveryCopy_ = path;
    return recoveryCopy_;
}

bool TAV2::AskSaveCurrent() {
    if (!boolSaveZapros()) return true;
    const int answer = platform::MsgBox(QStringLiteral("Сохранить текущий проект?"), platform::vbYesNoCancel + platform::vbQuestion);
    if (answer == platform::vbCancel) return false;
    if (answer == platform::vbYes) return mnuFileSave_Click();
    return true;
}

void TAV2::mnuFileNew_Click() {
    // Asked every time: the command replaces whatever project is open, saved or not.
    if (platform::MsgBox(QStringLiteral("Создать новый проект без сохранения текущего?"),
                         platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
        return;
    CloseProjectFile();
    // The copy of an unnamed project goes with the project the user lets go.
    DropRecoveryCopy();
    recoveredCopy_.clear();
    ClearProject();
    AfterProjectChange(true);
}

void TAV2::mnuFileOpen_Click() { OpenProject(); }

bool TAV2::OpenProject(const QString& path) {
    Servis::SetAutoSaveTimer(true);
    const auto resume = qScopeGuard([] { Servis::SetAutoSaveTimer(false); });
    const bool noDialog = blnOpenNoDialog_;
    blnOpenNoDialog_ = false;
    asideNote_.clear();
    if (!AskSaveCurrent()) return false;

    QString candidate = path.isEmpty() ? strInitDir() : path;
    if (!noDialog) {
        platform::FileDialogRequest request;
        request.filters = kProjectFilters;
        request.initialDir = QFileInfo(strInitDir()).absolutePath();
        if (strInitDir().isEmpty()) request.initialDir.clear();
        const platform::FileDialogResult chosen = platform::ui().openFile(request);
        if (chosen.cancelled()) return false;
        candidate = chosen.files.first();
    }
    if (candidate.isEmpty()) return false;

    const QString keptPath = ProjectFileKept() ? objProjectFile_->Path() : QString();
    QByteArray bytes;
    qsizetype lineCount = 0;
    bool readOnly = false;
    QString copyRead;
    auto failed = [&](const QString& text) {
        if (!text.isEmpty()) OpenFailed(candidate, text);
        AppendAsideNote();
        // The file of the project still open is held again when the attempt let it go.
        if (!keptPath.isEmpty() && !ProjectFileKept()) OpenProjectFile(keptPath);
        return false;
    };
    if (!ReadProjectBytes(candidate, bytes, lineCount, readOnly, copyRead)) return failed(QString());
    if (lineCount == 0) return failed(QStringLiteral("Выбранный файл не содержит данных (пуст)"));
    if (lineCount == 1) return failed(QStringLiteral("Выбранный файл не содержит данных"));
    bool cut = false;
    // A file in another encoding is told as such, not as damaged.
    if (const QString wrong = ProjectFile::WrongEncoding(bytes); !wrong.isEmpty()) return failed(wrong);
    try {
        if (!Servis::projectFileIO().ParseProject(bytes, cut)) return failed(QStringLiteral("Выбранный файл поврежден"));
    } catch (...) {
        // Memory too short for the file: the open project stays, and the file stays a recent one.
        const AppError e = Servis::CurrentError();
        if (e.number() != platform::kMemoryShortError) throw;
        bytes = QByteArray();
        MemoryRefused(e.description());
        return failed(QString());
    }

    // The new project is in place: the steps of the previous one cannot be undone in it.
    ClearUndo();
    // It shows no basemap until one is chosen; its sources' shifts came with it.
    Servis::project().objRasters = std::make_shared<tavRasters>();
    mnuVidTileMove_Update(false);
    const QString previous = keptPath.isEmpty() ? QString() : keptPath;
    if (!previous.isEmpty() && !samePath(previous, candidate) && recoveredCopy_.isEmpty()) DeleteAutoSaveCopy(previous);
    DropRecoveryCopy();
    CloseProjectFile();
    Servis::project().strInitDir = candidate;
    strFileTitle_ = titleOf(candidate);
    // What saves of this folder's files a crash cut short left behind.
    platform::removeStaleTemporaryFiles(QFileInfo(candidate).absolutePath());
    // A cut file is not written over unseen: it opens read-only, so Save goes through Save As.
    readOnly_ = readOnly || cut;
    if (!readOnly_) OpenProjectFile(candidate);
    recoveredCopy_ = copyRead;
    // A recovered copy holds changes the project file has not: the project counts as modified
    // and the copy stays until the project is saved.
    SetModified(!copyRead.isEmpty());
    recent_.Update(candidate, false);
    RecentFiles_Refresh();
    SetCaption(strFileTitle_);
    SetProjectType();
    // The panels as the reader leaves them: emptied, the view's scale, the reader's last text.
    const QString message = StatusText();
    ClearProject(true);
    SetStatus(message);
    // Files before 3103 kept no drawing extent: the reference point comes from the contours.
    if (ProjectFile::ExtentFromContours()) KalkMaxMinAll(false, false);
    if (const double k = Servis::view().ViewScale; k > 0)
        SetStatus(QStringLiteral("M 1:") + QString::number(qRound64(k * 1000)), QStringLiteral("statusMashtab"));
    AfterProjectChange(false);
    AppendAsideNote();
    if (cut) platform::MsgBox(ProjectFile::kCutFile, platform::vbExclamation);
    return true;
}

void TAV2::AppendAsideNote() {
    if (asideNote_.isEmpty()) return;
    const QString current = StatusText();
    SetStatus(current.isEmpty() ? asideNote_ : current + QStringLiteral(". ") + asideNote_);
    asideNote_.clear();
}

bool TAV2::ReadProjectBytes(const QString& path, QByteArray& bytes, qsizetype& lineCount, bool& readOnly,
                            QString& copyRead) {
    const QFileInfo info(path);
    // Only a path with nothing at it is missing: a device, a FIFO or a folder there is named as
    // what it is by the open below.
    if (!info.exists()) {
        if (!QFileInfo(info.absolutePath()).isDir())
            platform::MsgBox(QStringLiteral("Возможно, каталог содержащий выбранный файл удален, или перемещен"),
                             platform::vbCritical, QStringLiteral("Дирректория отсутствует"));
        else
            platform::MsgBox(QStringLiteral("Возможно, выбранный файл удален, или перемещен"), platform::vbCritical,
                             QStringLiteral("Файл отсутствует"));
        recent_.Update(path, true);
        RecentFiles_Refresh();
        return false;
    }
    // Re-reading the open project: this window's own hold does not count as a lock.
    if (ProjectFileKept() && samePath(objProjectFile_->Path(), path)) objProjectFile_->FileClose();
    if (TextFile::IsLocked(path)) {
        if (platform::MsgBox(QStringLiteral("Выбранный файл заблокирован") + QStringLiteral(". Открыть для чтения?"),
                             platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
            return false;
        readOnly = true;
    }
    QString source = path;
    const QString copy = path + u'b';
    if (QFileInfo(copy).isFile()) {
        const int answer = platform::MsgBox(QStringLiteral("Найден файл автоматического сохранения. Загрузить его?") + u'\n' +
                                                QStringLiteral("(При нажатии кнопки 'Нет' будет загружен обычный файл)"),
                                            platform::vbQuestion + platform::vbYesNo);
        if (answer == platform::vbYes) {
            source = copy;
            copyRead = copy;
        } else if (!readOnly) {
            KeepCopyAside(copy);
        }
    }
    TextFile file;
    file.setPath(source);
    platform::ChosenFileRefusal why;
    if (!file.FileOpen(ProjectFile::kMostBytes, why)) {
        // A file no project comes near, or no file at all, is refused before any byte is read.
        if (why.kind == platform::ChosenFileRefusal::TooLarge || why.kind == platform::ChosenFileRefusal::NotAFile) {
            const QString text = QStringLiteral("Файл ") + QDir::toNativeSeparators(source) + QStringLiteral(" не прочитан: ") +
                                 platform::ChosenFileText(why, ProjectFile::kMostBytes, source);
            platform::MsgBox(text, platform::vbCritical);
            SetStatus(text);
            return false;
        }
        return true;
    }
    // The file's bytes and the model read from them beside the project open now: a file that
    // would not fit is refused before it is read.
    try {
        const qint64 size = QFileInfo(source).size();
        platform::RefuseWhenShort(ProjectFile::kTooLarge, size + ProjectFile::ModelBytes(size), platform::MemoryRoom());
    } catch (const AppError& e) {
        file.FileClose();
        MemoryRefused(e.description());
        return false;
    }
    // The bytes go to the project reader as they stand: its lines are the file's (a lone CR stays
    // inside its line), and no list of every line is held while the project is read.
    bytes = file.BytesAll();
    file.FileClose();
    lineCount = projectLineCount(bytes);
    if (lineCount == 0) SetStatus(QStringLiteral("Ошибка чтения файла проекта с диска"));
    else if (lineCount == 1) SetStatus(QStringLiteral("Файл проекта не содержит данных"));
    else SetStatus(QStringLiteral("Файл проекта загружен с диска. Чтение..."));
    return true;
}

void TAV2::KeepCopyAside(const QString& copyPath) {
    const QFileInfo info(copyPath);
    const QString project = info.completeBaseName();
    const QString aside = info.absolutePath() + u'/' + project + QStringLiteral(" (автосохранение ") +
                          info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(").tv3");
    if (!QFileInfo::exists(aside) && QFile::rename(copyPath, aside)) {
        // Kept until the open ends, which writes its own texts into the panel.
        asideNote_ = QStringLiteral("Файл автоматического сохранения сохранен как ") + QFileInfo(aside).fileName();
        SetStatus(asideNote_);
    }
}

void TAV2::MemoryRefused(const QString& text) {
    platform::MsgBox(text, platform::vbCritical);
    SetStatus(text);
}

void TAV2::OpenFailed(const QString& path, const QString& text) {
    platform::MsgBox(text, platform::vbCritical);
    SetStatus(text);
    recent_.Update(path, true);
    RecentFiles_Refresh();
}

bool TAV2::OpenProjectFile(const QString& path) {
    CloseProjectFile();
    objProjectFile_ = std::make_unique<TextFile>();
    objProjectFile_->setPath(path);
    if (objProjectFile_->FileOpen(true)) return true;
    objProjectFile_.reset();
    return false;
}

void TAV2::CloseProjectFile() {
    if (objProjectFile_) objProjectFile_->FileClose();
    objProjectFile_.reset();
    readOnly_ = false;
}

void TAV2::DeleteAutoSaveCopy(const QString& path) {
    if (path.isEmpty()) {
        // The open project's copies: the one beside its file, and this run's in the recovery
        // folder. Copies of other runs there are never touched, whatever their names.
        if (!strInitDir().isEmpty() && !readOnly_) DeleteAutoSaveCopy(strInitDir());
        DropRecoveryCopy();
        return;
    }
    const QString copy = path + u'b';
    // A recovered copy goes only with a successful save.
    if (!recoveredCopy_.isEmpty() && samePath(copy, recoveredCopy_)) return;
    if (QFileInfo(copy).isFile()) QFile::remove(copy);
}

void TAV2::DropRecoveryCopy() {
    recoveryHold_.reset();
    if (!recoveryCopy_.isEmpty() && !samePath(recoveryCopy_, recoveredCopy_)) QFile::remove(recoveryCopy_);
    recoveryCopy_.clear();
}

bool TAV2::OfferRecoveryCopies() {
    const QDir folder(RecoveryFolder());
    if (!folder.exists()) return false;
    static const QRegularExpression stamped(QStringLiteral("^(.*)_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_\\d+$"));
    const QFileInfoList copies = folder.entryInfoList({QStringLiteral("*.tv3b")}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : copies) {
        const QString copy = info.absoluteFilePath();
        // A copy that a running instance keeps writing is that instance's.
        if (samePath(copy, recoveryCopy_) || TextFile::IsLocked(copy)) continue;
        TextFile file;
        file.setPath(copy);
        platform::ChosenFileRefusal why;
        if (!file.FileOpen(ProjectFile::kMostBytes, why)) continue;
        const QByteArray bytes = file.BytesAll();
        file.FileClose();
        // The contour count comes from reading the copy; the open project is put back after.
        qsizetype contours = -1;
        QString tooLarge;  // the copy could not be read for the memory left: it stays for a later start
        if (projectLineCount(bytes) >= 2) {
            std::unique_ptr<Servis::Project> open = Servis::SwapProject(std::make_unique<Servis::Project>());
            bool cut = false;
            try {
                if (Servis::projectFileIO().ParseProject(bytes, cut)) contours = Servis::project().collPolygons.Count();
            } catch (...) {
                const AppError e = Servis::CurrentError();
                Servis::SwapProject(std::move(open));
                if (e.number() != platform::kMemoryShortError) throw;
                tooLarge = e.description();
            }
            if (open) Servis::SwapProject(std::move(open));
        }
        const QRegularExpressionMatch m = stamped.match(info.completeBaseName());
        const QString title = m.hasMatch() ? m.captured(1) : info.completeBaseName();
        const QString what = QStringLiteral("Найдена копия автоматического сохранения проекта \"") + title +
                             QStringLiteral("\", не сохраненного при прошлой работе программы (") +
                             info.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        const QString keep = QStringLiteral("\r\n(При нажатии кнопки 'Нет' копия будет предложена при следующем запуске)");
        if (!tooLarge.isEmpty()) {
            platform::MsgBox(what + QStringLiteral("), но сейчас ее не открыть: ") + tooLarge +
                                 QStringLiteral(".\r\nКопия будет предложена при следующем запуске."),
                             platform::vbExclamation);
            continue;
        }
        if (contours < 0) {
            if (platform::MsgBox(what + QStringLiteral("), но она повреждена и не может быть открыта. Удалить ее?") + keep,
                                 platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2) == platform::vbYes)
                QFile::remove(copy);
            continue;
        }
        const QString text = what + QStringLiteral(", контуров: ") + QString::number(contours) + QStringLiteral(").\r\nОткрыть ее?");
        if (platform::MsgBox(text, platform::vbYesNo + platform::vbQuestion) == platform::vbYes) {
            if (OpenRecoveryCopy(copy, bytes, title)) return true;
            continue;
        }
        if (platform::MsgBox(QStringLiteral("Удалить копию проекта \"") + title + QStringLiteral("\"?") + keep,
                             platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2) == platform::vbYes)
            QFile::remove(copy);
    }
    return false;
}

bool TAV2::OpenRecoveryCopy(const QString& copy, const QByteArray& bytes, const QString& title) {
    // A cut copy opens too: the project has no file name, so nothing is written over unseen.
    bool cut = false;
    try {
        if (!Servis::projectFileIO().ParseProject(bytes, cut)) {
            platform::MsgBox(QStringLiteral("Выбранный файл поврежден"), platform::vbCritical);
            return false;
        }
    } catch (...) {
        const AppError e = Servis::CurrentError();
        if (e.number() != platform::kMemoryShortError) throw;
        MemoryRefused(e.description());
        return false;
    }
    if (cut) platform::MsgBox(ProjectFile::kCutFile, platform::vbExclamation);
    CloseProjectFile();
    DropRecoveryCopy();
    Servis::project().strInitDir.clear();
    strFileTitle_ = title.isEmpty() ? QStringLiteral("Проект1") : title;
    // The copy stays this run's recovery copy: the automatic save goes on writing it, and only a
    // successful save of the project ends it.
    recoveredCopy_ = copy;
    recoveryCopy_ = copy;
    recoveryHold_ = std::make_unique<TextFile>();
    recoveryHold_->setPath(copy);
    recoveryHold_->FileOpen();
    SetModified(true);
    SetCaption(strFileTitle_);
    SetProjectType();
    ClearProject(true);
    AfterProjectChange(false);
    SetStatus(QStringLiteral("Открыта копия автоматического сохранения: ") + QFileInfo(copy).fileName());
    return true;
}

bool TAV2::mnuFileSave_Click() {
    if (strInitDir().isEmpty() || readOnly_) return mnuFileSaveAs_Click();
    return SaveTo(strInitDir(), false);
}

bool TAV2::mnuFileSaveAs_Click() {
    platform::FileDialogRequest request;
    request.filters = kProjectFilters;
    if (!strInitDir().isEmpty()) request.initialDir = QFileInfo(strInitDir()).absolutePath();
    request.defaultName = strFileTitle_;
    request.defaultSuffix = QStringLiteral("tv3");
    const platform::FileDialogResult chosen = platform::ui().saveFile(request);
    if (chosen.cancelled()) return false;
    QString path = QFileInfo(chosen.files.first()).absoluteFilePath();
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tv3");
    const bool own = ProjectFileKept() && samePath(objProjectFile_->Path(), path);
    if (!own && TextFile::IsLocked(path)) {
        platform::MsgBox(QStringLiteral("Выбранный файл заблокирован"), platform::vbCritical);
        return false;
    }
    return SaveTo(path, true);
}

bool TAV2::SaveTo(const QString& path, bool saveAs) {
    QString error;
    if (!Servis::projectFileIO().SaveProject(path, error)) {
        // The writer has shown why.
        SetStatus(error);
        return false;
    }
    // Every successful save ends the automatic-save copies of the project.
    const QString recovered = recoveredCopy_;
    recoveredCopy_.clear();
    if (!recovered.isEmpty()) QFile::remove(recovered);
    DeleteAutoSaveCopy(QString());
    if (saveAs) {
        Servis::project().strInitDir = path;
        strFileTitle_ = titleOf(path);
    }
    // The kept handle is taken again on the file just written.
    OpenProjectFile(path);
    DeleteAutoSaveCopy(QString());
    SetModified(false);
    recent_.Update(path, false);
    // Kept at once: the list holds the project whatever ends this run.
    recent_.Save();
    RecentFiles_Refresh();
    SetCaption(strFileTitle_);
    SetStatus(QStringLiteral("Проект сохранен: ") + path);
    return true;
}

void TAV2::TimerAutoSave_Timer() {
    Servis::Startup& s = Servis::startup();
    const qint32 every = Servis::settings().lngAutoSave;
    if (every <= 0) return;
    if (++s.AutoSaveCounter < every) return;
    s.AutoSaveCounter = 0;
    const QString copy = AutoSaveCopyPath();
    const QString folder = QFileInfo(copy).absolutePath();
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder) && samePath(folder, RecoveryFolder()))
        // The copies hold the project's personal data: the folder is the user's alone.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString error;
    if (!Servis::projectFileIO().SaveProjectCopy(copy, error)) {
        SetStatus(QStringLiteral("Ошибка автоматического сохранения: ") + error);
        return;
    }
    // Other instances see the copy of the recovery folder as this run's while it runs.
    if (samePath(copy, recoveryCopy_) && !recoveryHold_) {
        recoveryHold_ = std::make_unique<TextFile>();
        recoveryHold_->setPath(copy);
        recoveryHold_->FileOpen();
    }
}

void TAV2::RecentFiles_Update(bool remove) {
    recent_.Update(strInitDir(), remove);
    RecentFiles_Refresh();
}

void TAV2::RecentFiles_Refresh() {
    for (int i = 0; i < RecentFileList::kSlots; ++i) {
        QAction* item = Menu(QStringLiteral("mnuFileRecent(%1)").arg(i));
        const QString& path = recent_.paths[i];
        if (path.isEmpty()) {
            item->setVisible(false);
            continue;
        }
        Menu(QStringLiteral("mnuFileSeparator4"))->setVisible(true);
        item->setText(RecentFileList::Caption(i, path));
        item->setVisible(true);
    }
}

void TAV2::mnuFileRecent_Click(int index) {
    if (index < 0 || index >= RecentFileList::kSlots || recent_.paths[index].isEmpty()) return;
    blnOpenNoDialog_ = true;
    OpenProject(recent_.paths[index]);
}
