// The motion runs on unscaled time so the hand keeps pointing while the game waits on the player.
#include "game/tutorial/TutorialPointer.h"

#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Each late update places a pointing hand over its target and applies one looping gesture. Screen
// corners of the target and of the parent panel are compared, so the hand follows any screen size
// or layout change. Without a target or a usable panel it stays where it was.
engine::Vector2 Centre(const engine::RectTransform& rect) {
    engine::Vector3 c[4];
    rect.GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

}  // namespace

bool TutorialPointer::PointedAt(engine::Vector2& screenPoint) const {
    const engine::RectTransform* rect = target.Get();
    if (rect == nullptr) return false;
    screenPoint = Centre(*rect);
    return true;
}

void TutorialPointer::LateUpdate() {
    auto* self = dynamic_cast<engine::RectTransform*>(&transform());
    auto* panel = self != nullptr ? dynamic_cast<engine::RectTransform*>(transform().parent())
                                  : nullptr;
    engine::Vector2 point;
    if (panel == nullptr || !PointedAt(point)) return;
    engine::Vector3 corners[4];
    panel->GetWorldCorners(corners);
    const float widthPixels = corners[2].x - corners[0].x;
    const float widthUnits = panel->rect().width;
    if (widthPixels <= 0.0f || widthUnits <= 0.0f) return;
    // Converts pixels to panel units: a 1920-unit panel drawn 960 pixels wide gives 0.5, so a
    // point 480 pixels from its left edge lands at 960.
    const float pixelsPerUnit = widthPixels / widthUnits;
    engine::Vector2 at{(point.x - corners[0].x) / pixelsPerUnit,
                       (point.y - corners[0].y) / pixelsPerUnit};

    const float phase = std::fmod(engine::Time::unscaledTime(), period) / period;  // 0..1
    float scale = 1.0f;
    switch (gesture) {
        case Gesture::Tap:
            scale = 1.0f + 0.2f * std::abs(std::sin(phase * 3.14159265f));
            break;
        case Gesture::Push:
            at.y += travel * phase;
            break;
        case Gesture::Drag:
            // Swings both ways from the centre, whereas the push climbs and then jumps back.
            at.x += travel * std::sin(phase * 2.0f * 3.14159265f);
            break;
    }
    // The position was measured from the panel's lower-left corner, so the anchors must be there
    // too.
    self->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    self->SetAnchoredPosition(at);
    self->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace game
