#pragma once
// The texts every report puts into cells: a dash for an empty value, and the line breaks of
// stored texts (CR LF or a lone CR) turned into what one cell needs. Pure functions.

#include <QString>

namespace tavOffice {

// The text as it is (untrimmed) when it holds more than blanks, else "-".
QString TextOrDash(const QString& text);
// The number as text, "-" for 0.
QString NumberOrDash(qint32 number);
// Neither empty nor "-" once trimmed of blanks.
bool IsTextFilled(const QString& text);
// Every CR LF, then every remaining CR, replaced: by LF (line breaks inside one cell), by ", ",
// by "; ". A lone LF stays.
QString TextLF(const QString& text);
QString TextComma(const QString& text);
QString TextSemicolon(const QString& text);

// Puts the value in place of every key of the text. An empty value (blanks only) takes its field
// with it: the label right before the key when it ends in ":" or "." ("тел. ", "адрес: "), back
// to the field before it, and one separator, the "," or ";" after the field, else the one before
// it; brackets left empty go, and so does a line left empty. A key after other words without such
// a label ("инженером #FIO#") is replaced as it is.
void PutField(QString& text, const QString& key, const QString& value);

}  // namespace tavOffice
