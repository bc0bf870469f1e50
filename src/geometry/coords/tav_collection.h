#pragma once
// A keyed group: a title and its items in order.

#include <QString>
#include <memory>

#include "common/collection.h"

template <class T>
struct tavCollection {
    QString Key;
    OrderedCollection<std::shared_ptr<T>> objCollection;
};
