// Finding or making the economy assets and handing the level cash to the game manager.
#include "game/economy/EconomySetup.h"

#include <string>

#include "engine/content/Assets.h"
#include "game/flow/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyManager.h"

namespace game::economy {

namespace {

// Whether the name exists decides the path, not its type: an existing asset goes through the typed
// Get, and no second one is created in its place.
template <class T>
std::shared_ptr<T> FindOrCreate(const char* name) {
    if (engine::Assets::Find(name) != nullptr) return engine::Assets::Get<T>(name);
    return engine::Assets::Create<T>(name);
}

}  // namespace

void RegisterEconomyAssetTypes() {
    engine::Assets::RegisterType<CurrencyManager>(CurrencyManager::kTypeName);
    engine::Assets::RegisterType<EconomyManager>(EconomyManager::kTypeName);
}

std::shared_ptr<CurrencyManager> GetCurrencyManager() {
    return FindOrCreate<CurrencyManager>("CurrencyManager");
}

std::shared_ptr<EconomyManager> GetEconomyManager() {
    return FindOrCreate<EconomyManager>("EconomyManager");
}

// The pointer is stored as ILevelCash, so the game manager shares ownership but can only use that
// interface, whose Reset it calls on entering Gameplay. The lasting balance in EconomyManager is
// not involved.
void AddEconomyToScene(GameManager& gameManager) {
    gameManager.CurrencyManager = GetCurrencyManager();
}

}  // namespace game::economy
