#pragma once
// The overlay of project contours: Weiler::Clip over tavPolygon.

#include <QtGlobal>
#include <memory>
#include <vector>

#include "geometry/weiler/polygon_data.h"
#include "model/polygon/polygon.h"

namespace Weiler {

// The other operand's number: 2 for 1, and 1 for any other value.
quint8 OtherOperand(quint8 op);

// Appends to Result the intersection (0), the union (1) or the difference (2: the pieces of A
// outside B, then the pieces of B outside A) of two contours with their inner contours. Only
// inner contours that go into the document and are not excluded for their contour count as holes;
// the others belong to the contour's area. Distances below Dopusk metres count as contact.
// The results are new contours of kind 68, clockwise, without names and inner contours, largest
// first; a hole of a result follows its outer contour as a contour of its own. Their points are
// copies of the operands' points (names and attributes kept) and new points at the crossings; a
// point standing in several results of one call is one object, never one of the operands'.
// Contours whose extents lie apart have no intersection; their union and difference are both.
// A failure adds one to ErrorCount and leaves Result as it was; a coordinate that is not a finite
// number raises 5 naming its point instead. The operands are not changed.
void Clip(quint8 Operation, const tavPolygon& PolygonA, const tavPolygon& PolygonB, PolygonList& Result,
          qint32& ErrorCount, double Dopusk);

// A contour on its way through several overlays: its rings with their holes kept (Clip's results
// lose them) and the point object at every place of every ring, outer ring first.
struct ClipPiece {
    Polygon plain;
    std::vector<std::vector<std::shared_ptr<tavTochka>>> points;
};
// The contour with the inner contours that count as holes for Clip, its points copied.
ClipPiece MakeClipPiece(const tavPolygon& contour);
// The contour's outline with the given contours as its holes, whatever their kinds and flags.
ClipPiece MakeClipPiece(const tavPolygon& outline, const PolygonList& holes);
// Clip over pieces: the results keep their holes; their points are the operands' point objects
// and new ones at the crossings, one object for a point standing in several results of the call.
// Operations, failures and errors as Clip's (the coordinates are taken to be numbers).
void ClipPieces(quint8 Operation, const ClipPiece& PieceA, const ClipPiece& PieceB, std::vector<ClipPiece>& Result,
                qint32& ErrorCount, double Dopusk);
// Adds the pieces to Result made into contours as Clip's results are: each outer ring followed by
// its holes, contours of their own; a ring that its cleaning leaves without area is dropped.
void AddPieceContours(const std::vector<ClipPiece>& pieces, PolygonList& Result);

}  // namespace Weiler
