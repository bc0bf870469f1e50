#include "common/dictionaries.h"

#include <memory>

namespace tavXSD {
namespace {
std::unique_ptr<Dictionaries> g_dicts;
}

Dictionaries& dicts() {
    if (!g_dicts) g_dicts = std::make_unique<Dictionaries>();
    return *g_dicts;
}

void ResetDictionaries() { g_dicts = std::make_unique<Dictionaries>(); }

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
