#pragma once
// What the surfaces' ways of putting lines together share (surface.cpp, surface_run.cpp): which
// lines may be composed from glyphs shaped before, and the script each character is shaped in.

#include <QFont>
#include <QList>
#include <QStringView>

namespace PrintPreviewSurfaces {

// A font whose lines are their words' glyphs side by side: nothing drawn along the line, no
// spacing added, no case changed.
bool PlainFont(const QFont& f);
// The words of a line of composable characters (Latin, Cyrillic and common punctuation) with
// single blanks between them and none at either end, as start and end pairs; false for any
// other line.
bool SplitWords(QStringView line, QList<qsizetype>& bounds);
// The script each character is shaped in, as the text engine runs a line.
void RunScripts(QStringView line, QList<char16_t>& scripts);

}  // namespace PrintPreviewSurfaces
