#include "platform/chosen_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenChosenFile(const QString& path, qint64 most, ChosenFileRefusal& why) {
    why = ChosenFileRefusal();
    // Without waiting: the open of a FIFO that nobody writes to would never return.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = {ChosenFileRefusal::Open, errno};
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) why = {ChosenFileRefusal::Open, errno};
    else if (!S_ISREG(st.st_mode)) why.kind = ChosenFileRefusal::NotAFile;
    else if (st.st_size > most) why.kind = ChosenFileRefusal::TooLarge;
    if (why) {
        ::close(fd);
        return -1;
    }
    // A regular file reads the same either way; the caller may hand the descriptor on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool OpenChosenFile(QFile& file, qint64 most, ChosenFileRefusal& why) {
    const int fd = OpenChosenFile(file.fileName(), most, why);
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    why = {ChosenFileRefusal::Open, 0};
    return false;
}

QByteArray ReadChosenFile(const QString& path, qint64 most, ChosenFileRefusal& why) {
    const int fd = OpenChosenFile(path, most, why);
    if (fd < 0) return {};
    struct stat st {};
    ::fstat(fd, &st);
    // Read within the cap whatever the size said: one byte more tells a file that grew meanwhile.
    QByteArray bytes(qsizetype(std::min<qint64>(st.st_size, most)) + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > most) break;
            bytes.resize(qsizetype(std::min<qint64>(most + 1, got * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = {ChosenFileRefusal::Read, errno};
            break;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (!why && got > most) why.kind = ChosenFileRefusal::TooLarge;
    if (why) return {};
    bytes.truncate(qsizetype(got));
    return bytes;
}

QString ChosenFileText(const ChosenFileRefusal& why, qint64 most, const QString& path) {
    const QFileInfo info(path);
    if (why.kind == ChosenFileRefusal::NotAFile && info.isDir()) return ReadErrorText(EISDIR);
    if (why.kind == ChosenFileRefusal::Open && why.error == ENOENT && !info.dir().exists()) return ReadErrorText(ENOTDIR);
    return ChosenFileText(why, most);
}

QString ReadErrorText(int err) {
    switch (err) {
    case ENOENT: return QStringLiteral("файл не найден");
    case ENOTDIR: return QStringLiteral("папка не найдена");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на чтение");
    case EISDIR: return QStringLiteral("на месте файла находится папка");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case ELOOP: return QStringLiteral("ссылка ведёт по кругу");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case ENOMEM: return QStringLiteral("недостаточно памяти");
    case EIO: return QStringLiteral("ошибка ввода-вывода: диск не прочитал данные");
    default: return QStringLiteral("ошибка чтения (код %1)").arg(err);
    }
}

QString ReadErrorText(const QFileDevice& file) {
    if (file.error() == QFileDevice::OpenError) {
        const QFileInfo info(file.fileName());
        if (!info.exists()) return ReadErrorText(info.dir().exists() ? ENOENT : ENOTDIR);
        if (info.isDir()) return ReadErrorText(EISDIR);
        if (!info.isReadable()) return ReadErrorText(EACCES);
        return QStringLiteral("файл не открывается");
    }
    if (file.error() == QFileDevice::ReadError) return ReadErrorText(EIO);
    return QStringLiteral("ошибка чтения (код %1)").arg(int(file.error()));
}

QString ChosenFileText(const ChosenFileRefusal& why, qint64 most) {
    switch (why.kind) {
    case ChosenFileRefusal::None: return QString();
    case ChosenFileRefusal::Open:
    case ChosenFileRefusal::Read: return why.error ? ReadErrorText(why.error) : QStringLiteral("файл не открывается");
    case ChosenFileRefusal::NotAFile: return QStringLiteral("это не файл, а устройство, канал или папка");
    case ChosenFileRefusal::TooLarge:
        return most >= (1 << 20) ? QStringLiteral("файл больше %1 МБ").arg(most >> 20)
                                 : QStringLiteral("файл больше %1 КБ").arg(std::max<qint64>(1, most >> 10));
    }
    return QString();
}

}  // namespace platform
