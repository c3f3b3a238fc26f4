// Meshes through a real camera: what is in front shows, what is culled does not, and
// faces are lit from the side they face.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SceneCollector.h"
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

    void AddBox(const Vector3& position, const Color& color, bool lit = false, int layer = 0) {
        MeshItem item;
        item.mesh = PrimitiveMesh::Cube;
        item.model = Matrix4x4::TRS(position, Quaternion::identity, Vector3::one);
        item.color = color;
        item.lit = lit;
        item.layer = layer;
        list.meshes.push_back(item);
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

}  // namespace
}  // namespace engine::test
