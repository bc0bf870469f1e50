#pragma once
// The contour list's selection as the map, the selection totals and the highlight read it. A row
// is a 0-based position in project().collPolygons: row r shows item r + 1. The contour list
// window implements it over its grid; PlainContourSelection keeps the rows itself (the main
// window's until the list is built, and the tests').

#include <QList>
#include <QtGlobal>
#include <memory>

class tavPolygon;

namespace controls {

class ContourSelection {
public:
    virtual ~ContourSelection() = default;
    // The number of selected rows and the i-th of them (i from 0), in selection order.
    virtual qsizetype SelectedRows() const = 0;
    virtual qsizetype SelectedRow(qsizetype i) const = 0;
    virtual bool IsSelected(qsizetype row) const = 0;
    // Selects the row alone, or with toggle flips it and keeps the others.
    virtual void Select(qsizetype row, bool toggle) = 0;
    // The current row; -1 when none.
    virtual qsizetype Row() const = 0;

    // The contours of the selected rows in selection order (null for a row beyond the contours).
    QList<std::shared_ptr<tavPolygon>> SelectedContours() const;
};

class PlainContourSelection : public ContourSelection {
public:
    qsizetype SelectedRows() const override { return rows_.size(); }
    qsizetype SelectedRow(qsizetype i) const override { return rows_.value(i, -1); }
    bool IsSelected(qsizetype row) const override { return rows_.contains(row); }
    void Select(qsizetype row, bool toggle) override;
    qsizetype Row() const override { return current_; }
    void Clear();

private:
    QList<qsizetype> rows_;
    qsizetype current_ = -1;
};

}  // namespace controls
