// Handle operations, the timing operations over the scheduler, and WhenAll / WhenAny.
#include "errand/Errand.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "errand/AggregateException.h"
#include "errand/ArgumentException.h"
#include "errand/ArgumentNullException.h"
#include "errand/ErrandHost.h"
#include "errand/ErrandScheduler.h"
#include "errand/OperationCanceledException.h"

namespace CORVID::Tasks {

MinHeap<Errand::DelayEntry> Errand::delayHeap(128);
bool Errand::isDelaySystemInitialized = false;

void Errand::OnCompleted(Action continuation) const {
    if (!source) {
        ErrandScheduler::Schedule(std::move(continuation));
        return;
    }
    source->OnCompleted(continuation.GetFunction(),
                        ErrandState{continuation.Target(), continuation.KeepAlive()}, token);
}

void Errand::ScheduleWithoutSource(ErrandContinuation continuation, ErrandState state) {
    ErrandScheduler::Schedule(Action(continuation, state.value, std::move(state.keepAlive)));
}

Errand Errand::FromException(std::exception_ptr error) {
    auto source = MakeErrandRef<ErrandCompletionSource>();
    source->TrySetException(std::move(error));
    return source->Task();
}

Errand Errand::Break() {
    auto source = MakeErrandRef<ErrandCompletionSource>();
    source->TrySetCanceled();
    return source->Task();
}

ErrandRef<ErrandCompletionSource> Errand::CreateManualTask() {
    return MakeErrandRef<ErrandCompletionSource>();
}

namespace {

Errand Succeeded() {
    auto source = MakeErrandRef<ErrandCompletionSource>();
    source->TrySetResult();
    return source->Task();
}

[[noreturn, gnu::noinline]] void ThrowNaNDuration() {
    throw ArgumentException("Delay duration cannot be NaN", "seconds");
}

inline void CheckDuration(float seconds) {
    if (std::isnan(seconds)) [[unlikely]] ThrowNaNDuration();
}

// A per-frame check that completes its source once Step() says so, then removes itself.
// A check that throws faults its source, so an awaiting routine is not left hanging; the
// pass then logs the error and drops the check.
class FrameCheck : public ErrandRefCounted {
public:
    FrameCheck() = default;

    Errand Start() {
        Errand task = source->Task();
        ErrandScheduler::SchedulePerFrame(Action(&Run, this, ErrandRef<ErrandRefCounted>(this)));
        return task;
    }

    // Dropped before its condition held (a reset, or its owner gone): the source never
    // completes, so a routine awaiting it would never be resumed nor freed.
    ~FrameCheck() override { source->FreeAwaitingRoutine(); }

protected:
    virtual bool Step() = 0;

private:
    static void Run(void* self) {
        ErrandRef<FrameCheck> check(static_cast<FrameCheck*>(self));
        bool done;
        try {
            done = check->Step();
        } catch (...) {
            check->source->TrySetException(std::current_exception());
            throw;
        }
        if (!done) return;
        check->source->TrySetResult();
        ErrandScheduler::RemovePerFrame(Action(&Run, self));
    }

    ErrandRef<ErrandCompletionSource> source = MakeErrandRef<ErrandCompletionSource>();
};

class RealtimeCheck final : public FrameCheck {
public:
    explicit RealtimeCheck(float targetTime) : targetTime(targetTime) {}

private:
    bool Step() override { return ErrandHost::Get().GetRealtimeSinceStartup() >= targetTime; }
    float targetTime;
};

class PredicateCheck final : public FrameCheck {
public:
    PredicateCheck(std::function<bool()> predicate, bool until)
        : predicate(std::move(predicate)), until(until) {}

private:
    bool Step() override { return predicate() == until; }
    std::function<bool()> predicate;
    bool until;
};

class FixedUpdateCheck final : public FrameCheck {
private:
    bool Step() override {
        if (isFirstFrame) {
            isFirstFrame = false;
            return false;
        }
        return true;
    }
    bool isFirstFrame = true;
};

// A due source was last touched when its delay began, usually long out of cache; its
// status and continuation lie in one line (sources are line-aligned).
inline void PrefetchSource(const ErrandCompletionSource* source) {
    __builtin_prefetch(source, 1);
}

// Due entries are popped this many at a time, their sources fetched while the rest of the
// batch pops, then completed in the order popped: the order of completions is the heap's.
constexpr int kDueBatch = 16;

void CompleteIfPending(void* source) {
    static_cast<ErrandCompletionSource*>(source)->TrySetResult();
}

}  // namespace

Errand Errand::Delay(float seconds) {
    CheckDuration(seconds);
    if (seconds <= 0.0f) return Succeeded();
    if (!isDelaySystemInitialized) {
        ErrandScheduler::SchedulePerFrame(Action(&ProcessDelays, nullptr));
        isDelaySystemInitialized = true;
    }
    auto source = MakeErrandRef<ErrandCompletionSource>();
    Errand task = source->TaskOfNewSource();
    ErrandCompletionSource* waiting = source.Detach();  // the heap's reference
    try {
        delayHeap.Push(DelayEntry{ErrandHost::Get().GetTime() + seconds, waiting});
    } catch (...) {
        ErrandRef<ErrandCompletionSource>::Adopt(waiting);
        throw;
    }
    return task;
}

void Errand::ProcessDelays(void*) {
    const float now = ErrandHost::Get().GetTime();
    ErrandCompletionSource* due[kDueBatch];
    float dueTime[kDueBatch];
    while (delayHeap.Count() > 0 && now >= delayHeap.Peek().TargetTime) {
        // Completing only queues continuations (no caller's code runs here), so a popped
        // source may wait for the rest of its batch to pop without anyone seeing the gap.
        int taken = 0;
        do {
            const DelayEntry entry = delayHeap.Pop();
            due[taken] = entry.Source;
            dueTime[taken] = entry.TargetTime;
            PrefetchSource(entry.Source);
            ++taken;
        } while (taken < kDueBatch && delayHeap.Count() > 0 &&
                 now >= delayHeap.Peek().TargetTime);
        int completed = 0;
        try {
            for (; completed < taken; ++completed) {
                ErrandRef<ErrandCompletionSource>::Adopt(due[completed])->TrySetResult();
            }
        } catch (...) {
            // The rest wait in the heap again, as they would have had they not been popped.
            for (int i = completed + 1; i < taken; ++i) {
                delayHeap.Push(DelayEntry{dueTime[i], due[i]});
            }
            throw;
        }
    }
}

void Errand::ResetDelaySystem() {
    delayHeap.ForEach([](DelayEntry& entry) { entry.Source->FreeAwaitingRoutine(); });
    delayHeap.ForEach([](DelayEntry& entry) {
        ErrandRef<ErrandCompletionSource>::Adopt(std::exchange(entry.Source, nullptr));
    });
    delayHeap.Clear();
    isDelaySystemInitialized = false;
}

Errand Errand::DelayRealtime(float seconds) {
    CheckDuration(seconds);
    if (seconds <= 0.0f) return Succeeded();
    float target = ErrandHost::Get().GetRealtimeSinceStartup() + seconds;
    return MakeErrandRef<RealtimeCheck>(target)->Start();
}

Errand Errand::NextFrame() {
    auto source = MakeErrandRef<ErrandCompletionSource>();
    Errand task = source->Task();
    void* raw = source.Get();
    ErrandScheduler::Schedule(Action(&CompleteIfPending, raw, std::move(source)));
    return task;
}

Errand Errand::WaitUntil(std::function<bool()> predicate) {
    if (!predicate) throw ArgumentNullException("predicate");
    return MakeErrandRef<PredicateCheck>(std::move(predicate), true)->Start();
}

Errand Errand::WaitWhile(std::function<bool()> predicate) {
    if (!predicate) throw ArgumentNullException("predicate");
    return MakeErrandRef<PredicateCheck>(std::move(predicate), false)->Start();
}

Errand Errand::WaitForFixedUpdate() {
    return MakeErrandRef<FixedUpdateCheck>()->Start();
}

namespace {

struct WhenAllRecord final : ErrandRefCounted {
    int remaining = 0;
    ErrandRef<ErrandCompletionSource> source = MakeErrandRef<ErrandCompletionSource>();
    std::mutex exceptionsLock;
    std::vector<std::exception_ptr> exceptions;
    bool anyCanceled = false;
};

Errand WatchForAll(Errand task, ErrandRef<WhenAllRecord> record) {
    try {
        co_await task;
    } catch (const OperationCanceledException&) {
        record->anyCanceled = true;
    } catch (...) {
        std::lock_guard<std::mutex> guard(record->exceptionsLock);
        record->exceptions.push_back(std::current_exception());
    }
    if (--record->remaining != 0) co_return;
    if (record->exceptions.size() == 1) {
        record->source->TrySetException(record->exceptions.front());
    } else if (record->exceptions.size() > 1) {
        record->source->TrySetException(
            std::make_exception_ptr(AggregateException(record->exceptions)));
    } else if (record->anyCanceled) {
        record->source->TrySetCanceled();
    } else {
        record->source->TrySetResult();
    }
}

Errand WatchForAny(Errand task, ErrandRef<ErrandCompletionSourceOf<Errand>> shared) {
    bool succeeded = true;
    try {
        co_await task;
    } catch (...) {
        succeeded = false;
    }
    if (succeeded) shared->TrySetResult(task);
}

}  // namespace

Errand Errand::WhenAll(std::vector<Errand> tasks) {
    int count = 0;
    for (const Errand& task : tasks) count += task.IsValid() ? 1 : 0;
    if (count == 0) co_return;
    auto record = MakeErrandRef<WhenAllRecord>();
    record->remaining = count;
    for (const Errand& task : tasks) {
        if (task.IsValid()) WatchForAll(task, record);
    }
    co_await record->source->Task();
}

ErrandOf<Errand> Errand::WhenAny(std::vector<Errand> tasks) {
    if (tasks.empty()) throw ArgumentException("At least one task is required", "tasks");
    auto shared = MakeErrandRef<ErrandCompletionSourceOf<Errand>>();
    for (const Errand& task : tasks) {
        if (task.IsValid()) WatchForAny(task, shared);
    }
    co_return co_await shared->Task();
}

}  // namespace CORVID::Tasks
