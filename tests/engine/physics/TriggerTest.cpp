// Trigger sequences and the pairing rule: who reports, once per overlap, with exits on
// leaving, disabling, deactivating and destroying either side.
#include "engine/objects/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using test::MakeBox;
using test::MessageLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A kinematic "mover" box walks into a static trigger "zone".
class TriggerTest : public test::WorldTest {
protected:
    void SetUp() override {
        zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog = zone->AddComponent<MessageLog>();
        mover = MakeBox("mover", {5, 0, 0}, {1, 1, 1});
        auto* rb = mover->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
        moverLog = mover->AddComponent<MessageLog>();
        world.Step(3);
    }
    void MoveInside() {
        mover->transform().SetPosition({0.5f, 0, 0});
        world.Step(3);
    }

    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    MessageLog* zoneLog = nullptr;
    MessageLog* moverLog = nullptr;
};

TEST_F(TriggerTest, EntersOnceWhileOverlappingAndExitsOnLeaving) {
    EXPECT_THAT(zoneLog->lines, IsEmpty());
    MoveInside();
    mover->transform().SetPosition({0.2f, 0.1f, 0});  // still inside: no second enter
    world.Step(5);
    EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover"));
    EXPECT_THAT(moverLog->lines, ElementsAre("TriggerEnter:zone"));
    mover->transform().SetPosition({5, 0, 0});
    world.Step(3);
    EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover", "TriggerExit:mover"));
    EXPECT_THAT(moverLog->lines, ElementsAre("TriggerEnter:zone", "TriggerExit:zone"));
}

struct EndCase {
    const char* name;
    bool actOnZone;  // else on the mover
    void (*end)(GameObject&);
};

class TriggerEndCases : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndCases, EndingEitherSideSendsExitToTheOther) {
    MoveInside();
    const EndCase& c = GetParam();
    GameObject& target = c.actOnZone ? *zone : *mover;
    MessageLog* survivor = c.actOnZone ? moverLog : zoneLog;
    const std::string otherName = c.actOnZone ? "zone" : "mover";
    c.end(target);
    world.Step(3);
    EXPECT_THAT(survivor->lines,
                ElementsAre("TriggerEnter:" + otherName, "TriggerExit:" + otherName));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TriggerEndCases,
    ::testing::Values(EndCase{"DisableZoneCollider", true,
                              [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); }},
                      EndCase{"DisableMoverCollider", false,
                              [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); }},
                      EndCase{"DeactivateZone", true, [](GameObject& g) { g.SetActive(false); }},
                      EndCase{"DeactivateMover", false, [](GameObject& g) { g.SetActive(false); }},
                      EndCase{"DestroyZone", true, [](GameObject& g) { Object::Destroy(&g); }},
                      EndCase{"DestroyMover", false, [](GameObject& g) { Object::Destroy(&g); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TriggerTest, ReenablingAfterAnExitEntersAgain) {
    MoveInside();
    Collider* c = zone->GetComponent<Collider>();
    c->SetEnabled(false);
    world.Step(2);
    c->SetEnabled(true);
    world.Step(2);
    EXPECT_THAT(moverLog->lines,
                ElementsAre("TriggerEnter:zone", "TriggerExit:zone", "TriggerEnter:zone"));
}

TEST_F(TriggerTest, HandlerThatDestroysAndDisablesIsSafe) {
    GameObject* second = MakeBox("second", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    second->AddComponent<Rigidbody>()->SetKinematic(true);
    zoneLog->onTriggerEnter = [&](Collider& other) {
        // Mid-delivery: disable the zone and destroy what entered.
        zone->GetComponent<Collider>()->SetEnabled(false);
        Object::Destroy(&other.gameObject());
    };
    MoveInside();
    ASSERT_FALSE(zoneLog->lines.empty());
    EXPECT_EQ(zoneLog->lines.front().rfind("TriggerEnter:", 0), 0u);
    EXPECT_EQ(std::count_if(zoneLog->lines.begin(), zoneLog->lines.end(),
                            [](const std::string& s) { return s.rfind("TriggerExit:", 0) == 0; }),
              std::count_if(zoneLog->lines.begin(), zoneLog->lines.end(),
                            [](const std::string& s) { return s.rfind("TriggerEnter:", 0) == 0; }));
}

TEST_F(TriggerTest, AHandlerThrowingAnythingIsLoggedAndTheOtherSideStillHearsIt) {
    zoneLog->onTriggerEnter = [](Collider&) { throw 42; };
    MoveInside();
    EXPECT_THAT(moverLog->lines, ElementsAre("TriggerEnter:zone"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "unknown exception"));
    mover->transform().SetPosition({5, 0, 0});
    world.Step(3);
    EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover", "TriggerExit:mover"));
}

TEST_F(TriggerTest, MessagesReachTheBodyObjectOfAChildTrigger) {
    GameObject* child = GameObject::Create("sensor", &mover->transform());
    child->AddComponent<BoxCollider>(Vector3::zero, Vector3(0.5f, 0.5f, 0.5f))->isTrigger = true;
    auto* childLog = child->AddComponent<MessageLog>();
    GameObject* wall = MakeBox("wall", {0.5f, 0, 0}, {0.2f, 3, 3});
    (void)wall;
    zone->SetActive(false);
    world.Step(1);
    moverLog->lines.clear();
    mover->transform().SetPosition({0.5f, 0, 0});
    world.Step(3);
    EXPECT_THAT(childLog->lines, ElementsAre("TriggerEnter:wall"));
    EXPECT_THAT(moverLog->lines,
                ElementsAre("TriggerEnter:wall"));  // the body's object hears it too
}

struct PairCase {
    const char* name;
    bool aTrigger, aBody, aKinematic;
    bool bTrigger, bBody, bKinematic;
    const char* expected;  // first line at a, or "" for none
};

class PairingRule : public test::WorldTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairingRule, ReportsOnlyThePairsTheRuleNames) {
    const PairCase& c = GetParam();
    auto make = [](const char* name, const Vector3& at, bool trigger, bool body, bool kinematic) {
        GameObject* go = MakeBox(name, at, {1, 1, 1}, trigger);
        if (body) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetKinematic(kinematic);
            rb->SetUseGravity(false);
        }
        return go;
    };
    GameObject* a = make("a", {0, 0, 0}, c.aTrigger, c.aBody, c.aKinematic);
    make("b", {0.6f, 0, 0}, c.bTrigger, c.bBody, c.bKinematic);
    auto* log = a->AddComponent<MessageLog>();
    world.Step(2);
    if (std::string(c.expected).empty()) {
        EXPECT_THAT(log->lines, IsEmpty());
    } else {
        ASSERT_FALSE(log->lines.empty());
        EXPECT_EQ(log->lines.front(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairingRule,
    ::testing::Values(
        PairCase{"StaticTriggerVsStatic", true, false, false, false, false, false, ""},
        PairCase{"StaticTriggerVsStaticTrigger", true, false, false, true, false, false, ""},
        PairCase{"StaticTriggerVsKinematic", true, false, false, false, true, true,
                 "TriggerEnter:b"},
        PairCase{"StaticTriggerVsDynamic", true, false, false, false, true, false,
                 "TriggerEnter:b"},
        PairCase{"KinematicTriggerVsStaticTrigger", true, true, true, true, false, false,
                 "TriggerEnter:b"},
        PairCase{"StaticVsKinematic", false, false, false, false, true, true, ""},
        PairCase{"KinematicVsKinematic", false, true, true, false, true, true, ""},
        PairCase{"StaticVsDynamic", false, false, false, false, true, false, "CollisionEnter:b"},
        PairCase{"KinematicVsDynamic", false, true, true, false, true, false, "CollisionEnter:b"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(TriggerTest, IgnoreCollisionAndLayerTableSilencePairs) {
    Physics::IgnoreCollision(*zone->GetComponent<Collider>(), *mover->GetComponent<Collider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(*mover->GetComponent<Collider>(),
                                            *zone->GetComponent<Collider>()));
    MoveInside();
    EXPECT_THAT(zoneLog->lines, IsEmpty());
    Physics::IgnoreCollision(*zone->GetComponent<Collider>(), *mover->GetComponent<Collider>(),
                             false);
    world.Step(2);
    EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover"));

    mover->SetLayer(Layers::Item);
    Physics::IgnoreLayerCollision(Layers::Default, Layers::Item);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Item, Layers::Default));
    world.Step(2);
    EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover", "TriggerExit:mover"));
}

// A sphere and a capsule (a hearing volume over an enemy's body) overlap exactly when the
// sphere's centre is nearer the capsule's axis segment than the two radii, either side being
// the trigger: by the side, past the end caps, and on the axis itself.
TEST(SphereCapsuleTrigger, OverlapIsTheDistanceFromTheCentreToTheAxisAgainstTheRadii) {
    struct Case {
        const char* name;
        Vector3 sphereAt;  // the capsule stands at the origin: radius 0.5, axis y from -0.5 to 0.5
        bool enters;
    };
    const Case cases[] = {
        {"SideJustTouching", {0.99f, 0.2f, 0}, true},
        {"SideJustApart", {1.01f, 0.2f, 0}, false},
        {"PastTheTopCap", {0, 1.51f, 0}, false},
        {"IntoTheTopCap", {0, 1.49f, 0}, true},
        {"DiagonalPastTheCap", {0.75f, 1.25f, 0}, false},  // 1.06 from the segment's end
        {"CentreOnTheAxis", {0, 0.1f, 0}, true},
    };
    for (bool sphereIsTrigger : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sphereIsTrigger ? " (sphere trigger)" : " (capsule trigger)"));
            test::TestWorld world;
            GameObject* capsule = world.Create("capsule");
            capsule->AddComponent<CapsuleCollider>(Vector3::zero, 0.5f, 2.0f)->isTrigger =
                !sphereIsTrigger;
            GameObject* sphere = world.Create("sphere");
            sphere->transform().SetPosition(c.sphereAt + Vector3(10, 0, 0));
            sphere->AddComponent<SphereCollider>(Vector3::zero, 0.5f)->isTrigger = sphereIsTrigger;
            auto* rb = sphere->AddComponent<Rigidbody>();
            rb->SetKinematic(true);
            auto* log = capsule->AddComponent<MessageLog>();
            world.Step(2);
            sphere->transform().SetPosition(c.sphereAt);
            world.Step(2);
            EXPECT_EQ(log->lines.size(), c.enters ? 1u : 0u);
        }
    }
}

}  // namespace
}  // namespace engine
