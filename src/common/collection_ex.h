#pragma once
// The keyed collection with key listing: an OrderedCollection (items 1..Count, optional keys that
// compare without regard to letter case) with what a plain collection lacks: the key at a
// position, the lists of all keys and all values from a chosen lower bound, and a plain copy.
// Positions are reached at once (the items are an array), so no cursor is kept.
//
// Errors: a position outside 1..Count raises 9; a missing key raises 5 (Exists answers false); a
// duplicate key raises 457 and adds nothing; before or after naming no entry raise as the plain
// collection does. RemoveByIndex removes through the entry's key, so an entry without key raises 5
// and stays.

#include <QList>
#include <QString>
#include <utility>

#include "common/collection.h"

// A list indexed from a lower bound (the listings of CollectionEx); an index outside raises 9.
template <class T>
class BoundedArray {
public:
    BoundedArray(qsizetype lower, QList<T> items) : lower_(lower), items_(std::move(items)) {}
    qsizetype LBound() const { return lower_; }
    // LBound - 1 for an array without elements.
    qsizetype UBound() const { return lower_ + items_.size() - 1; }
    qsizetype size() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const T& operator[](qsizetype index) const {
        if (index < lower_ || index > UBound()) Servis::Raise(Err::OutOfRange);
        return items_[index - lower_];
    }
    const QList<T>& items() const { return items_; }

private:
    qsizetype lower_;
    QList<T> items_;
};

// Where Add puts an item: nowhere given (the end), a 1-based position, or an entry's key.
struct CollectionPlace {
    CollectionPlace() = default;
    CollectionPlace(qsizetype position) : given(true), index(position) {}
    CollectionPlace(int position) : given(true), index(position) {}
    CollectionPlace(const QString& entryKey) : given(true), byKey(true), key(entryKey) {}
    bool given = false;
    bool byKey = false;
    qsizetype index = 0;
    QString key;
};

template <class T>
class CollectionEx {
public:
    using const_iterator = typename OrderedCollection<T>::const_iterator;
    using iterator = typename OrderedCollection<T>::iterator;

    void RemoveAll() { items_.Clear(); }
    qsizetype Count() const { return items_.Count(); }

    // At the end, or before / after the entry named by a position or a key; on an empty collection
    // before and after are ignored. Both given raises 5.
    void Add(T item, const QString& key = QString(), const CollectionPlace& before = {},
             const CollectionPlace& after = {}) {
        if (before.given && after.given) Servis::Raise(Err::InvalidCall);
        if (items_.isEmpty() || (!before.given && !after.given)) {
            items_.Add(std::move(item), key);
        } else if (before.given) {
            items_.AddBefore(std::move(item), Position(before), key);
        } else {
            items_.AddAfter(std::move(item), Position(after), key);
        }
    }
    void RemoveByKey(const QString& key) { items_.Remove(key); }
    void RemoveByIndex(qsizetype index) {
        const QString key = KeyByIndex(index);
        if (key.isEmpty()) Servis::Raise(Err::InvalidCall);
        items_.Remove(key);
    }
    bool Exists(const QString& key) const { return !key.isEmpty() && items_.Exists(key); }

    const T& Item(const QString& key) const { return items_.Item(key); }
    const T& Item(qsizetype index) const { return items_.Item(index); }
    const T& ItemByKey(const QString& key) const { return items_.Item(key); }
    const T& ItemByIndex(qsizetype index) const { return items_.Item(index); }
    // The last entry (the streaming reader reads it after each addition); raises 9 when empty.
    const T& Last() const { return items_.Item(items_.Count()); }
    // Empty for an entry without key.
    QString KeyByIndex(qsizetype index) const { return items_.Key(index); }

    BoundedArray<QString> GetKeys(qsizetype lower) const {
        QList<QString> keys;
        keys.reserve(items_.Count());
        for (qsizetype i = 1; i <= items_.Count(); ++i) keys << items_.Key(i);
        return {lower, std::move(keys)};
    }
    BoundedArray<T> GetValues(qsizetype lower) const { return {lower, items_.values()}; }
    // A plain collection of the values in order, without keys (the lower bound has no effect).
    OrderedCollection<T> GetCollection(qsizetype = 1) const {
        OrderedCollection<T> plain;
        for (const T& t : items_) plain.Add(t);
        return plain;
    }

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    qsizetype Position(const CollectionPlace& place) const {
        if (!place.byKey) return place.index;
        const qsizetype i = items_.IndexOfKey(place.key);
        if (i == 0) Servis::Raise(Err::InvalidCall);
        return i;
    }

    OrderedCollection<T> items_;
};
