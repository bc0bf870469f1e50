#pragma once
// The fields of the TAB record lines of documents, addresses and customers: how each kind of
// field is written and read, and the errors that name the record and the field. Used by the
// record classes only.
//
// Kinds: Clean = a text written cleaned and trimmed; Code = a text written as it stands, only the
// characters that would break the line made blanks; Date = a stored date ("0:00:00" for none);
// Flag = "1" / "0"; Image = the attached files, one per line, the line breaks written "|".
// Texts are read as they stand.

#include <QDate>
#include <QString>
#include <QStringList>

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

inline QString Write(const QString& v, Clean) { return Servis::CleanField(v); }
inline QString Write(const QString& v, Code) { return Servis::CleanField(v, false); }
inline QString Write(const QDate& v, Date) { return Servis::StoredDateText(v); }
inline QString Write(bool v, Flag) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString Write(const QString& v, Image);

inline void Read(QString& m, const QString& v, Clean) { m = v; }
inline void Read(QString& m, const QString& v, Code) { m = v; }
inline void Read(QDate& m, const QString& v, Date) { m = Servis::ReadStoredDate(v); }
void Read(bool& m, const QString& v, Flag);
inline void Read(QString& m, const QString& v, Image) { m = Servis::DecodeCRPipe(v); }

// Raises the error of a field: "<record>, поле <n>: <cause>" with the cause's number.
[[noreturn]] void Raise(const QString& record, qsizetype field, int number, const QString& cause);
// The field is past the end of the line (9).
[[noreturn]] void Missing(const QString& record, qsizetype field);
// An error met while reading a field (a nested record's, a conversion's), raised again naming the field.
[[noreturn]] void Rethrow(const QString& record, qsizetype field, const AppError& e);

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
