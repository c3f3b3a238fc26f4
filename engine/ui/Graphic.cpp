// Shared behaviour of drawn elements.
#include "engine/ui/Graphic.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Color Graphic::drawColor() const {
    Color c = color * tint_;
    // Worked out on each call by walking up the parents, so a changed group alpha shows without
    // any notice to the graphics below.
    c.a *= CanvasGroup::GroupAlpha(transform());
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    // An object whose transform is not a RectTransform has no rectangle to test, so it is never
    // hit by default.
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace engine
