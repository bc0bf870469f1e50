#pragma once
// The program's ordered collection: items 1..Count in insertion order, each optionally
// stored under a text key. Keys compare without regard to letter case (Cyrillic too).
// Adding a second item under a present key raises 457, an index outside 1..Count raises 9,
// a missing key raises 5.

#include <QList>
#include <QString>
#include <unordered_map>
#include <utility>

#include "common/error.h"

namespace Servis {
// The form in which keys are compared.
inline QString FoldKey(const QString& key) { return key.toCaseFolded(); }
}  // namespace Servis

// The keys of an ordered collection, kept beside its items: positions are 0-based here. Compiled
// once in the library rather than once for every item type and every source using one.
//
// The keys themselves are the truth; the index by folded key is a cache, rebuilt when a removal
// left it stale. Memory run out is told as std::bad_alloc and leaves the keys as they were: the
// index is a standard container, whose growth throws where it fails (Qt's hash grows inside a
// function that may not throw, so a failure there would end the program), and a cache that could
// not be kept up to date is only marked stale.
class CollectionKeys {
public:
    // The 1-based position of the item under the key; 0 when absent.
    qsizetype find(const QString& key) const;
    // The key at the 0-based position (empty when it has none).
    QString key(qsizetype pos) const { return keys_.isEmpty() ? QString() : keys_[pos]; }
    // Records a key for an item about to be inserted at pos into a list of size items (an empty
    // key for none); raises 457 for a key already present, before anything changes.
    void insert(qsizetype pos, qsizetype size, const QString& key);
    // Records the key of an item about to be appended to a list of size items, unless the key is
    // present: false then, and nothing changes. One folding and one look-up for both.
    bool append(qsizetype size, const QString& key);
    void reserve(qsizetype n) {
        keys_.reserve(n);
        index_.reserve(std::size_t(n));
    }
    // Forgets the key of the item at pos, which is being removed.
    void remove(qsizetype pos);
    // Puts the item at pos of a list of size items under another key (empty: none), in place and
    // without a walk over the others; raises 457, with nothing changed, for a key another item has.
    void rekey(qsizetype pos, qsizetype size, const QString& key);
    void clear();
    // The lowest n >= from for which prefix + n is not a key. The stretch of numbers last found
    // taken under a prefix is remembered until a key is removed (adding keys only takes more), so
    // numbering many new items in a row costs a look-up or two each, not a walk from the first.
    qint32 firstFreeNumber(const QString& prefix, qint32 from) const;

private:
    void rebuild() const;
    struct TakenRun {
        qint32 first = 0;  // prefix + first … prefix + (end - 1) are all keys
        qint32 end = 0;
    };

    // Parallel to the items once an item has had a key; empty before (most lists have no keys).
    QList<QString> keys_;
    qsizetype keyCount_ = 0;
    mutable std::unordered_map<QString, qsizetype> index_;
    mutable bool dirty_ = false;
    mutable std::unordered_map<QString, TakenRun> takenRuns_;  // by folded prefix
};

template <class T>
class OrderedCollection {
public:
    using value_type = T;
    using iterator = typename QList<T>::iterator;
    using const_iterator = typename QList<T>::const_iterator;

    OrderedCollection() = default;
    OrderedCollection(std::initializer_list<T> items) {
        for (const T& t : items) Add(t);
    }

    qsizetype Count() const { return values_.size(); }
    bool isEmpty() const { return values_.isEmpty(); }

    // Appends the item; an empty key stores it without a key.
    void Add(T item, const QString& key = QString()) { insertAt(values_.size(), std::move(item), key); }
    // Appends the item under a key not yet present; false, with nothing added, when the key is
    // present or empty.
    bool TryAdd(T item, const QString& key) {
        if (key.isEmpty() || !keys_.append(values_.size(), key)) return false;
        try {
            values_.append(std::move(item));
        } catch (...) {
            keys_.remove(values_.size());  // memory run out: the key goes with the item
            throw;
        }
        return true;
    }
    // Room for n items in all, so that adding many in a row does not grow the list step by step.
    void Reserve(qsizetype n) {
        values_.reserve(n);
        keys_.reserve(n);
    }
    // Inserts the item before / after the 1-based position.
    void AddBefore(T item, qsizetype before, const QString& key = QString()) {
        checkIndex(before);
        insertAt(before - 1, std::move(item), key);
    }
    void AddAfter(T item, qsizetype after, const QString& key = QString()) {
        checkIndex(after);
        insertAt(after, std::move(item), key);
    }

    T& Item(qsizetype index) {
        checkIndex(index);
        return values_[index - 1];
    }
    const T& Item(qsizetype index) const {
        checkIndex(index);
        return values_[index - 1];
    }
    T& Item(const QString& key) {
        qsizetype i = IndexOfKey(key);
        if (i == 0) Servis::Raise(Err::InvalidCall);
        return values_[i - 1];
    }
    const T& Item(const QString& key) const {
        qsizetype i = IndexOfKey(key);
        if (i == 0) Servis::Raise(Err::InvalidCall);
        return values_[i - 1];
    }
    T& operator()(qsizetype index) { return Item(index); }
    const T& operator()(qsizetype index) const { return Item(index); }
    T& operator()(const QString& key) { return Item(key); }
    const T& operator()(const QString& key) const { return Item(key); }

    bool Exists(const QString& key) const { return IndexOfKey(key) != 0; }
    // The item under the key, or nullptr; never raises.
    T* Find(const QString& key) {
        qsizetype i = IndexOfKey(key);
        return i ? &values_[i - 1] : nullptr;
    }
    const T* Find(const QString& key) const {
        qsizetype i = IndexOfKey(key);
        return i ? &values_[i - 1] : nullptr;
    }
    // The 1-based position of the item under the key; 0 when absent.
    qsizetype IndexOfKey(const QString& key) const { return keys_.find(key); }
    // The key of the item at the 1-based position (empty when it has none).
    QString Key(qsizetype index) const {
        checkIndex(index);
        return keys_.key(index - 1);
    }

    void Remove(qsizetype index) {
        checkIndex(index);
        keys_.remove(index - 1);
        values_.removeAt(index - 1);
    }
    void Remove(const QString& key) {
        qsizetype i = IndexOfKey(key);
        if (i == 0) Servis::Raise(Err::InvalidCall);
        Remove(i);
    }
    // Puts the item at the 1-based position under another key (empty: none), at its place: a
    // renamed item follows its name at the cost of its own key. A key another item has raises 457
    // and changes nothing.
    void Rekey(qsizetype index, const QString& key) {
        checkIndex(index);
        keys_.rekey(index - 1, values_.size(), key);
    }
    void Clear() {
        values_.clear();
        keys_.clear();
    }
    // The lowest n >= from for which prefix + n (compared as keys are) is no key of the collection.
    qint32 FirstFreeNumber(const QString& prefix, qint32 from) const { return keys_.firstFreeNumber(prefix, from); }

    iterator begin() { return values_.begin(); }
    iterator end() { return values_.end(); }
    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }

    // The items as a plain list, in order.
    const QList<T>& values() const { return values_; }

private:
    void checkIndex(qsizetype index) const {
        if (index < 1 || index > values_.size()) Servis::Raise(Err::OutOfRange);
    }
    // The key first (a key present raises before anything changes), then the item; memory run out
    // for the item takes the key back.
    void insertAt(qsizetype pos, T item, const QString& key) {
        keys_.insert(pos, values_.size(), key);
        try {
            values_.insert(pos, std::move(item));
        } catch (...) {
            keys_.remove(pos);
            throw;
        }
    }

    QList<T> values_;
    CollectionKeys keys_;
};
