#pragma once
// The one-instance rule: one running program per user and program folder.

#include <QString>

namespace Servis {

// True when another instance of the program runs. The first call that finds none makes this
// process the running instance until ReleaseInstanceLock or its end. The lock lives in the
// user's own runtime folder and ends with the process that holds it, however that ends.
bool IsPrevInstance();
void ReleaseInstanceLock();
// The lock's file (for tests).
QString InstanceLockPath();

}  // namespace Servis
