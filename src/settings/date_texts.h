#pragma once
// The two text forms of dates: the registry's XML form and the form printed in reports.

#include <QDate>
#include <QString>

namespace tavXSD {

// "yyyy-MM-dd" (2024-03-05); empty for an invalid date.
QString DateToXML(const QDate& date);
// "dd MMMM yyyyг." with the Russian month name as dates are written ("05 марта 2024г.");
// empty for an invalid date.
QString DateToText(const QDate& date);

}  // namespace tavXSD
