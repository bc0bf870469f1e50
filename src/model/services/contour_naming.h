#pragma once
// Finding the project's contours by their texts and naming contours automatically: the lookups,
// the re-keying of a renamed contour, the automatic designation of the whole project, the kind and
// name of a contour that enters the project, and the project's single real-estate complex contour.
// The naming rule of one contour is tavPolygon::GetFreeName; these decide which contours are named,
// in which order and how the keyed collections follow.

#include <QString>
#include <memory>

#include "model/polygon/polygon.h"

namespace Servis {

// 1-based position in collPolygons of the first contour whose Name equals the text exactly
// (letter case counts); 0 when none.
qsizetype FindPolygonByName(const QString& text);
// Position of the first contour of collPolygons whose OboznT equals the text, which is then put in
// found (left as it was when none matches); 0 when none.
qsizetype FindPolygonByOboznT(const QString& text, std::shared_ptr<tavPolygon>& found);
// Position in collPolygonsMK of the first contour whose NameMK equals the text; 0 when none.
qsizetype FindMKByName(const QString& text);
// The first contour of collPolygonsDoc with outer contours whose first outer contour's Name is the
// contour's Name (the multi-contour wrapper the contour heads); null when none.
std::shared_ptr<tavPolygon> FindDocMKByFirstContour(const tavPolygon& polygon);

// Puts the contour's own entry of collPolygons (found by identity) under the key, at the same
// place and without touching the other entries; an empty key leaves it unkeyed. A contour not in
// the list changes nothing. A key held by another entry raises 457 and leaves the entry as it was.
void RekeyPolygon(const tavPolygon& polygon, const QString& key);

// New designations for the whole project: formed contours lose their names and multi-contour
// members fall back to their designation, then the parcels in the document, their inner contours
// and parts, the schemes and at last every contour still without a name get free names. Progress
// goes to the main window's bar; the project is marked modified.
void AutoNumPolygons();
// Names the contours of a collection (null: nothing): multi-contour ones by AutoNumMK unless
// already so named, the others without a name by GetFreeName when blnAll is set or they go into
// the document. The bar shows (c * 100 / n) * (share / total).
void AutoNumColl(const PolygonList* coll, double share, qint32 total, bool blnAll);
// Names a multi-contour object and its outer contours: those in the document take the lowest
// numbers of its designation. On return polygon may refer to the contour's ParentMK.
void AutoNumMK(std::shared_ptr<tavPolygon>& polygon);

// Fixes the kind of a contour that enters the project by its point count (under 2 points a point
// set, 92; under 3 a line, 82; a scheme's and a ceasing parcel's points become existing; kind 61 is
// named and becomes 50) and names it with GetFreeName among polygonsFind (null: collPolygons). The
// caller adds it under its new name.
void PrepareNewPolygon(tavPolygon& polygon, const QString& strOboznMK, qint32& j,
                       const QString& strNameDefault = QString(), PolygonList* polygonsFind = nullptr);

// While one lives, the free names given to new contours (GetFreeName, PrepareNewPolygon) weigh
// the names of the project's multi-contour objects as they stood when it began, found in one walk
// over the project, instead of a walk for each name: for a run that adds many contours and no
// multi-contour object (an import), whose names are then those it would get without it. A run
// begun inside another one changes nothing.
class NewContoursRun {
public:
    NewContoursRun();
    ~NewContoursRun();
    NewContoursRun(const NewContoursRun&) = delete;
    NewContoursRun& operator=(const NewContoursRun&) = delete;

private:
    bool owner_ = false;
};
// How many contours of the project the free-name search has looked at so far (for the tests of
// its cost).
qint64 FreeNameLooks();

// While one lives, a renaming of the project's contours in place (none added, removed or moved)
// costs each contour its own entry: RekeyPolygon finds a contour's place in one look-up, and the
// free-name search weighs only the project's multi-contour objects, by their names as they stand
// at each look (they are renamed in the run too). A run begun inside another changes nothing.
class RenamingRun {
public:
    RenamingRun();
    ~RenamingRun();
    RenamingRun(const RenamingRun&) = delete;
    RenamingRun& operator=(const RenamingRun&) = delete;
    // The 1-based place of the contour in collPolygons when the run began; 0 outside a run.
    static qsizetype Position(const tavPolygon& polygon);

private:
    bool owner_ = false;
};

// A new contour of kind 33 with the placeholder points of SetVirtualCoordinats: the single
// real-estate complex.
std::shared_ptr<tavPolygon> NewVirtualPolygon();

}  // namespace Servis
