// The templates' archive: backup, restore and the server's standard set.

#include "view/settings/template_archive.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/error.h"
#include "common/file_bytes.h"
#include "common/files.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/zip.h"
#include "controls/user_controls.h"
#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/temporary_files.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "cad/cad_document.h"
#include "reports/office/workbook.h"
#include "reports/templates.h"
#include "settings/setting_file.h"

namespace tavOffice {

namespace {

const QString kLastPathKey = QStringLiteral("strInitDirExpXml");
const char* const kFolders[] = {"Templates/Text", "Templates/Graphic", "Templates/Annotation"};
const char* const kSpreadsheet[] = {"ods", "ots", "fods"};

bool IsTemplateFile(const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    for (const char* e : {"ots", "ods", "fods", "ott", "odt", "dxf"})
        if (ext == QLatin1String(e)) return true;
    return false;
}

bool IsSpreadsheet(const QString& name) {
    const QString ext = QFileInfo(name).suffix().toLower();
    for (const char* e : kSpreadsheet)
        if (ext == QLatin1String(e)) return true;
    return false;
}

// The layout's folder a relative folder stands for ("" the root), matched without regard to
// letter case as a Windows archive may spell it; nothing for any other folder.
std::optional<QString> LayoutFolder(const QString& relativeFolder) {
    if (relativeFolder.isEmpty() || relativeFolder == u".") return QString();
    for (const char* f : kFolders)
        if (relativeFolder.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return QString::fromLatin1(f);
    return std::nullopt;
}

// The template files lying in the layout's folders of root: relative path -> full path. Links are
// followed (a Templates/ linked to a shared folder, a template that is a link): the file they lead
// to is the template in force.
QMap<QString, QString> LayoutFiles(const QString& root) {
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    const QDir base(root);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (!IsTemplateFile(fi.fileName())) continue;
        const QString relative = base.relativeFilePath(fi.filePath());
        const auto folder = LayoutFolder(QFileInfo(relative).path());
        if (!folder) continue;
        files.insert(folder->isEmpty() ? fi.fileName() : *folder + u'/' + fi.fileName(), fi.filePath());
    }
    return files;
}

// The templates in force, by their relative paths: the user folder's copy of a file before the
// program folder's, and for a spreadsheet the file reports open (TemplatePath) of its name.
QMap<QString, QString> TemplatesInForce() {
    const QString user = platform::userFolder();
    const QString program = platform::programFolder();
    QMap<QString, QString> all = LayoutFiles(program);
    if (QDir(user).canonicalPath() != QDir(program).canonicalPath()) all.insert(LayoutFiles(user));
    QMap<QString, QString> chosen;
    QHash<QString, bool> stems;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (!IsSpreadsheet(it.key())) {
            chosen.insert(it.key(), it.value());
            continue;
        }
        const QString stem = it.key().left(it.key().lastIndexOf(u'.'));
        if (stems.contains(stem.toLower())) continue;
        stems.insert(stem.toLower(), true);
        const QString path = reports::TemplatePath(stem);
        if (path.isEmpty()) continue;
        chosen.insert(stem + u'.' + QFileInfo(path).suffix(), path);
    }
    return chosen;
}

class Progress {
public:
    Progress(bool buttonFlag, QAbstractButton* button) : button_(buttonFlag ? button : nullptr) {
        if (button_) caption_ = button_->text();
    }
    ~Progress() {
        if (button_) button_->setText(caption_);
    }
    // The text on the button when there is one, else the other text in the status panel.
    void Show(const QString& onButton, const QString& inStatus) const {
        if (button_) {
            button_->setText(onButton);
            button_->repaint();
        } else if (Servis::startup().StatusTextSink) {
            Servis::startup().StatusTextSink(inStatus);
        }
    }

private:
    QAbstractButton* button_;
    QString caption_;
};

void Status(const QString& text) {
    if (Servis::startup().StatusTextSink) Servis::startup().StatusTextSink(text);
}

// The work folders of backups and restores in the user's work folder: "templates-<id>", so that
// one a kill left behind is known and removed at the next start or restore. A backup or restore
// holds a lock on "templates-<id>.lock" beside its folder for as long as it runs (the lock goes
// with its process, killed or not): another instance of the program starting meanwhile leaves
// that folder alone. A restore's swap in the user folder has its own lock beside it (below).
const QString kWorkPrefix = QStringLiteral("templates-");
const QString kLockSuffix = QStringLiteral(".lock");

// The lock "<path>.lock" taken without waiting: its descriptor, or -1 when a running backup or
// restore holds it (or it cannot be opened). Taken on the file that is still at that name, so that
// one removed meanwhile by an instance clearing it is never held in vain.
int TakeWorkLock(const QString& path) {
    const QByteArray lock = QFile::encodeName(path + kLockSuffix);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        struct stat held {}, named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(fd);
            return -1;
        }
        if (::lstat(lock.constData(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) return fd;
        ::close(fd);
    }
    return -1;
}

// Gives the lock up and removes it (what it guarded is gone first).
void DropWorkLock(const QString& path, int fd) {
    ::unlink(QFile::encodeName(path + kLockSuffix).constData());
    ::close(fd);
}

// A lock held for a scope: taken, or the command ends with the message.
class HeldLock {
public:
    HeldLock(const QString& path, const QString& refusal) : path_(path), fd_(TakeWorkLock(path)) {
        if (fd_ < 0) Servis::Raise(75, refusal);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { DropWorkLock(path_, fd_); }

private:
    QString path_;
    int fd_;
};

// A folder locked and then made, removed with everything in it (and then its lock given up) when
// the scope ends.
class WorkFolder {
public:
    explicit WorkFolder(const QString& parent)
        : path(NewPath(parent)), lock_(path, QStringLiteral("Не удаётся создать папку ") + QDir::toNativeSeparators(path)) {
        if (!QDir().mkpath(path)) Servis::Raise(75, QStringLiteral("Не удаётся создать папку ") + QDir::toNativeSeparators(path));
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() { QDir(path).removeRecursively(); }
    const QString path;

private:
    static QString NewPath(const QString& parent) {
        if (parent.isEmpty()) Servis::Raise(75, QStringLiteral("Нет рабочей папки для шаблонов"));
        return parent + u'/' + kWorkPrefix + Servis::NewGUID();
    }
    HeldLock lock_;
};

// The work folders (or their locks) in the user's work folder, by the folder's name.
QStringList WorkFolderNames(const QString& parent) {
    QStringList names;
    for (const QString& name : QDir(parent).entryList({kWorkPrefix + u'*'}, QDir::Dirs | QDir::Files | QDir::Hidden |
                                                                                QDir::System | QDir::NoDotAndDotDot)) {
        const QString folder = name.endsWith(kLockSuffix) ? name.chopped(kLockSuffix.size()) : name;
        if (!names.contains(folder)) names << folder;
    }
    return names;
}

// Removes the work folders no running backup or restore holds, with their locks.
void RemoveWorkFolders() {
    const QString parent = platform::userWorkFolder();
    if (parent.isEmpty()) return;
    for (const QString& name : WorkFolderNames(parent)) {
        const QString folder = parent + u'/' + name;
        const int fd = TakeWorkLock(folder);
        if (fd < 0) continue;
        QDir(folder).removeRecursively();
        DropWorkLock(folder, fd);
    }
}

UserControls ArchiveDialog() {
    UserControls dlg;
    dlg.CancelError = true;
    dlg.Filter = QStringLiteral("Архивы шаблонов Вемора (*.ZIP)|*.ZIP|Все файлы (*.*)|*.*|");
    dlg.FilterIndex = 1;
    const QString last = platform::GetSetting(platform::userStoreAppName(), QStringLiteral("Settings"), kLastPathKey);
    if (!last.isEmpty()) dlg.InitialDir = tavZIP::GetFolder(last);
    return dlg;
}

void RememberPath(const QString& path) {
    platform::SaveSetting(platform::userStoreAppName(), QStringLiteral("Settings"), kLastPathKey, path);
}

void Save() {
    UserControls dlg = ArchiveDialog();
    dlg.DefaultFilename = TemplatesArchiveName(QDateTime::currentDateTime());
    dlg.ShowSave(QStringLiteral("ZIP"));
    const QString target = dlg.cFileName->Item(1);
    WorkFolder work(platform::userWorkFolder());
    const QString stage = work.path + u'/' + QStringLiteral("Templates-backup");
    const QMap<QString, QString> templates = TemplatesInForce();
    for (auto it = templates.cbegin(); it != templates.cend(); ++it) {
        const QString to = stage + u'/' + it.key();
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !tavZIP::CopyFile(it.value(), to))
            Servis::Raise(75, QStringLiteral("Не удаётся скопировать шаблон ") + QDir::toNativeSeparators(it.value()));
    }
    QDir().mkpath(stage);
    const QString zip = tavZIP::ZipFolder(stage, true);
    if (zip.isEmpty()) return;  // ZipFolder told why
    // The set packed here unpacks again within the restore's ceiling of 1 GB.
    const QByteArray bytes = tavSignature::ReadBytes(zip, qint64(1) << 30);
    QString reason;
    if (!platform::writeFileAtomically(target, bytes, platform::NewFileMode::Shared, &reason))
        Servis::Raise(75, QStringLiteral("Не удаётся записать архив ") + QDir::toNativeSeparators(target) +
                              QStringLiteral(": ") + reason);
    RememberPath(target);
    Status(QStringLiteral("Шаблоны сохранены"));
}

// The swap of a restored set, a file at a time. Each template of the archive is staged beside the
// file it replaces, in the folder that file really lies in (through a Templates/ or a template
// that is a link, so that links stay links and the swap is a rename within one file system), as
// ".templates-new-<id>-<name>". The swap's list, ".templates-swap-<id>" in the user folder (each
// file replaced and its staged file), is written before the first file is staged, and its mark
// ".templates-swap-<id>.complete" after the last; then each staged file is renamed over its file.
// Every step can be taken again: a swap cut short (the program killed) is finished at the next
// start when it was marked complete, else its staged files are removed. The user has the old set
// or the new one, never a mix. The restore holds the lock ".templates-swap-<id>.lock" beside the
// list from before the list is written until the list is gone: an instance starting meanwhile,
// whatever its work folder, leaves a swap whose lock is held to the instance making it.
const QString kSwapPrefix = QStringLiteral(".templates-swap-");
const QString kNewPrefix = QStringLiteral(".templates-new-");
const QString kComplete = QStringLiteral(".complete");
// Earlier builds swapped the whole Templates/ folder: ".templates-new-<id>" staged the set in the
// user folder, ".templates-old-<id>" took the one it replaced. A swap of theirs cut short is
// finished the same way.
const QString kOldPrefix = QStringLiteral(".templates-old-");

struct SwapFile {
    QString target;  // the file replaced, where it really lies
    QString staged;
};

QByteArray SwapListBytes(const std::vector<SwapFile>& files) {
    QByteArray out;
    for (const SwapFile& f : files) out += QUrl::toPercentEncoding(f.target) + '\t' + QUrl::toPercentEncoding(f.staged) + '\n';
    return out;
}

// The swap's files as its list gives them; only staged files of the swap's own name are taken, so
// that a list of anything else removes or moves nothing.
std::vector<SwapFile> ReadSwapList(const QString& list, const QString& id) {
    std::vector<SwapFile> out;
    // A list names one staged file per template: a few hundred lines.
    constexpr qint64 kSwapListMost = qint64(4) << 20;
    platform::ChosenFileRefusal why;
    const QByteArray bytes = platform::ReadChosenFile(list, kSwapListMost, why);
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab <= 0) continue;
        SwapFile file{QUrl::fromPercentEncoding(line.left(tab)), QUrl::fromPercentEncoding(line.mid(tab + 1))};
        if (!QFileInfo(file.staged).fileName().startsWith(kNewPrefix + id + u'-')) continue;
        out.push_back(file);
    }
    return out;
}

// Renames each staged file over its file; a file no longer staged is in place already (a restore
// marks its swap complete only once it has seen every staged file). False, with the file that
// could not be replaced, when one cannot be: the rest stays staged for the next try.
bool PutInPlace(const std::vector<SwapFile>& files, QString* failed = nullptr) {
    for (const SwapFile& f : files) {
        const QByteArray staged = QFile::encodeName(f.staged);
        struct stat st {};
        if (::lstat(staged.constData(), &st) != 0) continue;
        if (::rename(staged.constData(), QFile::encodeName(f.target).constData()) != 0) {
            if (failed) *failed = f.target;
            return false;
        }
    }
    return true;
}

// The temporary files of a staged file's copy cut short (".<staged name>.vemora-<random>.tmp"
// beside it): the swap's id is in their names, so they are no one else's.
void RemoveStagingTemporaryFiles(const QString& staged) {
    const QFileInfo info(staged);
    const QDir dir(info.path());
    for (const QString& name : dir.entryList({u'.' + info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (!platform::isTemporaryFileName(name) || ::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        ::unlink(path.constData());
    }
}

// Finishes a swap from its list: a complete one put in place (its list kept while a file cannot
// be), one that was not complete taken back.
void FinishSwap(const QString& list) {
    const std::vector<SwapFile> files = ReadSwapList(list, QFileInfo(list).fileName().mid(kSwapPrefix.size()));
    if (QFileInfo::exists(list + kComplete)) {
        if (!PutInPlace(files)) return;
        QFile::remove(list + kComplete);
    } else {
        for (const SwapFile& f : files) {
            QFile::remove(f.staged);
            RemoveStagingTemporaryFiles(f.staged);
        }
    }
    QFile::remove(list);
}

// Where the file of a path really lies: the links it is followed through, then the canonical path
// of its folder and its name. Empty when its folder does not exist.
QString RealFilePath(const QString& path) {
    QString p = path;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo fi(p);
        if (!fi.isSymLink()) {
            const QString folder = QFileInfo(fi.path()).canonicalFilePath();
            return folder.isEmpty() ? QString() : folder + u'/' + fi.fileName();
        }
        p = fi.symLinkTarget();
    }
    return {};
}

// Finishes an earlier build's swap of a complete staged set: its entries in place of the user's.
void RollForward(const QString& user, const QString& id) {
    const QString staged = user + u'/' + kNewPrefix + id;
    const QString old = user + u'/' + kOldPrefix + id;
    for (const QFileInfo& fi : QDir(staged).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (fi.fileName() == kComplete) continue;
        const QString target = user + u'/' + fi.fileName();
        const QString kept = old + u'/' + fi.fileName();
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink() || !QDir().mkpath(old) || !QFile::rename(target, kept))
                Servis::Raise(75, QStringLiteral("Не удаётся убрать прежние шаблоны ") + QDir::toNativeSeparators(target));
        }
        if (!QFile::rename(fi.filePath(), target))
            Servis::Raise(75, QStringLiteral("Не удаётся поставить на место шаблоны ") + QDir::toNativeSeparators(target));
    }
    // The staging first: once it is gone, what is left of the old set is only to be removed.
    QDir(staged).removeRecursively();
    QDir(old).removeRecursively();
}

// Why a template does not open whole by the reader the program takes it with; empty when it
// does: a spreadsheet as the reports' workbook, a drawing as the drawings' template (its layouts
// and viewports checked), a text as an OpenDocument text package, every part of it.
QString TemplateFault(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    try {
        if (IsSpreadsheet(path)) office::readWorkbook(path);
        else if (ext == u"dxf") cad::CadDocument::Open(path);
        else office::readTextDocument(path);
    } catch (const AppError& e) {
        QString why = e.description();
        // The readers name the file first; the message names it once.
        for (const QString& name : {path, QFileInfo(path).fileName()}) {
            for (const QString& lead : {QStringLiteral("Файл ") + name + QStringLiteral(": "),
                                        QStringLiteral("Файл ") + name + QStringLiteral(" не прочитан: "),
                                        QStringLiteral("Файл ") + name + QStringLiteral(", ")}) {
                if (why.startsWith(lead)) why = why.mid(lead.size());
            }
        }
        return why.isEmpty() ? QStringLiteral("не читается") : why;
    }
    return {};
}

}  // namespace

void FinishTemplateSwaps() {
    const QString user = platform::userFolder();
    const QDir dir(user);
    // The swaps by their lists, marks or locks.
    QStringList lists;
    for (QString name : dir.entryList({kSwapPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        for (const QString& suffix : {kLockSuffix, kComplete})
            if (name.endsWith(suffix)) name.chop(suffix.size());
        if (!lists.contains(name)) lists << name;
    }
    for (const QString& name : lists) {
        const QString list = user + u'/' + name;
        // A swap another instance is making now is its own to finish.
        const int fd = TakeWorkLock(list);
        if (fd < 0) continue;
        if (QFileInfo::exists(list)) FinishSwap(list);
        else QFile::remove(list + kComplete);  // a mark whose list is gone: the swap was finished
        DropWorkLock(list, fd);
    }
    for (const QString& name : dir.entryList({kNewPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString id = name.mid(kNewPrefix.size());
        if (QFileInfo::exists(user + u'/' + name + u'/' + kComplete)) {
            try {
                RollForward(user, id);
            } catch (const AppError&) {
                // Left for the next start; the set in force stays usable.
            }
        } else {
            QDir(user + u'/' + name).removeRecursively();
        }
    }
    for (const QString& name : dir.entryList({kOldPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!QFileInfo::exists(user + u'/' + kNewPrefix + name.mid(kOldPrefix.size())))
            QDir(user + u'/' + name).removeRecursively();
    RemoveWorkFolders();
}

namespace {

int g_deadlineMs = 600 * 1000;

std::function<void()>& SwapStagedHook() {
    static std::function<void()> hook;
    return hook;
}

// A set of templates unpacks to at most 100 times its archive (drawings and flat spreadsheets pack
// tightly, packages hardly at all), and never past 1 GB: a 5 MB archive that would fill the user
// folder with gigabytes is refused by the sizes its directory gives, before anything is unpacked,
// and by the bytes inflated while it is.
tavZIP::UnzipLimits UnpackLimits(const QString& archive) {
    constexpr qint64 kPerArchiveByte = 100;
    constexpr qint64 kFloor = qint64(32) << 20;
    constexpr qint64 kCeiling = qint64(1) << 30;
    tavZIP::UnzipLimits limits;
    limits.maxBytes = std::clamp(QFileInfo(archive).size() * kPerArchiveByte, kFloor, kCeiling);
    return limits;
}

// Downloads the server's archive into path: redirects followed only to the first address's host
// and port over its scheme, the whole download within the deadline, a complete 200 answer only.
bool FetchArchive(const QUrl& first, const QString& path, QString& why) {
    QElapsedTimer clock;
    clock.start();
    QUrl url = first;
    for (int hop = 0; hop <= 5; ++hop) {
        platform::HttpRequest request;
        request.url = url;
        request.headers = {{"User-Agent", "Vemora/" + Servis::GetVersion(true).toLatin1()}};
        request.maxBytes = qint64(100) << 20;
        request.connectTimeoutMs = 60000;
        request.idleTimeoutMs = 60000;
        request.userInput = false;
        const platform::HttpResponse response =
            platform::HttpSend(request, [&clock](qint64) { return clock.elapsed() < g_deadlineMs; });
        if (response.aborted) {
            why = QStringLiteral("сервер не передал архив вовремя");
            return false;
        }
        if (!response.error.isEmpty()) {
            why = response.error;
            return false;
        }
        if (response.status >= 300 && response.status < 400) {
            const QUrl next = url.resolved(QUrl(QString::fromUtf8(response.header("Location")), QUrl::StrictMode));
            if (!next.isValid() || next.scheme() != first.scheme() ||
                next.host().compare(first.host(), Qt::CaseInsensitive) != 0 || next.port() != first.port()) {
                why = QStringLiteral("сервер перенаправляет на другой адрес: ") + next.toDisplayString();
                return false;
            }
            url = next;
            continue;
        }
        if (response.status != 200) {
            why = QStringLiteral("ответ сервера %1").arg(response.status);
            return false;
        }
        QString reason;
        if (!platform::writeFileAtomically(path, response.body, platform::NewFileMode::Shared, &reason)) {
            why = reason;
            return false;
        }
        return true;
    }
    why = QStringLiteral("слишком много перенаправлений");
    return false;
}

void Restore(int mode, const Progress& progress) {
    QString archive;
    if (mode == 1) {
        UserControls dlg = ArchiveDialog();
        dlg.ShowOpen();
        archive = dlg.cFileName->Item(1);
    }
    const QString question =
        QStringLiteral("Вы уверены, что хотите заменить все шаблоны программы, на ") +
        (mode == 1 ? QStringLiteral("шаблоны из данного файла?") : QStringLiteral("стандартные шаблоны, загруженные с сервера программы?")) +
        QStringLiteral("\r\nВерсия шаблонов должна соответствовать версии программы");
    if (platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion) != platform::vbYes) return;
    // What a restore or backup cut short left is cleared first.
    FinishTemplateSwaps();
    WorkFolder work(platform::userWorkFolder());
    if (mode == 2) {
        progress.Show(QStringLiteral("Идёт загрузка файла..."), QStringLiteral("Идёт загрузка шаблонов..."));
        const QString url = TemplatesArchiveUrl();
        archive = work.path + QStringLiteral("/Templates.zip");
        bool ok = false;
        QString why;
        if (url.isEmpty() || !platform::HttpAllowed(QUrl(url))) {
            platform::MsgBox(QStringLiteral("Адрес сервера шаблонов (Setting.xml, раздел Online, ") +
                                 QLatin1String(kTemplatesUrlKey) + QStringLiteral(") должен начинаться с https://"),
                             platform::vbOKOnly);
        } else {
            ok = FetchArchive(QUrl(url, QUrl::StrictMode), archive, why);
        }
        const QString result = QStringLiteral("Загрузка ") + (ok ? QStringLiteral("завершена") : QStringLiteral("не удалась")) +
                               (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        progress.Show(result, result);
        if (!ok) return;
    }
    progress.Show(QStringLiteral("Разархивирование..."), QStringLiteral("Разархивирование..."));
    QString unpacked = work.path + QStringLiteral("/unpacked");
    QDir().mkpath(unpacked);
    const QString reason = tavZIP::UnZip(archive, unpacked, UnpackLimits(archive));
    if (!reason.isEmpty()) {
        platform::MsgBox(QStringLiteral("Архив \"") + QDir::toNativeSeparators(archive) +
                             QStringLiteral("\" не распакован: ") + reason,
                         platform::vbOKOnly, QStringLiteral("Загрузка отменена"));
        return;
    }
    const QMap<QString, QString> files = LayoutFiles(unpacked);
    if (files.isEmpty()) {
        platform::MsgBox(QStringLiteral("Архив содержит некорректные данные"), platform::vbOKOnly,
                         QStringLiteral("Загрузка отменена"));
        return;
    }
    // Every template is read before anything is replaced.
    QStringList faults;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString fault = TemplateFault(it.value());
        if (!fault.isEmpty()) faults << it.key() + QStringLiteral(": ") + fault;
    }
    if (!faults.isEmpty()) {
        const qsizetype shown = std::min<qsizetype>(faults.size(), 5);
        platform::MsgBox(QStringLiteral("Архив содержит шаблоны, которые не открываются, шаблоны не изменены:\r\n") +
                             faults.mid(0, shown).join(QStringLiteral("\r\n")) +
                             (faults.size() > shown ? QStringLiteral("\r\n…") : QString()),
                         platform::vbOKOnly, QStringLiteral("Загрузка отменена"));
        return;
    }
    // Each template staged beside the file it replaces (see the swap above).
    const QString user = platform::userFolder();
    const QString id = Servis::NewGUID();
    std::vector<SwapFile> swap;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString place = user + u'/' + it.key();
        if (!QDir().mkpath(QFileInfo(place).path()))
            Servis::Raise(75, QStringLiteral("Не удаётся создать папку ") + QDir::toNativeSeparators(QFileInfo(place).path()));
        const QString target = RealFilePath(place);
        if (target.isEmpty())
            Servis::Raise(75, QStringLiteral("Шаблон ") + QDir::toNativeSeparators(place) + QStringLiteral(" ведёт в папку, которой нет"));
        if (QFileInfo::exists(target) && !QFileInfo(target).isFile())
            Servis::Raise(75, QStringLiteral("Не удаётся заменить шаблон ") + QDir::toNativeSeparators(place) + QStringLiteral(": это не файл"));
        swap.push_back({target, QFileInfo(target).path() + u'/' + kNewPrefix + id + u'-' + QFileInfo(target).fileName()});
    }
    const QString list = user + u'/' + kSwapPrefix + id;
    // Held until the list is gone, the staging taken back or the swap done.
    const HeldLock swapLock(list, QStringLiteral("Не удаётся записать ") + QDir::toNativeSeparators(list + kLockSuffix));
    QString failure;
    if (!platform::writeFileAtomically(list, SwapListBytes(swap), platform::NewFileMode::OwnerOnly, &failure))
        Servis::Raise(75, QStringLiteral("Не удаётся записать ") + QDir::toNativeSeparators(list) + QStringLiteral(": ") + failure);
    // Until the mark is written, a failure takes the staging back.
    struct Unstage {
        QString list;
        ~Unstage() {
            if (!list.isEmpty()) FinishSwap(list);
        }
    } unstage{list};
    qsizetype i = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it, ++i) {
        const SwapFile& f = swap[size_t(i)];
        QFile::remove(f.staged);
        QString why;
        if (!tavZIP::CopyFile(it.value(), f.staged, true, &why))
            Servis::Raise(75, QStringLiteral("Не удаётся записать шаблон ") + QDir::toNativeSeparators(f.target) +
                                  QStringLiteral(": ") + why);
    }
    if (SwapStagedHook()) SwapStagedHook()();
    // Every staged file is there before the first is put in place: a set is swapped whole or not
    // at all.
    for (const SwapFile& f : swap) {
        struct stat st {};
        if (::lstat(QFile::encodeName(f.staged).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            Servis::Raise(53, QStringLiteral("Пропала подготовленная копия шаблона ") + QDir::toNativeSeparators(f.target) +
                                  QStringLiteral(" (") + QDir::toNativeSeparators(f.staged) +
                                  QStringLiteral("); шаблоны не изменены"));
    }
    if (!platform::writeFileAtomically(list + kComplete, "complete\n", platform::NewFileMode::OwnerOnly, &failure))
        Servis::Raise(75, QStringLiteral("Не удаётся записать ") + QDir::toNativeSeparators(list + kComplete) + QStringLiteral(": ") + failure);
    // From here the staging is the new set: a swap that fails midway is finished at the next start.
    unstage.list.clear();
    QString failed;
    if (!PutInPlace(swap, &failed))
        Servis::Raise(75, QStringLiteral("Не удаётся поставить на место шаблон ") + QDir::toNativeSeparators(failed) +
                              QStringLiteral("; замена шаблонов закончится при следующем запуске программы"));
    QFile::remove(list + kComplete);
    QFile::remove(list);
    Status(QStringLiteral("Шаблоны загружены"));
}

}  // namespace

void SetSwapStagedHookForTests(std::function<void()> hook) { SwapStagedHook() = std::move(hook); }

int TemplatesDownloadDeadlineMs() { return g_deadlineMs; }
void SetTemplatesDownloadDeadlineMs(int ms) { g_deadlineMs = ms; }

QString TemplatesArchiveName(const QDateTime& now) {
    return QStringLiteral("Шаблоны Вемора ") + now.toString(QStringLiteral("yy-MM-dd_hh-mm-ss"));
}

QString TemplatesArchiveUrl() {
    QString base = tavXML::GetSettingXML(QStringLiteral("Online"), QString::fromLatin1(kTemplatesUrlKey)).trimmed();
    if (base.isEmpty()) return base;
    if (base.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) return base;
    if (!base.endsWith(u'/')) base += u'/';
    return base + QStringLiteral("Templates.zip");
}

void LoadTemplates(int mode, bool buttonFlag, QAbstractButton* button) {
    const Progress progress(buttonFlag, button);
    try {
        if (mode == 0) Save();
        else if (mode == 1 || mode == 2) Restore(mode, progress);
    } catch (const AppError& e) {
        if (e.number() == 32755) return;
        platform::MsgBox(QStringLiteral("Ошибка: ") + e.description() + u'(' + QString::number(e.number()) + u')',
                         platform::vbOKOnly);
    }
}

}  // namespace tavOffice
