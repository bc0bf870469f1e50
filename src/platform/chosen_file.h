#pragma once
// Reading a file the user or another program chose: a signature, a signed file, a drawing, a
// table of the address classifier, a file of the certificate store.
//
// What a caller may rely on:
// - Only a regular file is read (a link may lead to one): a FIFO, a device, a socket or a folder
//   is refused. The file is opened without waiting, so that a FIFO nobody writes to never holds
//   the program, and it is judged on the opened descriptor, so that nothing swapped in between a
//   check and the open is read.
// - At most `most` bytes, a cap that fits the kind of file: a larger file is refused before any
//   byte is read, one that grows while it is read is refused once it passes the cap; a file of
//   exactly `most` bytes is read.
// - A refusal says why (ChosenFileRefusal), and ChosenFileText words it in Russian.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace platform {

struct ChosenFileRefusal {
    enum Kind { None, Open, NotAFile, TooLarge, Read };
    Kind kind = None;
    int error = 0;  // the system's error number of Open and Read
    explicit operator bool() const { return kind != None; }
};

// A descriptor opened for reading (the caller closes it) of a regular file of at most most bytes,
// or -1 with why set.
int OpenChosenFile(const QString& path, qint64 most, ChosenFileRefusal& why);

// The same for a QFile (its fileName() the path): opened read-only on that descriptor, or false
// with why set (kind Open with error 0 when Qt refused the descriptor).
bool OpenChosenFile(QFile& file, qint64 most, ChosenFileRefusal& why);

// The bytes of a regular file of at most most bytes; empty with why set when refused.
QByteArray ReadChosenFile(const QString& path, qint64 most, ChosenFileRefusal& why);

// The refusal in Russian, lower case, for after "Файл … не прочитан: ": "файл не найден",
// "это не файл, а устройство, канал или папка", "файл больше 1 МБ".
QString ChosenFileText(const ChosenFileRefusal& why, qint64 most);
// The same, told as ReadErrorText tells a file that does not open: a folder in the file's place
// and a missing folder are named.
QString ChosenFileText(const ChosenFileRefusal& why, qint64 most, const QString& path);

// The reason of a failed open or read in Russian, lower case ("нет прав на чтение").
QString ReadErrorText(int err);
// The same for a QFile that failed to open or read (Qt's own text is English).
QString ReadErrorText(const QFileDevice& file);

}  // namespace platform
