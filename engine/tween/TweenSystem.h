// The pool of running tweens and the engine system that advances them once per frame after
// Update (scaled or unscaled delta per tween). Handles refer to pool slots by index and
// generation, so a killed or completed tween's handle simply stops answering.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/objects/EngineLoop.h"
#include "engine/objects/Object.h"
#include "engine/tween/TweenRecord.h"

namespace engine::tween {

class TweenSystem final : public EngineSystem {
public:
    /// The one pool; registers itself with the engine loop on first use.
    static TweenSystem& Instance();

    SystemOrder Order() const override { return SystemOrder::Tween; }
    void PostUpdate() override;
    /// Drops every tween without completing it or calling any callback.
    void Reset() override;

    /// Advances every top-level tween; PostUpdate calls it with the frame's deltas.
    void Update(float deltaTime, float unscaledDeltaTime);

    /// Room for `tweens` tweens and sequences alive at once, made now, so that reaching that
    /// many later makes no record and grows no list (each record has room for a sequence of
    /// `kItemsKept` items). Never shrinks anything.
    void Reserve(std::size_t tweens);
    static constexpr std::size_t kItemsKept = 4;

    // --- Creation ---------------------------------------------------------------------------
    TweenId CreateTweener(std::unique_ptr<TweenPlugin> plugin, float duration);
    TweenId CreateSequence();

    /// The live record for `id`, or nullptr once the tween is killed or completed-and-killed.
    TweenRecord* Find(TweenId id);
    const TweenRecord* Find(TweenId id) const;

    // --- Control of one tween ----------------------------------------------------------------
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    void Restart(TweenId id, bool includeDelay);
    void Rewind(TweenId id);

    // --- Sequences ---------------------------------------------------------------------------
    /// Places `child` at `time` on the sequence's timeline. The child stops running on its own
    /// and belongs to the sequence from then on. Refused (with a warning) once the sequence
    /// has started, for a child that is itself nested or started, or for the sequence itself.
    bool Insert(TweenId sequence, float time, TweenId child);
    bool Append(TweenId sequence, TweenId child);
    bool Join(TweenId sequence, TweenId child);
    bool AppendInterval(TweenId sequence, float seconds);
    bool InsertCallback(TweenId sequence, float time, std::function<void()> callback);
    bool AppendCallback(TweenId sequence, std::function<void()> callback);

    // --- Groups ------------------------------------------------------------------------------
    int PlayById(std::string_view id);
    int PauseById(std::string_view id);
    int RestartById(std::string_view id);
    int CompleteById(std::string_view id);
    int KillById(std::string_view id, bool complete);
    /// Tweens whose target is `target`, or (when `target` is a GameObject) a component of it.
    int KillByTarget(const Object& target, bool complete);
    bool IsTweening(const Object& target) const;
    int KillAll(bool complete);
    /// Top-level tweens alive / alive and playing.
    int ActiveCount() const;
    int PlayingCount() const;

private:
    TweenSystem();
    static void Clear(TweenRecord& t);
    TweenRecord& Slot(std::uint32_t index) { return *slots_[index]; }
    TweenId Allocate();
    bool Alive(const TweenRecord& t, std::uint32_t generation) const {
        return t.alive && t.generation == generation;
    }
    bool TargetsAlive(const TweenRecord& t) const;
    bool MatchesTarget(const TweenRecord& t, const Object& target) const;
    TweenRecord* FindSequenceForEdit(TweenId sequence);

    void Step(TweenRecord& t, float dt);
    void EnsureStarted(TweenRecord& t);
    void GotoElapsed(TweenRecord& t, double elapsed, bool callbacks);
    void GotoEnd(TweenRecord& t, bool callbacks);
    void SetLegPosition(TweenRecord& t, float legPosition, bool callbacks);
    void ApplyTimeline(TweenRecord& t, float position, bool callbacks);
    void SequenceGoto(TweenRecord& seq, float position, bool callbacks);
    void ChildGoto(TweenRecord& child, float local, bool callbacks);
    void RewindState(TweenRecord& t);
    void KillRecord(TweenRecord& t, bool complete, bool silent);
    void Release(TweenRecord& t);
    static void Call(const std::function<void()>& fn);

    template <class Fn>
    int ForEachById(std::string_view id, Fn&& fn);

    std::vector<std::unique_ptr<TweenRecord>> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pendingFree_;  // reused only after the next compaction
    std::vector<std::uint32_t> active_;       // top-level tweens in creation order
};

}  // namespace engine::tween
