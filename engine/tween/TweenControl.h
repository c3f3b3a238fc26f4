// The operations every tween handle offers (tweens and sequences alike): queries, control and
// fluent settings that return the handle itself, so calls chain:
//   tween::DOLocalMoveY(body, 1.24f, 0.2f).SetEase(Ease::Linear).OnComplete([this] { ... });
// A handle is a weak reference: once its tween is killed or has completed (and auto-killed),
// every call on it is a harmless no-op and the queries answer false.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/objects/Object.h"
#include "engine/tween/TweenSystem.h"

namespace engine::tween {

template <class Self>
class TweenControl {
public:
    TweenId id() const { return id_; }

    /// The tween exists (not killed, not auto-killed after completing).
    bool IsActive() const { return Record() != nullptr; }
    bool IsPlaying() const {
        const TweenRecord* t = Record();
        return t != nullptr && t->playing && !t->complete;
    }
    bool IsComplete() const {
        const TweenRecord* t = Record();
        return t != nullptr && t->complete;
    }
    /// One loop's length (sequences: the whole timeline), or with every loop (-1 if forever).
    float Duration(bool includeLoops = true) const {
        const TweenRecord* t = Record();
        if (t == nullptr) return 0.0f;
        if (!includeLoops) return t->duration;
        return t->loops < 0 ? -1.0f : t->duration * static_cast<float>(t->loops);
    }
    /// Seconds played since the delay ended, across loops.
    float Elapsed() const {
        const TweenRecord* t = Record();
        return t == nullptr ? 0.0f : static_cast<float>(t->elapsed);
    }
    int CompletedLoops() const {
        const TweenRecord* t = Record();
        return t == nullptr ? 0 : t->loopIndex + (t->complete ? 1 : 0);
    }

    // --- Control ----------------------------------------------------------------------------
    /// Stops the tween for good. With `complete` the target first jumps to the end value and
    /// OnComplete runs; without, the target keeps its current value.
    void Kill(bool complete = false) { TweenSystem::Instance().Kill(id_, complete); }
    /// Jumps to the end (end value, OnComplete) and, when auto-killed, ends the tween.
    void Complete() { TweenSystem::Instance().Complete(id_); }
    void Pause() {
        Set([](TweenRecord& t) { t.playing = false; });
    }
    void Play() {
        Set([](TweenRecord& t) { t.playing = true; });
    }
    void TogglePause() {
        Set([](TweenRecord& t) { t.playing = !t.playing; });
    }
    /// Back to the start values and playing again (the delay too unless told otherwise).
    void Restart(bool includeDelay = true) { TweenSystem::Instance().Restart(id_, includeDelay); }
    /// Back to the start values, paused.
    void Rewind() { TweenSystem::Instance().Rewind(id_); }

    /// Kills the tween this handle holds (without completing it) and takes `next` instead:
    /// the game's "one running animation per purpose" in one line.
    Self& Replace(const Self& next) {
        if (!(next.id_ == id_)) Kill(false);
        id_ = next.id_;
        return static_cast<Self&>(*this);
    }
    /// Forgets the tween without touching it.
    void Clear() { id_ = {}; }

    // --- Fluent settings ----------------------------------------------------------------------
    Self SetEase(Ease ease) const {
        return Set([ease](TweenRecord& t) { t.ease = ease; });
    }
    /// `loops` passes in all; -1 loops forever. Set before adding the tween to a sequence.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return Set([loops, type](TweenRecord& t) {
            t.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            t.loopType = type;
        });
    }
    /// Seconds to wait before starting (start values are read after it).
    Self SetDelay(float seconds) const {
        return Set([seconds](TweenRecord& t) { t.delay = seconds > 0.0f ? seconds : 0.0f; });
    }
    /// true: runs on unscaled time, so it keeps going while the time scale is 0.
    Self SetUpdate(bool unscaled) const {
        return Set([unscaled](TweenRecord& t) { t.unscaled = unscaled; });
    }
    Self SetId(std::string id) const {
        return Set([&id](TweenRecord& t) { t.id = std::move(id); });
    }
    /// The object the tween animates: the tween dies silently when it is destroyed, and
    /// DOTween::Kill(target) finds it. Shortcuts such as DOMove set it themselves.
    Self SetTarget(const Object& target) const {
        return Set([&target](TweenRecord& t) { t.target = target.id(); });
    }
    /// A second lifetime owner, usually the component whose callbacks the tween runs.
    Self SetLink(const Object& owner) const {
        return Set([&owner](TweenRecord& t) { t.link = owner.id(); });
    }
    /// false keeps the tween (paused at its end) after it completes, so it can be restarted.
    Self SetAutoKill(bool autoKill) const {
        return Set([autoKill](TweenRecord& t) { t.autoKill = autoKill; });
    }
    /// The end value is an offset from the start value.
    Self SetRelative(bool relative = true) const {
        return Set([relative](TweenRecord& t) {
            if (t.plugin) t.plugin->SetRelative(relative);
        });
    }
    Self OnStart(std::function<void()> fn) const { return SetCallback(&TweenRecord::onStart, fn); }
    /// Every frame the tween advances, after the value is written.
    Self OnUpdate(std::function<void()> fn) const {
        return SetCallback(&TweenRecord::onUpdate, fn);
    }
    Self OnStepComplete(std::function<void()> fn) const {
        return SetCallback(&TweenRecord::onStepComplete, fn);
    }
    Self OnComplete(std::function<void()> fn) const {
        return SetCallback(&TweenRecord::onComplete, fn);
    }
    /// When the tween is killed by code or after completing; not when its target dies.
    Self OnKill(std::function<void()> fn) const { return SetCallback(&TweenRecord::onKill, fn); }

protected:
    TweenControl() = default;
    explicit TweenControl(TweenId id) : id_(id) {}

    const TweenRecord* Record() const { return TweenSystem::Instance().Find(id_); }

    template <class Fn>
    Self Set(Fn&& fn) const {
        if (TweenRecord* t = TweenSystem::Instance().Find(id_)) fn(*t);
        return static_cast<const Self&>(*this);
    }
    Self SetCallback(std::function<void()> TweenRecord::*slot, std::function<void()>& fn) const {
        return Set([&](TweenRecord& t) { t.*slot = std::move(fn); });
    }

    TweenId id_;
};

}  // namespace engine::tween
