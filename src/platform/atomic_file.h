#pragma once
// The one way the program replaces a file on disk. Every save of a stored file (the project
// file and its copies, Setting.xml, XML documents, the copies of the backups) goes through it.
//
// What a caller may rely on:
// - The bytes go to a new temporary file in the target's folder, written without a user-space
//   buffer, so every write reports its own error; the file is synced to the disk and closed,
//   and each of these steps is checked. Only when all went through (and the caller's check of
//   the written bytes agrees) is the temporary file renamed over the target.
// - On any error (a full disk, a disk quota, a file-size limit, no rights, a failing disk) the
//   temporary file is removed and the target keeps every byte it had; errorText() gives the
//   reason in Russian ("Недостаточно места на диске", "Нет прав на запись", ...).
// - A file-size limit (RLIMIT_FSIZE) gives an error, never the end of the program: the first
//   use ignores SIGXFSZ for the process.
// - Modes: a target that exists keeps its permission bits; a new one gets the mode the caller
//   asks for (OwnerOnly, 0600, for files that hold personal data).
// - A link is written through (it stays, its file is replaced); another user's link is not,
//   unless that user owns the folder: the save is refused, saying so.
//
// Tests: setWriteFaultForTests makes the writes that follow meet a fault as a nearly full disk
// or a size limit gives it: `room` more bytes can be written (in all, counted from the fault's
// installation), the write that passes them writes what fits and then fails with `error`;
// `syncError`, when not 0, makes the final sync fail. The fault stays until it is cleared with
// std::nullopt. Not thread-safe.

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <optional>

namespace platform {

enum class NewFileMode {
    Shared,     // 0666 less the umask, as any new file
    OwnerOnly,  // 0600
};

class AtomicFile {
public:
    explicit AtomicFile(const QString& path, NewFileMode mode = NewFileMode::Shared);
    ~AtomicFile();  // an uncommitted file is cancelled
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False and errorText() on failure.
    bool open();
    // Appends the bytes; false (and nothing more is written) after any error.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs, checks and renames over the target. check, when given, receives the bytes read
    // back from the synced temporary file and may refuse them with a reason (the file is then
    // not replaced and errorText() is that reason).
    bool commit(const std::function<bool(const QByteArray& written, QString& reason)>& check = {});
    // Removes the temporary file; the target stays as it was.
    void cancel();

    // The reason of the first failure, in Russian; empty while all went well.
    const QString& errorText() const { return error_; }
    // The system's error number of that failure (0 for a refusal of the check).
    int errorNumber() const { return errno_; }
    const QString& path() const { return path_; }
    // Whether the target existed when open() ran: only then has a failure kept a former file.
    bool existed() const { return existed_; }

private:
    bool fail(int err);

    QString path_;
    QString target_;
    QString temp_;
    NewFileMode mode_;
    int fd_ = -1;
    qint64 written_ = 0;
    QString error_;
    int errno_ = 0;
    bool existed_ = false;
};

// Writes the bytes over the file at path as AtomicFile does. False on failure; reason (when
// given) receives the Russian reason.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, NewFileMode mode = NewFileMode::Shared,
                         QString* reason = nullptr);

// The Russian reason for a system error number of a file operation.
QString fileErrorText(int errnoValue);

struct WriteFault {
    qint64 room = -1;   // bytes that can still be written; -1: no limit
    int error = ENOSPC;
    int syncError = 0;  // errno of the final sync; 0: the sync succeeds
};
void setWriteFaultForTests(std::optional<WriteFault> fault);

}  // namespace platform
