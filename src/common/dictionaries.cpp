#include "common/dictionaries.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace tavXSD {
namespace {
std::unique_ptr<Dictionaries> g_dicts;

// The pending load: its finish is run under the lock; the flag is what every dicts() looks at.
std::mutex g_pendingLock;
std::function<Dictionaries()> g_finish;
std::atomic<bool> g_pending{false};
thread_local int t_startReaders = 0;

Dictionaries& Installed() {
    if (!g_dicts) g_dicts = std::make_unique<Dictionaries>();
    return *g_dicts;
}

void FinishPending() {
    const std::lock_guard<std::mutex> hold(g_pendingLock);
    if (!g_pending.load(std::memory_order_relaxed)) return;
    Dictionaries full = g_finish();
    g_finish = nullptr;
    Installed() = std::move(full);
    g_pending.store(false, std::memory_order_release);
}
}  // namespace

Dictionaries& dicts() {
    if (g_pending.load(std::memory_order_acquire) && t_startReaders == 0) FinishPending();
    return Installed();
}

void ResetDictionaries() {
    FinishPending();
    g_dicts = std::make_unique<Dictionaries>();
}

void SetPendingDictionaries(std::function<Dictionaries()> finish) {
    FinishPending();
    const std::lock_guard<std::mutex> hold(g_pendingLock);
    g_finish = std::move(finish);
    g_pending.store(true, std::memory_order_release);
}

bool DictionariesPending() { return g_pending.load(std::memory_order_acquire); }

StartTablesScope::StartTablesScope() { ++t_startReaders; }
StartTablesScope::~StartTablesScope() { --t_startReaders; }

QString CodeToText(const Array2D& table, const QString& code, qint32* rowIndex, bool* notFound,
                   bool returnCodeIfNotFound) {
    for (qsizetype i = 0; i < table.Rows(); ++i) {
        if (table.At(i, 1) == code) {
            if (rowIndex) *rowIndex = static_cast<qint32>(i);
            if (notFound) *notFound = false;
            return table.At(i, 0);
        }
    }
    if (rowIndex) *rowIndex = 0;
    if (notFound) *notFound = true;
    if (returnCodeIfNotFound) return code;
    return table.At(0, 0);
}

QString TextToCode(const Array2D& table, const QString& text, bool* notFound) {
    const QString wanted = text.toLower();
    for (qsizetype i = 0; i < table.Rows(); ++i) {
        if (table.At(i, 0).toLower() == wanted) {
            if (notFound) *notFound = false;
            return table.At(i, 1);
        }
    }
    if (notFound) *notFound = true;
    return table.At(0, 1);
}

}  // namespace tavXSD
