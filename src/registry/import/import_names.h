#pragma once
// The small services every reader of registry XML shares: the post-pass that sorts the contours
// of one imported object into outer and inner contours, the per-contour helpers (visibility
// filter, kind of a multi-contour parcel, a placeholder contour), predicates on the document
// being read, the path helpers (underscores dropped in newer layouts, the document's own
// namespace prefixes) and the method-of-determination lookups.

#include <QString>
#include <memory>

#include "model/polygon/polygon.h"
#include "platform/xml.h"
#include "registry/geopoint_methods.h"
#include "registry/import/import_context.h"

namespace tavXML {

// The post-pass over the contours at positions firstIndex + 1 to the end of contours (the
// project's contours when null): a contour whose probe point (4 mm inside, near its first point)
// lies in another new contour becomes an inner contour, kind 30, named after the object's
// contour plus " внутренний контур_" and a counter; the others become outer contours, kind 20,
// named newName (when given) or after the object's contour. Names are made unique in contours
// (a contour never clashes with its own entry) and every entry is re-keyed where it stands. One
// new contour or none: nothing changes.
void SetInnerContours(const ImportContext& context, qsizetype firstIndex, const tavPolygon& contour,
                      PolygonList* contours, const QString& newName);

// True unless only contours in the map view are imported; then whether the contour's box meets
// the visible part of the view (its caches rebuilt).
bool IsContourInView(const ImportContext& context, tavPolygon& contour);
// Kinds 6, 7, 11, 12 (building extracts and passports).
bool IsOKSExtract(const ImportContext& context);
bool IsRightsExtract(const ImportContext& context);

// The path with every "_" removed while the layout spells names without them; else unchanged.
QString StripUnderscore(const ImportContext& context, const QString& path);

// Fills the seven prefixes from the namespace declarations ("xmlns:p") of the document element:
// a declaration whose URI holds a prefix's marker sets "p:". A default declaration ("xmlns")
// leaves the prefix empty (elements in it are found by their plain names); other attributes
// (a schema location) are no declarations and change nothing.
void FindNamespacePrefixes(const platform::XmlDocument& dom, ImportContext& context);

// The dictionary text of a method code; "Иное описание" for a code not in the dictionary.
QString GetGeopointOpredName(const QString& code);

// The entry of a multi-contour parcel: its name kept as second designation (unless one is set);
// kind bytImportUchType when 15 or more, else bytImportUchType + 2.
void SetMultiContourKind(const ImportContext& context, tavPolygon& contour);

// Raises the error of a closed ring of two distinct points (its area is 0): the object that holds
// it is passed over and counted by the reader.
[[noreturn]] void RaiseTwoPointRing(const QString& name);

// A new contour with placeholder points (SetVirtualCoordinats without the stored bounds), not
// measured, kind 35.
std::shared_ptr<tavPolygon> NewVirtualContour(bool fromLastPol);

}  // namespace tavXML
