// Whole frames through the desktop renderer: the scene's components reach the screen, the
// viewer's cut-away lifts what lies above it and leaves the HUD out, and the F3 overlay draws
// only when asked.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/math/Vector2Int.h"
#include "engine/render/StaticBatch.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

// Each test builds objects in the world, has a Renderer of its own turn them into a frame in the
// offscreen window, and reads pixels back. The base scene is one camera and a red cube ahead of
// it, so the middle pixel is red whenever the scene is drawn and nothing covers it.
class RendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.Init(window()->isGles()));
        renderer.background = Color::black;
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        go->AddComponent<Camera>();
        GameObject* box = world.Create("Roof");
        box->transform().SetPosition({0, 0, 3});
        // Unlit, so the face shows its plain colour and can be compared with fixed values.
        box->AddComponent<MeshRenderer>(PrimitiveType::Cube, Color::red)->material.unlit = true;
    }
    void TearDown() override { Screen::ResetSize(); }

    CapturedImage Frame() {
        renderer.RenderFrame(kRenderWidth, kRenderHeight);
        CapturedImage image = Capture();
        SaveForInspection(image);
        return image;
    }
    Color32 Centre(const CapturedImage& image) const {
        return image.At(kRenderWidth / 2, kRenderHeight / 2);
    }

    // gtest makes a new fixture for every test, so flags such as drawUi or showStats set in one
    // test don't reach the next.
    Renderer renderer;
};

TEST_F(RendererTest, SceneComponentsReachTheFrameUnlessCutAway) {
    EXPECT_TRUE(NearColor(Centre(Frame()), {255, 0, 0, 255}));
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    renderer.cutawayHeight = 0.0f;  // the cube reaches down to -0.5: it stays
    EXPECT_TRUE(NearColor(Centre(Frame()), {255, 0, 0, 255}));
    // The cube's lowest point, -0.5, is now above the cut at -0.6, so the whole mesh is left out
    // and no draw call remains.
    renderer.cutawayHeight = -0.6f;
    EXPECT_TRUE(NearColor(Centre(Frame()), {0, 0, 0, 255}));
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

TEST_F(RendererTest, WhatNoCameraCoversShowsTheBackgroundNotTheFrameBefore) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The first frame leaves the red box in the middle of the window; each case must wipe it.
    const struct {
        const char* name;
        Rect rect;
        bool enabled;
    } cases[] = {
        {"a camera on the left two fifths", Rect(0.0f, 0.0f, 0.4f, 1.0f), true},
        {"a camera on the top two fifths", Rect(0.0f, 0.6f, 1.0f, 0.4f), true},
        {"no camera at all", Rect(0.0f, 0.0f, 1.0f, 1.0f), false},
    };
    // The middle pixel is (96, 54). The left camera ends near column 77 and the top one near row
    // 43, so neither reaches it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case before. Without a fresh red frame, a black middle could simply be left
        // over from that case.
        camera->rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
        camera->SetEnabled(true);
        ASSERT_TRUE(NearColor(Centre(Frame()), {255, 0, 0, 255}));
        camera->rect = c.rect;
        camera->SetEnabled(c.enabled);
        EXPECT_TRUE(NearColor(Centre(Frame()), {0, 0, 0, 255}));
    }
}

TEST_F(RendererTest, AStillMeshIsMergedAndFollowsItsObjectTheFrameItMoves) {
    renderer.mergeStillMeshes = true;
    // Under a parent, so a move anywhere up the chain counts.
    GameObject* table = world.Create("Table");
    GameObject* vase = world.Create("Vase", &table->transform());
    vase->transform().SetLocalPosition({0.8f, 0, 3});
    vase->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    vase->AddComponent<MeshRenderer>(PrimitiveType::Cube, Color::green)->material.unlit = true;
    // Column 96 + 24 = 120 on the middle row, where the vase shows to the right of the roof.
    const Vector2Int vaseAt{kRenderWidth / 2 + kRenderWidth / 8, kRenderHeight / 2};
    // Draws kStillFrames + 1 frames, so both meshes have held still long enough to be merged in
    // the frame drawn after the loop.
    for (int i = 0; i <= StaticBatch::kStillFrames; ++i) Frame();
    CapturedImage image = Frame();
    EXPECT_EQ(renderer.stats().staticMeshes, 2);
    EXPECT_TRUE(NearColor(image.At(vaseAt.x, vaseAt.y), {0, 255, 0, 255}));

    // Only the parent moves; the vase's local position stays. The vase now spans 0.65 to 1.15 in
    // height, clear of the middle row, and is looked for at row 54 - 27 = 27.
    table->transform().SetPosition({0, 0.9f, 0});
    image = Frame();
    EXPECT_EQ(renderer.stats().staticMeshes, 1);  // the roof stays merged
    EXPECT_TRUE(NearColor(image.At(vaseAt.x, vaseAt.y), {0, 0, 0, 255}));  // not left behind
    EXPECT_TRUE(NearColor(image.At(vaseAt.x, kRenderHeight / 2 - kRenderHeight / 4),
                          {0, 255, 0, 255}));

    vase->SetActive(false);
    image = Frame();
    // The roof alone is left: an inactive object's mesh must leave the count too.
    EXPECT_EQ(renderer.stats().meshInstances, 1);
}

TEST_F(RendererTest, StatsOverlayDrawsInTheTopLeftCornerOnlyWhenShown) {
    renderer.statsText = "60 fps  16.67 ms\n7 draw calls  1200 triangles";
    // The red box would pass this brightness check too, but it lies in the middle, outside these
    // 60 by 20 pixels.
    auto litInCorner = [&](const CapturedImage& image) {
        int lit = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 60; ++x) lit += image.At(x, y).r > 120 ? 1 : 0;
        }
        return lit;
    };
    EXPECT_EQ(litInCorner(Frame()), 0);
    renderer.showStats = true;
    EXPECT_GT(litInCorner(Frame()), 10);
}

TEST_F(RendererTest, CanvasesDrawOverTheSceneUnlessTheViewerLeavesThemOut) {
    GameObject* canvas = GameObject::CreateWith<RectTransform>("HUD");
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", &canvas->transform());
    auto* rect = static_cast<RectTransform*>(&panel->transform());
    // Anchors at opposite corners with no extra size stretch the panel over the whole canvas, so
    // it hides the red box at the middle pixel.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    panel->AddComponent<Image>()->color = Color::green;
    EXPECT_TRUE(NearColor(Centre(Frame()), {0, 255, 0, 255}));
    renderer.drawUi = false;
    EXPECT_TRUE(NearColor(Centre(Frame()), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::test
