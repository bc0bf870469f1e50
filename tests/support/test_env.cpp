#include "support/test_env.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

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

QString RegistryXsdDir() {
    // shared/registry-xsd beside the checkout, or beside a folder above it (worktrees lie deeper).
    for (QDir dir(SourceDir()); dir.cdUp();) {
        const QString candidate = dir.filePath(QStringLiteral("shared/registry-xsd"));
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    }
    return QDir::cleanPath(SourceDir() + QStringLiteral("/../shared/registry-xsd"));
}

bool SetFileAge(const QString& path, int days) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) return false;
    return f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime);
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

}  // namespace testing_support
