#pragma once
// One real-estate object block of a technical plan or of complex cadastral works: the building
// and structure contours of one object with the contours below them in the contour list, sorted
// by role. Blocks are never stored; Servis::BuildOKSColl (model/oks_blocks.h) rebuilds them from
// the project's contours. A block holds its contours; a contour points back at its block only
// weakly (tavPolygon::ParentOKS).

#include <QString>
#include <QtGlobal>
#include <memory>

#include "common/collection.h"
#include "model/records/address.h"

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

    // No outer contour, or none of them measured.
    bool NoKonturs() const;
    // The object is being formed: its first contour is.
    bool IsObr() const;
    // Some outer contour has an inner contour in the document.
    bool IsVnutrKontursToDoc() const;
    // The cadastral number of an existing object; empty without a first contour or when formed.
    QString KN() const;
    // A formed object's full designation, else KN.
    QString KNorObozn() const;
    // The full word for the kind of object of the first contour; empty without one.
    QString GetTPtypeENK() const;
    // The lowest and highest heights over the measured outer contours' points; IsMaxMin is set
    // when some point has a height and left as it came otherwise.
    void KalkMaxMinH(bool& IsMaxMin);
    // The heights as signed texts with one decimal ("+110,0"); "-" when no height was found.
    QString Hmax() const;
    QString Hmin() const;
    // Some outer contour has a point marked as crossing another cadastral number.
    bool IsKNcross() const;
    // The object has several contours; in complex works one existing and one ceasing contour
    // are the old and the new shape of one object and do not count as several.
    bool IsOKSmk() const;
    // The locations lie in more than one region.
    bool IsMultiRegions() const;
    // Every outer contour is ceasing (true without contours).
    bool IsUtr() const;
    // An existing object whose first contour is refined with approximate boundaries.
    bool IsErrors() const;
    // The coordinate zones of the first contour: their count and, when the contour has a zone in
    // force, the first of them; count 1 and number 0 otherwise or without a first contour.
    void GetZones(qint32& iZoneCount, qint32& iZoneNumber) const;
    // Whether the object's first part is a contour and whether it is an existing one; both keep
    // the values they came with when the object has no parts.
    void GetFirstSub(bool& IsKontur, bool& IsIzm) const;
    // Adds an address to the locations under its text and its region to the regions, each once;
    // an empty address adds nothing. In a technical plan of a single real-estate complex the
    // whole complex's block (project().OKSENK) gathers them too.
    void AddLocation(const std::shared_ptr<tavAddress>& objAddress);
    // The same with the block that gathers the complex's locations (null: none), for a build
    // that has not yet put its complex's block in place.
    void AddLocation(const std::shared_ptr<tavAddress>& objAddress, tavOKS* whole);

private:
    // The absence of a height: the lowest above any height, the highest below any.
    static constexpr double kNoHmin = 10000000;
    static constexpr double kNoHmax = -10000000;
    double m_Hmin = 0;
    double m_Hmax = 0;
};

using OKSList = OrderedCollection<std::shared_ptr<tavOKS>>;
