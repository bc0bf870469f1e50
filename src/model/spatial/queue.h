#pragma once
// A small priority queue: items kept in descending order of priority, the item of the lowest
// priority last; it leaves first. Among equal priorities the item enqueued last leaves first.
// Positions count from 1.

#include <QList>
#include <QtGlobal>
#include <optional>

template <class T>
class Queue {
public:
    qsizetype Count() const { return m_items.size(); }
    bool IsEmpty() const { return Count() <= 0; }
    void Enqueue(T Item, double Prior) {
        // The walk from the lowest priority up stops at the first priority not below Prior.
        qsizetype k = m_items.size();
        while (k >= 1 && Prior > m_prior[k - 1]) --k;
        m_items.insert(k, std::move(Item));
        m_prior.insert(k, Prior);
    }
    std::optional<T> Dequeue() {
        if (IsEmpty()) return std::nullopt;
        m_prior.removeLast();
        return m_items.takeLast();
    }
    std::optional<double> Peek() const {
        if (IsEmpty()) return std::nullopt;
        return m_prior.last();
    }
    void Clear() {
        m_items.clear();
        m_prior.clear();
    }
    // Item i counted from the highest priority.
    std::optional<T> GetItem(qsizetype i) const {
        if (i < 1 || i > Count()) return std::nullopt;
        return m_items[i - 1];
    }
    // Item i counted from the lowest priority.
    std::optional<T> GetItemReverse(qsizetype i) const { return GetItem(Count() - i + 1); }

private:
    QList<T> m_items;
    QList<double> m_prior;
};
