// Turns the scene's cameras and render components into CameraViews and a RenderList.
// The one place that knows the render models; the GL side only sees plain items.
#pragma once

#include <vector>

#include "engine/render/RenderList.h"

namespace engine {

class Camera;

class SceneCollector {
public:
    /// The pass of `camera` on a drawable of the screen's size (Screen::SetSize).
    static CameraView ViewOf(const Camera& camera);
    /// Every enabled camera's pass, in ascending depth; the first clears the colour.
    static void CollectViews(std::vector<CameraView>& out);
    /// Fills `out` (cleared first) from the loaded scenes' render components.
    void Collect(RenderList& out);

private:
    std::vector<int> scratch_;
};

}  // namespace engine
