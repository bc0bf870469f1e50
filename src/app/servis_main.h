#pragma once

namespace Servis {
// The program's entry: shows the splash window, then the main window, and runs the event loop.
int Main(int argc, char** argv);
}  // namespace Servis
