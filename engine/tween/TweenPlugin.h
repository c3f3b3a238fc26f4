// What a tweener animates: reads its start value from the target when the tween starts and
// writes the value for an eased progress. Plugins never check the target's lifetime; the tween
// system does that before calling them.
#pragma once

namespace engine::tween {

class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    /// Called once, when the tween first starts (after its delay), to read the start value.
    virtual void Capture() = 0;
    /// Writes the value for eased progress `eased` (0 at the start, 1 at the end; eases such as
    /// OutBack go beyond). Only called after Capture.
    virtual void Apply(float eased) = 0;
    /// Relative tweens treat the end value as an offset from the captured start.
    virtual void SetRelative(bool /*relative*/) {}
};

}  // namespace engine::tween
