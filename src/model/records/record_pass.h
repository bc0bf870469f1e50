#pragma once
// The record texts of contours and of the project passed through their records on reading: every
// entry of a list is read by its record and written again, and so are the lists nested in it
// (the levels, parts and previous numbers of a premises, the levels of a part). Lines of the
// current form come back byte for byte; lines of older versions come back in the current form.
// Blank and "-" entries stay as they are. An entry that does not read raises AppError naming its
// place, outermost first ("помещение 2: уровень 1: …").

#include <QString>

class tavPolygon;

namespace Servis {

// Level lines joined by CR.
QString PassLevels(const QString& text);
// Previous-number lines joined by CR.
QString PassOldNumbers(const QString& text);
// Part lines joined by the character 31, each part's levels too.
QString PassSubs(const QString& text);
// Premises lines joined by the character 29 (parkingSpaces: the entries are named as parking
// spaces in errors), each with its levels, parts and previous numbers.
QString PassFlats(const QString& text, bool parkingSpaces = false);
// The contour's previous numbers, parts, levels, premises and parking spaces.
void PassContourRecords(tavPolygon& polygon);

}  // namespace Servis
