// How a gameplay frame grows with the number of enemies: the largest level with its shipped
// enemies, then 4× and 16× as many, the extra ones spread over the level's spawn points.
// Reports time and heap allocations per frame; the 16× frame should cost about 16× the
// enemies' share of the 1× frame, not the square of it.
#include "GameplayRun.h"

#include "engine/math/Mathf.h"
#include "engine/objects/Object.h"
#include "engine/objects/SceneManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFile.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kLevel = 5;

// The shipped enemies, then copies of them at the spawn points in turn; once every spawn
// point holds one, the next round stands on a ring around the points.
std::shared_ptr<const game::levels::LevelFile> WithEnemies(const game::levels::LevelFile& level,
                                                           int times) {
    auto scaled = std::make_shared<game::levels::LevelFile>(level);
    const auto& shipped = level.enemies;
    const auto& points = level.enemySpawnPoints;
    if (shipped.empty() || points.empty()) return scaled;
    const int extra = static_cast<int>(shipped.size()) * (times - 1);
    for (int n = 0; n < extra; ++n) {
        game::levels::LevelPlacement copy = shipped[static_cast<std::size_t>(n) % shipped.size()];
        const int round = n / static_cast<int>(points.size());
        engine::Vector3 at = points[static_cast<std::size_t>(n) % points.size()];
        if (round > 0) {
            const float angle = static_cast<float>(round) * (2.0f * engine::Mathf::PI / 7.0f);
            at += engine::Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 1.2f;
        }
        copy.position = at;
        copy.id.clear();
        scaled->enemies.push_back(std::move(copy));
    }
    return scaled;
}

void BM_EnemyScaling(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    bench::LevelRunStore store(state, kLevel);
    if (!store.ok()) return;
    std::size_t enemies = 0;
    engine::SceneManager::AddSceneLoadedListener([&](engine::Scene&) {
        std::vector<game::LevelData*> levels;
        engine::SceneManager::FindObjectsOfType(levels, true);
        for (game::LevelData* data : levels) {
            if (data->gameObject().name != "Level" + std::to_string(kLevel) || !data->levelFile)
                continue;
            data->levelFile = WithEnemies(*data->levelFile, times);
            enemies = data->levelFile->enemies.size();
        }
    });
    engine::SceneManager::LoadScene("Gameplay");
    bench::TimeSteadyFrames(state, "BM_EnemyScaling");
    state.counters["enemies"] = static_cast<double>(enemies);
    state.counters["objects"] = static_cast<double>(engine::Object::LiveCount());
}
BENCHMARK(BM_EnemyScaling)->Arg(1)->Arg(4)->Arg(16)->Iterations(bench::kSteadyFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
