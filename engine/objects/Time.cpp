/*
 * Answers time queries from the TimeState in the engine context, except for real time, which is
 * read from the loop's clock on each call. Inside a fixed step, deltaTime and time switch to the
 * fixed values, so the same game code works in both kinds of update. The setters log and ignore
 * unusable values, leaving the previous setting in place.
 */
#include "engine/objects/Time.h"

#include "engine/objects/EngineContext.h"
#include "engine/objects/EngineLoop.h"
#include "engine/system/Log.h"

#include <cmath>

namespace engine {

namespace {
detail::TimeState& state() { return detail::Context().time; }
}  // namespace

float Time::deltaTime() {
    const auto& s = state();
    return s.inFixedTimeStep ? s.fixedDeltaTime : s.deltaTime;
}
// The float loses precision as time grows: past 131072 seconds neighbouring values are 1/64 s
// apart, so long-running timers need timeAsDouble.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const auto& s = state();
    return s.inFixedTimeStep ? s.fixedTime : s.time;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::unscaledTimeAsDouble() { return state().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() { return EngineLoop::clock().Now(); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
float Time::timeScale() { return state().timeScale; }
std::uint64_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedTimeStep; }

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too; isfinite catches infinity.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Error("Time.fixedDeltaTime must be a positive number, not {}", seconds);
        return;
    }
    state().fixedDeltaTime = seconds;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Error("Time.maximumDeltaTime must be a positive number, not {}", seconds);
        return;
    }
    state().maximumDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Error("Time.timeScale must be a finite number of at least 0, not {}", scale);
        return;
    }
    state().timeScale = scale;
}

}  // namespace engine
