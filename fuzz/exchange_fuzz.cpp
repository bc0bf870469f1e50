// libFuzzer target of the coordinate file readers: the first byte chooses the reader (point
// catalogue, GeoMetr table, contour description file over a small catalogue, FOD-1.1 text, ARGO
// drawing), the rest is the file. A reader must read or refuse with AppError, never crash, hang
// or grow without bound.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/argo_zem.h"
#include "exchange/catalogue.h"
#include "exchange/exchange_text.h"
#include "exchange/fod.h"
#include "platform/error.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const QString text = Exchange::DecodeText(bytes);
    const QStringList lines = Exchange::SplitLines(text);
    try {
        switch (data[0] % 5) {
            case 0: Exchange::ReadKatTop(lines, QStringLiteral("f.kat")); break;
            case 1: Exchange::ReadGeoMetr(lines.join(u'\r') + u'\r', QStringLiteral("f.txt")); break;
            case 2: {
                const auto catalogue = Exchange::ReadKatTop(
                    {QStringLiteral("1         100 1 2 0"), QStringLiteral("2         100 3 4 0 /TS:\"Р-2\" /K:")}, QStringLiteral("f.top"));
                Exchange::ReadAbr(lines, catalogue);
                break;
            }
            case 3: {
                tavFOD fod(QStringLiteral("f.fo3"));
                fod.TextImport(lines.join(u'\r') + u'\r');
                break;
            }
            default: {
                static QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("f.zem"));
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly)) return 0;
                f.write(bytes);
                f.close();
                tavArgoZem zem;
                zem.Import(path);
                break;
            }
        }
    } catch (const AppError&) {
        // A refusal is a valid outcome.
    }
    return 0;
}
