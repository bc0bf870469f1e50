#pragma once
// The stored macro of the utilities window without the window: its default, reading it against
// the operations the window offers, and writing it back. The stored text is one line per row, the
// operation's code, a TAB and its switch ("1" on, "0" off), lines joined by CR (kept in the
// settings file with every CR as "¦").

#include <QList>
#include <QString>
#include <QStringList>

namespace Utilits {

struct MacroRow {
    QString code;
    bool on = false;
};

// The macro used while none is stored: all thirteen operations in the order a project is
// usually prepared, the routine ones switched on.
QString MacroDefault();

// The rows of a stored text (CR between lines) for the operations of codes (in the window's
// order): the lines whose code is one of codes, in stored order, a switch on unless it reads as
// the number 0 (a switch that is no number is off); a line of an unknown code, and a code already
// listed, is passed over. Every code of codes that no line listed follows, switched off, in the
// order of codes.
QList<MacroRow> ParseMacro(const QString& text, const QStringList& codes);

// The stored text of the rows: code TAB "1"/"0", lines joined by CR, no CR after the last.
QString MacroText(const QList<MacroRow>& rows);

}  // namespace Utilits
