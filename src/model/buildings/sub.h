#pragma once
// Two small records whose fields are separated by the character 30.
//
// tavSub: one part of a real-estate object (a part of a building, structure, premises or parking
// space carrying an encumbrance): area, encumbrance, description, its levels, its designation and
// the type of its key parameter. Lists of parts join the lines by the character 31; a contour and a
// premises keep such a list. The part's levels are a list of level lines carried with its CR as
// "¦". Lines of older versions have 4 fields (no designation, flag or key-parameter type).
//
// tavChange: one change of an object: the kind of change (a code of the current-changes
// classifier, all digits, kept as read), a description and the old and new values.

#include <QString>
#include <memory>

#include "common/collection.h"

// X(position, member, kind, count) as in model/level.h.
#define VEMORA_SUB_FIELDS(X)                                                                          \
    X(0, Area, Num, 4) X(1, Encumbrance, Clean, 4) X(2, Description, Clean, 4) X(3, Levels, OneLine, 4) \
    X(4, Obozn2, Clean, 7) X(5, IsObozn2, Flag, 7) X(6, Key_Parameter_Type, Code, 7)

#define VEMORA_CHANGE_FIELDS(X)                                                                       \
    X(0, Cur_Change, ChangeCode, 4) X(1, Cur_Change_Text, Clean, 4) X(2, Text_Old, Clean, 4)          \
    X(3, Text_New, Clean, 4)

class tavSub {
public:
    // The key-parameter type in row 5 of its classifier (the row after the "-" placeholder and
    // four types); everything else empty or 0.
    tavSub();

    double Area = 0;  // square metres
    QString Encumbrance;
    QString Description;
    QString Levels;  // level lines joined by CR
    // The designation: an automatic one (a prefix and a number, "чп1") or one typed by the user.
    QString Obozn2;
    bool IsObozn2 = false;  // Obozn2 was typed by the user
    QString Key_Parameter_Type;
    // The temporary number documents print; never stored.
    QString TempNumberKontur;

    // Reads a record line. A line of fewer than 4 fields or of 5 or 6, an area that is not a
    // number or a flag that is not a flag raise AppError naming the field ("Часть, поле 5: …");
    // the part is left as it was.
    void Import(const QString& line);
    // Always the 7 fields.
    QString Save() const;

    // "Существующая" / "Образуемая", ". ", the key-parameter type's text, ": ", the area,
    // ". Обременение: " and the encumbrance.
    QString StringToList() const;
    // Obozn2 when it has a character, else StringToList.
    QString Name() const;
    // A typed designation that is filled and does not begin with "ч" (in either case): an existing
    // part's registry number. Trims Obozn2 when it is filled and typed.
    bool IsExist();
};

class tavChange {
public:
    // The first kind of change of the classifier, empty texts.
    tavChange();

    QString Cur_Change;  // current-changes classifier code
    QString Cur_Change_Text;
    QString Text_Old;
    QString Text_New;

    // Reads a record line. A line of fewer than 4 fields or a code that is not all digits raises
    // AppError naming the field; the change is left as it was. The code keeps its leading zeros.
    void Import(const QString& line);
    QString Save() const;

    // The text of the code in the current-changes classifier.
    QString ChangeText() const;
    // ChangeText, ". " and the description.
    QString StringToList() const;
};

using SubPtr = std::shared_ptr<tavSub>;
using ChangePtr = std::shared_ptr<tavChange>;
