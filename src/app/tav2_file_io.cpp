#include "app/tav2_file_io.h"

#include "project/project_reader.h"
#include "project/project_writer.h"

namespace {
std::unique_ptr<ProjectFileIO> g_io;
}

bool ProgramProjectFileIO::ParseProject(const QByteArray& bytes, bool& cut) {
    return ProjectFile::ParseProject(bytes, nullptr, &cut);
}

bool ProgramProjectFileIO::SaveProject(const QString& path, QString& errorText) {
    return ProjectFile::SaveProject(path, &errorText, platform::NewFileMode::Shared);
}

bool ProgramProjectFileIO::SaveProjectCopy(const QString& path, QString& errorText) {
    return ProjectFile::SaveProject(path, &errorText, platform::NewFileMode::OwnerOnly);
}

namespace Servis {

ProjectFileIO& projectFileIO() {
    if (!g_io) g_io = std::make_unique<ProgramProjectFileIO>();
    return *g_io;
}

std::unique_ptr<ProjectFileIO> setProjectFileIO(std::unique_ptr<ProjectFileIO> next) {
    std::unique_ptr<ProjectFileIO> previous = std::move(g_io);
    g_io = std::move(next);
    return previous;
}

}  // namespace Servis
