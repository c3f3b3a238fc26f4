// The named stored preferences: defaults of a fresh install, flag conversion, type mismatches
// and which setter reaches disk at once.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/PreferenceHandler.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

using PreferenceHandlerTest = test::GameTest;

TEST_F(PreferenceHandlerTest, FreshInstallDefaults) {
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 0);
    EXPECT_FALSE(PreferenceHandler::IsTutorialComplete());
    EXPECT_FALSE(PreferenceHandler::IsUiTutorialComplete());
    // The total price starts at 10 and both volumes at full, so a missing key does not simply read
    // as zero for every preference.
    EXPECT_EQ(PreferenceHandler::LoadTotalPrice(), 10);
    EXPECT_EQ(PreferenceHandler::SoundVolume(), 1.0f);
    EXPECT_EQ(PreferenceHandler::MusicVolume(), 1.0f);
    EXPECT_EQ(PreferenceHandler::LoadTotalBagCapacity(), 0);
    EXPECT_EQ(PreferenceHandler::FirstTimeAppOpen(), 0);
    EXPECT_EQ(PreferenceHandler::NoAds(), 0);
    EXPECT_FALSE(PreferenceHandler::IsShootPowerUps);
    // Reading a default writes nothing.
    EXPECT_TRUE(engine::PlayerPrefs::Store().Keys().empty());
}

TEST_F(PreferenceHandlerTest, FlagsAreTrueOnlyForStoredOne) {
    struct Case {
        int stored;
        bool expected;
    };
    // The values are written straight to the store, since the bool setters have no way to produce
    // 2 or -1. Any integer other than 1 reads as false, so this is stricter than C++'s own
    // conversion to bool.
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt("Tutorial", c.stored);
        engine::PlayerPrefs::SetInt("TutorialUi", c.stored);
        EXPECT_EQ(PreferenceHandler::IsTutorialComplete(), c.expected) << c.stored;
        EXPECT_EQ(PreferenceHandler::IsUiTutorialComplete(), c.expected) << c.stored;
    }
    PreferenceHandler::SetIsTutorialComplete(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Tutorial"), 1);
    PreferenceHandler::SetIsUiTutorialComplete(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TutorialUi"), 0);
}

TEST_F(PreferenceHandlerTest, ValueOfAnotherTypeReadsAsDefault) {
    // Each value has a type its getter does not read, and is chosen so that a silent conversion
    // would show: 3.5 would turn into level 3, and an integer 0 into a muted volume instead of
    // 1.0.
    engine::PlayerPrefs::SetFloat("LevelNo", 3.5f);
    engine::PlayerPrefs::SetString("TotalPriceKey", "lots");
    engine::PlayerPrefs::SetInt("musicVolume", 0);
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 0);
    EXPECT_EQ(PreferenceHandler::LoadTotalPrice(), 10);
    EXPECT_EQ(PreferenceHandler::MusicVolume(), 1.0f);
}

TEST_F(PreferenceHandlerTest, SettersUseTheirKeys) {
    PreferenceHandler::SetLevelNumber(4);
    PreferenceHandler::SetSoundVolume(0.25f);
    PreferenceHandler::SetMusicVolume(0.5f);
    PreferenceHandler::SetLoadTotalBagCapacity(300);
    PreferenceHandler::SetFirstTimeAppOpen(1);
    PreferenceHandler::SetNoAds(2);
    // Read back through PlayerPrefs with the literal keys rather than the matching getters. A key
    // renamed in both setter and getter would still round-trip, but values stored by existing
    // installs would be lost.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LevelNo"), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("soundVolume"), 0.25f);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("musicVolume"), 0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BagCapacity"), 300);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstTimeAppOpen"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NoAds"), 2);
}

TEST_F(PreferenceHandlerTest, OnlySaveTotalPriceReachesDiskAtOnce) {
    PreferenceHandler::SetLevelNumber(6);
    // Reopening drops whatever was not saved, so the level number falls back to its default of 0.
    ReopenPrefs();
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 0);  // lost: nobody saved

    // Set again because the reopen above discarded it. SaveTotalPrice then writes the whole store,
    // not just its own key, and so takes the pending level number to disk with it.
    PreferenceHandler::SetLevelNumber(6);
    PreferenceHandler::SaveTotalPrice(25);
    ReopenPrefs();
    EXPECT_EQ(PreferenceHandler::LoadTotalPrice(), 25);
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 6);  // carried by the same save
}

TEST_F(PreferenceHandlerTest, ShootPowerUpsIsNeverStored) {
    PreferenceHandler::IsShootPowerUps = true;
    // This save gives the store one known key, so a count of 1 means that the flag added none. The
    // price equals the default of 10 and is still written as a key.
    PreferenceHandler::SaveTotalPrice(10);
    EXPECT_EQ(engine::PlayerPrefs::Store().Keys().size(), 1u);
}

}  // namespace
}  // namespace game
