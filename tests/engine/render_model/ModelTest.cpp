// Model files: what is refused and how it is said, the extrusion's mesh, the objects a model
// builds, and clips moving parts while an animator plays their state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>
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
#include "tests/support/AllocationCounter.h"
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

// Two clips over three parts: the arm moved twice in one clip, the leg by both clips, the head
// by neither. Ramps, so a channel's weight is the time itself.
constexpr const char* kTwoClips = R"({
  "parts": [
    {"name": "Body", "shape": "box", "color": "#808080", "rotation": [3, 7, 11], "size": [0.5, 1, 0.3]},
    {"name": "Arm", "shape": "box", "color": "#808080", "parent": "Body", "position": [0.3, 0.4, 0], "rotation": [10, 20, 30]},
    {"name": "Leg", "shape": "box", "color": "#808080", "parent": "Body", "position": [0.1, -0.5, 0], "rotation": [0, 0, 5]},
    {"name": "Head", "shape": "box", "color": "#808080", "parent": "Body", "position": [0, 0.7, 0]}
  ],
  "clips": {
    "Walk": [{"part": "Arm", "rotation": [33, 0, 7], "position": [0.1, 0, 0.3], "wave": "ramp"},
             {"part": "Leg", "rotation": [0, 41, 0], "wave": "ramp"},
             {"part": "Arm", "rotation": [0, 17, -9], "position": [0, 0.2, 0], "wave": "ramp"}],
    "Wave": [{"part": "Leg", "rotation": [-25, 0, 13], "position": [0, 0.05, 0], "wave": "ramp"}]
  }
})";

bool SameBits(const Transform& a, const Transform& b) {
    const Vector3 pa = a.localPosition(), pb = b.localPosition();
    const Quaternion ra = a.localRotation(), rb = b.localRotation();
    return std::memcmp(&pa, &pb, sizeof pa) == 0 && std::memcmp(&ra, &rb, sizeof ra) == 0;
}

// The two-clip model built under an owner of its own.
class TwoClipModelTest : public ModelBuildTest {
protected:
    void SetUp() override {
        ModelBuildTest::SetUp();
        ContentErrors errors;
        model = ParseText(kTwoClips, errors);
        ASSERT_NE(model, nullptr) << errors.ToString();
        root = ModelBuilder::Build(model, world.Create("Owner")->transform(), "Model", 0);
        animator = root->GetComponent<ModelAnimator>();
        ASSERT_NE(animator, nullptr);
    }
    std::shared_ptr<const ModelDescription> model;
    GameObject* root = nullptr;
    ModelAnimator* animator = nullptr;
};

// Whatever was posed before, a part ends exactly where setting it to rest and adding each of
// the clip's channels in turn would leave it; a part no clip moves stays where it is.
TEST_F(TwoClipModelTest, APoseIsBitForBitRestPlusTheClipsChannelsWhateverPlayedBefore) {
    ASSERT_EQ(animator->joints.size(), 4u);
    // The reference: each part set to rest, then moved channel by channel through its transform.
    GameObject* referenceRoot = world.Create("Reference");
    std::vector<Transform*> reference;
    for (std::size_t i = 0; i < animator->joints.size(); ++i) {
        reference.push_back(&world.Create("Part", &referenceRoot->transform())->transform());
    }
    const auto referencePose = [&](const ModelClip* clip, float t) {
        for (std::size_t i = 0; i < reference.size(); ++i) {
            reference[i]->SetLocalPosition(animator->joints[i].restPosition);
            reference[i]->SetLocalRotation(animator->joints[i].restRotation);
        }
        if (clip == nullptr) return;
        for (const ModelChannel& c : clip->channels) {
            Transform* r = reference[static_cast<std::size_t>(c.part)];
            r->SetLocalPosition(r->localPosition() + c.position * t);
            r->SetLocalRotation(r->localRotation() * Quaternion::Euler(c.rotation * t));
        }
    };
    const ModelClip* walk = model->FindClip("Walk");
    const ModelClip* wave = model->FindClip("Wave");
    struct Step {
        const ModelClip* clip;
        float t;
    };
    const Step steps[] = {{walk, 0.0f},  {walk, 0.37f}, {walk, 0.61f}, {wave, 0.61f}, {wave, 0.9f},
                          {walk, 0.13f}, {nullptr, 0.5f}, {wave, 0.29f}, {wave, 0.29f}, {walk, 1.0f}};
    for (std::size_t s = 0; s < std::size(steps); ++s) {
        animator->Pose(steps[s].clip, steps[s].t);
        referencePose(steps[s].clip, steps[s].t);
        for (std::size_t i = 0; i < reference.size(); ++i) {
            const Transform* part = animator->joints[i].transform.Get();
            ASSERT_NE(part, nullptr);
            EXPECT_TRUE(SameBits(*part, *reference[i])) << "step " << s << ", part " << i;
        }
    }
}

// A part whose pose is the same as last frame is not written again, so what hangs from it is
// not marked moved; a change of clip still moves it.
TEST_F(TwoClipModelTest, AHeldPoseLeavesItsPartUntouchedUntilTheClipChanges) {
    Transform* leg = animator->joints[2].transform.Get();
    Transform* arm = animator->joints[1].transform.Get();
    animator->Pose(model->FindClip("Wave"), 1.0f);  // the ramp's end, held
    const std::uint64_t held = leg->version();
    const Quaternion heldRotation = leg->localRotation();
    animator->Pose(model->FindClip("Wave"), 1.0f);
    EXPECT_EQ(leg->version(), held);
    animator->Pose(model->FindClip("Walk"), 0.5f);  // another clip moves the leg otherwise
    EXPECT_NE(leg->version(), held);
    EXPECT_GT(Quaternion::Angle(heldRotation, leg->localRotation()), 1.0f);
    const std::uint64_t armMoved = arm->version();
    animator->Pose(model->FindClip("Wave"), 0.5f);  // the arm, only Walk's, goes back to rest
    EXPECT_NE(arm->version(), armMoved);
    EXPECT_EQ(arm->localPosition(), animator->joints[1].restPosition);
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), animator->joints[1].restRotation), 1e-3f);
}

// A model may stand still for minutes before its first clip plays, and a copy made while the
// level runs poses for the first time mid-game: neither first pose may take from the heap.
TEST_F(TwoClipModelTest, TheFirstPoseOfABuiltOrCopiedModelTakesNothingFromTheHeap) {
    if (!test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    GameObject* copy = Object::Instantiate(*root);
    for (GameObject* built : {root, copy}) {
        auto* posing = built->GetComponent<ModelAnimator>();
        ASSERT_NE(posing, nullptr);
        test::CountAllocations counted;
        posing->Pose(model->FindClip("Walk"), 0.5f);
        posing->Pose(model->FindClip("Wave"), 0.25f);
        EXPECT_EQ(counted.Count(), 0u) << built->name;
    }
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
