// The level's navigation mesh: baked from static colliders with Recast, queried with
// Detour. One mesh exists at a time; baking again replaces it.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

#include <cstdint>

namespace engine {

class PhysicsDebugDraw;
class Transform;

/// Agent size and voxel resolution for a bake; the defaults suit the game's enemies.
struct NavMeshBuildSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;       // highest step an agent walks up
    float agentSlope = 45.0f;      // steepest walkable slope, degrees
    float cellSize = 0.2f;         // horizontal voxel size
    float cellHeight = 0.1f;       // vertical voxel size
    float minRegionSize = 1.6f;    // islands smaller than this (units, side) are dropped
    float mergeRegionSize = 4.0f;  // regions smaller than this merge into neighbours
    float maxEdgeLength = 12.0f;
    float maxEdgeError = 1.3f;  // contour simplification, in cells
};

class NavMesh {
public:
    /// Bakes from the enabled, non-trigger colliders that no Rigidbody moves, under `root`
    /// (or in every loaded scene when null). Colliders with carve == false, character
    /// controllers and anything under a NavMeshObstacle are left out, so doorways stay
    /// open. Returns false (and logs why) when nothing walkable was found.
    static bool Bake(const NavMeshBuildSettings& settings = {}, Transform* root = nullptr);
    static void Clear();
    static bool isBaked();
    /// Changes at every bake and clear; agents compare it to re-place themselves.
    static std::uint32_t version();
    static int polygonCount();

    /// The nearest point on the mesh within maxDistance of `source`.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance);
    /// The most corners a path has; a path keeps room for this many, so reusing one allocates
    /// nothing once it has been used.
    static constexpr int kMaxPathCorners = 64;
    /// Computes a path at once (no slicing). Endpoints are snapped to the mesh within
    /// 1 unit horizontally and 2 vertically; an unreachable target gives a partial path
    /// to the nearest reachable point. Returns true when the path is usable (complete or partial).
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);

    /// Outlines every navmesh polygon into `sink`.
    static void DrawDebug(PhysicsDebugDraw& sink);
};

namespace nav::detail {
/// Benchmark hook: the baked Detour mesh (a `const dtNavMesh*`, null before a bake), so a
/// benchmark can query it with Detour alone. Valid until the next bake or shutdown.
const void* DetourMeshForBenchmark();
}  // namespace nav::detail

}  // namespace engine
