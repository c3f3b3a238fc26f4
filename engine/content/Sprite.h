// A decoded image ready for the UI: straight (non-premultiplied) RGBA pixels kept in memory.
// Sprites come from Resources::LoadSprite and are shared, immutable, between their users.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

struct Sprite {
    /// The asset name: the file name without folder or extension ("Ring" for "Icons/Ring.png").
    std::string name;
    /// Size in pixels; both are at least 1 for a loaded sprite.
    int width = 0;
    int height = 0;
    /// width × height × 4 bytes, row-major, top row first, straight alpha.
    std::vector<std::uint8_t> rgba;
    /// Pivot in pixels from the bottom-left corner; the centre for loaded sprites.
    Vector2 pivot;
    /// How many pixels make one world unit when the sprite is drawn in the world.
    float pixelsPerUnit = 100.0f;
    /// Set when the picture is a centred round shape, white on transparent: a disc of radius
    /// `roundOuter` (a fraction of the side) less the disc of radius `roundInner` (0: none). The
    /// UI draws such a sprite from these numbers, which costs less than reading its texels.
    float roundOuter = 0.0f;
    float roundInner = 0.0f;
    /// When set, the same pixels also sit in `atlas`, their top-left corner at texel
    /// (atlasX, atlasY) from the atlas's top-left. The UI draws such sprites from the atlas,
    /// so all of one atlas share a texture and, drawn together, one draw call.
    std::shared_ptr<const Sprite> atlas;
    int atlasX = 0;
    int atlasY = 0;
};

}  // namespace engine
