#pragma once
// A started preview document at 96 dpi on the built-in printer, and a recorder of what it tells
// its host.

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "platform/printers.h"
#include "print/preview/document.h"

namespace preview_test {

inline std::unique_ptr<PrintPreviewDocument> StartedDocument() {
    platform::ResetPrinter();
    auto doc = std::make_unique<PrintPreviewDocument>(96);
    doc->Initialize();
    return doc;
}

// Every key told, in order.
struct Told {
    QStringList keys;
    explicit Told(PrintPreviewDocument& doc) {
        QObject::connect(&doc, &PrintPreviewDocument::PropertyChanged, [this](const QString& k) { keys << k; });
    }
};

}  // namespace preview_test
