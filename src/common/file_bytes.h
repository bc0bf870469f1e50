#pragma once
// Whole-file bytes and texts, and base64, as the signing, the portal exchange, the downloads
// and the exports use them.
//
// What a caller may rely on:
// - Every write goes through platform::AtomicFile: the file afterwards holds exactly the new
//   bytes, or (on any failure) keeps all it had and AppError 75 with the Russian reason is raised.
// - ReadBytes reads only a regular file (a link may lead to one) of at most `most` bytes, opened
//   without waiting (platform::ReadChosenFile): a missing file or a folder raises 53, a file
//   that may not be read 70, a FIFO, a device, a larger file or a failed read 75 with the Russian
//   reason naming the file; a 0-byte file gives an empty array.
// - SaveTextUTF8 writes the UTF-8 byte-order mark and the text, nothing appended; ReadTextUTF8
//   reads UTF-8 and drops a leading byte-order mark. SaveText writes Windows-1251 (a character
//   it cannot hold becomes "?") followed by CR LF, whatever the locale.
// - EncodeBase64 gives one line (no breaks); DecodeBase64 skips line breaks and blanks and
//   raises 5 for any other character outside the base64 alphabet or a malformed length.
#include <QByteArray>
#include <QString>

namespace platform {
struct ChosenFileRefusal;
}

namespace tavSignature {

// The cap of ReadBytes where the caller names none.
inline constexpr qint64 kReadBytesMost = qint64(256) << 20;

QByteArray ReadBytes(const QString& path, qint64 most = kReadBytesMost);
// Raises the error of a chosen file that was refused (see ReadBytes); most is the cap it had.
[[noreturn]] void RaiseUnreadable(const QString& path, const platform::ChosenFileRefusal& why, qint64 most);
void SaveBytes(const QString& path, const QByteArray& bytes);
QString ReadTextUTF8(const QString& path);
void SaveTextUTF8(const QString& path, const QString& text);
void SaveText(const QString& path, const QString& text);
QString EncodeBase64(const QByteArray& bytes);
QByteArray DecodeBase64(const QString& text);
// The path of a file's detached signature: the path + ".sig".
QString SigFileName(const QString& path);

}  // namespace tavSignature
