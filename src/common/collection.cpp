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
    const auto it = index_.find(Servis::FoldKey(key));
    return it == index_.end() ? 0 : it->second + 1;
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
    if (!key.isEmpty()) ++keyCount_;
    if (dirty_ || keys_.isEmpty()) return;
    try {
        // the keyed entries behind the new one move up: only those are touched, so inserting
        // near the end costs what lies behind, not the whole index
        if (pos != size)
            for (qsizetype i = pos + 1; i < keys_.size(); ++i)
                if (!keys_.at(i).isEmpty()) index_.insert_or_assign(Servis::FoldKey(keys_.at(i)), i);
        if (!key.isEmpty()) index_.emplace(Servis::FoldKey(key), pos);
    } catch (...) {
        dirty_ = true;  // rebuilt from the keys at the next look-up
    }
}

bool CollectionKeys::append(qsizetype size, const QString& key) {
    if (dirty_) rebuild();
    // one look-up: the key is found, or its place made
    const auto [at, added] = index_.try_emplace(Fold(key), size);
    if (!added) return false;
    try {
        if (keys_.isEmpty()) keys_.resize(size);  // the first key: the others get empty ones
        keys_.append(key);
    } catch (...) {
        index_.erase(at);
        throw;
    }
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

void CollectionKeys::rekey(qsizetype pos, qsizetype size, const QString& key) {
    const QString old = this->key(pos);
    if (old == key) return;
    if (!key.isEmpty()) {
        const qsizetype at = find(key);
        if (at != 0 && at != pos + 1) Servis::Raise(Err::DuplicateKey);
        if (keys_.isEmpty()) keys_.resize(size);  // the first key: the others get empty ones
    } else if (keys_.isEmpty()) {
        return;
    }
    keys_[pos] = key;
    keyCount_ += (key.isEmpty() ? 0 : 1) - (old.isEmpty() ? 0 : 1);
    // A key given up may lie in a stretch of taken numbers; a key taken only takes more.
    if (!old.isEmpty()) takenRuns_.clear();
    if (dirty_) return;
    try {
        if (!old.isEmpty()) index_.erase(Servis::FoldKey(old));
        if (!key.isEmpty()) index_.insert_or_assign(Servis::FoldKey(key), pos);
    } catch (...) {
        dirty_ = true;  // rebuilt from the keys at the next look-up
    }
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
    TakenRun& run = takenRuns_[Servis::FoldKey(prefix)];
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
    index_.reserve(std::size_t(keyCount_));
    for (qsizetype i = 0; i < keys_.size(); ++i)
        if (!keys_.at(i).isEmpty()) index_.emplace(Servis::FoldKey(keys_.at(i)), i);
    dirty_ = false;
}
