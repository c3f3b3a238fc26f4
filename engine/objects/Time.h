// Frame time as the game sees it. Scaled values stop when timeScale is 0; unscaled
// and real values keep running. The engine loop is the only writer.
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

private:
    friend class EngineLoop;
    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f, timeScale = 1.0f;
        std::uint64_t frameCount = 0;
        bool inFixedTimeStep = false;
    };
    static State& state();
};

}  // namespace engine
