#pragma once
// Facts about the machine and the desktop that the program asks for.

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// The value of an environment variable; empty when it is not set.
QString envValue(const char* name);

// A new GUID as 36 upper-case characters 8-4-4-4-12 without braces; empty on failure.
QString newGuid();

// The computer's name (stands for the COMPUTERNAME variable of the original platform).
QString hostName();

// The system temporary folder, without a trailing separator.
QString tempFolder();

// Whether the folder exists, belongs to the user of this process and nobody else may write into it.
bool isPrivateFolder(const QString& folder);
// The user's runtime folder (XDG_RUNTIME_DIR) when it is private; empty otherwise.
QString userRuntimeFolder();
// The user's own work folder for files of the program's work that hold personal data (request
// packages, unpacked archives): "Vemora" under the runtime folder, else under the user's cache
// folder (XDG_CACHE_HOME, else ~/.cache), else "Vemora-<uid>" in the temporary folder, else "Work"
// in the user folder (paths.h); a folder that is not the user's own (or a link) is passed over.
// Created with mode 0700 and made 0700 when it exists; without a trailing separator. Empty when
// no private folder can be had.
QString userWorkFolder();

// Height of the primary screen in pixels; 0 when there is no screen.
int screenHeightPx();

// Whether the machine reports a usable network connection.
// kind receives "LAN" when online, empty otherwise.
bool isNetworkReachable(QString* kind = nullptr);

// The full path of an executable: an absolute path when it is an executable file, else the name
// looked up in PATH; empty when not found.
QString findExecutable(const QString& nameOrPath);

// Opens a file or an address (a file:// address may carry an anchor) in the desktop's viewer:
// xdg-open is started when the desktop has a program for the file's type (desktopHandler);
// false when it has none or xdg-open could not be started, so that the caller shows the file
// another way or says where it is.
bool openInViewer(const QString& pathOrUrl);
// The type the desktop's viewer is chosen by: the MIME type of an existing file, or
// "x-scheme-handler/<scheme>" for an address; empty for a missing file.
QString viewerTypeOf(const QString& pathOrUrl);
// The desktop's program for a type (the name of its .desktop file, as `xdg-mime query default`
// answers it); empty when there is none.
QString desktopHandler(const QString& type);
// Replaces the asking of the desktop (tests answer for it); nullptr puts it back. Answers the
// replacement before.
using HandlerLookup = std::function<QString(const QString& type)>;
HandlerLookup setHandlerLookup(HandlerLookup lookup);
// Replaces the desktop's viewer (tests record what would be opened); nullptr puts it back.
// Answers the replacement before.
using Viewer = std::function<bool(const QString& pathOrUrl)>;
Viewer setViewer(Viewer viewer);

// Starts a program (a full path) with the arguments as they stand, no shell between, and leaves it
// running on its own; false when it could not be started.
bool startProgram(const QString& executable, const QStringList& arguments);
// Replaces the starting of programs (tests record what would be started); nullptr puts it back.
// Answers the replacement before.
using ProgramStarter = std::function<bool(const QString& executable, const QStringList& arguments)>;
ProgramStarter setProgramStarter(ProgramStarter starter);

}  // namespace platform
