#pragma once
// Start-up services: the start-up values, the version, GUIDs, the automatic-save switch,
// the connection test, CAD version years and the first-start probe of the export programs.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace Servis {

// Version of the program.
inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 8;

void InitGlobals();
QString GetVersion(bool withPoints);
QString GetVersion(int major, int minor, int revision, bool withPoints);
QString NewGUID();
void SetAutoSaveTimer(bool off);
bool IsInternetConnected(QString& kind, bool showMessage);
bool IsInternetConnected(bool showMessage = false);

// The year formed by the first four characters of a CAD program's Version text; 0 when there is none.
// A year above 2018 sets blnNewCadVersion.
qint16 GetCadVersionYear(const QString& versionText);
bool IsCadVersion2010(const QString& versionText);

// The programs a Linux engineer opens the program's outputs with, which the first-start probe
// looks for: CAD programs that read DXF and office suites that read OpenDocument. The program's
// own DXF and OpenDocument writers work whether or not any of them is installed.
struct ExportProgram {
    QString name;             // the real name shown in the status text
    QStringList executables;  // tried in order: names looked up in PATH, or absolute paths
};
// The setting-named CAD program (strCadNoHardware, its first word) first, then LibreCAD and QCAD.
QList<ExportProgram> CadPrograms();
// LibreOffice.
QList<ExportProgram> OfficePrograms();

// How the probe finds an executable: its full path, or empty when it is not installed.
// The default looks in PATH; tests install their own.
using ProgramFinder = std::function<QString(const QString& executable)>;
void SetProgramFinder(ProgramFinder finder);
// Whether an office suite found at an executable can show a document: false for a build
// without windows (Debian's -nogui packages), whose program folder holds no window plug-in
// (libvclplug_*). The default check; tests install their own.
bool OfficeShowsWindows(const QString& executable);
using WindowCheck = std::function<bool(const QString& executable)>;
void SetWindowCheck(WindowCheck check);
// The screen height the probe sizes the interface by; tests install their own.
void SetScreenHeightSource(std::function<int()> source);

// Probes program index of CadPrograms() (isCad) or OfficePrograms(): appends "Поиск <name>... "
// and "найдено (<path>)." or "не найдено." to the status text. An office suite without windows
// is named but not counted: it cannot show the documents.
bool FindProgram(int index, bool isCad, QString& status);
// The first-start probe: fills the status text and sets intACad (0: the program's own DXF
// drawings), intOffice (2, the OpenOffice/LibreOffice kind, when an office suite is found) and
// koefInterface.
void FirstStartFindPrograms(QString& status);
// The interface factor for a screen height in pixels: 1 below 864 pixels, 2 at 2160 and above.
float InterfaceFactorForScreen(int heightPx);

// Opens a file the program wrote: in the desktop's viewer; failing that, an office document
// (OpenDocument, Excel or Word) with the first of OfficePrograms() installed and a DXF drawing
// with the first of CadPrograms() installed, the programs the first start looks for (an office
// suite without windows passed over). False when nothing opened it.
bool OpenWrittenFile(const QString& path);
// Shows a file (as OpenWrittenFile does) or an address in the desktop's viewer. When nothing can
// show it, a box says so under `said`, a line that names the file or the address (the engineer
// opens it by hand); false then.
bool ShowOrSay(const QString& pathOrUrl, const QString& said);

}  // namespace Servis
