// What the scene renderer leaves out and simplifies: culling never drops a shape that
// reaches into view, and small far round shapes get the few-sided form without changing
// what the picture shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/GameObject.h"
#include "engine/render/MeshData.h"
#include "engine/render/SceneCollector.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

class CullingAndDetailTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        Screen::SetSize(kRenderWidth, kRenderHeight);
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override { Screen::ResetSize(); }

    MeshItem& Add(PrimitiveMesh mesh, const Vector3& position, const Vector3& euler,
                  const Vector3& scale, const Color& color, bool lit = true) {
        MeshItem item;
        item.mesh = mesh;
        item.model = Matrix4x4::TRS(position, Quaternion::Euler(euler), scale);
        item.color = color;
        item.lit = lit;
        list.meshes.push_back(item);
        return list.meshes.back();
    }
    CapturedImage Draw() {
        stats.Reset();
        CameraView view = SceneCollector::ViewOf(*camera);
        view.background = Color::black;
        scene().Draw(view, list, batch(), &fonts(), textures(), stats);
        CapturedImage image = Capture();
        SaveForInspection(image);
        return image;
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

int CoveredPixels(const CapturedImage& image) {
    int covered = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        covered += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 30 ? 1 : 0;
    }
    return covered;
}

TEST_F(CullingAndDetailTest, SmallFarRoundShapesTakeTheFewSidedFormAndKeepTheirShape) {
    // A narrow lens magnifies the far shape so its outline can be compared at all; at the
    // game's field of view the two forms differ by less than a pixel.
    camera->fieldOfView = 2.0f;
    for (const PrimitiveMesh mesh :
         {PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule}) {
        SCOPED_TRACE(static_cast<int>(mesh));
        for (const float distance : {3.0f, 40.0f}) {
            list.Clear();
            // Turned so the caps and the sides both show.
            Add(mesh, {0, 0, distance}, {0, 30, 35}, Vector3::one * 0.5f, {0.9f, 0.6f, 0.3f, 1});
            scene().useLowDetail = false;
            const CapturedImage full = Draw();
            const int fullTriangles = stats.triangles;
            scene().useLowDetail = true;
            const CapturedImage chosen = Draw();
            if (distance < 10.0f) {
                EXPECT_EQ(stats.triangles, fullTriangles);
                continue;
            }
            EXPECT_LT(stats.triangles * 2, fullTriangles);
            const int covered = CoveredPixels(full);
            ASSERT_GT(covered, 400);
            EXPECT_LE(PixelsApart(full, chosen, 40), covered / 8);
            EXPECT_NEAR(CoveredPixels(chosen), covered, covered / 8);
        }
    }
    scene().useLowDetail = true;
}

struct CullCase {
    const char* name;
    PrimitiveMesh mesh;
    Vector3 position, euler, scale;
    // A pixel the shape covers although its centre is out of view.
    int x, y;
};

TEST_F(CullingAndDetailTest, CullingNeverDropsAShapeReachingIntoView) {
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
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        list.Clear();
        Add(c.mesh, c.position, c.euler, c.scale, Color::white, /*lit=*/false);
        const CapturedImage image = Draw();
        EXPECT_TRUE(NearColor(image.At(c.x, c.y), {255, 255, 255, 255}, 8));
    }
}

}  // namespace
}  // namespace engine::test
