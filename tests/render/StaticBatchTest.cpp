// The static batch against the instanced path: merged cells draw the picture the instanced
// meshes drew, a mesh that changes leaves its cell at once, and culling (of meshes and of
// cells) never drops something the camera sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/StaticBatch.h"
#include "engine/render_model/Material.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

const Color kBackground = Color::black;

class StaticBatchTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        Screen::SetSize(kRenderWidth, kRenderHeight);
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
        scene().mergeStillMeshes = true;
    }
    void TearDown() override {
        // The scene renderer is shared by the whole test program: leave its batch empty.
        if (!IsSkipped()) {
            scene().Prepare(RenderList{});
            scene().mergeStillMeshes = false;
        }
        Screen::ResetSize();
    }

    MeshItem& Add(PrimitiveMesh mesh, const Vector3& position, const Vector3& euler,
                  const Vector3& scale, const Color& color, bool lit = true) {
        MeshItem item;
        item.key = list.meshes.size() + 1;
        item.mesh = mesh;
        item.model = Matrix4x4::TRS(position, Quaternion::Euler(euler), scale);
        item.color = color;
        item.lit = lit;
        list.meshes.push_back(item);
        return list.meshes.back();
    }
    void SettleIntoTheBatch() {
        for (int i = 0; i <= StaticBatch::kStillFrames; ++i) scene().Prepare(list);
    }
    CapturedImage Draw() {
        stats.Reset();
        CameraView view = SceneCollector::ViewOf(*camera);
        view.background = kBackground;
        scene().Draw(view, list, batch(), &fonts(), textures(), stats);
        CapturedImage image = Capture();
        SaveForInspection(image);
        return image;
    }
    // A small room's worth of shapes, none of them lying in another's faces.
    void AddMixedShapes() {
        Add(PrimitiveMesh::Cube, {-1.2f, -0.4f, 4}, {20, 35, 0}, {0.8f, 0.6f, 0.7f},
            {0.8f, 0.3f, 0.2f, 1});
        Add(PrimitiveMesh::Sphere, {0.3f, 0.5f, 5}, {0, 0, 0}, {1.1f, 1.1f, 1.1f},
            {0.2f, 0.7f, 0.3f, 1});
        Add(PrimitiveMesh::Cylinder, {1.5f, -0.2f, 4.5f}, {0, 0, 25}, {0.4f, 0.5f, 0.4f},
            {0.3f, 0.4f, 0.9f, 1});
        Add(PrimitiveMesh::Capsule, {-0.2f, -0.9f, 3.5f}, {0, 0, 90}, {0.3f, 0.4f, 0.3f},
            {0.9f, 0.8f, 0.2f, 1}, /*lit=*/false);
        // A patterned floor and wall: patterned meshes merge into cells of their own pattern.
        Add(PrimitiveMesh::Cube, {0, -1.3f, 6}, {0, 10, 0}, {9.0f, 0.2f, 6.0f},
            {0.5f, 0.5f, 0.55f, 1})
            .pattern = static_cast<std::uint8_t>(SurfacePattern::Wood);
        Add(PrimitiveMesh::Cube, {0, 1, 9}, {0, 0, 0}, {9.0f, 5.0f, 0.2f},
            {0.6f, 0.55f, 0.5f, 1})
            .pattern = static_cast<std::uint8_t>(SurfacePattern::Wallpaper);
    }

    Camera* camera = nullptr;
    RenderList list;
};

int PixelsApart(const CapturedImage& a, const CapturedImage& b, int tolerance) {
    int apart = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance) {
                ++apart;
                break;
            }
        }
    }
    return apart;
}

TEST_F(StaticBatchTest, MergedCellsDrawTheSamePictureAsInstancedMeshes) {
    AddMixedShapes();
    const CapturedImage instanced = Draw();
    EXPECT_EQ(stats.staticMeshes, 0);

    SettleIntoTheBatch();
    const CapturedImage merged = Draw();
    for (std::size_t i = 0; i < list.meshes.size(); ++i) EXPECT_TRUE(scene().IsMerged(list, i));
    EXPECT_EQ(stats.staticMeshes, static_cast<int>(list.meshes.size()));
    // Edges may round the other way where a vertex was transformed on the CPU.
    EXPECT_LE(PixelsApart(instanced, merged, 4), kRenderWidth * kRenderHeight / 200);
}

TEST_F(StaticBatchTest, MeshesJoinOnlyAfterStayingStillAndNeverWhenBlendedOrOutlined) {
    Add(PrimitiveMesh::Cube, {-1, 0, 4}, {}, Vector3::one, Color::red);
    Add(PrimitiveMesh::Cube, {1, 0, 4}, {}, Vector3::one, {0, 1, 0, 0.5f});
    Add(PrimitiveMesh::Cube, {0, 1, 4}, {}, Vector3::one, Color::blue).outlineWidth = 0.05f;
    list.meshes.push_back(list.meshes[0]);
    list.meshes.back().key = 0;  // nobody's: drawn instanced every frame
    for (int i = 0; i < StaticBatch::kStillFrames; ++i) scene().Prepare(list);
    EXPECT_FALSE(scene().IsMerged(list, 0));
    scene().Prepare(list);
    EXPECT_TRUE(scene().IsMerged(list, 0));
    EXPECT_FALSE(scene().IsMerged(list, 1));
    EXPECT_FALSE(scene().IsMerged(list, 2));
    EXPECT_FALSE(scene().IsMerged(list, 3));
}

struct ChangeCase {
    const char* name;
    std::function<void(RenderList&)> change;
    // Where to look, in pixels from the top-left corner, and what must be there.
    int x, y;
    Color32 expected;
};

TEST_F(StaticBatchTest, AChangedMeshLeavesItsCellInTheSameFrame) {
    const int left = kRenderWidth / 4, centre = kRenderWidth / 2, middle = kRenderHeight / 2;
    const Color32 background{0, 0, 0, 255};
    const ChangeCase cases[] = {
        {"moved away", [](RenderList& l) { l.meshes[0].model = Matrix4x4::Translate({-1.6f, 0, 4}); },
         centre, middle, background},
        {"moved in view", [](RenderList& l) { l.meshes[0].model = Matrix4x4::Translate({-1.6f, 0, 4}); },
         left, middle, {255, 0, 0, 255}},
        {"recoloured", [](RenderList& l) { l.meshes[0].color = Color::green; }, centre, middle,
         {0, 255, 0, 255}},
        {"gone", [](RenderList& l) { l.meshes.erase(l.meshes.begin()); }, centre, middle,
         background},
        {"made see-through", [](RenderList& l) { l.meshes[0].color.a = 0.5f; }, centre, middle,
         {128, 0, 0, 255}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        scene().Prepare(list);  // empties the batch between cases
        Add(PrimitiveMesh::Cube, {0, 0, 4}, {}, Vector3::one, Color::red, /*lit=*/false);
        Add(PrimitiveMesh::Cube, {2, 0, 4}, {}, Vector3::one, Color::blue, /*lit=*/false);
        SettleIntoTheBatch();
        ASSERT_TRUE(scene().IsMerged(list, 0));
        c.change(list);
        scene().Prepare(list);
        const CapturedImage image = Draw();
        EXPECT_TRUE(NearColor(image.At(c.x, c.y), c.expected, 8));
        // The mesh that stayed put is still merged and still drawn.
        const std::size_t still = list.meshes.size() - 1;
        EXPECT_TRUE(scene().IsMerged(list, still));
        EXPECT_TRUE(NearColor(image.At(kRenderWidth * 5 / 6, middle), {0, 0, 255, 255}, 8));
    }
}

struct CullCase {
    const char* name;
    PrimitiveMesh mesh;
    Vector3 position, euler, scale;
    // A pixel the shape covers although its centre is out of view.
    int x, y;
};

TEST_F(StaticBatchTest, CullingNeverDropsAShapeReachingIntoView) {
    const CullCase cases[] = {
        // A floor slab centred behind the camera, reaching forward under it.
        {"floor from behind", PrimitiveMesh::Cube, {0, -1, -10}, {}, {8, 0.2f, 30},
         kRenderWidth / 2, kRenderHeight - 3},
        // A long beam centred far off to the left, crossing the view.
        {"beam from the left", PrimitiveMesh::Cube, {-12, 0, 5}, {}, {26, 0.3f, 0.3f},
         kRenderWidth / 2, kRenderHeight / 2},
        // A beam turned upright whose centre is above the top edge.
        {"standing pole", PrimitiveMesh::Cube, {0, 6, 6}, {0, 0, 90}, {14, 0.4f, 0.4f},
         kRenderWidth / 2, kRenderHeight / 2},
        // A stretched cylinder standing beside the view, its end reaching in.
        {"lying column", PrimitiveMesh::Cylinder, {-5, 0, 3}, {0, 0, 90}, {0.5f, 6, 0.5f},
         kRenderWidth / 2, kRenderHeight / 2},
        {"big sphere to the right", PrimitiveMesh::Sphere, {7, 0, 5}, {}, {15, 15, 15},
         kRenderWidth / 2, kRenderHeight / 2},
    };
    for (const bool merged : {false, true}) {
        for (const CullCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (merged ? " (merged)" : " (instanced)"));
            list.Clear();
            scene().Prepare(list);
            Add(c.mesh, c.position, c.euler, c.scale, Color::white, /*lit=*/false);
            if (merged) {
                SettleIntoTheBatch();
                ASSERT_TRUE(scene().IsMerged(list, 0));
            }
            const CapturedImage image = Draw();
            EXPECT_TRUE(NearColor(image.At(c.x, c.y), {255, 255, 255, 255}, 8));
        }
    }
}

}  // namespace
}  // namespace engine::test
