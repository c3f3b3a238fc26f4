/*
 * Reduces the walls, boxes and shut doors of a level map to upright boxes turned about Y, and
 * tests a line of sight against them. WallsOf and ClosedDoor both build through Upright, which
 * works out half sizes and the yaw's sine and cosine once, so the tests themselves need no
 * trigonometry. The test over a list asks the single-box test for one blocker after another.
 * Nothing is kept between calls, so the caller decides which doors count as shut.
 */
#include "game/bot/BotSight.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "game/levels/LevelFile.h"

namespace game::bot {

namespace {

// Only the yaw is taken, so a tilt in the placement is ignored.
SightBlocker Upright(float x, float z, float sizeX, float sizeZ, float yawDegrees, float bottom,
                     float top) {
    const float yaw = yawDegrees * engine::Mathf::Deg2Rad;
    return SightBlocker{x,    z,   sizeX * 0.5f, sizeZ * 0.5f, std::cos(yaw), std::sin(yaw),
                        bottom, top};
}

}  // namespace

std::vector<SightBlocker> WallsOf(const levels::LevelFile& map) {
    std::vector<SightBlocker> walls;
    for (const levels::LevelPlacement& p : map.geometry) {
        if (p.kind != "wall" && p.kind != "box") continue;
        // A wall's position is its middle, so the height spreads both ways: y 1.5 with height 3
        // covers 0 to 3.
        walls.push_back(Upright(p.position.x, p.position.z, p.size.x, p.size.z, p.rotation.y,
                                p.position.y - p.size.y * 0.5f, p.position.y + p.size.y * 0.5f));
    }
    return walls;
}

// Here position.y is the panel's foot, not its middle as in WallsOf: y 0 with height 2 covers 0 to
// 2.
SightBlocker ClosedDoor(const levels::LevelPlacement& door) {
    // A panel a few centimetres thick; the placement's size may give it none.
    return Upright(door.position.x, door.position.z, door.size.x, std::max(door.size.z, 0.05f),
                   door.rotation.y, door.position.y, door.position.y + door.size.y);
}

bool SightBlocked(const SightBlocker& b, const engine::Vector3& eye,
                  const engine::Vector3& target) {
    // Into the box's own frame (a turn by -yaw about Y), then clip the segment to the
    // rectangle (slab test), then ask whether the part inside lies within the box's height.
    const auto local = [&b](const engine::Vector3& p, float& x, float& z) {
        const float dx = p.x - b.centreX;
        const float dz = p.z - b.centreZ;
        // With yaw 90 a point 2 units along world X lands 2 units along the box's Z.
        x = dx * b.cosYaw - dz * b.sinYaw;
        z = dx * b.sinYaw + dz * b.cosYaw;
    };
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    local(eye, x0, z0);
    local(target, x1, z1);
    // Fractions of the segment, 0 at the eye and 1 at the target, so a box beyond the target does
    // not block.
    float enter = 0.0f;
    float leave = 1.0f;
    const auto clip = [&enter, &leave](float from, float delta, float half) {
        // A segment parallel to the slab would divide by almost zero; it lies between the two
        // faces for its whole length or misses them.
        if (std::abs(delta) < 1e-7f) return std::abs(from) <= half;
        float t0 = (-half - from) / delta;
        float t1 = (half - from) / delta;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        return enter <= leave;
    };
    // From x -4 to x 4 against a half size of 1, enter becomes 0.375 and leave 0.625.
    if (!clip(x0, x1 - x0, b.halfX) || !clip(z0, z1 - z0, b.halfZ)) return false;
    // Height changes evenly along the segment, so its two ends bound the part inside. From 1.6
    // down to 0.8 with those fractions it runs from 1.3 to 1.1, and a box with its top at 1.0 does
    // not block.
    const float yEnter = eye.y + (target.y - eye.y) * enter;
    const float yLeave = eye.y + (target.y - eye.y) * leave;
    return std::max(yEnter, yLeave) >= b.bottom && std::min(yEnter, yLeave) <= b.top;
}

// Stops at the first blocker that hides the target; an empty list hides nothing.
bool SightBlocked(const std::vector<SightBlocker>& blockers, const engine::Vector3& eye,
                  const engine::Vector3& target) {
    return std::any_of(blockers.begin(), blockers.end(), [&](const SightBlocker& b) {
        return SightBlocked(b, eye, target);
    });
}

}  // namespace game::bot
