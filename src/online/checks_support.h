#pragma once
// What the registry checks (online/checks_*.cpp) share: the quoting of the remarks, the stop
// test, the lists of stated numbers and the comparison of numbers as the registry identifies
// them (leading zeros of every part removed).

#include <QString>
#include <QStringList>
#include <memory>

#include "common/collection.h"

class tavPolygon;

namespace online::checks {

// The text in double quotes.
QString Quoted(const QString& text);
// "Участок: " or, for a contour that is no parcel, "Контур части: ", with the contour's NameMK quoted.
QString ParcelTitle(const tavPolygon& contour, bool partsApart);
// "Объект: " and the contour's Name quoted.
QString ObjectTitle(const tavPolygon& first);
// The user stopped the run (the program's stop flag).
bool Stopped();
// The non-empty lines of a CR-separated text, each once (as written), in order.
QStringList Lines(const QString& text);
// The 1-based position in found of a number equal to number in the registry's form; 0 none.
qsizetype IndexOfEqual(const OrderedCollection<QString>& found, const QString& number);
// The items joined by ", ".
QString Joined(const OrderedCollection<QString>& items);
// The registry's texts of a status and of a kind of object.
QString StatusCodeText(const QString& code);
QString KindCodeText(const QString& code);

inline const QString kParcelKind = QStringLiteral("002001001000");
inline const QString kBuildingKind = QStringLiteral("002001002000");
inline const QString kPremisesKind = QStringLiteral("002001003000");
inline const QString kStructureKind = QStringLiteral("002001004000");
inline const QString kUnfinishedKind = QStringLiteral("002001005000");
inline const QString kAskingPrefix = QStringLiteral("Запрос сведений на кадастровый номер: ");

}  // namespace online::checks
