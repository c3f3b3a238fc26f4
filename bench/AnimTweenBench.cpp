// One frame of 1,000 running tweens and 200 animators in the steady state: time per frame and
// heap allocations per frame (the goal is none).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"

namespace {

using namespace engine;

// Split evenly over the five kinds of tween that Scene builds, so there are 200 of each.
constexpr int kTweens = 1000;
constexpr int kAnimators = 200;
constexpr double kFrame = 1.0 / 60.0;

// Called once per Scene; the animators all get the same parsed controller.
std::shared_ptr<const AnimatorController> BenchController() {
    ContentErrors errors("bench");
    return AnimatorController::Parse(Json::parse(R"({"states": [
        {"name": "Idle", "length": 2.0, "loop": true},
        {"name": "Walk", "length": 0.5, "loop": true,
         "events": [{"time": 0.25, "function": "Step"}, {"time": 0.75, "function": "Step"}]},
        {"name": "Attack", "length": 1.0,
         "events": [{"time": 0.5, "function": "Hit", "string": "melee"}]}
    ]})"),
                                     errors);
}

// Builds the scene: every tween loops forever so the set stays the same frame after frame.
struct Scene {
    // Bumped by the tween callbacks and animation event handlers, which capture this Scene's
    // address, so a Scene must not be copied or moved once built.
    int events = 0;
    std::vector<Animator*> animators;

    Scene() {
        Log::SetConsoleEnabled(false);
        // Clears whatever an earlier benchmark in this process left in the engine, since the tween
        // and animator systems are shared by the whole process.
        EngineLoop::Shutdown();
        for (int i = 0; i < kTweens; ++i) {
            Transform& t = GameObject::Create("tweened")->transform();
            const float f = static_cast<float>(i);
            switch (i % 5) {
                case 0:
                    // The target's x is the index, so distances differ from tween to tween, from 0
                    // up to 995.
                    tween::DOMove(t, {f, 1, 0}, 1.0f).SetLoops(-1, tween::LoopType::Yoyo);
                    break;
                case 1:
                    tween::DOLocalMoveY(t, 2, 0.7f)
                        .SetEase(tween::Ease::InOutSine)
                        .SetLoops(-1, tween::LoopType::Yoyo);
                    break;
                case 2:
                    tween::DOLocalRotate(t, {0, 180, 0}, 1.3f)
                        .SetLoops(-1, tween::LoopType::Restart);
                    break;
                case 3:
                    tween::DOScale(t, 1.5f, 0.4f)
                        .SetEase(tween::Ease::OutBack)
                        .SetLoops(-1, tween::LoopType::Yoyo);
                    break;
                default:
                    // One cycle lasts 0.3 + 0.1 + 0.3 = 0.7 s, with the callback at 0.4 s. It ends
                    // with x back at 0, so the next cycle can repeat the same moves.
                    tween::DOTween::Sequence()
                        .Append(tween::DOLocalMoveX(t, 1, 0.3f))
                        .AppendInterval(0.1f)
                        .AppendCallback([this] { ++events; })
                        .Append(tween::DOLocalMoveX(t, 0, 0.3f))
                        .SetLoops(-1);
                    break;
            }
        }
        auto controller = BenchController();
        for (int i = 0; i < kAnimators; ++i) {
            auto* a = GameObject::Create("animated")->AddComponent<Animator>(controller);
            a->RegisterEvent("Step", [this] { ++events; });
            a->RegisterEvent("Hit", [this](const AnimationEvent&) { ++events; });
            // The 100 even animators walk; the odd ones stay in whatever state the controller
            // starts them in.
            if (i % 2 == 0) a->Play("Walk");
            animators.push_back(a);
        }
        // 120 frames are 2 s of game time, longer than the longest tween cycle (1.3 s, 78 frames),
        // so first-loop work is done before anything is counted.
        for (int i = 0; i < 120; ++i) EngineLoop::StepVirtual(kFrame);  // warm up every pool
    }
    // Runs before the members are destroyed, so the callbacks that write to events are still valid
    // during the shutdown.
    ~Scene() { EngineLoop::Shutdown(); }
};

// Call it while the Scene is alive, as the two totals are read from the running systems.
// kAvgIterations divides by the iteration count: 1200 allocations over 600 iterations report 2.
void ReportAllocations(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = tween::DOTween::TotalPlayingTweens();
    state.counters["animators"] = static_cast<double>(AnimatorSystem::Instance().Count());
}

// Just the two systems' per-frame passes.
void BM_TweensAndAnimatorsAdvance(benchmark::State& state) {
    Scene scene;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // A new scope each iteration keeps the loop's own bookkeeping and the scene's setup out of
        // the sum.
        bench::AllocationScope scope;
        AnimatorSystem::Instance().Update(static_cast<float>(kFrame), static_cast<float>(kFrame));
        tween::TweenSystem::Instance().Update(static_cast<float>(kFrame),
                                              static_cast<float>(kFrame));
        allocations += scope.Count();
    }
    ReportAllocations(state, allocations);
    benchmark::DoNotOptimize(scene.events);
}
BENCHMARK(BM_TweensAndAnimatorsAdvance)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the same scene (every other engine pass included).
void BM_TweensAndAnimatorsFrame(benchmark::State& state) {
    // Built as in the benchmark above, so the difference between the two times is what the rest of
    // the frame costs.
    Scene scene;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        EngineLoop::StepVirtual(kFrame);
        allocations += scope.Count();
    }
    ReportAllocations(state, allocations);
    benchmark::DoNotOptimize(scene.events);
}
BENCHMARK(BM_TweensAndAnimatorsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
