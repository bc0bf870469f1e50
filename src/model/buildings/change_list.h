#pragma once
// The change list of a registration request about a registered object: which characteristics of
// the object change, and which of its parts are formed, changed or cease to exist.
//
// A change list is one text: rows joined by CR, each row caption TAB key TAB tick, the tick "-1"
// for a changed characteristic and "0" for one that is not. The project keeps one list per kind
// of object (the parcel's and four of technical plans) and the three part lists (designations
// joined by CR). The row "chParts" stands for the part lists; its tick means nothing.
//
// Here, without a window: reading and writing the rows, the list in force for the project, the
// object the project's document concerns with its parts sorted, and the automatic fill, which
// ticks what the project's data show to have changed. The change list editor
// (view/buildings/frm_exchange_gkuis.h) shows and stores them.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class tavFlat;
class tavOKS;
class tavPolygon;

namespace Servis {
struct Project;
}

namespace ChangeLists {

inline constexpr char16_t kRowSeparator = u'\r';
inline constexpr char16_t kFieldSeparator = u'\t';
inline const QString kPartsKey = QStringLiteral("chParts");

// One row of a change list.
struct Row {
    QString caption;
    QString key;
    bool changed = false;
    bool operator==(const Row&) const = default;
};

// The rows of a text. A row short of fields has the missing ones empty; only the tick "-1"
// counts as changed. An empty text has no rows.
QList<Row> ParseRows(const QString& text);
// The rows in the stored form: caption, key and "-1" or "0" by TAB, rows by CR; no rows: empty.
QString JoinRows(const QList<Row>& rows);

// The project value holding the change list in force: outside technical plans the parcel's, in a
// technical plan the one of its object kind (0 building, 1 structure, 2 and 3 unfinished
// construction, 4 premises); none (null) for a complex or a parking space.
QString* ListInForce(Servis::Project& project);

// The object the project's document concerns and the sorting of its parts. At most one of the
// three objects is set. offered lists, in order, every designation offered to the list of all
// parts (repeats kept); the three lists hold the parts formed, changed and ceasing.
struct Classification {
    std::shared_ptr<tavPolygon> polUch;
    std::shared_ptr<tavOKS> objOKS;
    std::shared_ptr<tavFlat> objFlat;
    QStringList offered;
    QStringList collNewPart;
    QStringList collChangePart;
    QStringList collArchivePart;
};

// Finds the object of the open project and sorts its parts:
// - premises (a technical plan of object kind 4): the first premises of the project; each of its
//   parts is changed when its designation marks an existing part, else formed;
// - another technical plan: the first object block (the blocks are rebuilt); its sub-object
//   contours are offered and, unless the object is an unfinished construction, changed when
//   their designation was typed, else formed; the part records of its first contour (none for an
//   unfinished construction) as for premises;
// - any other project: the first specified parcel of the document (the document's contour lists
//   are rebuilt); of its parts in the document, a formed part is formed, a ceasing one (kind 63)
//   ceasing, one whose boundary is specified changed, any other only offered; a designation both
//   changed and ceasing counts as changed.
// Raises what reading the records or building the lists raises.
Classification Classify();

// "Перечень изменений участка " and the parcel's designation when a parcel was found, else
// "Перечень изменений".
QString Caption(const Classification& found);

// The object's change list with the ticks the project's data give, in the rows of its kind;
// empty when there is no object (or the technical plan's kind has no list).
QString Fill(const Classification& found);

}  // namespace ChangeLists
