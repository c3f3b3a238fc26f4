// The flying-coin animation on the virtual clock: which coins fly, that they reach the counter,
// when the coin sound and the counter update come, and the pile put back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/objects/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/CurrencyInitialState.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/EconomySetup.h"
#include "game/sound/SoundManager.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

// Runs the coin animation frame by frame and measures what each coin of a ten-coin pile did. The
// fixture lays out the pile, a spawn point, a target and a counter, and fills in the handler's
// settings before activating it. A test then starts an animation and either advances the clock or
// uses Watch, which samples every coin after each step. The counter's starting text "old" marks
// the time before the update, both for Watch and for the sound handler.
constexpr int kPileSize = 10;

class CurrencyAnimationTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        // A fixed seed gives every run the same random draws, so the measured flights can be
        // repeated.
        engine::Random::InitState(7);
        pile = engine::GameObject::CreateWith<engine::RectTransform>("Pile");
        for (int i = 0; i < kPileSize; ++i) {
            auto* coin = engine::GameObject::CreateWith<engine::RectTransform>(
                "Coin" + std::to_string(i), &pile->transform());
            // Each coin gets its own place and turn, so coins put back in the wrong slot would
            // show: coin 4 lies at (12, -8), turned by 40 degrees.
            Rect(*coin).SetAnchoredPosition(engine::Vector2(3.0f * i, -2.0f * i));
            coin->transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 10.0f * i));
        }
        spawn = engine::GameObject::CreateWith<engine::RectTransform>("Spawn");
        Rect(*spawn).SetAnchoredPosition(engine::Vector2(100.0f, 50.0f));
        target = engine::GameObject::CreateWith<engine::RectTransform>("Target");
        Rect(*target).SetAnchoredPosition(engine::Vector2(800.0f, 600.0f));
        counter = world.Create("Counter")->AddComponent<engine::Text>("old");

        auto* go = world.Create("CurrencyAnimation");
        // Kept inactive until the settings are filled in, because the handler records and hides
        // the piles listed there when it comes to life.
        go->SetActive(false);
        handler = go->AddComponent<CurrencyAnimationHandler>();
        CurrencySettings coins;
        coins.currencyType = CurrencyType::Coins;
        coins.pileOfCurrency = pile;
        coins.counter = counter;
        coins.targetTransform = &Rect(*target);
        coins.spawnTransform = &Rect(*spawn);
        handler->currencySettingsList.push_back(coins);
        go->SetActive(true);

        SoundManager::PlaySound.Subscribe(engine::StaticEvent<std::string>::Handler(
            this, "sound", [this](const std::string& key) {
                sounds.push_back(key);
                soundTime = engine::Time::time();
                // Keeps the counter's text as it was when the sound played, which proves the order
                // of the two without comparing times.
                counterAtSound = counter->text();
            }));
    }

    // The cast is unchecked, so it may be used only on objects created with a RectTransform, such
    // as the pile, its coins, the spawn point and the target.
    static engine::RectTransform& Rect(engine::GameObject& go) {
        return static_cast<engine::RectTransform&>(go.transform());
    }
    engine::Transform& Coin(int i) const { return *pile->transform().GetChild(i); }

    /// Steps the clock for `seconds`, noting per coin how close it came to the target and the
    /// largest scale it showed.
    void Watch(double seconds) {
        // Starts from the largest float so that the first sample always replaces it. Both lists
        // are reset on each call, whereas `largestScaleAtRest` keeps growing for the whole test.
        closest.assign(kPileSize, std::numeric_limits<float>::max());
        largestScale.assign(kPileSize, 0.0f);
        // Counts in steps of a sixtieth of a second, rounded up so that the watch never falls
        // short: 1.5 s is 90 frames.
        const int frames = static_cast<int>(std::ceil(seconds * 60.0));
        for (int f = 0; f < frames; ++f) {
            world.Step();
            for (int i = 0; i < kPileSize; ++i) {
                const engine::Vector3 d = Coin(i).position() - target->transform().position();
                closest[i] = std::min(closest[i], d.magnitude());
                largestScale[i] = std::max(largestScale[i], Coin(i).localScale().x);
                // Once the counter is updated the pile is at rest and must stay invisible.
                if (counter->text() != "old") {
                    largestScaleAtRest = std::max(largestScaleAtRest, Coin(i).localScale().x);
                }
            }
        }
    }

    engine::GameObject* pile = nullptr;
    engine::GameObject* spawn = nullptr;
    engine::GameObject* target = nullptr;
    engine::Text* counter = nullptr;
    CurrencyAnimationHandler* handler = nullptr;
    std::vector<std::string> sounds;
    float soundTime = -1.0f;
    std::string counterAtSound;
    std::vector<float> closest;
    std::vector<float> largestScale;
    float largestScaleAtRest = 0.0f;
};

TEST_F(CurrencyAnimationTest, CreationRecordsThePileAndHidesItsCoins) {
    const auto* state = pile->GetComponent<CurrencyInitialState>();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->InitialPositions.size(), static_cast<std::size_t>(kPileSize));
    ASSERT_EQ(state->InitialRotations.size(), static_cast<std::size_t>(kPileSize));
    for (int i = 0; i < kPileSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(state->InitialPositions[i], engine::Vector2(3.0f * i, -2.0f * i));
        // Hiding a coin changes only its scale, so its present rotation still equals the recorded
        // one.
        EXPECT_EQ(state->InitialRotations[i], Coin(i).localRotation());
        EXPECT_EQ(Coin(i).localScale(), engine::Vector3(0.0f, 0.0f, 0.0f));
    }
}

// The coins that fly are the smaller of the amount and the pile: 25 moves all 10, 3 moves 3, and 0
// moves none.
struct FlightCase {
    int amount;
    int moved;
};

class CoinFlight : public CurrencyAnimationTest,
                   public ::testing::WithParamInterface<FlightCase> {};

TEST_P(CoinFlight, TheFirstCoinsArcIntoTheCounterAndThePileIsPutBack) {
    const int moved = GetParam().moved;
    // A balance unrelated to any of the amounts, so a final "42" shows that the counter takes the
    // saved total and does not add up the coins.
    PreferenceHandler::SaveTotalPrice(42);
    const float startTime = engine::Time::time();

    handler->AnimateCurrency(CurrencyType::Coins, GetParam().amount, false);
    // One interval for every coin in the pile, plus 1.5 s to cover the last flight and the wait of
    // a second before the counter changes.
    Watch(CurrencyAnimationHandler::CoinInterval * kPileSize + 1.5);

    for (int i = 0; i < kPileSize; ++i) {
        SCOPED_TRACE(i);
        if (i < moved) {
            EXPECT_LT(closest[i], 0.01f) << "coin never reached the counter";
            EXPECT_GT(largestScale[i], 0.9f) << "coin never popped in";
        } else {
            // The target is about 890 units from the spawn point (700 across and 550 up), so a
            // coin that stays in the pile never gets anywhere near it.
            EXPECT_GT(closest[i], 100.0f) << "coin beyond the amount moved";
            EXPECT_EQ(largestScale[i], 0.0f);
        }
        // Back at rest, invisible, ready for the next animation.
        EXPECT_EQ(Rect(Coin(i).gameObject()).anchoredPosition(),
                  engine::Vector2(3.0f * i, -2.0f * i));
        EXPECT_EQ(Coin(i).localScale(), engine::Vector3(0.0f, 0.0f, 0.0f));
    }
    // Sampled only after the counter has changed, so a scale animation outliving the flight would
    // be caught here.
    EXPECT_EQ(largestScaleAtRest, 0.0f) << "a coin still shrinking showed at rest";
    EXPECT_TRUE(pile->activeSelf());
    // The pile itself stays where the animation moved it; only the coins return to their places
    // within it.
    EXPECT_EQ(pile->transform().position(), spawn->transform().position());

    // The sound comes once the last coin has left; the counter a second later.
    ASSERT_EQ(sounds, std::vector<std::string>{"Coin"});
    const float leaving = CurrencyAnimationHandler::CoinInterval * moved;
    // Three coins sound after three intervals, and no coins at once; the tolerance is a frame and
    // a half.
    EXPECT_NEAR(soundTime - startTime, leaving, 1.5f / 60.0f);
    EXPECT_EQ(counterAtSound, "old");
    EXPECT_EQ(counter->text(), "42");
}

INSTANTIATE_TEST_SUITE_P(Amounts, CoinFlight,
                         ::testing::Values(FlightCase{25, kPileSize}, FlightCase{3, 3},
                                           FlightCase{kPileSize, kPileSize}, FlightCase{0, 0}),
                         [](const auto& param) {
                             // Names the cases after their amounts, such as Amount25, so the
                             // amounts have to differ from each other.
                             return "Amount" + std::to_string(param.param.amount);
                         });

TEST_F(CurrencyAnimationTest, TheCounterShowsTheBalanceAfterASpendMadeBeforeTheAnimation) {
    auto bank = economy::GetEconomyManager();
    // The opening balance is checked first because the "6" at the end rests on it: 10 - 4.
    ASSERT_EQ(bank->totalPrice, 10);
    bank->DeductPrice(4, CurrencyPlacement::AbilityReward);
    handler->AnimateCurrency(CurrencyType::Coins, 4, true);
    // Four coins at 0.05 s each, the second before the counter update, and 0.1 s to spare.
    world.Advance(0.05 * 4 + 1.1);
    EXPECT_EQ(counter->text(), "6");
}

TEST_F(CurrencyAnimationTest, AnUnknownCurrencyIsAnErrorAndAnimatesNothing) {
    // The fixture's settings list holds only Coins, so the lookup for Gems fails before anything
    // is started.
    handler->AnimateCurrency(CurrencyType::Gems, 5, false);
    world.Advance(2.0);
    EXPECT_TRUE(
        world.log.Contains(engine::LogLevel::Error, "Currency type Gems not found in settings."));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(counter->text(), "old");
}

TEST_F(CurrencyAnimationTest, ARepeatedAnimationLeavesEveryCoinHidden) {
    handler->AnimateCurrency(CurrencyType::Coins, 5, false);
    // The first run's five coins have left by 0.25 s, but its counter update is due only about a
    // second later, so the second animation starts while the first is unfinished.
    world.Advance(0.6);
    handler->AnimateCurrency(CurrencyType::Coins, 5, false);
    world.Advance(3.0);
    for (int i = 0; i < kPileSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Coin(i).localScale(), engine::Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(Rect(Coin(i).gameObject()).anchoredPosition(),
                  engine::Vector2(3.0f * i, -2.0f * i));
    }
    // Each run plays its own sound: the first had already sounded before the restart, and the
    // second is not swallowed.
    EXPECT_EQ(sounds.size(), 2u);
}

}  // namespace
}  // namespace game
