#include "registry/geopoint_methods.h"

#include "common/dictionaries.h"

namespace tavXML {

QString GetGeopointOpredCode(const QString& methodText, const QString& checkText, QString& list, const QString& item) {
    const Array2D& table = tavXSD::dicts().dicGeopointOpred;
    const QString head = methodText.left(15);
    for (qsizetype row = 0; row < table.Rows(); ++row)
        if (table.At(row, 0).left(15) == head) return table.At(row, 1);
    const QString check = checkText.trimmed();
    if (!check.isEmpty() && check != QStringLiteral("-")) {
        if (!list.isEmpty()) list += QStringLiteral(", ");
        list += item;
    }
    return QStringLiteral("692004000000");
}

}  // namespace tavXML
