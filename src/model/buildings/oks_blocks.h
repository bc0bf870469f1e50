#pragma once
// The real-estate object blocks of technical plans and complex works, and the small operations
// around them. BuildOKSColl turns the project's contour list into blocks (a contour of outline
// level 0 opens a new object), sorts every contour of an object into its block's collections,
// gives the contours the temporary numbers that documents and drawings print, and numbers the
// sub-objects. The blocks are a snapshot: nothing rebuilds them when contours change afterwards.

#include <QString>
#include <QtGlobal>
#include <memory>

#include "model/buildings/oks.h"
#include "model/polygon/polygon.h"

class tavFlat;

namespace Servis {

using SubList = OrderedCollection<std::shared_ptr<tavSub>>;
using FlatList = OrderedCollection<std::shared_ptr<tavFlat>>;

// Rebuilds collOKS, collOKSDropped, OKSENK, collOKSApproximal, SelectedOKS, collMetki,
// collMetkiTochki and the legend list collPrintUZ, the complex's parts and sub-object records,
// and the temporary numbers of every contour. Outside technical plans and complex works only the
// legend list is emptied and blnOKSConclusion cleared. numberSubContours prefixes the further
// contours of a sub-object by its designation; without keepLast the last block is dropped when
// the last contour is ceasing; sort orders the blocks by number (complex works: only the blocks
// whose IsKKR_NO equals excluded). An error raised on the way reaches the caller and leaves the
// program-wide blocks and lists and the contours' blocks as they were (contours already walked
// keep their new temporary numbers).
void BuildOKSColl(bool numberSubContours = false, bool keepLast = true, bool sort = false, bool excluded = false);
// Numbers one block's outer contours and sub-objects; counter is the sub-object designation counter.
void NumberOKSContours(const std::shared_ptr<tavOKS>& block, bool numberSubContours, qint32& counter);
// Gives every record without a manual designation the next free one (prefix empty: ChastPrefix)
// and answers the records joined by the character 31.
QString NumberSubs(SubList& records, qint32& counter, const QString& prefix = QString());
// The next designation prefix + counter that no manual designation of the contours or records
// holds (either may be null); stored in the record's Obozn2 (a record is made when null).
QString NextSubObozn(std::shared_ptr<tavSub>& record, const PolygonList* contours, const SubList* records,
                     qint32& counter, const QString& prefix);
QString NextSubObozn(std::shared_ptr<tavSub>& record, const SubList* records, qint32& counter, const QString& prefix);
// Inserts a block before the first listed block whose KNorObozn is greater (compared by character
// codes) in complex works; appends it otherwise.
void InsertPolygonSorted(OKSList& collection, const std::shared_ptr<tavOKS>& block);

// The first building (removed ones not counted) or construction of the project that goes into
// the document, or any such with anyFlag; null when none.
std::shared_ptr<tavPolygon> GetFirstOKS(bool anyFlag);
// Adds the document's buildings, constructions, parking spaces (and with marks the special-mark
// contours) under their names, each name once; makes the collection when null.
PolygonList& CollectOKSToDoc(std::shared_ptr<PolygonList>& collection, bool withMarks);
// "contour/point" for every point of every special-mark contour in the document.
OrderedCollection<QString> GetMetkiNames();
// The parking spaces in the document, of the block or (null) of the whole project. With premises,
// the first record of each one's parking-space text is appended to it, linked back (PolMM).
PolygonList GetMMColl(FlatList* premises, const tavOKS* block);
// The first premises of the project (withParkingSpaces: the first parking space of the project's
// text, else of a parking-space contour in the document); a new empty record when there is none.
std::shared_ptr<tavFlat> GetFirstFlat(bool withParkingSpaces);
// The text after the last "/"; the whole text without one.
QString TextAfterSlash(const QString& text);
// The outer-contour count of block index when above 1, else 0 (builds the blocks when none).
qint32 OKSContourCount(qint64 index);
// The first block with more than one outer contour: its count, index left on it; 0 when none.
qint32 FindMultiContourOKS(qint32& index);
// The sub-object contours in the document, each given OboznChSub = ChastPrefix + its position.
PolygonList GetSubsCollNumbered();

}  // namespace Servis
