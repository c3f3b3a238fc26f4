// Whether a level's loot, deposit machine and patrol points can be walked to: builds the level
// in a scratch hierarchy, bakes its navmesh and asks for paths from every start point.
#pragma once

#include "engine/content/JsonFields.h"
#include "game/levels/LevelFile.h"

namespace game::levels {

class LevelReachability {
public:
    /// Adds one error per point that is off the navmesh or unreachable from some start point,
    /// at that point's JSON pointer in `level.source`.
    static void Check(const LevelFile& level, engine::ContentErrors& errors);
};

}  // namespace game::levels
