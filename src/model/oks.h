#pragma once
// One real-estate object block of a technical plan or of complex cadastral works: the building
// and structure contours of one object with the contours below them in the contour list, sorted
// by role. Blocks are never stored; Servis::BuildOKSColl (model/oks_blocks.h) rebuilds them from
// the project's contours. A block holds its contours; a contour points back at its block only
// weakly (tavPolygon::ParentOKS).

#include <QString>
#include <memory>

#include "common/collection.h"
#include "model/address.h"

class tavPolygon;

class tavOKS {
public:
    using Contours = OrderedCollection<std::shared_ptr<tavPolygon>>;

    // The building and structure contours of the object that go into the document.
    Contours collPolygonsON;
    // Its sub-object contours in the document, one per sub-object.
    Contours collPolygonsSubs;
    // Its parking spaces, in the document or not.
    Contours collPolygonsMM;
    // Its special-mark contours.
    Contours collPolygonsMetki;
    // Every other contour (complex works: every contour that is not a building or structure).
    Contours collPolygonsEtc;
    // The object's addresses under their text, each text once.
    OrderedCollection<std::shared_ptr<tavAddress>> collLocations;
    // The region codes of those addresses, each under itself.
    OrderedCollection<QString> collRegions;
    // Complex works: the outer contours being formed, existing, and ceasing or removed.
    Contours collPolygonsObr;
    Contours collPolygonsExist;
    Contours collPolygonsUtr;

    // The first outer contour: it decides formed or existing, the number and the kind.
    std::shared_ptr<tavPolygon> FirstPolygon;
    // A contour of the block is selected in the contour list (technical plan of a complex).
    bool IsBlockSelected = false;
    // Some outer contour was measured.
    bool IsCoordinatsInOKSs = false;
    // The block has sub-objects (contours or records).
    bool IsSubsInOKSs = false;

    // The object is being formed: its first contour is.
    bool IsObr() const;
    // The cadastral number of an existing object; empty without a first contour or when formed.
    QString KN() const;
    // A formed object's full designation, else KN.
    QString KNorObozn() const;
    // Adds an address to the locations under its text and its region to the regions, each once;
    // an empty address adds nothing. In a technical plan of a single real-estate complex the
    // whole complex's block (project().OKSENK) gathers them too.
    void AddLocation(const std::shared_ptr<tavAddress>& objAddress);
    // The same with the block that gathers the complex's locations (null: none), for a build
    // that has not yet put its complex's block in place.
    void AddLocation(const std::shared_ptr<tavAddress>& objAddress, tavOKS* whole);
};

using OKSList = OrderedCollection<std::shared_ptr<tavOKS>>;
