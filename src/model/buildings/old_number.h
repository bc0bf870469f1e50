#pragma once
// One entry of a list that names an object by what it was called before or by what holds it: a
// previously assigned number (type, number, date, organ), a cadastral number, an address, or in
// complex cadastral works a designation; it may also say that the object is a multi-apartment
// house or an enterprise as a property complex.
//
// Its record line holds the 9 TAB fields of VEMORA_OLD_NUMBER_FIELDS; lists join the lines by CR,
// and a premises carries such a list with its CR as "¦". The nested address line is written with
// its TAB as "|" and its CR as a blank, a "|" of its own escaped (Servis::EncodeNestedLine), so a
// "|" typed in the address or in its document's image list comes back as it was. The date is a
// stored date ("0:00:00" for none). Lines of older versions have 4 fields (a previously assigned
// number) or 8 (no designation).

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "model/records/address.h"

// X(position, member, kind, count) as in model/level.h.
#define VEMORA_OLD_NUMBER_FIELDS(X)                                                                   \
    X(0, TypeN, Code, 4) X(1, Number, Clean, 4) X(2, DateN, Date, 4) X(3, Organ, Clean, 4)            \
    X(4, TypeOKS, Byte, 8) X(5, TypeKN, Byte, 8) X(6, KN, Code, 8) X(7, Address, NestedAddress, 8)    \
    X(8, Definition, Clean, 9)

class tavOldNumber {
public:
    // A previously assigned number of the first type of the classifier, an empty address.
    tavOldNumber();

    QString TypeN;  // previous-number type code
    QString Number;
    QDate DateN;  // date of assignment; null: none
    QString Organ;
    quint8 TypeOKS = 0;  // 0 none, 1 multi-apartment house, 2 enterprise as a property complex
    quint8 TypeKN = 2;   // 0 cadastral number, 1 address (complex works: designation), 2 previous number
    QString KN;
    AddressPtr Address;
    QString Definition;

    // Reads a record line. A line of fewer than 4 fields or of 5 to 7, a date that is not a date,
    // a kind that is not a number from 0 to 255, or a nested address that does not read raise
    // AppError naming the field ("Ранее присвоенный номер, поле 2: не дата: «…»"); the entry is
    // left as it was.
    void Import(const QString& line);
    // Always the 9 fields.
    QString Save() const;

    // The text of TypeN in the previous-number type classifier.
    QString TypeText() const;
    // "", " (многоквартирный дом)" or " (предприятие как имущественный комплекс)" by TypeOKS.
    QString TypeOKStext() const;
    // The entry as text: "Кадастровый номер: " KN, "Адрес: " the address (complex works:
    // "Обозначение: " the designation), or "Ранее присвоенный " the type text, a blank and the
    // number; no label with ToTxtMP or ToXML; TypeOKStext after it with ToTxtMP.
    QString StringToList(bool ToTxtMP = false, bool ToXML = false) const;
    // A cadastral number (and with TestKN one of an object's form). Removes the blanks from KN
    // when the entry is a cadastral number.
    bool IsNewKN(bool TestKN = false);
    bool IsOldNumber() const;
    // An address outside complex cadastral works.
    bool IsAddress() const;
    // KN, Number and Definition unfilled (blank or "-") and the address empty.
    bool IsEmpty() const;
};

using OldNumberPtr = std::shared_ptr<tavOldNumber>;
using OldNumberList = OrderedCollection<OldNumberPtr>;
