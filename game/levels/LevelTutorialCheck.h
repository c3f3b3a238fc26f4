// What the tutorial level must hold for the guided walk to be played through: the two trigger
// volumes and four footprint trails, an oven with a loose item by it, the tutorial's cabinet with
// an item inside, and trails that end where their step is done.
#pragma once

#include "engine/content/JsonFields.h"
#include "game/levels/LevelFile.h"

namespace game::levels {

class LevelTutorialCheck {
public:
    /// How far (on the floor) a trail may end from where its step is done, and how near the
    /// oven's volume its item and the volumes their furniture must be.
    static constexpr float kTrailReach = 1.5f;
    static constexpr float kNearby = 3.0f;

    /// Adds one error per missing or misplaced part, at its JSON pointer in `level.source`.
    static void Check(const LevelFile& level, engine::ContentErrors& errors);
};

}  // namespace game::levels
