// Level choice and loading.
#include "game/levels/LevelManager.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/system/Log.h"
#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "engine/tween/DOTween.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelData.h"
#include "game/persistence/PreferenceHandler.h"

namespace game {

namespace {
using LoadDelegate = engine::Delegate<void()>;
}

// The checks run in order of precedence: test mode overrides the tutorial, and the tutorial
// overrides the stored number.
int LevelManager::ChooseLevelIndex(bool testMode, int currentLevelIndex, bool tutorialComplete,
                                   int storedLevelNo, int levelCount) {
    if (levelCount <= 0) return -1;
    // Wraps any index into the list, negative ones included: with 6 levels, 7 gives 1, and -1
    // gives -1 + 6 = 5.
    if (testMode) return ((currentLevelIndex % levelCount) + levelCount) % levelCount;
    if (!tutorialComplete) return 0;
    if (storedLevelNo >= 0 && storedLevelNo < levelCount) return storedLevelNo;
    // A negative stored number is corrupt data; treat it like running past the end.
    if (levelCount < 2) return 0;
    return engine::Random::Range(1, levelCount);
}

void LevelManager::Awake() {
    // The static index outlives the scene, so each new manager copies it over its own fields
    // before LoadLevel reads them.
    if (sessionLevelIndex >= 0) {
        isTestMode = true;
        currentLevelIndex = sessionLevelIndex;
    }
    GameManager::onPowerUpsShow.Subscribe(LoadDelegate::From<&LevelManager::LoadLevel>(this));
    GameManager::onWin.Subscribe(LoadDelegate::From<&LevelManager::FollowWin>(this));
    subscribed_ = true;
}

void LevelManager::OnDisable() {
    // Makes a repeated call, or one without a preceding Awake, do nothing.
    if (!subscribed_) return;
    GameManager::onPowerUpsShow.Unsubscribe(LoadDelegate::From<&LevelManager::LoadLevel>(this));
    GameManager::onWin.Unsubscribe(LoadDelegate::From<&LevelManager::FollowWin>(this));
    subscribed_ = false;
}

// Steps the session on from the level just played: of 3 levels, winning 1 stores 2 and winning 2
// stores -1. It uses the count saved by LoadLevel because `levels` has been trimmed by then.
void LevelManager::FollowWin() {
    if (sessionLevelIndex < 0 || !isTestMode) return;
    const int next = loadedIndex_ + 1;
    sessionLevelIndex = next < levelCount_ ? next : -1;
}

void LevelManager::LoadLevel() {
    const bool tutorialComplete = PreferenceHandler::IsTutorialComplete();
    // Must come before LevelNumber() is read below.
    if (!isTestMode && !tutorialComplete) PreferenceHandler::SetLevelNumber(0);
    const int index =
        ChooseLevelIndex(isTestMode, currentLevelIndex, tutorialComplete,
                         PreferenceHandler::LevelNumber(), static_cast<int>(levels.size()));
    // The -1 test comes first so that it never reaches the subscript. On this exit the list and
    // currentLevel stay as they were.
    if (index < 0 || !levels[static_cast<std::size_t>(index)]) {
        engine::Log::Error("LevelManager on " + gameObject().name + " has no level to load!");
        return;
    }
    currentLevel = levels[static_cast<std::size_t>(index)];
    // Count and index are saved before the loop below erases entries and shifts positions.
    levelCount_ = static_cast<int>(levels.size());
    loadedIndex_ = index;
    engine::Log::Info("LevelManager: loading level {} of {}", index, levels.size());
    if (LevelData* data = currentLevel->levelData.Get()) {
        data->gameObject().SetActive(true);
        data->InitializeData();
    } else {
        engine::Log::Error("LevelManager: level {} has no LevelData", index);
    }
    PlayLoadTweens();
    // Runs backwards so that an erase moves only entries already visited. With 4 levels and 2
    // chosen, it drops 3, keeps 2, then drops 1 and 0, leaving the chosen one at position 0. Null
    // entries are erased too.
    for (int i = static_cast<int>(levels.size()) - 1; i >= 0; --i) {
        const auto& entry = levels[static_cast<std::size_t>(i)];
        if (entry == currentLevel) continue;
        if (entry) {
            if (LevelData* other = entry->levelData.Get())
                engine::Object::Destroy(&other->gameObject());
        }
        levels.erase(levels.begin() + i);
    }
    // Follows the destroy requests, since the marker search relies on them to skip the discarded
    // levels.
    EnableMiniMap();
}

void LevelManager::PlayLoadTweens() {
    engine::tween::DOTween::Play("Load");
}

std::int32_t LevelManager::GetCurrentLevelTarget() const {
    return currentLevel ? currentLevel->levelTarget : 0;
}

void LevelManager::DecreaseTarget(std::int32_t amount) {
    if (currentLevel) currentLevel->levelTarget -= amount;
}

void LevelManager::EnableMiniMap() {
    const int mapLayer = engine::LayerMask::NameToLayer("Map");
    // Markers are gathered first and activated afterwards, so no object changes state during the
    // walk over loaded objects.
    std::vector<engine::GameObject*> markers;
    engine::SceneManager::ForEachLoadedObject([&](engine::GameObject& go) {
        if (go.layer() != mapLayer) return;
        // Levels destroyed a moment ago are still loaded until the frame ends; skip theirs.
        for (const engine::GameObject* g = &go; g != nullptr; g = g->parentObject()) {
            // Destruction was requested on the level's root object, so a marker below it is
            // recognised only through its ancestors.
            if (g->IsDestroyRequested()) return;
        }
        markers.push_back(&go);
    });
    for (engine::GameObject* go : markers) go->SetActive(true);
}

}  // namespace game
