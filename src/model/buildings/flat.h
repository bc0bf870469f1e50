#pragma once
// One premises or parking space of a building in a technical plan: cadastral number and block,
// purpose and special kind, area, method of formation, the building it lies in (by the building's
// cadastral number, previous numbers or address), its own address, its levels with the positions
// on the plans, its parts, its previous numbers, name, room number, permitted uses and the table of
// a parking space.
//
// Its record line holds the 24 fields of VEMORA_FLAT_FIELDS separated by the character 28; lists
// of premises join the lines by the character 29. Inside it: the parts as their list (character 30
// fields, character 31 between parts), the levels and both previous-number lists with their CR as
// "¦", the two addresses as their TAB lines. Names and numbers are written cleaned; multi-line
// texts keep their line breaks as "¦" (a lone LF stays). Lines of older versions have 15, 17, 20
// or 23 fields; what they lack keeps the defaults. The area is written with the decimal comma and
// read with either separator.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "model/records/address.h"
#include "model/buildings/sub.h"

class tavPolygon;
class tavSkpTpObject;

// X(position, member, kind, count) as in model/level.h.
#define VEMORA_FLAT_FIELDS(X)                                                                         \
    X(0, strAssignation_Code_Flat, Code, 15) X(1, dblAreaFlat, Num, 15) X(2, strSubsFlat, Nested, 15) \
    X(3, strLevelsFlat, OneLine, 15) X(4, strKNflat, Clean, 15) X(5, strMethodFlat, Code, 15)         \
    X(6, strOldNumbersFlat, OneLine, 15) X(7, strCad_Number_Prev_Flat, OneLine, 15)                   \
    X(8, bytFlatOKS, Byte, 15) X(9, strKNflatOKS, Clean, 15) X(10, strOldNumbersFlatOKS, OneLine, 15) \
    X(11, strKNroomFlat, Clean, 15) X(12, strKvartal, Clean, 15) X(13, AddressObj, Address, 15)       \
    X(14, blnCommon, Flag, 15) X(15, AddressOKSObj, Address, 17) X(16, strNumberRoom, Clean, 17)      \
    X(17, strName, Clean, 20) X(18, strUtilization, OneLine, 20) X(19, blnAncillary, Flag, 20)        \
    X(20, IsMM, Flag, 23) X(21, strMetki, OneLine, 23) X(22, strDist, OneLine, 23)                    \
    X(23, strSpecialTypeFlat, Code, 24)

class tavFlat {
public:
    // Purpose "205001000000", the method of row 0 (the placeholder "-"), special kind "-", two
    // empty addresses, everything else empty, 0 or false.
    tavFlat();

    QString strLevelsFlat;  // level lines joined by CR
    QString strAssignation_Code_Flat = QStringLiteral("205001000000");
    double dblAreaFlat = 0;
    QString strMethodFlat;
    QString strKNflat;
    QString strOldNumbersFlat;  // previous-number lines joined by CR
    QString strCad_Number_Prev_Flat;
    // The building is named by 0 its cadastral number, 1 its previous numbers, 2 its address.
    quint8 bytFlatOKS = 0;
    QString strKNflatOKS;
    QString strOldNumbersFlatOKS;
    QString strKNroomFlat;
    QString strKvartal;
    QString strSubsFlat;  // part lines joined by the character 31
    bool blnCommon = false;
    bool blnAncillary = false;
    QString strNumberRoom;
    QString strName;
    QString strUtilization;
    bool IsMM = false;  // a parking space
    QString strMetki;   // the parking-space table of a linked contour: rows by CR, cells by TAB
    QString strDist;    // the same table of distances when no contour is linked
    QString strSpecialTypeFlat = QStringLiteral("-");
    // The premises address and the building address (set and get).
    AddressPtr AddressObj;
    AddressPtr AddressOKSObj;
    // Run-time links, never stored: the parking-space contour whose list holds the record, and the
    // area error over the levels (made by UpdateSKP).
    std::weak_ptr<tavPolygon> PolMM;
    std::shared_ptr<tavSkpTpObject> objSkpTPobject;

    // Reads a record line, then UpdateSKP. A line of fewer than 15 fields or ending inside a group
    // (16, 18, 19, 21 or 22 fields), an area that is not a number, a byte outside 0..255, a flag
    // that is not a flag or an address that does not read raise AppError naming the field
    // ("Помещение, поле 8: …"); the record is left as it was.
    void Import(const QString& line);
    // Always the 24 fields.
    QString Save() const;

    // The purpose's text in "dAss_f" and the special kind's in "dSpecialTypeFlat_v01" (row 0's
    // text, "-", for an unknown code).
    QString AssignationText() const;
    QString SpecialTypeFlatText() const;
    // The designation with the purpose, ", ", then with blnLong "Площадь: ", the area, "±" and
    // the area error and "кв.м. ", else the area and "кв.м. ".
    QString StringToList(bool blnLong = false);
    // The designation: the prefix ("Машино-место" or the purpose text, as asked) and the first
    // level's number on the plan, with blnLong its type and number and the apartment.
    QString Obozn(bool IsAddAssignation, bool blnLong) const;
    // The premises address when its text is not empty, else the project's address.
    AddressPtr AddresOrProject() const;
    QString AdresT() const;
    QString AdresOKST() const;
    // The parts of strSubsFlat (blank and "-" entries passed over).
    OrderedCollection<SubPtr> SubsColl() const;
    // The levels as type text, a blank and the number, joined by the separator.
    QString LevelsFloor(const QString& separator) const;
    bool IsPolMM() const;
    // The levels text is longer than 13 characters.
    bool IsLevels() const;
    // Purpose "205002000000" (a room) and not a parking space.
    bool IsRoom() const;
    // "002001009000" for a parking space, "002001003000" otherwise.
    QString Kind() const;
    // Makes the area-error object when absent and gives it the floors of the levels.
    void UpdateSKP();
};

using FlatPtr = std::shared_ptr<tavFlat>;
