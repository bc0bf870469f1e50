#pragma once
// The text-file reader: opens one file for reading, gives its whole content as lines or as
// one text, and keeps the file open until it is closed, its path changes or the reader goes.
//
// The open reader is also the file's hold: while any reader of any instance of the program has
// a file open, TextFile::IsLocked answers true for it in every other instance (the test the
// project shell makes before it opens a project). Readers never exclude each other, so a
// second instance can still read the file. The hold is recorded beside the file, in a hidden
// folder ".<name>.lock" with one entry per open reader; an entry left behind by a process of
// this computer that no longer runs is recognised as stale and removed by the next test.

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/chosen_file.h"

class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Opens Path for reading; false (no message) on any failure. blnLock changes nothing:
    // every open holds the file the same way.
    bool FileOpen(bool blnLock = false);
    // Opens Path for reading its content, through platform::OpenChosenFile: a regular file of at
    // most `most` bytes; false with why set otherwise (why stays empty for an empty path or no
    // free file number). BytesAll then gives at most `most` bytes: a file that grew past them
    // reads as a failed read.
    bool FileOpen(qint64 most, platform::ChosenFileRefusal& why);
    void FileClose();

    // The lines from the current position to the end of the file (a line ends at CR LF or at a
    // lone CR; a lone LF stays in the line's text), read as Windows-1251. Empty when the reader
    // is not open; a second read without reopening finds no lines.
    QStringList aTextAll();
    // The bytes from the current position to the end of the file, as they stand. Empty when the
    // reader is not open or the read fails.
    QByteArray BytesAll();
    // The lines joined by strVbCr with one more strVbCr after the last; the lines themselves go
    // to arrText when given. Empty when nothing can be read (also for a file without lines).
    QString TextAll(const QString& strVbCr = QStringLiteral("\r"), QStringList* arrText = nullptr);

    const QString& Path() const { return path_; }
    // Closes an open file first.
    void setPath(const QString& strPath);
    // The file number (1 to 255) while the file is open, else 0.
    int handle() const { return isOpen_ ? fileNumber_ : 0; }
    bool IsOpen() const { return isOpen_; }
    // Always false: the reader takes no lock of its own beyond the open file.
    bool IsLock() const { return false; }
    // True when a normal (not hidden) file matches Path, which may hold the wildcards * and ?.
    bool Exists() const;

    // True when a reader of this or another running instance holds the file open.
    // Stale holds of processes that ended are removed on the way.
    static bool IsLocked(const QString& path);
    // The hidden folder that records the holds of a file.
    static QString LockFolder(const QString& path);

    // Splits Windows-1251 bytes into lines as the reader does.
    static QStringList SplitLines(const QByteArray& bytes);

private:
    void releaseHold();
    // The open with the given way of opening file_; the file number and the hold around it.
    bool OpenWith(const std::function<bool()>& open);

    QString path_;
    QFile file_;
    int fileNumber_ = 0;
    bool isOpen_ = false;
    qint64 most_ = -1;  // the most BytesAll reads; -1 for no cap
    QString holdEntry_;  // the file of this reader's hold, empty when none could be recorded
};
