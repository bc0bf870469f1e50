#pragma once
// A measuring instrument of the engineer: one TAB-separated record line
//   Name, Number, Certificate_Verification, default mark ("ю" / "q"), Duration, NameForList
// of which the last two are optional on reading. Lists of instruments are record lines joined by CR.
// No field can carry TAB, a line break, "¦" or the characters 28 to 31: they are written as blanks
// (NameForList is also trimmed), so that a field never ends early or splits the list.

#include <QString>

class tavPribor {
public:
    QString NameForList;
    QString Name;
    QString Number;
    QString Duration;
    QString Certificate_Verification;
    bool blnDefault = false;

    // Reads a record line; a line of fewer than four fields raises 9 and changes nothing.
    void Import(const QString& line);
    QString Save() const;
    // NameForList when it is filled, else Name, ". " and the verification certificate.
    QString NameToList() const;
    // "+  " for a default instrument, then NameToList.
    QString StringToList() const;
    // The type-approval column of the statements: Number, ". " and Duration.
    QString Certificate() const;
};

namespace Servis {

// The NameToList texts of the default instruments of a list text, joined by CR; empty when the
// text holds no default mark. Blank and "-" lines are passed over; a line that cannot be read
// raises to the caller.
QString PriborsToList(const QString& records);

}  // namespace Servis
