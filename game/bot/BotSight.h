// What the bot can see of an enemy: whether the level's walls, boxes or a closed door stand
// between its eye and a point, told from the level's map (the same map a player learns), so
// looking costs no physics query between frames.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace game::levels {
struct LevelFile;
struct LevelPlacement;
}  // namespace game::levels

namespace game::bot {

/// A solid upright box seen from above: a rectangle turned about Y, with its height.
struct SightBlocker {
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float halfX = 0.0f;
    float halfZ = 0.0f;
    float cosYaw = 1.0f;
    float sinYaw = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

/// The map's walls and boxes (floors and ceilings do not stand in the way).
std::vector<SightBlocker> WallsOf(const levels::LevelFile& map);
/// A door's panel while it is shut across its opening.
SightBlocker ClosedDoor(const levels::LevelPlacement& door);

/// Whether the segment from `eye` to `target` passes through one of the blockers at a height
/// the blocker covers.
bool SightBlocked(const std::vector<SightBlocker>& blockers, const engine::Vector3& eye,
                  const engine::Vector3& target);
bool SightBlocked(const SightBlocker& blocker, const engine::Vector3& eye,
                  const engine::Vector3& target);

}  // namespace game::bot
