#pragma once
// The protocol of formation of parcels: for every ceasing parcel the pieces it is divided into,
// for every formed parcel the pieces and whole old parcels it is made of, each side as a formula
// of designations and areas ("designation = sources LF designation = areas = total").
//
// What a caller may rely on:
// - Areas are NumText of the rounded area followed by "кв.м." with no blank ("1234кв.м.");
//   separators are " = " and " + ".
// - ProtocolText reads collPolygonsDoc and collPolygonsPrekr as the last sorting and
//   VedMP::CollectDocContours left them and changes nothing; the drawings fill the template tag
//   FORMULA_PERERASPRED with ProtocolText(true): one line per formed parcel, entries joined by
//   "; " ("F = p1 + U = 400кв.м. + 600кв.м. = 1000кв.м."), empty when the document has no
//   formed parcel.
// - MakeProtocol changes nothing in the project but the document collections it rebuilds.

#include <QString>

class tavPolygon;
namespace office {
class Sheet;
}

namespace VedMP {

inline constexpr const char* kTemplateProtocol = "Protocol";

// The formed parcels' formulas: LF inside an entry and between entries, or (inline) one line per
// entry joined by "; ".
QString ProtocolText(bool inlineForm);
// The pieces (kind 68) of x's ChastiProtocol cut from x itself (the piece's Parent has x's Name)
// appended to designations and areas (" + " between), count raised by one each.
void AddOldParcelPieces(const tavPolygon& x, int& count, QString& designations, QString& areas);
// The sources of the formed contour x: its protocol pieces, then each old parcel of
// collPolygonsPrekr in the document that has no pieces and whose inward test point (0.01 m from
// its first point, against its callout direction) lies in x. Appended as ProtocolText writes
// them: " + " unless the text ends in "= ".
void AddNewParcelSources(const tavPolygon& x, int& count, QString& designations, QString& areas);
// The old-parcels text of the protocol ("#PROTOCOL_OLD_PARCELS#").
QString ProtocolOldText();
// The placeholders of A1:J50 of the protocol's sheet replaced: the general ones (no contour), the
// old-parcels text and the formed parcels' text. A number or a date stays as it is.
void FillProtocol(office::Sheet* sheet);
// The protocol from the template "Protocol": the placeholders of A1:J50 filled. The path of the
// document written; empty when the template did not open (its message was shown). Errors of the
// filling reach the caller.
QString MakeProtocol();

}  // namespace VedMP
