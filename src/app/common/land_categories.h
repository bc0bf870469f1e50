#pragma once
// The land-category table of the settings (strKatZemli: rows at CR, cells at TAB; cell 2 the
// standard accuracy Mt of the category in metres).

#include <QtGlobal>

namespace Servis {

// Mt of the category in the given row: -1 stands for the project's category (bytZemli) and a
// row past the table's end for row 0, and the caller's variable follows. An empty table or an
// empty cell gives 0; a cell that is not a number raises 13.
double GetMtKatZemli(qint16& row);

}  // namespace Servis
