#pragma once
// Test surroundings: a temporary program folder and the path of the repository's test data.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <sys/types.h>
#include <functional>
#include <memory>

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

// The two folders apart, as on an installed system: VEMORA_HOME unset, XDG_DATA_HOME and the
// executable's folder (<prefix>/bin beside <prefix>/share/vemora) inside a fresh temporary folder.
// Restores everything after.
class SplitHome {
public:
    SplitHome();
    ~SplitHome();
    QString user() const;     // $XDG_DATA_HOME/Vemora (not created here)
    QString program() const;  // <prefix>/share/vemora (created, empty)
    QString exe() const;      // <prefix>/bin
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray home_, data_;
    bool hadHome_, hadData_;
};

// The repository's folder (for fixtures under tests/) and the registry's schema package the
// program ships (data/XSD of the checkout).
QString SourceDir();
QString RegistryXsdDir();

// Sets a file's modification time to the given number of days ago.
bool SetFileAge(const QString& path, int days);

// Whether the thread (of this process) sleeps in an open or a read: on a FIFO, it waits for a
// writer.
bool WaitsOnAFifo(pid_t thread);

// Runs read (which reads the FIFO at fifo) on a thread of its own; whether it ended without
// waiting for a writer. The thread is watched however long a loaded machine keeps it from
// running: once the kernel shows it asleep in an open or a read, it waits for a writer, and only
// then is the FIFO's writing end opened (a writer would free a waiting open), so that the test can
// end.
bool EndsWithoutAWriter(const QString& fifo, const std::function<void()>& read);

// For the scope, every write past the first `bytes` bytes of any file fails (EFBIG), as a full
// disk would part way through a save: the process's file-size limit, its signal ignored.
class WriteLimit {
public:
    explicit WriteLimit(qint64 bytes);
    ~WriteLimit();
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

private:
    qint64 previous_;
    void (*previousHandler_)(int);
};

// The file's inode number, 0 when it is missing: a file replaced by a rename has a new one.
quint64 FileId(const QString& path);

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

// Runs the calling test again, whole, in a process of its own: this test program started anew
// with a filter for the one test (an exec'd process, not a fork: a fork's child inherits the locks
// other threads of the parent hold at that moment, the sanitizer's allocator lock among them, and
// can wait for them for ever). True in the test that started it, whose verdict is then the
// child's (its failures are printed above); false in the child, which goes on with the test. A
// test that changes its process for good (a file-size limit, another user, its memory's peak)
// starts with
//     if (testing_support::RanInAProcessOfItsOwn()) return;
bool RanInAProcessOfItsOwn();

// In a test that runs in a process of its own (above): runs body with every write past the first
// `bytes` bytes of any file failing (EFBIG, as on a full disk) and answers what body answered.
// Anywhere else it fails the test and answers "child failed".
QByteArray InChildWithWriteLimit(qint64 bytes, const std::function<QByteArray()>& body);

// The process's peak resident memory so far (VmHWM), in megabytes.
long PeakMegabytes();

// RanInAProcessOfItsOwn for a test that limits its memory (MemoryLimit below): in the child a
// sanitizer's allocator answers null when memory runs out, as the C library does, instead of
// ending the program, and holds back little freed memory, so that what the process holds is what
// it uses.
bool RanInAProcessOfItsOwnForMemory();

// In a test that runs in a process of its own: for the scope, the process may take only `above`
// bytes more than it holds now, as a process started with limits of its own: its address space
// (RLIMIT_AS) and data (RLIMIT_DATA) limits set that far above their present figures. A
// sanitizer's allocator reserves its address space at start, so there only the data limit follows
// what is taken. Lower() moves the limits again from what is held then; the end puts the
// previous limits back.
class MemoryLimit {
public:
    // Which limits are lowered: both, or the data limit alone (the address space left as it is).
    enum class Which { Both, DataOnly };
    explicit MemoryLimit(qint64 above, Which which = Which::Both);
    ~MemoryLimit();
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
    void Lower(qint64 above);

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// For the scope, the process's control group as MemoryLeft sees it is one of the test's own: a
// cgroup v2 group, its files laid out as the kernel's in a temporary folder, whose limit leaves
// `left` bytes. What a read may take under a container's or a service's limit is then set
// without one. Left() moves the figure; the end puts the system's groups back.
class GroupMemory {
public:
    explicit GroupMemory(qint64 left);
    ~GroupMemory();
    GroupMemory(const GroupMemory&) = delete;
    GroupMemory& operator=(const GroupMemory&) = delete;
    void Left(qint64 left);

private:
    struct Files;
    std::unique_ptr<Files> files_;
};

// Runs the event loop until done() holds, however long that takes: a state is waited for, never
// a time, and the test's own time-out ends a wait that never does. done() is asked again after
// each event and at least every few milliseconds (a state another thread changes).
void ProcessEventsUntil(const std::function<bool()>& done);

// The processor time the process spends on work (all its threads), in milliseconds: what a test
// bounds instead of the wall clock, which a loaded machine stretches many times over.
qint64 ProcessorMs(const std::function<void()>& work);
// The processor time the process has spent so far, in milliseconds.
qint64 ProcessorMsSoFar();

// The bytes the process reads (all its threads, from files, devices and pipes) while work runs:
// a read refused before its first byte reads none of the file's.
qint64 BytesReadBy(const std::function<void()>& work);
// The bytes the process has read so far.
qint64 BytesReadSoFar();

// Reads or writes a whole file as bytes.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace testing_support
