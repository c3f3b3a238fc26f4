// A timeline of tweens, gaps and callbacks that plays as one tween: built in the frame it is
// created, then started, looped, killed and awaited like any other.
#pragma once

#include <functional>

#include "engine/tween/TweenControl.h"
#include "engine/tween/TweenHandle.h"

namespace engine::tween {

class Sequence : public TweenControl<Sequence> {
public:
    /// An empty handle; DOTween::Sequence() makes a real one.
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenControl(id) {}

    /// Adds `tween` at the end of the timeline. The tween now belongs to the sequence.
    Sequence Append(const TweenHandle& tween) const {
        TweenSystem::Instance().Append(id_, tween.id());
        return *this;
    }
    /// Adds `tween` to start together with the last appended one.
    Sequence Join(const TweenHandle& tween) const {
        TweenSystem::Instance().Join(id_, tween.id());
        return *this;
    }
    /// Adds `tween` at `time` seconds from the start of the timeline.
    Sequence Insert(float time, const TweenHandle& tween) const {
        TweenSystem::Instance().Insert(id_, time, tween.id());
        return *this;
    }
    Sequence AppendInterval(float seconds) const {
        TweenSystem::Instance().AppendInterval(id_, seconds);
        return *this;
    }
    Sequence AppendCallback(std::function<void()> callback) const {
        TweenSystem::Instance().AppendCallback(id_, std::move(callback));
        return *this;
    }
    Sequence InsertCallback(float time, std::function<void()> callback) const {
        TweenSystem::Instance().InsertCallback(id_, time, std::move(callback));
        return *this;
    }
};

}  // namespace engine::tween
