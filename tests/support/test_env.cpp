#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <thread>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/heap.h"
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

bool WaitsOnAFifo(pid_t thread) {
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    std::ifstream stat(task + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t paren = line.rfind(')');
    if (paren == std::string::npos || paren + 2 >= line.size() || line[paren + 2] != 'S') return false;
    std::ifstream syscall(task + "/syscall");
    long number = -1;
    if (!(syscall >> number)) return false;
#if defined(SYS_open)
    if (number == SYS_open) return true;
#endif
    return number == SYS_openat || number == SYS_read;
}

bool EndsWithoutAWriter(const QString& fifo, const std::function<void()>& read) {
    std::atomic<pid_t> thread{0};
    auto reading = std::async(std::launch::async, [&thread, &read] {
        thread = pid_t(::syscall(SYS_gettid));
        read();
    });
    // However long a loaded machine keeps the read from running: it ends, or it is seen waiting.
    bool waits = false;
    while (reading.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        if (thread != 0 && WaitsOnAFifo(thread)) {
            waits = true;
            break;
        }
    while (waits && reading.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    reading.get();
    return !waits;
}

void ProcessEventsUntil(const std::function<bool()>& done) {
    while (!done()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

qint64 ProcessorMsSoFar() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

qint64 ProcessorMs(const std::function<void()>& work) {
    const qint64 start = ProcessorMsSoFar();
    work();
    return ProcessorMsSoFar() - start;
}

qint64 BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    for (std::string line; std::getline(io, line);)
        if (line.rfind("rchar:", 0) == 0) return qint64(std::stoll(line.substr(6)));
    return 0;
}

qint64 BytesReadBy(const std::function<void()>& work) {
    const qint64 start = BytesReadSoFar();
    work();
    return BytesReadSoFar() - start;
}

bool SetFileAge(const QString& path, int days) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    return f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime);
}

namespace {

// A figure of /proc/self/status ("VmSize", "VmData"), in bytes.
qint64 StatusBytes(const char* name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(QByteArray(name) + ':')) return line.mid(int(qstrlen(name)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

}  // namespace

bool RanInAProcessOfItsOwnForMemory() {
    const QByteArray options = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", options + (options.isEmpty() ? "" : ":") + "allocator_may_return_null=1:quarantine_size_mb=8");
    const bool ran = RanInAProcessOfItsOwn();
    qputenv("ASAN_OPTIONS", options);
    return ran;
}

struct MemoryLimit::Saved {
    rlimit as{}, data{};
    Which which = Which::Both;
};

MemoryLimit::MemoryLimit(qint64 above, Which which) : saved_(std::make_unique<Saved>()) {
    getrlimit(RLIMIT_AS, &saved_->as);
    getrlimit(RLIMIT_DATA, &saved_->data);
    saved_->which = which;
    Lower(above);
}

void MemoryLimit::Lower(qint64 above) {
    rlimit as = saved_->as, data = saved_->data;
    as.rlim_cur = static_cast<rlim_t>(StatusBytes("VmSize") + above);
    data.rlim_cur = static_cast<rlim_t>(StatusBytes("VmData") + above);
    if (saved_->which == Which::Both) setrlimit(RLIMIT_AS, &as);
    setrlimit(RLIMIT_DATA, &data);
}

MemoryLimit::~MemoryLimit() {
    setrlimit(RLIMIT_AS, &saved_->as);
    setrlimit(RLIMIT_DATA, &saved_->data);
}

struct GroupMemory::Files {
    QTemporaryDir folder;
    QByteArray groups, root;
};

GroupMemory::GroupMemory(qint64 left) : files_(std::make_unique<Files>()) {
    files_->groups = QFile::encodeName(files_->folder.filePath(QStringLiteral("cgroup")));
    files_->root = QFile::encodeName(files_->folder.filePath(QStringLiteral("root")));
    QDir().mkpath(files_->folder.filePath(QStringLiteral("root/vemora")));
    WriteBytes(files_->folder.filePath(QStringLiteral("cgroup")), "0::/vemora\n");
    Left(left);
    platform::ReadControlGroupsFrom(files_->groups.constData(), files_->root.constData());
}

GroupMemory::~GroupMemory() { platform::ReadControlGroupsFrom(nullptr, nullptr); }

void GroupMemory::Left(qint64 left) {
    constexpr qint64 kLimit = qint64(64) << 30;
    WriteBytes(files_->folder.filePath(QStringLiteral("root/vemora/memory.max")), QByteArray::number(kLimit) + '\n');
    WriteBytes(files_->folder.filePath(QStringLiteral("root/vemora/memory.current")), QByteArray::number(kLimit - left) + '\n');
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

namespace {

// The environment variables that tell a test program it is the process of its own of one test,
// and where it says that it started the test.
constexpr char kOwnProcessTest[] = "VEMORA_TEST_OWN_PROCESS";
constexpr char kOwnProcessMark[] = "VEMORA_TEST_OWN_PROCESS_MARK";

QString CurrentTestName() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name()) : QString();
}

bool InAProcessOfItsOwn() {
    return !CurrentTestName().isEmpty() && qEnvironmentVariable(kOwnProcessTest) == CurrentTestName();
}

// A test that becomes another user cannot have its leaks checked at the end (the sanitizer may no
// longer trace the process): such a process ends with the test's verdict, unchecked.
class EndAsAnotherUser : public testing::EmptyTestEventListener {
public:
    EndAsAnotherUser() : user_(::geteuid()) {}
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        if (::geteuid() == user_) return;
        std::fflush(nullptr);
        _exit(unit.Passed() ? 0 : 1);
    }

private:
    uid_t user_;
};

}  // namespace

bool RanInAProcessOfItsOwn() {
    const QString test = CurrentTestName();
    if (test.isEmpty()) {
        ADD_FAILURE() << "RanInAProcessOfItsOwn() is called outside a test";
        return true;
    }
    if (qEnvironmentVariable(kOwnProcessTest) == test) {
        WriteBytes(qEnvironmentVariable(kOwnProcessMark), test.toUtf8());
        testing::UnitTest::GetInstance()->listeners().Append(new EndAsAnotherUser);
        return false;
    }
    QTemporaryDir dir;
    const QString mark = dir.filePath(QStringLiteral("started"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child runs its one test whole: under sharding the parent's shard would leave it none,
    // and the status file and the report are the parent's own.
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(name));
    env.insert(QString::fromLatin1(kOwnProcessTest), test);
    env.insert(QString::fromLatin1(kOwnProcessMark), mark);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    std::fflush(nullptr);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_brief=1")});
    if (!child.waitForStarted(-1)) {
        ADD_FAILURE() << "the test's own process did not start: " << child.errorString().toStdString();
        return true;
    }
    child.waitForFinished(-1);
    if (ReadBytes(mark) != test.toUtf8())
        ADD_FAILURE() << "the test's own process did not run the test";
    else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        ADD_FAILURE() << "the test failed in its own process ("
                      << (child.exitStatus() == QProcess::NormalExit ? "exit code " + std::to_string(child.exitCode()) : std::string("it crashed"))
                      << ")";
    return true;
}

QByteArray InChildWithWriteLimit(qint64 bytes, const std::function<QByteArray()>& body) {
    if (!InAProcessOfItsOwn()) {
        ADD_FAILURE() << "InChildWithWriteLimit needs the test in a process of its own: start it with "
                         "if (testing_support::RanInAProcessOfItsOwn()) return;";
        return "child failed: the test runs in no process of its own";
    }
    WriteLimit limit(bytes);
    return body();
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
