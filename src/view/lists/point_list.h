#pragma once
// The point lists of the processing panel, fgAll (the point cache PolAll) and fgSelected (the
// active contour PolAc): one-column list views over a contour's point collection. Row r shows
// point r + 1 by its name; the model reads the points from the collection it was given, and its
// operations change the collection and announce the change in one step, so the list and the
// points keep the same length and order and a moved row keeps its selection.

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <memory>

class tavPolygon;
class tavTochka;

namespace Lists {

class PointListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::shared_ptr<tavPolygon>& Polygon() const { return pol_; }
    // Shows the points of the contour (none for null).
    void Reset(const std::shared_ptr<tavPolygon>& pol);
    // Moves point from (a row) to row to.
    void MoveRow(int from, int to);
    // Takes the point of a row out of the contour and answers it.
    std::shared_ptr<tavTochka> TakeRow(int row);
    // Appends a point to the contour.
    void Append(std::shared_ptr<tavTochka> point);
    // Appends the points, announced as one insertion.
    void AppendAll(const QList<std::shared_ptr<tavTochka>>& points);
    // The same with another contour's points, which the list may share: an empty contour takes
    // that contour's list itself (its entries are not copied one by one).
    void TakeAll(const tavPolygon& points);

private:
    std::shared_ptr<tavPolygon> pol_;
    int shown_ = 0;
};

class PointList : public QListView {
    Q_OBJECT
public:
    explicit PointList(QWidget* parent = nullptr);

    PointListModel* Model() const { return model_; }
    int rowCount() const { return model_->rowCount(); }
    // The name a row shows.
    QString Text(int row) const;
    // Selected rows, ascending.
    QList<int> SelectedRowList() const;
    int SelectedCount() const { return static_cast<int>(SelectedRowList().size()); }
    bool IsSelected(int row) const;
    // Selects exactly these rows; the first becomes the current row.
    void SelectRows(const QList<int>& rows);

signals:
    void DoubleClicked();
    void DeleteUp();
    // A mouse button released over the list: 1 left, 2 right, 4 middle.
    void MouseUp(int button, const QPoint& global);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PointListModel* model_;
};

}  // namespace Lists
