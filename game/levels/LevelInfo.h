// One entry of the level manager's list: the level's root and the cash to deposit to win it.
#pragma once

#include <cstdint>

#include "engine/objects/Object.h"

namespace game {

class LevelData;

/// Shared by the level manager's list and its `currentLevel`, so lowering the target through
/// one is seen through the other.
struct LevelInfo {
    engine::Handle<LevelData> levelData;
    std::int32_t levelTarget = 0;
};

}  // namespace game
