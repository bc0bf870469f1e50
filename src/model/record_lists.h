#pragma once
// Record lists kept as texts: the records of one class joined by a separator, read back into a
// collection of objects. A line that is empty, blank or exactly "-" stands for no record and is
// skipped; a line that cannot be read raises to the caller.

#include <QString>
#include <memory>

#include "common/collection.h"

class tavPribor;

namespace Servis {

// The measuring instruments of a list text (tavPribor records joined by CR), in list order.
OrderedCollection<std::shared_ptr<tavPribor>> GetPriborColl(const QString& text);

}  // namespace Servis
