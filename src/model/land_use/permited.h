#pragma once
// One permitted use of the town-planning regulations of a territorial zone: its kind (main,
// conditionally permitted, ancillary), the use as text and as a code of the utilization
// classifier, the ancillary uses that go with it and the size limits of parcels.
//
// Its record line holds the 6 fields of VEMORA_PERMITED_FIELDS separated by the character 28:
// kind, use text (one line, trimmed), classifier code (one line, trimmed), ancillary uses (rows of
// "use TAB classifier text" with CR written "¦"), minimum and maximum size (the number text with
// the decimal comma, read with either separator, empty = 0). A zone keeps its permitted uses as
// the record lines joined by the character 29 (Servis::GetPermitedColl reads such a text).
// No text field can carry a separator of the line or of the list: they are written as blanks.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"

// X(position, member, kind, count) as in model/level.h.
#define VEMORA_PERMITED_FIELDS(X)                                                                   \
    X(0, bytPermitedPrimary, Byte, 6) X(1, mstrPermittedUse, Use, 6) X(2, strLandUse, Clean, 6)      \
    X(3, strPermitedAncillary, OneLine, 6) X(4, dblLimitSizeMin, Num, 6) X(5, dblLimitSizeMax, Num, 6)

class tavPermited {
public:
    quint8 bytPermitedPrimary = 0;  // 0 main, 1 conditionally permitted, 2 ancillary
    QString mstrPermittedUse = QStringLiteral("-");
    QString strLandUse = QStringLiteral("-");  // code of the utilization classifier
    // Rows separated by CR, each the use as text, TAB, the classifier text of the use.
    QString strPermitedAncillary;
    double dblLimitSizeMin = 0;  // 0: not set
    double dblLimitSizeMax = 0;

    // Reads a record line. A line of fewer than 6 fields, a kind that is not a number 0..255 or a
    // size that is neither empty nor a number raise AppError naming the field; the entry is left
    // as it was.
    void Import(const QString& line);
    QString Save() const;

    const QString& strPermittedUse() const { return mstrPermittedUse; }
    // Stores the text as it is, or "-" when it is blank.
    void SetPermittedUse(const QString& value);
    // The kind's text; empty for a kind other than 0, 1 and 2.
    QString strPermitedPrimary() const;
    // The entry in the editor's list: the kind's text, ": " and the use.
    QString StringToList() const;
    // The classifier text of strLandUse; the first row's text when the code is not in the table.
    QString LandUseText() const;
    // The entry in the older plain form: rows of "label TAB value" joined by CR.
    QString PermitedToOld() const;
};

using PermitedPtr = std::shared_ptr<tavPermited>;
using PermitedList = OrderedCollection<PermitedPtr>;
