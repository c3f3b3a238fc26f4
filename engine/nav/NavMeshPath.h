// A computed path over the navmesh: its corner points and whether it reaches the target.
#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// Reuse one object across queries: after the first few, filling it allocates nothing.
struct NavMeshPath {
    /// Start, turning points and end, on the mesh surface.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Sum of the segment lengths (0 for fewer than two corners).
    float Length() const {
        float total = 0;
        for (std::size_t i = 1; i < corners.size(); ++i)
            total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};

/// The result of NavMesh::SamplePosition.
struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

}  // namespace engine
