// How a gameplay frame grows with the number of enemies: the largest level with its shipped
// enemies, then 4× and 16× as many. The extra ones stand on points of the level's navmesh
// spread as far from each other, the shipped enemies and the player's start as the mesh
// allows, so the bench itself stands no enemies in a pile (they still gather where the game
// sends them: at the player, once one has seen it and sounded the alarm). Reports time and
// heap allocations per frame, and each frame's cost as a multiple of the 1× frame of the same
// run (x_1x_frame); the 16× frame should cost about 16× the enemies' share of the 1× frame, not
// the square of it.
#include "GameplayRun.h"

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/objects/Object.h"
#include "engine/objects/SceneManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLevel = 5;
constexpr int kMostTimes = 16;
constexpr float kGridStep = 1.0f;
// A grid point further than this from the mesh is off it (in a wall, outside the level).
constexpr float kOnMesh = 0.3f;

const game::levels::LevelFile* LevelFileOf(int level) {
    std::vector<game::LevelData*> levels;
    engine::SceneManager::FindObjectsOfType(levels, true);
    for (game::LevelData* data : levels) {
        if (data->gameObject().name == "Level" + std::to_string(level) && data->levelFile)
            return data->levelFile.get();
    }
    return nullptr;
}

// Copies of the shipped enemies in turn, each on its own point of the level's navmesh: the
// points of a grid over the level's geometry that are reachable from the first shipped enemy,
// taken so that each is the one furthest from every point before it (the shipped enemies and
// the player's starts come first), so any prefix of the copies is spread over the whole level.
// A copy walks its original's patrol route moved to where it stands (snapped to the mesh); one
// without a route keeps the level's shared waypoints, as its original does. Worked out on a
// run of the level of its own, since the mesh is baked only once the level is built.
struct SpreadEnemies {
    std::vector<game::levels::LevelPlacement> copies;
    /// Where every enemy starts: the shipped ones, then the copies in order.
    std::vector<engine::Vector3> starts;
};

std::vector<engine::Vector3> ReachablePoints(const game::levels::LevelFile& level) {
    engine::Vector3 lo(std::numeric_limits<float>::max(), 0, std::numeric_limits<float>::max());
    engine::Vector3 hi(-lo.x, 0, -lo.z);
    for (const auto& g : level.geometry) {
        lo.x = std::min(lo.x, g.position.x - g.size.x * 0.5f);
        lo.z = std::min(lo.z, g.position.z - g.size.z * 0.5f);
        hi.x = std::max(hi.x, g.position.x + g.size.x * 0.5f);
        hi.z = std::max(hi.z, g.position.z + g.size.z * 0.5f);
    }
    const engine::Vector3 from = level.enemies.front().position;
    engine::NavMeshPath path;
    std::vector<engine::Vector3> points;
    for (float x = std::ceil(lo.x); x <= hi.x; x += kGridStep) {
        for (float z = std::ceil(lo.z); z <= hi.z; z += kGridStep) {
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition(engine::Vector3(x, from.y, z), hit, kOnMesh))
                continue;
            if (!engine::NavMesh::CalculatePath(from, hit.position, path) ||
                path.status != engine::NavMeshPathStatus::PathComplete)
                continue;
            points.push_back(hit.position);
        }
    }
    return points;
}

// `count` of `candidates`, each the furthest from `taken` and the ones picked before it.
std::vector<engine::Vector3> FurthestFirst(const std::vector<engine::Vector3>& candidates,
                                           const std::vector<engine::Vector3>& taken,
                                           std::size_t count) {
    std::vector<float> nearest(candidates.size(), std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        for (const engine::Vector3& t : taken)
            nearest[i] = std::min(nearest[i], engine::Vector3::Distance(candidates[i], t));
    }
    std::vector<engine::Vector3> picked;
    while (picked.size() < count && !candidates.empty()) {
        const auto best = static_cast<std::size_t>(
            std::max_element(nearest.begin(), nearest.end()) - nearest.begin());
        if (nearest[best] <= 0.0f) break;
        picked.push_back(candidates[best]);
        for (std::size_t i = 0; i < candidates.size(); ++i)
            nearest[i] =
                std::min(nearest[i], engine::Vector3::Distance(candidates[i], picked.back()));
    }
    return picked;
}

float NearestPairDistance(const std::vector<engine::Vector3>& points) {
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j)
            best = std::min(best, engine::Vector3::Distance(points[i], points[j]));
    }
    return best;
}

SpreadEnemies ComputeSpreadEnemies(benchmark::State& state) {
    SpreadEnemies out;
    bench::LevelRunStore store(state, kLevel);
    if (!store.ok()) return out;
    engine::SceneManager::LoadScene("Gameplay");
    for (int i = 0; i < 10 && !engine::NavMesh::isBaked(); ++i)
        engine::EngineLoop::StepVirtual(1.0 / 60.0);
    const game::levels::LevelFile* level = LevelFileOf(kLevel);
    if (!level || level->enemies.empty() || !engine::NavMesh::isBaked()) return out;

    const auto& shipped = level->enemies;
    std::vector<engine::Vector3> starts;
    for (const auto& e : shipped) starts.push_back(e.position);
    std::vector<engine::Vector3> taken = starts;
    for (const auto& s : level->startPoints) taken.push_back(s.spawn.position);
    const std::vector<engine::Vector3> at =
        FurthestFirst(ReachablePoints(*level), taken, shipped.size() * (kMostTimes - 1));
    for (std::size_t n = 0; n < at.size(); ++n) {
        const game::levels::LevelPlacement& original = shipped[n % shipped.size()];
        game::levels::LevelPlacement copy = original;
        copy.position = at[n];
        copy.id.clear();
        copy.patrol.clear();
        for (const engine::Vector3& point : original.patrol) {
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(point - original.position + at[n], hit, 2.0f))
                copy.patrol.push_back(hit.position);
        }
        out.copies.push_back(std::move(copy));
        starts.push_back(at[n]);
    }
    out.starts = std::move(starts);
    return out;
}

const SpreadEnemies& Spread(benchmark::State& state) {
    static const SpreadEnemies spread = ComputeSpreadEnemies(state);
    return spread;
}

std::shared_ptr<const game::levels::LevelFile> WithEnemies(const game::levels::LevelFile& level,
                                                           int times, const SpreadEnemies& spread) {
    auto scaled = std::make_shared<game::levels::LevelFile>(level);
    const std::size_t extra =
        std::min(level.enemies.size() * static_cast<std::size_t>(times - 1), spread.copies.size());
    scaled->enemies.insert(scaled->enemies.end(), spread.copies.begin(),
                           spread.copies.begin() + static_cast<std::ptrdiff_t>(extra));
    return scaled;
}

void BM_EnemyScaling(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    const SpreadEnemies& spread = Spread(state);
    bench::LevelRunStore store(state, kLevel);
    if (!store.ok()) return;
    std::size_t enemies = 0;
    // Two enemies nearer than this start at the same place (0 with fewer than two).
    float spacing = 0.0f;
    engine::SceneManager::AddSceneLoadedListener([&](engine::Scene&) {
        std::vector<game::LevelData*> levels;
        engine::SceneManager::FindObjectsOfType(levels, true);
        for (game::LevelData* data : levels) {
            if (data->gameObject().name != "Level" + std::to_string(kLevel) || !data->levelFile)
                continue;
            data->levelFile = WithEnemies(*data->levelFile, times, spread);
            enemies = data->levelFile->enemies.size();
            const std::size_t starts = std::min(enemies, spread.starts.size());
            if (starts > 1)
                spacing = NearestPairDistance(
                    {spread.starts.begin(),
                     spread.starts.begin() + static_cast<std::ptrdiff_t>(starts)});
        }
    });
    engine::SceneManager::LoadScene("Gameplay");
    const double frameUs = bench::TimeSteadyFrames(state, "BM_EnemyScaling");
    // The runs go 1×, 4×, 16× in one process: each later one is set against the 1× frame of
    // this very run, so the machine's load moves both sides alike. With repetitions, against
    // the median of the 1× runs, so one disturbed 1× run does not skew every ratio after it.
    static std::vector<double> shippedFrameUs;
    if (times == 1) shippedFrameUs.push_back(frameUs);
    if (!shippedFrameUs.empty()) {
        std::vector<double> sorted = shippedFrameUs;
        std::sort(sorted.begin(), sorted.end());
        state.counters["x_1x_frame"] = frameUs / sorted[sorted.size() / 2];
    }
    state.counters["enemies"] = static_cast<double>(enemies);
    state.counters["objects"] = static_cast<double>(engine::Object::LiveCount());
    state.counters["spacing_m"] = spacing;
}
BENCHMARK(BM_EnemyScaling)
    ->Arg(1)
    ->Arg(4)
    ->Arg(kMostTimes)
    ->Iterations(bench::kSteadyFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
