// Timed routines and named delayed calls of components: where they wait, when they
// resume, and the slots they live in. The frame loop owns one and calls its passes.
#pragma once

#include "engine/objects/Routine.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

/// The points of a frame where waiting routines resume.
enum class RoutinePass : std::uint8_t {
    FixedStep,   // after each physics step: WaitForFixedUpdate
    Frame,       // after Update: next frame, seconds, real seconds, predicates, async operations
    EndOfFrame,  // before the deferred destroys: WaitForEndOfFrame
};

/// Slots are recycled through a free list once their routine ends (finished, stopped,
/// thrown or its owner gone), and each reuse bumps the slot's generation so an old
/// Coroutine handle never reaches the routine that took its place. Each pass visits
/// only the routines waiting on it; stopping an owner's routines or cancelling its
/// calls walks that owner's own list.
class RoutineScheduler {
public:
    /// "No slot" in the per-owner lists (the list heads live in Component).
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Runs `routine` up to its first yield. The owner must be active (the caller checks).
    Coroutine Start(Component& owner, Routine routine);
    void Stop(Component& owner, Coroutine routine);
    void StopAll(Component& owner);

    /// Resumes the routines of `pass` whose waits are over. A routine that starts waiting
    /// on `pass` while that pass runs waits for the next run of it.
    void Resume(RoutinePass pass);

    /// `repeatRate` <= 0: a single call. The call never runs in the frame it was added.
    void AddInvoke(Component& owner, std::string_view name, double delay, double repeatRate,
                   std::function<void()> fn);
    /// Every pending call of `owner`, or only those called `name`.
    void CancelInvokes(Component& owner, const std::string_view* name);
    bool HasInvoke(const Component& owner, const std::string_view* name) const;
    /// Calls the named calls that are due, in the order they were added.
    void RunInvokes();

    /// Room for `routines` routines and `invokes` named calls alive at once (and the frames of
    /// `frameBytes` of routines), made now so that reaching that many later allocates nothing:
    /// for a level whose objects are known to run that many. Never shrinks anything.
    void Reserve(std::size_t routines, std::size_t invokes, std::size_t frameBytes);

    /// Frees the slots of routines and calls that ended since the last call, so their
    /// frames are destroyed outside any routine. The loop calls it at the end of a frame.
    void Reclaim();
    /// Drops everything (engine shutdown).
    void Clear();

    /// Routine slots ever made: stays at the peak number of live routines.
    std::size_t RoutineSlotCount() const { return routines_.size(); }
    std::size_t LiveRoutineCount() const { return routines_.size() - freeRoutines_.size() - endedRoutines_.size(); }
    std::size_t InvokeSlotCount() const { return invokes_.size(); }

private:
    static constexpr std::uint32_t kNone = kNoSlot;

    struct RoutineSlot {
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t prevOfOwner = kNone;
        std::uint32_t nextOfOwner = kNone;
        bool alive = false;
        bool running = false;  // inside MoveNext: stopping must not free the frame
        std::vector<Routine> stack;  // root first; the last entry is the one waiting
        YieldKind wait = YieldKind::NextFrame;
        const YieldInstruction* instruction = nullptr;
        double deadline = 0;
        std::uint64_t yieldFrame = 0;
        std::uint64_t yieldStamp = 0;  // pass stamp when the wait began
    };
    struct Waiting {
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct InvokeSlot {
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t prevOfOwner = kNone;
        std::uint32_t nextOfOwner = kNone;
        bool alive = false;
        bool calling = false;  // its function is running: freeing waits until it returns
        std::string name;
        double due = 0;
        double repeatRate = -1;
        std::function<void()> fn;
        std::uint64_t addedFrame = 0;
    };

    void Advance(std::uint32_t index);
    void EndRoutine(std::uint32_t index);
    bool IsDue(const RoutineSlot& slot, std::uint64_t frame) const;
    void EndInvoke(std::uint32_t index);
    std::vector<Waiting>& WaitList(RoutinePass pass) { return waiting_[static_cast<std::size_t>(pass)]; }
    static RoutinePass PassOf(YieldKind kind);

    std::deque<RoutineSlot> routines_;  // deque: slots keep their address while others start
    std::vector<std::uint32_t> freeRoutines_;
    std::vector<std::uint32_t> endedRoutines_;
    std::vector<std::uint32_t> reclaimScratch_;
    std::vector<Waiting> waiting_[3];
    bool resuming_[3] = {false, false, false};  // a pass is being walked
    std::uint64_t passStamp_ = 0;

    std::deque<InvokeSlot> invokes_;  // deque: a running call may add calls
    std::vector<std::uint32_t> freeInvokes_;
    std::vector<std::uint32_t> endedInvokes_;
    std::vector<Waiting> invokeOrder_;  // pending calls in the order they were added

    std::uint32_t firstGeneration_ = 1;  // of a slot made new; raised by Clear
};

}  // namespace engine
