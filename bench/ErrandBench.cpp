// Errand's await-resume cost against standalone asio, and the allocations of a delay
// cycle and of completing and resuming a non-generic source.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/AllocationCounter.h"
#include "errand/Errand.h"
#include "errand/ErrandHost.h"
#include "errand/ErrandScheduler.h"

#if MAGPIE_HAS_ASIO
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#endif

namespace {

using namespace CORVID::Tasks;

// The thread's own CPU time: on a shared machine, time the thread spent descheduled would
// land on whichever side happened to be running.
struct Clock {
    static double NowNs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
    }
};

// A host on a virtual clock: one frame is one second of game time.
class BenchHost final : public IErrandHost {
public:
    float GetTime() override { return time; }
    float GetRealtimeSinceStartup() override { return time; }
    void LogInfo(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override { ++errors; }
    bool IsOwnerDestroyed(const void*) override { return false; }
    bool IsQuitting() override { return false; }
    void OnDriverNeeded() override {}

    float time = 0.0f;
    int errors = 0;
};

// N routines, each awaiting a short game-time delay in a loop. The queue takes at most
// 1023 continuations per frame, so large N is spread over several frames' deadlines.
class ErrandRoutines {
public:
    explicit ErrandRoutines(int count) {
        ErrandScheduler::ResetState();
        ErrandHost::Set(&host);
        spread = std::max(1, static_cast<int>(std::ceil(count / 512.0)));
        const float delay = static_cast<float>(spread) - 0.5f;
        for (int phase = 0; phase < spread; ++phase) {
            for (int i = phase; i < count; i += spread) Loop(delay);
            Frame();
        }
    }
    ~ErrandRoutines() {
        stop = true;
        while (alive > 0) Frame();
        ErrandScheduler::ResetState();
        ErrandHost::Set(nullptr);
    }
    void Frame() {
        host.time += 1.0f;
        ErrandScheduler::Update();
    }

    std::int64_t resumes = 0;
    BenchHost host;

private:
    Errand Loop(float delay) {
        ++alive;
        while (!stop) {
            co_await Errand::Delay(delay);
            ++resumes;
        }
        --alive;
    }

    int spread = 1;
    int alive = 0;
    bool stop = false;
};

double ErrandNsPerResume(ErrandRoutines& routines, std::int64_t targetResumes) {
    const std::int64_t start = routines.resumes;
    const double began = Clock::NowNs();
    while (routines.resumes - start < targetResumes) routines.Frame();
    const double elapsed = Clock::NowNs() - began;
    return elapsed / static_cast<double>(routines.resumes - start);
}

#if MAGPIE_HAS_ASIO
class AsioRoutines {
public:
    explicit AsioRoutines(int count) {
        // Started by the first runs (poll() would never return: each resume posts the
        // next one at once).
        for (int i = 0; i < count; ++i) asio::co_spawn(io, Loop(), asio::detached);
        // Start every routine before measuring, as the Errand side does in its constructor:
        // otherwise the first round would also pay for spawning N coroutines.
        while (resumes < count) RunOne();
    }
    ~AsioRoutines() {
        stop = true;
        while (alive > 0) RunOne();
    }
    void RunOne() {
        if (io.stopped()) io.restart();
        io.run_one();
    }
    asio::io_context io{1};
    std::int64_t resumes = 0;

private:
    // The cheapest resume asio offers: posting the routine's continuation to its own
    // executor, with no timer and no reactor round trip in the way.
    asio::awaitable<void> Loop() {
        auto executor = co_await asio::this_coro::executor;
        ++alive;
        while (!stop) {
            co_await asio::post(executor, asio::use_awaitable);
            ++resumes;
        }
        --alive;
    }
    int alive = 0;
    bool stop = false;
};

double AsioNsPerResume(AsioRoutines& routines, std::int64_t targetResumes) {
    const std::int64_t start = routines.resumes;
    const double began = Clock::NowNs();
    while (routines.resumes - start < targetResumes) routines.RunOne();
    const double elapsed = Clock::NowNs() - began;
    return elapsed / static_cast<double>(routines.resumes - start);
}
#endif

// Both libraries side by side in one run: ns per await-resume and asio/Errand ratio.
void BM_AwaitResume_ErrandVsAsio(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::int64_t perRound = std::max<std::int64_t>(20000, count * 4);
    ErrandRoutines errand(count);
    double errandNs = 0;
#if MAGPIE_HAS_ASIO
    AsioRoutines asio(count);
    double asioNs = 0;
#endif
    int rounds = 0;
    for (auto _ : state) {
        errandNs += ErrandNsPerResume(errand, perRound);
#if MAGPIE_HAS_ASIO
        asioNs += AsioNsPerResume(asio, perRound);
#endif
        ++rounds;
    }
    state.counters["errand_ns_per_resume"] = errandNs / rounds;
#if MAGPIE_HAS_ASIO
    state.counters["asio_ns_per_resume"] = asioNs / rounds;
    state.counters["asio_over_errand"] = asioNs / errandNs;
#endif
    state.counters["queue_full_errors"] = errand.host.errors;
}
BENCHMARK(BM_AwaitResume_ErrandVsAsio)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Heap allocations per `co_await Errand::Delay(...)` cycle in steady state.
void BM_ErrandDelayCycleAllocations(benchmark::State& state) {
    ErrandRoutines routines(1);
    for (int i = 0; i < 200; ++i) routines.Frame();  // warm pools and the heap
    std::uint64_t allocations = 0;
    std::int64_t cycles = 0;
    for (auto _ : state) {
        const std::int64_t start = routines.resumes;
        bench::AllocationScope scope;
        while (routines.resumes - start < 1000) routines.Frame();
        allocations += scope.Count();
        cycles += routines.resumes - start;
    }
    state.counters["allocs_per_delay_cycle"] =
        static_cast<double>(allocations) / static_cast<double>(cycles);
}
BENCHMARK(BM_ErrandDelayCycleAllocations);

// Completing a pending non-generic source and resuming its awaiting routine: no
// continuation wrapper (nor anything else) is allocated once the pool is warm.
class ManualChain {
public:
    explicit ManualChain(std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) sources.push_back(Errand::CreateManualTask());
        Loop();
    }
    void Step() { sources[next]->TrySetResult(); }
    std::vector<ErrandRef<ErrandCompletionSource>> sources;
    std::size_t next = 0;

private:
    Errand Loop() {
        while (next < sources.size()) {
            co_await sources[next]->Task();
            ++next;
        }
    }
};

void BM_ErrandCompletionResumeAllocations(benchmark::State& state) {
    BenchHost host;
    ErrandScheduler::ResetState();
    ErrandHost::Set(&host);
    std::uint64_t allocations = 0, sourceAllocations = 0;
    std::int64_t cycles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ManualChain chain(1001);
        chain.Step();
        ErrandScheduler::Update();  // warm-up cycle
        state.ResumeTiming();
        bench::AllocationScope scope;
        for (int i = 0; i < 1000; ++i) {
            chain.Step();
            ErrandScheduler::Update();
        }
        allocations += scope.Count();
        cycles += 1000;
        bench::AllocationScope made;
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(Errand::CreateManualTask());
        sourceAllocations += made.Count();
    }
    state.counters["allocs_per_completion_resume"] =
        static_cast<double>(allocations) / static_cast<double>(cycles);
    state.counters["allocs_per_new_source"] =
        static_cast<double>(sourceAllocations) / static_cast<double>(cycles);
    ErrandScheduler::ResetState();
    ErrandHost::Set(nullptr);
}
BENCHMARK(BM_ErrandCompletionResumeAllocations);

}  // namespace
