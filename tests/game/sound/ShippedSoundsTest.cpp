// The shipped sound settings and bank: every sound the game plays gets a synthesised clip.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/content/Resources.h"
#include "game/ContentCheck.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSettings.h"
#include "tests/game/utilities/TempContent.h"
#include "tests/support/TestWorld.h"

namespace {

// Loads the real content through Assets, hands the resulting SoundSettings to a SoundManager and
// requests each listed sound by name, so a broken entry in the content shows up under its own
// name. Start-up of the manager fills in each sound's source, which is why the loop runs only
// after activation.
class ShippedSoundsTest : public engine::test::WorldTest {
protected:
    void TearDown() override { engine::Assets::Shutdown(); }
    game::test::TempContent data;  // only for its data folder
};

TEST_F(ShippedSoundsTest, EveryShippedSoundHasAClipAndPlays) {
    // The TempContent member has pointed the content root at its own empty folder; clearing it
    // makes LoadContent read the shipped content.
    engine::Resources::SetContentRoot({});
    game::ContentCheck::RegisterAssetTypes();
    const engine::ContentErrors errors = engine::Assets::LoadContent();
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    auto settings = engine::Assets::Get<game::SoundSettings>("SoundSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_GE(settings->Count(), 20u);

    auto* go = world.Create("SoundManager");
    // The object stays inactive until Settings is assigned, because activation starts the manager.
    go->SetActive(false);
    go->AddComponent<game::SoundManager>()->Settings = settings;
    go->SetActive(true);
    for (const auto& sound : *settings) {
        ASSERT_TRUE(sound->source) << sound->name;
        ASSERT_NE(sound->audioClip, nullptr) << sound->name;
        EXPECT_GT(sound->audioClip->length(), 0.0f) << sound->name;
        game::SoundManager::InvokePlaySound(sound->name);
        EXPECT_TRUE(sound->source.Get()->isPlaying()) << sound->name;
    }
    EXPECT_FALSE(world.log.Contains(engine::LogLevel::Warning, "Sound:"));
}

}  // namespace
