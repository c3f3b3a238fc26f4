// The tween library's front door: generic value tweens, sequences, and operations on groups of
// tweens found by id or by target. Shortcuts for transforms and widgets are in TweenShortcuts.h.
#pragma once

#include <algorithm>

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/objects/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/ValuePlugin.h"

namespace engine::tween {

class DOTween {
public:
    /// Ease of new tweens unless they set one (sequences are Linear). Reset to OutQuad on
    /// EngineLoop::Shutdown.
    static inline Ease defaultEase = Ease::OutQuad;

    /// Tweens whatever `getter` reads and `setter` writes (float, Vector2, Vector3, Color) to
    /// `endValue` over `duration` seconds. The start value is read when the tween starts.
    /// Tie it to the object that owns the value with SetTarget, so it dies with it:
    ///   DOTween::To([img] { return img->fillAmount(); },
    ///                          [img](float v) { img->SetFillAmount(v);
    ///                          }, 1.0f, 2.0f).SetTarget(*img);
    template <class T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T endValue,
                          float duration) {
        return TweenHandle(TweenSystem::Instance().CreateTweener(
            std::make_unique<ValuePlugin<T>>(std::move(getter), std::move(setter), endValue),
            duration));
    }
    /// Makes room for this many tweens and sequences alive at once, so that reaching that many
    /// later allocates no tween record.
    static void SetTweensCapacity(int tweeners, int sequences) {
        TweenSystem::Instance().Reserve(static_cast<std::size_t>(std::max(tweeners, 0)) +
                                        static_cast<std::size_t>(std::max(sequences, 0)));
    }
    /// A tween over a custom plugin (shakes, paths, typed text and anything else).
    static TweenHandle Custom(std::unique_ptr<TweenPlugin> plugin, float duration) {
        return TweenHandle(TweenSystem::Instance().CreateTweener(std::move(plugin), duration));
    }

    /// A new, empty sequence; it starts on the next frame once built.
    static tween::Sequence Sequence() {
        return tween::Sequence(TweenSystem::Instance().CreateSequence());
    }

    /// Plays every tween whose id is `id` (those made paused, or paused since). Returns how many.
    static int Play(std::string_view id) { return TweenSystem::Instance().PlayById(id); }
    static int Pause(std::string_view id) { return TweenSystem::Instance().PauseById(id); }
    static int Restart(std::string_view id) { return TweenSystem::Instance().RestartById(id); }
    static int Complete(std::string_view id) { return TweenSystem::Instance().CompleteById(id); }
    static int Kill(std::string_view id, bool complete = false) {
        return TweenSystem::Instance().KillById(id, complete);
    }
    /// Kills the tweens animating `target` (or, for a GameObject, any of its components).
    static int Kill(const Object& target, bool complete = false) {
        return TweenSystem::Instance().KillByTarget(target, complete);
    }
    static int Kill(const Object* target, bool complete = false) {
        return target == nullptr ? 0 : Kill(*target, complete);
    }
    static int KillAll(bool complete = false) { return TweenSystem::Instance().KillAll(complete); }
    static bool IsTweening(const Object& target) {
        return TweenSystem::Instance().IsTweening(target);
    }
    static int TotalActiveTweens() { return TweenSystem::Instance().ActiveCount(); }
    static int TotalPlayingTweens() { return TweenSystem::Instance().PlayingCount(); }
};

}  // namespace engine::tween
