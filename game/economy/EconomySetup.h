// Wiring of the economy into the rest of the game: its asset types, the two shared economy
// assets, and the game manager's hold on the level cash.
#pragma once

#include <memory>

namespace game {
class CurrencyManager;
class EconomyManager;
class GameManager;
}  // namespace game

namespace game::economy {

/// Lets asset files name "CurrencyManager" and "EconomyManager". Calling again does nothing.
void RegisterEconomyAssetTypes();

/// The asset "CurrencyManager" from the content, or, when the content has none, one made now
/// over the shared variables "CurrentCurrency" and "currentLevelScore". Lives until
/// engine::Assets::Shutdown.
std::shared_ptr<CurrencyManager> GetCurrencyManager();

/// The asset "EconomyManager", made (and its balance loaded) on first use when the content
/// has none. The preferences store must be open.
std::shared_ptr<EconomyManager> GetEconomyManager();

/// Gives the game manager the level-cash holder so entering Gameplay resets the cash. Call
/// while building the Gameplay scene, before the game manager is activated.
void AddEconomyToScene(GameManager& gameManager);

}  // namespace game::economy
