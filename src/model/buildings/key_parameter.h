#pragma once
// One key parameter of a building or structure: the type's text and registry code, the value and
// its unit. tavPolygon::KeyParametersToColl makes one per row of the contour's key-parameters text.

#include <QString>

class tavKeyParameter {
public:
    QString TypeString;
    QString Code;
    double Value = 0;
    QString Mes;
    // The value as text: for the codes "01" and "03" brought to whole units by the rounding
    // setting, in plain number text ("1235"); for the others one decimal ("12,4").
    QString ValueStr() const;
    // The value of a height ("04"), else 0.
    double Height() const;
};
