// The desktop renderer: gathers the scene and UI each frame and draws every camera's pass,
// the canvases and the developer overlays. No SDL or GL types appear here.
#pragma once

#include <limits>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/RenderStats.h"

namespace engine {

struct CapturedImage;
class Camera;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Needs the window's context current. False (with the shader error logged) on failure.
    bool Init(bool gles);

    /// Draws a frame onto a drawable of this size (also set as the engine's Screen size).
    void RenderFrame(int width, int height);
    /// Reads the frame just drawn (before the swap).
    CapturedImage Capture(int width, int height) const;

    /// Collider outlines (and rays sent to Physics::DrawRay) over the scene.
    bool debugDraw = false;
    /// Frame time and draw calls in the top-left corner.
    bool showStats = false;
    /// Text of the stats overlay, set by the front end each frame.
    std::string statsText;
    /// When set, only this camera draws (the level viewer's free-fly camera).
    Camera* onlyCamera = nullptr;
    /// Screen-space canvases (HUD, menus, on-screen controls); the level viewer leaves them out.
    bool drawUi = true;
    /// Meshes lying wholly above this height (world Y) are left out: the level viewer lifts
    /// the roofs off this way. Infinity draws everything.
    float cutawayHeight = std::numeric_limits<float>::infinity();
    /// Merges meshes that have stayed still into the static batch (SceneRenderer's
    /// mergeStillMeshes; off by default, see there).
    bool mergeStillMeshes = false;
    /// Leaves out meshes wholly behind a wall in view (SceneRenderer's cullHiddenByWalls).
    bool cullHiddenByWalls = true;
    /// Background of the first camera's pass.
    Color background{0.12f, 0.13f, 0.16f, 1.0f};

    const RenderStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace engine
