#include "engine/objects/RoutineScheduler.h"

#include "engine/objects/Component.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Time.h"
#include "engine/system/Precondition.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {

// Wait durations are floats: 0.1f is a hair above 0.1, and a frame that lands exactly on
// the deadline in double time must still count as due.
constexpr double kDeadlineSlack = 1e-6;

double RealNow() { return EngineLoop::clock().Now(); }

// Per-owner lists are doubly linked through the slots, so an owner's routines and calls
// are found (and one of them unlinked) without looking at anyone else's.
template <class Slots>
void Link(Slots& slots, std::uint32_t& head, std::uint32_t index) {
    auto& slot = slots[index];
    slot.prevOfOwner = RoutineScheduler::kNoSlot;
    slot.nextOfOwner = head;
    if (head != RoutineScheduler::kNoSlot) slots[head].prevOfOwner = index;
    head = index;
}

template <class Slots>
void Unlink(Slots& slots, std::uint32_t& head, std::uint32_t index) {
    auto& slot = slots[index];
    if (slot.prevOfOwner != RoutineScheduler::kNoSlot) {
        slots[slot.prevOfOwner].nextOfOwner = slot.nextOfOwner;
    } else {
        head = slot.nextOfOwner;
    }
    if (slot.nextOfOwner != RoutineScheduler::kNoSlot) slots[slot.nextOfOwner].prevOfOwner = slot.prevOfOwner;
    slot.prevOfOwner = slot.nextOfOwner = RoutineScheduler::kNoSlot;
}

// A slot made new keeps buffers fit for most uses: a nested routine or two, a call's name.
void Prepare(std::vector<Routine>& stack) { stack.reserve(4); }
void Prepare(std::string& name) { name.reserve(32); }

template <class Slots>
std::uint32_t NewSlot(Slots& slots, std::uint32_t firstGeneration) {
    slots.emplace_back();
    slots.back().generation = firstGeneration;
    if constexpr (requires { slots.back().stack; }) {
        Prepare(slots.back().stack);
    } else {
        Prepare(slots.back().name);
    }
    return static_cast<std::uint32_t>(slots.size() - 1);
}

template <class Slots>
std::uint32_t TakeSlot(Slots& slots, std::vector<std::uint32_t>& freeList,
                       std::uint32_t firstGeneration) {
    if (!freeList.empty()) {
        const std::uint32_t index = freeList.back();
        freeList.pop_back();
        return index;
    }
    return NewSlot(slots, firstGeneration);
}

// Makes slots up to `count`, free and in index order (the lowest taken first).
template <class Slots>
void GrowSlots(Slots& slots, std::vector<std::uint32_t>& freeList, std::size_t count,
               std::uint32_t firstGeneration) {
    if (slots.size() >= count) return;
    freeList.reserve(freeList.size() + (count - slots.size()));
    const std::size_t first = slots.size();
    while (slots.size() < count) NewSlot(slots, firstGeneration);
    for (std::size_t i = count; i-- > first;) freeList.push_back(static_cast<std::uint32_t>(i));
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

// --- Routines ----------------------------------------------------------------------------

RoutinePass RoutineScheduler::PassOf(YieldKind kind) {
    switch (kind) {
        case YieldKind::FixedUpdate: return RoutinePass::FixedStep;
        case YieldKind::EndOfFrame: return RoutinePass::EndOfFrame;
        default: return RoutinePass::Frame;
    }
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
    const std::uint32_t index = TakeSlot(routines_, freeRoutines_, firstGeneration_);
    RoutineSlot& slot = routines_[index];
    slot.owner = &owner;
    slot.alive = true;
    slot.stack.clear();
    slot.stack.push_back(std::move(routine));
    Link(routines_, owner.firstRoutine_, index);
    const Coroutine handle{index + 1, slot.generation};
    Advance(index);
    return handle;
}

void RoutineScheduler::Advance(std::uint32_t index) {
    RoutineSlot& slot = routines_[index];  // stays put: the deque only grows at the back
    MAGPIE_FAIL_COND_MSG(slot.running, "a routine resumed from inside itself");
    while (slot.alive && !slot.stack.empty()) {
        Routine& top = slot.stack.back();
        bool suspended = false;
        slot.running = true;
        try {
            suspended = top.MoveNext();
        } catch (const std::exception& e) {
            slot.running = false;
            Log::Error("Exception in coroutine of {} on {}: {}", slot.owner->TypeName(),
                       slot.owner->gameObject().ScenePath(), e.what());
            if (slot.alive) EndRoutine(index);
            return;
        }
        slot.running = false;
        if (!slot.alive) return;  // stopped from inside
        if (!suspended) {
            slot.stack.pop_back();  // finished: resume the parent at once
            continue;
        }
        const YieldKind kind = top.CurrentKind();
        if (kind == YieldKind::Nested) {
            Routine child = top.TakeNested();
            if (child) {
                slot.stack.push_back(std::move(child));
                continue;
            }
        }
        slot.wait = kind == YieldKind::Nested ? YieldKind::NextFrame : kind;
        slot.instruction = top.CurrentInstruction();
        slot.yieldFrame = Time::frameCount();
        slot.yieldStamp = passStamp_;
        if (kind == YieldKind::Seconds) {
            slot.deadline = Time::timeAsDouble() + static_cast<const WaitForSeconds*>(slot.instruction)->seconds;
        } else if (kind == YieldKind::Realtime) {
            slot.deadline = RealNow() + static_cast<const WaitForSecondsRealtime*>(slot.instruction)->seconds;
        }
        WaitList(PassOf(slot.wait)).push_back({index, slot.generation});
        return;
    }
    if (slot.alive) EndRoutine(index);
}

void RoutineScheduler::EndRoutine(std::uint32_t index) {
    RoutineSlot& slot = routines_[index];
    slot.alive = false;
    Unlink(routines_, slot.owner->firstRoutine_, index);
    endedRoutines_.push_back(index);
}

void RoutineScheduler::Stop(Component& owner, Coroutine routine) {
    if (!routine || routine.slot > routines_.size()) return;
    const std::uint32_t index = routine.slot - 1;
    const RoutineSlot& slot = routines_[index];
    if (slot.alive && slot.owner == &owner && slot.generation == routine.generation) EndRoutine(index);
}

void RoutineScheduler::StopAll(Component& owner) {
    while (owner.firstRoutine_ != kNone) EndRoutine(owner.firstRoutine_);
}

bool RoutineScheduler::IsDue(const RoutineSlot& slot, std::uint64_t frame) const {
    if (slot.yieldFrame >= frame) return false;
    switch (slot.wait) {
        case YieldKind::NextFrame: return true;
        case YieldKind::Seconds: return Time::timeAsDouble() + kDeadlineSlack >= slot.deadline;
        case YieldKind::Realtime: return RealNow() + kDeadlineSlack >= slot.deadline;
        case YieldKind::Until: {
            auto* w = static_cast<const WaitUntil*>(slot.instruction);
            return !w->predicate || w->predicate();
        }
        case YieldKind::While: {
            auto* w = static_cast<const WaitWhile*>(slot.instruction);
            return !w->predicate || !w->predicate();
        }
        case YieldKind::Custom:
            return !const_cast<CustomYieldInstruction*>(
                        static_cast<const CustomYieldInstruction*>(slot.instruction))->keepWaiting();
        case YieldKind::AsyncOp: return static_cast<const AsyncOperation*>(slot.instruction)->isDone();
        default: return false;
    }
}

void RoutineScheduler::Resume(RoutinePass pass) {
    // A frame run from inside a routine would walk this pass's list while the outer walk
    // holds it, and resume routines that are still running.
    bool& resuming = resuming_[static_cast<std::size_t>(pass)];
    MAGPIE_FAIL_COND_MSG(resuming, "routines resumed from inside their own pass");
    resuming = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{resuming};
    // Every wait begun from here on carries this stamp or a later one, so it is kept for
    // the next run of its pass even though it lands in the list being walked.
    const std::uint64_t stamp = ++passStamp_;
    const std::uint64_t frame = Time::frameCount();
    auto& list = WaitList(pass);
    std::size_t keep = 0;
    // Index loop: resumed routines append to this list while it is walked.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Waiting waiting = list[i];
        RoutineSlot& slot = routines_[waiting.index];
        if (!slot.alive || slot.generation != waiting.generation) continue;  // ended: drop it
        bool due = slot.yieldStamp < stamp;
        if (due && pass == RoutinePass::Frame) {
            try {
                due = IsDue(slot, frame);
            } catch (const std::exception& e) {
                Log::Error("Exception in a wait condition of {} on {}: {}", slot.owner->TypeName(),
                           slot.owner->gameObject().ScenePath(), e.what());
                EndRoutine(waiting.index);
                continue;
            }
        }
        if (due) {
            Advance(waiting.index);
        } else {
            list[keep++] = waiting;
        }
    }
    list.resize(keep);
}

// --- Named delayed calls -------------------------------------------------------------------

void RoutineScheduler::AddInvoke(Component& owner, std::string_view name, double delay, double repeatRate,
                                 std::function<void()> fn) {
    const std::uint32_t index = TakeSlot(invokes_, freeInvokes_, firstGeneration_);
    InvokeSlot& e = invokes_[index];
    e.owner = &owner;
    e.alive = true;
    e.name.assign(name);  // the slot keeps its buffer: a name of any length costs nothing twice
    e.due = Time::timeAsDouble() + std::max(0.0, delay);
    e.repeatRate = repeatRate;
    e.fn = std::move(fn);
    e.addedFrame = Time::frameCount();
    Link(invokes_, owner.firstInvoke_, index);
    invokeOrder_.push_back({index, e.generation});
}

void RoutineScheduler::EndInvoke(std::uint32_t index) {
    InvokeSlot& e = invokes_[index];
    e.alive = false;
    Unlink(invokes_, e.owner->firstInvoke_, index);
    endedInvokes_.push_back(index);
}

void RoutineScheduler::CancelInvokes(Component& owner, const std::string_view* name) {
    for (std::uint32_t i = owner.firstInvoke_; i != kNone;) {
        const std::uint32_t next = invokes_[i].nextOfOwner;
        if (!name || invokes_[i].name == *name) EndInvoke(i);
        i = next;
    }
}

bool RoutineScheduler::HasInvoke(const Component& owner, const std::string_view* name) const {
    for (std::uint32_t i = owner.firstInvoke_; i != kNone; i = invokes_[i].nextOfOwner) {
        if (!name || invokes_[i].name == *name) return true;
    }
    return false;
}

void RoutineScheduler::RunInvokes() {
    const double now = Time::timeAsDouble();
    const std::uint64_t frame = Time::frameCount();
    std::size_t keep = 0;
    // Index loop: an invoked function may add calls (appended, due a frame later at least).
    for (std::size_t i = 0; i < invokeOrder_.size(); ++i) {
        const Waiting waiting = invokeOrder_[i];
        InvokeSlot& e = invokes_[waiting.index];  // stays put while the call adds others
        if (!e.alive || e.generation != waiting.generation) continue;
        if (e.addedFrame >= frame || now < e.due) {
            invokeOrder_[keep++] = waiting;
            continue;
        }
        Component* owner = e.owner;
        if (e.repeatRate > 0) {
            e.due += e.repeatRate;
            if (e.due < now) e.due = now + e.repeatRate;  // no burst after a long hitch
            invokeOrder_[keep++] = waiting;
        } else {
            EndInvoke(waiting.index);  // not pending any more while it runs
        }
        e.calling = true;
        try {
            e.fn();
        } catch (const std::exception& ex) {
            Log::Error("Exception in invoked call of {} on {}: {}", owner->TypeName(),
                       owner->gameObject().ScenePath(), ex.what());
        }
        e.calling = false;
    }
    invokeOrder_.resize(keep);
}

// --- Slots -------------------------------------------------------------------------------------

void RoutineScheduler::Reserve(std::size_t routines, std::size_t invokes, std::size_t frameBytes) {
    GrowSlots(routines_, freeRoutines_, routines, firstGeneration_);
    GrowSlots(invokes_, freeInvokes_, invokes, firstGeneration_);
    routines = routines_.size();
    invokes = invokes_.size();
    // Every list holds at most one entry per slot, the waiting lists and the call order two
    // (an ended slot's entry stays until its pass next walks by it, beside its new one).
    // The ended lists trade buffers with the scratch list, so all three get the larger size.
    const std::size_t ended = std::max(routines, invokes);
    for (auto& list : waiting_) list.reserve(2 * routines);
    freeRoutines_.reserve(routines);
    freeInvokes_.reserve(invokes);
    endedRoutines_.reserve(ended);
    endedInvokes_.reserve(ended);
    reclaimScratch_.reserve(ended);
    invokeOrder_.reserve(2 * invokes);
    detail::ReserveRoutineFrames(frameBytes);
}

void RoutineScheduler::Reclaim() {
    // Destroying a frame runs its locals' destructors, which may stop more routines.
    while (!endedRoutines_.empty()) {
        reclaimScratch_.swap(endedRoutines_);
        for (std::uint32_t index : reclaimScratch_) {
            RoutineSlot& slot = routines_[index];
            slot.stack.clear();
            slot.owner = nullptr;
            slot.instruction = nullptr;
            ++slot.generation;
            freeRoutines_.push_back(index);
        }
        reclaimScratch_.clear();
    }
    while (!endedInvokes_.empty()) {
        reclaimScratch_.swap(endedInvokes_);
        for (std::uint32_t index : reclaimScratch_) {
            InvokeSlot& e = invokes_[index];
            if (e.calling) {  // cancelled inside its own call: free it after the call
                endedInvokes_.push_back(index);
                continue;
            }
            e.fn = nullptr;
            e.name.clear();
            e.owner = nullptr;
            ++e.generation;
            freeInvokes_.push_back(index);
        }
        reclaimScratch_.clear();
        if (!endedInvokes_.empty()) break;  // only calls still running are left
    }
}

void RoutineScheduler::Clear() {
    // Owners that outlive the engine state must not point into the emptied tables.
    for (auto& slot : routines_) {
        if (slot.alive) slot.owner->firstRoutine_ = kNone;
    }
    for (auto& e : invokes_) {
        if (e.alive) e.owner->firstInvoke_ = kNone;
    }
    // Slots made after this start above every generation handed out so far, so a Coroutine
    // kept from before never matches the routine that takes its slot number.
    std::uint32_t newest = firstGeneration_;
    for (const auto& slot : routines_) newest = std::max(newest, slot.generation);
    for (const auto& e : invokes_) newest = std::max(newest, e.generation);
    firstGeneration_ = newest + 1 == 0 ? 1 : newest + 1;
    routines_.clear();
    freeRoutines_.clear();
    endedRoutines_.clear();
    for (auto& list : waiting_) list.clear();
    invokes_.clear();
    freeInvokes_.clear();
    endedInvokes_.clear();
    invokeOrder_.clear();
}

}  // namespace engine
