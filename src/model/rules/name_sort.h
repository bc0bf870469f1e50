#pragma once
// The order by name of the contour list's sort button and of the point cache's two sort buttons.
//
// Names that read as a number come first, by their value rounded to a whole number (halves to
// even); names of the same rounded value keep the order in which they came. Every other name
// follows, placed as the engineer's lists have always placed them: a name is inserted before
// the first name already placed that it precedes at the first differing character, comparing
// the characters' Windows-1251 codes after lower-casing ("а" before "Б", Latin before Cyrillic,
// "ё" before "а"). Where one name is the start of the other no character differs, and the name
// goes further on: "ЗУ" after an earlier "ЗУ1". That rule is not a strict order, so it is kept
// as the insertion it is rather than handed to a library sort.
//
// Every item is kept whatever its name: negative, huge or fractional numbers are ordered by
// value without any table sized by them.

#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace Servis {

// The 0-based positions of the names in sorted order. progress, when given, is called after each
// name with the number of names placed so far.
QList<qsizetype> NameSortOrder(const QStringList& names, const std::function<void(qsizetype)>& progress = {});

// The value a name sorts by when it reads as a number (a plain decimal number with either
// separator, blanks around it allowed); false for any other name.
bool NameSortNumber(const QString& name, double& value);

}  // namespace Servis
