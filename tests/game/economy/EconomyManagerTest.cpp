// The coin balance: its stored default, persistence across restarts, rounding of rewards and
// the refused over-spend.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/content/Assets.h"
#include "engine/system/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/EconomySetup.h"
#include "game/persistence/PreferenceHandler.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

// Checks the coin balance both in memory, as totalPrice on the EconomyManager asset, and in the
// preference store behind it. The tests change the balance through the manager, then either read
// the store directly or simulate a restart to see what was really saved.
class EconomyManagerTest : public test::GameTest {
protected:
    /// The balance after a restart: the store read again from disk and a new asset enabled.
    int BalanceAfterRestart() {
        // Both steps are needed: reopening the preferences drops what was only in memory, and
        // shutting the assets down makes the next fetch build a manager that loads its balance
        // again. A manager pointer taken earlier still refers to the old asset and must be fetched
        // anew.
        ReopenPrefs();
        engine::Assets::Shutdown();
        return economy::GetEconomyManager()->totalPrice;
    }
};

TEST_F(EconomyManagerTest, FreshInstallStartsWithTenCoins) {
    auto bank = economy::GetEconomyManager();
    EXPECT_EQ(bank->totalPrice, 10);
    // The comparison includes equality: 10 coins pay for a price of 10 but not of 11.
    EXPECT_TRUE(bank->HasEnoughPrice(10));
    EXPECT_FALSE(bank->HasEnoughPrice(11));
}

TEST_F(EconomyManagerTest, EveryChangeIsOnDiskAtOnce) {
    auto bank = economy::GetEconomyManager();
    bank->AddPrice(40.0f, CurrencyPlacement::LevelReward);
    // The starting 10 plus 40 gives 50; the deduction of 15 below then leaves 35.
    EXPECT_EQ(BalanceAfterRestart(), 50);

    bank = economy::GetEconomyManager();
    bank->DeductPrice(15, CurrencyPlacement::AbilityReward);
    EXPECT_EQ(bank->totalPrice, 35);
    EXPECT_EQ(BalanceAfterRestart(), 35);
}

TEST_F(EconomyManagerTest, LoadPriceRereadsTheStore) {
    auto bank = economy::GetEconomyManager();
    PreferenceHandler::SaveTotalPrice(77);
    // Writing to the store does not reach a live manager, which keeps its own copy until
    // LoadPrice.
    EXPECT_EQ(bank->totalPrice, 10);
    bank->LoadPrice();
    EXPECT_EQ(bank->totalPrice, 77);
}

struct RewardCase {
    float amount;
    int added;
};

class RewardRounding : public EconomyManagerTest,
                       public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardRounding, HalvesGoToTheEvenNeighbour) {
    auto bank = economy::GetEconomyManager();
    // Sets memory only. The store check below passes because AddPrice saves the whole new total,
    // not just the amount added.
    bank->totalPrice = 100;
    bank->AddPrice(GetParam().amount, CurrencyPlacement::DoubleReward);
    EXPECT_EQ(bank->totalPrice, 100 + GetParam().added);
    EXPECT_EQ(PreferenceHandler::LoadTotalPrice(), 100 + GetParam().added);
}

// Ties such as 2.5 and 3.5 are exact in binary floating point, so they really test the tie rule:
// 2.5 gives 2 and 3.5 gives 4. Other values go to the nearest integer, as 2.6 to 3 and -0.6 to -1.
INSTANTIATE_TEST_SUITE_P(Amounts, RewardRounding,
                         ::testing::Values(RewardCase{2.5f, 2}, RewardCase{3.5f, 4},
                                           RewardCase{-2.5f, -2}, RewardCase{-3.5f, -4},
                                           RewardCase{0.4f, 0}, RewardCase{0.5f, 0},
                                           RewardCase{1.5f, 2}, RewardCase{2.6f, 3},
                                           RewardCase{-0.6f, -1}, RewardCase{120.0f, 120}));

TEST_F(EconomyManagerTest, DeductingMoreThanTheBalanceChangesNothing) {
    auto bank = economy::GetEconomyManager();
    bank->totalPrice = 40;
    // Puts 40 on disk as well, so the restart check compares against this balance and not the
    // initial 10.
    bank->SavePrice();

    bank->DeductPrice(50, CurrencyPlacement::AbilityReward);

    EXPECT_EQ(bank->totalPrice, 40);
    EXPECT_EQ(world.log.Count(engine::LogLevel::Warning, "Not enough price available to deduct."),
              1);
    EXPECT_EQ(BalanceAfterRestart(), 40);
}

TEST_F(EconomyManagerTest, DeductingTheWholeBalanceIsAllowed) {
    auto bank = economy::GetEconomyManager();
    bank->DeductPrice(10, CurrencyPlacement::AbilityReward);
    EXPECT_EQ(bank->totalPrice, 0);
    EXPECT_FALSE(world.log.Contains(engine::LogLevel::Warning, "Not enough price"));
}

TEST_F(EconomyManagerTest, RewardsThatAreNotNumbersOrOverflowKeepTheBalanceSound) {
    auto bank = economy::GetEconomyManager();
    bank->AddPrice(std::numeric_limits<float>::quiet_NaN(), CurrencyPlacement::LevelReward);
    bank->AddPrice(std::numeric_limits<float>::infinity(), CurrencyPlacement::LevelReward);
    // Neither NaN nor infinity changes the balance, and each leaves one warning.
    EXPECT_EQ(bank->totalPrice, 10);
    EXPECT_EQ(world.log.Count(engine::LogLevel::Warning, "is not a number"), 2);

    bank->AddPrice(1e12f, CurrencyPlacement::LevelReward);
    EXPECT_EQ(bank->totalPrice, std::numeric_limits<int>::max());
    bank->AddPrice(-1e12f, CurrencyPlacement::LevelReward);
    // The sum is what gets clamped: limiting the amount to the int minimum before adding it to the
    // int maximum would give -1 instead.
    EXPECT_EQ(bank->totalPrice, std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace game
