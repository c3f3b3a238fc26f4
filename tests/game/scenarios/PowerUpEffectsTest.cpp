// What each power-up changes in the level it was bought for, read by its owner in the real
// Gameplay scene: more health, a larger bag, a smaller hearing radius, a longer beam, a
// magazine of quick shots — and nothing when it was not bought.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/objects/SceneManager.h"
#include "game/ai/perception/EnemyHearing.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/LevelScreens.h"
#include "game/hud/UiManager.h"
#include "game/core/IBagCapacity.h"
#include "game/player/weapon/ShootUiHandler.h"
#include "game/screens/PowerUpBtn.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

class PowerUpEffects : public GameplayScenario {
public:
    template <class T>
    T* First() {
        const auto found = All<T>();
        return found.empty() ? nullptr : found.front();
    }
    void Press(const char* name) { Tap(name); }

protected:
    /// Opens level 1, buys `offer` (when given) and presses play.
    void PlayWith(const char* offer) {
        PreferenceHandler::SetIsTutorialComplete(true);
        PreferenceHandler::SetLevelNumber(1);
        engine::SceneManager::LoadScene(levels::GameplayScene::Name);
        world.Step(10);
        if (offer != nullptr) {
            engine::GameObject* button = engine::GameObject::Find(offer);
            ASSERT_NE(button, nullptr) << offer;
            button->GetComponent<PowerUpBtn>()->GiveAbility();
        }
        world.Advance(hud::kPowerUpsLoadingTime);
        Tap(hud::kPlayButtonName);
        world.Advance(1.0);
    }
};

TEST_F(PowerUpEffects, EachPowerUpChangesWhatItsOwnerReadsInTheLevel) {
    struct Case {
        const char* offer;
        std::function<float(PowerUpEffects&)> read;
        float without;
        float with;
    };
    const Case cases[] = {
        {hud::kPowerUpHealthName,
         [](PowerUpEffects& t) { return t.First<PlayerHealth>()->Health(); }, 100.0f, 150.0f},
        {hud::kPowerUpBagName,
         [](PowerUpEffects& t) {
             return static_cast<float>(
                 t.First<UiManager>()->BagCapacityManager->GetTotalCapacity());
         },
         500.0f, 750.0f},
        {hud::kPowerUpHearingName,
         [](PowerUpEffects& t) {
             return EnemyHearing::GetThreshold("Player", *t.First<EnemyHearing>());
         },
         3.0f, 1.5f},
        {hud::kPowerUpEnergyName,
         [](PowerUpEffects& t) { return t.First<EnergyButtonHandler>()->drainDuration; },
         2.0f, 3.0f},
        {hud::kPowerUpShootingName,
         [](PowerUpEffects& t) {
             // Two quick presses: one shot and a cooldown, or two shots of the magazine.
             t.Press(hud::kFireButtonName);
             t.Press(hud::kFireButtonName);
             int shots = 0;
             if (const auto* h = t.First<ShootUiHandler>()) shots = h->shotsFired;
             return static_cast<float>(shots);
         },
         0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        for (const bool bought : {false, true}) {
            SCOPED_TRACE(bought ? "bought" : "not bought");
            ASSERT_NO_FATAL_FAILURE(PlayWith(bought ? c.offer : nullptr));
            EXPECT_FLOAT_EQ(c.read(*this), bought ? c.with : c.without);
        }
    }
}

}  // namespace
}  // namespace game::test
