#pragma once
// The contour editor's object pages: the building page (tab 3 "Объект недвижимости": main data of
// a technical plan or of complex works, registry data, other data), the block page (tab 7: the
// block's conclusion and, for an entry of a single real-estate complex, its documents and the
// inclusion flag) and the images frame of tab 8. They serve the page states PageBuilding and
// PageComplex; the images frame's placement runs in every state.
//
// InstallObjectPages adds the pages' controls to the window's frames, registers the fill and the
// write of the Object and Images steps and connects the handlers. Every value is written by the
// window's write rule (frmKontur::Writes): a control the page did not fill from the first contour
// (a code missing from its table, a hidden flag of another project type, the images of a contour
// that heads no block) writes nothing, so each contour keeps its own value.

#include <QString>
#include <QStringList>

class frmKontur;

// Installs the object pages on the window (called once from its constructor).
void InstallObjectPages(frmKontur& form);

// Brings the number box beside the purpose or main-characteristic list, its label and cmdMM into
// line with the list's selected position: in the object-part state (PageObjectPart) the part's
// cboAssignation_CodeCh, txtAreaCh and lblAreaCh, otherwise cboAssignation_Code, txtArea and
// lblArea. A control that is missing leaves the procedure silently.
void ApplyAssignationCode(frmKontur& form);

// Switches the main frame between the building layout and the structure layout for an object
// type (nothing in complex works).
void SetObjectTypeView(frmKontur& form, int kind);

// ---- Rules of the pages that need no window
namespace KonturObject {

// The year list: the given year down to seven years before it.
QStringList YearList(int currentYear);
// The degree of readiness a typed text becomes when the box is left: a number below 1 gives "1",
// above 99 "99", else the number rounded by the rounding setting; any other text "50".
QString ReadinessText(const QString& text);
// The 52 suggested purposes of a structure, in their order.
const QStringList& ConstructionPurposes();
// The drop-down of the parcels grid: the chosen parent's designation first, unless it is already
// one of the lines of the choices (whole lines compared), then the lines of the choices.
QStringList ParentChoices(const QString& sourceChoices, const QString& parentDesignation);

}  // namespace KonturObject
