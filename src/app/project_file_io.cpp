#include "app/project_file_io.h"

#include <QSaveFile>

#include "app/common/project_state.h"
#include "app/common/startup.h"
#include "app/common/state.h"
#include "platform/codec.h"

namespace {
std::unique_ptr<ProjectFileIO> g_io;
}

bool BasicProjectFileIO::ParseProject(const QStringList& lines) {
    if (lines.size() < 2 || lines[0].trimmed() != QStringLiteral("0")) return false;
    bool ok = false;
    const int version = lines[1].trimmed().toInt(&ok);
    if (!ok || version <= 0) return false;
    Servis::SwapProject(std::make_unique<Servis::Project>());
    return true;
}

bool BasicProjectFileIO::SaveProject(const QString& path, QString& errorText) {
    return Servis::WriteProjectLines(path, {QStringLiteral("0"), Servis::GetVersion(false), QString()}, errorText);
}

namespace Servis {

ProjectFileIO& projectFileIO() {
    if (!g_io) g_io = std::make_unique<BasicProjectFileIO>();
    return *g_io;
}

std::unique_ptr<ProjectFileIO> setProjectFileIO(std::unique_ptr<ProjectFileIO> next) {
    std::unique_ptr<ProjectFileIO> previous = std::move(g_io);
    g_io = std::move(next);
    return previous;
}

bool WriteProjectLines(const QString& path, const QStringList& lines, QString& errorText) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += platform::toCp1251(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}

}  // namespace Servis
