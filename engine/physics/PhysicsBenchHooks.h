// Benchmark hooks: Bullet reached around the engine's layer, so a benchmark can set the
// engine's cost against Bullet's own. Not for game code.
#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine::physics::detail {

/// The same closest-hit ray as Physics::Raycast, straight through Bullet's rayTest with its
/// stock callback (no layer or trigger filter, no hit mapping).
bool RawRaycastForBenchmark(const Vector3& origin, const Vector3& direction, float maxDistance,
                            Vector3& hitPoint);
/// Heap blocks Bullet has taken since start-up (blocks its allocator recycled are not counted).
std::uint64_t BulletAllocationsForBenchmark();

}  // namespace engine::physics::detail
