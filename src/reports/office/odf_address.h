#pragma once
// Cell and range addresses as OpenDocument writes them: "$Лист1.$A$1:.$C$9",
// "$'Лист 1'.$B$5", "Лист1.A1".

#include <QString>
#include <vector>

#include "reports/office/workbook.h"

namespace office {

// A range or a single cell; sheet empty when the address names none.
bool parseRangeAddress(QStringView text, QString& sheet, Area& area);
// Blank-separated ranges (table:print-ranges); false when one does not parse.
bool parsePrintRanges(QStringView text, std::vector<Area>& areas);
QString rangeAddress(const QString& sheet, const Area& area);
QString cellAddress(const QString& sheet, int row, int column);

}  // namespace office
