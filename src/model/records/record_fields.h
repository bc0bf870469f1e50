#pragma once
// The fields of the TAB record lines of documents, addresses and customers: how each kind of
// field is written and read, and the errors that name the record and the field. Used by the
// record classes only.
//
// Kinds: Clean = a text written cleaned and trimmed; Code = a text written as it stands, only the
// characters that would break the line made blanks; Date = a stored date ("0:00:00" for none);
// Flag = "1" / "0"; Image = the attached files, one per line, the line breaks written "|".
// Texts are read as they stand.
//
// The kinds of the nested records (premises, parts, levels, previous numbers, changes): Num = a
// number with the decimal comma, read with either separator; Byte = a whole number 0..255;
// OneLine = a multi-line text with CR as "¦" (a lone LF stays, the characters 28 to 31 become
// blanks); Nested = a list of inner records written as it stands; Plans = a CR list of TAB pairs
// with CR as "|" and TAB as "¶". The record classes add the kinds only they use (their addresses,
// floor figures, change code) beside their own Import.
//
// A record's fields come in a table X(position, member, kind, count) (model/level.h and others):
// count is the number of fields of the shortest line that holds the field. From the table come
// Import (CheckCount, then ReadField of each field the line holds, into a fresh record that takes
// the place of the old only when the whole line read), Save and the round-trip test.

#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>

#include "common/dates.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/text.h"

namespace recfield {

struct Clean {};
struct Code {};
struct Date {};
struct Flag {};
struct Image {};
struct Num {};
struct Byte {};
struct OneLine {};
struct Nested {};
struct Plans {};

inline QString Write(const QString& v, Clean) { return Servis::CleanField(v); }
inline QString Write(const QString& v, Code) { return Servis::CleanField(v, false); }
inline QString Write(const QDate& v, Date) { return Servis::StoredDateText(v); }
inline QString Write(bool v, Flag) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString Write(const QString& v, Image);
QString Write(double v, Num);
inline QString Write(quint8 v, Byte) { return QString::number(v); }
QString Write(const QString& v, OneLine);
inline QString Write(const QString& v, Nested) { return v; }
QString Write(const QString& v, Plans);

inline void Read(QString& m, const QString& v, Clean) { m = v; }
inline void Read(QString& m, const QString& v, Code) { m = v; }
inline void Read(QDate& m, const QString& v, Date) { m = Servis::ReadStoredDate(v); }
void Read(bool& m, const QString& v, Flag);
inline void Read(QString& m, const QString& v, Image) { m = Servis::DecodeCRPipe(v); }
void Read(double& m, const QString& v, Num);
void Read(quint8& m, const QString& v, Byte);
inline void Read(QString& m, const QString& v, OneLine) { m = Servis::DecodeCR(v); }
inline void Read(QString& m, const QString& v, Nested) { m = v; }
inline void Read(QString& m, const QString& v, Plans) { m = Servis::DecodeCRPipe(v, true); }

// Raises the error of a field: "<record>, поле <n>: <cause>" with the cause's number.
[[noreturn]] void Raise(const QString& record, qsizetype field, int number, const QString& cause);
// The field is past the end of the line (9).
[[noreturn]] void Missing(const QString& record, qsizetype field);
// An error met while reading a field (a nested record's, a conversion's), raised again naming the field.
[[noreturn]] void Rethrow(const QString& record, qsizetype field, const AppError& e);

// Raises unless a line of n fields holds whole groups: n must be at least the smallest count of
// the record's table, and below the largest it must be one of the counts (a line that ends inside
// a group of fields is refused). A line longer than the largest count is read up to it.
void CheckCount(const QString& record, qsizetype n, std::initializer_list<int> counts);

// Reads field k of the line into the member; raises naming the record and the field when the
// line has no field k or the field does not convert.
template <class T, class Enc>
void ReadField(const QString& record, const QStringList& fields, qsizetype k, T& member, Enc enc) {
    if (k >= fields.size()) Missing(record, k);
    try {
        Read(member, fields[k], enc);
    } catch (const AppError& e) {
        Rethrow(record, k, e);
    }
}

}  // namespace recfield
