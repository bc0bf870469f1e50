#pragma once
// Start-up services: the start-up values, the version, GUIDs, the automatic-save switch,
// the connection test, CAD version years and the first-start probe of the export programs.

#include <QString>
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

// Which export programs the first-start probe finds. CAD kinds 0..5 and office kinds 0..2
// are reached through the program's own drawing and document layers; the finder says which of
// them those layers serve. Tests install their own finder.
using ProgramFinder = std::function<bool(int index, bool isCad)>;
void SetProgramFinder(ProgramFinder finder);
ProgramFinder DefaultProgramFinder();
// The screen height the probe sizes the interface by; tests install their own.
void SetScreenHeightSource(std::function<int()> source);

bool FindProgram(int index, bool isCad, QString& status);
// The first-start probe: fills the status text and sets intACad, intOffice and koefInterface.
void FirstStartFindPrograms(QString& status);
// The interface factor for a screen height in pixels: 1 below 864 pixels, 2 at 2160 and above.
float InterfaceFactorForScreen(int heightPx);

}  // namespace Servis
