#pragma once
// The one-instance rule: one running program per user folder.

namespace Servis {

// True when another instance of the program runs. The first call that finds none makes this
// process the running instance until ReleaseInstanceLock or its end; a lock left by an
// instance that crashed is taken over.
bool IsPrevInstance();
void ReleaseInstanceLock();

}  // namespace Servis
