#pragma once
// The coordinates table of a contour without the window: the cell texts a point shows in each
// column, and the OK step that turns the rows back into points.
//
// The OK step has two halves. ReadRows reads and checks every row and writes nothing; only when
// all rows read does the caller record its undo step and run Apply, which writes each row into
// its own point object (or a new point for a row added in the table), optionally passes the
// names and attributes on to every project point at exactly the same coordinates, and gives the
// contour its new point list. A point shared by several contours changes in all of them.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>

class tavPolygon;
class tavTochka;

namespace KoorIzm {

// The table's columns (column 0 is the grid's row header).
enum Column : int {
    ColName = 1,
    ColX = 2,
    ColY = 3,
    ColNew = 24,
    ColSKP = 25,
    ColMZ = 26,
    ColGran = 27,
    ColMetod = 28,
    ColKNcross = 29,
    ColH1 = 30,
    ColH2 = 31,
    ColFormula = 32,
    ColSpor = 33,
    ColPointType = 34,
    ColGranType = 35,
    ColCount = 36,
};
// The columns of zone n (1 to 10).
constexpr int ZoneColX(int n) { return 2 * n + 2; }
constexpr int ZoneColY(int n) { return 2 * n + 3; }

// The cells of one row as the table shows the point: ColCount texts, column 0 empty. A mean
// square error below 0 and a missing height show "-"; check cells hold "True" or "False".
QStringList RowTexts(const tavTochka& p);

// One row of the table: its ColCount cell texts and its point (null for a row added in the table).
struct Row {
    QStringList cells;
    std::shared_ptr<tavTochka> point;
};

// The values of one row, read and checked.
struct RowValues {
    QString Name;
    double X = 0, Y = 0;
    bool IsNew = false;
    double SKP = 0;
    QString MZ, Gran, GeopointOpred, KNcross;
    double H1 = 0, H2 = 0;
    QString Formula;
    bool LandDispute = false;
    qint32 PointType = 0, GranType = 0;
    std::array<double, 10> ZoneX{}, ZoneY{};
    std::shared_ptr<tavTochka> point;
};

// Reads every row. Numbers take "." or ","; an empty number cell reads 0. In "СКП" the text "-"
// means "not given" (-1), in "H1" and "H2" "no height"; any other text that is no number, and a
// "Вид точки" or "Вид границы" that is no integer, raises 13 "Некорректное значение"; a
// coordinate beyond the survey range raises 6. failedRow receives the 1-based row that raised.
// A row whose X and Y are both empty is no point and is left out, whatever its name; a row with
// only one of them raises 5 with HalfEmptyRowText.
QList<RowValues> ReadRows(const QList<Row>& rows, qint32& failedRow);
QString HalfEmptyRowText(qint32 row, const QString& name);

// Points pasted from a spreadsheet: per line the name, X and Y separated by TAB (or ";"),
// further columns ignored. Blank lines are passed over, and a first line whose X or Y is no
// number is taken for a header. X and Y come back as the program's number texts. A line with
// fewer than three columns, or a later X or Y that is no number, refuses the whole text: error
// names the line and nothing is answered. A text of one column answers nothing and no error.
struct PastedPoint {
    QString name, x, y;
};
QList<PastedPoint> PastedPoints(const QString& text, QString& error);

// Which of the three kinds of contour the table edited.
enum class Target { PointCache, Active, Other };

struct Outcome {
    Target target = Target::Other;
    // The contour took the new point list; false only for a contour of the third kind with too
    // few points for its kind, which keeps its list (the points are written all the same).
    bool replaced = true;
    // "Не достаточное количество точек для контура с типом: " + its kind, when not replaced.
    QString message;
};

// Writes the rows into their points and gives PolChange the new point list (see the header).
// With blnNameChange every document contour whose bounds overlap the rows', and then the active
// contour, take the names and attributes of the rows at exactly the same X and Y. progress gets
// 0 to 100 once per row and once per contour.
Outcome Apply(const std::shared_ptr<tavPolygon>& PolChange, const QList<RowValues>& rows, bool blnNameChange,
              const std::function<void(int)>& progress = {});

// The same-coordinates pass alone: every point of target at exactly the X and Y of a point of
// source takes its name and attributes, the points of source taken in order.
void CopyAttributesByCoordinates(const tavPolygon& source, tavPolygon& target);

}  // namespace KoorIzm
