#pragma once
// What the reader's first stage hands to its second.

#include <QStringList>
#include <map>
#include <memory>

#include "common/record_lines.h"
#include "common/state.h"
#include "project/tv3_format.h"
#include "model/polygon/polygon.h"
#include "model/print/print_view.h"
#include "model/records/records.h"

namespace ProjectFile {

struct Stage1 {
    bool tagged = true;
    qint32 version = 0;
    // The tagged file does not end as a writer ends it: it was cut off.
    bool cut = false;
    HeldValues held;
    // The 0-based line of the value of each tag held, for the errors of the records read from them.
    std::map<int, qsizetype> valueLines;
    // The contours in file order, keyed by name; the new parcel of files with the older kind pairs.
    PolygonList polygons;
    std::shared_ptr<tavPolygon> newParcel;
    std::shared_ptr<tavPolygon> polAll, polAc, polENK;
    OrderedCollection<std::shared_ptr<tavSmegnik>> smegniki;
    std::shared_ptr<tavPrintView> printView;
    // Older positional layout: the view and the flags of the first contour records.
    Servis::ViewTransform oldView;
    qint16 oldMashtabStep = 0;
    qint16 oldLandCategory = 0;
    qint64 oldScaleIndex = 0;
    bool oldFirstIsPolAll = false;
    bool oldNextIsPolAc = false;
};

// Both raise AppError on a damaged file.
// The structure of a file (its tags, values and blocks, or the older layout's header and contour
// counts) walked before anything is read: a file damaged there is refused before any object is
// made, whatever its size.
void CheckStructure(Servis::LineCursor lines);
void ReadStage1(Servis::LineCursor& lines, Stage1& s);
// Fills the project (already holding the new-project defaults and swapped in for the duration)
// and the view from what the first stage read.
void ApplyStage2(Stage1& s, Servis::Project& p, Servis::ViewTransform& view);

// Adds a contour to a list under its name; a contour whose name the list holds already is first
// prepared as a new contour (its kind fixed, a free name from its own name).
void AddAsNewIfNameTaken(PolygonList& list, const std::shared_ptr<tavPolygon>& pol);

}  // namespace ProjectFile
