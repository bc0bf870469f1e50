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

#include "common/error.h"
#include "common/files.h"
#include "common/startup.h"
#include "common/state.h"
#include "common/zip.h"
#include "controls/user_controls.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
#include "cad/dxf/dxf_document.h"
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

// The template files lying in the layout's folders of root: relative path -> full path.
QMap<QString, QString> LayoutFiles(const QString& root) {
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink() || !IsTemplateFile(fi.fileName())) continue;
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

// A folder that is removed with everything in it when the scope ends.
struct WorkFolder {
    QString path;
    ~WorkFolder() {
        if (!path.isEmpty()) QDir(path).removeRecursively();
    }
};

QString NewWorkFolder(const QString& parent) {
    if (parent.isEmpty()) Servis::Raise(75, QStringLiteral("Нет рабочей папки для шаблонов"));
    const QString path = parent + u'/' + Servis::NewGUID();
    if (!QDir().mkpath(path)) Servis::Raise(75, QStringLiteral("Не удаётся создать папку ") + QDir::toNativeSeparators(path));
    return path;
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
    WorkFolder work{NewWorkFolder(platform::userWorkFolder())};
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
    QFile f(zip);
    if (!f.open(QIODevice::ReadOnly)) Servis::Raise(75, QStringLiteral("Не удаётся прочитать архив ") + zip);
    const QByteArray bytes = f.readAll();
    f.close();
    QString reason;
    if (!platform::writeFileAtomically(target, bytes, platform::NewFileMode::Shared, &reason))
        Servis::Raise(75, QStringLiteral("Не удаётся записать архив ") + QDir::toNativeSeparators(target) +
                              QStringLiteral(": ") + reason);
    RememberPath(target);
    Status(QStringLiteral("Шаблоны сохранены"));
}

// The swap of a restored set. The new set is staged complete in the user folder as
// ".templates-new-<id>" (Templates/ with the user's own templates the archive does not hold, and
// the archive's root templates), marked complete by the file ".complete" written last; then each
// of its entries replaces the user's one, the replaced one moved into ".templates-old-<id>". Every
// step is a rename that can be taken again, so a swap cut short (the program killed) is finished
// at the next start, and a staging that was not complete is removed: the user has the old set or
// the new one, never a mix.
const QString kNewPrefix = QStringLiteral(".templates-new-");
const QString kOldPrefix = QStringLiteral(".templates-old-");
const QString kComplete = QStringLiteral(".complete");

// Finishes the swap of a complete staged set: its entries in place of the user's.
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

// Copies a folder tree as it is (the user's Templates/ into the staging); raises on a failure.
void CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !tavZIP::CopyFile(path, target))
            Servis::Raise(75, QStringLiteral("Не удаётся скопировать шаблон ") + QDir::toNativeSeparators(path));
    }
}

// Why a template does not open as what its name says; empty when it does: a spreadsheet reads as
// a workbook, a drawing as a DXF drawing, a text template is an OpenDocument text package.
QString TemplateFault(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    try {
        if (IsSpreadsheet(path)) {
            office::readWorkbook(path);
        } else if (ext == u"dxf") {
            dxf::Document::Read(path);
        } else {
            // A package begins with its "mimetype" entry, stored: the type lies in the open.
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("не открывается");
            const QByteArray head = f.read(120);
            if (!head.startsWith("PK\x03\x04") || head.mid(30, 8) != "mimetype" ||
                !head.mid(38).startsWith("application/vnd.oasis.opendocument.text"))
                return QStringLiteral("не текстовый документ OpenDocument");
        }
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
}

namespace {

int g_deadlineMs = 600 * 1000;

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
    WorkFolder work{NewWorkFolder(platform::userWorkFolder())};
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
    const QString reason = tavZIP::UnZip(archive, unpacked);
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
    // Staged in the user folder itself, so that the swap is a rename: the user's Templates/ as it
    // is (the templates the archive does not hold stay), the archive's templates over it.
    const QString user = platform::userFolder();
    const QString id = Servis::NewGUID();
    WorkFolder staged{user + u'/' + kNewPrefix + id};
    if (!QDir().mkpath(staged.path))
        Servis::Raise(75, QStringLiteral("Не удаётся создать папку ") + QDir::toNativeSeparators(staged.path));
    if (QFileInfo(user + QStringLiteral("/Templates")).isDir())
        CopyTree(user + QStringLiteral("/Templates"), staged.path + QStringLiteral("/Templates"));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString to = staged.path + u'/' + it.key();
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::remove(to);
        if (!QFile::rename(it.value(), to) && !tavZIP::CopyFile(it.value(), to))
            Servis::Raise(75, QStringLiteral("Не удаётся записать ") + QDir::toNativeSeparators(to));
    }
    QString failure;
    if (!platform::writeFileAtomically(staged.path + u'/' + kComplete, "complete\n", platform::NewFileMode::Shared, &failure))
        Servis::Raise(75, QStringLiteral("Не удаётся записать ") + QDir::toNativeSeparators(staged.path) + QStringLiteral(": ") + failure);
    // From here the staging is the new set: a swap that fails midway is finished at the next start.
    staged.path.clear();
    RollForward(user, id);
    Status(QStringLiteral("Шаблоны загружены"));
}

}  // namespace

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
