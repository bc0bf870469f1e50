#include "common/collection.h"

#include <algorithm>

namespace {

// The form in which keys are compared (Servis::FoldKey), for the additions of many keys in a row
// (TryAdd): a key already in that form, as most names are (ASCII without capitals, small Cyrillic
// letters), is taken as it is without a pass through the Unicode tables; any other goes through
// FoldKey.
QString Fold(const QString& key) {
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const bool folded = u < 0x80 ? !(u >= u'A' && u <= u'Z') : (u >= 0x430 && u <= 0x45F);
        if (!folded) return Servis::FoldKey(key);
    }
    return key;
}

}  // namespace

qsizetype CollectionKeys::find(const QString& key) const {
    if (key.isEmpty() || keyCount_ == 0) return 0;
    if (dirty_) rebuild();
    auto it = index_.constFind(Servis::FoldKey(key));
    return it == index_.constEnd() ? 0 : it.value() + 1;
}

void CollectionKeys::insert(qsizetype pos, qsizetype size, const QString& key) {
    if (key.isEmpty() && pos == size) {
        // appended without a key (most additions): an empty key beside it once there are keys
        if (!keys_.isEmpty()) keys_.emplaceBack();
        return;
    }
    if (!key.isEmpty()) {
        if (find(key) != 0) Servis::Raise(Err::DuplicateKey);
        if (keys_.isEmpty()) keys_.resize(size);  // the first key: the others get empty ones
    }
    if (!key.isEmpty() || !keys_.isEmpty()) keys_.insert(pos, key);
    if (pos != size && !dirty_ && !keys_.isEmpty()) {
        // the keyed entries behind the new one move up: only those are touched, so inserting
        // near the end costs what lies behind, not the whole index
        for (qsizetype i = pos + 1; i < keys_.size(); ++i)
            if (!keys_[i].isEmpty()) index_[Servis::FoldKey(keys_[i])] = i;
    }
    if (!key.isEmpty()) {
        ++keyCount_;
        if (!dirty_) index_.insert(Servis::FoldKey(key), pos);
    }
}

bool CollectionKeys::append(qsizetype size, const QString& key) {
    if (dirty_) rebuild();
    // one look-up: the key is found, or its place made
    const qsizetype before = index_.size();
    qsizetype& at = index_[Fold(key)];
    if (index_.size() == before) return false;
    at = size;
    if (keys_.isEmpty()) keys_.resize(size);  // the first key: the others get empty ones
    keys_.append(key);
    ++keyCount_;
    return true;
}

void CollectionKeys::remove(qsizetype pos) {
    if (!keys_.isEmpty()) {
        if (!keys_[pos].isEmpty()) --keyCount_;
        keys_.removeAt(pos);
    }
    dirty_ = true;
    takenRuns_.clear();
}

void CollectionKeys::clear() {
    keys_.clear();
    index_.clear();
    takenRuns_.clear();
    keyCount_ = 0;
    dirty_ = false;
}

qint32 CollectionKeys::firstFreeNumber(const QString& prefix, qint32 from) const {
    if (keyCount_ == 0) return from;
    const QString folded = Servis::FoldKey(prefix);
    TakenRun& run = takenRuns_[folded];
    qint32 n = from;
    if (run.first <= n && n < run.end) n = run.end;
    while (find(prefix + QString::number(n)) != 0) ++n;
    // from … n - 1 are taken; joined to the remembered stretch when the two meet
    if (n == from) return n;
    if (run.first <= from && from <= run.end && run.end > run.first) run.end = std::max(run.end, n);
    else run = {from, n};
    return n;
}

void CollectionKeys::rebuild() const {
    index_.clear();
    for (qsizetype i = 0; i < keys_.size(); ++i)
        if (!keys_[i].isEmpty()) index_.insert(Servis::FoldKey(keys_[i]), i);
    dirty_ = false;
}
