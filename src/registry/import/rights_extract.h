#pragma once
// The rights section of a registry extract into the project's neighbours: one neighbour per holder
// of a right in a land parcel, with the parcel's number and address, the kind of right and the
// right's registration documents; then the extract itself as a source document ("558502029900").
// The section stands in the rights extract proper (kind 13) or is embedded in a parcel extract.

#include <QString>

#include "model/neighbours/smegnik.h"
#include "platform/xml.h"
#include "registry/import/import_context.h"

namespace tavXML {

// embedded: the section belongs to a parcel extract (objects without a type are taken, documents
// always read, from DocFound when present); defaultKN: the number of an object that names none.
void ImportRightsExtract(const platform::XmlDocument& dom, ImportContext& context, bool embedded,
                         const QString& defaultKN);

// Appends the registration's document (number, date, name) to the neighbour's documents when it
// has a name or a number.
void ReadRightRegistration(const platform::XmlNode& registration, tavSmegnik& neighbour);

// Adds the neighbour to the project's neighbours unless one of the same number (any number with
// anyNumber) and name is there: without documents on either side, or, with anyNumber off, holding
// the registration number of the neighbour's first document. With anyNumber the neighbour is never
// added; same-name entries without documents receive its first document. Answers whether it was
// added; neighbour then holds a fresh copy of source.
bool MergeNeighbourSmegnik(SmegnikPtr& neighbour, const tavSmegnik& source, bool anyNumber);

}  // namespace tavXML
