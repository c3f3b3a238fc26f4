// Ray queries: nearest hit, layer masks, triggers, distance limits, hit geometry.
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

#include <random>

namespace engine {
namespace {

using test::MakeBox;

// Checks the static Physics queries against scenes whose answers follow from box, sphere and
// capsule sizes, or from a second query. The fixture lays a row of boxes along +Z and steps the
// world, and its tests then cast from the origin or add a box of their own. The two crowd tests
// build a separate TestWorld, so these boxes are not in their way. The last test has no fixed
// answers: it takes RaycastAll as the reference for RaycastSkipping over random rays.
class RaycastTest : public test::WorldTest {
protected:
    // Three walls across the +Z axis at z = 5 (layer Default), 10 (Enemy) and 15 (trigger).
    void SetUp() override {
        // Each box is 1 deep, so its front face lies 0.5 before its centre. A ray from the origin
        // along +Z meets "volume" at 1.5, "near" at 4.5, "middle" at 9.5 and "far" at 14.5; the
        // expected names and distances in the tests below rest on these numbers.
        MakeBox("near", {0, 0, 5}, {4, 4, 1});
        MakeBox("middle", {0, 0, 10}, {4, 4, 1}, false, Layers::Enemy);
        MakeBox("far", {0, 0, 15}, {4, 4, 1});
        MakeBox("volume", {0, 0, 2}, {4, 4, 1}, true);
        world.Step(2);
    }
};

struct RayCase {
    const char* name;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
};

class RaycastCases : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, FindsTheExpectedCollider) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found =
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    // A miss ends the case here, since there is then no collider to compare.
    if (c.expected == nullptr) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
}

// Takes "near" out of the running, so the first solid box left is "middle" on the Enemy layer.
const LayerMask kNotDefault = ~LayerMask::Of(Layers::Default);
// The two short rays bracket the front face of "near" at 4.5: 4.4 falls short and 4.6 reaches it.
// MaskOfNothing asks for triggers as well, so the empty mask alone must rule out all four boxes.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCases,
    ::testing::Values(RayCase{"NearestOfSeveral", LayerMask::Everything(),
                              QueryTriggerInteraction::Ignore, Mathf::Infinity, "near"},
                      RayCase{"TriggersHitWhenAsked", LayerMask::Everything(),
                              QueryTriggerInteraction::Collide, Mathf::Infinity, "volume"},
                      RayCase{"MaskSkipsDefaultLayer", kNotDefault, QueryTriggerInteraction::Ignore,
                              Mathf::Infinity, "middle"},
                      RayCase{"MaskOfNothing", LayerMask::Nothing(),
                              QueryTriggerInteraction::Collide, Mathf::Infinity, nullptr},
                      RayCase{"ShortRayStopsBeforeWall", LayerMask::Everything(),
                              QueryTriggerInteraction::Ignore, 4.4f, nullptr},
                      RayCase{"RayJustReachingWall", LayerMask::Everything(),
                              QueryTriggerInteraction::Ignore, 4.6f, "near"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RaycastTest, GlobalSettingDecidesForUseGlobal) {
    RaycastHit hit;
    Physics::queriesHitTriggers = false;
    // With no trigger argument the call follows queriesHitTriggers, so the same ray gives a
    // different box once the flag changes.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
    Physics::queriesHitTriggers = true;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "volume");
    // The flag is still true here, so getting "near" shows that an explicit false overrides it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), false));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
}

TEST_F(RaycastTest, HitPointNormalAndDistanceOnABox) {
    RaycastHit hit;
    // Down onto the top face of the near wall (top at y = 2), from 3 units above it.
    ASSERT_TRUE(
        Physics::Raycast({0.5f, 5, 5}, {0, -2, 0}, hit, 10, LayerMask::Everything(), false));
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The direction has length 2, yet the distance is 5 - 2 = 3 world units; measured in multiples
    // of the direction it would be 1.5.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_EQ(hit.transform()->gameObject().name, "near");
}

// The slab stands at x = 20, clear of the walls, which reach only to x = 2. Turned by 45 degrees,
// its broad face is met about 0.71 before its centre (0.5 / cos 45) and its narrow end would be
// met much earlier on the line, at 2.83, so the ray enters through the broad face.
TEST_F(RaycastTest, RotatedBoxGivesRotatedNormal) {
    GameObject* slab = MakeBox("slab", {20, 0, 0}, {1, 4, 4});
    slab->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    world.Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {1, 0, 0}, hit, 20, LayerMask::Everything(), false));
    EXPECT_EQ(hit.collider->gameObject().name, "slab");
    // The ray travels along +X and enters by the face on the slab's local -X side, so the outward
    // normal is the reverse of right(), about -0.71 in x.
    const Vector3 expected = slab->transform().right() * -1.0f;
    EXPECT_NEAR(hit.normal.x, expected.x, 1e-3f);
    EXPECT_NEAR(hit.normal.z, expected.z, 1e-3f);
}

TEST_F(RaycastTest, RaycastAllSortsByDistanceAndOverlapSphereFindsNeighbours) {
    std::vector<RaycastHit> hits;
    // The count is asserted, not just expected, because hits[3] below would be out of range with
    // fewer hits.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 100, LayerMask::Everything(),
                                  QueryTriggerInteraction::Collide),
              4);
    EXPECT_EQ(hits[0].collider->gameObject().name, "volume");
    EXPECT_EQ(hits[3].collider->gameObject().name, "far");

    std::vector<Collider*> found;
    // The sphere spans z = 5.3 to 9.7. It reaches the back of "near" at 5.5 and the front of
    // "middle" at 9.5, though neither centre lies inside it; the order of the results is left
    // open.
    Physics::OverlapSphere({0, 0, 7.5f}, 2.2f, found, LayerMask::Everything(),
                           QueryTriggerInteraction::Ignore);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject().name);
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("near", "middle"));
}

TEST_F(RaycastTest, DisabledAndDeactivatedCollidersAreNotHit) {
    GameObject* nearObj = GameObject::Find("near");
    nearObj->GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    // No step runs between the change and the query, so switching off a collider, or below a whole
    // object, must take effect at once.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), false));
    EXPECT_EQ(hit.collider->gameObject().name, "middle");
    GameObject::Find("middle")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), false));
    EXPECT_EQ(hit.collider->gameObject().name, "far");
}

// A sight ray through a crowd: every body it passes through is reported, grazing ones too, and
// none it passes by. RaycastAll leaves out the shapes the segment surely misses before Bullet's
// own test, which must not drop a hit Bullet would report.
TEST(RaycastAllThroughACrowd, ReportsEveryShapeTheRayCrossesAndNoneItPassesBy) {
    test::TestWorld world;
    struct Body {
        const char* name;
        int shape;  // 0 capsule (radius 0.3, height 1.8), 1 sphere (radius 0.5), 2 box (1 m)
        Vector3 at;
        bool hit;
    };
    // The ray runs along x at y = 0.5, z = 0.
    const Body bodies[] = {
        {"capsuleAcross", 0, {2, 0.5f, 0}, true},
        {"capsuleGrazed", 0, {4, 0.5f, 0.295f}, true},
        {"capsuleBeside", 0, {6, 0.5f, 0.33f}, false},
        {"sphereAcross", 1, {12, 0.5f, 0.2f}, true},
        {"sphereBeside", 1, {14, 0.5f, 0.53f}, false},
        {"boxEdge", 2, {16, 0.5f, 0.49f}, true},
        {"boxBeside", 2, {18, 0.5f, 0.53f}, false},
    };
    // The offsets in z sit close to each shape's half width: 0.295 against 0.33 for the capsule
    // radius of 0.3, and 0.49 against 0.53 for the box's half size of 0.5.
    for (const Body& b : bodies) {
        GameObject* go = world.Create(b.name);
        go->transform().SetPosition(b.at);
        if (b.shape == 0) {
            go->AddComponent<CapsuleCollider>(Vector3::zero, 0.3f, 1.8f);
        } else if (b.shape == 1) {
            go->AddComponent<SphereCollider>(Vector3::zero, 0.5f);
        } else {
            go->AddComponent<BoxCollider>(Vector3::zero, Vector3(1, 1, 1));
        }
        // Kinematic, so that gravity does not pull the bodies off the ray's height during the
        // steps.
        go->AddComponent<Rigidbody>()->SetKinematic(true);
    }
    world.Step(2);
    std::vector<RaycastHit> hits;
    Physics::RaycastAll({0, 0.5f, 0}, {1, 0, 0}, hits, 30, LayerMask::Everything());
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject().name);
    std::vector<std::string> expected;
    // The bodies are listed by rising x, so the expected names come out in order of distance and
    // the comparison checks the sorting too.
    for (const Body& b : bodies) {
        if (b.hit) expected.push_back(b.name);
    }
    EXPECT_EQ(names, expected);
}

// A body looking out from its feet, inside its own capsule, over a floor and through a crowd of
// capsules, spheres, boxes and triggers: the skipping ray stops where RaycastAll's first hit
// that is not the body's own lies, and finds nothing where every hit is its own.
TEST(RaycastSkipping, GivesRaycastAllsFirstHitOutsideTheSkippedHierarchy) {
    test::TestWorld world;
    GameObject* floor = world.Create("floor");
    floor->AddComponent<BoxCollider>(Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    GameObject* looker = world.Create("looker");
    looker->AddComponent<CapsuleCollider>(Vector3(0, 0.9f, 0), 0.35f, 1.8f);
    looker->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* ears = world.Create("ears", &looker->transform());
    ears->AddComponent<SphereCollider>(Vector3(0, 1, 0), 3.0f)->isTrigger = true;
    GameObject* hat = world.Create("hat", &looker->transform());
    hat->AddComponent<BoxCollider>(Vector3(0, 1.9f, 0), Vector3(0.5f, 0.2f, 0.5f));

    // A fixed seed keeps the crowd and rays the same from run to run of one build, so a ray number
    // in a failure can be traced again.
    std::mt19937 rng(5);
    const auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int i = 0; i < 60; ++i) {
        GameObject* go = world.Create("crowd" + std::to_string(i));
        go->transform().SetPosition(Vector3(uniform(-12, 12), 0, uniform(-12, 12)));
        switch (i % 4) {
            case 0: go->AddComponent<CapsuleCollider>(Vector3(0, 0.9f, 0), 0.35f, 1.8f); break;
            case 1: go->AddComponent<SphereCollider>(Vector3(0, 0.5f, 0), 0.5f); break;
            case 2: go->AddComponent<BoxCollider>(Vector3(0, 0.5f, 0), Vector3(1, 1, 1)); break;
            default:
                go->AddComponent<SphereCollider>(Vector3(0, 1, 0), 1.5f)->isTrigger = true;
        }
        go->AddComponent<Rigidbody>()->SetKinematic(true);
    }
    world.Step(2);

    std::vector<RaycastHit> all;
    int outside = 0, none = 0;
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("ray " + std::to_string(i));
        const Vector3 origin(uniform(-0.2f, 0.2f), uniform(0, 0.2f), uniform(-0.2f, 0.2f));
        const Vector3 aim(uniform(-15, 15), uniform(-0.5f, 3), uniform(-15, 15));
        const float range = uniform(0.2f, 25);
        const LayerMask mask = LayerMask::Everything();
        Physics::RaycastAll(origin, aim - origin, all, range, mask);
        // Points into the hit list, so it holds only until the next ray refills that list.
        const RaycastHit* expected = nullptr;
        for (const RaycastHit& h : all) {
            // The hits are sorted by distance, so the first one outside the looker's hierarchy is
            // the nearest that counts.
            if (h.collider->transform().IsChildOf(looker->transform())) continue;
            expected = &h;
            break;
        }
        RaycastHit hit;
        const bool found = Physics::RaycastSkipping(origin, aim - origin, hit, range, mask,
                                                    looker->transform());
        // Stops the test on a mismatch, which also keeps the code below from reading a null
        // expected hit.
        ASSERT_EQ(found, expected != nullptr);
        if (!found) {
            ++none;
            continue;
        }
        ++outside;
        EXPECT_EQ(hit.collider, expected->collider);
        EXPECT_FLOAT_EQ(hit.distance, expected->distance);
    }
    // Each ray adds to one of the two counters; these bounds make sure the random sample really
    // exercised both outcomes.
    EXPECT_GT(outside, 100);
    EXPECT_GT(none, 10);
}

}  // namespace
}  // namespace engine
