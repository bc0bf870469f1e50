#pragma once
// The tags of drawing templates and of the user texts of print sheets: upper-case words in the
// texts where project values belong.
//
// What a caller may rely on:
// - A tag is found by a plain, case-sensitive search, every occurrence, also inside a longer word;
//   the replacements run one after another in a fixed order, each on the result of the previous;
//   a tag whose value cannot be computed (an empty drawing collection, a kind without a scale)
//   stays as it is.
// - In an MTEXT (IsCAD True) every project value is escaped (tavCAD's "\", "{", "}" and line
//   breaks as the text's own codes), so that an address "д. 1\2" or a customer's text with line
//   breaks comes through whole; lines of neighbours are joined by "\P". The template's own codes
//   stay. A plain text (IsCAD False, the print sheets) gets the values as they are, lines joined
//   by LF.
// - "DATE" is dd.MM.yyyy; areas and scales in the program's number form.
// - "FORMULA_PERERASPRED" takes the protocol of formation's one-line text (ProtocolTextHook,
//   installed by the main window over the boundary plan's reports); without the hook it stays.
// - FillTemplateTags fills every MTEXT of the active layout's paper space, then frames the
//   layout's drawing viewport (tavCAD::FrameViewport). The coordinate tables it pastes at table
//   tags are added to `Pasted`, when given, for the check of the sheets (cad::CheckSheets).
// - A legend row of a designation whose tag has no value in the project ("KN_CH - обозначение
//   части земельного участка" without parts) is taken out of the sheet, and the legend above it
//   comes down to close the gap. Only the legend moves: its heading, its rows and their signs, what
//   lies in its column (from the heading's left edge to where its widest text ends) between the
//   heading and the row. A stamp, a table or a text beside the legend, a frame drawn in pieces,
//   stay where the template has them.
// - Once a drawing is drawn, DropUndrawnLegendRows takes out of each sheet (the callout sheets
//   aside) every legend row whose signs the sheet does not draw: a line sign on a layer none of
//   whose entities reach into the sheet's drawing viewport (an arrowed one: none of its
//   dimensions, the directions of measurements), a mark whose block is inserted nowhere in it
//   («граница кадастрового деления» where no quarter boundary is drawn). A row without a sign
//   stays; the legend closes up as above, and a legend left without rows loses its heading too.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "cad/cad_session.h"
#include "cad/sheet_fit.h"
#include "model/polygon/polygon.h"

namespace tavCAD {

QString ReplaceCADTags(const QString& Text, bool IsCAD);
void FillTemplateTags(cad::CadApplication& App, const PolygonList& Contours, double MinX, double MinY, double MaxX,
                      double MaxY, double Scale, quint8 DrawingKind, bool IsR14, bool IsPlanTP, double CalloutBaseScale,
                      qint32 CalloutNumber, std::vector<cad::PastedTable>* Pasted = nullptr);
QString NeighboursText(bool IsCAD);
qint32 CountMultiContour(const PolygonList& Contours);
// A coordinate table in the layout (0 to 3) at the MTEXT Anchor of the active document; where it
// stands goes into `Pasted`, when given.
void AddCoordinateTable(const QByteArray& Anchor, cad::CadApplication& App, const PolygonList& Contours,
                        qint32 TableLayout, std::vector<cad::PastedTable>* Pasted = nullptr);
bool IsSelectedParcel();
// Takes out the legend rows of signs the sheets do not draw (see above).
void DropUndrawnLegendRows(cad::CadDocument& doc);

// The protocol of formation of parcels in its one-line form for FORMULA_PERERASPRED.
std::function<QString()>& ProtocolTextHook();

}  // namespace tavCAD
