// Bullet's heap blocks recycled by size: adding a collision object (a pooled bullet shot, an
// enemy switched on), a new overlapping pair's algorithm and manifold past Bullet's own pools,
// each takes blocks that an earlier removal gave back, so the steady state of a level never
// reaches the general-purpose allocator.
#pragma once

#include <cstdint>

namespace engine::detail {

/// Routes Bullet's allocations through the recycling allocator. Runs before main() (and is
/// called by the world, which keeps this file linked in); later calls do nothing. Blocks made
/// before it would be freed through it, so nothing may make Bullet objects earlier.
void InstallBulletAllocator();

/// Blocks Bullet has taken from the heap so far; a recycled block is not counted.
std::uint64_t BulletHeapAllocations();

}  // namespace engine::detail
