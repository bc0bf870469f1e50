#pragma once
// Loading of the registry's classifier dictionaries from the XSD trees (the user folder's over the
// program folder's) into the tables of tavXSD::dicts() (common/dictionaries.h), the choice of the
// document-kind table for the current document, and the check of address element types.
//
// A missing XSD folder or file gives empty tables: every lookup on them answers "not found".
// Each dictionary file is parsed once per run and again only when it changed on disk.

#include <QString>
#include <QtGlobal>

#include "common/array2d.h"
#include "common/collection.h"

namespace tavXSD {

inline constexpr quint8 kCurrent = 255;

struct DictionaryOptions {
    bool dashRow = false;           // first row "-" TAB "-"
    bool technicalPlan = false;     // the technical plan's default folder
    bool noDefaultFolders = false;  // keep the boundary plan's folder whatever the project type
    bool mapPlan = false;           // the map-plan's default folder (KP/XSDKP02)
    QString typeName;               // the named simple type instead of the first one
    QString version;                // boundary-plan version of the default folder; empty: the setting's
    QString folder;                 // folder under XSD/; wins over the default folders
};

// The rows of one dictionary as text: documentation TAB value, rows joined by CR, in file
// order. Empty when the file is missing, unreadable or holds no enumeration; never raises.
QString ReadDictionaryXSD(const QString& name, const DictionaryOptions& options = {});

// Reloads every table. 255 stands for the project's type, kind of works (the attribute of
// that type: bytVidRabot, bytCodeTypeTP or bytVisitPurpose) and zone flag (Servis::IsKPZone).
void LoadDictionaries(quint8 projectType = kCurrent, quint8 worksKind = kCurrent, quint8 zoneFlag = kCurrent);

// Starts reading the tables of the project and settings in force on a thread of its own. The next
// LoadDictionaries waits for it and takes its tables when project and settings still give the same
// ones; else it reads them itself, from the files the thread has parsed already.
void PrefetchDictionaries();

// The start's load (the main window's, before its settings are read): the tables of the project and
// settings in force, as LoadDictionaries gives them, of which only the few that the settings, a new
// project and the missing-schemas line read are read now; the others stay pending. Every reader of
// dicts() then waits for them (outside a StartTablesScope) and sees all tables at once.
void LoadStartDictionaries();
// Reads the pending rest of the start's load on a thread of its own (the main window starts it once
// its first picture is on the screen). Nothing when none is pending; a reader before it reads them
// itself.
void StartPendingDictionaries();

// One status line when the XSD folders lack the schemas of the current document (its document-kind
// table came out empty, so every classifier list would be empty), naming the folders looked in and
// the one the user puts the schemas into; empty when the schemas are there.
QString MissingSchemasMessage();

// Copies the document-kind table in force into dicDocuments.
void SelectDocumentsDictionary(quint8 projectType = kCurrent, quint8 worksKind = kCurrent);

// True when the code may be written as an address element type: always under the newest schemas,
// else when the table holds the code; otherwise appends a remark line to remarks.
bool CheckAddressType(const QString& code, const Array2D& table, QString& remarks, const QString& context);

}  // namespace tavXSD

namespace Servis {

// The point-determination methods the dialogs offer: "-" first, then the texts of the registry
// dictionary dGeopointOpred_v01 in file order, and for a boundary plan "[Без метода]" last.
// Raises 53 when the dictionary is missing or holds no method.
OrderedCollection<QString> GetMetodColl();

}  // namespace Servis
