// Small builders for the plain-coloured widgets of the start-up and menu screens.
#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/content/Sprite.h"

namespace game::screens {

/// A root overlay canvas scaled from the 1920×1080 reference layout.
engine::GameObject* MakeCanvas(std::string_view name, int sortingOrder = 0);

/// A rectangle anchored at `anchor` of its parent (0,0 lower-left), centred there plus
/// `offset`, of the given size.
engine::RectTransform* MakeRect(std::string_view name, engine::Transform& parent,
                                engine::Vector2 anchor, engine::Vector2 offset,
                                engine::Vector2 size);
/// A rectangle covering its whole parent.
engine::RectTransform* MakeFullRect(std::string_view name, engine::Transform& parent);

engine::Image* AddImage(engine::RectTransform& rect, const engine::Color& color);
/// A label that does not take the pointer, so it never hides a button beneath it.
engine::Text* AddText(engine::RectTransform& rect, std::string_view text, int fontSize,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

/// A horizontal bar: a dark track with a filled image over it that starts empty.
engine::Image* MakeProgressBar(std::string_view name, engine::Transform& parent,
                               engine::Vector2 anchor, engine::Vector2 offset,
                               engine::Vector2 size);

/// A coloured button with a centred caption.
engine::Button* MakeButton(std::string_view name, engine::Transform& parent, engine::Vector2 anchor,
                           engine::Vector2 offset, engine::Vector2 size, std::string_view caption,
                           const engine::Color& color);

/// Puts `icon` at the left end of a button made by MakeButton, its caption moved aside for it.
void AddLeadingIcon(engine::Button& button, std::shared_ptr<const engine::Sprite> icon,
                    const engine::Color& tint = engine::Color::white);

}  // namespace game::screens
