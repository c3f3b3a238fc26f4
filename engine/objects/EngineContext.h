// The engine's process-wide state, gathered in one place: the frame loop's state, the
// object handle table and frame time. EngineLoop, Object and Time are thin static front
// ends over it, and EngineLoop::Shutdown resets it as a whole, so a reset can never miss a
// piece that was added later. Only the engine's own sources include this header.
#pragma once

#include "engine/objects/Clock.h"
#include "engine/objects/Object.h"
#include "engine/objects/RoutineScheduler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class EngineSystem;

namespace detail {

/// What Time reports; the loop is its only writer.
struct TimeState {
    double time = 0, unscaledTime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f, timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

/// The handle table behind ObjectId: a slot per object, recycled through a free list, with
/// a generation bumped on every release so an old id never resolves to the slot's next owner.
class ObjectRegistry {
public:
    ObjectId Acquire(Object* object);
    void Release(ObjectId id);

    Object* Resolve(ObjectId id) const {
        if (!id || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    std::size_t LiveCount() const { return live_; }
    /// Oldest slot first.
    void ForEachLive(void (*fn)(Object&, void*), void* context) const;

    /// Nothing here is dropped by a reset: the objects are gone by then (the scenes owned
    /// them), and the slots must keep their generations, or a handle taken before the reset
    /// would resolve to whichever new object takes its slot.
    void Reset() {}

private:
    // Slot 0 is never handed out so a zero id always means "none".
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_{1};
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
};

struct DelayedDestroy {
    ObjectId id;
    double due;
};

/// The frame loop's state.
struct LoopState {
    // --- Dropped by a reset -----------------------------------------------------------
    std::unique_ptr<IClock> clock = std::make_unique<VirtualClock>();
    double lastFrameReal = 0;
    bool quitting = false;

    // Per hook (FixedUpdate, Update, LateUpdate), the components that may have it, in
    // creation order. A component leaves a list once its hook turns out to be the base's,
    // or once it is gone (its id no longer resolves); the list is compacted at the end of
    // the frame. Switching a component off and on leaves it in place, so that costs nothing.
    // The running components whose hook may be their own, in creation order: a component joins
    // when it begins running and leaves (its entry emptied) when it stops, so a pass walks only
    // what it may call. A level keeps hundreds of switched-off components (pools, panels).
    struct HookEntry {
        std::uint64_t order;
        ObjectId id;
    };
    struct HookList {
        std::vector<HookEntry> components;
        bool dirty = false;  // holds emptied entries
        // While the list's pass runs: the entry it is at (an entry inserted at or before it
        // moves it on, so the pass neither repeats nor skips one).
        bool passing = false;
        std::size_t cursor = 0;
    };
    std::array<HookList, 3> hookLists;
    // Components that began running and have not had Start yet, with their creation order.
    struct StartEntry {
        std::uint64_t order;
        ObjectId id;
    };
    std::vector<StartEntry> startQueue;
    std::uint64_t nextComponentOrder = 1;
    RoutineScheduler routines;
    std::vector<ObjectId> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;

    // --- Kept by a reset --------------------------------------------------------------
    // The pass in progress: a reset called from inside a frame must not pull the frame's
    // flag or the destroy pass's working list from under it (the list is empty otherwise).
    bool inFrame = false;
    std::vector<ObjectId> destroyScratch;
    // Systems are the subsystems' process-lifetime singletons, registered once on first
    // use; a reset asks each to drop its state (EngineSystem::Reset) but keeps it hooked in,
    // since nothing would register it again.
    std::vector<EngineSystem*> systems;  // in SystemOrder; null for one removed mid-pass
    std::vector<EngineSystem*> pendingSystems;  // added during a systems pass
    // Systems passes running (a hook may run a nested frame). Shutdown itself walks the
    // systems in a pass, so clearing this would let that pass's bookkeeping go wrong.
    int systemsPasses = 0;
    // The errand library's host is installed once; its pump is one of the systems above.
    bool errandHosted = false;

    /// Drops the loop's state (every list emptied, a fresh virtual clock), keeping the rest.
    void Reset();
};

class EngineContext {
public:
    // Declared so the loop (whose routines may hold handles) goes before the handle table.
    TimeState time;
    ObjectRegistry objects;
    LoopState loop;

    /// Every part back to its start-up state, except what each part keeps (see there).
    void Reset();
};

/// The one context of the process, made on first use.
EngineContext& Context();

}  // namespace detail
}  // namespace engine
