#pragma once
// The source cadastral numbers of a boundary plan: the parcels a document says it was made from,
// gathered by the kind of works into project().collKNIsh (each number without blanks, keyed by
// itself, once). Servis::GetFirstKNIsh (common/cadastral_numbers.h) reads what the last gathering
// left.

#include <QString>
#include <QtGlobal>

#include "common/collection.h"

namespace Servis {

// Rebuilds project().collKNIsh and answers it. works is a kind of works of a boundary plan
// (0..12); 255 stands for the project's bytVidRabot and is replaced by it. Projects that are not
// boundary plans gather nothing. By the kind:
//   6, 9      formation from public land: nothing
//   7, 11     the parcel of the first formed part (kind 11 also of an existing part being
//             specified) in the document whose parent carries a valid parcel number
//   8, 10     the numbers of the specified parcels in the document
//   others    the previous numbers of the formed parcels in the document
const OrderedCollection<QString>& GetKNIshColl(quint8& works);
// The same numbers joined by ", ".
QString GetKNIshText(quint8& works);

}  // namespace Servis
