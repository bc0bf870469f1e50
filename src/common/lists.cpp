#include "common/lists.h"

#include <QVarLengthArray>

namespace Servis {

Array2D StringToArray2D(const QString& text, const QString& rowDelimiter, const QString& columnDelimiter) {
    if (text.isEmpty()) return Array2D();
    const QStringList rows = text.split(rowDelimiter);
    const qsizetype c = rows[0].split(columnDelimiter).size() - 1;
    Array2D a(rows.size(), c + 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].size() < c) continue;
        const QStringList cells = rows[i].split(columnDelimiter);
        if (cells.size() < c + 1) Raise(Err::OutOfRange);
        for (qsizetype j = 0; j <= c; ++j) a(i, j) = cells[j];
    }
    return a;
}

bool IsArrayDim(const Array2D& array) { return array.IsDim(); }
bool IsArrayItem2(const Array2D& array, qsizetype i, qsizetype j) { return array.Has(i, j); }

OrderedCollection<QString> StringToColl(const QString& text, const QString& delimiter) {
    OrderedCollection<QString> c;
    if (text.isEmpty()) return c;
    for (const QString& part : text.split(delimiter)) c.Add(part);
    return c;
}

OrderedCollection<QString> StringToColl2D(const QString& text, const QString& rowDelimiter,
                                          const QString& columnDelimiter, int column) {
    OrderedCollection<QString> c;
    if (text.isEmpty()) return c;
    for (const QString& row : text.split(rowDelimiter)) {
        const QStringList cells = row.split(columnDelimiter);
        if (column < 0 || column >= cells.size()) Raise(Err::OutOfRange);
        c.Add(cells[column]);
    }
    return c;
}

OrderedCollection<QStringList> StringToColl2DRows(const QString& text, const QString& rowDelimiter,
                                                  const QString& columnDelimiter) {
    OrderedCollection<QStringList> c;
    if (text.isEmpty()) return c;
    if (rowDelimiter.isEmpty() || columnDelimiter.isEmpty()) {
        for (const QString& row : text.split(rowDelimiter)) c.Add(row.split(columnDelimiter));
        return c;
    }
    // What splitting the text and then each row gives, the fields cut straight from the text (a
    // neighbours' list runs to a thousand lines): no row is copied on the way.
    const auto find = [](QStringView in, qsizetype from, const QString& delimiter) {
        return delimiter.size() == 1 ? in.indexOf(delimiter.front(), from) : in.indexOf(delimiter, from);
    };
    const QStringView all(text);
    QVarLengthArray<qsizetype, 16> cuts;  // where a row's fields end but the last
    for (qsizetype from = 0;;) {
        const qsizetype end = find(all, from, rowDelimiter);
        const QStringView row = all.sliced(from, (end < 0 ? all.size() : end) - from);
        cuts.clear();
        for (qsizetype at = 0, next; (next = find(row, at, columnDelimiter)) >= 0; at = next + columnDelimiter.size()) cuts.append(next);
        QStringList fields;
        fields.reserve(cuts.size() + 1);
        qsizetype at = 0;
        for (const qsizetype cut : cuts) {
            fields.append(row.sliced(at, cut - at).toString());
            at = cut + columnDelimiter.size();
        }
        fields.append(row.sliced(at).toString());
        c.Add(std::move(fields));
        if (end < 0) break;
        from = end + rowDelimiter.size();
    }
    return c;
}

QString CollToString(const OrderedCollection<QString>& collection, const QString& delimiter, bool leadingDelimiter) {
    QString out;
    if (leadingDelimiter && !collection.isEmpty()) out = delimiter;
    for (const QString& item : collection) {
        if (!out.isEmpty()) out += delimiter;
        out += item;
    }
    return out;
}

OrderedCollection<QString> ArrayToColl(const QStringList& array) {
    OrderedCollection<QString> c;
    for (const QString& s : array) c.Add(s);
    return c;
}

OrderedCollection<QString> ArrayToColl(const Array2D& table) {
    OrderedCollection<QString> c;
    for (qsizetype i = 0; i < table.Rows(); ++i) c.Add(table.At(i, 0));
    return c;
}

void CopyArrayItems(const QStringList& source, QStringList& target, int index, int sourceIndex) {
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (index != -1 && i != index) continue;
        if (i >= target.size()) Raise(Err::OutOfRange);
        qsizetype from = sourceIndex >= 0 ? sourceIndex : i;
        if (from >= source.size()) Raise(Err::OutOfRange);
        target[i] = source[from];
    }
}

void CopyArray(const QList<quint8>& source, QList<quint8>& target) {
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (i >= target.size()) Raise(Err::OutOfRange);
        target[i] = source[i];
    }
}

bool GetStringByKey(const OrderedCollection<QString>& collection, const QString& key, QString& text) {
    const QString* p = collection.Find(key);
    if (!p) return false;
    text = *p;
    return true;
}

bool GetOrAddString(OrderedCollection<QString>& collection, const QString& key, QString& value) {
    try {
        if (const QString* p = collection.Find(key)) {
            value = *p;
            return false;
        }
        if (key.isEmpty()) return false;
        collection.Add(value.isEmpty() ? key : value, key);
        return true;
    } catch (const AppError&) {
        return false;
    }
}

qsizetype IndexInCollection(const QString& text, const OrderedCollection<QString>& collection) {
    qsizetype i = 0;
    for (const QString& item : collection) {
        ++i;
        if (item == text) return i;
    }
    return 0;
}

}  // namespace Servis
