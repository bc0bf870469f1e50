#pragma once
// The drawing helpers every drawing builder calls: the session's start, the label spacing
// character, the drawing scales per drawing kind, the centre a drawing viewport is framed on, the
// copies of layouts for callout sheets, the annotative scale variables.
//
// What a caller may rely on:
// - There is one CAD kind, our own session: StartCAD answers it at major version 24, not R14,
//   not ZWCAD 2010, whatever intACad holds; IsAnnoSupported is True.
// - strCadQuoteChar is empty until the first StartCAD, then U+2006 in technical plans and U+2009
//   in every other project type, set again at every start.
// - DefaultScale and SaveScale share one table of project scales and program defaults by drawing
//   kind and project type; a kind the table does not cover (and 255) gives the fallback and saves
//   nothing.
// - GetDrawingCentre answers the centre in the drawing's frame: metres of the plane coordinates
//   for the scaled-centre kinds (but the floor plan), else millimetres of paper from the extents'
//   minimum. The setting StartCAD/CADcenter is read with the default "1" (all contours), as the
//   drawing settings dialog shows it.
// - FrameViewport centres the active layout's drawing viewport on that centre, the view height the
//   viewport's height times the factor for the scaled-centre kinds (else 1).

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "cad/cad_session.h"

class tavTochka;
class tavPolygon;

namespace tavCAD {

// The label spacing character: empty before the first StartCAD.
QString& strCadQuoteChar();

std::shared_ptr<cad::CadApplication> StartCAD(quint8& MajorVersion, bool& IsR14, bool& Is2010);
bool IsAnnoSupported();
void QuoteText(QString& Text);

// The scales the drawing dialog offers (denominators, finest first).
const std::vector<qint32>& StandardScales();
qint32 DefaultScale(quint8 DrawingKind, qint32 Fallback);
void SaveScale(qint32 Value, quint8 DrawingKind, bool ToDefaults);
QString ScaleText(double Factor);

void SetAnnoScale(cad::CadDocument& Document, double Factor);
qint16 GetAnnoAutoScale(const cad::CadDocument& Document);
qint16 SetAnnoAutoScale(cad::CadDocument& Document, qint16 Value);

std::shared_ptr<tavTochka> GetDrawingCentre(double MinX, double MinY, double MaxX, double MaxY, quint8 DrawingKind,
                                            qint32 CalloutNumber, double Factor);
void FrameViewport(cad::CadApplication& App, double MinX, double MinY, double MaxX, double MaxY, double Factor,
                   quint8 DrawingKind, bool IsR14, qint32 CalloutNumber);
// A layout named Source's name followed by Suffix, with Source's settings and paper-space
// entities; Viewport receives the copy's drawing viewport (the last one). Answers the new name.
QString CopyLayout(cad::CadApplication& App, const QString& Source, QByteArray& Viewport, const QString& Suffix);

std::shared_ptr<tavPolygon> GetSelectedContour();
// The kinds drawn around their real centre (2, 3, 4, 5, 6, 20, 40); IsScaledCentreKind adds every
// kind but the boundary description's drawing (100, always in paper millimetres) while callout
// sheets are on.
bool IsRealCentreKind(quint8 DrawingKind);
bool IsScaledCentreKind(quint8 DrawingKind);
bool IsShemaGeoKind();

}  // namespace tavCAD
