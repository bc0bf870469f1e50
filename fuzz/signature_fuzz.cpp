// libFuzzer target of the ".sig" reader of the signature check: any bytes, taken as the
// signature of a small file. Each must be refused with a message or accepted, never crash, hang
// or leak, and the signed file must stay as it was.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "registry/signature.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray content("<a>signed</a>\n");
    QTemporaryDir dir;
    const QString signedFile = dir.filePath(QStringLiteral("a.xml"));
    {
        QFile file(signedFile);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(content);
        QFile sig(signedFile + QStringLiteral(".sig"));
        if (!sig.open(QIODevice::WriteOnly)) return 0;
        sig.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    tavSignature::VerifyFile(signedFile + QStringLiteral(".sig"));
    QFile check(signedFile);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != content) std::abort();
    return 0;
}
