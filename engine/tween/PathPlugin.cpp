// Arc-length table over the sampled curve, so eased progress maps to distance travelled.
#include "engine/tween/PathPlugin.h"

#include <algorithm>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine::tween {

// The resolution is kept at 1 or more because Capture divides by it.
PathPlugin::PathPlugin(Getter getter, Setter setter, std::vector<Vector3> waypoints, PathType type,
                       int resolution)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)),
      type_(type),
      resolution_(std::max(1, resolution)) {}

// The whole part of u picks the segment and the fraction is the place within it: with four points,
// u = 1.25 is a quarter of the way from the second point to the third.
Vector3 PathPlugin::PointOnCurve(float u) const {
    if (points_.empty()) return Vector3::zero;
    const int segments = static_cast<int>(points_.size()) - 1;
    if (segments <= 0) return points_.front();
    u = Mathf::Clamp(u, 0.0f, static_cast<float>(segments));
    // At u equal to the segment count this stays on the last segment with t = 1, so p2 remains
    // inside the array.
    int i = std::min(static_cast<int>(u), segments - 1);
    float t = u - static_cast<float>(i);
    const Vector3& p1 = points_[static_cast<std::size_t>(i)];
    const Vector3& p2 = points_[static_cast<std::size_t>(i + 1)];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * t;
    // End segments reuse their end point as the outer control point.
    const Vector3& p0 = points_[static_cast<std::size_t>(std::max(i - 1, 0))];
    const Vector3& p3 = points_[static_cast<std::size_t>(std::min(i + 2, segments))];
    const float t2 = t * t, t3 = t2 * t;
    // Catmull-Rom weights: t = 0 yields exactly p1 and t = 1 yields p2, so the curve passes
    // through each waypoint and neighbouring segments meet.
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Rebuilds everything from the current position, so a repeated capture starts afresh. The points
// must be in place before sampling, since PointOnCurve reads them.
void PathPlugin::Capture() {
    points_.clear();
    points_.push_back(getter_());
    points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
    const int segments = static_cast<int>(points_.size()) - 1;
    samples_.clear();
    lengths_.clear();
    // One sample per step plus the starting point: two waypoints at resolution 10 make 2 segments
    // and 21 samples.
    const int count = std::max(segments, 0) * resolution_ + 1;
    samples_.reserve(static_cast<std::size_t>(count));
    lengths_.reserve(static_cast<std::size_t>(count));
    float total = 0.0f;
    for (int k = 0; k < count; ++k) {
        Vector3 p = PointOnCurve(static_cast<float>(k) / static_cast<float>(resolution_));
        if (k > 0) total += Vector3::Distance(samples_.back(), p);
        samples_.push_back(p);
        lengths_.push_back(total);
    }
}

void PathPlugin::Apply(float eased) {
    if (samples_.empty()) return;
    const float total = lengths_.back();
    // A path without length has nothing to divide by, so the target is put on its last sample.
    if (samples_.size() == 1 || total <= 0.0f) {
        setter_(samples_.back());
        return;
    }
    // The clamp holds an overshooting ease at the ends of the path.
    const float d = Mathf::Clamp01(eased) * total;
    // The lengths never decrease, which the binary search needs. With lengths 0, 2, 6 and eased
    // 0.5, d is 3, the search finds 6, and f = (3 - 2) / 4 = 0.25 between the last two samples.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), d);
    if (it == lengths_.begin()) {
        setter_(samples_.front());
        return;
    }
    if (it == lengths_.end()) {
        setter_(samples_.back());
        return;
    }
    auto i = static_cast<std::size_t>(it - lengths_.begin());
    const float span = lengths_[i] - lengths_[i - 1];
    const float f = span > 0.0f ? (d - lengths_[i - 1]) / span : 1.0f;
    setter_(samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f);
}

}  // namespace engine::tween
