// Picks the level to play from the stored progress when ability selection begins, activates
// it, destroys every other level, and switches the mini-map on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "game/levels/LevelInfo.h"

namespace game {

class LevelManager : public engine::Component {
public:
    /// Entry 0 is the tutorial level. At least two entries when the tutorial can be completed.
    std::vector<std::shared_ptr<LevelInfo>> levels;
    /// "Test Mode": the level to load in test mode (editor range 0…5).
    int currentLevelIndex = 0;
    bool isTestMode = false;
    /// The level being played, set by LoadLevel; the same record as its list entry.
    std::shared_ptr<LevelInfo> currentLevel;

    /// A level picked for the whole session (the developer's --level), or -1. Every gameplay
    /// scene built while it is set starts in test mode on it, so a replay plays it again; a win
    /// moves it on to the next level, as a win moves the stored level number on, and a win on
    /// the last level hands the choice back to the stored progress.
    static inline int sessionLevelIndex = -1;

    /// The index LoadLevel plays. Past the end of the list the choice is uniformly random among
    /// entries 1…count−1, so the tutorial level never comes back.
    static int ChooseLevelIndex(bool testMode, int currentLevelIndex, bool tutorialComplete,
                                int storedLevelNo, int levelCount);

    /// Runs once per gameplay scene when ability selection begins (the game manager's
    /// onPowerUpsShow).
    void LoadLevel();
    /// currentLevel's target; 0 before a level is loaded.
    std::int32_t GetCurrentLevelTarget() const;
    void DecreaseTarget(std::int32_t amount);
    /// Activates every object on the "Map" layer, inactive ones included.
    void EnableMiniMap();

    std::string TypeName() const override { return "LevelManager"; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void PlayLoadTweens();
    void FollowWin();
    bool subscribed_ = false;
    int levelCount_ = 0;
    int loadedIndex_ = 0;
};

}  // namespace game
