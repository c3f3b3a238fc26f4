// What a tweener animates: reads its start value from the target when the tween starts and
// writes the value for an eased progress. Plugins never check the target's lifetime; the tween
// system does that before calling them.
#pragma once

#include <cstddef>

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

    /// Game code starts tweens every frame (a crosshair eased on each aim test): plugins come
    /// from blocks recycled by size, so a steady rate of new tweens allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    /// Makes room for plugins of `bytes` in all, so a level's first door swung late in a run
    /// finds its plugin's block waiting.
    static void ReserveBlocks(std::size_t bytes);
};

}  // namespace engine::tween
