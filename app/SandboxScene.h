// A small scene that exercises objects, routines and named calls, so the headless
// loop has something real to run before the game's scenes exist.
#pragma once

namespace app {
void RegisterSandboxScene();
}
