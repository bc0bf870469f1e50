#pragma once
// The two folders of the program and the conversion of paths kept in stored files.
//
// The program folder holds what ships with the program and is only read: the registry's schema
// package XSD/, Templates/, help and reference lists. The user folder holds what the program
// writes: Setting.xml, Settings/BackUp/, Recovery/, caches; it may also hold the user's own XSD/
// and Templates/, whose files take precedence over the shipped ones (an engineer puts the
// registry's newer schemas there).
//
// - VEMORA_HOME set: that one folder is both (a portable folder; the tests use it).
// - Otherwise the user folder is $XDG_DATA_HOME/Vemora (~/.local/share/Vemora), created with
//   the user's permissions only on first use, and the program folder is <prefix>/share/vemora
//   beside the installed bin/vemora, or, in a build tree, the folder of the executable, where
//   the build lays out the data.
//
// Every path the program takes from these folders goes through programPath, whose first
// argument says which of the two the path means; none is put together by hand.

#include <QString>
#include <QStringList>

namespace platform {

enum class Place {
    User,     // written by the program: always in the user folder
    Shipped,  // read: the user folder's copy when there is one, else the program folder's
};

// The path of a file or folder given relative to the folders ("/" or "\" separators).
// For Shipped, the user folder's path when that file or folder exists, else the program folder's.
QString programPath(Place place, const QString& relative);

// The folders a shipped file is looked up in, the user folder first; one entry when both are the
// same. For trees merged file by file (XSD/, where names are matched without regard to case).
QStringList shippedFolders();

// The folders themselves, without a trailing "/". userFolder() creates the folder (0700) when
// it is missing.
QString userFolder();
QString programFolder();

// The folder of the running executable. Tests may stand in another one (empty: the real one).
QString executableFolder();
void setExecutableFolder(const QString& folder);

// The folders by the rule above, from explicit inputs: the values of VEMORA_HOME, XDG_DATA_HOME
// and HOME and the folder of the executable.
struct FolderInputs {
    QString vemoraHome;
    QString xdgDataHome;
    QString home;
    QString exeFolder;
};
QString userFolderFor(const FolderInputs& in);
QString programFolderFor(const FolderInputs& in);

// Files an earlier version kept beside the executable and the user folder now holds:
// Setting.xml, Settings/BackUp/ and Recovery/. Each one found in oldFolder, when that folder is
// writable and is not the user folder, and the user folder has none of its own, is moved there.
// Answers one status line naming what was moved and where ("" when nothing was).
QString moveOldUserFiles(const QString& oldFolder);

// A path read from a project or settings file ("\" separators) in the form this system uses.
QString fromStoredPath(const QString& stored);
// A path of this system in the form the stored files keep ("\" separators).
QString toStoredPath(const QString& path);

// Joins two path pieces with exactly one "/" between them.
QString joinPath(const QString& a, const QString& b);

}  // namespace platform
