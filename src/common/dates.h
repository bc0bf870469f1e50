#pragma once
// Dates: serial day numbers (whole days since 30.12.1899, the fraction the time of day)
// and the dd.MM.yyyy texts the stored files keep.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace Servis {

QDate SerialBase();  // 30.12.1899
double DateToSerial(const QDateTime& value);
double DateToSerial(const QDate& value);
QDateTime SerialToDate(double serial);
// Today's serial day number (whole days).
qint32 TodaySerial();

// "dd.MM.yyyy"; the empty text for an invalid date.
QString DateText(const QDate& date);
// Reads "dd.MM.yyyy" (also "d.M.yyyy" and "yyyy-MM-dd"); an invalid QDate otherwise.
QDate ParseDateText(const QString& text);

}  // namespace Servis
