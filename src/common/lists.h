#pragma once
// Lists kept as texts and worked on as collections and tables; keyed lookups that never raise.

#include <QString>
#include <QStringList>
#include <memory>

#include "common/array2d.h"
#include "common/collection.h"

namespace Servis {

// Rows split at rowDelimiter, cells at columnDelimiter; the column count is row 0's.
// An empty text gives an undimensioned table. Raises 9 when a row long enough to be read
// has fewer cells than row 0.
Array2D StringToArray2D(const QString& text, const QString& rowDelimiter, const QString& columnDelimiter);
bool IsArrayDim(const Array2D& array);
bool IsArrayItem2(const Array2D& array, qsizetype i, qsizetype j);

OrderedCollection<QString> StringToColl(const QString& text, const QString& delimiter);
// One entry per row: the row's field number column (0-based; raises 9 when a row lacks it).
OrderedCollection<QString> StringToColl2D(const QString& text, const QString& rowDelimiter,
                                          const QString& columnDelimiter, int column);
// One entry per row: all the row's fields (the column -1 form).
OrderedCollection<QStringList> StringToColl2DRows(const QString& text, const QString& rowDelimiter,
                                                  const QString& columnDelimiter);

QString CollToString(const OrderedCollection<QString>& collection, const QString& delimiter,
                     bool leadingDelimiter = false);

// The Save texts of record objects joined like CollToString without the leading delimiter.
template <class T>
QString CollSaveToString(const OrderedCollection<std::shared_ptr<T>>& collection, const QString& delimiter) {
    OrderedCollection<QString> texts;
    for (const auto& item : collection) texts.Add(item ? item->Save() : QString());
    return CollToString(texts, delimiter, false);
}

template <class T>
OrderedCollection<T> CopyColl(const OrderedCollection<T>& collection) {
    OrderedCollection<T> copy;
    for (const T& item : collection) copy.Add(item);
    return copy;
}

OrderedCollection<QString> ArrayToColl(const QStringList& array);
// Column 0 of every row.
OrderedCollection<QString> ArrayToColl(const Array2D& table);

// target(i) = source(sourceIndex >= 0 ? sourceIndex : i) for every i (index -1) or i == index;
// raises 9 when an index falls outside the target.
void CopyArrayItems(const QStringList& source, QStringList& target, int index, int sourceIndex);
void CopyArray(const QList<quint8>& source, QList<quint8>& target);

// Keyed lookups over collections of objects: they never raise.
template <class T>
std::shared_ptr<T> GetItemByKey(const OrderedCollection<std::shared_ptr<T>>& collection, const QString& key) {
    const std::shared_ptr<T>* p = collection.Find(key);
    return p ? *p : nullptr;
}
template <class T>
bool KeyExists(const OrderedCollection<std::shared_ptr<T>>& collection, const QString& key) {
    const std::shared_ptr<T>* p = collection.Find(key);
    return p && *p;
}
// A collection of texts holds no objects: no key "exists" in the object sense.
inline bool KeyExists(const OrderedCollection<QString>&, const QString&) { return false; }
template <class T>
bool AddObjectIfNew(OrderedCollection<std::shared_ptr<T>>& collection, const QString& key, std::shared_ptr<T> object) {
    if (key.isEmpty() || collection.Exists(key)) return false;
    collection.Add(std::move(object), key);
    return true;
}
template <class T>
bool IsNothing(const std::shared_ptr<T>& object) {
    return !object;
}

bool GetStringByKey(const OrderedCollection<QString>& collection, const QString& key, QString& text);
bool GetOrAddString(OrderedCollection<QString>& collection, const QString& key, QString& value);
qsizetype IndexInCollection(const QString& text, const OrderedCollection<QString>& collection);

// Replaces the collection by one with the same items, each under the key of its Name.
// Two items with one name raise 457 and leave the collection as it was.
template <class T>
void RekeyByName(OrderedCollection<std::shared_ptr<T>>& collection) {
    OrderedCollection<std::shared_ptr<T>> next;
    for (const auto& item : collection) next.Add(item, item->Name);
    collection = std::move(next);
}

}  // namespace Servis
