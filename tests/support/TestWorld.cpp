/*
 * Shuts the engine down before and after each world's life, so no state leaks between tests, and
 * steps it on virtual time.
 */
#include "tests/support/TestWorld.h"

#include "engine/objects/Time.h"

namespace engine::test {

TestWorld::TestWorld() {
    Log::SetConsoleEnabled(false);
    EngineLoop::Shutdown();
}

TestWorld::~TestWorld() { EngineLoop::Shutdown(); }

void TestWorld::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) EngineLoop::StepVirtual(dt);
}

void TestWorld::Advance(double seconds, double dt) {
    // The 1e-9 slack keeps rounding in the summed steps from costing an extra frame.
    const double end = EngineLoop::clock().Now() + seconds - 1e-9;
    while (EngineLoop::clock().Now() < end) EngineLoop::StepVirtual(dt);
}

}  // namespace engine::test
