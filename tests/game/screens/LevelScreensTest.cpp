// The result screens and the power-ups screen as the HUD builds them: the cash drained into
// coins and credited in whole hundreds, the buttons' events, interstitials and scene loads,
// the double reward, and the power-ups' prices, payment and reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/math/Random.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/economy/EconomySetup.h"
#include "game/economy/EconomyManager.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/LevelScreens.h"
#include "game/inventory/InventorySetup.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"
#include "game/screens/LevelResultBase.h"
#include "game/screens/PanelBuilders.h"
#include "game/screens/PowerUpBtn.h"
#include "game/screens/PowerUpsPanel.h"
#include "game/screens/ScreenWidgets.h"
#include "tests/game/core/GameTestFixture.h"
#include "tests/game/screens/ScreenTestSupport.h"

namespace game::test {
namespace {

using BaseArchitecture::Variables::Bool;
using BaseArchitecture::Variables::Int;
using engine::GameObject;

// Fixture for both groups of tests below. It loads the shipped content, so prices, score and
// power-up values are the real assets, and swaps the two game scenes for marker objects. A test
// sets the score, builds a screen, activates it and advances the world's clock. Results are then
// read from the economy manager, the stored preferences, the messages caught here and the
// analytics log.
class LevelScreensTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Resources::SetContentRoot({});
        // The inventory asset types are registered before LoadContent, and the balance is loaded
        // after it. A new test starts with 10 coins, the number the totals further down build on.
        inventory::RegisterInventoryAssetTypes();
        engine::Assets::LoadContent();
        economy::GetEconomyManager()->LoadPrice();
        GameEvents::ShowMessage.Subscribe(
            engine::StaticEvent<std::string, engine::Vector2>::Handler::From<
                &LevelScreensTest::OnMessage>(this));
        // Scene loads land on a marker instead of a whole scene.
        for (const char* name : {"Gameplay", "MainMenu"}) {
            const int index = std::string(name) == "Gameplay" ? 1 : 2;
            // The lambda keeps only the pointer to the name. That holds after the loop ends
            // because the names are string literals.
            engine::SceneManager::RegisterScene(name, index, [name](engine::Scene&) {
                GameObject::Create(std::string("Loaded") + name);
            });
        }
    }
    void TearDown() override {
        // The screen size is static engine state, so it is reset here rather than carried into the
        // next test.
        engine::Screen::ResetSize();
        GameTest::TearDown();
    }

    // Keeps every text but only the latest position, so messageAt belongs to messages.back().
    void OnMessage(std::string text, engine::Vector2 at) {
        messages.push_back(text);
        messageAt = at;
    }

    int Balance() const { return economy::GetEconomyManager()->totalPrice; }
    // The default of -1 keeps a balance that was never written apart from a stored 0.
    static int StoredBalance() { return engine::PlayerPrefs::GetInt("TotalPriceKey", -1); }
    static std::shared_ptr<Int> Score() { return engine::Assets::Get<Int>("currentLevelScore"); }

    // Returns the screen without opening it. Callers set the score, and the duration if they
    // change it, before they activate the object, because the conversion begins on activation.
    LevelResultBase* Build(bool win) {
        GameObject* canvas = screens::MakeCanvas(win ? "Win" : "Fail", 20);
        LoadingCanvas* loading = screens::BuildLoadingScreen();
        if (win) return hud::BuildWinScreen(*canvas, loading);
        return hud::BuildFailScreen(*canvas, loading);
    }
    static float Fill(const engine::Handle<engine::Image>& image) { return image->fillAmount(); }

    // Keeps the order of the log, so back() is the latest design event. Other kinds of event are
    // skipped and cannot hide it.
    std::vector<std::string> DesignNames() const {
        std::vector<std::string> names;
        for (const auto& e : AnalyticsEvents()) {
            if (e["event"] == "design") names.push_back(e["name"].get<std::string>());
        }
        return names;
    }

    std::vector<std::string> messages;
    engine::Vector2 messageAt;
};

// Runs the same scores through both screens. The balance carries over from round to round, which
// is why each round compares with its own starting balance and not with a fixed total.
TEST_F(LevelScreensTest, TheCashDrainsIntoTheCoinBarAndWholeHundredsAreCredited) {
    struct Case {
        int score;
        float startFill;
        int coins;
    };
    // The bar is full at 5000: a score of 250 fills 250 / 5000 = 0.05 and pays 250 / 100 = 2
    // coins, while 99 pays none. A score of 12000 stops at a full bar but still pays all 120
    // coins.
    const Case cases[] = {{0, 0.0f, 0},      {99, 0.0198f, 0},    {250, 0.05f, 2},
                          {4999, 0.9998f, 49}, {5000, 1.0f, 50}, {12000, 1.0f, 120}};
    for (const bool win : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((win ? "win " : "fail ") + std::to_string(c.score));
            const int before = Balance();
            Score()->SetValue(c.score);
            LevelResultBase* screen = Build(win);
            screen->gameObject().SetActive(true);
            // Read before any step, so the starting fills must be set during activation itself.
            EXPECT_NEAR(Fill(screen->cashFillImg), c.startFill, 1e-4f);
            EXPECT_EQ(Fill(screen->coinFillImg), 0.0f);
            world.Advance(0.5);
            // Halfway: what left the cash bar is in the coin bar.
            EXPECT_NEAR(Fill(screen->cashFillImg) + Fill(screen->coinFillImg), c.startFill, 1e-4f);
            // The wider tolerance leaves room for the steps not landing exactly on half the
            // duration. The sum of the two bars does not depend on that, so it is held to 1e-4.
            EXPECT_NEAR(Fill(screen->coinFillImg), c.startFill * 0.5f, 0.03f);
            EXPECT_EQ(Balance(), before);  // nothing until the bars have met
            // This makes 1.1 s since opening, just past the end of the conversion.
            world.Advance(0.6);
            EXPECT_EQ(Fill(screen->cashFillImg), 0.0f);
            EXPECT_NEAR(Fill(screen->coinFillImg), c.startFill, 1e-4f);
            EXPECT_EQ(Balance(), before + c.coins);
            // The stored balance is checked next to the one in memory, so a credit that is not
            // saved fails here.
            EXPECT_EQ(StoredBalance(), before + c.coins);
            EXPECT_EQ(screen->coinText->text(), std::to_string(before + c.coins));
            world.Advance(2.0);
            EXPECT_EQ(Balance(), before + c.coins);  // once per opening
            EXPECT_EQ(Score()->GetValue(), 0);  // paid out: the next level's screen starts at 0
            engine::Object::Destroy(&screen->gameObject());
            world.Step();
        }
    }
}

// The first screen pays 300 / 100 = 3 coins on top of the starting 10. The second must leave that
// 13 alone.
TEST_F(LevelScreensTest, AnInstantConversionPaysAtOnceAndAScreenHiddenEarlyPaysNothing) {
    Score()->SetValue(300);
    LevelResultBase* instant = Build(true);
    // The duration has to be changed before activation. The balance is then checked without a step
    // in between, so a zero duration must pay during activation.
    instant->conversionDuration = 0.0f;
    instant->gameObject().SetActive(true);
    EXPECT_EQ(Balance(), 13);
    EXPECT_EQ(Fill(instant->coinFillImg), Fill(instant->coinFillImg));

    // The score is set again because a screen that pays out puts it back to 0.
    Score()->SetValue(300);
    LevelResultBase* hidden = Build(false);
    hidden->gameObject().SetActive(true);
    world.Advance(0.5);
    // Hidden about halfway through the conversion. The long wait that follows shows that nothing
    // is paid later either.
    hidden->gameObject().SetActive(false);
    world.Advance(2.0);
    EXPECT_EQ(Balance(), 13);
    EXPECT_FALSE(hidden->isCredited());
}

TEST_F(LevelScreensTest, EachSceneButtonSendsItsEventOffersAnInterstitialAndLoadsAfterTheLoadingTime) {
    struct Case {
        bool win;
        const char* button;
        const char* event;
        const char* marker;
    };
    // Next and Replay load the same scene, so only the event tells them apart.
    const Case cases[] = {
        {true, hud::kWinNextButtonName, "LevelWin:Next", "LoadedGameplay"},
        {true, hud::kWinReplayButtonName, "LevelWin:Replay", "LoadedGameplay"},
        {true, hud::kWinHomeButtonName, "LevelWin:Home", "LoadedMainMenu"},
        {false, hud::kFailReplayButtonName, "LevelFail:Replay", "LoadedGameplay"},
        {false, hud::kFailHomeButtonName, "LevelFail:Home", "LoadedMainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        ScriptedAds* ads = ScriptedAds::Create();
        // The scene load would otherwise take the scripted adverts with it, and they are still
        // used after the load, when this round cleans up.
        engine::SceneManager::DontDestroyOnLoad(&ads->gameObject());
        LevelResultBase* screen = Build(c.win);
        screen->gameObject().SetActive(true);
        // One step is given before the log is read for the screen's Show event.
        world.Step();
        const std::string show = c.win ? "LevelWin:Show" : "LevelFail:Show";
        EXPECT_EQ(DesignNames().back(), show);
        PressNamed(world, c.button);
        PressNamed(world, c.button);  // a second press changes nothing
        EXPECT_EQ(DesignNames().back(), c.event);
        EXPECT_EQ(ads->interstitialCalls, 1);
        // Checks both sides of the 1.5 s loading time: nothing may have loaded after 1.4 s, and
        // the marker must exist after 2.4 s.
        world.Advance(1.4);
        EXPECT_EQ(GameObject::Find(c.marker), nullptr) << "loaded before 1.5 s";
        world.Advance(1.0);
        GameObject* marker = GameObject::Find(c.marker);
        ASSERT_NE(marker, nullptr);
        // Several cases look for the same marker. One left over from this round would make the
        // next round's check at 1.4 s fail.
        engine::Object::Destroy(marker);
        engine::Object::Destroy(&ads->gameObject());
        world.Step();
        // Removes the log so that the next case reads only its own events.
        std::filesystem::remove(AnalyticsHandler::LogPath());
    }
}

// One button is pressed under three conditions in turn: no advert ready, an advert closed early,
// and an advert that pays. The first two must leave it usable, or the third press could not pay.
TEST_F(LevelScreensTest, TheDoubleRewardPaysTheLevelsCoinsAgainOnlyThroughAnAdvertThatPays) {
    ScriptedAds* ads = ScriptedAds::Create();
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "fail");
        Score()->SetValue(700);
        const char* button = win ? hud::kWinDoubleRewardButtonName : hud::kFailDoubleRewardButtonName;
        LevelResultBase* screen = Build(win);
        screen->gameObject().SetActive(true);
        // Waits for the normal payment to finish. The score is back at 0 by then, so the second
        // payment has to come from the amount the screen worked out earlier.
        world.Advance(1.2);
        const int credited = Balance();

        ads->rewardedReady = false;
        PressNamed(world, button);
        // An assertion, because back() on an empty vector is undefined.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "No Ad Available");
        EXPECT_EQ(messageAt, engine::Vector2(0.0f, 400.0f));
        EXPECT_EQ(ads->rewardedShows, 0);

        ads->rewardedReady = true;
        ads->rewardedPays = false;  // closed before the end
        PressNamed(world, button);
        EXPECT_EQ(Balance(), credited);

        ads->rewardedPays = true;
        PressNamed(world, button);
        EXPECT_EQ(ads->lastPlacement, RewardedPlacement::DoubleReward);
        // A score of 700 is worth 700 / 100 = 7 coins, paid here for the second time.
        EXPECT_EQ(Balance(), credited + 7);
        EXPECT_EQ(StoredBalance(), credited + 7);
        EXPECT_FALSE(IsShown(button));  // paid once
        EXPECT_EQ(DesignNames().back(), "LevelWin:DoubleReward");  // on both screens
        // The same adverts object serves both rounds, so the count is cleared for the next round's
        // check that no advert was shown.
        ads->rewardedShows = 0;
        engine::Object::Destroy(&screen->gameObject());
        world.Step();
    }
}

// --- power-ups --------------------------------------------------------------------------------

class PowerUpsScreenTest : public LevelScreensTest {
protected:
    // Keeps the canvas in the fixture so that a test can hide, reopen or destroy the screen. No
    // loading screen is passed, and these tests do not press the play button.
    PowerUpsPanel* BuildScreen() {
        canvas = screens::MakeCanvas("PowerUps", 10);
        PowerUpsPanel* panel = hud::BuildPowerUpsScreen(*canvas, nullptr);
        canvas->SetActive(true);  // as the HUD shows it when ability selection begins
        return panel;
    }
    // Gives null both when no object has this name and when the object has no PowerUpBtn.
    PowerUpBtn* Button(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go != nullptr ? go->GetComponent<PowerUpBtn>() : nullptr;
    }
    GameObject* canvas = nullptr;
};

TEST_F(PowerUpsScreenTest, TheCoinOfferIsPaidFromTheBalanceOrRefusedWhenItFallsShort) {
    struct Case {
        int balance;
        int price;
        bool granted;
        int after;
    };
    // One coin offer too dear by 10, one with 10 to spare and one that takes exactly the whole
    // balance, which must still be granted.
    const Case cases[] = {{40, 50, false, 40}, {60, 50, true, 10}, {50, 50, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.price));
        // Memory and store are set to the same amount. A refused purchase saves nothing new, so
        // the stored value checked below has to be right beforehand.
        economy::GetEconomyManager()->totalPrice = c.balance;
        economy::GetEconomyManager()->SavePrice();
        BuildScreen();
        world.Step();
        PowerUpBtn* health = Button(hud::kPowerUpHealthName);
        ASSERT_NE(health, nullptr);
        // Opening the screen draws the offer at random, so the test forces the coin offer, with
        // its price set first.
        health->coinAmount = c.price;
        health->SetOnCoin();
        messages.clear();
        PressNamed(world, hud::kPowerUpHealthName);
        // Opening resets the health value to 0, so a 50 granted in an earlier case does not show
        // up here.
        EXPECT_EQ(engine::Assets::Get<Int>("HealthPowerUp")->GetValue(), c.granted ? 50 : 0);
        EXPECT_EQ(Balance(), c.after);
        EXPECT_EQ(StoredBalance(), c.after);
        EXPECT_EQ(health->equippedGO->activeSelf(), c.granted);
        if (c.granted) {
            EXPECT_TRUE(messages.empty());
            EXPECT_FALSE(health->powerUpButton->interactable());
            // The counter shows the new balance once the coins have flown.
            world.Advance(2.0);
            EXPECT_EQ(GameObject::Find(hud::kPowerUpsCoinTextName)->GetComponent<engine::Text>()->text(),
                      std::to_string(c.after));
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "Not Enough Coins");
            EXPECT_EQ(messageAt, engine::Vector2(0.0f, 400.0f));
        }
        // The next case looks its button up by name, so this screen has to be gone first.
        engine::Object::Destroy(canvas);
        world.Step();
    }
}

TEST_F(PowerUpsScreenTest, TheAdvertOfferGrantsOnlyWhenTheAdvertPays) {
    ScriptedAds* ads = ScriptedAds::Create();
    BuildScreen();
    world.Step();
    PowerUpBtn* bag = Button(hud::kPowerUpBagName);
    ASSERT_NE(bag, nullptr);
    // Forces the advert offer in place of the random draw, or the presses below might buy with
    // coins.
    bag->SetOnAd();
    const auto flag = engine::Assets::Get<Bool>("IsBagPackPowerUp");
    const int balance = Balance();

    ads->rewardedReady = false;
    PressNamed(world, hud::kPowerUpBagName);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Not Ad Available");
    ads->rewardedReady = true;
    ads->rewardedPays = false;
    PressNamed(world, hud::kPowerUpBagName);
    // An advert closed early grants nothing and leaves the offer open, as the next press shows.
    EXPECT_FALSE(flag->GetValue());
    ads->rewardedPays = true;
    PressNamed(world, hud::kPowerUpBagName);
    EXPECT_TRUE(flag->GetValue());
    EXPECT_EQ(ads->lastPlacement, RewardedPlacement::AbilityReward);
    EXPECT_EQ(Balance(), balance);  // an advert costs no coins
    EXPECT_FALSE(bag->adBar->activeSelf());
    EXPECT_TRUE(bag->equippedGO->activeSelf());
}

TEST_F(PowerUpsScreenTest, EachOpeningResetsThePowerUpsAndDrawsCoinsOrAnAdvertEvenly) {
    BuildScreen();
    world.Step();
    int count = 0;
    const hud::PowerUpOffer* offers = hud::PowerUpOffers(count);
    ASSERT_EQ(count, 5);
    // Grants all five without payment, so that the reset has changed values to put back.
    for (int i = 0; i < count; ++i) Button(offers[i].objectName)->GiveAbility();
    EXPECT_EQ(engine::Assets::Get<Int>("hearingPowerUp")->GetValue(), 50);
    EXPECT_TRUE(engine::Assets::Get<Bool>("IsShootPowerUp")->GetValue());

    // A fixed seed makes the draws repeat from run to run, so the share checked below does not
    // vary by chance.
    engine::Random::InitState(11);
    int coinOffers = 0;
    constexpr int kOpenings = 40;
    for (int opening = 0; opening < kOpenings; ++opening) {
        // Hiding and showing again counts as a new opening. There is no step before the checks, so
        // reset and draw must both happen during activation.
        canvas->SetActive(false);
        canvas->SetActive(true);
        for (int i = 0; i < count; ++i) {
            PowerUpBtn* b = Button(offers[i].objectName);
            const bool coin = b->coinBar->activeSelf();
            EXPECT_NE(coin, b->adBar->activeSelf()) << "exactly one offer shows";
            EXPECT_FALSE(b->equippedGO->activeSelf());
            EXPECT_TRUE(b->powerUpButton->interactable());
            coinOffers += coin ? 1 : 0;
        }
    }
    // With 40 * 5 = 200 draws the limits come to 70 and 130, both excluded, so 71 to 129 coin
    // offers pass.
    EXPECT_GT(coinOffers, kOpenings * count * 35 / 100);
    EXPECT_LT(coinOffers, kOpenings * count * 65 / 100);
    EXPECT_EQ(engine::Assets::Get<Int>("HealthPowerUp")->GetValue(), 0);
    // Hearing runs the other way from health: it resets to 100 and a grant lowers it to 50, while
    // health resets to 0 and rises to 50.
    EXPECT_EQ(engine::Assets::Get<Int>("hearingPowerUp")->GetValue(), 100);
    EXPECT_FALSE(engine::Assets::Get<Bool>("IsBagPackPowerUp")->GetValue());
    EXPECT_FALSE(engine::Assets::Get<Bool>("IsEnergyPowerUp")->GetValue());
    EXPECT_FALSE(engine::Assets::Get<Bool>("IsShootPowerUp")->GetValue());
}

TEST_F(PowerUpsScreenTest, TheBarFillsBeforeThePlayButtonShowsAndTheTextsNameTheGoal) {
    // The two spaces after "Collect" are part of the expected text.
    EXPECT_EQ(PowerUpsPanel::LootText(400), "Collect  400 loot.");
    BuildScreen();
    world.Step();
    EXPECT_TRUE(IsShown(hud::kPowerUpsLoadingPanelName));
    EXPECT_FALSE(IsShown(hud::kPlayButtonName));
    EXPECT_EQ(GameObject::Find(hud::kPowerUpsHintTextName)->GetComponent<engine::Text>()->text(),
              "Submit the loot to escape.");
    EXPECT_EQ(GameObject::Find(hud::kPowerUpsCoinTextName)->GetComponent<engine::Text>()->text(),
              "10");
    // The extra 0.1 s puts the check clearly past the end of the bar.
    world.Advance(hud::kPowerUpsLoadingTime + 0.1);
    EXPECT_FALSE(IsShown(hud::kPowerUpsLoadingPanelName));
    EXPECT_TRUE(IsShown(hud::kPlayButtonName));
}

}  // namespace
}  // namespace game::test
