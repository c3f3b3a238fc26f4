// What the whole-game frame benchmarks share: a throw-away store that leads straight to one
// level past the tutorial, and the timed steady-state frames with their allocation count.
// Each run is the same game (the headless runner's default seed, a fixed number of frames),
// so two runs, or two builds, time the same frames: the enemies' cost changes a lot over a
// level as they gather, chase and scatter.
#pragma once

#include "AllocationCounter.h"

#include "engine/math/Random.h"
#include "engine/objects/EngineLoop.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/system/Log.h"
#include "engine/system/Paths.h"
#include "game/GameSetup.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace bench {

/// The headless runner's default seed.
constexpr std::uint32_t kRunSeed = 1;
/// Frames run before timing starts: the level is built, the power-ups screen is up.
constexpr int kWarmUpFrames = 240;

/// Opens a fresh store in a temporary folder with the tutorial done and `level` chosen, and
/// registers the game; on destruction shuts the engine down and removes the folder.
class LevelRunStore {
public:
    LevelRunStore(benchmark::State& state, int level) {
        engine::Log::SetConsoleEnabled(false);
        dir_ = (std::filesystem::temp_directory_path() / "magpie-bench-XXXXXX").string();
        if (!mkdtemp(dir_.data())) {
            state.SkipWithError("no temporary folder");
            dir_.clear();
            return;
        }
        engine::Paths::SetDataDirOverride(dir_);
        engine::PlayerPrefs::Open(std::filesystem::path(dir_) / "prefs.db");
        engine::PlayerPrefs::SetInt("Tutorial", 1);
        engine::PlayerPrefs::SetInt("LevelNo", level);
        engine::EngineLoop::Shutdown();
        engine::Random::InitState(kRunSeed);
        game::RegisterGame();
    }
    ~LevelRunStore() {
        if (dir_.empty()) return;
        engine::EngineLoop::Shutdown();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }
    LevelRunStore(const LevelRunStore&) = delete;
    LevelRunStore& operator=(const LevelRunStore&) = delete;

    bool ok() const { return !dir_.empty(); }

private:
    std::string dir_;
};

/// Steady frames each whole-game benchmark runs: enough that an allocation made once every
/// few thousand frames (a late first use, a list growing at last) shows in the count. A fixed
/// count also makes every run time the same frames of the game.
constexpr benchmark::IterationCount kSteadyFrames = 6000;

/// Runs the loaded scene to a steady state, then times one frame per iteration and reports
/// heap allocations per frame. `name` labels the allocation trace (MAGPIE_ALLOC_TRACE). Returns
/// the mean wall time of a timed frame in microseconds, for ratios between runs of one process.
inline double TimeSteadyFrames(benchmark::State& state, const char* name = "steady frames") {
    for (int i = 0; i < kWarmUpFrames; ++i) engine::EngineLoop::StepVirtual(1.0 / 60.0);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    std::chrono::steady_clock::duration timed{};
    {
        AllocationTrace trace(std::string(name) + "/" + std::to_string(state.range(0)));
        AllocationScope counted;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            engine::EngineLoop::StepVirtual(1.0 / 60.0);
            ++frames;
        }
        timed = std::chrono::steady_clock::now() - start;
        allocations = counted.Count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs"] = static_cast<double>(allocations);
    return frames > 0 ? std::chrono::duration<double, std::micro>(timed).count() /
                            static_cast<double>(frames)
                      : 0.0;
}

}  // namespace bench
