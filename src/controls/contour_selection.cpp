#include "controls/contour_selection.h"

#include "common/project_state.h"

namespace controls {

QList<std::shared_ptr<tavPolygon>> ContourSelection::SelectedContours() const {
    const auto& coll = Servis::project().collPolygons;
    QList<std::shared_ptr<tavPolygon>> out;
    for (qsizetype i = 0; i < SelectedRows(); ++i) {
        const qsizetype row = SelectedRow(i);
        out.append(row >= 0 && row < coll.Count() ? coll.Item(row + 1) : nullptr);
    }
    return out;
}

void PlainContourSelection::Select(qsizetype row, bool toggle) {
    if (!toggle) rows_.clear();
    if (toggle && rows_.contains(row)) rows_.removeAll(row);
    else rows_.append(row);
    current_ = row;
}

void PlainContourSelection::Clear() {
    rows_.clear();
    current_ = -1;
}

}  // namespace controls
