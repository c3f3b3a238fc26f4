// Waypoint generation for shakes, and the walk along them.
#include "engine/tween/ShakePlugin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine::tween {
namespace {

// Shared by all shakes, so the order in which they capture decides what each one draws. It must
// never be zero, because xorshift would then return zero forever.
std::uint32_t g_seed = 0x9E3779B9u;

float NextUnit() {  // xorshift32, uniform in [0, 1)
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 17;
    g_seed ^= g_seed << 5;
    // The top 24 bits fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(g_seed >> 8) / 16777216.0f;
}

float NextRange(float lo, float hi) {
    return lo + (hi - lo) * NextUnit();
}

// Draws points in a cube and keeps those inside the unit ball, which avoids favouring the corners.
// Very short vectors are redrawn, as their length is the divisor.
Vector3 NextDirection() {
    for (;;) {
        Vector3 v(NextRange(-1, 1), NextRange(-1, 1), NextRange(-1, 1));
        float sq = v.sqrMagnitude();
        if (sq > 1e-4f && sq <= 1.0f) return v / std::sqrt(sq);
    }
}

}  // namespace

void ShakePlugin::ResetSeed() {
    g_seed = 0x9E3779B9u;
}

ShakePlugin::ShakePlugin(Getter getter, Setter setter, const ShakeSettings& settings)
    : getter_(std::move(getter)), setter_(std::move(setter)), settings_(settings) {}

void ShakePlugin::Capture() {
    origin_ = getter_();
    // A vibrato of 10 over 0.5 seconds gives 5 waypoints. At least two are needed: one offset and
    // the closing zero.
    const int count =
        std::max(2, static_cast<int>(static_cast<float>(settings_.vibrato) * settings_.duration));
    waypoints_.assign(static_cast<std::size_t>(count), Vector3::zero);
    const float randomness = Mathf::Clamp(settings_.randomness, 0.0f, 180.0f);
    Vector3 direction = NextDirection();
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0) {
            Quaternion turn =
                Quaternion::AngleAxis(NextRange(-randomness, randomness), NextDirection());
            // Reverses the last direction, then turns it by up to the randomness angle; at 0 the
            // shake swings back and forth along one line.
            direction = (turn * -direction).normalized();
        }
        // With 5 waypoints the offsets scale by 1, 0.75, 0.5 and 0.25.
        float fade =
            settings_.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        Vector3 offset = Vector3::Scale(direction, settings_.strength) * fade;
        if (settings_.snapping) {
            offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
        }
        waypoints_[static_cast<std::size_t>(i)] = offset;
    }
    // The last waypoint stays zero: every shake ends where it began.
}

// Each waypoint ends an equal share of the progress, the first share starting from no offset. With
// 5 waypoints, 0.5 gives along = 2.5, halfway between waypoints 1 and 2.
void ShakePlugin::Apply(float eased) {
    const float t = Mathf::Clamp01(eased);
    const auto count = static_cast<float>(waypoints_.size());
    const float along = t * count;
    auto index = static_cast<std::size_t>(along);
    // Full progress lands here and sets the origin itself, free of rounding error.
    if (index >= waypoints_.size()) {
        setter_(origin_);
        return;
    }
    const Vector3 from = index == 0 ? Vector3::zero : waypoints_[index - 1];
    const Vector3 to = waypoints_[index];
    const float frac = along - static_cast<float>(index);
    setter_(origin_ + from + (to - from) * frac);
}

}  // namespace engine::tween
