// The loot subsystem's registration: what every "loot" placement of a level gets (the carried
// item, the collectable with its outline and price tag) and what the Gameplay scene gets (the
// loot scanner).
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::items {

/// Object names of a built loot item, for lookups from tests and tools.
inline constexpr const char* kPriceTagName = "PriceTag";
inline constexpr const char* kPriceTextName = "PriceText";

/// Adds the loot behaviours to the "loot" kind. Call once, before levels are built.
void RegisterLootBehaviours();

/// Makes `loot` (a built loot object with its collider, body and model) collectable as the
/// catalogue item `itemId`.
void AttachLoot(engine::GameObject& loot, const char* itemId);

/// The loot scanner over a centred scan area on its own overlay canvas; returns the canvas.
engine::GameObject* AddItemScannerToScene();

}  // namespace game::items
