#pragma once
// The program's update check: the list of releases on the update server, read and compared
// with the running version.
//
// The update folder's address and the installer's file name are settings of section "Online"
// of Setting.xml (strUpdateURL, strUpdateInstaller; docs/online.md); nothing ships with the
// program. The list is the folder's "Update.xml", asked by a POST with an empty body through
// the program's HTTP layer (its certificate checks and address rules hold). Only a 200 answer
// is read, at most 1 MB, by the XML layer (no network, no DTD, no entities).
//
// The list: root "Vemora"; NewVersion, the newest release; Updates, one child per release with
// Version, Beta ("True" marks a beta), Date (shown as written) and ChangeLog, one child per
// change with Number and Text. A version is a whole number: major, minor in two digits,
// revision in two digits (4.01.08 is 40108), compared with the program's own.
//
// A new tavUpdate is made for every check.

#include <QString>
#include <functional>

class tavUpdate {
public:
    // Fetches and reads the list: true when the server answered 200 and the answer was read
    // (whether or not it names a newer version); false when nothing was fetched (no address, no
    // answer, the user gave up waiting) or the answer could not be read (ChangeLog then holds
    // "При загрузке списка обновлений возникла ошибка").
    bool Connection();
    // A version newer than the program's was found.
    bool IsUpdate() const { return isUpdate_; }
    // The change log of the newer releases, lines ended by CR LF.
    const QString& ChangeLog() const { return changeLog_; }

    // The list's address and the installer's; empty without the settings.
    static QString ListUrl();
    static QString InstallerUrl();
    // "40101" -> "4.01.01".
    static QString FormatVersion(const QString& version);
    // The seconds of silence before the user is asked whether to wait on (tests shorten it).
    static int& WaitSeconds();
    // The program's version as a whole number (tests replace it).
    static qint64& ProgramVersion();

    // Reads a list already fetched: what Connection does with the answer's bytes. Raises on a
    // version that is not a number, or on a newer NewVersion without Updates or a newer release
    // without ChangeLog.
    void ReadUpdateList(const QByteArray& answer);

private:
    bool IsNewer(const QString& version) const;

    bool isUpdate_ = false;
    QString changeLog_;
};

namespace online {

// Whether the machine is online, as the scheduled check asks it (Servis::IsInternetConnected
// without its message); tests replace it. Answers the one replaced.
using Reachability = std::function<bool()>;
Reachability SetUpdateReachability(Reachability reachability);
bool UpdateReachable();

}  // namespace online
