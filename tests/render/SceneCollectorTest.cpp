// Render components through the collector and a real camera: what is enabled, active and on
// a layer the camera sees shows where its world transform puts it; nothing else does.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SceneCollector.h"
#include "engine/render_model/LineRenderer.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/Outline.h"
#include "engine/render_model/ParticleSystem.h"
#include "engine/render_model/SpriteRenderer.h"
#include "engine/render_model/TextMesh.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

// Follows scene objects from their components to pixels. A test builds objects in the world, the
// collector turns their render components into a RenderList, and the scene draws that list through
// a view taken from the main camera, after which single pixels of the captured frame are checked.
// The sprite and particle test stops at the list and checks its items instead. Camera, collector,
// list and statistics are shared by all frames of a test, so tests that render in a loop destroy
// their objects between cases.
constexpr Color32 kBackground{0, 0, 255, 255};

class SceneCollectorTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip raised inside the base SetUp returns from that function alone, so without this
        // check the camera setup would still run.
        if (IsSkipped()) return;
        Screen::SetSize(kRenderWidth, kRenderHeight);
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override { Screen::ResetSize(); }

    /// An unlit cube drawn by a scaled "Model" child, the way levels build their boxes.
    MeshRenderer* AddBox(const Vector3& position, const Color& color, Transform* parent = nullptr) {
        // The position goes on the outer object and the scale on the child. The returned renderer
        // belongs to "Model", so callers reach the box itself through its transform's parent.
        GameObject* go = world.Create("Box", parent);
        go->transform().SetLocalPosition(position);
        GameObject* model = world.Create("Model", &go->transform());
        model->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        auto* renderer = model->AddComponent<MeshRenderer>(PrimitiveType::Cube, color);
        renderer->material.unlit = true;
        return renderer;
    }

    // Collects afresh on each call, so component changes since the last frame count. The
    // statistics are not reset here; a test that wants the counts of a second frame alone must
    // reset them in between.
    CapturedImage Render() {
        collector.Collect(list);
        CameraView view = SceneCollector::ViewOf(*camera);
        view.background = Color(kBackground);
        scene().Draw(view, list, batch(), &fonts(), textures(), stats);
        CapturedImage image = Capture();
        SaveForInspection(image);
        return image;
    }
    Color32 Centre(const CapturedImage& image) const {
        return image.At(kRenderWidth / 2, kRenderHeight / 2);
    }

    Camera* camera = nullptr;
    SceneCollector collector;
    RenderList list;
};

TEST_F(SceneCollectorTest, CubeShowsItsMaterialColourAtTheCentreThroughItsParents) {
    struct Case {
        Color color;
        Color32 expected;
    };
    const Case cases[] = {
        {Color::red, {255, 0, 0, 255}},
        {Color(0.2f, 0.8f, 0.4f), {51, 204, 102, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "colour " << int(c.expected.r) << "," << int(c.expected.g));
        // The parent is off to the side; only the child's world position is straight ahead.
        GameObject* parent = world.Create("Room");
        parent->transform().SetPosition({2, 0, 3});
        // The world position is (2, 0, 3) + (-2, 0, 0) = (0, 0, 3). Using the local position alone
        // would leave the centre blue.
        MeshRenderer* box = AddBox({-2, 0, 0}, c.color, &parent->transform());
        const CapturedImage image = Render();
        EXPECT_TRUE(NearColor(Centre(image), c.expected));
        EXPECT_TRUE(NearColor(image.At(1, 1), kBackground));
        // Half a unit wide at 3 m: well inside a quarter of the frame's width.
        EXPECT_TRUE(NearColor(image.At(kRenderWidth / 2 + kRenderWidth / 4, kRenderHeight / 2),
                              kBackground));
        // Both cases put their cube in the same place, so a leftover one could hide the next
        // colour.
        Object::DestroyImmediate(&box->gameObject());
        Object::DestroyImmediate(parent);
    }
}

TEST_F(SceneCollectorTest, HiddenRenderersDrawNothing) {
    struct Case {
        const char* name;
        void (*hide)(MeshRenderer&, Camera&);
    };
    // Visibility is switched off on the component, on its object, on the object above and in the
    // camera's mask. In the third case the model itself stays active, so its ancestors have to be
    // taken into account.
    const Case cases[] = {
        {"disabled renderer", [](MeshRenderer& r, Camera&) { r.SetEnabled(false); }},
        {"inactive object", [](MeshRenderer& r, Camera&) { r.gameObject().SetActive(false); }},
        {"inactive parent",
         [](MeshRenderer& r, Camera&) { r.transform().parent()->gameObject().SetActive(false); }},
        {"layer the camera culls",
         [](MeshRenderer& r, Camera& cam) {
             r.gameObject().SetLayer(Layers::Map);
             cam.cullingMask = ~LayerMask::Of(Layers::Map);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer case changes the camera, which outlives the case, so each case starts again
        // from a full mask.
        camera->cullingMask = LayerMask::Everything();
        MeshRenderer* box = AddBox({0, 0, 3}, Color::red);
        ASSERT_TRUE(NearColor(Centre(Render()), {255, 0, 0, 255}));
        c.hide(*box, *camera);
        // Drops the instance counted by the visible frame above, so the zero below speaks for the
        // hidden frame alone.
        stats.Reset();
        EXPECT_TRUE(NearColor(Centre(Render()), kBackground));
        EXPECT_EQ(stats.meshInstances, 0);
        Object::DestroyImmediate(&box->transform().parent()->gameObject());
    }
}

TEST_F(SceneCollectorTest, ManyBoxesOfOneShapeCostOneDrawCall) {
    // x runs from -3.0 in steps of 0.2 to 2.8, with green at even i and red at odd. A single draw
    // call for both colours means that a change of colour must not split the batch.
    for (int i = 0; i < 30; ++i) {
        AddBox({-3.0f + 0.2f * static_cast<float>(i), -1.0f, 8}, i % 2 ? Color::red : Color::green);
    }
    Render();
    EXPECT_EQ(stats.meshInstances, 30);
    EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(SceneCollectorTest, LineRendererDrawsAlongItsPointsInWorldOrLocalSpace) {
    for (const bool worldSpace : {true, false}) {
        SCOPED_TRACE(worldSpace ? "world space" : "local space");
        // A horizontal line 3 m ahead, from the left third of the view to the right third.
        GameObject* go = world.Create("Hand");
        auto* line = go->AddComponent<LineRenderer>();
        line->useWorldSpace = worldSpace;
        line->SetColor(Color::yellow);
        line->SetWidth(0.08f);
        // Both branches describe the same line: (0, 0, 3) plus the local (-1, 0, 0) is (-1, 0, 3).
        // The same pixel checks therefore serve both.
        if (worldSpace) {
            line->SetPositions({{-1, 0, 3}, {0, 0, 3}, {1, 0, 3}});
        } else {
            go->transform().SetPosition({0, 0, 3});
            line->SetPositions({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
        }
        const CapturedImage image = Render();
        const int y = kRenderHeight / 2;
        // By the scale given in the outline test, 9 pixels for a quarter unit, a metre here is
        // about 36 pixels. Samples 25 pixels out are still on the line, and its width of 0.08 is
        // about 3 pixels, so ten rows up or down is clear of it.
        for (const int x : {kRenderWidth / 2 - 25, kRenderWidth / 2, kRenderWidth / 2 + 25}) {
            EXPECT_TRUE(NearColor(image.At(x, y), {255, 235, 4, 255}, 40)) << "x " << x;
        }
        EXPECT_TRUE(NearColor(image.At(kRenderWidth / 2, y - 10), kBackground));
        EXPECT_TRUE(NearColor(image.At(kRenderWidth / 2, y + 10), kBackground));
        // Past the last point there is nothing.
        EXPECT_TRUE(NearColor(image.At(kRenderWidth - 4, y), kBackground));
        // A leftover world-space line would cover the same pixels and let the local pass succeed
        // without drawing anything.
        Object::DestroyImmediate(go);
    }
}

TEST_F(SceneCollectorTest, OutlineOnTheHighlightedObjectRingsItsModel) {
    MeshRenderer* box = AddBox({0, 0, 3}, Color::red);
    // The outline sits on the outer object and the mesh on its child, so the ring has to reach
    // renderers further down.
    auto* outline = box->transform().parent()->gameObject().AddComponent<Outline>();
    outline->SetColor(Color::white);
    outline->SetWidth(6.0f);
    // Just outside the half-unit cube's silhouette (about 9 px from the centre at 3 m); six
    // pixels of outline reach to about 15.
    const int x = kRenderWidth / 2 + 12, y = kRenderHeight / 2;
    CapturedImage image = Render();
    EXPECT_TRUE(NearColor(Centre(image), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColor(image.At(x, y), {255, 255, 255, 255}));

    outline->SetEnabled(false);
    image = Render();
    EXPECT_TRUE(NearColor(image.At(x, y), kBackground));
}

TEST_F(SceneCollectorTest, SpritesParticlesAndLabelsBecomeWorldItems) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 50;
    sprite->height = 100;
    sprite->rgba.assign(50 * 100 * 4, 255);
    sprite->pivot = {25, 50};
    // 50 by 100 pixels at 100 per unit make 0.5 by 1 world units, which the scale of 2 below turns
    // into 1 by 2.
    sprite->pixelsPerUnit = 100;
    GameObject* front = world.Create("Front");
    front->transform().SetPosition({1, 2, 3});
    auto* top = front->AddComponent<SpriteRenderer>();
    top->sprite = sprite;
    // This sprite is created first but must come second in the list, so plain creation order would
    // fail the checks below.
    top->sortingOrder = 5;
    top->flipX = true;
    GameObject* back = world.Create("Back");
    back->SetLayer(Layers::Item);
    back->transform().SetLocalScale({2, 2, 2});
    auto* under = back->AddComponent<SpriteRenderer>();
    under->sprite = sprite;
    under->billboard = true;

    GameObject* effect = world.Create("Sparks");
    effect->transform().SetPosition({0, 5, 0});
    auto* sparks = effect->AddComponent<ParticleSystem>();
    // With no automatic play, the particles are those from Emit, and zero speed and radius keep
    // them at the emitter's height of 5.
    sparks->main.playOnAwake = false;
    sparks->main.startSpeed = 0.0f;
    sparks->shape.radius = 0.0f;
    sparks->Emit(3);
    GameObject* dotted = world.Create("Dots");
    auto* dots = dotted->AddComponent<ParticleSystem>();
    dots->main.playOnAwake = false;
    dots->main.sprite = sprite;
    dots->Emit(1);

    GameObject* tag = world.Create("PriceTag");
    auto* label = tag->AddComponent<TextMesh>();
    label->SetText("<color=#FF0000>$</color>120 <b>off</b> <3");

    collector.Collect(list);
    ASSERT_EQ(list.billboards.size(), 6u);
    // Sprites in sorting order (lower first), then particles.
    const BillboardItem& first = list.billboards[0];
    EXPECT_EQ(first.layer, Layers::Item);
    EXPECT_TRUE(first.faceCamera);
    EXPECT_FLOAT_EQ(first.size.x, 1.0f);
    EXPECT_FLOAT_EQ(first.size.y, 2.0f);
    const BillboardItem& second = list.billboards[1];
    EXPECT_FALSE(second.faceCamera);
    EXPECT_FLOAT_EQ(second.size.x, -0.5f);  // flipped
    EXPECT_FLOAT_EQ(second.position.y, 2.0f);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_NEAR(list.billboards[i].position.y, 5.0f, 1e-4f);
        EXPECT_EQ(list.billboards[i].sprite, nullptr);
    }
    // A system's sprite goes with each of its particles.
    EXPECT_EQ(list.billboards[5].sprite, sprite.get());
    // The item points at the component's own shared pointer, not at a copy, so it is usable while
    // that component lives.
    EXPECT_EQ(list.billboards[5].spriteOwner, &dots->main.sprite);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(*list.texts[0].text, "$120 off <3");

    sparks->Clear();
    dots->Clear();
    label->richText = false;
    // Collecting into the same list must replace its contents: the two sprites remain and the six
    // earlier items are gone.
    collector.Collect(list);
    EXPECT_EQ(list.billboards.size(), 2u);
    EXPECT_EQ(*list.texts[0].text, label->text());
}

TEST_F(SceneCollectorTest, WorldLabelShowsPixelsAtItsPlace) {
    GameObject* tag = world.Create("PriceTag");
    tag->transform().SetPosition({0, 0, 2});
    auto* label = tag->AddComponent<TextMesh>();
    label->SetText("$$$");
    label->fontSize = 0.5f;
    label->SetColor(Color::white);
    const CapturedImage image = Render();
    int lit = 0;
    // Scans 41 columns by 21 rows. Red and green above 200 pick out white glyph pixels, since the
    // blue background has neither.
    for (int y = kRenderHeight / 2 - 10; y <= kRenderHeight / 2 + 10; ++y) {
        for (int x = kRenderWidth / 2 - 20; x <= kRenderWidth / 2 + 20; ++x) {
            if (image.At(x, y).r > 200 && image.At(x, y).g > 200) ++lit;
        }
    }
    EXPECT_GT(lit, 20);
    EXPECT_TRUE(NearColor(image.At(2, 2), kBackground));
}

}  // namespace
}  // namespace engine::test
