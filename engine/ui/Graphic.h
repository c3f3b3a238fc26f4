// Base of drawn UI elements: a colour, whether the pointer can hit it, and the tint that
// selectables apply on top of the colour. The renderer draws from this state.
#pragma once

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white;
    /// Whether the pointer stops here (and the element can receive pointer events).
    bool raycastTarget = true;

    /// Multiplied onto `color` when drawn; set by Button and other selectables so the
    /// element's own colour stays what game code wrote.
    Color tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    /// The colour to draw with: colour × tint, alpha × the canvas groups' alpha.
    Color drawColor() const;

    RectTransform* rectTransform() const;
    /// The nearest canvas above (or on) this element, or null.
    Canvas* canvas() const;

    /// Whether a screen point hits this element; the default is its rectangle.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color tint_ = Color::white;
};

}  // namespace engine
