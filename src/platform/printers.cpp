#include "platform/printers.h"

namespace platform {

namespace {
CurrentPrinter& record() {
    static CurrentPrinter p;
    return p;
}
}  // namespace

CurrentPrinter& printer() { return record(); }

void ResetPrinter() { record() = CurrentPrinter{}; }

}  // namespace platform
