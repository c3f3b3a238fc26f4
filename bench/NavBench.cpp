// Navigation: bake time of a furnished 40 m × 40 m level (and the largest shipped one),
// and path queries through the engine against a plain Detour query on the same mesh.
#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelFileReader.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Makes one static obstacle centred on a point. The size is the full edge length on each axis, so
// callers raise the centre by half the height to stand a box on the floor.
void Box(const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create("box");
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>(Vector3::zero, size);
}

// The generator is seeded with a constant on every call, so repeated runs of one build furnish the
// same room and their timings can be compared.
void BuildLevel(int boxes) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-19, 19), size(0.4f, 2.0f);
    // The floor is 1 m thick and centred at -0.5, which puts its top at y = 0. The walls below are
    // 3 m high around y = 1.5, so they rise from that surface.
    Box({0, -0.5f, 0}, {40, 1, 40});
    Box({0, 1.5f, 20}, {40, 3, 0.5f});
    Box({0, 1.5f, -20}, {40, 3, 0.5f});
    Box({20, 1.5f, 0}, {0.5f, 3, 40});
    Box({-20, 1.5f, 0}, {0.5f, 3, 40});
    for (int i = 0; i < boxes; ++i) {
        // The height is drawn once because both the centre and the size need it: with h = 1.2 the
        // centre lies at 0.6 and the underside at exactly 0.
        const float h = size(rng);
        Box({pos(rng), h * 0.5f, pos(rng)}, {size(rng), h, size(rng)});
    }
}

void BM_NavBake40x40With200Boxes(benchmark::State& state) {
    EngineLoop::Shutdown();
    BuildLevel(200);
    double ms = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // DoNotOptimize keeps the result of the bake alive, so the compiler cannot drop the work
        // being timed.
        benchmark::DoNotOptimize(NavMesh::Bake());
        ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    // The sum of the separately clocked bakes divided by their number, so the counter is a mean in
    // milliseconds that leaves out the loop's own overhead.
    state.counters["bake_ms"] = ms / static_cast<double>(state.iterations());
    state.counters["polygons"] = NavMesh::polygonCount();
    EngineLoop::Shutdown();
}
BENCHMARK(BM_NavBake40x40With200Boxes)->Unit(benchmark::kMillisecond);

// The largest shipped level (level5.json, by size): its objects built once, then only
// the bake from its root is timed.
void BM_NavBakeLargestShippedLevel(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    EngineLoop::Shutdown();
    ContentErrors errors;
    auto file =
        game::levels::LevelFileReader::Load(game::levels::LevelFileReader::ResourcePath(5), errors);
    if (!file) {
        state.SkipWithError(errors.ToString().c_str());
        return;
    }
    GameObject* root = GameObject::Create("Level");
    auto* data = root->AddComponent<game::LevelData>();
    // The file must be in place before BuildFromFile, which takes no argument and works from the
    // component.
    data->levelFile = std::make_shared<const game::levels::LevelFile>(std::move(*file));
    data->BuildFromFile();
    double ms = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(NavMesh::Bake({}, &root->transform()));
        ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    state.counters["bake_ms"] = ms / static_cast<double>(state.iterations());
    state.counters["polygons"] = NavMesh::polygonCount();
    EngineLoop::Shutdown();
}
BENCHMARK(BM_NavBakeLargestShippedLevel)->Unit(benchmark::kMillisecond);

// What a developer would write with Detour alone: its own query object, default filter
// and buffers, the nearest polygons, a path and its corners.
class PlainDetourPath {
public:
    // Init sizes the query's search node pool at 2048. A null mesh or a failed init clears ok_,
    // and the caller must check ok() before asking for corners.
    explicit PlainDetourPath(const dtNavMesh* mesh) : query_(dtAllocNavMeshQuery()) {
        if (!mesh || dtStatusFailed(query_->init(mesh, 2048))) ok_ = false;
    }
    ~PlainDetourPath() { dtFreeNavMeshQuery(query_); }
    // The object owns its query and frees it in the destructor, so a copy would free the same
    // query twice.
    PlainDetourPath(const PlainDetourPath&) = delete;
    PlainDetourPath& operator=(const PlainDetourPath&) = delete;
    bool ok() const { return ok_; }

    // Snaps both points to the mesh, finds the polygon corridor between them and straightens it
    // into corners. Returns the number of corners, or 0 when an end has no polygon nearby or no
    // corridor comes back.
    int Corners(const float from[3], const float to[3]) {
        const float extents[3] = {1.0f, 2.0f, 1.0f};
        dtPolyRef startRef = 0, endRef = 0;
        float start[3], end[3];
        query_->findNearestPoly(from, extents, &filter_, &startRef, start);
        query_->findNearestPoly(to, extents, &filter_, &endRef, end);
        // Finding no polygon within the extents is not reported as a failure by Detour; it leaves
        // the reference at 0, so the reference is what gets tested.
        if (startRef == 0 || endRef == 0) return 0;
        int polyCount = 0;
        query_->findPath(startRef, endRef, start, end, &filter_, polys_, &polyCount, kMaxPolys);
        if (polyCount == 0) return 0;
        // When the goal can't be reached, or the corridor outgrows the buffer, the last polygon is
        // not the goal's. The end point is then pulled onto that last polygon, so that
        // straightening ends inside the corridor.
        if (polys_[polyCount - 1] != endRef) query_->closestPointOnPoly(polys_[polyCount - 1], end, end, nullptr);
        int cornerCount = 0;
        query_->findStraightPath(start, end, polys_, polyCount, corners_, nullptr, nullptr, &cornerCount,
                                 kMaxCorners);
        return cornerCount;
    }

private:
    static constexpr int kMaxPolys = 256, kMaxCorners = 64;
    dtNavMeshQuery* query_;
    dtQueryFilter filter_;
    dtPolyRef polys_[kMaxPolys];
    // Detour writes three floats per corner, so 64 corners take 192 floats.
    float corners_[kMaxCorners * 3];
    bool ok_ = true;
};

void BM_NavPathEngineVersusDetour(benchmark::State& state) {
    constexpr int kQueries = 10000;
    EngineLoop::Shutdown();
    BuildLevel(200);
    NavMesh::Bake();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-18, 18);
    std::vector<Vector3> from, to;
    // The end points are drawn before the clock starts, so random number generation is in neither
    // figure, and both sides answer the same 10,000 queries.
    for (int i = 0; i < kQueries; ++i) {
        from.emplace_back(pos(rng), 0, pos(rng));
        to.emplace_back(pos(rng), 0, pos(rng));
    }
    // Taken after the bake, since the query is bound to the mesh that exists at this moment;
    // nothing bakes again before the loop ends.
    PlainDetourPath detour(static_cast<const dtNavMesh*>(nav::detail::DetourMeshForBenchmark()));
    if (!detour.ok()) {
        state.SkipWithError("no navmesh to query");
        return;
    }
    NavMeshPath path;
    path.corners.reserve(64);
    double engineNs = 0, detourNs = 0;
    long engineCorners = 0, detourCorners = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kQueries; ++i) {
            NavMesh::CalculatePath(from[i], to[i], path);
            engineCorners += static_cast<long>(path.corners.size());
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kQueries; ++i) {
            // This conversion to plain arrays falls between t1 and t2, so it is charged to the
            // Detour side.
            const float a[3] = {from[i].x, from[i].y, from[i].z};
            const float b[3] = {to[i].x, to[i].y, to[i].z};
            detourCorners += detour.Corners(a, b);
        }
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        detourNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Three iterations, for example, make 30,000 paths, the divisor for both times per path.
    const double n = static_cast<double>(state.iterations()) * kQueries;
    state.counters["ns_per_path_engine"] = engineNs / n;
    state.counters["ns_per_path_detour"] = detourNs / n;
    state.counters["overhead_ratio"] = engineNs / detourNs;
    // A value near 1 shows that both sides found paths of similar shape, without which the time
    // ratio would mean little. The test for zero avoids a division by zero when Detour found no
    // corners at all.
    state.counters["corner_ratio_check"] =
        detourCorners ? static_cast<double>(engineCorners) / detourCorners : 0;
    EngineLoop::Shutdown();
}
BENCHMARK(BM_NavPathEngineVersusDetour)->Unit(benchmark::kMillisecond);

}  // namespace
