// Fixture for game tests: a fresh engine world, a private data folder with its own preferences
// store, and empty game-wide static state, so no test sees another's leftovers.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/JsonFields.h"
#include "engine/events/DelegateList.h"
#include "engine/system/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameAssetTypes.h"
#include "game/levels/DoorInteractionBinding.h"
#include "game/levels/PrefabRegistry.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/sound/SoundManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/DBManager.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/ads/AdsManager.h"
#include "tests/support/TestWorld.h"

namespace game::test {

class GameTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        static int counter = 0;
        dataDir =
            std::filesystem::temp_directory_path() /
            ("magpie-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Paths::SetDataDirOverride(dataDir);
        ASSERT_TRUE(engine::PlayerPrefs::Open(PrefsPath()));
        RegisterGameAssetTypes();
        ResetStatics();
    }

    void TearDown() override {
        engine::Assets::Shutdown();
        ResetStatics();
        // Not in SetUp: a fixture's members may register fakes before it runs. The game's setup
        // registers the real ones again, so a test that builds a level alone sees none.
        levels::PrefabRegistry::ClearBehaviours();
        DoorInteractionBinding::Clear();
        engine::PlayerPrefs::Close();
        engine::Paths::SetDataDirOverride({});
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path PrefsPath() const { return dataDir / "prefs.db"; }

    /// Throws away values not yet saved and reads the file again, as a restart would.
    void ReopenPrefs() { ASSERT_TRUE(engine::PlayerPrefs::Open(PrefsPath())); }

    /// Every event written to analytics.jsonl so far.
    std::vector<engine::Json> AnalyticsEvents() const {
        std::vector<engine::Json> events;
        std::ifstream in(dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            events.push_back(engine::Json::parse(line));
        }
        return events;
    }

    std::filesystem::path dataDir;

private:
    static void ResetStatics() {
        BaseArchitecture::Variables::DBManager::Reset();
        engine::ClearEveryDelegateList();  // every static event and provider slot
        PreferenceHandler::IsShootPowerUps = false;
        AdsManager::SetNetwork(nullptr);
        AdsManager::clock = nullptr;
        AdsManager::reachability = nullptr;
    }
};

}  // namespace game::test
