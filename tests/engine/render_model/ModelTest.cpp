// Model files: what is refused and how it is said, the extrusion's mesh, the objects a model
// builds, and clips moving parts while an animator plays their state.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ModelAnimator.h"
#include "engine/render_model/ModelBuilder.h"
#include "engine/render_model/ModelDescription.h"
#include "engine/render_model/ModelLibrary.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

std::shared_ptr<const ModelDescription> ParseText(const std::string& text, ContentErrors& errors,
                                                  const MaterialTable& shared = {}) {
    errors.SetFile("models/test.json");
    const std::optional<Json> json = ParseJson(text, errors);
    return json ? ModelDescription::Parse(*json, shared, errors) : nullptr;
}

constexpr const char* kArm = R"({
  "size": [1, 2, 1],
  "parts": [
    {"name": "Body", "shape": "box", "position": [0, 1, 0], "size": [0.5, 1, 0.3], "material": "wood"},
    {"name": "Arm", "shape": "capsule", "parent": "Body", "position": [0.3, 0.4, 0],
     "offset": [0, -0.3, 0], "size": [0.1, 0.6, 0.1], "color": "#FF0000"}
  ],
  "clips": {"Walk": [{"part": "Arm", "rotation": [90, 0, 0], "wave": "ramp"}]}
})";

TEST(ModelDescriptionTest, AGoodModelReadsItsPartsMaterialsAndClips) {
    ContentErrors errors;
    MaterialTable shared;
    Material wood;
    wood.color = Color(0.5f, 0.3f, 0.1f);
    wood.pattern = SurfacePattern::Wood;
    shared.emplace("wood", wood);
    const auto model = ParseText(kArm, errors, shared);
    ASSERT_NE(model, nullptr) << errors.ToString();
    ASSERT_EQ(model->parts.size(), 2u);
    EXPECT_EQ(model->parts[0].material.pattern, SurfacePattern::Wood);
    EXPECT_EQ(model->parts[1].parent, 0);
    EXPECT_EQ(model->parts[1].material.color, Color(1, 0, 0));
    ASSERT_NE(model->FindClip("Walk"), nullptr);
    EXPECT_EQ(model->FindClip("Walk")->channels[0].part, 1);
    EXPECT_EQ(model->FindClip("Run"), nullptr);
}

TEST(ModelDescriptionTest, BrokenModelsAreRefusedWithTheirPlaceAndReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"parts": []})", "/parts: a model needs an array of parts"},
        {R"({"parts": [{"name": "A", "shape": "pyramid", "color": "#FFFFFF"}]})",
         "/parts/0/shape: unknown"},
        {R"({"parts": [{"name": "A", "shape": "box"}]})", "a part needs a \"material\" or a \"color\""},
        {R"({"parts": [{"name": "A", "shape": "box", "material": "gold"}]})",
         "/parts/0/material: no material named \"gold\""},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF", "parent": "B"}]})",
         "/parts/0/parent: no part named \"B\" before this one"},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF"},
                      {"name": "A", "shape": "box", "color": "#FFFFFF"}]})",
         "/parts/1/name: a second part named \"A\""},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF", "size": [1, 0, 1]}]})",
         "/parts/0/size: every component of a size must be above 0"},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF", "position": [0, 900, 0]}]})",
         "/parts/0/position: every component must be within 50 units"},
        {R"({"parts": [{"name": "A", "shape": "extrusion", "color": "#FFFFFF",
                        "outline": [[-0.5, -0.5], [0.5, 0.5], [0.5, -0.5], [-0.5, 0.5]]}]})",
         "/parts/0/outline: the outline crosses itself"},
        {R"({"parts": [{"name": "A", "shape": "extrusion", "color": "#FFFFFF", "outline": [[0, 0], [0.1, 0]]}]})",
         "/parts/0/outline: an outline needs 3 to 64 points"},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF", "colour": "#FFFFFF"}]})",
         "/parts/0/colour"},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF"}],
             "clips": {"Walk": [{"part": "Leg", "rotation": [10, 0, 0]}]}})",
         "/clips/Walk/0/part: no part named \"Leg\""},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF"}],
             "clips": {"Walk": [{"part": "A", "wave": "square"}]}})",
         "/clips/Walk/0/wave: unknown"},
        {R"({"parts": [{"name": "A", "shape": "box", "color": "#FFFFFF"}, )", "models/test.json"},
    };
    for (const Case& c : cases) {
        ContentErrors errors;
        EXPECT_EQ(ParseText(c.text, errors), nullptr) << c.text;
        EXPECT_TRUE(errors.Contains(c.expected)) << c.text << "\n" << errors.ToString();
    }
}

TEST(ModelDescriptionTest, AnExtrusionIsAClosedPrismFacingOutwards) {
    // An L: concave, so the caps need more than a fan.
    const auto mesh = ExtrudeOutline({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                                      {0.0f, 0.5f}, {-0.5f, 0.5f}});
    ASSERT_NE(mesh, nullptr);
    // Two caps of 4 triangles and 6 sides of 2.
    EXPECT_EQ(mesh->indices.size(), (2 * 4 + 6 * 2) * 3u);
    double capArea = 0.0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const auto& a = mesh->vertices[mesh->indices[i]];
        const auto& b = mesh->vertices[mesh->indices[i + 1]];
        const auto& c = mesh->vertices[mesh->indices[i + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(Vector3::Dot(face, a.normal), 0.0f) << "triangle " << i / 3 << " faces inwards";
        if (a.normal.z > 0.5f) capArea += face.magnitude() * 0.5;
    }
    EXPECT_NEAR(capArea, 0.75, 1e-4);  // the L's area: the caps cover it once, no overlap
    EXPECT_EQ(ExtrudeOutline({{0, 0}, {0.1f, 0}, {0.2f, 0}}), nullptr);  // no area
}

class ModelBuildTest : public test::WorldTest {};

TEST_F(ModelBuildTest, PartsBecomeNamedObjectsAndAClipTurnsAPartAboutItsJoint) {
    ContentErrors errors;
    MaterialTable shared;
    shared.emplace("wood", Material{});
    const auto model = ParseText(kArm, errors, shared);
    ASSERT_NE(model, nullptr) << errors.ToString();
    GameObject* owner = world.Create("Owner");
    GameObject* root = ModelBuilder::Build(model, owner->transform(), "Model", 8);
    Transform* arm = root->transform().Find("Body/Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->gameObject().layer(), 8);
    // The arm is jointed (a clip moves it): its shape hangs from the joint on a child.
    Transform* shape = arm->Find("Shape");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->gameObject().GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(shape->gameObject().GetComponent<MeshRenderer>()->primitive, PrimitiveType::Capsule);
    EXPECT_NEAR((shape->position() - Vector3(0.3f, 1.1f, 0.0f)).magnitude(), 0.0f, 1e-4f);

    auto* animator = root->GetComponent<ModelAnimator>();
    ASSERT_NE(animator, nullptr);
    animator->Pose(model->FindClip("Walk"), 1.0f);  // the ramp's end: a quarter turn forward
    const Vector3 hand = shape->position();
    EXPECT_NEAR(hand.y, 1.4f, 1e-3f);  // level with the joint...
    EXPECT_NEAR(std::abs(hand.z), 0.3f, 1e-3f);  // ...and reaching out from it
    animator->Pose(nullptr, 0.0f);  // a state without a clip: back at rest
    EXPECT_NEAR((shape->position() - Vector3(0.3f, 1.1f, 0.0f)).magnitude(), 0.0f, 1e-4f);
}

TEST_F(ModelBuildTest, TheAnimatorsStateDrivesTheClip) {
    const auto model = ModelLibrary::Get("butler");
    ASSERT_NE(model, nullptr);
    GameObject* enemy = world.Create("Butler");
    auto* animator = enemy->AddComponent<Animator>(AnimatorController::Load("anim/EnemyButler"));
    ModelBuilder::Build(model, enemy->transform(), "Model", 0);
    Transform* leg = enemy->transform().Find("Model/Pelvis/LegLeft");
    ASSERT_NE(leg, nullptr);
    const Quaternion rest = leg->localRotation();
    animator->Play("Walk");
    world.Step(5, 0.05);
    EXPECT_GT(Quaternion::Angle(rest, leg->localRotation()), 5.0f);  // the leg swings
    animator->Play("Idle");
    world.Step(2, 0.05);
    EXPECT_LT(Quaternion::Angle(rest, leg->localRotation()), 0.01f);  // Idle leaves the legs alone
}

TEST(ModelLibraryTest, EveryShippedModelLoadsAndAMissingOneIsNull) {
    const std::filesystem::path dir = Resources::ContentRoot() / ModelLibrary::kFolder;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json" || entry.path().filename() == ModelLibrary::kMaterialsFile)
            continue;
        ++count;
        EXPECT_NE(ModelLibrary::Get(entry.path().stem().string()), nullptr) << entry.path();
    }
    EXPECT_GT(count, 20);
    EXPECT_EQ(ModelLibrary::Get("no-such-model"), nullptr);
    ContentErrors errors;
    EXPECT_EQ(ModelLibrary::CheckFolder(Resources::ContentRoot(), errors), count);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

}  // namespace
}  // namespace engine
