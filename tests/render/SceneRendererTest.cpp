// Meshes through a real camera: what is in front shows, what is culled does not, and
// faces are lit from the side they face.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace engine::test
