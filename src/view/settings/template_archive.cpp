// The templates' archive: backup, restore and the server's standard set.

#include "view/settings/template_archive.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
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
#include "online/win_http.h"
#include "platform/atomic_file.h"
#include "platform/environment.h"
#include "platform/error.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/user_settings.h"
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

// Moves every entry of `moves` (from -> to); on a failure puts back what was moved and raises.
void MoveAll(const QList<QPair<QString, QString>>& moves) {
    QList<QPair<QString, QString>> done;
    for (const auto& [from, to] : moves) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::rename(from, to)) {
            for (auto it = done.crbegin(); it != done.crend(); ++it) QFile::rename(it->second, it->first);
            Servis::Raise(75, QStringLiteral("Не удаётся переместить ") + QDir::toNativeSeparators(from));
        }
        done.append({from, to});
    }
}

// Puts the staged tree (Templates/ and root files) in place of the user folder's copies.
void SwapIn(const QString& staged) {
    const QString user = platform::userFolder();
    const QString old = user + QStringLiteral("/.templates-old-") + Servis::NewGUID();
    QList<QPair<QString, QString>> out, in;
    if (QFileInfo(user + QStringLiteral("/Templates")).isDir())
        out.append({user + QStringLiteral("/Templates"), old + QStringLiteral("/Templates")});
    for (const QFileInfo& fi : QDir(user).entryInfoList(QDir::Files | QDir::NoSymLinks))
        if (IsTemplateFile(fi.fileName())) out.append({fi.filePath(), old + u'/' + fi.fileName()});
    if (QFileInfo(staged + QStringLiteral("/Templates")).isDir())
        in.append({staged + QStringLiteral("/Templates"), user + QStringLiteral("/Templates")});
    for (const QFileInfo& fi : QDir(staged).entryInfoList(QDir::Files)) in.append({fi.filePath(), user + u'/' + fi.fileName()});
    MoveAll(out);
    try {
        MoveAll(in);
    } catch (...) {
        // The old copies go back; the folder holding them stays should any of them not.
        bool back = true;
        for (auto it = out.crbegin(); it != out.crend(); ++it) back = QFile::rename(it->second, it->first) && back;
        if (back) QDir(old).removeRecursively();
        throw;
    }
    QDir(old).removeRecursively();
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
        if (url.isEmpty() || !platform::HttpAllowed(QUrl(url))) {
            platform::MsgBox(QStringLiteral("Адрес сервера шаблонов (Setting.xml, раздел Online, ") +
                                 QLatin1String(kTemplatesUrlKey) + QStringLiteral(") должен начинаться с https://"),
                             platform::vbOKOnly);
        } else {
            tavWinHttp http;
            ok = http.DownloadFile(url, archive) && QFileInfo(archive).isFile();
        }
        const QString result = QStringLiteral("Загрузка ") + (ok ? QStringLiteral("завершена") : QStringLiteral("не удалась"));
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
    // Staged in the user folder itself, so that the swap is a rename.
    WorkFolder staged{NewWorkFolder(platform::userFolder())};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString to = staged.path + u'/' + it.key();
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QFile::rename(it.value(), to) && !tavZIP::CopyFile(it.value(), to))
            Servis::Raise(75, QStringLiteral("Не удаётся записать ") + QDir::toNativeSeparators(to));
    }
    SwapIn(staged.path);
    Status(QStringLiteral("Шаблоны загружены"));
}

}  // namespace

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
