#pragma once
// One run of a registry XML export, from the export dialog's OK to its end: the schema test,
// the checks, the save dialog, the output folder named after the document kind and a fresh GUID,
// the root writer, the schema check, packing and the options remembered in section ExportXML.
//
// The run knows the dialog only through ExportRunWindow and reads the controls' values from
// ExportOptions, so that tests and the portal request builder drive it without a window. Messages
// go through platform::Ui.
//
// What a caller may rely on:
// - Output: for a chosen path <F>/<N>, the folder <F>/<stem><GUID> with its subfolder "App"; the
//   document is <F>/<stem><GUID>/<N>. Paths use "/"; strDirXMLname is "/" + stem and GUID.
// - Only a folder the run made is ever deleted: a writer that answers false, or answers true
//   without having written the document (its remarks say why), takes away the output folder and
//   nothing else, and nothing is checked or packed; a project type without a document creates
//   nothing.
// - An archive that cannot be made leaves the folder, and the status line says so after the
//   check's verdict.
// - The map-plan documents are checked against the schema of their root element, whatever the
//   user named the file.
// - The schemas of ExportSchemas are looked for and compiled before the checks and the save
//   dialog: a missing one stops the run (error 53) with nothing written or signed.
// - A run that ends by an error takes away the output folder it made (no signed document that
//   was never checked is left). The status line reads "Экспорт в XML..." from the start and
//   then the check's verdict, or says that the run was cancelled, stopped or broken off.
// - A refused schema test, a cancelled save dialog or an error keeps the dialog (StayOpen) with
//   the OK caption back at "OK"; an error shows "Ошибка: <description>(<number>)". A finished
//   run (also after a writer that answered false) has remembered the options.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "registry/export/export_context.h"

// The document roots of the name table.
enum class ExportRoot { None, SchemaParcels, BoundaryPlan, TechnicalPlan, InspectionAct, MapPlan, ComplexWorks };

// The default file name and output folder name (stem and GUID), and the root that writes it.
struct ExportName {
    QString stem;
    ExportRoot root = ExportRoot::None;
};

// The name table, by the open project and the context's GUIDs and mode.
ExportName OutputName(const ExportContext& context);
// The schemas (relative to the XSD folder) a run of the open project and the chosen versions
// checks its documents against: the document's and, for a map-plan package, its inner
// document's; empty when the project has no document.
QStringList ExportSchemas(const ExportContext& context);
// The inner document of a map-plan package: strDirXMLfull + "/" + TerritoryToGKN_ or MapPlan_ +
// strGUID2 + ".xml".
QString InnerMapPlanPath(const ExportContext& context);

// The dialog's controls at OK.
struct ExportOptions {
    bool chkCross = true;
    bool chkOnline = false;
    bool chkFindUchet = false;
    bool chkSign2 = false;
    bool chkActualData = false;
    int optZIP = 0;                  // 0 ZIP archive, 1 folder
    int cboCertificates = -1;        // selected certificate entry; -1 none selected
    QString certificateFingerprint;  // SHA-256 of the selected entry's certificate; empty for 0 and 1
    QDate dateWorks;                 // the date in the date box
};

// What the run asks of the dialog.
class ExportRunWindow {
public:
    virtual ~ExportRunWindow() = default;
    virtual void SetOkCaption(const QString& caption) = 0;
    // The save dialog: the chosen path; raises Cancel (32755) when cancelled. By default the
    // platform's save dialog with the XML filter.
    virtual QString ChooseSavePath(const QString& defaultName, const QString& initialDir);
    // The crossing check of the contours (the utilities window); nothing by default.
    virtual void CrossCheck() {}
    // The check of the project against the registry's online data (the dialog runs it, its
    // remarks shown); nothing by default. Its outcome never stops the run.
    virtual void OnlineCheck() {}
    // The hourglass pointer while the folder is packed.
    virtual void SetBusy(bool) {}
    // The project's date of works was changed by the run.
    virtual void ProjectChanged() {}
};

// Writes the document of a root at path; true when the file was saved.
using RootWriter = std::function<bool(ExportContext& context, ExportRoot root, const QString& path)>;
// The context's own root members.
bool WriteRoot(ExportContext& context, ExportRoot root, const QString& path);

enum class RunOutcome { Finished, StayOpen };

// Clears what runs killed midway left (each run marks itself in the user folder while it lasts):
// the output folder <F>/<stem><GUID> and the temporary files of its archive. A run under way in
// another instance, and every finished export, are never touched. Answers how many went.
int RemoveAbandonedExports();

// The run; writer empty: WriteRoot.
RunOutcome RunExport(ExportContext& context, ExportRunWindow& window, const ExportOptions& options,
                     const RootWriter& writer = {});

// The registration tracking of an export whose document is valid (addToTracking: the box
// "Добавить проект в отслеживание учёта" ticked; portal: the plan of a portal package). The
// program installs it over the online client; without it nothing is tracked.
using ExportTrackingStep = std::function<void(bool addToTracking, bool portal)>;
ExportTrackingStep& ExportTracking();

// The keys of section ExportXML that differ in the scheme-of-parcel-layout mode.
QString ExportOptionKey(const QString& key, bool schemeMode);
