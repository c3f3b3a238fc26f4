// Level loading: building a shipped level's objects from its (already read) file and baking its
// navmesh, as happens when the level is activated. Reported per level; the median of the
// repetitions is the figure to compare with the 100 ms goal.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFileReader.h"

namespace {

void BM_LevelLoad(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::EngineLoop::Shutdown();
    const int index = static_cast<int>(state.range(0));
    engine::ContentErrors errors;
    auto file = game::levels::LevelFileReader::Load(
        game::levels::LevelFileReader::ResourcePath(index), errors);
    if (!file) {
        state.SkipWithError(errors.ToString().c_str());
        return;
    }
    const auto shared = std::make_shared<const game::levels::LevelFile>(std::move(*file));
    std::int64_t objects = 0;
    for (auto _ : state) {
        engine::GameObject* root = engine::GameObject::Create("Level");
        auto* data = root->AddComponent<game::LevelData>();
        data->levelFile = shared;
        data->BuildFromFile();
        state.PauseTiming();
        objects = static_cast<std::int64_t>(engine::Object::LiveCount());
        engine::Object::DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    engine::EngineLoop::Shutdown();
}
BENCHMARK(BM_LevelLoad)
    ->DenseRange(0, 5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
