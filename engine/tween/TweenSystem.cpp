// Timeline rules: a tween's elapsed time runs from the end of its delay across its loops; each
// loop is a leg played forwards, or backwards on odd legs of a yo-yo. A sequence maps its
// timeline position onto its items in order (reverse order when moving backwards), starting
// each child the first time the position reaches it. Callbacks may kill or create tweens at
// any point, so after every callback the caller checks its record is still the same tween, and
// slots are recycled only at the next compaction, never while something may still use them.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Mathf.h"
#include "engine/objects/Time.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/ShakePlugin.h"

namespace engine::tween {
namespace {

// A loop never lasts less than this, so zero-length tweens still have a start and an end.
constexpr float kMinLoop = 1e-6f;
// A frame step longer than this many loops skips the rest (a tiny looping tween after a hitch).
constexpr int kMaxLoopsPerStep = 1000;

// Used wherever time is divided by the loop length, so a tween of duration 0 gives progress 0 at
// its start and 1 at its end instead of dividing by zero.
float LoopLength(const TweenRecord& t) {
    return std::max(t.duration, kMinLoop);
}

// Loop indices count from 0, so a yo-yo plays legs 0, 2, 4 forwards and legs 1, 3, 5 backwards.
bool BackwardLeg(const TweenRecord& t) {
    return t.loopType == LoopType::Yoyo && (t.loopIndex % 2) == 1;
}

}  // namespace

// The system is created and registered with the engine loop on the first call; later calls return
// the same object.
TweenSystem& TweenSystem::Instance() {
    static TweenSystem& system = EngineLoop::AddProcessSystem(new TweenSystem());
    return system;
}

// A record starts afresh but keeps its sequence item list's storage: a sequence made in the
// slot later (a button's cool-down, at every shot) then takes nothing from the heap.
void TweenSystem::Clear(TweenRecord& t) {
    // The assignment below also resets slot and generation to their defaults, so callers that
    // reuse the slot must save both and put them back. Losing the generation would let an old
    // handle match a new tween.
    std::vector<SequenceItem> items = std::move(t.items);
    items.clear();
    t = TweenRecord();
    t.items = std::move(items);
}

TweenSystem::TweenSystem() {
    slots_.reserve(256);
    active_.reserve(256);
    free_.reserve(256);
    pendingFree_.reserve(256);
}

void TweenSystem::PostUpdate() {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

// Drops every tween without running callbacks, but keeps the slots and their records for reuse.
// The default ease and the shake seed return to their initial state as well.
void TweenSystem::Reset() {
    for (auto& slot : slots_) {
        // Only live records need a new generation here; for dead ones Release has already raised
        // it, so their old handles no longer match.
        if (slot->alive) ++slot->generation;
        const std::uint32_t generation = slot->generation, index = slot->slot;
        Clear(*slot);
        slot->generation = generation;
        slot->slot = index;
    }
    free_.clear();
    pendingFree_.clear();
    active_.clear();
    // Filled from the highest index down because Allocate takes from the back: with three slots
    // the list is 2, 1, 0 and slot 0 is handed out first.
    for (std::uint32_t i = static_cast<std::uint32_t>(slots_.size()); i-- > 0;) free_.push_back(i);
    DOTween::defaultEase = Ease::OutQuad;
    ShakePlugin::ResetSeed();
}

// Grows the pool to at least this many slots and sizes the bookkeeping lists to match, so creating
// and killing tweens within that number does not reallocate them. A smaller request than the
// present size adds no slots.
void TweenSystem::Reserve(std::size_t tweens) {
    const std::size_t first = slots_.size();
    if (tweens > first) {
        slots_.reserve(tweens);
        free_.reserve(free_.size() + (tweens - first));
        for (std::size_t i = first; i < tweens; ++i) {
            slots_.push_back(std::make_unique<TweenRecord>());
            slots_.back()->slot = static_cast<std::uint32_t>(i);
            // Clear keeps this storage when the slot is recycled, so the room made here lasts
            // beyond the first tween.
            slots_.back()->items.reserve(kItemsKept);
        }
        // Taken from the back: the lowest new slot first, after any freed before.
        std::vector<std::uint32_t> made;
        made.reserve(tweens - first);
        for (std::size_t i = tweens; i-- > first;) made.push_back(static_cast<std::uint32_t>(i));
        // Inserted at the front, which Allocate reaches last. Growing from 2 slots to 5 puts 4, 3,
        // 2 before the older free entries, so those go first and then slot 2.
        free_.insert(free_.begin(), made.begin(), made.end());
    }
    free_.reserve(slots_.size());
    pendingFree_.reserve(slots_.size());
    active_.reserve(slots_.size());
}

// Takes a free slot or adds one, and returns its index with the current generation. Records are
// held by pointer, so a reference to one stays valid when slots_ grows during a callback.
TweenId TweenSystem::Allocate() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenRecord>());
        slots_.back()->slot = index;
    }
    TweenRecord& t = Slot(index);
    t.alive = true;
    // Together with the frame number this lets Update hold back a tween made earlier in the same
    // frame, which would otherwise be advanced by time that passed before it existed.
    t.createdInFrame = EngineLoop::inFrame();
    t.createdFrame = Time::frameCount();
    active_.push_back(index);
    return {index, t.generation};
}

TweenId TweenSystem::CreateTweener(std::unique_ptr<TweenPlugin> plugin, float duration) {
    TweenId id = Allocate();
    TweenRecord& t = Slot(id.index);
    t.plugin = std::move(plugin);
    // An infinite or NaN duration becomes 0, as does a negative one, which keeps the later time
    // arithmetic finite. LoopLength then supplies the tiny minimum.
    t.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    t.ease = DOTween::defaultEase;
    return id;
}

TweenId TweenSystem::CreateSequence() {
    TweenId id = Allocate();
    TweenRecord& t = Slot(id.index);
    t.isSequence = true;
    // A sequence starts out linear so that its timeline runs at the children's own pace; any other
    // ease would bend the time of everything in it.
    t.ease = Ease::Linear;
    return id;
}

// Returns null for a handle whose slot has since been released or reused, since the generations
// then differ. Generation 0 matches no record, because they start at 1 and count up.
TweenRecord* TweenSystem::Find(TweenId id) {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    TweenRecord& t = Slot(id.index);
    return Alive(t, id.generation) ? &t : nullptr;
}

const TweenRecord* TweenSystem::Find(TweenId id) const {
    return const_cast<TweenSystem*>(this)->Find(id);
}

// An unset target or link counts as alive. The check descends into nested tweens, so one destroyed
// target anywhere in a sequence makes the whole sequence count as dead.
bool TweenSystem::TargetsAlive(const TweenRecord& t) const {
    if (t.target && Object::Resolve(t.target) == nullptr) return false;
    if (t.link && Object::Resolve(t.link) == nullptr) return false;
    for (const SequenceItem& item : t.items) {
        if (item.child != kNoTween && !TargetsAlive(*slots_[item.child])) return false;
    }
    return true;
}

// A GameObject also matches tweens whose target is one of its components, but a component does not
// match tweens set on its GameObject. Only the record's own target is compared: a sequence is not
// found through the targets of its children.
bool TweenSystem::MatchesTarget(const TweenRecord& t, const Object& target) const {
    if (!t.target) return false;
    if (t.target == target.id()) return true;
    auto* go = dynamic_cast<const GameObject*>(&target);
    if (go == nullptr) return false;
    auto* component = dynamic_cast<Component*>(Object::Resolve(t.target));
    return component != nullptr && &component->gameObject() == go;
}

void TweenSystem::Call(const std::function<void()>& fn) {
    if (fn) fn();
}

// --- Frame update ------------------------------------------------------------------------------

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // Compaction first: slots killed since the last update are now safe to recycle.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](std::uint32_t i) {
                                     // Entries leave the active list before their slots are freed
                                     // below; a slot reused while still listed would appear twice
                                     // and be stepped twice per frame. Tweens adopted by a
                                     // sequence leave too, since the sequence drives them.
                                     const TweenRecord& t = Slot(i);
                                     return !t.alive || t.parent != kNoTween;
                                 }),
                  active_.end());
    for (std::uint32_t index : pendingFree_) {
        TweenRecord& t = Slot(index);
        const std::uint32_t generation = t.generation;
        Clear(t);
        t.generation = generation;
        t.slot = index;
        free_.push_back(index);
    }
    pendingFree_.clear();

    const std::uint64_t frame = Time::frameCount();
    const std::size_t count = active_.size();  // tweens made during this pass start next frame
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& t = Slot(active_[i]);
        if (!t.alive || t.parent != kNoTween || !t.playing || t.complete) continue;
        if (t.createdInFrame && t.createdFrame == frame) continue;
        // Checked before any plugin call, as plugins write through raw pointers. The kill is
        // silent, so onKill does not run for a tween whose target or link has gone.
        if (!TargetsAlive(t)) {
            KillRecord(t, false, true);
            continue;
        }
        const float dt = t.unscaled ? unscaledDeltaTime : deltaTime;
        // Written as a negated comparison so that NaN is skipped along with zero. With no time
        // passing, neither the value nor onUpdate is touched.
        if (!(dt > 0.0f)) continue;
        Step(t, dt);
    }
}

// Advances one top-level tween in a fixed order: delay, start, value, onUpdate, then onComplete
// and the auto-kill. Each callback may end the tween, hence the generation test after each.
void TweenSystem::Step(TweenRecord& t, float dt) {
    const std::uint32_t generation = t.generation;
    if (t.delayElapsed < t.delay) {
        t.delayElapsed += dt;
        if (t.delayElapsed < t.delay) return;
        // The time left over after the delay goes into the tween. With a delay of 0.5, 0.4 already
        // waited and a step of 0.2, the tween starts 0.1 seconds in.
        dt = t.delayElapsed - t.delay;
        t.delayElapsed = t.delay;
    }
    EnsureStarted(t);
    if (!Alive(t, generation)) return;
    GotoElapsed(t, t.elapsed + dt, true);
    if (!Alive(t, generation)) return;
    Call(t.onUpdate);
    if (!Alive(t, generation)) return;
    if (t.complete) {
        Call(t.onComplete);
        if (Alive(t, generation) && t.autoKill) KillRecord(t, false, false);
    }
}

void TweenSystem::EnsureStarted(TweenRecord& t) {
    if (t.started) return;
    // Set before Capture and onStart so that a callback which completes this tween does not
    // capture a second time. Rewinding leaves it set, so a restart replays from the start values
    // first read.
    t.started = true;
    if (t.plugin) t.plugin->Capture();
    Call(t.onStart);
}

// Moves a tween to a time counted across its loops, playing out each loop it passes. With 1-second
// loops, going from 0.8 to 2.5 finishes loops 0 and 1, then places loop 2 at 0.5. It only steps
// loopIndex forwards; a caller going back must set loopIndex first.
void TweenSystem::GotoElapsed(TweenRecord& t, double elapsed, bool callbacks) {
    const std::uint32_t generation = t.generation;
    const double loop = LoopLength(t);
    const bool finish = t.loops >= 0 && elapsed >= loop * t.loops;
    int targetLoop;
    float legPosition;
    if (finish) {
        // At the end the tween stays in its last loop at full length. Plain division would give
        // loop 3 at position 0 for three finished loops, which shows the start value.
        targetLoop = std::max(t.loops - 1, 0);
        legPosition = static_cast<float>(loop);
    } else {
        targetLoop = static_cast<int>(std::floor(elapsed / loop));
        legPosition = static_cast<float>(elapsed - loop * targetLoop);
    }
    int crossed = 0;
    while (t.loopIndex < targetLoop) {
        if (++crossed > kMaxLoopsPerStep) {
            t.loopIndex = targetLoop;
            break;
        }
        // Takes the passed loop to its very end first, so sequence callbacks near the end still
        // run and onStepComplete sees the final value of the leg.
        SetLegPosition(t, static_cast<float>(loop), callbacks);
        if (!Alive(t, generation)) return;
        if (callbacks) {
            Call(t.onStepComplete);
            if (!Alive(t, generation)) return;
        }
        ++t.loopIndex;
        if (t.loopType == LoopType::Restart && t.isSequence) {
            SequenceGoto(t, 0.0f, false);  // put every item back before the next pass
            if (!Alive(t, generation)) return;
            // Makes the next pass treat the timeline as not yet entered, so callbacks at time 0
            // run again. A yo-yo needs no such reset because its next leg walks back from where it
            // is.
            t.sequenceEntered = false;
        }
    }
    t.elapsed = elapsed;
    SetLegPosition(t, legPosition, callbacks);
    if (!Alive(t, generation)) return;
    if (finish) {
        t.complete = true;
        if (callbacks) Call(t.onStepComplete);
    }
}

// Takes the tween to its final state, setting the complete flag but leaving onComplete to the
// caller. For a finite count the product here is the same one GotoElapsed compares against, so it
// counts as finished without a rounding gap.
void TweenSystem::GotoEnd(TweenRecord& t, bool callbacks) {
    if (t.loops >= 0) {
        GotoElapsed(t, static_cast<double>(LoopLength(t)) * t.loops, callbacks);
        return;
    }
    // Forever-looping tweens complete at the end of a forward leg.
    const std::uint32_t generation = t.generation;
    // Moves on from a backward leg to the following forward one, for example from leg 3 to 4, so
    // that the jump lands on the end value and not on the start.
    if (BackwardLeg(t)) ++t.loopIndex;
    SetLegPosition(t, LoopLength(t), callbacks);
    if (Alive(t, generation)) t.complete = true;
}

void TweenSystem::SetLegPosition(TweenRecord& t, float legPosition, bool callbacks) {
    const float loop = LoopLength(t);
    // Mirrors the position on a backward leg: 0.5 into a 2-second leg becomes 1.5. A yo-yo of two
    // loops therefore finishes at position 0, back on its start value.
    ApplyTimeline(t, BackwardLeg(t) ? loop - legPosition : legPosition, callbacks);
}

// Applies the ease. A tweener hands the eased progress to its plugin, while a sequence turns it
// into an eased timeline position for its items.
void TweenSystem::ApplyTimeline(TweenRecord& t, float position, bool callbacks) {
    const float loop = LoopLength(t);
    const float progress = Mathf::Clamp01(position / loop);
    if (!t.isSequence) {
        t.position = position;
        if (t.plugin) t.plugin->Apply(Evaluate(t.ease, progress));
        return;
    }
    float target = position;
    // An ease that overshoots can send the target past the duration or make it move back during a
    // forward leg, which is why SequenceGoto takes its direction from the positions.
    if (t.ease != Ease::Linear && t.duration > 0.0f)
        target = Evaluate(t.ease, progress) * t.duration;
    SequenceGoto(t, target, callbacks);
}

void TweenSystem::SequenceGoto(TweenRecord& seq, float position, bool callbacks) {
    const std::uint32_t generation = seq.generation;
    const float previous = seq.sequenceEntered ? seq.position : -1.0f;
    seq.sequenceEntered = true;
    seq.position = position;
    const std::size_t n = seq.items.size();
    if (position >= previous) {
        for (std::size_t i = 0; i < n; ++i) {
            const SequenceItem& item = seq.items[i];
            if (item.child == kNoTween) {
                // The interval excludes the previous position and includes the new one, so a
                // callback on a frame boundary runs once: at 1.0 it fires going from 0.9 to 1.0
                // and not from 1.0 to 1.1.
                if (callbacks && item.callback && previous < item.start && item.start <= position) {
                    Call(item.callback);
                    if (!Alive(seq, generation)) return;
                }
                continue;
            }
            TweenRecord& child = Slot(item.child);
            if (position < item.start) continue;
            // The child must also be complete to be skipped. A child whose end is crossed in this
            // step still needs the call that writes its final value.
            if (previous >= item.end && child.complete) continue;
            ChildGoto(child, position - item.start, callbacks);
            if (!Alive(seq, generation)) return;
        }
    } else {
        // Reverse order matters when items animate the same property. With A over 0 to 1 and B
        // over 1 to 2, moving back to 0.5 first returns B to its start and then lets A write the
        // value that stays.
        for (std::size_t i = n; i-- > 0;) {
            const SequenceItem& item = seq.items[i];
            if (item.child == kNoTween) {
                if (callbacks && item.callback && position < item.start && item.start <= previous) {
                    Call(item.callback);
                    if (!Alive(seq, generation)) return;
                }
                continue;
            }
            TweenRecord& child = Slot(item.child);
            // A child that has not started has no captured start value to go back to.
            if (!child.started) continue;
            if (position >= item.end && previous >= item.end && child.complete) continue;
            ChildGoto(child, std::max(position - item.start, 0.0f), callbacks);
            if (!Alive(seq, generation)) return;
        }
    }
}

// Places a nested tween at a time counted from its item's start, its own delay included. With
// delay 0.5, duration 1 and 2 loops the span is 2.5, and local time 1.75 means 0.25 into the
// second loop.
void TweenSystem::ChildGoto(TweenRecord& child, float local, bool callbacks) {
    const std::uint32_t generation = child.generation;
    const float span = child.SpanInSequence();
    if (local >= span) {
        // Keeps onComplete from running again while the sequence stays beyond this child.
        if (child.complete) return;
        EnsureStarted(child);
        if (!Alive(child, generation)) return;
        GotoEnd(child, callbacks);
        if (!Alive(child, generation)) return;
        child.complete = true;
        if (callbacks) Call(child.onComplete);
        return;
    }
    const double elapsed = static_cast<double>(local) - child.delay;
    if (elapsed < 0.0) {
        // Inside the delay the target belongs at its start value, but only a child that has
        // already moved needs that written. One that has not started stays uncaptured until its
        // delay is over.
        if (child.started && (child.elapsed > 0.0 || child.complete)) RewindState(child);
        return;
    }
    EnsureStarted(child);
    if (!Alive(child, generation)) return;
    if (child.complete || elapsed < child.elapsed) {
        // Moving back inside the child: re-enter the loop that contains the new time.
        child.complete = false;
        // GotoElapsed cannot lower the loop index, so it is worked out here. A child of two
        // 1-second loops taken back from its end to 0.4 re-enters loop 0.
        child.loopIndex = static_cast<int>(std::floor(elapsed / LoopLength(child)));
        if (child.loops >= 0) child.loopIndex = std::min(child.loopIndex, child.loops - 1);
    }
    GotoElapsed(child, elapsed, callbacks);
}

// Puts the start value back without callbacks and clears the progress. The started flag stays set,
// and a tween that has not started has nothing written.
void TweenSystem::RewindState(TweenRecord& t) {
    t.loopIndex = 0;
    t.complete = false;
    if (t.started) ApplyTimeline(t, 0.0f, false);
    t.elapsed = 0.0;
    t.sequenceEntered = false;
    // The children's progress is cleared as well, as a child still marked complete could be passed
    // over on the next run.
    for (const SequenceItem& item : t.items) {
        if (item.child != kNoTween) {
            TweenRecord& child = Slot(item.child);
            child.elapsed = 0.0;
            child.loopIndex = 0;
            child.complete = false;
        }
    }
}

// --- Control -------------------------------------------------------------------------------------

void TweenSystem::KillRecord(TweenRecord& t, bool complete, bool silent) {
    if (!t.alive) return;
    const std::uint32_t generation = t.generation;
    // Finishing writes to the target, so a tween with a destroyed target is released without it,
    // and one already complete does not run onComplete again.
    if (complete && !t.complete && TargetsAlive(t)) {
        EnsureStarted(t);
        if (!Alive(t, generation)) return;
        GotoEnd(t, true);
        if (!Alive(t, generation)) return;
        t.complete = true;
        Call(t.onComplete);
        if (!Alive(t, generation)) return;
    }
    // Released before onKill runs: handles are already inactive inside that callback, and a Kill
    // made from it finds nothing.
    Release(t);
    if (!silent) Call(t.onKill);  // the record's contents live until the next compaction
}

void TweenSystem::Release(TweenRecord& t) {
    t.alive = false;
    // Invalidates every handle to this tween at once. The slot goes to the pending list and not
    // the free list, because callers further up the stack may still hold the record.
    ++t.generation;
    for (const SequenceItem& item : t.items) {
        if (item.child != kNoTween && Slot(item.child).alive) Release(Slot(item.child));
    }
    pendingFree_.push_back(t.slot);
}

void TweenSystem::Kill(TweenId id, bool complete) {
    TweenRecord* t = Find(id);
    // A nested tween is controlled through its sequence, so a direct call on its handle is ignored
    // here, as in Complete, Restart and Rewind.
    if (t == nullptr || t->parent != kNoTween) return;
    KillRecord(*t, complete, false);
}

void TweenSystem::Complete(TweenId id) {
    TweenRecord* t = Find(id);
    if (t == nullptr || t->parent != kNoTween || t->complete) return;
    const std::uint32_t generation = t->generation;
    if (!TargetsAlive(*t)) {
        KillRecord(*t, false, true);
        return;
    }
    EnsureStarted(*t);
    if (!Alive(*t, generation)) return;
    // Completing skips whatever was left of the delay, even though the start value has been read
    // just before.
    t->delayElapsed = t->delay;
    GotoEnd(*t, true);
    if (!Alive(*t, generation)) return;
    t->complete = true;
    Call(t->onComplete);
    if (Alive(*t, generation) && t->autoKill) KillRecord(*t, false, false);
}

void TweenSystem::Restart(TweenId id, bool includeDelay) {
    TweenRecord* t = Find(id);
    if (t == nullptr || t->parent != kNoTween) return;
    RewindState(*t);
    // Leaving out the delay marks it as fully waited, so Step goes straight to playing.
    t->delayElapsed = includeDelay ? 0.0f : t->delay;
    t->playing = true;
}

void TweenSystem::Rewind(TweenId id) {
    TweenRecord* t = Find(id);
    if (t == nullptr || t->parent != kNoTween) return;
    RewindState(*t);
    t->delayElapsed = 0.0f;
    t->playing = false;
}

// --- Sequences -----------------------------------------------------------------------------------

TweenRecord* TweenSystem::FindSequenceForEdit(TweenId sequence) {
    TweenRecord* seq = Find(sequence);
    if (seq == nullptr) return nullptr;
    if (!seq->isSequence) {
        Log::Warning("Tween: only a sequence takes appended tweens and callbacks");
        return nullptr;
    }
    // SequenceGoto holds references into the item list while callbacks run, and adding an item
    // could move that storage. Refusing edits after the start keeps them valid.
    if (seq->started) {
        Log::Warning("Tween: a sequence cannot be changed once it has started");
        return nullptr;
    }
    return seq;
}

bool TweenSystem::Insert(TweenId sequence, float time, TweenId childId) {
    TweenRecord* seq = FindSequenceForEdit(sequence);
    TweenRecord* child = Find(childId);
    if (seq == nullptr || child == nullptr) return false;
    if (child == seq || child->parent != kNoTween || child->started) {
        Log::Warning("Tween: a tween can join one sequence only, before it starts");
        return false;
    }
    time = std::max(time, 0.0f);
    // Set after the checks have passed, so a refused child remains an ordinary tween. From here on
    // the sequence updates it and Update drops it from the active list.
    child->parent = sequence.index;
    SequenceItem item;
    item.start = time;
    // The span is read once, so delay and loops must be set on the child beforehand. Inserted at 1
    // with delay 0.5, duration 1 and 2 loops, it ends at 3.5, and the sequence grows to at least
    // that.
    item.end = time + child->SpanInSequence();
    item.child = childId.index;
    seq->items.push_back(std::move(item));
    seq->duration = std::max(seq->duration, time + child->SpanInSequence());
    return true;
}

bool TweenSystem::Append(TweenId sequence, TweenId child) {
    TweenRecord* seq = FindSequenceForEdit(sequence);
    if (seq == nullptr) return false;
    // Read before Insert, which lengthens the sequence. After appending tweens of 1 and 2 seconds,
    // the second starts at 1 and the total is 3.
    const float at = seq->duration;
    if (!Insert(sequence, at, child)) return false;
    seq->lastAppendStart = at;
    return true;
}

bool TweenSystem::Join(TweenId sequence, TweenId child) {
    TweenRecord* seq = FindSequenceForEdit(sequence);
    if (seq == nullptr) return false;
    // Leaves lastAppendStart alone, so several joined tweens share the start of the last appended
    // one, or time 0 if there is none.
    return Insert(sequence, seq->lastAppendStart, child);
}

bool TweenSystem::AppendInterval(TweenId sequence, float seconds) {
    TweenRecord* seq = FindSequenceForEdit(sequence);
    if (seq == nullptr) return false;
    // A gap is just extra duration with no item behind it. A later Append starts after it, while
    // Join still lines up with the last appended tween.
    if (std::isfinite(seconds) && seconds > 0.0f) seq->duration += seconds;
    return true;
}

bool TweenSystem::InsertCallback(TweenId sequence, float time, std::function<void()> callback) {
    TweenRecord* seq = FindSequenceForEdit(sequence);
    if (seq == nullptr) return false;
    SequenceItem item;
    item.start = item.end = std::max(time, 0.0f);
    item.callback = std::move(callback);
    // Stretches the sequence to reach a callback placed beyond its end; otherwise the timeline
    // would stop short of it.
    seq->duration = std::max(seq->duration, item.start);
    seq->items.push_back(std::move(item));
    return true;
}

bool TweenSystem::AppendCallback(TweenId sequence, std::function<void()> callback) {
    TweenRecord* seq = FindSequenceForEdit(sequence);
    if (seq == nullptr) return false;
    return InsertCallback(sequence, seq->duration, std::move(callback));
}

// --- Groups --------------------------------------------------------------------------------------

template <class Fn>
int TweenSystem::ForEachById(std::string_view id, Fn&& fn) {
    // Counts the matching top-level tweens, whether or not the action changed them, so
    // CompleteById includes tweens that were already complete.
    int n = 0;
    // Index loop: fn may create tweens (growing active_), which are not visited.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& t = Slot(active_[i]);
        if (!t.alive || t.parent != kNoTween || t.id != id) continue;
        fn(TweenId{active_[i], t.generation});
        ++n;
    }
    return n;
}

int TweenSystem::PlayById(std::string_view id) {
    return ForEachById(id, [this](TweenId t) {
        if (TweenRecord* r = Find(t)) r->playing = true;
    });
}

int TweenSystem::PauseById(std::string_view id) {
    return ForEachById(id, [this](TweenId t) {
        if (TweenRecord* r = Find(t)) r->playing = false;
    });
}

int TweenSystem::RestartById(std::string_view id) {
    return ForEachById(id, [this](TweenId t) { Restart(t, true); });
}

int TweenSystem::CompleteById(std::string_view id) {
    return ForEachById(id, [this](TweenId t) { Complete(t); });
}

int TweenSystem::KillById(std::string_view id, bool complete) {
    return ForEachById(id, [this, complete](TweenId t) { Kill(t, complete); });
}

int TweenSystem::KillByTarget(const Object& target, bool complete) {
    int n = 0;
    // Killing does not shrink active_, so the indices hold throughout the loop. Tweens that
    // callbacks create land past this count and survive, and those killed by an earlier callback
    // fail the alive test.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& t = Slot(active_[i]);
        if (!t.alive || t.parent != kNoTween || !MatchesTarget(t, target)) continue;
        KillRecord(t, complete, false);
        ++n;
    }
    return n;
}

bool TweenSystem::IsTweening(const Object& target) const {
    for (std::uint32_t index : active_) {
        const TweenRecord& t = *slots_[index];
        // A tween still waiting out its delay counts as tweening, while a paused one does not.
        if (t.alive && t.parent == kNoTween && t.playing && !t.complete &&
            MatchesTarget(t, target)) {
            return true;
        }
    }
    return false;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& t = Slot(active_[i]);
        if (!t.alive || t.parent != kNoTween) continue;
        KillRecord(t, complete, false);
        ++n;
    }
    return n;
}

// Counts instead of using the list's size, because killed and adopted tweens stay listed until the
// next Update. Paused tweens and completed ones kept alive are included here but not in
// PlayingCount.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (std::uint32_t index : active_) {
        const TweenRecord& t = *slots_[index];
        n += t.alive && t.parent == kNoTween;
    }
    return n;
}

int TweenSystem::PlayingCount() const {
    int n = 0;
    for (std::uint32_t index : active_) {
        const TweenRecord& t = *slots_[index];
        n += t.alive && t.parent == kNoTween && t.playing && !t.complete;
    }
    return n;
}

}  // namespace engine::tween
