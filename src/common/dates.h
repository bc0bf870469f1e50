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

// "dd.MM.yyyy"; the empty text for an invalid date. For showing a date in a box or a cell; a
// stored date is written with StoredDateText.
QString DateText(const QDate& date);
// Reads a typed date "dd.MM.yyyy" (also "d.M.yyyy" and "yyyy-MM-dd"); an invalid QDate otherwise.
QDate ParseDateText(const QString& text);

// ---- Dates in stored files: the one reader and the one writer.
//
// Every stored record and the project file read and write their dates through these two, so
// that a file written here opens in the program's earlier Windows versions and theirs open here.
// A Russian Windows writes a date as its short date text "dd.MM.yyyy" and the zero date (no date,
// the day number 0) as the time text of midnight, "0:00:00". An empty text is no date there:
// their reader refuses it, so the writer never writes one.
//
// The date is a QDate; the zero date is the invalid (null) QDate. 30.12.1899, the day number 0,
// reads as the zero date too. Reading and writing do not depend on the locale.

// The text the zero date is written as.
inline constexpr char16_t kZeroDateText[] = u"0:00:00";

// "dd.MM.yyyy" for a date, "0:00:00" for the zero date (and for 30.12.1899).
QString StoredDateText(const QDate& date);

// Reads a stored date text; blanks around it do not count. The zero date: "", "0", a time of
// day alone ("0:00:00", "00:00:00", "12:30"), "30.12.1899". A date: "dd.MM.yyyy", "d.M.yyyy" or
// "yyyy-MM-dd", each also with a time of day after a blank ("12.05.2020 0:00:00"), which is
// dropped. False, with date unchanged, for any other text ("32.13.2020", "вчера").
bool TryReadStoredDate(const QString& text, QDate& date);
// The same; a text that is not a date raises AppError 13 (TypeMismatch) whose description
// quotes the text: "не дата: «32.13.2020»". Callers add the tag and the line.
QDate ReadStoredDate(const QString& text);

}  // namespace Servis
