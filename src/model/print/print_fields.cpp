#include "model/print/print_fields.h"

#include "common/error.h"
#include "common/numbers.h"

namespace PrintFields {

namespace {

template <class T, class F>
void Read(const QStringList& f, qsizetype i, T& value, F convert) {
    if (i >= f.size()) return;
    try {
        value = convert(f[i]);
    } catch (const AppError&) {
        // keeps its value
    }
}

}  // namespace

void ReadFlag(const QStringList& f, qsizetype i, bool& value) {
    Read(f, i, value, [](const QString& t) { return Servis::ToBool(t); });
}
void ReadByte(const QStringList& f, qsizetype i, quint8& value) { Read(f, i, value, [](const QString& t) { return Servis::ToByte(t); }); }
void ReadInt16(const QStringList& f, qsizetype i, qint16& value) { Read(f, i, value, [](const QString& t) { return Servis::ToInt16(t); }); }
void ReadLong(const QStringList& f, qsizetype i, qint32& value) { Read(f, i, value, [](const QString& t) { return Servis::ToInt32(t); }); }
void ReadDouble(const QStringList& f, qsizetype i, double& value) {
    Read(f, i, value, [](const QString& t) { return Servis::StrToDbl(t.trimmed()); });
}

QString NumberText(double value) {
    char out[Servis::kNumTextChars];
    int sepAt = -1;
    const int n = Servis::NumTextChars(value, out, sepAt);
    if (sepAt >= 0) out[sepAt] = ',';
    return QString::fromLatin1(out, n);
}

}  // namespace PrintFields
