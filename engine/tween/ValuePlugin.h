// Tweens any value with + - and * float (float, Vector2, Vector3, Color) through a getter and a
// setter: the generic base of position, scale, colour, fill and anchored-position tweens.
#pragma once

#include <functional>
#include <utility>

#include "engine/tween/TweenPlugin.h"

namespace engine::tween {

template <class T>
class ValuePlugin final : public TweenPlugin {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValuePlugin(Getter getter, Setter setter, T endValue)
        : getter_(std::move(getter)), setter_(std::move(setter)), endInput_(endValue) {}

    void Capture() override {
        start_ = getter_();
        end_ = relative_ ? start_ + endInput_ : endInput_;
    }
    // Unclamped, so overshooting eases overshoot the value too.
    void Apply(float eased) override { setter_(start_ + (end_ - start_) * eased); }
    void SetRelative(bool relative) override { relative_ = relative; }

private:
    Getter getter_;
    Setter setter_;
    T endInput_;
    T start_{};
    T end_{};
    bool relative_ = false;
};

}  // namespace engine::tween
