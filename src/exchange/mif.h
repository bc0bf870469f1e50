#pragma once
// MapInfo interchange files: the reader of a MIF file with the MID table beside it. The reader
// builds its own contours and touches nothing of the project; a file it cannot read whole raises
// AppError whose description names the file and the line, and the caller then adds nothing.
//
// What holds:
// - objects are read only after "Data", and a keyword counts only as the first word of the
//   trimmed line (a column "Direction" is no rectangle);
// - the rings of one Region are its outer contour (kind 20) and, where they lie inside the first
//   outer ring of that Region, its holes (kind 30); a Region never takes a later object's ring
//   for a hole;
// - MIF x, y are read as east, north: a point's X is the second value, its Y the first;
// - a coordinate line is two numbers separated by blanks or tabs; anything else fails the file;
// - one MID row names each object (Region, Pline, Line, Point, Arc, Text, Rect, RoundRect,
//   Ellipse, None) in order, through its name column: the first column holding a cadastral number;
// - an object with a coordinate past tavTochka::kMaxCoordinate (or not finite) is left out whole
//   and named in Skipped; the reading goes on with the next object.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "exchange/coordinate_range.h"

class tavPolygon;
class tavTochka;

class tavMIF {
public:
    // Reads the MIF file's lines; strFileName is its path (the MID is the same path with the
    // extension "mid" in any letter case). A missing or empty MID is told through the text
    // reader's message and leaves the contours unnamed (IsMID false).
    void TextImport(const QString& strFileName, const QStringList& arrText);

    QList<std::shared_ptr<tavPolygon>> polygons;
    bool IsMID = false;
    Exchange::SkippedObjects Skipped;
    // Called with the percentage read, when set.
    std::function<void(int)> Progress;

    // A point from a coordinate line numbered `number`: null unless the line is two numbers.
    static std::shared_ptr<tavTochka> GetTochka(const QString& text, qint32 number);
    // The object name of a MID row split at the delimiter (see the header comment).
    QString GetNameFromMID(const QString& strMID, const QString& strDelimeter);

private:
    void ReadMID(const QString& strFileName);
    // Reads the object starting at line i; i receives the last line it used. True when the line
    // began an object.
    bool ReadObject(qsizetype& i, const QString& name);
    // The line's text (trimmed) after checking it exists; a file that ends inside an object fails.
    QString Line(qsizetype i) const;
    // A whole count, else the file fails.
    qint32 Count(const QString& text, qsizetype i) const;
    std::shared_ptr<tavTochka> Coordinate(qsizetype i, qint32 number);
    // Notes a point whose coordinates the program cannot hold (the object is then left out).
    void Check(const tavTochka& p);
    [[noreturn]] void Fail(qsizetype i, const QString& what) const;

    QString fileName_;
    QStringList lines_;
    QStringList mid_;
    QString delimiter_ = QStringLiteral("\t");
    qsizetype nameColumn_ = -1;
    bool data_ = false;
    bool outOfRange_ = false;
};

namespace Exchange {
// The MID file beside a MIF: the same name with the extension "mid" in any letter case, else the
// name with "mid" as written.
QString MidPathOf(const QString& mifPath);
}  // namespace Exchange
