#pragma once
// The opener slots of this library's dialogs: each copies the call's inputs into a new window's
// public members, shows it modally over the active window and copies the outputs back.
// src/app/ installs them into Servis::openers() at start.

namespace Servis {
struct FlatsCall;
struct PositionCall;
struct SubsCall;
struct OldNumbersCall;
}  // namespace Servis

namespace Buildings {

// The premises editor; answers whether the user accepted (OK).
bool OpenFlats(Servis::FlatsCall& call);
// The levels and plans editor; answers blnOk.
bool OpenPosition(Servis::PositionCall& call);
// The parts editor; answers blnOk.
bool OpenSubs(Servis::SubsCall& call);
// The previous numbers editor; answers blnOk.
bool OpenOldNumbers(Servis::OldNumbersCall& call);
// The change list editor over the open project; an error while it opens is raised.
void OpenChangeList();
void InstallOpeners();

}  // namespace Buildings
