// The screen region that captures the drag-to-look gesture: while a finger that pressed here
// is held, each drag adds its movement to one shared delta that the camera look consumes.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"

namespace game {

class LookArea : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler {
public:
    /// Shared by every look area: a finger is holding one.
    static inline bool isLooking = false;
    /// Pixels dragged and not yet taken by the camera look (it zeroes this each frame).
    static inline engine::Vector2 lookDelta;

    /// Stops looking and drops any delta not yet used.
    static void ResetData();
    /// false resets the gesture; true changes nothing (the next press starts a new one).
    void EnableDrag(bool enable);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    std::string TypeName() const override { return "LookArea"; }

protected:
    /// A hidden or disabled look area never leaves the view turning on a stale gesture.
    void OnDisable() override;

private:
    static constexpr int kNone = -1000;
    int pointerId_ = kNone;
};

}  // namespace game
