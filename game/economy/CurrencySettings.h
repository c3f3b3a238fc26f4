// One currency shown on a screen for the flying-coin animation: its pile of coin images, the
// counter it updates and the rectangles the coins start from and fly to.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEnums.h"

namespace game {

struct CurrencySettings {
    /// Which currency this entry animates.
    CurrencyType currencyType = CurrencyType::Coins;
    /// Holds the coin images as its children.
    engine::Handle<engine::GameObject> pileOfCurrency;
    /// The balance display, set to the stored coin total after the animation.
    engine::Handle<engine::Text> counter;
    /// Where the coins fly to.
    engine::Handle<engine::RectTransform> targetTransform;
    /// Where the pile is shown.
    engine::Handle<engine::RectTransform> spawnTransform;
    /// Kept for the scene's sake; the animation plays the sound bank's "Coin" instead.
    std::shared_ptr<const engine::AudioClip> soundEffect;
};

}  // namespace game
