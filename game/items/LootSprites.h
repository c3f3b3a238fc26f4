// Sprites the loot and the deposit machine draw, made as data in code: the price tag's
// backing, the machine's two faces and its glitch noise.
#pragma once

#include <memory>

#include "engine/content/Sprite.h"

namespace game::items {

/// A rounded yellow tag, 96×48 pixels.
std::shared_ptr<const engine::Sprite> PriceTagSprite();
/// A yellow face; `happy` turns the mouth up.
std::shared_ptr<const engine::Sprite> FaceSprite(bool happy);
/// Coloured noise bars.
std::shared_ptr<const engine::Sprite> GlitchSprite();

}  // namespace game::items
