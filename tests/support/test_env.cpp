#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/paths.h"

namespace testing_support {

TempHome::TempHome() {
    hadPrevious_ = qEnvironmentVariableIsSet("VEMORA_HOME");
    previous_ = qgetenv("VEMORA_HOME");
    qputenv("VEMORA_HOME", dir_.path().toLocal8Bit());
}

TempHome::~TempHome() {
    if (hadPrevious_) qputenv("VEMORA_HOME", previous_);
    else qunsetenv("VEMORA_HOME");
}

QString TempHome::file(const QString& relative) const { return dir_.filePath(relative); }

SplitHome::SplitHome()
    : home_(qgetenv("VEMORA_HOME")),
      data_(qgetenv("XDG_DATA_HOME")),
      hadHome_(qEnvironmentVariableIsSet("VEMORA_HOME")),
      hadData_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    qunsetenv("VEMORA_HOME");
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toLocal8Bit());
    QDir().mkpath(exe());
    QDir().mkpath(program());
    platform::setExecutableFolder(exe());
}

SplitHome::~SplitHome() {
    platform::setExecutableFolder(QString());
    if (hadHome_) qputenv("VEMORA_HOME", home_);
    if (hadData_) qputenv("XDG_DATA_HOME", data_);
    else qunsetenv("XDG_DATA_HOME");
}

QString SplitHome::user() const { return dir_.filePath(QStringLiteral("data/Vemora")); }
QString SplitHome::program() const { return dir_.filePath(QStringLiteral("prefix/share/vemora")); }
QString SplitHome::exe() const { return dir_.filePath(QStringLiteral("prefix/bin")); }

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    const int fd = ::open(QFile::encodeName(dir_.filePath(QStringLiteral("stderr"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    saved_ = ::dup(2);
    ::dup2(fd, 2);
    ::close(fd);
}

StderrCapture::~StderrCapture() { text(); }

QByteArray StderrCapture::text() {
    if (saved_ >= 0) {
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    return ReadBytes(dir_.filePath(QStringLiteral("stderr")));
}

QString SourceDir() {
#ifdef VEMORA_SOURCE_DIR
    return QStringLiteral(VEMORA_SOURCE_DIR);
#else
    return QDir::currentPath();
#endif
}

QString RegistryXsdDir() { return SourceDir() + QStringLiteral("/data/XSD"); }

bool EndsWithoutAWriter(const QString& fifo, const std::function<void()>& read) {
    auto reading = std::async(std::launch::async, read);
    const bool inTime = reading.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    for (int i = 0; !inTime && i < 100; ++i) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reading.get();
    return inTime;
}

bool SetFileAge(const QString& path, int days) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    return f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime);
}

WriteLimit::WriteLimit(qint64 bytes) {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    previous_ = static_cast<qint64>(r.rlim_cur);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    r.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &r);
}

WriteLimit::~WriteLimit() {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = static_cast<rlim_t>(previous_);
    setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, previousHandler_);
}

quint64 FileId(const QString& path) {
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return static_cast<quint64>(st.st_ino);
}

QByteArray InChildWithWriteLimit(qint64 bytes, const std::function<QByteArray()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "child failed: no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "child failed: no fork";
    if (child == 0) {
        ::close(fds[0]);
        QByteArray answer;
        {
            WriteLimit limit(bytes);
            answer = body();
        }
        // A check that failed in the child fails the parent's comparison of the answer.
        if (::testing::Test::HasFailure()) answer += "\n[the child process had failures]";
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t n = ::write(fds[1], answer.constData() + done, size_t(answer.size() - done));
            if (n <= 0) break;
            done += n;
        }
        ::close(fds[1]);
        _exit(0);
    }
    ::close(fds[1]);
    QByteArray answer;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        answer.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: status " + QByteArray::number(status);
    return answer;
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

long PeakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return 0;
}

}  // namespace testing_support
