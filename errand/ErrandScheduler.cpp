// The one-shot ring, the per-frame and physics-step sets, and the two passes.
#include "errand/ErrandScheduler.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "errand/ArgumentNullException.h"
#include "errand/Errand.h"
#include "errand/ErrandHost.h"

namespace CORVID::Tasks {

namespace {

// Insertion-ordered set of actions keyed by (function, target), like a set of delegates.
class ActionSet {
public:
    void Add(Action action) {
        Key key{action.GetFunction(), action.Target()};
        if (index.contains(key)) return;
        index.emplace(key, items.size());
        items.push_back(std::move(action));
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
        return true;
    }
    void Clear() {
        items.clear();
        index.clear();
    }
    const std::vector<Action>& Items() const { return items; }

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
    std::vector<Action> items;
    std::unordered_map<Key, std::size_t, KeyHash> index;
};

struct SchedulerState {
    std::array<Action, ErrandScheduler::RING_BUFFER_SIZE> actionRingBuffer;
    // Only the main thread moves head; producers read it under the lock to test fullness.
    std::atomic<std::int32_t> head{0};
    std::atomic<std::int32_t> tail{0};
    std::mutex lockObject;
    ActionSet perFrameActions;
    ActionSet perFixedFrameActions;
    bool isProcessing = false;
    std::atomic<bool> isInitialized{false};
    std::atomic<bool> isQuitting{false};
    std::vector<Action> tempActionsList;
    std::vector<Action> markedActions;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

constexpr std::int32_t Next(std::int32_t index) {
    return (index + 1) % ErrandScheduler::RING_BUFFER_SIZE;
}

bool Quitting(SchedulerState& s) {
    return s.isQuitting.load(std::memory_order_acquire) || ErrandHost::Get().IsQuitting();
}

// How many entries ahead of the one running the drain starts fetching what the next
// continuations will touch.
constexpr std::int32_t kPrefetchDistance = 4;

// A continuation handed over by a completion source resumes a routine whose frame was
// last touched when it suspended, typically frames ago and long out of cache. Returns what
// that entry will touch first (null for other entries; prefetching null is harmless).
const void* FirstTouchOf(const Action& action) {
    if (action.GetFunction() != ErrandCompletionSource::ExecuteContinuationDelegate) {
        return nullptr;
    }
    return static_cast<const ErrandCompletionSource::ContinuationWrapper*>(action.Target())
        ->State.value;
}

void RunQueue(SchedulerState& s) {
    std::int32_t end;
    {
        std::lock_guard<std::mutex> guard(s.lockObject);
        end = s.tail.load(std::memory_order_relaxed);
    }
    std::int32_t head = s.head.load(std::memory_order_relaxed);
    // Entries up to the end mark were written before the lock above was taken, so they
    // may be read ahead; later ones may still be in the making.
    std::int32_t ahead = head;
    for (std::int32_t i = 0; i < kPrefetchDistance && ahead != end; ++i) {
        __builtin_prefetch(FirstTouchOf(s.actionRingBuffer[static_cast<std::size_t>(ahead)]));
        ahead = Next(ahead);
    }
    for (std::int32_t taken = 0; taken < ErrandScheduler::RING_BUFFER_SIZE && head != end;
         ++taken) {
        if (ahead != end) {
            __builtin_prefetch(FirstTouchOf(s.actionRingBuffer[static_cast<std::size_t>(ahead)]));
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
        }
        entry = nullptr;
        head = Next(head);
        s.head.store(head, std::memory_order_release);
    }
}

// Calls run without the lock, so actions may add or remove actions (themselves
// included); such changes take effect from the next pass.
void RunSet(SchedulerState& s, ActionSet& set) {
    {
        std::lock_guard<std::mutex> guard(s.lockObject);
        s.tempActionsList.clear();
        s.tempActionsList.insert(s.tempActionsList.end(), set.Items().begin(), set.Items().end());
    }
    s.markedActions.clear();
    IErrandHost& host = ErrandHost::Get();
    for (const Action& action : s.tempActionsList) {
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
        std::lock_guard<std::mutex> guard(s.lockObject);
        for (const Action& action : s.markedActions) set.Remove(action);
    }
    // Drop the snapshot's references now rather than at the next pass.
    s.tempActionsList.clear();
    s.markedActions.clear();
}

template <class Body>
void RunPass(const char* name, Body body) {
    SchedulerState& s = State();
    if (!s.isInitialized.load(std::memory_order_acquire) || s.isProcessing || Quitting(s)) return;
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
    std::lock_guard<std::mutex> guard(s.lockObject);
    (s.*set).Add(std::move(action));
}

bool RemoveFromSet(const Action& action, ActionSet SchedulerState::*set) {
    SchedulerState& s = State();
    if (!action || Quitting(s)) return false;
    std::lock_guard<std::mutex> guard(s.lockObject);
    return (s.*set).Remove(action);
}

void ClearSet(ActionSet SchedulerState::*set) {
    SchedulerState& s = State();
    if (Quitting(s)) return;
    ActionSet dropped;
    {
        std::lock_guard<std::mutex> guard(s.lockObject);
        std::swap(dropped, s.*set);
    }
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
        std::lock_guard<std::mutex> guard(s.lockObject);
        std::int32_t tail = s.tail.load(std::memory_order_relaxed);
        if (Next(tail) != s.head.load(std::memory_order_acquire)) {
            s.actionRingBuffer[static_cast<std::size_t>(tail)] = std::move(action);
            s.tail.store(Next(tail), std::memory_order_relaxed);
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
        std::lock_guard<std::mutex> guard(s.lockObject);
        std::swap(droppedFrame, s.perFrameActions);
        std::swap(droppedFixed, s.perFixedFrameActions);
    }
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
    std::lock_guard<std::mutex> guard(s.lockObject);
    return static_cast<std::int32_t>(s.perFrameActions.Items().size());
}

std::int32_t ErrandScheduler::PerFixedFrameCount() {
    SchedulerState& s = State();
    std::lock_guard<std::mutex> guard(s.lockObject);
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
        std::lock_guard<std::mutex> guard(s.lockObject);
        for (Action& slot : s.actionRingBuffer) {
            if (slot) droppedQueue.push_back(std::move(slot));
            slot = nullptr;
        }
        s.head.store(0, std::memory_order_relaxed);
        s.tail.store(0, std::memory_order_relaxed);
        std::swap(droppedFrame, s.perFrameActions);
        std::swap(droppedFixed, s.perFixedFrameActions);
        s.isInitialized.store(false, std::memory_order_relaxed);
        s.isQuitting.store(false, std::memory_order_relaxed);
    }
    for (const Action& action : droppedQueue) ErrandCompletionSource::FreeQueuedRoutine(action);
    s.tempActionsList.clear();
    s.markedActions.clear();
    s.isProcessing = false;
    Errand::ResetDelaySystem();
}

}  // namespace CORVID::Tasks
