#include "controls/text_file.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "platform/codec.h"

namespace {

// The pool of file numbers, as the reader reports them in handle().
std::array<bool, 256> g_numbersInUse{};

int takeFileNumber() {
    for (int n = 1; n < 256; ++n) {
        if (!g_numbersInUse[n]) {
            g_numbersInUse[n] = true;
            return n;
        }
    }
    return 0;
}

void giveFileNumber(int n) {
    if (n > 0 && n < 256) g_numbersInUse[n] = false;
}

QString hostName() {
    QString host = QSysInfo::machineHostName();
    host.replace(u'@', u'_').replace(u'/', u'_');
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// The fields of /proc/<pid>/stat after the command name: [0] is field 3 (the state), [19] is
// field 22 (the start time in clock ticks since boot). Empty when the process is unknown.
QList<QByteArray> processStat(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) return {};
    return line.mid(close + 2).split(' ');
}

// The start time tells a reused process id from the process that recorded a hold.
QString processStartTime(qint64 pid) {
    const QList<QByteArray> fields = processStat(pid);
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

// A process that ended and waits for its parent to collect it (a zombie) holds nothing.
bool processEnded(qint64 pid) {
    const QList<QByteArray> fields = processStat(pid);
    return !fields.isEmpty() && (fields[0] == "Z" || fields[0] == "X");
}

// One hold, recorded as the name of an empty file: "<pid>.<start time>.<serial>@<host>".
struct Hold {
    qint64 pid = 0;
    QString start;
    QString host;
};

bool parseHold(const QString& name, Hold& hold) {
    const qsizetype at = name.lastIndexOf(u'@');
    if (at <= 0) return false;
    const QStringList parts = name.left(at).split(u'.');
    if (parts.size() != 3) return false;
    bool ok = false;
    hold.pid = parts[0].toLongLong(&ok);
    if (!ok || hold.pid <= 0) return false;
    hold.start = parts[1];
    hold.host = name.mid(at + 1);
    return true;
}

// A hold of a process of this computer that no longer runs (gone, or a zombie not yet collected),
// or whose id now belongs to another process. Holds of other computers cannot be checked and count as live.
bool isStale(const Hold& hold) {
    if (hold.host != hostName()) return false;
    if (::kill(static_cast<pid_t>(hold.pid), 0) != 0 && errno == ESRCH) return true;
    if (processEnded(hold.pid)) return true;
    const QString start = processStartTime(hold.pid);
    return !hold.start.isEmpty() && !start.isEmpty() && start != hold.start;
}

QString newHoldName() {
    static std::atomic<int> serial{0};
    const qint64 pid = ::getpid();
    QString start = processStartTime(pid);
    if (start.isEmpty()) start = QStringLiteral("0");
    return QStringLiteral("%1.%2.%3@%4").arg(pid).arg(start).arg(++serial).arg(hostName());
}

// Records a hold on the file; the path of the hold's entry, or empty when the folder cannot
// be written (the file is then read without a hold, as from a read-only medium).
QString recordHold(const QString& path) {
    const QString folder = TextFile::LockFolder(path);
    const QString entry = folder + u'/' + newHoldName();
    for (int attempt = 0; attempt < 3; ++attempt) {
        QDir().mkdir(folder);
        QFile f(entry);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return entry;
        // Another reader may have removed the emptied folder in between: try again.
    }
    return QString();
}

}  // namespace

TextFile::~TextFile() {
    if (isOpen_) FileClose();
}

QString TextFile::LockFolder(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

bool TextFile::IsLocked(const QString& path) {
    if (path.isEmpty()) return false;
    const QString folder = LockFolder(path);
    QDir dir(folder);
    if (!dir.exists()) return false;
    bool held = false;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries) {
        Hold hold;
        if (parseHold(name, hold) && isStale(hold)) {
            dir.remove(name);
            continue;
        }
        held = true;  // a live hold, or an entry of a form this program does not write
    }
    if (!held) QDir().rmdir(folder);
    return held;
}

void TextFile::releaseHold() {
    if (holdEntry_.isEmpty()) return;
    QFile::remove(holdEntry_);
    QDir().rmdir(QFileInfo(holdEntry_).absolutePath());  // only when no other hold is left
    holdEntry_.clear();
}

bool TextFile::FileOpen(bool blnLock) {
    Q_UNUSED(blnLock);
    most_ = -1;
    return OpenWith([this] { return QFileInfo(path_).isFile() && file_.open(QIODevice::ReadOnly); });
}

bool TextFile::FileOpen(qint64 most, platform::ChosenFileRefusal& why) {
    why = {};
    most_ = most;
    return OpenWith([&] { return platform::OpenChosenFile(file_, most, why); });
}

bool TextFile::OpenWith(const std::function<bool()>& open) {
    if (isOpen_) FileClose();
    if (path_.isEmpty()) return false;
    const int number = takeFileNumber();
    if (number == 0) return false;
    file_.setFileName(path_);
    if (!open()) {
        giveFileNumber(number);
        return false;
    }
    fileNumber_ = number;
    holdEntry_ = recordHold(path_);
    isOpen_ = true;
    return true;
}

void TextFile::FileClose() {
    if (!isOpen_) return;
    file_.close();
    releaseHold();
    giveFileNumber(fileNumber_);
    isOpen_ = false;
}

void TextFile::setPath(const QString& strPath) {
    if (isOpen_) FileClose();
    path_ = strPath;
}

QStringList TextFile::SplitLines(const QByteArray& bytes) {
    const QString text = platform::fromCp1251(bytes);
    QStringList lines;
    QString current;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            lines.append(current);
            current.clear();
            pending = false;
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
        } else {
            current.append(c);
            pending = true;
        }
    }
    if (pending) lines.append(current);
    return lines;
}

QByteArray TextFile::BytesAll() {
    if (!isOpen_) return {};
    if (most_ < 0) {
        QByteArray bytes = file_.readAll();
        return file_.error() == QFileDevice::NoError ? bytes : QByteArray();
    }
    // What the file holds (a buffer of the cap's size is not made for a small file), then on in
    // steps while it grows, up to one byte past the cap.
    QByteArray bytes = file_.read(std::min(most_, std::max<qint64>(0, file_.size() - file_.pos())));
    while (bytes.size() <= most_ && file_.error() == QFileDevice::NoError) {
        const QByteArray more = file_.read(std::min<qint64>(most_ + 1 - bytes.size(), qint64(1) << 20));
        if (more.isEmpty()) break;
        bytes += more;
    }
    if (file_.error() != QFileDevice::NoError || bytes.size() > most_) return {};
    return bytes;
}

QStringList TextFile::aTextAll() { return SplitLines(BytesAll()); }

QString TextFile::TextAll(const QString& strVbCr, QStringList* arrText) {
    const QStringList lines = aTextAll();
    if (arrText) *arrText = lines;
    if (lines.isEmpty()) return QString();
    return lines.join(strVbCr) + strVbCr;
}

bool TextFile::Exists() const {
    if (path_.isEmpty()) return false;
    const QFileInfo info(path_);
    const QString name = info.fileName();
    if (!name.contains(u'*') && !name.contains(u'?')) return info.isFile() && !info.isHidden();
    const QDir dir(info.absolutePath());
    return !dir.entryList(QStringList{name}, QDir::Files).isEmpty();
}
