#pragma once
// Angles as degrees, minutes and seconds: the texts of documents and tables, the whole
// degrees and minutes, and the parsing of typed angle texts.

#include <QString>
#include <QtGlobal>

namespace Zadachi {

// "12° 30' 00\"": seconds rounded to Decimals by the rounding setting, carried into minutes and
// degrees, degrees of 360 or more reduced once; whole seconds are shown as "00".
QString DegToDMS(double Degrees, quint8 Decimals);
// "12° 30,0'": degrees rounded down, minutes with one decimal (60,0 is not carried).
QString DegToDM(double Degrees);
// Whole degrees of the rounded degrees-minutes form, in [0, 360).
qint16 DegreesOfDMS(double Degrees);
// Whole minutes of that form (60 becomes 0).
qint16 MinutesOfDMS(double Degrees);
// Degrees from a text of up to three numbers separated by anything that is not a digit
// ("55°30'36,5\"", "55 30", "55-30-36.5"). An empty text gives 0 with blnOK set; a text without
// any digit, a degree or minute beyond the 16-bit range or malformed seconds give 0 with blnOK
// cleared. Signs are not read.
double DMSToDeg(const QString& Text, bool& blnOK);
// Position (from 1) of the first / last character that is a digit (blnNumeric) or is not; 0 when none.
int FirstPosIsNumeric(const QString& Text, bool blnNumeric);
int LastPosIsNumeric(const QString& Text, bool blnNumeric);

}  // namespace Zadachi
