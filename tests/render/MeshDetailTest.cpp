// Small far round shapes get their few-sided form without changing what the picture shows;
// near ones keep the full form.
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

// Meshes go into the render list by hand and straight to the shared scene renderer, without
// objects or the collector, so a picture holds exactly the shape under test.
class MeshDetailTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // GTEST_SKIP in the base returns from the base method only, so the skip has to be checked
        // again here.
        if (IsSkipped()) return;
        Screen::SetSize(kRenderWidth, kRenderHeight);
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override { Screen::ResetSize(); }

    // Appends to the list and returns the new item for further changes. The next Add may move the
    // vector's storage, so don't keep the reference.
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
        // Cleared first so the triangle count read after a draw is that draw's alone.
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

// A pixel counts once however many of its channels differ, hence the break; alpha is ignored. With
// tolerance 40, a channel off by 40 still matches and one off by 41 does not.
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

// Relies on the black background: a pixel of 10, 10, 10 is still background, one of 10, 10, 11 is
// covered.
int CoveredPixels(const CapturedImage& image) {
    int covered = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        covered += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 30 ? 1 : 0;
    }
    return covered;
}

TEST_F(MeshDetailTest, SmallFarRoundShapesTakeTheFewSidedFormAndKeepTheirShape) {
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
            // Up close the switch must change nothing, so equal triangle counts settle it and no
            // pictures are compared.
            if (distance < 10.0f) {
                EXPECT_EQ(stats.triangles, fullTriangles);
                continue;
            }
            EXPECT_LT(stats.triangles * 2, fullTriangles);
            const int covered = CoveredPixels(full);
            // Without this floor two blank pictures would pass below, as both limits scale with
            // the covered area: 800 covered pixels allow 100 to differ.
            ASSERT_GT(covered, 400);
            EXPECT_LE(PixelsApart(full, chosen, 40), covered / 8);
            EXPECT_NEAR(CoveredPixels(chosen), covered, covered / 8);
        }
    }
    // The renderer outlives this test, and later suites draw with it.
    scene().useLowDetail = true;
}

}  // namespace
}  // namespace engine::test
