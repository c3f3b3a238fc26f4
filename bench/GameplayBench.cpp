// A frame of the whole game: the Gameplay scene on each shipped level, enemies, the
// player rig and every engine system running. Reports time and heap allocations per frame.
#include "AllocationCounter.h"

#include "engine/objects/EngineLoop.h"
#include "engine/system/Log.h"
#include "engine/system/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/objects/SceneManager.h"
#include "game/GameSetup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::string dir = (std::filesystem::temp_directory_path() / "magpie-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Paths::SetDataDirOverride(dir);
    engine::PlayerPrefs::Open(std::filesystem::path(dir) / "prefs.db");
    engine::PlayerPrefs::SetInt("Tutorial", 1);
    engine::PlayerPrefs::SetInt("LevelNo", static_cast<int>(state.range(0)));
    engine::EngineLoop::Shutdown();
    game::RegisterGame();
    engine::SceneManager::LoadScene("Gameplay");
    for (int i = 0; i < 240; ++i) engine::EngineLoop::StepVirtual(1.0 / 60.0);  // steady state

    bench::AllocationScope allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine::EngineLoop::StepVirtual(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    engine::EngineLoop::Shutdown();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
