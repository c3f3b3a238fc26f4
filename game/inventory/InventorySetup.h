// Wiring of the inventory into the game: its asset types, its shared assets and, in the
// Gameplay scene, the inventory manager with the bag panel.
#pragma once

#include <memory>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class BagCapacityManager;
class InventoryItemData;
class InventoryManager;
class LevelManager;
}  // namespace game

namespace game::inventory {

/// The bag's base capacity in the shipped game, in money.
inline constexpr int kTotalBagCapacity = 500;
inline constexpr const char* kInventoryManagerName = "InventoryManager";
inline constexpr const char* kBagPackPanelName = "BagPackPanel";
inline constexpr const char* kInventoryRowName = "InventoryRow";

/// Lets asset files name "BagCapacityManager" and "InventoryItemData". Calling again does
/// nothing.
void RegisterInventoryAssetTypes();

/// The asset "BagCapacityManager", made on first use when the content has none.
std::shared_ptr<BagCapacityManager> GetBagCapacityManager();
/// The asset "InventoryItemData" over the catalogue asset, made on first use when missing.
std::shared_ptr<InventoryItemData> GetInventoryItemData();

/// The inventory manager (reading targets from `levels`) and its bag panel: the rows are built
/// into `bagPanel` when the HUD has one, else into a hidden panel of its own under `canvas`.
/// Call while building the Gameplay scene, before the game manager is activated.
InventoryManager* AddInventoryToScene(LevelManager& levels, engine::Transform& canvas,
                                      engine::GameObject* bagPanel = nullptr);

}  // namespace game::inventory
