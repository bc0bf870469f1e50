#pragma once
// A named group: a text key and its members in order, optionally under keys of their own
// (1-based, keys without regard to letter case, as OrderedCollection). A group is a plain
// holder without logic; groups nest by being members of another group
// (tavCollection<tavCollection<T>>): the coordinate-system list groups zone parameter sets by
// region heading, the neighbour section of the registry documents groups neighbours by
// boundary stretch and cadastral number.

#include <QString>
#include <memory>

#include "common/collection.h"

template <class T>
struct tavCollection {
    QString Key;
    OrderedCollection<std::shared_ptr<T>> objCollection;
};
