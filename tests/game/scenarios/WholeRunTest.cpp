// The whole loop of the game, headless from a fresh data folder and driven only through the
// on-screen controls: the splash's consent question, the main menu, the power-ups screen (one
// bought with coins, one through a rewarded advert watched to the end), level one won through
// the loot loop, the win screen paying its coins, an interstitial closed by the player, the
// next level, a fail, the fail screen's replay, and home through the pause panel. Analytics
// holds the progression, design and ad events in the order they happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomySetup.h"
#include "game/economy/EconomyManager.h"
#include "game/flow/GameManager.h"
#include "game/hud/LevelScreens.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"
#include "game/screens/LevelResultBase.h"
#include "game/screens/PanelBuilders.h"
#include "game/screens/PowerUpBtn.h"
#include "game/screens/ScreenSetup.h"
#include "game/screens/SplashScene.h"
#include "game/services/PlatformServices.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AdvertPanel.h"
#include "tests/game/scenarios/WalkingScenario.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::Vector3;

class WholeRun : public WalkingScenario {
protected:
    void SetUp() override {
        WalkingScenario::SetUp();
        screens::RegisterScreens();
        // As on the desktop: the consent dialog asks the player.
        screens::SplashScene::SetConsentFlow([](GameObject& gdprHandler) {
            CreatePlatformServices({&gdprHandler, nullptr, std::nullopt});
        });
        // The local ad network needs no traffic; only whether the machine is online is faked.
        AdsManager::reachability = [] {
            return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        };
    }
    void TearDown() override {
        screens::SplashScene::SetConsentFlow(nullptr);
        WalkingScenario::TearDown();
    }

    std::string Scene() const { return SceneManager::GetActiveScene().name(); }

    bool StepUntilShown(const char* name, double seconds) {
        return StepUntil([name] { return IsShown(name); }, seconds);
    }

    static PowerUpBtn* Offer(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go != nullptr ? go->GetComponent<PowerUpBtn>() : nullptr;
    }
    static int StoredCoins() { return engine::PlayerPrefs::GetInt("TotalPriceKey", 10); }
    static std::string TextOf(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go != nullptr ? go->GetComponent<engine::Text>()->text() : "";
    }

    /// Waits for the advert's countdown and presses its close button.
    void WatchAdvertToTheEnd() {
        ASSERT_TRUE(StepUntilShown(AdvertPanel::kPanelName, 5.0)) << "no advert shown";
        EXPECT_TRUE(IsShown(AdsManager::kBlockPanelName));
        ASSERT_TRUE(StepUntilShown(AdvertPanel::kCloseButtonName, 8.0));
        Tap(AdvertPanel::kCloseButtonName);
        EXPECT_FALSE(IsShown(AdvertPanel::kPanelName));
        EXPECT_FALSE(IsShown(AdsManager::kBlockPanelName));
    }

    /// Level one's loot loop: the south door, the ring and the watch with the hand (430 of
    /// the 400 the level asks), the inner door, the deposit.
    void WinLevelOne() {
        ASSERT_NO_FATAL_FAILURE(WalkTo(-4.0f, -8.2f));
        ASSERT_NO_FATAL_FAILURE(Interact({-4.0f, 1.1f, -7.0f}));
        world.Advance(0.8);
        ASSERT_NO_FATAL_FAILURE(WalkTo(-4.0f, -6.0f));
        PickAndDropItem* ring = Item("Ring");
        ASSERT_NE(ring, nullptr);
        ASSERT_NO_FATAL_FAILURE(WalkTo(-3.6f, -4.2f));
        AimAt(ring->transform().position());
        Tap(hud::kHandButtonName);
        world.Advance(2.0);
        ASSERT_TRUE(ring->IsCollected());
        PickAndDropItem* watch = Item("Watch");
        ASSERT_NE(watch, nullptr);
        ASSERT_NO_FATAL_FAILURE(WalkTo(-1.0f, -3.5f));
        ASSERT_NO_FATAL_FAILURE(WalkTo(1.5f, -3.5f));
        world.Advance(4.0);
        AimAt(watch->transform().position());
        Tap(hud::kHandButtonName);
        world.Advance(2.0);
        ASSERT_TRUE(watch->IsCollected());
        ASSERT_NO_FATAL_FAILURE(WalkTo(6.0f, -2.2f));
        ASSERT_NO_FATAL_FAILURE(WalkTo(4.0f, -1.4f));
        ASSERT_NO_FATAL_FAILURE(Interact({4.0f, 1.1f, 0.0f}));
        world.Advance(0.8);
        ASSERT_NO_FATAL_FAILURE(WalkTo(4.0f, 1.0f));
        ASSERT_NO_FATAL_FAILURE(WalkTo(6.2f, 2.4f));
        world.Step(5);
        ASSERT_TRUE(Shown(hud::kDepositButtonName));
        Tap(hud::kDepositButtonName);
    }

    /// The events as "kind:name" texts: "progression:Start 1", "design:LevelWin:Next", "ad:..."
    std::vector<std::string> Timeline() const {
        std::vector<std::string> lines;
        for (const auto& e : AnalyticsEvents()) {
            const std::string kind = e.value("event", "");
            if (kind == "progression") {
                lines.push_back("progression:" + e.value("status", "") + " " + e.value("level", ""));
            } else if (kind == "design") {
                lines.push_back("design:" + e.value("name", ""));
            } else if (kind == "ad") {
                lines.push_back("ad:" + e.value("action", "") + " " + e.value("adType", "") + " " +
                                e.value("placement", ""));
            }
        }
        return lines;
    }
};

/// Whether `expected` appears in `lines` in this order (other lines may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected) {
    auto at = lines.begin();
    for (const std::string& want : expected) {
        at = std::find(at, lines.end(), want);
        if (at == lines.end()) {
            std::string all;
            for (const auto& l : lines) all += "\n  " + l;
            return ::testing::AssertionFailure() << "missing, or out of order: " << want << all;
        }
        ++at;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(WholeRun, SplashMenuPowerUpsWinNextFailReplayAndHome) {
    // A player past the tutorial (level 0, another story) on their first real level.
    PreferenceHandler::SetIsTutorialComplete(true);
    PreferenceHandler::SetLevelNumber(1);
    engine::PlayerPrefs::Save();

    // The splash asks for consent; the player accepts and the menu follows.
    SceneManager::LoadScene(screens::SplashScene::Name);
    ASSERT_TRUE(StepUntilShown("AcceptButton", 3.0));
    Tap("AcceptButton");
    ASSERT_TRUE(StepUntil([this] { return Scene() == "MainMenu"; }, 10.0));
    world.Step(3);
    EXPECT_EQ(TextOf("CoinText"), "10");

    // Play: a seed whose level-one start is the south entrance, as the loot loop walks it,
    // and whose power-ups offer health for coins and another for an advert.
    engine::Random::InitState(11);
    Tap("PlayButton");
    ASSERT_TRUE(StepUntil([this] { return Scene() == "Gameplay"; }, 6.0));
    ASSERT_TRUE(StepUntilShown(hud::kPowerUpsCanvasName, 1.0));
    EXPECT_EQ(TextOf(hud::kPowerUpsLootTextName), "Collect  400 loot.");

    // The power-ups: the health one for its 10 coins, and one offered for an advert.
    PowerUpBtn* health = Offer(hud::kPowerUpHealthName);
    ASSERT_NE(health, nullptr);
    ASSERT_TRUE(health->coinBar->activeSelf()) << "the seed no longer offers health for coins";
    const char* adOffer = nullptr;
    for (const char* name : {hud::kPowerUpBagName, hud::kPowerUpHearingName,
                             hud::kPowerUpEnergyName, hud::kPowerUpShootingName}) {
        if (Offer(name)->adBar->activeSelf()) {
            adOffer = name;
            break;
        }
    }
    ASSERT_NE(adOffer, nullptr) << "the seed offers no power-up for an advert";
    Tap(hud::kPowerUpHealthName);
    EXPECT_TRUE(health->equippedGO->activeSelf());
    EXPECT_EQ(StoredCoins(), 0);
    Tap(adOffer);
    ASSERT_NO_FATAL_FAILURE(WatchAdvertToTheEnd());
    world.Advance(1.0);  // the reward follows the advert's end by 0.7 s
    EXPECT_TRUE(Offer(adOffer)->equippedGO->activeSelf()) << adOffer;
    EXPECT_EQ(StoredCoins(), 0);  // an advert costs no coins

    ASSERT_TRUE(StepUntilShown(hud::kPlayButtonName, 3.0));
    Tap(hud::kPlayButtonName);
    player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    world.Step(30);
    EXPECT_FLOAT_EQ(All<PlayerHealth>().front()->Health(), 150.0f);  // the bought health

    // Level one won: the win screen drains the 430 deposited into 4 coins.
    ASSERT_NO_FATAL_FAILURE(WinLevelOne());
    ASSERT_TRUE(StepUntilShown(hud::kLevelCompleteCanvasName, 10.0));
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 2);
    auto* win = SceneManager::FindObjectOfType<LevelWin>();
    ASSERT_NE(win, nullptr);
    EXPECT_GT(win->cashFillImg->fillAmount(), 0.0f);
    world.Advance(1.2);
    EXPECT_EQ(win->cashFillImg->fillAmount(), 0.0f);
    EXPECT_NEAR(win->coinFillImg->fillAmount(), 430.0f / 5000.0f, 1e-4f);
    EXPECT_EQ(StoredCoins(), 4);
    EXPECT_EQ(TextOf(hud::kResultCoinTextName), "4");

    // Next: an interstitial is offered; the next level loads under it and the player closes it.
    Tap(hud::kWinNextButtonName);
    ASSERT_NO_FATAL_FAILURE(WatchAdvertToTheEnd());
    ASSERT_TRUE(StepUntilShown(hud::kPowerUpsCanvasName, 5.0));
    auto* levels = SceneManager::FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->currentLevel);
    EXPECT_EQ(levels->currentLevel->levelData->gameObject().name, "Level2");
    EXPECT_EQ(TextOf(hud::kPowerUpsLootTextName),
              "Collect  " + std::to_string(levels->GetCurrentLevelTarget()) + " loot.");
    EXPECT_EQ(TextOf(hud::kPowerUpsCoinTextName), "4");
    EXPECT_EQ(Offer(hud::kPowerUpHealthName)->powerUpInt->GetValue(), 0);  // one level only

    // Level two, failed: a fatal hit, as a butler's bullets would deal it.
    ASSERT_TRUE(StepUntilShown(hud::kPlayButtonName, 3.0));
    Tap(hud::kPlayButtonName);
    world.Step(30);
    PlayerHealth* hurt = All<PlayerHealth>().front();
    EXPECT_FLOAT_EQ(hurt->Health(), 100.0f);
    hurt->TakeDamage(hurt->Health());
    ASSERT_TRUE(StepUntilShown(hud::kLevelFailCanvasName, 1.0));
    world.Advance(1.2);
    EXPECT_EQ(StoredCoins(), 4);  // nothing deposited, nothing paid
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 2);

    // Replay: the same level again (the interstitial waits out its 30 s).
    const auto failedRun = SceneManager::FindObjectOfType<GameManager>()->id();
    Tap(hud::kFailReplayButtonName);
    ASSERT_TRUE(StepUntil(
        [failedRun] {
            auto* manager = SceneManager::FindObjectOfType<GameManager>();
            return manager != nullptr && manager->id() != failedRun;
        },
        4.0));
    EXPECT_FALSE(IsShown(AdvertPanel::kPanelName));
    ASSERT_TRUE(StepUntilShown(hud::kPlayButtonName, 3.0));
    EXPECT_EQ(SceneManager::FindObjectOfType<LevelManager>()->currentLevel->levelData->gameObject().name,
              "Level2");

    // Home, from the pause panel.
    Tap(hud::kPlayButtonName);
    world.Step(10);
    Tap(hud::kPauseButtonName);
    ASSERT_TRUE(IsShown(screens::kPausePanelName));
    Tap(screens::kPauseHomeButtonName);
    ASSERT_TRUE(StepUntil([this] { return Scene() == "MainMenu"; }, 4.0));
    world.Step(3);
    EXPECT_EQ(TextOf("CoinText"), "4");

    EXPECT_TRUE(InOrder(
        Timeline(),
        {"design:Splash:Show", "design:MainMenu:Show", "design:MainMenu:Play",
         "design:LocalAds:rAd:ShowCall", "ad:Show RewardedVideo AbilityReward",
         "design:LocalAds:rAd:Reward", "ad:RewardReceived RewardedVideo AbilityReward",
         "design:LocalAds:rAd:Closed", "progression:Start 1", "progression:Complete 1",
         "design:LevelWin:Show", "design:LevelWin:Next", "design:LocalAds:iAd:ShowCall",
         "ad:Show Interstitial InterstitialPlacement", "design:LocalAds:iAd:Closed",
         "progression:Start 2", "progression:Fail 2", "design:LevelFail:Show",
         "design:LevelFail:Replay", "design:LocalAds:iAd:ShowCallFailed:TimeCap",
         "progression:Start 2", "design:MainMenu:Show"}));
}


}  // namespace
}  // namespace game::test
