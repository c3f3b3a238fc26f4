// Physics: ray cost through the engine against Bullet's own rayTest in the same level,
// and one simulated frame of a busy level with its heap allocations (the goal is none).
#include "AllocationCounter.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBenchHooks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Adds a collider but no Rigidbody, so the box is fixed scenery, or a fixed volume when trigger is
// set.
GameObject* StaticBox(const Vector3& at, const Vector3& size, bool trigger = false) {
    GameObject* go = GameObject::Create("box");
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider>(Vector3::zero, size)->isTrigger = trigger;
    return go;
}

// A 40 m × 40 m room: floor, four walls and ~500 boxes of furniture.
void BuildLevel(std::mt19937& rng, int boxes) {
    // The generator belongs to the caller and is advanced here, so the number of boxes also
    // changes the random positions the caller draws afterwards.
    std::uniform_real_distribution<float> pos(-19, 19), size(0.3f, 1.5f);
    StaticBox({0, -0.5f, 0}, {40, 1, 40});
    StaticBox({0, 1.5f, 20}, {40, 3, 0.5f});
    StaticBox({0, 1.5f, -20}, {40, 3, 0.5f});
    StaticBox({20, 1.5f, 0}, {0.5f, 3, 40});
    StaticBox({-20, 1.5f, 0}, {0.5f, 3, 40});
    for (int i = 0; i < boxes; ++i) {
        // Half of this height becomes the centre's y, so the box rests on the floor: 0.8 high
        // gives a centre at 0.4.
        const float h = size(rng);
        StaticBox({pos(rng), h * 0.5f, pos(rng)}, {size(rng), h, size(rng)});
    }
}

void BM_RaycastEngineVersusBullet(benchmark::State& state) {
    constexpr int kRays = 10000;
    EngineLoop::Shutdown();
    std::mt19937 rng(7);
    // With the floor and the four walls, 495 pieces of furniture make 500 colliders.
    BuildLevel(rng, 495);
    // A few frames run first, so the rays meet a world that has already been stepped.
    for (int i = 0; i < 3; ++i) EngineLoop::StepVirtual(0.02);
    std::uniform_real_distribution<float> pos(-18, 18), dir(-1, 1);
    std::vector<Vector3> origins, directions;
    for (int i = 0; i < kRays; ++i) {
        // dir yields -1 to 1, so the origin's height runs from 0.3 to 1.5, the same span as the
        // heights of the furniture; a draw of 0 gives 0.9.
        origins.emplace_back(pos(rng), 0.3f + (dir(rng) + 1) * 0.6f, pos(rng));
        // The vertical part is scaled down to a fifth, which keeps most rays shallow enough to
        // cross the room. The vectors are not normalised here, and both sides receive them as they
        // are.
        directions.emplace_back(dir(rng), dir(rng) * 0.2f, dir(rng));
    }
    double engineNs = 0, bulletNs = 0;
    int engineHits = 0, bulletHits = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            RaycastHit hit;
            // All layers and trigger hits are asked for because the raw call below takes no
            // filter, so neither side is given a narrower search.
            engineHits += Physics::Raycast(origins[i], directions[i], hit, 30.0f,
                                           Physics::AllLayers, QueryTriggerInteraction::Collide);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kRays; ++i) {
            Vector3 p;
            bulletHits +=
                physics::detail::RawRaycastForBenchmark(origins[i], directions[i], 30.0f, p);
        }
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bulletNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double rays = static_cast<double>(state.iterations()) * kRays;
    state.counters["ns_per_ray_engine"] = engineNs / rays;
    state.counters["ns_per_ray_bullet"] = bulletNs / rays;
    state.counters["overhead_ratio"] = engineNs / bulletNs;
    // Near 1 means both sides hit about equally often and the time ratio compares like with like.
    // It is 0 when the raw calls hit nothing, which avoids dividing by zero.
    state.counters["hit_ratio_check"] =
        bulletHits ? static_cast<double>(engineHits) / bulletHits : 0;
    EngineLoop::Shutdown();
}
BENCHMARK(BM_RaycastEngineVersusBullet)->Unit(benchmark::kMillisecond);

// 20 navmesh agents (capsule + frozen body, like enemies), 20 loose bodies and 50
// trigger volumes; one 0.02 s frame per iteration, after a warm-up.
void BM_PhysicsFrameSteadyState(benchmark::State& state) {
    EngineLoop::Shutdown();
    std::mt19937 rng(11);
    BuildLevel(rng, 0);
    std::uniform_real_distribution<float> pos(-17, 17);
    // Each trigger is a 2 m cube centred at y = 1, so it reaches from the floor to 2 m, where
    // agents and balls pass through it.
    for (int i = 0; i < 50; ++i) StaticBox({pos(rng), 1, pos(rng)}, {2, 2, 2}, true);
    // The bake comes before the agents and balls are created, so their colliders cannot leave
    // holes in the mesh.
    NavMesh::Bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("agent");
        go->transform().SetPosition({pos(rng), 0, pos(rng)});
        // A height of 1.8 around a centre at 0.9 puts the bottom of the capsule at the object's
        // origin, which is at floor level.
        go->AddComponent<CapsuleCollider>(Vector3(0, 0.9f, 0), 0.3f, 1.8f);
        go->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("ball");
        // Start heights cycle through 3, 4, 5, 6 and 7 m, so the balls do not all land in the same
        // frame.
        go->transform().SetPosition({pos(rng), 3.0f + static_cast<float>(i % 5), pos(rng)});
        go->AddComponent<SphereCollider>(Vector3::zero, 0.25f);
        go->AddComponent<Rigidbody>();
    }
    std::vector<Vector3> targets;
    for (int i = 0; i < 64; ++i) targets.emplace_back(pos(rng), 0, pos(rng));
    std::size_t next = 0;
    // Gives an agent a new goal once it is within 0.5 m of the old one, so the agents keep walking
    // and asking for paths. The cursor is shared and wraps around: when next is 70, targets[6] is
    // handed out.
    auto retarget = [&] {
        for (NavMeshAgent* a : agents) {
            if (a->remainingDistance() < 0.5f) a->SetDestination(targets[next++ % targets.size()]);
        }
    };
    for (NavMeshAgent* a : agents) a->SetDestination(targets[next++ % targets.size()]);
    // 200 frames are 4 s of simulated time, well beyond the roughly 1.2 s a free fall from 7 m
    // takes at Earth gravity, so first landings and first-use allocations stay out of the
    // measurement.
    for (int i = 0; i < 200; ++i) {
        retarget();
        EngineLoop::StepVirtual(0.02);
    }
    std::uint64_t allocs = 0, bulletAllocs = 0;
    // Bullet's count is a running total, so the value after warm-up is kept and subtracted later.
    const std::uint64_t bulletStart = physics::detail::BulletAllocationsForBenchmark();
    for (auto _ : state) {
        // A new scope per frame, opened before retarget, so allocations caused by setting a
        // destination count as well as those of the step.
        bench::AllocationScope scope;
        retarget();
        EngineLoop::StepVirtual(0.02);
        allocs += scope.Count();
    }
    bulletAllocs = physics::detail::BulletAllocationsForBenchmark() - bulletStart;
    const auto n = static_cast<double>(state.iterations());
    // A mean, so rare allocations show up as fractions: 3 in 1,000 frames give 0.003.
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / n;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletAllocs) / n;
    EngineLoop::Shutdown();
}
BENCHMARK(BM_PhysicsFrameSteadyState)->Unit(benchmark::kMicrosecond);

}  // namespace
