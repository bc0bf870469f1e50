#pragma once
// A two-dimensional table of text cells indexed (row, column) from 0, as the program's
// list texts are split into (rows by one delimiter, cells by another) and as the
// classifier dictionaries are held (column 0 the name, column 1 the code).
// A default-constructed table is "not dimensioned".

#include <QList>
#include <QString>

#include "common/error.h"
#include "common/sized_list.h"

class Array2D {
public:
    Array2D() = default;
    Array2D(qsizetype rows, qsizetype cols) { Dim(rows, cols); }

    // Dimensions the table to rows x cols empty cells (0 x 0 leaves it undimensioned).
    void Dim(qsizetype rows, qsizetype cols) {
        rows_ = rows < 0 ? 0 : rows;
        cols_ = cols < 0 ? 0 : cols;
        cells_ = Servis::SizedList<QString>(rows_ * cols_);
    }
    bool IsDim() const { return rows_ > 0 && cols_ > 0; }
    qsizetype Rows() const { return rows_; }
    qsizetype Cols() const { return cols_; }
    // Upper bounds as the original arrays report them: rows - 1, cols - 1; raise 9 when undimensioned.
    qsizetype UBound(int dimension = 1) const {
        if (!IsDim()) Servis::Raise(Err::OutOfRange);
        return dimension == 2 ? cols_ - 1 : rows_ - 1;
    }
    bool Has(qsizetype row, qsizetype col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }

    QString& operator()(qsizetype row, qsizetype col) {
        if (!Has(row, col)) Servis::Raise(Err::OutOfRange);
        return cells_[row * cols_ + col];
    }
    const QString& operator()(qsizetype row, qsizetype col) const {
        if (!Has(row, col)) Servis::Raise(Err::OutOfRange);
        return cells_[row * cols_ + col];
    }
    // The cell, or the empty text outside the table; never raises.
    QString At(qsizetype row, qsizetype col) const { return Has(row, col) ? cells_[row * cols_ + col] : QString(); }

    bool operator==(const Array2D&) const = default;

private:
    qsizetype rows_ = 0;
    qsizetype cols_ = 0;
    QList<QString> cells_;
};
