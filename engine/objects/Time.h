// Frame time as the game sees it. Scaled values stop when timeScale is 0; unscaled
// and real values keep running. The engine loop is the only writer; the values live in
// the engine context (engine/objects/EngineContext.h).
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled seconds since the last frame (fixedDeltaTime inside FixedUpdate).
    static float deltaTime();
    /// Scaled seconds since start-up (fixedTime inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    /// Real seconds since start-up, read from the loop's clock at the moment of the call.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    /// Game time of the current or last physics step.
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Longest scaled step a frame may take; a long hitch is cut to this.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale();
    /// 0 freezes everything on scaled time; negative or non-finite values are refused.
    static void SetTimeScale(float scale);
    static std::uint64_t frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
