// A weak handle to one tween or sequence. Keep one per purpose in a component and start the
// next animation with `handle.Replace(tween::DOScale(...))`.
#pragma once

#include "engine/tween/TweenControl.h"

namespace engine::tween {

class TweenHandle : public TweenControl<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : TweenControl(id) {}
    /// Any handle (a Sequence too) can be kept as a plain TweenHandle.
    template <class Other>
    TweenHandle(const TweenControl<Other>& other) : TweenControl(other.id()) {}
};

}  // namespace engine::tween
