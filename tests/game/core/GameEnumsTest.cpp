// The shared enumerations: values from 0 in declaration order, and the names used as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameEnums.h"

namespace game {
namespace {

// Turns the enumerations into text and back and compares the result with names written out by
// hand. Values are made by casting an index below EnumCount, which reaches the declared
// enumerators only while they run from 0 without gaps; a separate test pins some of those numbers.
// One helper gathers the names for the comparison, the other feeds each name back through the
// parser.
template <class E>
std::vector<std::string> NamesOf() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < EnumCount<E>(); ++i) {
        names.emplace_back(ToString(static_cast<E>(i)));
    }
    return names;
}

// ParseEnum answers with an optional, so a name that fails to parse counts as a mismatch. Two
// values sharing a name would fail too, since the parser can return only one of them.
template <class E>
void ExpectRoundTrip() {
    for (std::size_t i = 0; i < EnumCount<E>(); ++i) {
        const auto value = static_cast<E>(i);
        EXPECT_EQ(ParseEnum<E>(ToString(value)), value) << ToString(value);
    }
}

TEST(GameEnums, NamesFollowDeclarationOrder) {
    struct Case {
        std::vector<std::string> actual;
        std::vector<std::string> expected;
    };
    // Whole lists are compared, so a missing, added or reordered enumerator fails just as a
    // misspelt one does.
    const Case cases[] = {
        {NamesOf<GameState>(), {"AbilitySelection", "Gameplay", "Pause", "LevelWin", "LevelFail"}},
        {NamesOf<PlayerState>(), {"Idle", "Walk", "Crouch"}},
        {NamesOf<States>(),
         {"Idle", "Patrol", "Chase", "Search", "Attack", "Hit", "Die", "Alert", "Hunt", "Stun",
          "lastKnownPos", "ItemPicked", "BulletDetected"}},
        {NamesOf<EnemyType>(), {"ButlerEnemy", "ScoutEnemy", "SwarmerEnemy"}},
        {NamesOf<ItemName>(), {"Cardboard", "Chair"}},
        {NamesOf<SceneName>(), {"Splash", "Gameplay", "MainMenu"}},
        {NamesOf<CurrencyType>(), {"Coins", "Gems"}},
        {NamesOf<HitDirection>(), {"Front", "Back", "Generic"}},
        {NamesOf<FacingType>(), {"Horizontal", "Vertical", "Door"}},
        {NamesOf<Direction>(), {"Left", "Right"}},
        {NamesOf<CurrencyPlacement>(), {"LevelReward", "DoubleReward", "AbilityReward"}},
        {NamesOf<CurrencyAnimationType>(), {"Arc", "ScatterAndCollect"}},
        {NamesOf<RewardedPlacement>(), {"DoubleReward", "AbilityReward"}},
        {NamesOf<SoundType>(), {"SFX", "UI", "Music"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(GameEnums, ValuesAre32BitFromZero) {
    // Checked at compile time: a changed underlying size stops the build instead of failing a run.
    static_assert(sizeof(GameState) == 4 && sizeof(States) == 4 && sizeof(SoundType) == 4);
    EXPECT_EQ(static_cast<int>(GameState::AbilitySelection), 0);
    EXPECT_EQ(static_cast<int>(GameState::LevelFail), 4);
    // The last of thirteen names, so its value is 12 as long as nothing is inserted before it or
    // numbered by hand.
    EXPECT_EQ(static_cast<int>(States::BulletDetected), 12);
    EXPECT_EQ(static_cast<int>(SceneName::MainMenu), 2);
}

TEST(GameEnums, ParseIsExactAndRoundTrips) {
    ExpectRoundTrip<GameState>();
    ExpectRoundTrip<States>();
    ExpectRoundTrip<SceneName>();
    ExpectRoundTrip<SoundType>();
    ExpectRoundTrip<FacingType>();
    EXPECT_EQ(ParseEnum<States>("LastKnownPos"), std::nullopt);  // lower-case first letter
    EXPECT_EQ(ParseEnum<SceneName>("gameplay"), std::nullopt);
    EXPECT_EQ(ParseEnum<SoundType>(""), std::nullopt);
}

TEST(GameEnums, OutOfRangeValueHasNoName) {
    // Both sides of the range are tried: 5 is one past LevelFail, and -1 below lies under the
    // first value.
    EXPECT_EQ(ToString(static_cast<GameState>(5)), "");
    EXPECT_EQ(ToString(static_cast<SceneName>(-1)), "");
}

}  // namespace
}  // namespace game
