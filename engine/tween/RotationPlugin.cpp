// Fast mode slerps between quaternions; FastBeyond360 lerps the Euler triple itself.
#include "engine/tween/RotationPlugin.h"

#include <utility>

namespace engine::tween {

RotationPlugin::RotationPlugin(Getter getter, Setter setter, Vector3 endEuler, RotateMode mode)
    : getter_(std::move(getter)), setter_(std::move(setter)), endEuler_(endEuler), mode_(mode) {}

void RotationPlugin::Capture() {
    startRotation_ = getter_();
    startEuler_ = startRotation_.eulerAngles();
    if (mode_ == RotateMode::Fast) {
        // Multiplying on the right applies the relative turn in the rotation's own starting frame.
        endRotation_ = relative_ ? startRotation_ * Quaternion::Euler(endEuler_)
                                 : Quaternion::Euler(endEuler_);
    } else {
        // The angles are not wrapped, so full turns survive: from 0 to 720, an eased value of 0.25
        // gives 180 degrees.
        targetEuler_ = relative_ ? startEuler_ + endEuler_ : endEuler_;
    }
}

void RotationPlugin::Apply(float eased) {
    if (mode_ == RotateMode::Fast) {
        // Unclamped, so back and elastic eases can swing past the end rotation and return.
        setter_(Quaternion::SlerpUnclamped(startRotation_, endRotation_, eased));
    } else {
        setter_(Quaternion::Euler(startEuler_ + (targetEuler_ - startEuler_) * eased));
    }
}

}  // namespace engine::tween
