// The bob is a sine over each half cycle: x sways out and back, y dips and rises, so
// both are exactly zero where one half cycle ends and the next begins.
#include "engine/camera/HeadBob.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/objects/Time.h"

namespace engine {

void HeadBob::Setup(const Vector3& restLocalPosition) {
    rest_ = restLocalPosition;
    offset_ = Vector3::zero;
    phase_ = 0.0f;
    swayRight_ = true;
    atRest_ = true;
}

Vector3 HeadBob::OffsetAt(float phase, const Vector3& bobRange) {
    const float s = std::sin(phase);
    const float dip = std::sin(phase) * std::sin(phase);  // 0 at both ends, 1 in the middle
    return {s * bobRange.x, -dip * bobRange.y, s * bobRange.z};
}

Vector3 HeadBob::DoHeadBob(float speed, const Vector3& bobRange) {
    return DoHeadBob(speed, bobRange, Time::deltaTime());
}

Vector3 HeadBob::DoHeadBob(float speed, const Vector3& bobRange, float deltaTime) {
    const Vector3 before = offset_;
    const float step = Mathf::Max(0.0f, speed * cyclesPerSecond * deltaTime) * 2.0f * Mathf::PI;
    if (step <= 0.0f) return Vector3::zero;
    phase_ += step;
    if (phase_ >= Mathf::PI) {
        // End of a half cycle: land exactly at rest; the next step starts the other side.
        phase_ = 0.0f;
        swayRight_ = !swayRight_;
        offset_ = Vector3::zero;
        atRest_ = true;
    } else {
        Vector3 o = OffsetAt(phase_, bobRange);
        if (!swayRight_) o.x = -o.x;
        offset_ = o;
        atRest_ = false;
    }
    return offset_ - before;
}

}  // namespace engine
