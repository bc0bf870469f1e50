#pragma once
// The element readers that every reader of registry XML shares, and the reader of the older
// parcel extracts and passports built on them:
//   extract_documents.cpp   documents, attached files (copied into the project's "App"), the
//                           appendix, floor plans, neighbours added once
//   extract_address.cpp     addresses and the location relative to a reference mark
//   extract_attributes.cpp  land category, permitted use, natural objects, cost and state, walls
//   extract_spatial.cpp     the spatial description: rings, ordinates, borders
//   extract_record.cpp      the registry data of a contour (name, block, codes, areas, notes)
//   extract_owners.cpp      owners as customers and as neighbours
//   extract_subparcels.cpp  sub-parcels, entered parcels of a unified land use, encumbrances
//   extract_lists.cpp       previous numbers and lists of values
//   extract_parcels.cpp     the parcel extracts (kinds 2, 4, 5, 8, 10)
//
// Every reader takes the import's context (the kind, the file, the layout flags, the namespace
// prefixes). Missing elements and attributes give the defaults the readers state. A value that
// cannot be what it stands for (an ordinate that is no number, a ring position out of range)
// raises AppError: the caller that reads a whole object abandons that object and counts it in
// the context's lngSkippedObjects; the rest of the file is read.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

#include "common/array2d.h"
#include "model/records/address.h"
#include "model/records/client.h"
#include "model/records/document.h"
#include "model/point/point.h"
#include "model/polygon/polygon.h"
#include "model/neighbours/smegnik.h"
#include "platform/xml.h"
#include "registry/import/import_context.h"

namespace tavXML {

using platform::XmlNode;

// ---- Small helpers of the readers (extract_lists.cpp)

// The node the path selects under node; nothing when node is nothing or the path selects nothing.
// A path of plain names finds an element whatever prefix it is written with ("land_records"
// finds "p:land_records"); a step with a prefix finds that written name only.
XmlNode ExtractNode(const XmlNode& node, const QString& path);
// Its text, or the default when it is absent.
QString ExtractText(const XmlNode& node, const QString& path, const QString& defaultValue = QString());
// A date of the registry: "yyyy-mm-dd", a time or zone after it allowed; the null date otherwise.
QDate ExtractDate(const QString& text);
// tavPolygon::TestName(j, setObozn) against the project's contours, starting past the counters
// this import already used for the same name: the same name, without trying them again.
void UniqueImportName(ImportContext& context, tavPolygon& contour, qint32 j, bool setObozn);

// ---- Documents and attached files (extract_documents.cpp)

// A new document record from a document element (its children are the fields), or null for no
// element. The class default code is replaced: no code element gives "".
DocumentPtr ReadDocument(ImportContext& context, const XmlNode& element);

// Copies the file one applied-file element names into the project's folder "App" and sets
// document->strImage to "\App\" and the file's name there (a new document when null). The element
// is element itself (byName off), its child prefix+name (index 1 or less) or its index-th child.
// The name is taken relative to the imported file's folder, "\" as a folder separator. Refused
// (false, nothing copied): no project file, no name, a name with "..", an absolute name or one
// with a drive, a path leading outside that folder, anything but a regular file (links
// included). A file of that name in "App" with the same content is reused; with other content
// the new one lands under a free name ("scan_1.pdf").
bool ReadAppliedFile(ImportContext& context, const XmlNode& element, DocumentPtr& document, const QString& name,
                     int index, bool byName);
// The "Appendix" list below element into the project's source documents: an entry whose name
// matches a document without image gives it the image and sheets "1"; an unknown name is added.
void ReadAppendix(ImportContext& context, const XmlNode& element);
// The project-relative image of the applied file of the child name of parent (select) or of
// parent itself; also stored in path. "" (path unchanged) when there is none.
QString GetAppliedFileImage(ImportContext& context, const XmlNode& parent, const QString& name, QString& path,
                            bool select, int index);
// The floor plans below element ("Plans") as level records joined by CR; "" when none.
QString ReadPlans(ImportContext& context, const XmlNode& element);
// Appends the neighbour (the object itself) to the project's neighbours unless one with the same
// cadastral number, name, kind of right and parcel address (exact comparison) is there.
// Answers whether it was appended. The context keeps an index of those four fields for the
// import; it is rebuilt whenever the neighbours' count is not the one it last saw.
bool AddSmegnikUnique(ImportContext& context, const SmegnikPtr& neighbour);

// ---- Addresses (extract_address.cpp)

// The address of element: element itself (elementIsAddress), its child "Address" (addressOnly,
// or an own document of the newer layout), "Location" (building import or own document) or
// "Location/Address". For a parcel of an extract, with the setting blnAddElaborationXML, the
// location relative to a reference mark becomes a sentence in front of the note. numberRoom
// (when given) receives "NumberRoom". Always a record.
AddressPtr ReadAddress(ImportContext& context, const XmlNode& element, bool addressOnly, QString* numberRoom = nullptr,
                       bool elementIsAddress = false);

// ---- Land and building attributes (extract_attributes.cpp). contour null: the project.

void ReadCategory(ImportContext& context, const XmlNode& element, tavPolygon* contour);
void ReadPermittedUse(ImportContext& context, const XmlNode& element, tavPolygon* contour);
void ReadNaturalObject(ImportContext& context, const XmlNode& element, tavPolygon& contour);
// Lines of ETC: cost, status (its text; an unknown code stays the code), registration date
// ("dd.MM.yyyy"), and the cadastral engineers of the document once per contour.
void ReadCostAndState(ImportContext& context, const XmlNode& element, tavPolygon& contour);
// Wall materials (their texts; an unknown code stays the code, an empty one adds nothing).
void ReadWalls(ImportContext& context, const XmlNode& element, tavPolygon& contour);

// ---- The spatial description (extract_spatial.cpp)

struct SpatialFlags {
    bool partMode = false;    // the object is a part (sub-parcel, part of a building)
    bool ezMode = false;      // the first ring is a unified land use (kind 3)
    XmlNode parcelElement;    // the element that names the object; nothing: the object element
    bool lineMode = false;    // the object is a part of a building
};

// The contours of the object element's spatial description. The first ring comes back (not yet
// in the project); further rings are added to the project before it. outText (when given)
// receives the returned contour's designation, or the element's CadastralNumber when none is
// made. Null when no contour is made. Raises for an ordinate that is no number or lacks X or Y.
std::shared_ptr<tavPolygon> ReadEntitySpatial(ImportContext& context, const XmlNode& element,
                                              const SpatialFlags& flags = {}, QString* outText = nullptr);
// Adds the further rings to the project (unique names); with the setting blnVnutrToVnesh a ring
// outside the main contour takes the main contour's kind.
void AddRingContours(ImportContext& context, PolygonList& rings, tavPolygon& main);
// Own building documents: the contour's name from Definition, NumberRecord or Number and its kind.
void NameBuildingContour(ImportContext& context, tavPolygon& contour, const XmlNode& element, bool removal,
                         bool buildingPart, bool isNew);
// One characteristic point; unitIndex is the unit's position (from 1) in the ring.
std::shared_ptr<tavTochka> ReadOrdinate(ImportContext& context, const XmlNode& ring, const XmlNode& ordinate,
                                        qsizetype unitIndex, bool withHeights);
// The side descriptions of ring ringIndex from the Borders of the spatial description.
void ReadBorders(ImportContext& context, const XmlNode& entitySpatial, tavPolygon& contour, qsizetype ringIndex);
// The fixing dictionary (text, code, led by "-"), loaded once per import into the context.
const Array2D& FixingTable(ImportContext& context);

// ---- The registry data of a contour (extract_record.cpp)

struct RecordArgs {
    bool inner = false;       // an inner ring
    bool part = false;        // a part (sub-parcel, part of a building)
    qint32 index = 1;         // counter start for a unique name
    QString* blockNumber = nullptr;  // in: the caller's block; out: the record's own
    bool realty = false;      // a building, construction or unfinished object
    QString ringNumber;       // the number of a realty object's spatial element
    XmlNode namingElement;    // nothing: the element itself
    QString outerName;        // an inner ring: the name of its outer contour, for want of a number
};
void ReadParcelRecord(ImportContext& context, const XmlNode& element, tavPolygon& contour, const RecordArgs& args);
// The texts of the child elements of the list at path (a child "Documents" passed over) joined
// by CR; "" when the list is missing.
QString ReadNumberList(ImportContext& context, const XmlNode& node, const QString& path);

// ---- Owners (extract_owners.cpp)

ClientPtr ReadPerson(ImportContext& context, const XmlNode& owner, bool usePrefix);
QString ReadOwnersAsClients(ImportContext& context, const XmlNode& element);
QString ReadShareText(const XmlNode& right);
void ReadOwnersAsNeighbours(ImportContext& context, const XmlNode& parcel, bool territoryPlan, bool inProject);

// ---- Sub-parcels and encumbrances (extract_subparcels.cpp)

// The sub-parcels into project contours; answers whether entered parcels of a unified land use
// were met, widening the bounds by them (all four 0: the first sets them).
bool ReadSubParcels(ImportContext& context, const XmlNode& subParcels, double& maxX, double& minX, double& maxY,
                    double& minY);
void ReadEncumbrances(ImportContext& context, const XmlNode& subParcel, tavPolygon& contour);

// ---- Previous numbers (extract_lists.cpp)

// The previous numbers of the child name (underscore rule) as tavOldNumber lines joined by CR.
QString ReadOldNumbers(ImportContext& context, const XmlNode& element, const QString& name);
// Appends the previous number of one element to list (CR between) unless it is empty; answers list.
QString ReadOldNumber(const XmlNode& element, QString& list);

// ---- The parcel extracts (extract_parcels.cpp)

// Reads the parcels of an extract of kind 2, 4, 5, 8 or 10 into the project and registers the
// extract as a source document. Answers the last cadastral number read (the default number of
// the embedded rights).
QString ImportParcelExtract(const platform::XmlDocument& dom, ImportContext& context);

}  // namespace tavXML

namespace tavImportEGRN {

// For each child element of node/path: its whole text (childPath "-") or the text at childPath
// in it ("" when absent). Empty when node/path is missing.
QStringList GetListValues(const platform::XmlNode& node, const QString& path, const QString& childPath);

}  // namespace tavImportEGRN
