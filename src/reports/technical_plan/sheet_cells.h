#pragma once
// The cell helpers the technical plan's sheet writers share: cell names, merges of one row, the
// grid over a table from column A, and the building blocks of the report.

#include <QString>

#include "common/project_state.h"
#include "common/state.h"
#include "model/buildings/oks.h"
#include "reports/office/office_layer.h"

namespace VedTP::cells {

inline QString At(const char* column, int row) { return QString::fromLatin1(column) + QString::number(row); }

inline void Merge(office::Sheet* sheet, const char* first, const char* last, int row, bool border = false) {
    Servis::MergeCells(sheet, At(first, row), At(last, row), border);
}

inline void Grid(office::Sheet* sheet, int firstRow, const char* lastColumn, int lastRow) {
    Servis::RangeGrid(sheet, At("A", firstRow), At(lastColumn, lastRow));
}

// The blocks of the last build; none before the first.
inline const OKSList& Blocks() {
    static const OKSList none;
    const auto& blocks = Servis::project().collOKS;
    return blocks ? *blocks : none;
}

}  // namespace VedTP::cells
