// Tweens a rotation towards Euler angles (degrees), by the short way or through the angles.
#pragma once

#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/tween/TweenPlugin.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

class RotationPlugin final : public TweenPlugin {
public:
    using Getter = std::function<Quaternion()>;
    using Setter = std::function<void(const Quaternion&)>;

    RotationPlugin(Getter getter, Setter setter, Vector3 endEuler, RotateMode mode);

    void Capture() override;
    void Apply(float eased) override;
    void SetRelative(bool relative) override { relative_ = relative; }

private:
    Getter getter_;
    Setter setter_;
    Vector3 endEuler_;
    RotateMode mode_;
    bool relative_ = false;
    Quaternion startRotation_;
    Quaternion endRotation_;
    Vector3 startEuler_;
    Vector3 targetEuler_;
};

}  // namespace engine::tween
