// libFuzzer target of the classifier files' reader: the bytes read as a dBASE table through
// shapelib's memory hooks, every field of every record decoded. A damaged table must be refused
// with AppError, never crash, hang or read past the bytes.

#include <QByteArray>
#include <QCoreApplication>

#include "kladr/dbf.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const Kladr::DbfTable t =
            Kladr::DbfTable::OpenBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz.dbf"));
        const int fields[] = {t.FindField("CODE"), t.FindField("NAME"), t.FindField("SOCR"), t.FindField("OCATD"), t.FindField("INDEX")};
        for (int r = 0; r < t.RecordCount() && r < 10000; ++r) {
            if (t.IsDeleted(r)) continue;
            for (int f : fields)
                if (f >= 0) (void)t.Text(r, f);
        }
    } catch (const AppError&) {
    }
    return 0;
}
