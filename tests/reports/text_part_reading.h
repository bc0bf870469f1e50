#pragma once
// Reading back what the text parts of documents write: cell texts by row and column or by name,
// the sheet names in order, the document an entry wrote; and a five-point ring for the tables of
// existing and new coordinates.

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <memory>

#include "common/project_state.h"
#include "common/state.h"
#include "model/polygon/polygon.h"
#include "reports/office/workbook.h"

namespace text_part_test {

inline QString CellText(const office::Sheet* sheet, int row, int column) {
    const office::Cell* c = sheet->findCell(row, column);
    return c ? c->text : QString();
}
inline const office::Cell* CellAt(const office::Sheet* sheet, const char* cell) {
    int row = 0, column = 0;
    office::parseCellName(QString::fromLatin1(cell), row, column);
    return sheet->findCell(row, column);
}
inline QString CellText(const office::Sheet* sheet, const char* cell) {
    const office::Cell* c = CellAt(sheet, cell);
    return c ? c->text : QString();
}
inline QStringList SheetNames(const office::Workbook& book) {
    QStringList names;
    for (int i = 1; i <= book.sheetCount(); ++i) names << book.sheet(i)->name();
    return names;
}
// The document an entry wrote, read back; null (and a failure) when it wrote none.
inline std::unique_ptr<office::Workbook> ReadWritten(const QString& path) {
    EXPECT_FALSE(path.isEmpty());
    return path.isEmpty() ? nullptr : office::readWorkbook(path);
}
// One section made alone: the entry releases its workbook and writes the document.
template <class Entry>
std::unique_ptr<office::Workbook> ReadSection(Entry entry) {
    std::unique_ptr<office::Workbook> book;
    const QString path = entry(book);
    EXPECT_FALSE(book);
    return ReadWritten(path);
}

// A contour of the kind on a circle of 10 m about (100 + shift, 100), a point every 72°, added to
// the project; a name starting with "н" is a new point.
inline std::shared_ptr<tavPolygon> Ring(qint32 kind, const QString& name, const QStringList& points, double shift) {
    auto p = std::make_shared<tavPolygon>();
    p->TipPod = kind;
    p->Name = name;
    int k = 0;
    for (const QString& full : points) {
        const bool isNew = full.startsWith(u'н');
        const double a = (k++) * 72 * M_PI / 180;
        p->AddTochka(isNew ? full.mid(1) : full, 100 + shift + 10 * std::cos(a), 100 + 10 * std::sin(a), isNew);
    }
    p->KalkMaxMin(true);
    Servis::project().collPolygons.Add(p, name);
    return p;
}

}  // namespace text_part_test
