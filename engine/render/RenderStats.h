// Counters of one rendered frame, shown by the F3 overlay and the render benchmark.
#pragma once

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
    /// Of meshInstances, those drawn from the static batch's merged cells.
    int staticMeshes = 0;
    /// Meshes in the view's frustum left out as wholly behind a wall.
    int hiddenByWalls = 0;
    void Reset() { *this = RenderStats{}; }
};

}  // namespace engine
