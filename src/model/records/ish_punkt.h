#pragma once
// The project's initial geodetic points: one record per point of the state network the survey
// stood on, and the project's ordered list of them.
//
// The grid row is eight TAB-separated fields: name, type, class, X, Y and the states of the outer
// sign, the centre mark and the mark. The record line adds the layouts of the point's label and of
// its line label on printed sheets (ten fields). The list text is the record lines joined by CR.

#include <QString>
#include <memory>

#include "common/collection.h"
#include "model/point/point.h"

class tavIshPunkt {
public:
    tavIshPunkt();

    std::shared_ptr<tavTochka> Tochka;
    QString Tip;
    QString Klass;
    QString ZnakNar;
    QString ZnakCentr;
    QString Marka;
    // Working value of the automatic choice of points; never saved.
    double RasstToObjectRabot = 0;

    // Reads a record line. It needs eight fields, and the two layouts come together: a line of
    // fewer than eight fields or of exactly nine raises 9. A number field that is not a number
    // raises 13. A line that raises leaves the record as it was.
    void Import(const QString& line);
    QString Save() const;
    // The grid row; a TAB, line break, "¦" or separator character inside a text becomes a blank.
    QString SaveToFG() const;
    // Reads a grid row; a row of seven cells or fewer leaves the record as it is, cells past the
    // eighth are passed over, the layouts are never touched.
    void LoadFromString(const QString& row);
    void LoadFromOldFormat(const QString& row) { LoadFromString(row); }

    QString Name() const { return Tochka->Name(); }
    // CR, LF and TAB become blanks, and the name is trimmed.
    void SetName(const QString& value) { Tochka->SetName(value); }
    double X() const { return Tochka->X; }
    double Y() const { return Tochka->Y; }
    void SetX(double value) { Tochka->X = value; }
    void SetY(double value) { Tochka->Y = value; }
    // The coordinates rounded by the rounding setting.
    double X2() const { return Tochka->X2(0); }
    double Y2() const { return Tochka->Y2(0); }

    bool IsCondition() const;
    bool IsName() const;
    // Tip, a blank and the name (the blank also when Tip is empty).
    QString NameWithTip() const { return Tip + u' ' + Name(); }
    // Tip and the name without a blank: the key by which drawings and sheets find the point.
    QString TipAndName() const { return Tip + Name(); }
    bool IsSame(const tavIshPunkt& other) const { return NameWithTip() == other.NameWithTip(); }

    // The layouts of the point's name label and of the label of its line on printed sheets.
    std::shared_ptr<tavPrintObject> PrintObjectTochka() const { return Tochka->PrintObjectTochka.Shared(); }
    void SetPrintObjectTochka(std::shared_ptr<tavPrintObject> layout) { Tochka->PrintObjectTochka = std::move(layout); }
    std::shared_ptr<tavPrintObject> PrintObjectLine() const { return Tochka->PrintObjectLine.Shared(); }
    void SetPrintObjectLine(std::shared_ptr<tavPrintObject> layout) { Tochka->PrintObjectLine = std::move(layout); }
};

class tavIshPunkty {
public:
    OrderedCollection<std::shared_ptr<tavIshPunkt>> collIshPunkty;

    // Replaces the list by the records of a list text; an empty text gives an empty list.
    // A line that does not read raises and leaves the list as it was.
    void Import(const QString& text);
    QString Save() const;
    // The same from a grid text (the older form of the project file): rows of eight cells.
    void LoadFromOldFormat(const QString& text);
    // The grid text: every record's grid row, joined by CR.
    QString ClipToFG() const;
    // Rebuilds the list from a grid text. A new record of the same type and name as an old one
    // takes over that record's label layouts (each old record's once, in order); a renamed one
    // starts with default layouts. A row that does not read leaves the list as it was.
    void ClipFromFG(const QString& text);

    // True with more than one record, or one record that has a name (a single unnamed record,
    // the blank row of the dialog's grid, counts as none).
    bool IsIshPunkty() const;
    bool IsEmpty() const { return !IsIshPunkty(); }
    // Appends a record holding a copy of the point (new default label layouts, the name as it is).
    void AddTochkaAsIshPunkt(const tavTochka& point, const QString& klass, const QString& tip);
    // The first record whose TipAndName is the text exactly; null when none.
    std::shared_ptr<tavIshPunkt> GetByName(const QString& text) const;

    // Rounds every record's coordinates by the rounding setting.
    void Okrugl();
    // Converts every record's point with the conversion code of tavTochka::ConvertCoord.
    void ConvertCoord(qint16 Index);

private:
    // A new list of one record per line, each read by the record's reader.
    void ReadLines(const QString& text, void (tavIshPunkt::*read)(const QString&));
};

namespace Servis {
// The initial points of a grid text (rows by CR, cells by TAB): rows of fewer than eight cells or
// with an empty name are passed over; a coordinate that is not a number raises.
OrderedCollection<std::shared_ptr<tavIshPunkt>> GetIshPunktColl(const QString& text);
}  // namespace Servis
