// Engine core: the cost of a frame of updating objects, and of routine wait/resume
// cycles, with heap allocations counted in the steady state.
#include "AllocationCounter.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

class Mover final : public engine::Component {
protected:
    // Reads and writes the transform, so the measured frame includes real work for each object and
    // not just an empty virtual call.
    void Update() override {
        engine::Vector3 p = transform().localPosition();
        p.x += engine::Time::deltaTime();
        transform().SetLocalPosition(p);
    }
};

class Waiter final : public engine::Component {
public:
    // Goes up before each wait, so it runs one ahead of the resumes; the benchmark subtracts two
    // readings, which cancels that.
    long long cycles = 0;
    engine::Routine Loop() {
        engine::WaitForSeconds wait(0.0f);  // resumes every frame, through the timed-wait path
        // Has no exit of its own: the routine keeps going until the benchmark shuts the engine
        // down.
        while (true) {
            ++cycles;
            co_yield wait;
        }
    }
};

void BM_FrameOfUpdatingObjects(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::EngineLoop::Shutdown();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Mover")->AddComponent<Mover>();
    for (int i = 0; i < 10; ++i) engine::EngineLoop::StepVirtual(1.0 / 60.0);  // reach steady state

    bench::AllocationScope allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine::EngineLoop::StepVirtual(1.0 / 60.0);
        ++frames;
    }
    // The right side of the assignment is evaluated first, so storing this counter adds nothing to
    // the count it reports.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    // Inverting the rate gives seconds per object update: 0.03 s for 1000 frames of 1000 objects
    // is 3e-8, or 30 ns.
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::EngineLoop::Shutdown();
}
BENCHMARK(BM_FrameOfUpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutineWaitResume(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::EngineLoop::Shutdown();
    const int count = static_cast<int>(state.range(0));
    // Borrowed pointers to components the engine holds; they are read again after the timed loop,
    // so that must happen before Shutdown.
    std::vector<Waiter*> waiters;
    for (int i = 0; i < count; ++i) {
        auto* w = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
        waiters.push_back(w);
    }
    for (int i = 0; i < 10; ++i) engine::EngineLoop::StepVirtual(1.0 / 60.0);

    // Summed after the warm-up, so those ten frames' cycles are left out of the difference.
    long long before = 0;
    for (auto* w : waiters) before += w->cycles;
    bench::AllocationScope allocations;
    for (auto _ : state) engine::EngineLoop::StepVirtual(1.0 / 60.0);
    long long after = 0;
    for (auto* w : waiters) after += w->cycles;
    const double cycles = static_cast<double>(after - before);
    state.counters["cycles_per_s"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
    state.counters["allocs_per_cycle"] = static_cast<double>(allocations.Count()) / cycles;
    engine::EngineLoop::Shutdown();
}
BENCHMARK(BM_RoutineWaitResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Components that start a short routine every frame, as enemies and pickups do: the
// cost of a frame late in a long run against one early on, and the routine slots made.
class Churner final : public engine::Component {
protected:
    // Each routine waits 0.25 s, about 15 frames, so with one started per frame roughly 15 or 16
    // overlap for each Churner.
    void Update() override { StartCoroutine(Short()); }

private:
    static engine::Routine Short() {
        co_yield engine::WaitForSeconds(0.25f);
        co_yield engine::WaitForFixedUpdate();
    }
};

void BM_RoutineChurnLongRun(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(state.range(0));
    // In frames: a window is 100 s of game time and the run 600 s.
    constexpr int kWindow = 6000, kRun = 36000;
    double early = 0, late = 0;
    std::size_t slots = 0;
    for (auto _ : state) {
        engine::EngineLoop::Shutdown();
        for (int i = 0; i < count; ++i) engine::GameObject::Create("Churner")->AddComponent<Churner>();
        // Times its own 6000 frames, because the benchmark's timer covers the whole run and cannot
        // tell early from late.
        auto window = [] {
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < kWindow; ++f) engine::EngineLoop::StepVirtual(1.0 / 60.0);
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        early = window();
        // The untimed middle, frames 6000 to 29999, which leaves exactly one window to finish the
        // run.
        for (int f = kWindow; f < kRun - kWindow; ++f) engine::EngineLoop::StepVirtual(1.0 / 60.0);
        late = window();
        // Must be read before the next Shutdown, while the run's routines still exist.
        slots = engine::EngineLoop::routines().RoutineSlotCount();
    }
    // About 1 means a frame costs the same late in the run as early on; 2 would mean it had
    // doubled.
    state.counters["late_over_early"] = late / early;
    state.counters["routine_slots"] = static_cast<double>(slots);
    // 50 × 36000 = 1,800,000 starts; a slot count far below this shows that slots are reused.
    state.counters["routines_started"] = static_cast<double>(count) * kRun;
    engine::EngineLoop::Shutdown();
}
// One iteration is already 36000 frames, so repeating it to fill a minimum time would only
// lengthen the run.
BENCHMARK(BM_RoutineChurnLongRun)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
