#pragma once
// The coordinate import command: files chosen in the open dialog or dropped on the map, archives
// among them unpacked, each file handed by its extension to its reader. The main window runs it
// (TAV2::ImportKoor) and gives it what only the window has through ImportHooks.
//
// A file is taken into the project only when it was read whole: its undo step is recorded, its
// points go to the point pool and its contours, named, to the project's contours. A file that
// fails adds nothing; its message names file and line, and the command stops there with the
// lists refreshed for the files read before. The unpacking folder is removed at the end of every
// run, after a failure too.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class tavPolygon;

namespace Exchange {

// The registry XML files of one run: whether the next is the first, and whether the import options
// were accepted for the batch.
struct XmlBatch {
    bool first = true;
    bool confirmed = false;
    // Set by the reader of the first file read: puts the project and the undo stacks back as they
    // stood before it.
    std::function<void()> takeBack;
};
// What one XML file gave: refused (of no registry kind, or the settings file), or a note for the
// closing message (empty when all went well); stopped: the user stopped the read, the batch's XML
// files are taken back and the command ends.
struct XmlFileOutcome {
    bool unsupported = false;
    QString note;
    bool taken = false;  // the file brought something into the project (a note may come with it)
    bool stopped = false;  // the user stopped the read: the batch's registry files are taken back
};

// What the command asks of the main window. Every hook may be left empty: undo, lists, status
// and progress then do nothing, the points go straight into the project's pool, the coordinate
// system choice answers Cancel and every XML file is of no known kind.
struct ImportHooks {
    std::function<void(quint8 scope, quint8 kind)> AddUndo;
    // Clones of the contour's points into the point pool and the all-points list.
    std::function<void(const tavPolygon& points)> AddToPolAll;
    // The contour's points themselves, which a reader made and nobody else holds, the same way;
    // unset: AddToPolAll.
    std::function<void(const tavPolygon& points)> TakeIntoPolAll;
    std::function<void()> fgKontur_Update;
    std::function<void()> fgAllZap;
    std::function<void(const QString& text)> SetStatus;
    std::function<void()> ProgressStart;
    std::function<void(int percent)> Progress;
    std::function<void()> ProgressEnd;
    // The choice of the coordinate system WGS-84 files are converted into; false when cancelled.
    std::function<bool()> ChooseWGSCoordSystem;
    // The project's name ("" for a project not yet named) and its assignment.
    std::function<QString()> ProjectName;
    std::function<void(const QString& name)> SetProjectName;
    // Registry XML files: the main window detects the kind and reads the file (the import options
    // once per batch, one undo step). The batch's state goes in and out; unset: every XML file is
    // of no known kind.
    std::function<XmlFileOutcome(const QString& path, XmlBatch& batch)> ImportXMLFile;
};

// What the main window keeps between runs: the paths to import (replaced by every dialog or
// drop) and the last imported path, whose folder the dialog opens in.
struct ImportState {
    QStringList collFilesImport;
    QString strFileImport;
};

// True for the extensions a reader takes (letter case ignored).
bool IsImportExt(const QString& ext);
// The open dialog's filters: 0 the import's, 1 the XML files'.
QStringList ImportFilters(quint8 bytType);
// Fills the list (the open dialog when blnShowDialog, else the list as it stands) and unpacks
// the ZIP and KMZ archives among it into tempFolder, appending what they held. False when the
// dialog was cancelled.
bool CmnDlgImpKoor(ImportState& state, const QString& tempFolder, quint8 bytType, bool blnShowDialog);
// The command.
void ImportKoor(ImportState& state, bool blnShowDialog, const ImportHooks& hooks);

}  // namespace Exchange
