#include "exchange/exchange_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "common/error.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/ui.h"

namespace Exchange {

QString DecodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    bool nonAscii = false;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            nonAscii = true;
            break;
        }
    if (nonAscii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError()) return text;
    }
    return platform::fromCp1251(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines << text.mid(start);
    return lines;
}

QString ReadTextFile(const QString& path, QStringList* lines) {
    if (lines) lines->clear();
    QFile file(path);
    const QFileInfo info(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!info.absoluteDir().exists())
            platform::MsgBox(QStringLiteral("Возможно, каталог содержащий выбранный файл удален, или перемещен"),
                             platform::vbCritical, QStringLiteral("Дирректория отсутствует"));
        else if (!info.exists())
            platform::MsgBox(QStringLiteral("Возможно, выбранный файл удален, или перемещен"), platform::vbCritical,
                             QStringLiteral("Файл отсутствует"));
        else
            platform::MsgBox(Servis::ErrorText(Err::PermissionDenied, file.errorString()));
        return QString();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        platform::MsgBox(Servis::ErrorText(Err::PathAccess, file.errorString()));
        return QString();
    }
    const QStringList all = SplitLines(DecodeText(bytes));
    if (lines) *lines = all;
    if (all.isEmpty()) return QString();
    return all.join(u'\r') + u'\r';
}

void WriteText(const QString& path, const QString& text) {
    QString reason;
    if (!platform::writeFileAtomically(path, platform::toCp1251(text), platform::NewFileMode::Shared, &reason))
        Servis::Raise(Err::PathAccess, reason);
}

}  // namespace Exchange
