#pragma once
// The field readers of the print records' texts (settings lines, style texts): each field is
// converted on its own, and a field that is missing or does not convert to its type keeps the
// value it had.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace PrintFields {

// Item i (0-based) of the fields.
void ReadFlag(const QStringList& f, qsizetype i, bool& value);
void ReadByte(const QStringList& f, qsizetype i, quint8& value);
void ReadInt16(const QStringList& f, qsizetype i, qint16& value);
void ReadLong(const QStringList& f, qsizetype i, qint32& value);
void ReadDouble(const QStringList& f, qsizetype i, double& value);
// A flag as 1 or 0.
inline QString FlagText(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
// A number as the stored records hold it: at most 15 significant digits, the decimal comma.
QString NumberText(double value);

}  // namespace PrintFields
