#pragma once
// The entities the drawing builders add through the session beyond the plain ones of
// dxf_entities.h: raster images, aligned dimensions drawn by us, point blocks that a template may
// lack, and the paper-size copies that stand in for annotative scaling on callout sheets.
//
// What a caller may rely on:
// - AddRaster writes an IMAGE with its IMAGEDEF (in ACAD_IMAGE_DICT, made when missing) and the
//   reactor between them; the image is `width` drawing units wide, its height by the picture's
//   proportions. A picture that cannot be read raises AppError naming it.
// - AddDimAligned writes a DIMENSION of type 1 whose block "*D<n>" we draw: extension lines, the
//   dimension line, arrowheads (type 0 filled SOLIDs, 19 none), the text centred above the line
//   and upright. Its sizes and switches go into the DSTYLE extended data as well, so that a CAD
//   program that redraws it keeps them.
// - AddBlockRef inserts a template's block; a block the template lacks is skipped and answers an
//   empty handle, with the remark "В шаблоне <file> нет блока «<name>»" in the session.
// - AddAnnotative: with callout sheets on (Servis::project().blnVynoska), an entity sized in paper
//   millimetres is moved out of model space into the paper space of every layout whose drawing
//   viewport shows its anchor, placed through that viewport; without them it stays as it is.

#include <QByteArray>
#include <QString>

#include "cad/cad_document.h"
#include "cad/cad_session.h"

namespace cad {

QByteArray AddRaster(CadDocument& doc, const QString& layer, const QString& picture, Point insertion, double width);

struct DimSpec {
    Point p1;               // extension line origins
    Point p2;
    Point textPosition;     // a point on the dimension line's side: its distance from p1-p2 is the offset
    double textHeight = 2.5;    // DIMTXT
    double arrowSize = 2.5;     // DIMASZ
    double scale = 1;           // DIMSCALE
    int arrowhead1 = 0;         // 0 closed filled, 19 none
    int arrowhead2 = 0;
    bool suppressExt1 = false;  // DIMSE1, DIMSE2
    bool suppressExt2 = false;
    bool suppressLine1 = false; // DIMSD1, DIMSD2
    bool suppressLine2 = false;
    QString textOverride;       // empty: the measurement; " ": none shown
};
QByteArray AddDimAligned(CadDocument& doc, const QString& layer, const DimSpec& spec);

// With `aside`, the INSERT is made but kept there, for the caller to append (dxf::AppendEntities).
QByteArray AddBlockRef(CadApplication& app, CadDocument& doc, const QString& layer, const QString& block, Point at,
                       double scale, std::vector<dxf::Record>* aside = nullptr);

// Answers the handles of the paper-space copies (empty when the entity stayed in model space).
std::vector<QByteArray> AddAnnotative(CadDocument& doc, const QByteArray& entity, Point anchor);

// An empty block named `name` (its BLOCK_RECORD, BLOCK and ENDBLK; 70 = flags), made when missing;
// answers its BLOCK_RECORD handle.
QByteArray EnsureBlock(CadDocument& doc, const QString& name, int flags = 0);
// Moves entities (with their vertices) into a block, in their drawing order, in one pass over the
// drawing; a block the drawing lacks moves nothing.
void MoveIntoBlock(CadDocument& doc, const std::vector<QByteArray>& entities, const QString& block);

}  // namespace cad
