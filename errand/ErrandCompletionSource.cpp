// Completion, token checks and the pooled hand-over of continuations to the queue.
#include "errand/ErrandCompletionSource.h"

#include <new>
#include <utility>

#include "errand/Action.h"
#include "errand/Errand.h"
#include "errand/ErrandScheduler.h"
#include "errand/InvalidOperationException.h"
#include "errand/RoutineFrame.h"

namespace CORVID::Tasks {

namespace {

// Per-thread cache of freed source blocks. The sanitizer build bypasses it so that
// use-after-free of a source stays detectable.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSourceCache = false;
#else
constexpr bool kUseSourceCache = true;
#endif
constexpr int kMaxCachedSources = 4096;
// A source fills one cache line and is aligned to it: a due delay's source is usually out of
// cache, and one line to fetch is half the wait of two.
constexpr std::align_val_t kSourceAlignment{64};

struct FreeBlock {
    FreeBlock* next;
};

// Plain thread-local data, so that taking and giving a block reads it directly; a thread that
// ever caches a block arms a second object whose destructor frees the cache at thread exit
// (reaching an object with a destructor goes through a guard, once per thread here).
struct SourceCache {
    FreeBlock* head = nullptr;
    int count = 0;
    bool armed = false;  // the reaper below is registered
    bool gone = false;   // the thread is exiting: blocks go straight to the heap
};

constinit thread_local SourceCache sourceCache;

struct SourceCacheReaper {
    ~SourceCacheReaper() {
        sourceCache.gone = true;
        while (sourceCache.head) {
            ::operator delete(std::exchange(sourceCache.head, sourceCache.head->next),
                              kSourceAlignment);
        }
        sourceCache.count = 0;
    }
    void Arm() { armed = true; }
    bool armed = false;
};

thread_local SourceCacheReaper sourceCacheReaper;

}  // namespace

void* ErrandCompletionSource::operator new(std::size_t size) {
    if (kUseSourceCache && size == sizeof(ErrandCompletionSource) && sourceCache.head) {
        --sourceCache.count;
        return std::exchange(sourceCache.head, sourceCache.head->next);
    }
    return ::operator new(size, kSourceAlignment);
}

void ErrandCompletionSource::operator delete(void* block, std::size_t size) noexcept {
    if (kUseSourceCache && size == sizeof(ErrandCompletionSource) && !sourceCache.gone &&
        sourceCache.count < kMaxCachedSources) {
        if (!sourceCache.armed) {
            sourceCache.armed = true;
            sourceCacheReaper.Arm();
        }
        sourceCache.head = new (block) FreeBlock{sourceCache.head};
        ++sourceCache.count;
        return;
    }
    ::operator delete(block, kSourceAlignment);
}

namespace {

using Wrapper = ErrandCompletionSource::ContinuationWrapper;

// Every resume takes a wrapper and gives it back: inlined there, rather than a call each time.
[[gnu::always_inline]] inline ObjectPool<Wrapper>& WrapperPool() {
    static ObjectPool<Wrapper> pool([] { return MakeErrandRef<Wrapper>(); }, 32, 1024);
    return pool;
}

}  // namespace

ObjectPool<ErrandCompletionSource::ContinuationWrapper>&
ErrandCompletionSource::ContinuationWrapper::Pool() {
    return WrapperPool();
}

ErrandRef<ErrandCompletionSource::ContinuationWrapper>
ErrandCompletionSource::ContinuationWrapper::Get(ErrandContinuation continuation,
                                                 ErrandState state) {
    ErrandRef<ContinuationWrapper> wrapper = WrapperPool().Get();
    wrapper->Continuation = continuation;
    wrapper->State = std::move(state);
    return wrapper;
}

void ErrandCompletionSource::ContinuationWrapper::Return() {
    Continuation = nullptr;
    State = {};
    // Counting a reference for the pool and then releasing the queue's would be two atomic
    // operations on every resume for nothing: the queue's reference moves to the pool.
    WrapperPool().Return(ErrandRef<ContinuationWrapper>::Adopt(this));
}

Errand ErrandCompletionSource::Task() {
    return Errand(ErrandRef<IErrandSource>(this), version);
}

Errand ErrandCompletionSource::TaskOfNewSource() {
    AddRefUnshared();
    return Errand(ErrandRef<IErrandSource>::Adopt(this), version);
}

void ErrandCompletionSource::CheckToken(std::int16_t token) const {
    if (token != version) throw InvalidOperationException("Invalid task token");
}

ErrandStatus ErrandCompletionSource::GetStatus(std::int16_t token) {
    CheckToken(token);
    return status;
}

void ErrandCompletionSource::GetResult(std::int16_t token) {
    CheckToken(token);
    if (status == ErrandStatus::Faulted && exception) std::rethrow_exception(exception);
}

void ErrandCompletionSource::OnCompleted(ErrandContinuation callback, ErrandState state,
                                         std::int16_t token) {
    CheckToken(token);
    if (ErrandStatusExtensions::IsCompleted(status)) {
        ErrandScheduler::Schedule(Action(callback, state.value, std::move(state.keepAlive)));
        return;
    }
    continuation = callback;
    continuationState = std::move(state);
}

void ErrandCompletionSource::FreeAwaitingRoutine() {
    if (status != ErrandStatus::Pending) return;
    ErrandContinuation callback = std::exchange(continuation, nullptr);
    ErrandState state = std::exchange(continuationState, {});
    RoutineFrame::FreeIfOwned(callback, state.value);
}

void ErrandCompletionSource::FreeQueuedRoutine(const Action& action) {
    if (action.GetFunction() != ExecuteContinuationDelegate) {
        RoutineFrame::FreeIfOwned(action.GetFunction(), action.Target());
        return;
    }
    auto* wrapper = static_cast<ContinuationWrapper*>(action.Target());
    if (RoutineFrame::FreeIfOwned(wrapper->Continuation, wrapper->State.value)) {
        wrapper->Continuation = nullptr;
        wrapper->State = {};
    }
}

bool ErrandCompletionSource::TrySetResult() {
    if (status != ErrandStatus::Pending) return false;
    status = ErrandStatus::Succeeded;
    TriggerContinuation();
    return true;
}

bool ErrandCompletionSource::TrySetException(std::exception_ptr error) {
    if (status != ErrandStatus::Pending) return false;
    status = ErrandStatus::Faulted;
    exception = std::move(error);
    TriggerContinuation();
    return true;
}

bool ErrandCompletionSource::TrySetCanceled() {
    if (status != ErrandStatus::Pending) return false;
    status = ErrandStatus::Canceled;
    TriggerContinuation();
    return true;
}

bool ErrandCompletionSource::TrySetCanceled(std::int16_t token) {
    CheckToken(token);
    return TrySetCanceled();
}

void ErrandCompletionSource::Reset() {
    status = ErrandStatus::Pending;
    exception = nullptr;
    continuation = nullptr;
    continuationState = {};
    version = static_cast<std::int16_t>(static_cast<std::uint16_t>(version) + 1u);
}

// The continuation only goes into the queue: it never runs inside the completing call.
void ErrandCompletionSource::TriggerContinuation() {
    if (!continuation) return;
    ErrandContinuation callback = std::exchange(continuation, nullptr);
    ErrandState state = std::exchange(continuationState, {});
    ErrandRef<ContinuationWrapper> wrapper = ContinuationWrapper::Get(callback, std::move(state));
    void* raw = wrapper.Get();
    ErrandScheduler::Schedule(Action(ExecuteContinuationDelegate, raw, std::move(wrapper)));
}

void ErrandCompletionSource::ExecuteContinuation(void* wrapper) {
    // The queue entry running this call owns a reference to the wrapper; Return passes it
    // to the pool, so none is taken here and the queue forgets its own afterwards.
    auto* self = static_cast<ContinuationWrapper*>(wrapper);
    struct ReturnOnExit {
        ContinuationWrapper* wrapper;
        ~ReturnOnExit() { wrapper->Return(); }
    } returnOnExit{self};
    self->Continuation(self->State.value);
}

}  // namespace CORVID::Tasks
