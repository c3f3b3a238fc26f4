// A sink for debug lines: collider outlines, rays and navmesh polygons. The desktop
// front end implements it; headless runs can record lines in tests.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsDebugDraw {
public:
    virtual ~PhysicsDebugDraw() = default;
    /// One segment in world space; called on the main thread during the draw request.
    virtual void DrawLine(const Vector3& from, const Vector3& to, const Color& color) = 0;
};

}  // namespace engine
