// One frame: cameras in depth order over the scene's items, then the UI, then overlays.
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <string>
#include <string_view>
#include <limits>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"
#include "engine/render_model/DebugOverlay.h"

namespace engine {

namespace {

// A segment as a two-point line item of the frame.
void AppendSegment(RenderList& list, const Vector3& from, const Vector3& to, const Color& color,
                   float width) {
    LineItem item;
    item.firstPoint = static_cast<int>(list.linePoints.size());
    item.pointCount = 2;
    item.startWidth = item.endWidth = width;
    item.startColor = item.endColor = color;
    list.linePoints.push_back(from);
    list.linePoints.push_back(to);
    list.lines.push_back(item);
}

}  // namespace

// Debug lines arrive as segments.
class DebugLineSink final : public PhysicsDebugDraw {
public:
    explicit DebugLineSink(RenderList& list) : list_(list) {}
    void DrawLine(const Vector3& from, const Vector3& to, const Color& color) override {
        AppendSegment(list_, from, to, color, 0.03f);
    }

private:
    RenderList& list_;
};

// Overlay lines join the frame's lines; labels are kept until the frame's texts point at them.
class OverlaySink final : public DebugOverlay::Sink {
public:
    explicit OverlaySink(RenderList& list) : list_(list) {}
    void Line(const Vector3& from, const Vector3& to, const Color& color) override {
        AppendSegment(list_, from, to, color, 0.025f);
    }
    void Label(const Vector3& at, std::string_view text, const Color& color, float size) override {
        if (used_ == texts_.size()) texts_.emplace_back();
        texts_[used_].assign(text);
        labels_.push_back({at, color, size});
        ++used_;
    }
    /// Adds the labels to the frame (after every drawer ran, so the strings no longer move).
    void Finish() {
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            TextItem item;
            item.position = labels_[i].at;
            item.text = &texts_[i];
            item.size = labels_[i].size;
            item.color = labels_[i].color;
            list_.texts.push_back(item);
        }
    }
    void Reset() {
        used_ = 0;
        labels_.clear();
    }

private:
    struct PendingLabel {
        Vector3 at;
        Color color;
        float size;
    };
    RenderList& list_;
    std::vector<std::string> texts_;
    std::vector<PendingLabel> labels_;
    std::size_t used_ = 0;
};

namespace {

// The lowest world Y of a unit primitive under `model`: its half extents are about half a
// unit on every axis (the sphere bound over-estimates, keeping tall shapes in).
float BottomOf(const MeshItem& item) {
    const Matrix4x4& m = item.model;
    const float halfY =
        0.5f * (std::abs(m(1, 0)) + std::abs(m(1, 1)) + std::abs(m(1, 2))) *
        (item.mesh == PrimitiveMesh::Capsule || item.mesh == PrimitiveMesh::Cylinder ? 2.0f : 1.0f);
    return m(1, 3) - halfY;
}

bool CoversWindow(const CameraView& view, int width, int height) {
    return view.x <= 0 && view.y <= 0 && view.x + view.width >= width &&
           view.y + view.height >= height;
}

void CutAway(RenderList& list, float height) {
    std::erase_if(list.meshes, [height](const MeshItem& item) { return BottomOf(item) >= height; });
}

}  // namespace

struct Renderer::Impl {
    SceneRenderer scene;
    SpriteBatch batch;
    FontAtlas fonts;
    TextureCache textures;
    UiRenderer ui;
    SceneCollector collector;
    RenderList list;
    std::vector<CameraView> views;
    DebugLineSink debugSink{list};
    OverlaySink overlay{list};
    bool fontsOk = false;
    int framesSincePrune = 0;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
    if (Physics::debugDraw() == &impl_->debugSink) Physics::SetDebugDraw(nullptr);
}

bool Renderer::Init(bool gles) {
    if (!impl_->scene.Init(gles) || !impl_->batch.Init(gles)) return false;
    impl_->fontsOk = impl_->fonts.Open(FontAtlas::DefaultFontFile());
    return true;
}

void Renderer::RenderFrame(int width, int height) {
    Impl& m = *impl_;
    stats_.Reset();
    Screen::SetSize(width, height);
    m.collector.Collect(m.list);
    if (cutawayHeight < std::numeric_limits<float>::infinity()) CutAway(m.list, cutawayHeight);
    m.scene.mergeStillMeshes = mergeStillMeshes;
    m.scene.cullHiddenByWalls = cullHiddenByWalls;
    m.scene.Prepare(m.list);
    if (debugDraw) Physics::DrawColliders(m.debugSink);
    if (DebugOverlay::enabled()) {
        m.overlay.Reset();
        DebugOverlay::Draw(m.overlay);
        m.overlay.Finish();
    }

    SceneCollector::CollectViews(m.views);
    if (onlyCamera) {
        m.views.clear();
        m.views.push_back(SceneCollector::ViewOf(*onlyCamera));
        m.views.back().clearColor = true;
    }
    // One clear a frame: the lowest camera clears colour and depth itself, so the window is
    // cleared beforehand only where that camera leaves some of it (a clear is a pass over
    // every pixel on a software rasteriser).
    if (m.views.empty() || !m.views.front().clearColor ||
        !CoversWindow(m.views.front(), width, height)) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(background.r, background.g, background.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    FontAtlas* fonts = m.fontsOk ? &m.fonts : nullptr;
    for (CameraView& view : m.views) {
        view.background = background;
        m.scene.Draw(view, m.list, m.batch, fonts, m.textures, stats_);
    }
    // The software rasteriser starts on the scene while the UI is gathered and sent.
    glFlush();
    if (drawUi) m.ui.Draw(m.batch, fonts, m.textures, width, height, stats_);

    if (showStats && fonts && !statsText.empty()) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        m.batch.Begin(
            Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1),
            nullptr);
        const float size = 18.0f;
        const float boxWidth = m.fonts.Measure(statsText, size) + 12.0f;
        m.batch.SetTexture(nullptr);
        const float top = static_cast<float>(height);
        m.batch.Quad({0, top - 3 * size, 0}, {boxWidth, top - 3 * size, 0}, {boxWidth, top, 0},
                     {0, top, 0}, {0, 0}, {1, 1}, Color(0, 0, 0, 0.6f));
        TextPlacement p;
        p.origin = {6, top - 3 * size, 0};
        p.boxWidth = boxWidth;
        p.boxHeight = 3 * size - 4;
        p.size = size;
        m.fonts.Draw(m.batch, statsText, p, Color(1, 1, 0.6f, 1));
        m.batch.End();
        glDisable(GL_BLEND);
    }
    // Sprites go out of use when scenes change; forget their textures now and then.
    if (++m.framesSincePrune >= 600) {
        m.framesSincePrune = 0;
        m.textures.Prune();
    }
}

CapturedImage Renderer::Capture(int width, int height) const {
    return FrameCapture::Read(width, height);
}

}  // namespace engine
