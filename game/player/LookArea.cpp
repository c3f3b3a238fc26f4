// One finger owns the gesture, so a second touch landing on the look area cannot end the
// first one's drag when it lifts.
#include "game/player/LookArea.h"

#include "engine/ui/PointerEventData.h"

namespace game {

void LookArea::ResetData() {
    isLooking = false;
    lookDelta = engine::Vector2::zero;
}

void LookArea::EnableDrag(bool enable) {
    if (enable) return;
    pointerId_ = kNone;
    ResetData();
}

void LookArea::OnPointerDown(engine::PointerEventData& eventData) {
    if (pointerId_ != kNone && isLooking) return;
    pointerId_ = eventData.pointerId;
    isLooking = true;
}

void LookArea::OnDrag(engine::PointerEventData& eventData) {
    if (!isLooking || eventData.pointerId != pointerId_) return;
    // Several drags can arrive in one frame; adding keeps every pixel until the look takes it.
    lookDelta += eventData.delta;
}

void LookArea::OnPointerUp(engine::PointerEventData& eventData) {
    if (eventData.pointerId != pointerId_) return;
    pointerId_ = kNone;
    ResetData();
}

void LookArea::OnDisable() {
    if (pointerId_ == kNone) return;
    pointerId_ = kNone;
    ResetData();
}

}  // namespace game
