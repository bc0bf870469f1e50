#include "common/collection.h"

#include <algorithm>

qsizetype CollectionKeys::find(const QString& key) const {
    if (key.isEmpty() || keyCount_ == 0) return 0;
    if (dirty_) rebuild();
    auto it = index_.constFind(Servis::FoldKey(key));
    return it == index_.constEnd() ? 0 : it.value() + 1;
}

void CollectionKeys::insert(qsizetype pos, qsizetype size, const QString& key) {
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
    QString folded = Servis::FoldKey(key);
    if (keyCount_ > 0 && index_.contains(folded)) return false;
    if (keys_.isEmpty()) keys_.resize(size);  // the first key: the others get empty ones
    keys_.append(key);
    ++keyCount_;
    index_.insert(std::move(folded), size);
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
