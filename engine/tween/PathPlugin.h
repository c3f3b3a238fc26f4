// Moves a position along a path that starts where the target is when the tween starts and runs
// through the given waypoints, straight or as a Catmull-Rom curve, at constant speed.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

class PathPlugin final : public TweenPlugin {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    /// `resolution`: samples per segment used to measure the curve (at least 1).
    PathPlugin(Getter getter, Setter setter, std::vector<Vector3> waypoints, PathType type,
               int resolution);

    void Capture() override;
    void Apply(float eased) override;

    /// The point at curve parameter `u` (0..segments) of the captured path; for tests.
    Vector3 PointOnCurve(float u) const;
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

private:
    Getter getter_;
    Setter setter_;
    std::vector<Vector3> waypoints_;
    PathType type_;
    int resolution_;
    std::vector<Vector3> points_;   // start + waypoints
    std::vector<Vector3> samples_;  // evenly spaced in curve parameter
    std::vector<float> lengths_;    // arc length up to each sample
};

}  // namespace engine::tween
