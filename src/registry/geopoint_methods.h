#pragma once
// The registry's codes of the methods of determining point coordinates, looked up by their text.

#include <QString>

namespace tavXML {

// The code of the method in the method dictionary whose text agrees with methodText in the first
// 15 characters. When none does: "692004000000" (another description), and when checkText is
// filled (neither empty nor "-") item is appended to list (", " between entries).
QString GetGeopointOpredCode(const QString& methodText, const QString& checkText, QString& list, const QString& item);

}  // namespace tavXML
