// The desktop front end: a window, real time, touch, mouse and keyboard, sound.
#pragma once

#include "app/DesktopOptions.h"

namespace app {

/// Runs the game in a window until it is closed (or, for --screenshot and --bench-render,
/// for a fixed number of frames). Returns the exit code; when no display can be opened it
/// prints a message naming --headless and returns 1.
int RunDesktop(const DesktopOptions& options);

}  // namespace app
