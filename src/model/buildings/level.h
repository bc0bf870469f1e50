#pragma once
// One level (storey) on which an object, a premises or a part lies: the level type, its number,
// the floor plans with their scales, the object's number on the plan, a description and the simple
// figures of the floor that give the area error.
//
// Its record line holds the 6 TAB fields of VEMORA_LEVEL_FIELDS. The plans are written with their
// CR as "|" and their TAB as "¶", the floor figures in their one-line form (the same two
// characters), so a level line holds no CR and none of the characters 28 to 31: lists of levels
// join the lines by CR, and a premises or a part carries such a list with its CR as "¦".
// Lines of older versions have 5 fields (no floor figures) and may hold a plan list of bare file
// names, one per line; those names are given the default scale on reading.

#include <QString>
#include <memory>

#include "common/collection.h"

class tavSkpTPfloor;

// X(position, member, kind, count): the fields of the record line in order; count is the number
// of fields of the shortest line that holds the field (kinds in model/record_fields.h).
#define VEMORA_LEVEL_FIELDS(X)                                                                        \
    X(0, strType, Code, 5) X(1, strNumber, Clean, 5) X(2, strPlans, Plans, 5)                         \
    X(3, strNumberOnPlan, Clean, 5) X(4, strDescription, Clean, 5) X(5, objSkpTpFloor, Floor, 6)

class tavLevel {
public:
    // The first level type of the classifier, empty texts, no floor figures.
    tavLevel();

    QString strType;  // level type code ("dTypeStorey_v01")
    QString strNumber;
    // The plan images: entries joined by CR, each the image file name, TAB and the scale ("1:100").
    QString strPlans;
    QString strNumberOnPlan;
    QString strDescription;
    // The simple figures of this floor; none until a line with them is read or they are entered.
    std::shared_ptr<tavSkpTPfloor> objSkpTpFloor;

    // Reads a record line. A line of fewer than 5 fields, or one whose figures do not convert,
    // raises AppError naming the field ("Уровень, поле 4: поле отсутствует") and leaves the level
    // as it was. An older plan list of bare names gets TAB and "1:100" after each name; a line
    // of 5 fields leaves the floor figures absent.
    void Import(const QString& line);
    // The 6 fields; the sixth is empty while the level has no floor figures.
    QString Save() const;

    // The text of the level type in its classifier.
    QString TypeText() const;
    // The type text, a blank and the number.
    QString StringToList() const;
    // No plan, or only the plan entry without an image (TAB and "1:100").
    bool IsPlansEmpty() const;
    // Adds an image with the default scale, unless some entry already holds the name (letter case
    // aside). A name holding "|", "¶" or "¦" would come back as two entries or split the list:
    // it is refused (false, nothing added). True otherwise, also when nothing changed.
    bool AddPlanToPlans(const QString& strFileName);

private:
    // The plan entry without an image: TAB followed by the default scale "1:100".
    static QString EmptyPlanEntry();
};

using LevelPtr = std::shared_ptr<tavLevel>;
using LevelList = OrderedCollection<LevelPtr>;
