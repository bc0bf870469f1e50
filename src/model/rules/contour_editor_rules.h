#pragma once
// The rules of the contour properties editor that need no window: which page state and tabs the
// first contour opens in, the scan over the selection (the unified-land-use lock flags, the names
// of the caption, the check boxes whose values differ), the quarter and designation lists that
// the pages offer, the rule that decides whether a control writes on OK, and the copies that
// make OK all-or-nothing.
//
// The editor shows the first contour's values; the other contours take part only in the scan
// and in the write-back. A control writes into the contours only when it is enabled and its value
// means something for them: the page filled it from the first contour or the user changed it,
// and with several contours the user also unlocked or changed it (FieldWrites).

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "common/collection.h"

class tavPolygon;
class tavAddress;
class tavLandUse;

namespace KonturEditor {

using ContourList = OrderedCollection<std::shared_ptr<tavPolygon>>;

// The page state the editor opens in; chosen once per opening. There is no state 9.
// PageNone: a contour no page covers (a parcel in a technical plan, an object in a survey
// project or a map-plan, lines outside map-plans, circles, schemes): header and tab 8's method
// frame only, so OK cannot write another kind's page into it.
enum PageState : qint32 {
    PageParcel = 0,
    PageParcelPart = 1,
    PageBuilding = 2,
    PageSurveyParcel = 3,
    PageInnerContour = 4,
    PageObjectPart = 5,
    PageZone = 6,
    PageSourcePart = 7,
    PageComplex = 8,
    PageMarks = 10,
    PageNone = 11,
};

inline constexpr int TabCount = 10;

// What the page choice decides about the window.
struct PageLayout {
    PageState state = PageNone;
    std::array<bool, TabCount> tabVisible{};
    bool enkEntry = false;     // an entry of a single real-estate complex: cboTP replaces txtName
    bool marks = false;        // tab 4 "Специальные метки" with fraMetki in place of fraSub
    bool complex = false;      // tab 3 "Единый недвижимый комплекс", the complex's caption
    bool innerLayout = false;  // tab 2 shows fraChVnutr at the top, fraChData hidden
    bool sourcePart = false;   // the fields of a source parcel's part on tab 2
};

// An entry of a single real-estate complex: a technical plan of a complex whose first contour is
// neither the complex's own contour (kind 33) nor a part of an object.
bool IsENKEntry(const tavPolygon& first);
// The page state and visible tabs for the first contour in the open project.
PageLayout ChoosePage(const tavPolygon& first);
// Whether the state fills the quarter lists and the address working copy.
bool HasQuarterLists(PageState state);
// Whether tab 8's method and coordinate-system fields belong to the state.
bool HasMethodFrame(PageState state);

// The scan over the selection.
struct SelectionScan {
    bool EZListsEditable = true;
    bool EZInsEditable = true;
    bool KodUchEditable = true;
    qsizetype count = 0;
    QString names;  // "A; B; C"
    // Whether IsUtilization, NotIzmer, ChUtochn, IsForestName, IsTerritorialZone,
    // IsSpecifyParcelApproximal and IsKKR_NO differ from the first contour's, in that order.
    std::array<bool, 7> differs{};
    bool anyNotFormed = false;
};
SelectionScan ScanSelection(const ContourList& contours);

// A CR-separated list of whole lines with a set beside it, so that adding stays linear.
class UniqueLines {
public:
    // Appends the text (after a CR when the list is not empty) unless it is one of the lines
    // already; answers whether it appended.
    bool Add(const QString& text);
    const QString& Text() const { return text_; }

private:
    QString text_;
    QSet<QString> lines_;
};
// The same on a plain text: false and no change when the text is one of its CR-separated lines
// (compared exactly).
bool AddUniqueLine(const QString& text, QString& list);

// The lists gathered while opening.
struct QuarterLists {
    OrderedCollection<QString> ParcelDesignations;
    OrderedCollection<QString> FormedDesignations;
    QString SourceChoices;
    QStringList QuarterList;  // also the items of cboKvartal and cboKvartalProtokol
};
// Walks the project's sorted parcel list in its order.
QuarterLists BuildQuarterLists(const ContourList& sortedParcels, PageState state);

// Whether a control writes its value on OK. filled: the page showed a stored value in it (a
// fallback shown for a value without an item is not filled); changed: the user changed it;
// unlocked: the user unlocked it by a click.
struct FieldMarks {
    bool filled = false;
    bool changed = false;
    bool unlocked = false;
};
bool FieldWrites(bool enabled, const FieldMarks& marks, qsizetype contourCount);

// The stored attributes of a contour, copied deeply (address, land use, further addresses), to be
// put back into the same contour object.
class ContourSnapshot {
public:
    explicit ContourSnapshot(const std::shared_ptr<tavPolygon>& contour);
    void Restore() const;
    const std::shared_ptr<tavPolygon>& Contour() const { return contour_; }

private:
    std::shared_ptr<tavPolygon> contour_;
    std::shared_ptr<tavPolygon> copy_;
};
// Copies of every contour given, each object once, in the order given.
std::vector<ContourSnapshot> SnapshotContours(const ContourList& contours);
void RestoreContours(const std::vector<ContourSnapshot>& snapshots);

}  // namespace KonturEditor
