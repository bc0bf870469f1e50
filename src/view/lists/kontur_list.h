#pragma once
// The contour list fgKontur: a one-column list view over the project's contour collection. Row r
// (from 0) shows contour r + 1 of Servis::project().collPolygons: its name, its kind picture, and
// in technical plans and complex works its outline level as indentation under tree lines. The
// model reads the contours from the collection itself, so a row's text and object are always
// the contour at its position; the model's operations change the collection and announce the
// change to the view in one step, and the selection moves with moved rows.
//
// The view is also the contour list's selection (controls::ContourSelection) that the map, the
// totals and every contour command read: selected rows in ascending order.

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QString>
#include <functional>
#include <memory>

#include "controls/contour_selection.h"

class tavPolygon;

namespace Lists {

class KonturListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The outline level of a row (0, 1 or 2).
    static constexpr int LevelRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The contour of a row; null beyond the collection.
    std::shared_ptr<tavPolygon> Contour(int row) const;

    // Every row anew from the collection, all of them plain rows of level 0.
    void Refill();
    // Rows for the contours appended to the collection since the list was last filled.
    void AppendNew();
    // Moves contour from (a row) to row to, in the collection under its key and in the list.
    void MoveRow(int from, int to);
    // The name or picture of a row changed.
    void RowChanged(int row);

    int Level(int row) const;
    void SetLevel(int row, int level);
    // Whether the levels are drawn as an outline (technical plans and complex works).
    bool Outline() const { return outline_; }
    void SetOutline(bool on);

    // The in-place edit of a name: called with the row and the typed text; answers whether the
    // contour was renamed (a refused edit leaves the name as it was).
    std::function<bool(int row, QString& text)> Rename;

private:
    int shown_ = 0;
    QList<int> levels_;
    bool outline_ = false;
};

class KonturList : public QListView, public controls::ContourSelection {
    Q_OBJECT
public:
    explicit KonturList(QWidget* parent = nullptr);

    KonturListModel* Model() const { return model_; }
    int rowCount() const { return model_->rowCount(); }

    // controls::ContourSelection: selected rows in ascending order.
    qsizetype SelectedRows() const override;
    qsizetype SelectedRow(qsizetype i) const override;
    bool IsSelected(qsizetype row) const override;
    void Select(qsizetype row, bool toggle) override;
    qsizetype Row() const override;
    // The rows selected, ascending.
    QList<int> SelectedRowList() const;
    // Makes the row the only selected and the current row and scrolls it to the top.
    void SetRow(int row);
    // Marks a row selected, keeping the others.
    void AddSelected(int row);
    void ClearSelection();

signals:
    // Any change of the selection, by the user or by the program.
    void SelectionChanged();
    void DoubleClicked();
    void SpaceDown();
    void DeleteUp();
    // A mouse button released over the list: 1 left, 2 right, 4 middle; global position.
    void MouseUp(int button, const QPoint& global);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    KonturListModel* model_;
};

}  // namespace Lists
