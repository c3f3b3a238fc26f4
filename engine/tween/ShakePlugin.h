// Shakes a vector (a local position or scale) around the value it had when the shake started,
// through random waypoints that alternate direction, and always ends back on that value.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenPlugin.h"

namespace engine::tween {

struct ShakeSettings {
    float duration = 1.0f;
    /// Largest offset per axis (an axis with 0 does not move).
    Vector3 strength{1.0f, 1.0f, 1.0f};
    /// Direction changes per second.
    int vibrato = 10;
    /// How far (degrees, 0..180) each new direction may stray from the opposite of the last.
    float randomness = 90.0f;
    /// Rounds every offset to whole units.
    bool snapping = false;
    /// Waypoints shrink linearly towards the end instead of keeping full strength.
    bool fadeOut = true;
};

class ShakePlugin final : public TweenPlugin {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    ShakePlugin(Getter getter, Setter setter, const ShakeSettings& settings);

    void Capture() override;
    void Apply(float eased) override;

    /// Shakes draw from their own generator so a visual effect never shifts the game's
    /// random sequence; the tween system restarts it on Reset for reproducible runs.
    static void ResetSeed();

private:
    Getter getter_;
    Setter setter_;
    ShakeSettings settings_;
    Vector3 origin_;
    std::vector<Vector3> waypoints_;  // offsets; the last is always zero
};

}  // namespace engine::tween
