#pragma once
// Facts about the machine and the desktop that the program asks for.

#include <QString>

namespace platform {

// The value of an environment variable; empty when it is not set.
QString envValue(const char* name);

// A new GUID as 36 upper-case characters 8-4-4-4-12 without braces; empty on failure.
QString newGuid();

// The computer's name (stands for the COMPUTERNAME variable of the original platform).
QString hostName();

// The system temporary folder, without a trailing separator.
QString tempFolder();

// Height of the primary screen in pixels; 0 when there is no screen.
int screenHeightPx();

// Whether the machine reports a usable network connection.
// kind receives "LAN" when online, empty otherwise.
bool isNetworkReachable(QString* kind = nullptr);

// The full path of an executable: an absolute path when it is an executable file, else the name
// looked up in PATH; empty when not found.
QString findExecutable(const QString& nameOrPath);

// Opens a file or an address in the desktop's viewer; false when nothing took it.
bool openInViewer(const QString& pathOrUrl);

}  // namespace platform
