#pragma once
// Whether a drawing's sheets show what the drawing was made for: every paper layout's drawing
// viewport (the callout sheets aside, which show a crowded place on purpose) against the points the
// drawing marked in model space, once the viewports are framed.
//
// What a caller may rely on:
// - A sheet whose viewport shows no contour of the drawing at all (no contour's points, nor the box
//   around them, reach into its window) is blank: the drawing failed, and the text says which sheet
//   and which contours.
// - A sheet that shows some but not all of the points names the points outside its window and the
//   smallest scale of the drawing dialog's list (tavCAD::StandardScales) at which they all fit
//   around the same centre; none when no scale of the list holds them.
// - A drawing without marked points, or a layout without a drawing viewport, is not judged.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

#include "cad/cad_document.h"

namespace cad {

// A point the drawing marked: its contour's name (or what it is), its own name, where it stands in
// model space.
struct DrawnMark {
    QString contour;
    QString point;
    Point at;
};

struct SheetFit {
    QString layout;
    bool blank = false;       // shows none of the contours
    QStringList contours;     // the contours it was made for (a blank sheet)
    QStringList outside;      // the points outside its window, each name once
    qint32 fitScale = 0;      // the denominator at which everything fits; 0: none of the list
};

// The sheets that do not show everything; scale: the denominator the drawing was made at (what its
// viewports show at their present zoom).
std::vector<SheetFit> CheckSheets(const CadDocument& doc, const std::vector<DrawnMark>& marks, double scale);
// Whether one of them is blank.
bool AnyBlank(const std::vector<SheetFit>& fits);
// What they are, as the drawing dialog says it: one sentence a sheet; empty when all is shown.
QString FitText(const std::vector<SheetFit>& fits);
// The outcome of a drawing written to the path: "Чертёж сохранён: <path>" and what the sheets leave
// out, or "Чертёж не удался: …" with the file named when a sheet is blank.
QString OutcomeText(const QString& path, const std::vector<SheetFit>& fits);

// A text of model space with its box (x0, y0, x1, y1 in model units).
struct PlacedText {
    QByteArray handle;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// Erases the texts that a sheet's drawing viewport would cut at its edge (partly inside its
// window), as CheckSheets picks the viewports; answers how many.
int DropCutTexts(CadDocument& doc, const std::vector<PlacedText>& texts);

}  // namespace cad
