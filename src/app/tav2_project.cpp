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
#include <QScopeGuard>
#include <QTableWidget>
#include <unistd.h>

#include "common/files.h"
#include "common/project_state.h"
#include "common/startup.h"
#include "common/state.h"
#include "app/tav2_file_io.h"
#include "app/tav2.h"
#include "controls/text_file.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace {

const QStringList kProjectFilters = {QStringLiteral("Проекты Вемора (*.tv3)"), QStringLiteral("Все файлы (*.*)")};

QString titleOf(const QString& path) { return QFileInfo(path).completeBaseName(); }

bool samePath(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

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
    const QString name = (strFileTitle_.isEmpty() ? QStringLiteral("Проект1") : strFileTitle_) + u'_' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) + u'_' +
                         QString::number(::getpid()) + QStringLiteral(".tv3b");
    const_cast<TAV2*>(this)->recoveryCopy_ = RecoveryFolder() + u'/' + name;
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
    if (platform::MsgBox(QStringLiteral("Создать новый проект без сохранения текущего?"),
                         platform::vbYesNo + platform::vbQuestion) != platform::vbYes)
        return;
    CloseProjectFile();
    // The copy of an unnamed project has nothing to be offered with: it goes with the project.
    if (!recoveryCopy_.isEmpty()) QFile::remove(recoveryCopy_);
    recoveryCopy_.clear();
    recoveredCopy_.clear();
    SetProjectDefaults();
    for (const QString& key : {QStringLiteral("status"), QStringLiteral("statusX"), QStringLiteral("statusY")}) SetStatus(QString(), key);
    fgKontur->setRowCount(0);
    SetModified(false);
}

void TAV2::mnuFileOpen_Click() { OpenProject(); }

bool TAV2::OpenProject(const QString& path) {
    Servis::SetAutoSaveTimer(true);
    const auto resume = qScopeGuard([] { Servis::SetAutoSaveTimer(false); });
    const bool noDialog = blnOpenNoDialog_;
    blnOpenNoDialog_ = false;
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
    QStringList lines;
    bool readOnly = false;
    QString copyRead;
    auto failed = [&](const QString& text) {
        if (!text.isEmpty()) OpenFailed(candidate, text);
        // The file of the project still open is held again when the attempt let it go.
        if (!keptPath.isEmpty() && !ProjectFileKept()) OpenProjectFile(keptPath);
        return false;
    };
    if (!ReadProjectLines(candidate, lines, readOnly, copyRead)) return failed(QString());
    if (lines.isEmpty()) return failed(QStringLiteral("Выбранный файл не содержит данных (пуст)"));
    if (lines.size() == 1) return failed(QStringLiteral("Выбранный файл не содержит данных"));
    if (!Servis::projectFileIO().ParseProject(lines)) return failed(QStringLiteral("Выбранный файл поврежден"));

    // The new project is in place.
    const QString previous = keptPath.isEmpty() ? QString() : keptPath;
    if (!previous.isEmpty() && !samePath(previous, candidate) && recoveredCopy_.isEmpty()) DeleteAutoSaveCopy(previous);
    if (!recoveryCopy_.isEmpty()) QFile::remove(recoveryCopy_);
    recoveryCopy_.clear();
    CloseProjectFile();
    Servis::project().strInitDir = candidate;
    strFileTitle_ = titleOf(candidate);
    readOnly_ = readOnly;
    if (!readOnly) OpenProjectFile(candidate);
    recoveredCopy_ = copyRead;
    // A recovered copy holds changes the project file has not: the project counts as modified
    // and the copy stays until the project is saved.
    SetModified(!copyRead.isEmpty());
    recent_.Update(candidate, false);
    RecentFiles_Refresh();
    SetCaption(strFileTitle_);
    SetProjectType();
    return true;
}

bool TAV2::ReadProjectLines(const QString& path, QStringList& lines, bool& readOnly, QString& copyRead) {
    const QFileInfo info(path);
    if (!info.isFile()) {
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
    if (!file.FileOpen()) return true;
    lines = file.aTextAll();
    file.FileClose();
    if (lines.isEmpty()) SetStatus(QStringLiteral("Ошибка чтения файла проекта с диска"));
    else if (lines.size() == 1) SetStatus(QStringLiteral("Файл проекта не содержит данных"));
    else SetStatus(QStringLiteral("Файл проекта загружен с диска. Чтение..."));
    return true;
}

void TAV2::KeepCopyAside(const QString& copyPath) {
    const QFileInfo info(copyPath);
    const QString project = info.completeBaseName();
    const QString aside = info.absolutePath() + u'/' + project + QStringLiteral(" (автосохранение ") +
                          info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QStringLiteral(").tv3");
    if (!QFileInfo::exists(aside) && QFile::rename(copyPath, aside))
        SetStatus(QStringLiteral("Файл автоматического сохранения сохранен как ") + QFileInfo(aside).fileName());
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
    const QString copy = path.isEmpty() ? AutoSaveCopyPath() : path + u'b';
    // A recovered copy goes only with a successful save.
    if (!recoveredCopy_.isEmpty() && samePath(copy, recoveredCopy_)) return;
    if (QFileInfo(copy).isFile()) QFile::remove(copy);
    if (path.isEmpty() && !recoveryCopy_.isEmpty()) {
        QFile::remove(recoveryCopy_);
        recoveryCopy_.clear();
    }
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
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QString error;
    if (!Servis::projectFileIO().SaveProject(copy, error))
        SetStatus(QStringLiteral("Ошибка автоматического сохранения: ") + error);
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
