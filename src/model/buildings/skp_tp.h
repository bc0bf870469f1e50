#pragma once
// The technical plan's area error from simple figures. A floor of the object is broken into
// parallelograms (rectangles among them) and triangles, each given by two measured lengths; a
// figure's mean square error follows from that of a measured length, ms (the setting dblSKPtp),
// and the figures of a floor and the floors of an object combine by the root of the sum of
// squares. The formulas are written as text for the documents ("SQR(" root, "^2" square,
// "SUM(" sum), numbers in the program's form with the decimal comma.
//
// Text forms of a floor: the grid form, one line a figure, lines by CR, a line "a TAB b TAB 1|0"
// (triangle flag); and the one-line form kept in the level record, with "|" for CR and the
// pilcrow for TAB ("10¶5,5¶0|4¶3¶1").

#include <QList>
#include <QString>
#include <memory>

#include "model/buildings/level.h"
#include "model/polygon/polygon.h"

class tavSkpTPfigure {
public:
    double Length = 0;  // side a of a parallelogram, the base of a triangle, metres
    double Height = 0;  // side b of a parallelogram, the height of a triangle over its base
    bool IsTriangle = false;

    // One line of the grid form; a line of other than three TAB fields leaves the figure as it
    // is. Numbers take "." or ",", an empty one reads 0; the flag is a number (non-zero true),
    // True or False, empty false. A field that does not convert raises 13 "Некорректное
    // значение" and leaves the figure as it was.
    void Import(const QString& strImport, bool fromClip = true);
    QString Save(bool toClip = true) const;
    // mP = ms·√(a² + b²), for a triangle (ms/2)·√(a² + h²); not rounded.
    double SKP() const;
    // P = a·b, for a triangle a·h/2; not rounded.
    double Area() const;
    QString Formula(bool addText, bool addEquals) const;
};

class tavSkpTPfloor {
public:
    // Replaces the figures by those of the text (the one-line form unless fromClip). Every piece
    // between line breaks, an empty one too, is a figure. When a line does not convert, raises
    // 13 and keeps the floor's figures as they were.
    void Import(const QString& strImport, bool fromClip);
    QString Save(bool toClip) const;
    // √(Σ mP²) rounded to 3 decimals by the rounding setting.
    double SKP() const;
    // Σ P rounded to 1 decimal by the rounding setting.
    double Area() const;
    QString Formula(bool addText, bool addEquals) const;
    void AddFigure(const tavSkpTPfigure& objSkpTpFigure) { figures_.append(objSkpTpFigure); }
    qsizetype Count() const { return figures_.size(); }
    const QList<tavSkpTPfigure>& Figures() const { return figures_; }

private:
    QList<tavSkpTPfigure> figures_;
};

// The floors of one object: each level's floor of figures.
class tavSkpTpObject {
public:
    // The floors of the level lines of the text (joined by CR), in order; a level without
    // figures counts as an empty floor. A line that does not read raises and leaves the floors.
    void SetLevelsFromString(const QString& strLevels);
    // The floors of the given levels themselves, not copies (a level without one gets an empty
    // floor of its own).
    void SetLevelsFromColl(const LevelList& collLevels);
    // Takes the caller's floors themselves, not copies.
    void SetFloors(const QList<std::shared_ptr<tavSkpTPfloor>>& floors) { floors_ = floors; }
    // √(Σ mp_эт²) over the floors' rounded errors, rounded to 3 decimals.
    double SKP() const;
    // "0,115кв.м.": the error and the unit without a blank.
    QString SKPtoDoc() const;
    // Σ of the floors' rounded areas.
    double Area() const;
    QString Formula(bool addText, bool addEquals) const;

private:
    QList<std::shared_ptr<tavSkpTPfloor>> floors_;
};

namespace SkpTP {

// Appends the figure of a contour: a triangle from its points 1, 2, 3 (base from 2 to 3), a
// parallelogram from 1, 3, 4 (base from 3 to 4). Length is the contour's side from the first
// base point, Height the distance from point 1 to the base line, rounded to 2 decimals.
void BuildFigure(tavSkpTPfloor& floor, const tavPolygon& contour, bool isTriangle);

// The figures of contours, in order: a parallelogram contour gives one parallelogram, any other
// one triangle per triangle of its triangulation.
tavSkpTPfloor FloorFromContours(const PolygonList& contours);

}  // namespace SkpTP
