// The awaitable handle of the task library: a source reference and a 16-bit token.
// Including this header gives the whole core: awaiters, builders, Errand<T> (ErrandOf).
#pragma once

#include <bit>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <vector>

#include "errand/Action.h"
#include "errand/ErrandCompletionSource.h"
#include "errand/ErrandRef.h"
#include "errand/ErrandStatus.h"
#include "errand/IErrandSource.h"
#include "errand/MinHeap.h"

namespace CORVID::Tasks {

class ErrandAwaiter;
class ErrandMethodBuilder;
template <class T>
class ErrandOf;

class Errand {
public:
    using promise_type = ErrandMethodBuilder;

    /// A game-time deadline waiting in the delay heap.
    struct DelayEntry {
        DelayEntry() = default;
        DelayEntry(float targetTime, ErrandCompletionSource* source) noexcept
            : TargetTime(targetTime), orderKey(OrderKeyOf(targetTime)), Source(source) {}

        float TargetTime = 0.0f;  // set when the entry is made: its key follows it

    private:
        std::int32_t orderKey = 0;  // fills the padding before Source

    public:
        /// One reference, counted by the delay system while the entry waits in the heap. A
        /// plain pointer keeps the entry plain data, which the heap's sifts move freely.
        ErrandCompletionSource* Source = nullptr;

        /// CompareTo's order as one integer comparison, for the heap's sifts.
        std::int32_t OrderKey() const noexcept { return orderKey; }
        /// NaN lowest; -0 and +0 equal; otherwise the float's order.
        static std::int32_t OrderKeyOf(float time) noexcept {
            if (time != time) return std::numeric_limits<std::int32_t>::min();
            if (time == 0.0f) return 0;
            const auto bits = std::bit_cast<std::int32_t>(time);
            return bits >= 0 ? bits : bits ^ std::numeric_limits<std::int32_t>::max();
        }

        /// Float order with NaN below every number; equal times compare equal.
        int CompareTo(const DelayEntry& other) const noexcept {
            if (TargetTime < other.TargetTime) return -1;
            if (TargetTime > other.TargetTime) return 1;
            if (TargetTime == other.TargetTime) return 0;
            bool selfNaN = TargetTime != TargetTime;
            bool otherNaN = other.TargetTime != other.TargetTime;
            if (selfNaN) return otherNaN ? 0 : -1;
            return 1;
        }
    };

    Errand() noexcept = default;
    Errand(ErrandRef<IErrandSource> source, std::int16_t token) noexcept
        : source(std::move(source)), token(token) {}

    std::int16_t Token() const noexcept { return token; }
    bool IsValid() const noexcept { return static_cast<bool>(source); }
    const ErrandRef<IErrandSource>& Source() const noexcept { return source; }

    bool IsCompleted() const {
        return source && ErrandStatusExtensions::IsCompleted(source->GetStatus(token));
    }
    bool IsFaulted() const { return source && source->GetStatus(token) == ErrandStatus::Faulted; }
    bool IsCanceled() const { return source && source->GetStatus(token) == ErrandStatus::Canceled; }
    /// Canceled for a handle without a source.
    ErrandStatus Status() const {
        return source ? source->GetStatus(token) : ErrandStatus::Canceled;
    }
    void GetResult() const {
        if (source) source->GetResult(token);
    }

    ErrandAwaiter GetAwaiter() const noexcept;
    ErrandAwaiter operator co_await() const& noexcept;
    /// Awaiting a temporary (`co_await Errand::Delay(1)`) moves it into the awaiter.
    ErrandAwaiter operator co_await() && noexcept;

    /// Runs `continuation` from the main-thread queue once the handle has completed (at
    /// the next drain for a handle without a source).
    void OnCompleted(Action continuation) const;
    /// The same with a raw continuation, as the awaiters use it (inline: every await).
    void OnCompleted(ErrandContinuation continuation, ErrandState state) const {
        if (source) {
            source->OnCompleted(continuation, std::move(state), token);
        } else {
            ScheduleWithoutSource(continuation, std::move(state));
        }
    }

    friend bool operator==(const Errand& a, const Errand& b) noexcept {
        return a.source.Get() == b.source.Get() && a.token == b.token;
    }
    std::size_t GetHashCode() const noexcept {
        std::size_t sourceHash = source ? std::hash<const void*>()(source.Get()) * 397 : 0;
        return sourceHash ^ std::hash<std::int16_t>()(token);
    }

    // Made here (the completion sources and combinators are in their own headers).
    static Errand CompletedTask() noexcept { return Errand(); }
    static Errand FromException(std::exception_ptr error);
    template <class E>
    requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>) static Errand
        FromException(E&& error) {
        return FromException(std::make_exception_ptr(std::forward<E>(error)));
    }
    static Errand Break();
    static ErrandRef<ErrandCompletionSource> CreateManualTask();
    template <class T>
    static auto CreateManualTask();  // ErrandRef<ErrandCompletionSourceOf<T>>

    // Timing. Every handle here ends Succeeded; each makes a fresh source.
    static Errand Delay(float seconds);
    static Errand Wait(float seconds) { return Delay(seconds); }
    static Errand DelayRealtime(float seconds);
    static Errand NextFrame();
    static Errand Next() { return NextFrame(); }
    static Errand WaitUntil(std::function<bool()> predicate);
    static Errand Until(std::function<bool()> predicate) { return WaitUntil(std::move(predicate)); }
    static Errand WaitWhile(std::function<bool()> predicate);
    static Errand While(std::function<bool()> predicate) { return WaitWhile(std::move(predicate)); }
    static Errand WaitForFixedUpdate();
    static Errand Fixed() { return WaitForFixedUpdate(); }

    // Combinators.
    static Errand WhenAll(std::vector<Errand> tasks);
    static Errand All(std::vector<Errand> tasks) { return WhenAll(std::move(tasks)); }
    static ErrandOf<Errand> WhenAny(std::vector<Errand> tasks);

    /// Delays waiting in the heap (for diagnostics and tests).
    static std::int32_t PendingDelayCount() noexcept { return delayHeap.Count(); }

private:
    friend class ErrandScheduler;
    static void ScheduleWithoutSource(ErrandContinuation continuation, ErrandState state);
    static void ProcessDelays(void*);
    static void ResetDelaySystem();

    static MinHeap<DelayEntry> delayHeap;
    static bool isDelaySystemInitialized;

    ErrandRef<IErrandSource> source;
    std::int16_t token = 0;
};

}  // namespace CORVID::Tasks

template <>
struct std::hash<CORVID::Tasks::Errand> {
    std::size_t operator()(const CORVID::Tasks::Errand& task) const noexcept {
        return task.GetHashCode();
    }
};

#include "errand/ErrandAwaiter.h"
#include "errand/ErrandMethodBuilder.h"
#include "errand/ErrandOf.h"
