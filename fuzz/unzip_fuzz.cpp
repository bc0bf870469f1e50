// libFuzzer target of the unpacker: any bytes, taken as an archive. Each must be unpacked or
// refused with a reason, never crash, hang, leak or write outside the folder it was given.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "common/zip.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("input.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QDir().mkdir(dir.filePath(QStringLiteral("out")));
    QString folder = dir.filePath(QStringLiteral("out"));
    tavZIP::UnzipLimits limits;
    limits.maxBytes = 16 << 20;
    limits.maxEntries = 1000;
    const QString reason = tavZIP::UnZip(archive, folder, limits);
    // Nothing may land beside the folder; a refusal leaves it empty.
    const QStringList top = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (top != QStringList{QStringLiteral("input.zip"), QStringLiteral("out")}) std::abort();
    if (!reason.isEmpty() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) std::abort();
    return 0;
}
