#pragma once
// What the main window needs from the project-file library: turn the lines of a project file
// into the open project, and write the open project to a file. The window owns the file around
// it (lock, automatic-save copy, recent files); this interface owns the format.
//
// Until the project-file reader and writer are wired in, BasicProjectFileIO stands in: it
// writes and checks only the head of the file (the marker line and the version line).

#include <QString>
#include <QStringList>
#include <memory>

class ProjectFileIO {
public:
    virtual ~ProjectFileIO() = default;
    // Reads the lines of a project file (at least two) into a new project and puts it in place
    // of the open one. False, with the open project untouched, when the lines are damaged. cut is
    // set when the file was read but does not end as every writer ends it (cut off).
    virtual bool ParseProject(const QStringList& lines, bool& cut) = 0;
    // Writes the open project to the path, atomically (the old file stays whole on failure).
    // False when it could not be written, after the writer's message; errorText says why.
    virtual bool SaveProject(const QString& path, QString& errorText) = 0;
};

class ProgramProjectFileIO : public ProjectFileIO {
public:
    bool ParseProject(const QStringList& lines, bool& cut) override;
    bool SaveProject(const QString& path, QString& errorText) override;
};

namespace Servis {
// The project-file reader and writer in force.
ProjectFileIO& projectFileIO();
// Installs another one (nullptr: the program's own) and answers the one it replaces.
std::unique_ptr<ProjectFileIO> setProjectFileIO(std::unique_ptr<ProjectFileIO> next);
}  // namespace Servis
