#pragma once
// The table of dialogs that other windows open. A window cannot include the dialog it opens when
// that dialog lives in another view library (or above it), so each dialog that others open has
// one slot here: its own library's caller in src/app/ installs the slot at start, tests install
// fakes. A caller's button is enabled exactly when the slot it needs is set
// (EnableForOpener); while it is unset the button says "Недоступно в этой версии".
//
// A slot takes the dialog's public inputs, shows the dialog modally, gives back its outputs in the
// same call record and answers whether the user accepted.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "common/collection.h"

class QWidget;
class tavAddress;
class tavDocument;
class tavLandUse;
class tavPolygon;

namespace Servis {

// The document list editor. In: bytStatus (the context), and, as the context asks, collDocuments
// (single-document contexts) or strDocumentsCurrent (the documents as text), strFilter (a code
// prefix limiting the kinds). Out: collDocuments and strDocumentsCurrent as the editor left
// them, bytStatus 101 after OK in a single-document context, IsOk after OK.
struct DocumentsCall {
    quint8 bytStatus = 0;
    OrderedCollection<std::shared_ptr<tavDocument>> collDocuments;
    QString strDocumentsCurrent;
    QString strFilter;
    bool IsOk = false;
};

// The address editor. In: objAddress (edited in place on OK), blnNotDocument (no basis-document
// button), blnKP (map-plan use). Out: blnOk.
struct AddressCall {
    std::shared_ptr<tavAddress> objAddress;
    bool blnNotDocument = false;
    bool blnKP = false;
    bool blnOk = false;
};

// The project properties dialog's working copies, which it writes to the project on its own OK.
// The dialog installs the hook while it is open, so that the document editor opened from it can
// assign a document as the basis of the land category or of the permitted use.
struct ProjectDialogCopies {
    QString* strCategoryDocumentServis = nullptr;  // one document line; empty: none
    tavLandUse* objLandUseServis = nullptr;        // none: nothing is assigned to it
    std::function<void()> SetCaptionDocument;
};

// ---- Premises, levels, parts and previous numbers (view/buildings and the parts editors).
// Each editor exchanges its whole list with the caller as one text, given in and, after OK,
// given back; its answer (and blnOk/IsOk) says whether the user accepted. After a cancel the
// text is left as the caller set it.
// The premises editor: strFlatsCache (premises or parking-space lines), IsMM the parking-space
// mode, IsPolMM the one parking space of a parking-space contour.
struct FlatsCall {
    QString strFlatsCache;
    bool IsMM = false;
    bool IsPolMM = false;
    bool IsOk = false;
};
// The levels and plans editor: strLevelsCache (level lines by CR), blnOneLevel (at most one
// level), blnNoNumberOnPlan (no number on plan, no new plan rows).
struct PositionCall {
    QString strLevelsCache;
    bool blnOneLevel = false;
    bool blnNoNumberOnPlan = false;
    bool blnOk = false;
};
// The parts editor: strSubsCache (part lines).
struct SubsCall {
    QString strSubsCache;
    bool blnOk = false;
};
// The previous numbers editor: strOldNumbers (lines by CR), the window's caption (empty: the
// mode's own), IsFormatMP; in the full mode polParcel, the parcel whose buildings it looks for.
struct OldNumbersCall {
    QString strOldNumbers;
    QString strCaption;
    bool IsFormatMP = false;
    bool blnOk = false;
    std::shared_ptr<tavPolygon> polParcel;
};

struct Openers {
    std::function<bool(DocumentsCall&)> documents;
    std::function<bool(AddressCall&)> address;
    // The customer editor: edits the open project's customers; answers whether OK wrote them.
    std::function<bool()> clients;
    // The address classifier's picker, shown over an open address editor, whose boxes it reads
    // and writes.
    std::function<void(QWidget* addressEditor)> kladr;
    // The online address search of an open address editor: asks the service with the editor's
    // text and lists the suggestions; the chosen one goes into the editor.
    std::function<void(QWidget* addressEditor)> addressOnline;
    // Set only while the project properties dialog is open.
    std::function<ProjectDialogCopies()> projectCopies;

    // ---- Premises and levels editors (view/buildings), and the editors they open on a
    // premises: parts and previous numbers (installed by their own library when it is built).
    std::function<bool(FlatsCall&)> flats;
    std::function<bool(PositionCall&)> position;
    std::function<bool(SubsCall&)> subs;
    std::function<bool(OldNumbersCall&)> oldNumbers;

    // The project properties dialog's callers.
    // The parcel-layout scheme editor: edits the scheme's data text in place; answers OK.
    std::function<bool(QString& strSchemaParcelsCache)> schemaParcels;

    // ---- Registry XML export dialog.
    // The crossing check of its OK: the contour utilities window searching self-intersections
    // and mutual intersections of the contours, which reports what it finds and closes.
    std::function<void()> crossCheck;
    // ---- Land use, agreements and the applicant (view/landuse; the project properties dialog's
    // record buttons, the contour editor's zone and parcel pages). Each edits its text in place
    // and answers whether the user accepted.
    // The agreement entries: entry lines joined by the character 29; a cancel leaves the text.
    std::function<bool(QString& strCoordinationsCache)> coordination;
    // The permitted uses of a zone: lines joined by the character 29; a cancel leaves the text.
    std::function<bool(QString& strPermitedsCache)> permited;
    // The land use: in its record line, out the edited line after OK and "" after a cancel.
    std::function<bool(QString& strLandUses)> landUse;
    // The map-plan's applicant: edits the project's strDeclarant itself.
    std::function<bool()> declarant;
    // ---- The change list editor (view/buildings), opened from the portal exchange window: shows
    // it modally over the project's change lists; an error while it opens reaches the caller.
    std::function<void()> changeList;
    // ---- The import from a drawing (view/cad), opened by the area-error dialog: the contours of
    // a DXF drawing collected into `contours`; answers whether an import took place.
    std::function<bool(OrderedCollection<std::shared_ptr<tavPolygon>>& contours)> importCAD;
};

Openers& openers();

// Enables the button exactly when its slot is set; an unset slot disables it with the tooltip
// "Недоступно в этой версии" (a set slot clears that tooltip, and only that one).
void EnableForOpener(QWidget* button, bool slotSet);

}  // namespace Servis
