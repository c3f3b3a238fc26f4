// Whether a level holds the player in: from every start point, the area the player can walk to is
// flooded over a grid of the floor, and any place where the walk would leave the floor (a gap in
// the walls, an open edge) is reported. The doors of the other ways in count as closing their
// openings; the way in and the doors inside are walked through.
#pragma once

#include "engine/content/JsonFields.h"
#include "game/levels/LevelFile.h"

namespace game::levels {

class LevelEnclosure {
public:
    /// Grid step of the flood, and the body the player needs to pass (a little under its capsule,
    /// so a squeeze a real player would just make through still counts as passable).
    static constexpr float kCell = 0.25f;
    static constexpr float kBodyRadius = 0.35f;
    /// Highest floor step walked onto without a jump, and how far down a drop may go before the
    /// player counts as fallen out of the level.
    static constexpr float kStepHeight = 0.3f;
    static constexpr float kFallDepth = 50.0f;
    /// Bounds the work on a malformed level; far above any shipped level's walkable area.
    static constexpr int kMaxCells = 400000;

    /// Builds the level in a scratch hierarchy and adds, per start point, one error at that start
    /// point's JSON pointer naming the first place found where the player leaves the level.
    static void Check(const LevelFile& level, engine::ContentErrors& errors);
};

}  // namespace game::levels
