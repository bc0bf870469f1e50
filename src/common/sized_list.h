#pragma once
// Lists of a given length, made so that memory run out is told as std::bad_alloc, as every other
// allocation of the program tells it. Qt's sized constructors, QList(n) and QList(n, value), take
// no notice of an allocation that failed and write into nothing, which ends the program; a list
// that grows (reserve then resize, append) checks what it got and throws.

#include <QList>

namespace Servis {

template <class T>
QList<T> SizedList(qsizetype n, const T& value = T()) {
    QList<T> list;
    list.reserve(n);
    list.resize(n, value);
    return list;
}

}  // namespace Servis
