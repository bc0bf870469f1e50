#pragma once
// Registration tracking: after submitting a project's documents the engineer puts the project
// under tracking (or into the archive of exports), and once a day the program asks the public
// cadastral map about every tracked object and marks those whose answer changed.
//
// What a caller may rely on:
// - An entry is asked by its cadastral number when it has one (the map's record of the object of
//   the entry's tracking kind, as its report text), else by its centre (the numbers of the map's
//   objects of that kind at the centre, sorted, one a line). The centre is kept in WGS-84
//   (Xcenter latitude, Ycenter longitude, degrees), so a check needs neither the project nor its
//   transformation.
// - A server that does not answer (no address of the map set, a failed or refused request, an
//   unreadable answer) is a failure, never a change; the background check never asks the user to
//   wait.
// - The lists are the program's (settingsLists().collFindUchetAll, collArchiveProjects); the
//   functions that change them say when they write them back to Setting.xml.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class tavFindUchet;
class tavPolygon;
class tavRosreestr;

namespace online {

// What the tracking asks of the public map. Answers nullopt when the server did not answer.
class TrackingClient {
public:
    TrackingClient();
    virtual ~TrackingClient();
    // The map's record of the object numbered kn of the tracking kind: its report text, or
    // "Данные не найдены" when the map has no such object.
    virtual std::optional<QString> ByNumber(const QString& kn, qint32 kind);
    // The numbers of the map's objects of the tracking kind at the point (WGS-84 degrees), sorted,
    // joined by CR; "Данные не найдены" when there are none.
    virtual std::optional<QString> ByCentre(double latitude, double longitude, qint32 kind);
    // The background check gives up on a silent server without asking (set before a run).
    bool IsNoMsg = false;

private:
    // One client of the map for all the questions of this one: its pace holds between them.
    tavRosreestr& Map();
    std::unique_ptr<tavRosreestr> map_;
};

// A new client for one run or one addition (the built-in one asks the map through a new
// tavRosreestr). Tests install the maker of their fakes; an empty one restores the built-in.
using TrackingClientMaker = std::function<std::unique_ptr<TrackingClient>()>;
std::unique_ptr<TrackingClient> NewTrackingClient();
TrackingClientMaker SetTrackingClientMaker(TrackingClientMaker maker);

// Whether the machine is online for the tracking (Servis::IsInternetConnected without its
// message); tests replace it. Answers the one replaced.
using TrackingReachability = std::function<bool()>;
TrackingReachability SetTrackingReachability(TrackingReachability reachability);
bool TrackingReachable();

// The tracking step of an export whose document is valid: with addToTracking (the box ticked)
// and a project that can be tracked, the project is put under tracking and the list written
// (section "FindUchetAll"), or the failure told; outside the portal, with the setting
// blnSaveProjectToArchive, the project also goes into the archive of exports ("ArchiveProjects").
void TrackExportedProject(bool addToTracking, bool portal);

}  // namespace online

// The operations of one tracking entry that need the project or the map.
namespace FindUchet {

// Fills the entry from the open project (file, type, works kind, object kind, number, tracking
// kind, start date, centre of the contour, address, engineer) and asks the map once (the first
// Response). With save it goes into the tracked list, replacing a listed entry of the same
// project file when the user agrees ("Проект уже есть в списке отслеживания. Заменить его?").
// False when the user declines or the server does not answer; the list is then as it was.
bool Add(const std::shared_ptr<tavFindUchet>& entry, const std::shared_ptr<tavPolygon>& contour, const QString& number,
         qint32 kind, bool save);
// Fills the entry (no contour, no query) and with save puts it into the archive of exports,
// asking "Проект уже есть в архиве. Заменить его?" before replacing one. False when declined.
bool AddToArchive(const std::shared_ptr<tavFindUchet>& entry, const QString& number, bool save);
// Asks the map about the entry unless a change is already recorded (DateLastChange set): a new
// answer moves the old one to ResponseLast, becomes Response and sets DateLastChange; true then.
// DateLastCheck is set whenever the map was asked. serverOk: the server answered, or nothing
// needed asking.
bool UpdateInfo(tavFindUchet& entry, online::TrackingClient& client, bool& serverOk);

}  // namespace FindUchet

namespace Servis {

// The tracking's program-wide state. Clearing blnFindUchetRunning from outside stops a check.
struct FindUchetState {
    bool blnFindUchetRunning = false;
    // Shows the main window's status panel "FindUchet" (the window installs it).
    std::function<void()> ShowFindUchetPanel;
};
FindUchetState& findUchet();

// Whether the open project can be put under tracking.
bool CanFindUchet();
// The contour by which the project is tracked (null when none); number and kind are set where
// the project's type says, else keep what they came with.
std::shared_ptr<tavPolygon> GetFindUchetPolygon(QString& number, qint32& kind);
// The check of every tracked project, with the status texts and the stop rule (more than 4
// failures before any success, or more than 10 with fewer than 2 successes). Stores today in
// lngUpdateLastFindUchet also after a stop; on a change writes the list and shows the panel.
void UpdateFindUchetAll();
// Puts the open project under tracking (with save: into the list); null when it cannot be
// tracked, the machine is offline ("Отсутствует интернет-соединение"), the WGS-84 parameters are
// missing (asked), there is no contour, the user declines the replacement or the map is silent.
std::shared_ptr<tavFindUchet> AddFindUchet(bool save);
// Puts the open project into the archive of exports; null when declined.
std::shared_ptr<tavFindUchet> AddFindUchetToArchive(bool save);

}  // namespace Servis
