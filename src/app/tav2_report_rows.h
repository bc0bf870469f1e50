#pragma once
// The report rows of the main window's document menus, as data: for each item (one row per
// index of an item array) its caption, what it requires and shows before its report, and what it
// does after it and on an error. The reports themselves are entries that each report's own
// launcher file puts into the entry table (ReportEntries) under the item's name; an item whose
// entry is unset is present and disabled ("Недоступно в этой версии").

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace ReportMenus {

enum class Before {
    None,
    ActiveContour,   // the active contour has a point, else "Активный контур отсутствует!"
    Ready,           // Servis::NoDataForDoc(true, true, false) answers false
    ReadyNoParcels,  // the same without the parcel check
};

struct Row {
    QString item;      // the item, or the item array ("mnuMPrazdel")
    int index;         // in the array; -1 for a single item
    QString caption;
    Before before;
    bool textStatus;   // "Происходит формирование текстовой части..." before, "... завершено." after
    bool sort;         // Servis::PolygonsSort with bounds before the report
    bool progressZero; // the progress bar shown at 0 before the report
    bool progressEnd;  // the progress bar hidden afterwards, also after an error
    bool saveZapros;   // the project asks to be saved on closing afterwards
    int errorBox;      // 1: the description alone; 2: "Ошибка: " description "(" number ")"
    // The menu item's name: "mnuMPrazdel(3)", or the item itself.
    QString Name() const;
};

// Every report row, in the order of the menus.
const std::vector<Row>& Rows();
// The row of an item name; null when none.
const Row* FindRow(const QString& name);

// A report: runs with the row's index (-1 for a single item).
using Entry = std::function<void(int index)>;
// The entries by item (the array's name for an item array); filled by the reports' launchers.
QHash<QString, Entry>& Entries();

}  // namespace ReportMenus
