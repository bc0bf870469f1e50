#pragma once
// The program folder and the conversion of paths kept in stored files.

#include <QString>

namespace platform {

// The folder that holds Setting.xml, XSD/, Templates/ and the other program files:
// the environment variable VEMORA_HOME when set, else the folder of the executable.
// Returned without a trailing "/".
QString programFolder();

// The program folder joined with a relative path given with "/" or "\" separators.
QString programPath(const QString& relative);

// A path read from a project or settings file ("\" separators) in the form this system uses.
QString fromStoredPath(const QString& stored);
// A path of this system in the form the stored files keep ("\" separators).
QString toStoredPath(const QString& path);

// Joins two path pieces with exactly one "/" between them.
QString joinPath(const QString& a, const QString& b);

}  // namespace platform
