#pragma once
// The list kinds of the reference-list editor, by family: what each does when the window loads,
// when "OK" is pressed and when "По умолчанию" is pressed. Internal to the editor.
//
// A set-up follows one order: the caption; the grid text (Clip) before the headers
// (FormatString), so that the headers fix the number of columns; column formats, lists and
// widths; the window width; last the row policy. A write-back builds every value it writes
// before it stores any; an error it raises leaves the window open.

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>

#include "view/reflists/frm_grid.h"

namespace reflists {

struct Kind {
    std::function<void(frmGrid&)> load;
    std::function<void(frmGrid&)> accept;
    // Empty: "По умолчанию" stays hidden.
    std::function<void(frmGrid&)> defaults;
};
using KindTable = QHash<quint8, Kind>;

void AddTextKinds(KindTable& table);       // 2, 6, 7-14, 21, 22, 34, 45
void AddContentsKinds(KindTable& table);   // 26, 31
void AddCatalogueKind(KindTable& table);   // 23
void AddTemplateKinds(KindTable& table);   // 27, 35, 36, 37, 38, 40, 42, 44, 46
void AddChoiceKinds(KindTable& table);     // 28, 32, 41, 47, 48
void AddRecordKinds(KindTable& table);     // 5, 25, 29, 39

// The kind of this name, or nullptr for a kind with no set-up.
const Kind* FindKind(quint8 kind);

// Row policies: free (rows added, deleting asks), objects (no new rows, deleting allowed),
// fixed (neither).
void FreeRows(tavGrid& grid);
void ObjectRows(tavGrid& grid);
void FixedRows(tavGrid& grid);

// Column widths in twips from column 0 (an empty first element leaves column 0 alone).
void Widths(tavGrid& grid, const QList<int>& widths, bool column0 = false);

// A data row's cells from column 1 to the last.
QStringList RowCells(tavGrid& grid, qint32 row);

// The check mark of a ticked and an unticked mark cell.
inline const QString kTicked = QStringLiteral("ю");
inline const QString kUnticked = QStringLiteral("q");

}  // namespace reflists
