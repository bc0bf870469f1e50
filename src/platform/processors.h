#pragma once
// What the calling thread may run on.

namespace platform {

// Whether the calling thread may run on more than one processor (its affinity, or where that
// cannot be read, the machine's count): work split over two threads pays only then; on one they
// would only take turns.
bool SecondProcessorFree();

}  // namespace platform
