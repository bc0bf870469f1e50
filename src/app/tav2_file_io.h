#pragma once
// What the main window needs from the project-file library: turn the bytes of a project file
// into the open project, and write the open project to a file. The window owns the file around
// it (lock, automatic-save copy, recent files); this interface owns the format.

#include <QByteArray>
#include <QString>
#include <memory>

class ProjectFileIO {
public:
    virtual ~ProjectFileIO() = default;
    // Reads the bytes of a project file (at least two lines by the file's rule) into a new project
    // and puts it in place of the open one. False, with the open project untouched, when the file
    // is damaged. cut is set when the file was read but does not end as every writer ends it.
    virtual bool ParseProject(const QByteArray& bytes, bool& cut) = 0;
    // Writes the open project to the path, atomically (the old file stays whole on failure).
    // False when it could not be written, after the writer's message; errorText says why.
    virtual bool SaveProject(const QString& path, QString& errorText) = 0;
    // The same for the program's own copies (automatic save, recovery): a new one is the user's
    // alone, as they hold the project's personal data outside the folder the user chose.
    virtual bool SaveProjectCopy(const QString& path, QString& errorText) { return SaveProject(path, errorText); }
};

class ProgramProjectFileIO : public ProjectFileIO {
public:
    bool ParseProject(const QByteArray& bytes, bool& cut) override;
    bool SaveProject(const QString& path, QString& errorText) override;
    bool SaveProjectCopy(const QString& path, QString& errorText) override;
};

namespace Servis {
// The project-file reader and writer in force.
ProjectFileIO& projectFileIO();
// Installs another one (nullptr: the program's own) and answers the one it replaces.
std::unique_ptr<ProjectFileIO> setProjectFileIO(std::unique_ptr<ProjectFileIO> next);
}  // namespace Servis
