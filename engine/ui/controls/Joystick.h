// The on-screen movement stick. Put it on a raycast-target area; pressing there and
// dragging moves the handle inside the base and gives Horizontal/Vertical in -1..1.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class RectTransform;

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    /// Fixed: the base stays where it is laid out. Floating: the base jumps to where the
    /// finger lands and is hidden while the stick is not held.
    enum class JoystickType { Fixed, Floating };
    enum class AxisOptions { Both, Horizontal, Vertical };

    Joystick() = default;
    Joystick(const Joystick& other);

    JoystickType joystickType = JoystickType::Fixed;
    AxisOptions axisOptions = AxisOptions::Both;
    /// How far the handle travels, as a fraction of the base's radius.
    float handleRange = 1.0f;
    /// Deflections shorter than this (as a fraction of the radius) read as zero; longer
    /// ones are passed on unscaled.
    float deadZone = 0.0f;
    /// The base (its rectangle is the stick's full travel) and the handle, a child of
    /// the base anchored at its centre.
    Handle<RectTransform> background;
    Handle<RectTransform> handle;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }
    bool isHeld() const { return pointerId_ != kNone; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    std::string TypeName() const override { return "Joystick"; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    void Track(const Vector2& screenPoint);
    void Release();

    Vector2 input_;
    int pointerId_ = kNone;
};

}  // namespace engine
