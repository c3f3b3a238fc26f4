// The one-shot ring, the per-frame and physics-step sets, and the two passes.
#include "errand/ErrandScheduler.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "errand/ArgumentNullException.h"
#include "errand/Errand.h"
#include "errand/ErrandHost.h"
#include "errand/SpinLock.h"

namespace CORVID::Tasks {

namespace {

// Insertion-ordered set of actions keyed by (function, target), like a set of delegates.
// Changes happen under the scheduler's lock and bump `version`; the pass's copy of the set
// (`tempActionsList`, main thread only) records the version it was taken at.
class ActionSet {
public:
    static constexpr std::uint64_t kNoCopy = ~std::uint64_t{0};

    ActionSet() = default;
    ActionSet(const ActionSet&) = delete;
    ActionSet& operator=(const ActionSet&) = delete;

    void Add(Action action) {
        Key key{action.GetFunction(), action.Target()};
        if (index.contains(key)) return;
        index.emplace(key, items.size());
        items.push_back(std::move(action));
        Changed();
    }
    bool Remove(const Action& action) {
        auto found = index.find(Key{action.GetFunction(), action.Target()});
        if (found == index.end()) return false;
        std::size_t slot = found->second;
        index.erase(found);
        if (slot + 1 != items.size()) {
            items[slot] = std::move(items.back());
            index[Key{items[slot].GetFunction(), items[slot].Target()}] = slot;
        }
        items.pop_back();
        Changed();
        return true;
    }
    /// Moves every action into `into` (an empty set), leaving this one empty.
    void MoveAllTo(ActionSet& into) {
        into.items.swap(items);
        into.index.swap(index);
        Changed();
        into.Changed();
    }
    const std::vector<Action>& Items() const { return items; }

    bool CopyIsCurrent() const {
        return copyVersion == version.load(std::memory_order_acquire);
    }
    /// Call under the lock.
    void TakeCopy() {
        tempActionsList.assign(items.begin(), items.end());
        copyVersion = version.load(std::memory_order_relaxed);
    }
    void DropCopy() {
        tempActionsList.clear();
        copyVersion = kNoCopy;
    }

    // The last pass's snapshot: kept while the set is unchanged, so a pass over an unchanged
    // set takes neither the lock nor a copy (the set holds the same references meanwhile).
    std::vector<Action> tempActionsList;

private:
    struct Key {
        Action::Function function;
        void* target;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return std::hash<void*>()(key.target) * 397 ^
                   std::hash<Action::Function>()(key.function);
        }
    };
    void Changed() { version.store(version.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    std::vector<Action> items;
    std::unordered_map<Key, std::size_t, KeyHash> index;
    std::atomic<std::uint64_t> version{0};
    std::uint64_t copyVersion = kNoCopy;
};

struct SchedulerState {
    std::array<Action, ErrandScheduler::RING_BUFFER_SIZE> actionRingBuffer;
    // Only the main thread moves head; producers read it under the lock to test fullness.
    std::atomic<std::int32_t> head{0};
    std::atomic<std::int32_t> tail{0};
    SpinLock lockObject;
    ActionSet perFrameActions;
    ActionSet perFixedFrameActions;
    bool isProcessing = false;
    std::atomic<bool> isInitialized{false};
    std::atomic<bool> isQuitting{false};
    std::vector<Action> markedActions;
    // The thread that runs the passes (the main thread), so that a change made there
    // outside a pass can drop a stale snapshot at once; told by its ThreadTag().
    std::atomic<const char*> passThread{nullptr};
};

// One per thread: its address names the thread, for less than asking for the thread's id.
constinit thread_local char threadTag = 0;
const char* ThreadTag() { return &threadTag; }

// Inlined: every schedule and pass asks for it.
[[gnu::always_inline]] inline SchedulerState& State() {
    static SchedulerState state;
    return state;
}

// Indices stay in [0, size): the mask is the modulo, without a signed division's fix-ups.
static_assert((ErrandScheduler::RING_BUFFER_SIZE & (ErrandScheduler::RING_BUFFER_SIZE - 1)) == 0);
constexpr std::int32_t Next(std::int32_t index) {
    return (index + 1) & (ErrandScheduler::RING_BUFFER_SIZE - 1);
}

bool Quitting(SchedulerState& s) {
    return s.isQuitting.load(std::memory_order_acquire) || ErrandHost::Get().IsQuitting();
}

// How many entries ahead of the one running the drain starts fetching what the next
// continuations will touch.
constexpr std::int32_t kPrefetchDistance = 8;

// A continuation handed over by a completion source resumes a routine whose frame was
// last touched when it suspended, typically frames ago and long out of cache. Returns what
// that entry will touch first (null for other entries).
const char* FirstTouchOf(const Action& action) {
    if (action.GetFunction() != ErrandCompletionSource::ExecuteContinuationDelegate) {
        return nullptr;
    }
    return static_cast<const char*>(
        static_cast<const ErrandCompletionSource::ContinuationWrapper*>(action.Target())
            ->State.value);
}

// A routine's frame starts with its resume pointer, but its state and the awaiter it resumes
// in usually lie in the line after: fetch both.
void PrefetchResume(const Action& action) {
    const char* frame = FirstTouchOf(action);
    if (!frame) return;
    __builtin_prefetch(frame);
    __builtin_prefetch(frame + 64);
}

void RunQueue(SchedulerState& s) {
    // Producers write an entry and then publish the new tail with a release store, both
    // under the lock; this acquire load sees every entry up to the mark as fully written,
    // as reading it under the lock would, without taking the lock once a frame.
    const std::int32_t end = s.tail.load(std::memory_order_acquire);
    std::int32_t head = s.head.load(std::memory_order_relaxed);
    // Entries up to the end mark are complete, so they may be read ahead; later ones may
    // still be in the making.
    std::int32_t ahead = head;
    for (std::int32_t i = 0; i < kPrefetchDistance && ahead != end; ++i) {
        PrefetchResume(s.actionRingBuffer[static_cast<std::size_t>(ahead)]);
        ahead = Next(ahead);
    }
    for (std::int32_t taken = 0; taken < ErrandScheduler::RING_BUFFER_SIZE && head != end;
         ++taken) {
        if (ahead != end) {
            PrefetchResume(s.actionRingBuffer[static_cast<std::size_t>(ahead)]);
            ahead = Next(ahead);
        }
        // The entry runs in its slot and head moves only afterwards, so the ring counts
        // it as taken while it runs: a producer never writes the slot being run.
        Action& entry = s.actionRingBuffer[static_cast<std::size_t>(head)];
        if (entry) {
            try {
                entry();
            } catch (...) {
                ErrandHost::Get().LogException(std::current_exception());
            }
            // A continuation wrapper, run, went back to its pool with this entry's reference.
            if (entry.GetFunction() == ErrandCompletionSource::ExecuteContinuationDelegate) {
                entry.ForgetKeepAlive();
            }
        }
        entry = nullptr;
        head = Next(head);
        s.head.store(head, std::memory_order_release);
    }
}

// Calls run without the lock, so actions may add or remove actions (themselves
// included); such changes take effect from the next pass.
void RunSet(SchedulerState& s, ActionSet& set) {
    if (!set.CopyIsCurrent()) {
        std::lock_guard<SpinLock> guard(s.lockObject);
        set.TakeCopy();
    }
    s.markedActions.clear();
    IErrandHost& host = ErrandHost::Get();
    for (const Action& action : set.tempActionsList) {
        if (!action || (action.Owner() && host.IsOwnerDestroyed(action.Owner()))) {
            s.markedActions.push_back(action);
            continue;
        }
        try {
            action();
        } catch (...) {
            host.LogException(std::current_exception());
            s.markedActions.push_back(action);
        }
    }
    if (!s.markedActions.empty()) {
        std::lock_guard<SpinLock> guard(s.lockObject);
        for (const Action& action : s.markedActions) set.Remove(action);
    }
    // Changed during the pass: drop the snapshot's references now rather than at the next
    // pass, so nothing that left the set outlives it.
    if (!set.CopyIsCurrent()) set.DropCopy();
    s.markedActions.clear();
}

// After a change outside a pass, on the pass thread: a snapshot holding what left its set
// goes at once. (Changes from other threads leave it to the next pass, which copies anew.)
void DropStaleCopies(SchedulerState& s) {
    if (ThreadTag() != s.passThread.load(std::memory_order_relaxed) ||
        s.isProcessing) {
        return;
    }
    for (ActionSet* set : {&s.perFrameActions, &s.perFixedFrameActions}) {
        if (!set->CopyIsCurrent()) set->DropCopy();
    }
}

template <class Body>
void RunPass(const char* name, Body body) {
    SchedulerState& s = State();
    if (!s.isInitialized.load(std::memory_order_acquire) || s.isProcessing || Quitting(s)) return;
    s.passThread.store(ThreadTag(), std::memory_order_relaxed);
    s.isProcessing = true;
    try {
        body(s);
    } catch (...) {
        ErrandHost::Get().LogError(std::string("Error in ErrandScheduler ") + name + ": " +
                                   ErrandHost::Describe(std::current_exception()));
    }
    s.isProcessing = false;
}

void AddToSet(Action action, ActionSet SchedulerState::*set) {
    if (!action) throw ArgumentNullException("action");
    SchedulerState& s = State();
    if (Quitting(s)) return;
    ErrandScheduler::Initialize();
    std::lock_guard<SpinLock> guard(s.lockObject);
    (s.*set).Add(std::move(action));
}

bool RemoveFromSet(const Action& action, ActionSet SchedulerState::*set) {
    SchedulerState& s = State();
    if (!action || Quitting(s)) return false;
    bool removed;
    {
        std::lock_guard<SpinLock> guard(s.lockObject);
        removed = (s.*set).Remove(action);
    }
    DropStaleCopies(s);
    return removed;
}

void ClearSet(ActionSet SchedulerState::*set) {
    SchedulerState& s = State();
    if (Quitting(s)) return;
    ActionSet dropped;
    {
        std::lock_guard<SpinLock> guard(s.lockObject);
        (s.*set).MoveAllTo(dropped);
    }
    DropStaleCopies(s);
}

}  // namespace

void ErrandScheduler::Initialize() {
    SchedulerState& s = State();
    if (s.isInitialized.load(std::memory_order_acquire)) return;
    try {
        ErrandHost::Get().OnDriverNeeded();
    } catch (...) {
        ErrandHost::Get().LogError("Failed to initialize ErrandScheduler: " +
                                   ErrandHost::Describe(std::current_exception()));
        throw;
    }
    s.isInitialized.store(true, std::memory_order_release);
}

void ErrandScheduler::Schedule(Action action) {
    if (!action) throw ArgumentNullException("action");
    SchedulerState& s = State();
    if (Quitting(s)) return;
    if (!s.isInitialized.load(std::memory_order_acquire)) Initialize();
    {
        std::lock_guard<SpinLock> guard(s.lockObject);
        std::int32_t tail = s.tail.load(std::memory_order_relaxed);
        if (Next(tail) != s.head.load(std::memory_order_acquire)) {
            s.actionRingBuffer[static_cast<std::size_t>(tail)] = std::move(action);
            s.tail.store(Next(tail), std::memory_order_release);
            return;
        }
    }
    ErrandHost::Get().LogError("Action queue is full!");
}

void ErrandScheduler::SchedulePerFrame(Action action) {
    AddToSet(std::move(action), &SchedulerState::perFrameActions);
}

void ErrandScheduler::SchedulePerFixedFrame(Action action) {
    AddToSet(std::move(action), &SchedulerState::perFixedFrameActions);
}

bool ErrandScheduler::RemovePerFrame(const Action& action) {
    return RemoveFromSet(action, &SchedulerState::perFrameActions);
}

bool ErrandScheduler::RemovePerFixedFrame(const Action& action) {
    return RemoveFromSet(action, &SchedulerState::perFixedFrameActions);
}

void ErrandScheduler::ClearPerFrameActions() {
    ClearSet(&SchedulerState::perFrameActions);
}

void ErrandScheduler::ClearPerFixedFrameActions() {
    ClearSet(&SchedulerState::perFixedFrameActions);
}

void ErrandScheduler::Update() {
    RunPass("Update", [](SchedulerState& s) {
        RunQueue(s);
        RunSet(s, s.perFrameActions);
    });
}

void ErrandScheduler::FixedUpdate() {
    RunPass("FixedUpdate", [](SchedulerState& s) { RunSet(s, s.perFixedFrameActions); });
}

void ErrandScheduler::OnDisable() {
    SchedulerState& s = State();
    if (!s.isInitialized.load(std::memory_order_acquire)) return;
    ActionSet droppedFrame;
    ActionSet droppedFixed;
    {
        std::lock_guard<SpinLock> guard(s.lockObject);
        s.perFrameActions.MoveAllTo(droppedFrame);
        s.perFixedFrameActions.MoveAllTo(droppedFixed);
    }
    DropStaleCopies(s);
    // The delay processor went with the set; the next delay registers it again.
    Errand::isDelaySystemInitialized = false;
}

void ErrandScheduler::OnApplicationQuit() {
    SchedulerState& s = State();
    s.isInitialized.store(false, std::memory_order_release);
    s.isQuitting.store(true, std::memory_order_release);
}

bool ErrandScheduler::IsInitialized() noexcept {
    return State().isInitialized.load(std::memory_order_acquire);
}

bool ErrandScheduler::IsQuitting() noexcept {
    return Quitting(State());
}

bool ErrandScheduler::IsProcessing() noexcept {
    return State().isProcessing;
}

std::int32_t ErrandScheduler::QueuedCount() noexcept {
    SchedulerState& s = State();
    std::int32_t count =
        s.tail.load(std::memory_order_acquire) - s.head.load(std::memory_order_acquire);
    return count < 0 ? count + RING_BUFFER_SIZE : count;
}

std::int32_t ErrandScheduler::PerFrameCount() {
    SchedulerState& s = State();
    std::lock_guard<SpinLock> guard(s.lockObject);
    return static_cast<std::int32_t>(s.perFrameActions.Items().size());
}

std::int32_t ErrandScheduler::PerFixedFrameCount() {
    SchedulerState& s = State();
    std::lock_guard<SpinLock> guard(s.lockObject);
    return static_cast<std::int32_t>(s.perFixedFrameActions.Items().size());
}

void ErrandScheduler::ResetState() {
    SchedulerState& s = State();
    // Whatever the dropped entries own is released outside the lock, in case a
    // destructor schedules something.
    std::vector<Action> droppedQueue;
    ActionSet droppedFrame;
    ActionSet droppedFixed;
    {
        std::lock_guard<SpinLock> guard(s.lockObject);
        for (Action& slot : s.actionRingBuffer) {
            if (slot) droppedQueue.push_back(std::move(slot));
            slot = nullptr;
        }
        s.head.store(0, std::memory_order_relaxed);
        s.tail.store(0, std::memory_order_relaxed);
        s.perFrameActions.MoveAllTo(droppedFrame);
        s.perFixedFrameActions.MoveAllTo(droppedFixed);
        s.isInitialized.store(false, std::memory_order_relaxed);
        s.isQuitting.store(false, std::memory_order_relaxed);
    }
    for (const Action& action : droppedQueue) ErrandCompletionSource::FreeQueuedRoutine(action);
    s.perFrameActions.DropCopy();
    s.perFixedFrameActions.DropCopy();
    s.markedActions.clear();
    s.isProcessing = false;
    Errand::ResetDelaySystem();
}

}  // namespace CORVID::Tasks
