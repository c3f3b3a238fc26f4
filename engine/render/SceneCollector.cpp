// Reads cameras and render components once per frame into renderer items.
#include "engine/render/SceneCollector.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {

CameraView SceneCollector::ViewOf(const Camera& camera) {
    CameraView v;
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    const Transform& t = camera.transform();
    v.position = t.position();
    v.forward = t.forward();
    v.up = t.up();
    const Rect px = camera.pixelRect();
    v.x = Mathf::RoundToInt(px.x);
    v.y = Mathf::RoundToInt(px.y);
    v.width = std::max(1, Mathf::RoundToInt(px.width));
    v.height = std::max(1, Mathf::RoundToInt(px.height));
    v.cullingMask = camera.cullingMask;
    v.depth = camera.depth;
    return v;
}

void SceneCollector::CollectViews(std::vector<CameraView>& out) {
    out.clear();
    for (const Camera* camera : Camera::allCameras()) {
        if (camera->isActiveAndEnabled()) out.push_back(ViewOf(*camera));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    // The lowest camera paints the background; later ones draw over it in their rects.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].clearColor = i == 0;
}

void SceneCollector::Collect(RenderList& out) {
    out.Clear();
}

}  // namespace engine
