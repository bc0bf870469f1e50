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

}  // namespace tavOffice
