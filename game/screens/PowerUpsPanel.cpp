// The power-ups screen's bar, texts and play button.
#include "game/screens/PowerUpsPanel.h"

#include "engine/tween/TweenShortcuts.h"
#include "game/economy/EconomyManager.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

std::string PowerUpsPanel::LootText(int target) {
    return "Collect  " + std::to_string(target) + " loot.";
}

int PowerUpsPanel::LevelTarget() const {
    const game::LevelManager* manager = levelManager.Get();
    if (manager == nullptr) return 0;
    // Once the level is loaded the list holds only it, so the stored number may point past
    // the end (and a finished run plays a random level): the loaded level is the one to ask.
    if (manager->currentLevel) return manager->GetCurrentLevelTarget();
    // Before the load, the level it will choose (a random choice past the end aside).
    const int n = manager->isTestMode                        ? manager->currentLevelIndex
                  : !PreferenceHandler::IsTutorialComplete() ? 0
                                                             : PreferenceHandler::LevelNumber();
    if (n < 0 || n >= static_cast<int>(manager->levels.size())) return 0;
    const auto& level = manager->levels[static_cast<std::size_t>(n)];
    return level ? level->levelTarget : 0;
}

void PowerUpsPanel::OnEnable() {
    if (engine::GameObject* loading = loadingPanel.Get()) loading->SetActive(true);
    if (engine::GameObject* play = playButton.Get()) play->SetActive(false);
    if (engine::Image* fill = loadingFill.Get()) {
        fill->SetFillAmount(0.0f);
        const engine::Handle<PowerUpsPanel> self(this);
        loading_.Replace(engine::tween::DOFillAmount(*fill, 1.0f, loadingTime).OnComplete([self] {
            PowerUpsPanel* panel = self.Get();
            if (panel == nullptr) return;
            if (engine::GameObject* loading = panel->loadingPanel.Get()) loading->SetActive(false);
            if (engine::GameObject* play = panel->playButton.Get()) play->SetActive(true);
        }));
    }
    if (engine::Text* coins = coinText.Get()) {
        coins->SetText(economyManager ? std::to_string(economyManager->totalPrice) : "0");
    }
    if (engine::Text* loot = lootText.Get()) loot->SetText(LootText(LevelTarget()));
    if (engine::Text* hint = hintText.Get()) hint->SetText(kHint);
}

void PowerUpsPanel::PlayGame() {
    SoundManager::PlayButtonClickSfx();
    GameManager::InvokeChangeGameState(GameState::Gameplay);
}

}  // namespace game
