// Meshes through a real camera: what is in front shows, what is culled does not, and
// faces are lit from the side they face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SceneCollector.h"
#include "engine/render_model/Material.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

class SceneRendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        Screen::SetSize(kRenderWidth, kRenderHeight);
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        list.Clear();
    }
    void TearDown() override { Screen::ResetSize(); }

    MeshItem& AddBox(const Vector3& position, const Color& color, bool lit = false, int layer = 0) {
        MeshItem item;
        item.mesh = PrimitiveMesh::Cube;
        item.model = Matrix4x4::TRS(position, Quaternion::identity, Vector3::one);
        item.color = color;
        item.lit = lit;
        item.layer = layer;
        list.meshes.push_back(item);
        return list.meshes.back();
    }

    CapturedImage DrawWith(const CameraView& view) {
        scene().Draw(view, list, batch(), &fonts(), textures(), stats);
        return Capture();
    }

    Camera* camera = nullptr;
    RenderList list;
};

TEST_F(SceneRendererTest, BoxInFrontShowsAtCentreAndBackgroundAtCorner) {
    AddBox({0, 0, 3}, Color::red);
    CameraView view = SceneCollector::ViewOf(*camera);
    view.background = Color(0.0f, 0.0f, 1.0f, 1.0f);
    const CapturedImage image = DrawWith(view);
    SaveForInspection(image);
    EXPECT_TRUE(NearColor(image.At(kRenderWidth / 2, kRenderHeight / 2), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(image.At(1, 1), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColor(image.At(kRenderWidth - 2, kRenderHeight - 2), {0, 0, 255, 255}));
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(SceneRendererTest, FacesTowardsTheLightAreBrighterThanTheAmbientOnlyFaces) {
    // Light travelling along the view: the face towards the camera gets all of it. With
    // wrong winding the far face would show instead and be ambient only.
    list.lightDirection = {0, 0, 1};
    list.lightColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    list.ambient = Color(0.25f, 0.25f, 0.25f, 1.0f);
    list.groundHeight = -100.0f;  // far below: no contact shading on the box
    AddBox({0, 0, 3}, Color::white, /*lit=*/true);
    const CapturedImage lit = DrawWith(SceneCollector::ViewOf(*camera));
    EXPECT_TRUE(NearColor(lit.At(kRenderWidth / 2, kRenderHeight / 2), {191, 191, 191, 255}));

    list.lightDirection = {0, 0, -1};
    const CapturedImage dark = DrawWith(SceneCollector::ViewOf(*camera));
    EXPECT_TRUE(NearColor(dark.At(kRenderWidth / 2, kRenderHeight / 2), {64, 64, 64, 255}));
}

TEST_F(SceneRendererTest, CullingMaskAndFrustumDropItemsAndSameMeshesShareOneCall) {
    AddBox({0, 0, 3}, Color::red, false, Layers::Map);
    AddBox({0, 0, -3}, Color::green);  // behind the camera
    for (int i = 0; i < 20; ++i) AddBox({-2.0f + 0.2f * i, -1.0f, 6}, Color::green);
    CameraView view = SceneCollector::ViewOf(*camera);
    view.cullingMask = ~LayerMask::Of(Layers::Map);
    view.background = Color::black;
    const CapturedImage image = DrawWith(view);
    EXPECT_TRUE(NearColor(image.At(kRenderWidth / 2, kRenderHeight / 2), {0, 0, 0, 255}));
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.meshInstances, 20);
}

TEST_F(SceneRendererTest, SecondCameraDrawsOnlyInsideItsViewportRect) {
    AddBox({0, 0, 3}, Color::red);
    GameObject* top = world.Create("MiniMap");
    top->transform().SetPosition({0, 10, 3});
    top->transform().SetEulerAngles({90, 0, 0});
    Camera* mini = top->AddComponent<Camera>();
    mini->rect = Rect(0.75f, 0.75f, 0.25f, 0.25f);
    mini->depth = 1;
    world.Step(1);
    std::vector<CameraView> views;
    SceneCollector::CollectViews(views);
    ASSERT_EQ(views.size(), 2u);
    views[0].background = Color::black;
    views[1].background = Color::white;
    CapturedImage image;
    for (const CameraView& v : views) scene().Draw(v, list, batch(), &fonts(), textures(), stats);
    image = Capture();
    SaveForInspection(image);
    // The mini-map looks straight down on the box: red in the middle of its rect.
    const int mx = kRenderWidth * 7 / 8, my = kRenderHeight / 8;
    EXPECT_TRUE(NearColor(image.At(mx, my), {255, 0, 0, 255}));
    // Outside both the box and the mini-map, the first camera's background.
    EXPECT_TRUE(NearColor(image.At(2, kRenderHeight - 2), {0, 0, 0, 255}));
}

// The colours of the image's middle fifth of columns, row by row.
std::vector<std::uint8_t> MiddleColumns(const CapturedImage& image) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < image.height; ++y) {
        for (int x = image.width * 2 / 5; x < image.width * 3 / 5; ++x) {
            const Color32 c = image.At(x, y);
            out.insert(out.end(), {c.r, c.g, c.b});
        }
    }
    return out;
}

TEST_F(SceneRendererTest, EachPatternKindDrawsItsOwnSurfaceAndKeepsItAmongTheOthers) {
    // Three walls side by side, facing the camera; each pattern alone, then all in one frame,
    // where they share a mesh and must still each be drawn with their own pattern.
    const SurfacePattern kinds[] = {SurfacePattern::Wood, SurfacePattern::Tiles,
                                    SurfacePattern::Wallpaper, SurfacePattern::Carpet,
                                    SurfacePattern::Metal};
    // The middle wall stands a little behind the others, so it is not the nearest of its run.
    const auto wall = [&](int slot, SurfacePattern pattern) {
        const Vector3 at{-1.6f + 1.6f * slot, 0, slot == 1 ? 3.5f : 3.0f};
        MeshItem& item = AddBox(at, Color(0.7f, 0.6f, 0.5f, 1), true);
        item.model = Matrix4x4::TRS(at, Quaternion::identity, {1.6f, 3, 0.1f});
        item.pattern = static_cast<std::uint8_t>(pattern);
    };
    const auto draw = [&] {
        CameraView view = SceneCollector::ViewOf(*camera);
        view.background = Color::black;
        return DrawWith(view);
    };
    list.groundHeight = -100.0f;
    std::vector<std::vector<std::uint8_t>> alone;
    for (SurfacePattern kind : kinds) {
        list.meshes.clear();
        wall(1, kind);
        alone.push_back(MiddleColumns(draw()));
    }
    list.meshes.clear();
    wall(1, SurfacePattern::None);
    const std::vector<std::uint8_t> plain = MiddleColumns(draw());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_TRUE(alone[i] != plain) << "pattern " << i + 1 << " drew a plain wall";
        for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(alone[i] != alone[j]) << i + 1 << " vs " << j + 1;
    }
    for (std::size_t middle = 0; middle < alone.size(); ++middle) {
        list.meshes.clear();
        wall(0, kinds[(middle + 1) % alone.size()]);
        wall(1, kinds[middle]);
        wall(2, kinds[(middle + 2) % alone.size()]);
        EXPECT_TRUE(MiddleColumns(draw()) == alone[middle]) << "pattern " << middle + 1;
    }
}


// The patterns' intended look, with true sines and both edges of a line: the shader may compute
// them more cheaply, but a player must not see the difference.
float Fract(float x) { return x - std::floor(x); }
float GlslSmoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float SoftLine(float x, float width) {
    const float f = Fract(x);
    return GlslSmoothstep(0.0f, width, f) * GlslSmoothstep(0.0f, width, 1.0f - f);
}
float WoodLook(float u, float v) {
    const float plank = std::floor(v * 5.0f);
    const float grain = std::sin(u * 9.0f + std::sin(v * 31.0f + plank * 1.7f) * 2.0f) * 0.5f + 0.5f;
    return (0.86f + 0.08f * grain + 0.05f * Fract(plank * 0.618f)) *
           (0.72f + 0.28f * SoftLine(v * 5.0f, 0.06f));
}
float TilesLook(float u, float v) {
    const float checker = std::fmod(std::floor(u * 2.0f) + std::floor(v * 2.0f), 2.0f);
    const float grout = SoftLine(u * 2.0f, 0.05f) * SoftLine(v * 2.0f, 0.05f);
    const float tile = 0.92f + 0.08f * std::abs(checker);
    return 1.25f + (tile - 1.25f) * grout;
}
float WallpaperLook(float u, float v) {
    const float stripe = Fract(u * 3.0f) >= 0.5f ? 1.0f : 0.0f;
    const float dx = Fract(u * 6.0f) - 0.5f, dy = Fract(v * 6.0f) - 0.5f;
    const float dot = dx * dx + dy * dy <= 0.02f ? 1.0f : 0.0f;
    return (0.9f + 0.1f * stripe) * (1.0f - 0.08f * dot * (1.0f - stripe));
}
float CarpetLook(float u, float v) { return 0.9f + 0.06f * std::sin(u * 90.0f) * std::sin(v * 90.0f); }

TEST_F(SceneRendererTest, PatternsDrawTheirIntendedLookOnAWallFacingTheCamera) {
    struct Case {
        SurfacePattern pattern;
        std::function<float(float, float)> look;
    };
    const Case cases[] = {{SurfacePattern::Wood, WoodLook},
                          {SurfacePattern::Tiles, TilesLook},
                          {SurfacePattern::Wallpaper, WallpaperLook},
                          {SurfacePattern::Carpet, CarpetLook}};
    // A wall filling the view; its face towards the camera lies in z = kFace, where the pattern
    // runs over world x and y.
    constexpr float kFace = 1.45f;
    const auto draw = [&](SurfacePattern pattern) {
        list.meshes.clear();
        MeshItem& item = AddBox({0, 0, 1.5f}, Color(0.6f, 0.5f, 0.4f, 1), true);
        item.model = Matrix4x4::TRS({0, 0, 1.5f}, Quaternion::identity, {6, 6, 0.1f});
        item.pattern = static_cast<std::uint8_t>(pattern);
        return DrawWith(SceneCollector::ViewOf(*camera));
    };
    list.groundHeight = -100.0f;
    const CapturedImage plain = draw(SurfacePattern::None);
    for (const Case& c : cases) {
        const CapturedImage image = draw(c.pattern);
        double total = 0.0;
        int far = 0, count = 0;
        for (int y = 0; y < kRenderHeight; ++y) {
            for (int x = 0; x < kRenderWidth; ++x) {
                const Ray ray = camera->ViewportPointToRay(
                    {(static_cast<float>(x) + 0.5f) / kRenderWidth,
                     1.0f - (static_cast<float>(y) + 0.5f) / kRenderHeight, 0});
                const Vector3 at = ray.GetPoint((kFace - ray.origin.z) / ray.direction.z);
                const float shade = c.look(at.x, at.y);
                const Color32 base = plain.At(x, y);
                const Color32 got = image.At(x, y);
                const std::uint8_t channels[3][2] = {{base.r, got.r}, {base.g, got.g}, {base.b, got.b}};
                for (const auto& [from, drawn] : channels) {
                    const float want = std::min(255.0f, static_cast<float>(from) * shade);
                    const float error = std::abs(want - static_cast<float>(drawn));
                    total += error;
                    far += error > 4.0f ? 1 : 0;
                    ++count;
                }
            }
        }
        SCOPED_TRACE(static_cast<int>(c.pattern));
        EXPECT_LT(total / count, 1.0);
        EXPECT_LT(far, count / 50);
    }
}

}  // namespace
}  // namespace engine::test
