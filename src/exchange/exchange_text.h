#pragma once
// Text files exchanged with other programs: the one place the coordinate import and the exports
// read and write them.
//
// Reading: a file that starts with the UTF-8 byte-order mark, or is wholly valid UTF-8 holding a
// non-ASCII byte, is UTF-8; any other file is Windows-1251 (what Windows programs here write).
// Lines end at CR LF, CR or LF; a line break at the very end makes no further empty line.
// Writing: Windows-1251, atomically (a failed write replaces nothing), raising AppError on failure.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Exchange {

// The text of the bytes by the rule above.
QString DecodeText(const QByteArray& bytes);
// The lines of a decoded text.
QStringList SplitLines(const QString& text);

// The whole file: the lines joined by CR with a CR after the last (the form the readers take),
// the lines through `lines`. A file that cannot be read shows why (a missing file, a missing
// folder, another failure) and gives the empty text.
QString ReadTextFile(const QString& path, QStringList* lines = nullptr);

// Writes the text as it stands in Windows-1251 over the file; AppError 75 with the reason on failure.
void WriteText(const QString& path, const QString& text);

}  // namespace Exchange
