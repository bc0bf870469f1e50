#pragma once
// Cadastral numbers: the one test of a number's level, and the forms derived from a valid number
// (drawing designation, number without leading zeros, public-map identifier, its block or district).

#include <QString>
#include <QtGlobal>

namespace Servis {

// Levels of a cadastral number, the mode of the test.
enum KNMode : qint32 {
    KNBlock = 0,     // district ":" six or seven characters
    KNParcel = 1,    // block ":" the object's number
    KNContour = 2,   // block ":" the object's number "(" the contour's number ")"
    KNParcelOrContour = 3,
    KNDistrict = 4,  // two characters ":" two characters
};

// Removes every blank, judges the rest in the mode, sets ok and answers the blank-free text.
// nonZero refuses the object number 0 in mode 1.
QString TestKNFormat(const QString& text, qint32 mode, bool& ok, bool nonZero = false);
// The same with the caller's text replaced by the blank-free text; answers ok.
bool TestKN(QString& text, qint32 mode, bool nonZero = false);
// The longest leading part of the number that is valid in the mode (mode 0: the block of a
// parcel number; mode 4: the district of a block number). tail receives the segment after it;
// a valid or empty text answers itself and leaves tail alone.
QString SplitKNTail(QString& text, QString& tail, qint32 mode);
// The designation on drawings: ":123" for 50:12:0101010:123; the number itself when full.
// With useDefault an empty number takes the project's first source cadastral number.
QString OboznKN(bool full, const QString& number, bool useDefault = false);
// 50:12:0101010:0123(01) gives 50:12:0101010:123(01).
QString KNWithoutLeadZeros(const QString& number);
// The public cadastral map's identifier: 02:05:0000000:12 gives 2:5:0:12.
QString KNToPKKId(const QString& number);
// A valid block number whose block part is only zeros (50:12:0000000).
bool IsKNNumberZero(const QString& text);
// In complex cadastral works, a designation starting with "ОН" (any letter case).
bool IsNameON(const QString& text);
// The first of the project's source cadastral numbers as last gathered; empty when none.
QString GetFirstKNIsh();

}  // namespace Servis
