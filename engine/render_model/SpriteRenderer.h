// Draws a sprite as a camera-facing or flat quad in the world, tinted and optionally flipped.
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"
#include "engine/content/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const Sprite> sprite;
    Color tint = Color::white;
    bool flipX = false;
    bool flipY = false;
    /// Higher draws on top of lower among overlapping sprites.
    int sortingOrder = 0;
    /// Turn towards the camera every frame instead of lying in the object's XY plane.
    bool billboard = false;

    Color color() const { return tint; }
    void SetColor(const Color& c) { tint = c; }

    std::string TypeName() const override { return "SpriteRenderer"; }
};

}  // namespace engine
