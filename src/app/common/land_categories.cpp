#include "app/common/land_categories.h"

#include <QString>

#include "app/common/array2d.h"
#include "app/common/lists.h"
#include "app/common/numbers.h"
#include "app/common/project_state.h"
#include "app/common/state.h"

namespace Servis {

namespace {

// The table split from the setting, split again only when the setting's text changes.
const Array2D& categoryTable() {
    static QString text;
    static Array2D table;
    static bool built = false;
    const QString& current = settings().strKatZemli;
    if (!built || current != text) {
        text = current;
        table = text.isEmpty() ? Array2D() : StringToArray2D(text, QStringLiteral("\r"), QStringLiteral("\t"));
        built = true;
    }
    return table;
}

}  // namespace

double GetMtKatZemli(qint16& row) {
    if (row == -1) row = project().bytZemli;
    const Array2D& table = categoryTable();
    if (!table.IsDim()) return 0;
    if (row < 0 || row > table.Rows() - 1) row = 0;
    const QString cell = table.At(row, 2);
    return cell.isEmpty() ? 0 : StrToDbl(cell);
}

}  // namespace Servis
