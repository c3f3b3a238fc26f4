// Level cash and level score: counting, the HUD refresh, the reset when gameplay starts, and
// the asset read from a content file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomySetup.h"
#include "game/persistence/variables/Int.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

using BaseArchitecture::Variables::Int;

// Drives one CurrencyManager asset and watches it from three sides: through its own getter,
// through the two Int assets behind it, and through the OnCoinUpdate event. SetUp creates the Int
// assets first and fetches the manager last, and the tests rely on the manager holding those same
// objects. Adding cash raises the event, a deposit adds the cash to the score, and a reset clears
// the cash only. The last two tests discard these assets and load a manager from a JSON file
// instead.
class CurrencyManagerTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        economy::RegisterEconomyAssetTypes();
        cash = engine::Assets::Create<Int>("CurrentCurrency");
        score = engine::Assets::Create<Int>("currentLevelScore");
        GameEvents::OnCoinUpdate.Subscribe(
            engine::StaticEvent<>::Handler(this, "count", [this] { ++coinUpdates; }));
        currency = economy::GetCurrencyManager();
    }

    std::shared_ptr<Int> cash;
    std::shared_ptr<Int> score;
    std::shared_ptr<CurrencyManager> currency;
    int coinUpdates = 0;
};

// One collection run: items picked, dropped or stolen, and deposits moving the cash to the score.
struct CashStep {
    // The value is read for Add alone; Deposit and Reset steps carry a 0 that is ignored.
    enum Kind { Add, Deposit, Reset } kind;
    int value;
};

struct CashCase {
    const char* name;
    std::vector<CashStep> steps;
    int cash;
    int score;
    int coinUpdates;
};

class CashCounting : public CurrencyManagerTest, public ::testing::WithParamInterface<CashCase> {};

// Totals are compared once, after the last step. In each case the expected number of coin updates
// equals the number of Add steps, so a Deposit or Reset that raised the event would fail here.
TEST_P(CashCounting, CashAndScoreFollowTheSteps) {
    for (const CashStep& step : GetParam().steps) {
        switch (step.kind) {
            case CashStep::Add:
                currency->AddCurrency(step.value);
                break;
            case CashStep::Deposit:
                currency->UpdateCollectedStatus();
                break;
            case CashStep::Reset:
                currency->Reset();
                break;
        }
    }
    EXPECT_EQ(currency->GetCurrentCurrency(), GetParam().cash);
    EXPECT_EQ(cash->Value, GetParam().cash);
    EXPECT_EQ(score->Value, GetParam().score);
    EXPECT_EQ(coinUpdates, GetParam().coinUpdates);
}

// DepositsAccumulate traced: 200 is picked and deposited (score 200), the reset clears the cash,
// then 75 is picked and deposited (score 275). A deposit leaves the cash in place, so without the
// reset in between the second one would add 275 and give 475.
INSTANTIATE_TEST_SUITE_P(
    Runs, CashCounting,
    ::testing::Values(
        CashCase{"PickTwo", {{CashStep::Add, 120}, {CashStep::Add, 30}}, 150, 0, 2},
        CashCase{"PickAndDrop", {{CashStep::Add, 120}, {CashStep::Add, -120}}, 0, 0, 2},
        // No lower bound: a theft larger than the carried value goes below zero.
        CashCase{"StolenBelowZero", {{CashStep::Add, 40}, {CashStep::Add, -90}}, -50, 0, 2},
        CashCase{"DepositsAccumulate",
                 {{CashStep::Add, 200},
                  {CashStep::Deposit, 0},
                  {CashStep::Reset, 0},
                  {CashStep::Add, 75},
                  {CashStep::Deposit, 0},
                  {CashStep::Reset, 0}},
                 0,
                 275,
                 2},
        CashCase{"ResetFromNegative", {{CashStep::Add, -30}, {CashStep::Reset, 0}}, 0, 0, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CurrencyManagerTest, EnteringGameplayResetsTheCashButNotTheScore) {
    currency->AddCurrency(340);
    currency->UpdateCollectedStatus();

    auto* go = world.Create("GameManager");
    // The object stays inactive until the economy is attached, so the manager is not enabled half
    // wired.
    go->SetActive(false);
    auto* manager = go->AddComponent<GameManager>();
    economy::AddEconomyToScene(*manager);
    go->SetActive(true);
    world.Step();
    ASSERT_EQ(cash->Value, 340);  // ability selection leaves the cash alone

    // Starts at -1 so that a HUD handler that never ran can't be mistaken for one that read 0.
    int cashSeenByHud = -1;
    GameEvents::OnCoinUpdate.Subscribe(engine::StaticEvent<>::Handler(
        this, "hud", [&] { cashSeenByHud = currency->GetCurrentCurrency(); }));
    GameManager::InvokeChangeGameState(GameState::Gameplay);

    EXPECT_EQ(cash->Value, 0);
    // The value was read inside the event handler, so 0 proves that the cash is cleared before the
    // HUD is told to refresh.
    EXPECT_EQ(cashSeenByHud, 0);
    EXPECT_EQ(score->Value, 340);
}

TEST_F(CurrencyManagerTest, OneAssetIsSharedAndItsVariablesAreTheContentOnes) {
    // Comparing shared pointers compares addresses: these checks are about identity, not equal
    // values.
    EXPECT_EQ(economy::GetCurrencyManager(), currency);
    EXPECT_EQ(currency->CurrentCurrency, cash);
    EXPECT_EQ(currency->currentLevelScore, score);
}

TEST_F(CurrencyManagerTest, AssetFileNamesItsVariables) {
    // Drops the assets made in SetUp, so the manager fetched below has to come from the file. The
    // file uses LevelCash and LevelScore rather than the names from SetUp, which shows that the
    // links follow the file.
    engine::Assets::Shutdown();
    const auto dir = dataDir / "assets";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Economy.json") << R"([
        {"type": "Int", "name": "LevelCash", "Value": 7, "DefaultValue": 7},
        {"type": "Int", "name": "LevelScore", "Value": 0, "DefaultValue": 0},
        {"type": "CurrencyManager", "name": "CurrencyManager",
         "CurrentCurrency": "LevelCash", "currentLevelScore": "LevelScore"}
    ])";
    ASSERT_TRUE(engine::Assets::LoadDirectory(dir).Empty());

    auto loaded = economy::GetCurrencyManager();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCurrentCurrency(), 7);
    loaded->UpdateCollectedStatus();
    // The score starts at 0 in the file and the cash at 7, so one deposit gives 7.
    EXPECT_EQ(engine::Assets::Get<Int>("LevelScore")->Value, 7);
}

TEST_F(CurrencyManagerTest, AssetFileRejectsUnknownFields) {
    engine::Assets::Shutdown();
    const auto dir = dataDir / "assets";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Economy.json")
        << R"({"type": "CurrencyManager", "name": "CurrencyManager", "Currency": "X"})";
    // A non-empty result reports the problem, and the rejected asset must not stay findable under
    // its name either.
    EXPECT_FALSE(engine::Assets::LoadDirectory(dir).Empty());
    EXPECT_EQ(engine::Assets::Find("CurrencyManager"), nullptr);
}

}  // namespace
}  // namespace game
