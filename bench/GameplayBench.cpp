// A frame of the whole game: the Gameplay scene on each shipped level, enemies, the
// player rig and every engine system running. Reports time and heap allocations per frame.
#include "GameplayRun.h"

#include "engine/objects/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    bench::LevelRunStore store(state, static_cast<int>(state.range(0)));
    if (!store.ok()) return;
    engine::SceneManager::LoadScene("Gameplay");
    bench::TimeSteadyFrames(state, "BM_GameplayFrame");
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 5)->Iterations(bench::kSteadyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
