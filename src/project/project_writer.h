#pragma once
// The writer of the project file: the marker, the version, the attribute tags of the tag table
// (the project type and the technical plan's kind of works before any block), the blocks, and
// one final empty line; Windows-1251 with CR LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/atomic_file.h"

namespace Servis {
class LineWriter;
}

namespace ProjectFile {

// Writes the open project's file into out, line by line.
void WriteProject(Servis::LineWriter& out);

// The lines of the open project's file, the final empty line included.
QStringList ProjectLines();
// Those lines as the bytes of the file.
QByteArray ProjectFileBytes();

// Writes the open project to path atomically (platform::AtomicFile). An existing file keeps its
// mode and group; a new project file gets the mode the umask gives, as colleagues on a shared
// project folder must open it, and a new copy of the program's own (automatic save, recovery)
// OwnerOnly. A failed save leaves the old file as it was, shows
// "Ошибка сохранения файла проекта: " with the reason and answers false (error gets the text).
// A value the reader would refuse (a coordinate past its range, a number that is not finite)
// fails the save so.
// The project's path, title and unsaved-changes flag are not touched (the callers set them).
bool SaveProject(const QString& path, QString* error = nullptr,
                 platform::NewFileMode mode = platform::NewFileMode::Shared);

}  // namespace ProjectFile
