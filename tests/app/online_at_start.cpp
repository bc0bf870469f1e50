// The main window runs its scheduled update check as it starts. In these tests the machine
// counts as online, so the default schedule (no automatic checks) asks nothing and leaves the
// status alone whatever the network of the machine running them; the update tests set their own.
// For the registration tracking an activation may start, the machine counts as offline: no test
// checks tracked projects unless it says so.

#include "online/find_uchet_tracking.h"
#include "online/update.h"

namespace {
const bool kOnlineAtStart = (online::SetUpdateReachability([] { return true; }), true);
const bool kNoTrackingAtStart = (online::SetTrackingReachability([] { return false; }), true);
}  // namespace
