#include "platform/user_settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/ui.h"

namespace platform {
namespace {

// The files set aside that could not be moved: told once each.
QMutex g_toldMutex;
QSet<QString> g_told;

bool firstTelling(const QString& file) {
    const QMutexLocker lock(&g_toldMutex);
    if (g_told.contains(file)) return false;
    g_told.insert(file);
    return true;
}

// A name beside the file that nothing holds: "<application>_damaged_<date>_<time>.ini".
QString asideName(const QString& file) {
    const QFileInfo info(file);
    const QString stem = info.path() + u'/' + info.completeBaseName() + QStringLiteral("_damaged_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    QString aside = stem + QStringLiteral(".ini");
    struct stat st {};
    for (int n = 2; ::lstat(QFile::encodeName(aside).constData(), &st) == 0; ++n)
        aside = stem + u'_' + QString::number(n) + QStringLiteral(".ini");
    return aside;
}

// Whether the store's file may be handed to QSettings, which opens whatever stands at the name,
// waits on a FIFO nobody writes to and reads a file whole, whatever its size. The file is judged
// as a file the user chose is (ReadChosenFile's open, without waiting): a FIFO, a device, a
// folder or a file past kUserStoreMost in its place is renamed aside, kept as it is, the user is
// told, and the store starts empty. False when such a file cannot be moved aside (told once):
// the store is then neither read nor written.
bool storeUsable(const QString& file) {
    ChosenFileRefusal why;
    const int fd = OpenChosenFile(file, kUserStoreMost, why);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // A missing or unreadable file is one QSettings reads as empty at once.
    if (why.kind != ChosenFileRefusal::NotAFile && why.kind != ChosenFileRefusal::TooLarge) return true;
    const QString lead = QStringLiteral("Файл пользовательских настроек ") + QDir::toNativeSeparators(file) +
                         QStringLiteral(" не прочитан: ") + ChosenFileText(why, kUserStoreMost, file);
    const QString aside = asideName(file);
    // The name itself moves (a link stays a link), with no copy to fall back on.
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) == 0) {
        MsgBox(lead + QStringLiteral(".\r\nОн отложен под именем ") + QFileInfo(aside).fileName() +
                   QStringLiteral("; положение окон, последние папки и список последних проектов взяты по умолчанию."),
               vbExclamation);
        return true;
    }
    const int err = errno;
    if (firstTelling(file))
        MsgBox(lead + QStringLiteral(", и отложить его не удалось: ") + fileErrorText(err) +
                   QStringLiteral(".\r\nПоложение окон, последние папки и список последних проектов взяты по умолчанию и не "
                                  "сохраняются, пока файл на месте."),
               vbExclamation);
    return false;
}

// The store of an application name, or nothing when its file cannot be used (storeUsable).
std::unique_ptr<QSettings> store(const QString& appName) {
    const QString file = userStoreFile(appName);
    if (!storeUsable(file)) return nullptr;
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString path(const QString& section, const QString& key) { return section + u'/' + key; }

QString valueOf(const QSettings& s, const QString& section, const QString& key, const QString& defaultValue) {
    const QVariant v = s.value(path(section, key));
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

// The store holds the user's recent projects and the like: readable by the user only, as every
// other file of the user's. A new file is made 0600 before the first write (each write replaces
// the file and keeps its mode); one of an earlier version is closed.
void keepPrivate(const QSettings& s) {
    const QString file = s.fileName();
    constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo::exists(file)) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    } else if (QFile::permissions(file) & ~(kOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)) {
        QFile::setPermissions(file, kOwner);
    }
}

}  // namespace

QString userStoreAppName() { return QStringLiteral("Вемора"); }

QString userStoreFile(const QString& appName) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Vemora/") + appName +
           QStringLiteral(".ini");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
    const auto s = store(appName);
    return s ? valueOf(*s, section, key, defaultValue) : defaultValue;
}

SettingsReader::SettingsReader(QString appName) : appName_(std::move(appName)) {}

SettingsReader::~SettingsReader() = default;

QString SettingsReader::value(const QString& section, const QString& key, const QString& defaultValue) const {
    if (!opened_) {
        opened_ = true;
        store_ = store(appName_);
    }
    return store_ ? valueOf(*store_, section, key, defaultValue) : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value) {
    const auto s = store(appName);
    if (!s) return;
    keepPrivate(*s);
    s->setValue(path(section, key), value);
    s->sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    const auto s = store(appName);
    if (!s) return;
    if (QFileInfo::exists(s->fileName())) keepPrivate(*s);
    if (key.isEmpty()) s->remove(section);
    else s->remove(path(section, key));
    s->sync();
}

bool HasSetting(const QString& appName, const QString& section, const QString& key) {
    const auto s = store(appName);
    return s && s->contains(path(section, key));
}

}  // namespace platform
