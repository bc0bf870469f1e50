#pragma once
// Test surroundings: a temporary program folder and the path of the repository's test data.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// Points VEMORA_HOME at a fresh empty folder for the scope; restores the previous value after.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }
    // Path of a file inside the folder.
    QString file(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// The repository's folder (for fixtures under tests/) and the shared registry schemas.
QString SourceDir();
QString RegistryXsdDir();

// Sets a file's modification time to the given number of days ago.
bool SetFileAge(const QString& path, int days);

// Collects what the process writes to its standard error stream while it lives.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // Stops collecting and answers what was written.
    QByteArray text();

private:
    QTemporaryDir dir_;
    int saved_ = -1;
};

// Reads or writes a whole file as bytes.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace testing_support
