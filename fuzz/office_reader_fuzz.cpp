// libFuzzer target of the spreadsheet readers: any bytes, taken as a package (.ods, .ots) or a flat
// document (.fods) by their first bytes. Each must be read or refused with AppError, never crash,
// hang or leak; what is read must write and read back.

#include <QByteArray>

#include <cstdlib>

#include "platform/error.h"
#include "reports/office/workbook.h"
#include "silent_ui.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartSilently(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    office::ReadLimits limits;
    limits.maxBytes = 16 << 20;
    std::unique_ptr<office::Workbook> book;
    try {
        book = office::readWorkbookBytes(bytes, QStringLiteral("fuzz"), limits);
    } catch (const AppError&) {
        return 0;
    }
    const QByteArray written = office::writeOds(*book);
    try {
        const auto again = office::readWorkbookBytes(written, QStringLiteral("written"));
        if (again->sheetCount() != book->sheetCount()) std::abort();
    } catch (const AppError&) {
        std::abort();  // what the program writes it must read
    }
    return 0;
}
