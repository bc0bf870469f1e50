#include "common/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include "common/error.h"
#include "platform/atomic_file.h"
#include "platform/chosen_file.h"
#include "platform/codec.h"

namespace tavSignature {

namespace {

void fileBytesWrite(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (!platform::writeFileAtomically(path, bytes, platform::NewFileMode::Shared, &reason))
        Servis::Raise(Err::PathAccess, reason);
}

}  // namespace

void RaiseUnreadable(const QString& path, const platform::ChosenFileRefusal& why, qint64 most) {
    using R = platform::ChosenFileRefusal;
    if ((why.kind == R::Open && (why.error == ENOENT || why.error == ENOTDIR)) || QFileInfo(path).isDir())
        Servis::Raise(Err::FileNotFound);
    if (why.kind == R::Open) Servis::Raise(Err::PermissionDenied);
    Servis::Raise(Err::PathAccess, QStringLiteral("Файл «%1» не прочитан: %2")
                                       .arg(QDir::toNativeSeparators(path), platform::ChosenFileText(why, most)));
}

QByteArray ReadBytes(const QString& path, qint64 most) {
    platform::ChosenFileRefusal why;
    QByteArray bytes = platform::ReadChosenFile(path, most, why);
    if (why) RaiseUnreadable(path, why, most);
    return bytes;
}

void SaveBytes(const QString& path, const QByteArray& bytes) { fileBytesWrite(path, bytes); }

QString ReadTextUTF8(const QString& path) {
    QByteArray bytes = ReadBytes(path);
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

void SaveTextUTF8(const QString& path, const QString& text) {
    fileBytesWrite(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

void SaveText(const QString& path, const QString& text) {
    QByteArray bytes = platform::toCp1251(text);
    bytes += "\r\n";
    fileBytesWrite(path, bytes);
}

QString EncodeBase64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

QByteArray DecodeBase64(const QString& text) {
    QByteArray clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\r' || u == '\n') continue;
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
                        u == '/' || u == '=';
        if (!ok) Servis::Raise(Err::InvalidCall, QStringLiteral("Недопустимый символ в тексте base64"));
        clean.append(char(u));
    }
    // Unpadded text is refused too: what we and our peers encode is always padded.
    auto result = QByteArray::fromBase64Encoding(clean, QByteArray::AbortOnBase64DecodingErrors);
    if (!result || clean.size() % 4 != 0) Servis::Raise(Err::InvalidCall, QStringLiteral("Текст не является base64"));
    return result.decoded;
}

QString SigFileName(const QString& path) { return path + QStringLiteral(".sig"); }

}  // namespace tavSignature
