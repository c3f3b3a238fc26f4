// The source behind every non-generic Errand: one continuation slot, a version for
// token checks, and pooled wrappers so completing it allocates nothing in steady state.
#pragma once

#include <cstdint>
#include <exception>

#include "errand/IErrandSource.h"
#include "errand/ObjectPool.h"

namespace CORVID::Tasks {

class Action;
class Errand;

class ErrandCompletionSource final : public IErrandSource {
public:
    /// Carries a continuation and its state from the trigger to the main-thread queue.
    class ContinuationWrapper final : public ErrandRefCounted {
    public:
        static ObjectPool<ContinuationWrapper>& Pool();
        static ErrandRef<ContinuationWrapper> Get(ErrandContinuation continuation,
                                                  ErrandState state);
        /// Clears both fields and gives the wrapper back to the pool, handing the pool the
        /// reference its queue entry holds (the queue then forgets it: see RunQueue).
        void Return();

        ErrandContinuation Continuation = nullptr;
        ErrandState State;
    };

    ErrandCompletionSource() = default;

    Errand Task();
    /// The same handle, for a source the calling thread made a moment ago and has shared with
    /// no one (a delay's, a routine's own): counts the handle's reference without an atomic
    /// read-modify-write.
    Errand TaskOfNewSource();

    ErrandStatus GetStatus(std::int16_t token) override;
    void GetResult(std::int16_t token) override;
    void OnCompleted(ErrandContinuation continuation, ErrandState state,
                     std::int16_t token) override;
    bool TrySetCanceled(std::int16_t token) override;

    bool TrySetResult();
    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled();
    void Reset();

    ErrandStatus Status() const noexcept { return status; }
    std::int16_t Version() const noexcept { return version; }

    /// This source will never complete: destroys the frame of a routine awaiting it.
    void FreeAwaitingRoutine();
    /// A queued action that will never run: destroys the routine frame it would resume.
    static void FreeQueuedRoutine(const Action& action);

    /// Runs a wrapper taken from the queue: the continuation, then (even if it throws)
    /// the wrapper's return to the pool, which takes over the queue entry's reference.
    static void ExecuteContinuation(void* wrapper);
    /// The one callback every trigger schedules, in the form the queue stores.
    static constexpr void (*ExecuteContinuationDelegate)(void*) = &ExecuteContinuation;

    // Sources are made and dropped once per delay; a per-thread free list keeps that
    // from reaching the general-purpose allocator in steady state.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

private:
    void CheckToken(std::int16_t token) const;
    void TriggerContinuation();

    ErrandContinuation continuation = nullptr;
    ErrandState continuationState;
    ErrandStatus status = ErrandStatus::Pending;
    std::exception_ptr exception;
    std::int16_t version = 0;
};

}  // namespace CORVID::Tasks
