#include "model/model_support.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"

namespace model_detail {

void RaiseBadValue() { Servis::Raise(Err::TypeMismatch, QStringLiteral("Некорректное значение")); }

double CellNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    double v = 0;
    if (!Servis::TryStrToDbl(t, v) || !std::isfinite(v)) RaiseBadValue();
    return v;
}

bool CellFlag(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    try {
        return Servis::ToBool(t);
    } catch (const AppError&) {
        RaiseBadValue();
    }
}

QStringList SplitRecordLines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

void RaiseRecordError(const QString& what, const QString& tag, qsizetype lineIndex, int number,
                      const QString& description) {
    QString where = what + QStringLiteral(": ");
    if (!tag.isEmpty()) where += QStringLiteral("тег ") + tag + QStringLiteral(", ");
    where += QStringLiteral("строка ") + QString::number(lineIndex + 1) + QStringLiteral(": ");
    const QString cause = description.isEmpty() ? Servis::ErrorDescription(number) : description;
    Servis::Raise(number, where + cause);
}

qsizetype RecordCount(const QStringList& lines, qsizetype index, const QString& what) {
    if (index < 0 || index >= lines.size())
        RaiseRecordError(what, QString(), index, Err::OutOfRange, QStringLiteral("нет строки с числом строк записи"));
    bool ok = false;
    const qlonglong c = lines[index].trimmed().toLongLong(&ok);
    if (!ok) RaiseRecordError(what, QString(), index, Err::TypeMismatch, QStringLiteral("число строк не является числом"));
    if (c < 0) RaiseRecordError(what, QString(), index, Err::Overflow, QStringLiteral("отрицательное число строк"));
    if (c > lines.size()) RaiseRecordError(what, QString(), index, Err::OutOfRange, QStringLiteral("число строк больше, чем строк в тексте"));
    return static_cast<qsizetype>(c);
}

qsizetype RecordCount(Servis::LineCursor& lines, const QString& what) {
    const qsizetype index = lines.Index();
    if (index < 0 || index >= lines.Count())
        RaiseRecordError(what, QString(), index, Err::OutOfRange, QStringLiteral("нет строки с числом строк записи"));
    qint64 c = 0;
    if (!lines.Next().WholeNumber(c))
        RaiseRecordError(what, QString(), index, Err::TypeMismatch, QStringLiteral("число строк не является числом"));
    if (c < 0) RaiseRecordError(what, QString(), index, Err::Overflow, QStringLiteral("отрицательное число строк"));
    if (c > lines.Count()) RaiseRecordError(what, QString(), index, Err::OutOfRange, QStringLiteral("число строк больше, чем строк в тексте"));
    return static_cast<qsizetype>(c);
}

Servis::LineCursor ListCursor(const QStringList& lines, qsizetype first, qsizetype last, QByteArray& bytes) {
    bytes.clear();
    for (qsizetype i = qMax<qsizetype>(first, 0); i <= last && i < lines.size(); ++i) {
        bytes += lines[i].toUtf8();
        bytes += "\r\n";
    }
    return Servis::LineCursor(bytes, Servis::LineCodec::Utf8, first, lines.size());
}

}  // namespace model_detail
