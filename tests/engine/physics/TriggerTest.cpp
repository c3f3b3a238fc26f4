// Trigger sequences and the pairing rule: who reports, once per overlap, with exits on
// leaving, disabling, deactivating and destroying either side.
#include "engine/objects/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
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
    // The zone spans -1 to 1 on each axis and the mover starts at x 4.5 to 5.5, so nothing
    // overlaps yet. Only the mover gets a Rigidbody, which leaves the zone static; both sides
    // carry a MessageLog so a test can compare what each one heard.
    void SetUp() override {
        zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog = zone->AddComponent<MessageLog>();
        mover = MakeBox("mover", {5, 0, 0}, {1, 1, 1});
        auto* rb = mover->AddComponent<Rigidbody>();
        rb->SetKinematic(true);
        moverLog = mover->AddComponent<MessageLog>();
        // Steps with the boxes still apart, so that each test begins with settled objects and both
        // logs empty.
        world.Step(3);
    }
    // Teleports the mover to x 0 to 1, wholly within the zone, and steps. Setting the transform
    // alone sends nothing: messages arrive during the steps, so a test must step before it reads a
    // log.
    void MoveInside() {
        mover->transform().SetPosition({0.5f, 0, 0});
        world.Step(3);
    }

    // Set by SetUp and not freed by the fixture. Once a test destroys one of the objects, its
    // pointer and the log on it must no longer be used.
    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    MessageLog* zoneLog = nullptr;
    MessageLog* moverLog = nullptr;
};

// ElementsAre compares the whole list, so a repeated enter or an early exit fails the test just as
// a missing message does.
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

// One way of ending an overlap, and the side it is applied to.
struct EndCase {
    const char* name;
    bool actOnZone;  // else on the mover
    // A plain function pointer, so the lambdas in the table must not capture; the object to act on
    // comes in as the argument.
    void (*end)(GameObject&);
};

// TriggerTest already brings the test base class, so the parameter is mixed in through
// WithParamInterface. TestWithParam would add a second ::testing::Test base.
class TriggerEndCases : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

// Only the side that was not acted on is checked, because the other one's log may have been
// destroyed with its object.
TEST_P(TriggerEndCases, EndingEitherSideSendsExitToTheOther) {
    MoveInside();
    const EndCase& c = GetParam();
    GameObject& target = c.actOnZone ? *zone : *mover;
    // The survivor is the opposite side from the target, yet its messages name the target: acting
    // on the zone reads the mover's log and expects "TriggerEnter:zone", then "TriggerExit:zone".
    MessageLog* survivor = c.actOnZone ? moverLog : zoneLog;
    const std::string otherName = c.actOnZone ? "zone" : "mover";
    c.end(target);
    world.Step(3);
    EXPECT_THAT(survivor->lines,
                ElementsAre("TriggerEnter:" + otherName, "TriggerExit:" + otherName));
}

// Three ways to end an overlap, each applied to both sides. The last argument turns the case name
// into the test name, so names must be unique and hold only characters googletest accepts there.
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

// Nothing moves in this test: switching the zone's collider off and on is enough to end the
// overlap and begin a new one, so the second enter is expected even though the mover never left.
TEST_F(TriggerTest, ReenablingAfterAnExitEntersAgain) {
    MoveInside();
    Collider* c = zone->GetComponent<Collider>();
    c->SetEnabled(false);
    // The steps between the two switches let the exit be delivered. Without them the collider
    // would be off and on again before any step had seen it off.
    world.Step(2);
    c->SetEnabled(true);
    world.Step(2);
    EXPECT_THAT(moverLog->lines,
                ElementsAre("TriggerEnter:zone", "TriggerExit:zone", "TriggerEnter:zone"));
}

// The second box spans 0.25 to 0.75 on x and y, already inside the zone, but no step runs until
// MoveInside has placed the mover too. Both overlaps therefore begin together, and the handler
// changes the scene while another pair may still be waiting for its message.
TEST_F(TriggerTest, HandlerThatDestroysAndDisablesIsSafe) {
    GameObject* second = MakeBox("second", {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    second->AddComponent<Rigidbody>()->SetKinematic(true);
    zoneLog->onTriggerEnter = [&](Collider& other) {
        // Mid-delivery: disable the zone and destroy what entered.
        zone->GetComponent<Collider>()->SetEnabled(false);
        // Destroys the entering body's object while its collider is still the argument of the
        // running handler.
        Object::Destroy(&other.gameObject());
    };
    MoveInside();
    // Which body is reported first, and whether the second one is reported at all, is left open.
    // The test asks only that the first line is an enter and that enters and exits balance, for
    // example one of each or two of each.
    ASSERT_FALSE(zoneLog->lines.empty());
    // rfind with position 0 can match only at the start of the string, so a result of 0 means the
    // line has this prefix.
    EXPECT_EQ(zoneLog->lines.front().rfind("TriggerEnter:", 0), 0u);
    EXPECT_EQ(std::count_if(zoneLog->lines.begin(), zoneLog->lines.end(),
                            [](const std::string& s) { return s.rfind("TriggerExit:", 0) == 0; }),
              std::count_if(zoneLog->lines.begin(), zoneLog->lines.end(),
                            [](const std::string& s) { return s.rfind("TriggerEnter:", 0) == 0; }));
}

TEST_F(TriggerTest, AHandlerThrowingAnythingIsLoggedAndTheOtherSideStillHearsIt) {
    // An int does not derive from std::exception, so only a catch-all handler can stop it. That is
    // why the log is expected to speak of an unknown exception.
    zoneLog->onTriggerEnter = [](Collider&) { throw 42; };
    MoveInside();
    EXPECT_THAT(moverLog->lines, ElementsAre("TriggerEnter:zone"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "unknown exception"));
    // The throw must not lose the pair: leaving the zone still sends its exit. The enter line is
    // expected in the zone's log as well, so the message is recorded before the handler throws.
    mover->transform().SetPosition({5, 0, 0});
    world.Step(3);
    EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover", "TriggerExit:mover"));
}

TEST_F(TriggerTest, MessagesReachTheBodyObjectOfAChildTrigger) {
    // The child has no Rigidbody of its own and so belongs to the mover's body. Its collider is
    // the only trigger on that body.
    GameObject* child = GameObject::Create("sensor", &mover->transform());
    child->AddComponent<BoxCollider>(Vector3::zero, Vector3(0.5f, 0.5f, 0.5f))->isTrigger = true;
    auto* childLog = child->AddComponent<MessageLog>();
    // The wall is a solid static box. Against the mover's own solid box it reports nothing, since
    // kinematic against static is silent, so the line in the mover's log can come only from the
    // child's trigger.
    GameObject* wall = MakeBox("wall", {0.5f, 0, 0}, {0.2f, 3, 3});
    (void)wall;
    // The mover's destination lies inside the zone, which would add its own messages to the logs.
    // It is switched off and stepped once, and the mover's log is then cleared.
    zone->SetActive(false);
    world.Step(1);
    moverLog->lines.clear();
    mover->transform().SetPosition({0.5f, 0, 0});
    world.Step(3);
    EXPECT_THAT(childLog->lines, ElementsAre("TriggerEnter:wall"));
    EXPECT_THAT(moverLog->lines,
                ElementsAre("TriggerEnter:wall"));  // the body's object hears it too
}

// Describes the two sides of a pair by trigger, body and kinematic flags. The kinematic flag
// counts only when the body flag is set, because without a body there is nothing to apply it to.
struct PairCase {
    const char* name;
    bool aTrigger, aBody, aKinematic;
    bool bTrigger, bBody, bKinematic;
    const char* expected;  // first line at a, or "" for none
};

class PairingRule : public test::WorldTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairingRule, ReportsOnlyThePairsTheRuleNames) {
    const PairCase& c = GetParam();
    // Builds one side: a unit box, with a Rigidbody only when asked for. A box without one is
    // static.
    auto make = [](const char* name, const Vector3& at, bool trigger, bool body, bool kinematic) {
        GameObject* go = MakeBox(name, at, {1, 1, 1}, trigger);
        if (body) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetKinematic(kinematic);
            // Keeps a dynamic body from falling, so that the result depends on the pair and not on
            // gravity. The call is made for kinematic bodies too.
            rb->SetUseGravity(false);
        }
        return go;
    };
    // The boxes span -0.5 to 0.5 and 0.1 to 1.1 on x, so they overlap by 0.4 from the first step
    // and need no move.
    GameObject* a = make("a", {0, 0, 0}, c.aTrigger, c.aBody, c.aKinematic);
    make("b", {0.6f, 0, 0}, c.bTrigger, c.bBody, c.bKinematic);
    auto* log = a->AddComponent<MessageLog>();
    world.Step(2);
    if (std::string(c.expected).empty()) {
        EXPECT_THAT(log->lines, IsEmpty());
    } else {
        // Only the first line is compared, which leaves room for later messages, for example after
        // the solver has pushed a dynamic body out of the overlap.
        ASSERT_FALSE(log->lines.empty());
        EXPECT_EQ(log->lines.front(), c.expected);
    }
}

// Read together, the rows give the rule: a trigger pair reports when at least one side has a body,
// of either kind, while a solid pair reports a collision only when one side is dynamic.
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

// Silencing works on pairs that already overlap as well: lifting the ignore brings an enter
// without any movement, and ignoring the layers brings an exit.
TEST_F(TriggerTest, IgnoreCollisionAndLayerTableSilencePairs) {
    Physics::IgnoreCollision(*zone->GetComponent<Collider>(), *mover->GetComponent<Collider>());
    // Asked with the colliders swapped, because the ignore belongs to the pair and not to an
    // order. The layer query below is swapped for the same reason.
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

// A sphere (a hearing volume) overlaps a capsule or a box (the bodies, loot and doors around it)
// exactly when its centre is nearer the capsule's axis, or the box, than its radius (and the
// capsule's), either side being the trigger: by the side, past the ends and corners, inside.
TEST(SphereTrigger, OverlapsCapsulesAndBoxesWhenItsCentreIsWithinReach) {
    struct Case {
        const char* name;
        bool box;          // else the capsule: radius 0.5, axis y from -0.5 to 0.5
        Vector3 sphereAt;  // the box: 3 × 2 × 1 turned 90° about y (1 × 2 × 3), at the origin
        bool enters;
    };
    // Limits follow from the sizes: the sphere's 0.5 plus the capsule's 0.5 gives 1, so 0.99
    // enters and 1.01 does not. The turned box reaches 0.5 on x, which gives the same limit of 1.
    // In the diagonal and corner cases the bounding boxes overlap although the shapes do not, so a
    // test on bounds alone would fail them.
    const Case cases[] = {
        {"CapsuleSideTouching", false, {0.99f, 0.2f, 0}, true},
        {"CapsuleSideApart", false, {1.01f, 0.2f, 0}, false},
        {"CapsulePastTheCap", false, {0, 1.51f, 0}, false},
        {"CapsuleIntoTheCap", false, {0, 1.49f, 0}, true},
        {"CapsuleDiagonalPastTheCap", false, {0.75f, 1.25f, 0}, false},  // 1.06 from the end
        {"CapsuleCentreOnTheAxis", false, {0, 0.1f, 0}, true},
        {"BoxFaceTouching", true, {0.99f, 0.3f, 0}, true},
        {"BoxFaceApart", true, {1.01f, 0.3f, 0}, false},
        {"BoxPastTheCorner", true, {0.9f, 1.4f, 1.9f}, false},  // 0.69 from the corner
        {"BoxNearTheCorner", true, {0.7f, 1.2f, 1.7f}, true},   // 0.35 from the corner
        {"BoxCentreInside", true, {0.1f, 0.5f, -0.2f}, true},
    };
    for (bool sphereIsTrigger : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (sphereIsTrigger ? " (sphere trigger)" : " (other trigger)"));
            // A new world for each case, so no pair or message carries over from the one before.
            test::TestWorld world;
            GameObject* other = world.Create("other");
            other->transform().SetRotation(Quaternion::Euler(0, 90, 0));
            Collider* shape = nullptr;
            if (c.box) {
                shape = other->AddComponent<BoxCollider>(Vector3::zero, Vector3(3, 2, 1));
            } else {
                // The height of 2 includes the caps: taking off two radii of 0.5 leaves an axis of
                // length 1, from -0.5 to 0.5. The turn about y leaves it unchanged.
                shape = other->AddComponent<CapsuleCollider>(Vector3::zero, 0.5f, 2.0f);
            }
            // Exactly one of the two shapes is the trigger in each pass.
            shape->isTrigger = !sphereIsTrigger;
            GameObject* sphere = world.Create("sphere");
            // Starts 10 units off and is moved in after two steps, so the overlap begins between
            // existing objects and not at creation.
            sphere->transform().SetPosition(c.sphereAt + Vector3(10, 0, 0));
            sphere->AddComponent<SphereCollider>(Vector3::zero, 0.5f)->isTrigger = sphereIsTrigger;
            auto* rb = sphere->AddComponent<Rigidbody>();
            rb->SetKinematic(true);
            auto* log = other->AddComponent<MessageLog>();
            world.Step(2);
            sphere->transform().SetPosition(c.sphereAt);
            world.Step(2);
            EXPECT_EQ(log->lines.size(), c.enters ? 1u : 0u);
        }
    }
}

// A capsule (a body) meets a box (a sensor, or the other way round) when the capsule's axis is
// within its radius of the box, the box's edges rounded as Bullet's convex test rounds them;
// two spheres when their centres are within both radii.
TEST(TriggerPairShapes, CapsulesMeetBoxesAndSpheresMeetSpheresWhenTheirSurfacesTouch) {
    struct Case {
        const char* name;
        bool capsule;     // else a sphere of radius 0.5 against a sphere of radius 0.5
        Vector3 moverAt;  // capsule: radius 0.5, axis y ±0.5; box 2 × 2 × 2 at the origin
        bool enters;
    };
    // The box ends at 1, so a capsule of radius 0.5 touches its side up to 1.5. Above the top the
    // lower end of the axis counts: at y 1.99 it is at 1.49, which is 0.49 above the box, and at
    // 2.01 it is 0.51 above.
    const Case cases[] = {
        {"CapsuleSideTouching", true, {1.49f, 0, 0}, true},
        {"CapsuleSideApart", true, {1.51f, 0, 0}, false},
        {"CapsuleEndOnTheTop", true, {0.3f, 1.99f, 0.2f}, true},
        {"CapsuleEndAboveTheTop", true, {0.3f, 2.01f, 0.2f}, false},
        {"CapsuleBesideAnEdge", true, {1.3f, 0, 1.3f}, true},    // 0.42 from the edge
        {"CapsulePastAnEdge", true, {1.4f, 0, 1.4f}, false},     // 0.57 from the edge
        {"CapsuleThroughTheBox", true, {0.2f, 0, -0.1f}, true},  // axis inside the box
        {"SpheresTouching", false, {0.99f, 0, 0}, true},
        {"SpheresApart", false, {0, 1.01f, 0}, false},
    };
    for (bool moverIsTrigger : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (moverIsTrigger ? " (moving trigger)" : " (still trigger)"));
            test::TestWorld world;
            GameObject* still = world.Create("still");
            // The two arms yield pointers to unrelated collider types, so one is cast to Collider
            // and the other then converts to it.
            Collider* stillShape = c.capsule
                                       ? static_cast<Collider*>(still->AddComponent<BoxCollider>(
                                             Vector3::zero, Vector3(2, 2, 2)))
                                       : still->AddComponent<SphereCollider>(Vector3::zero, 0.5f);
            stillShape->isTrigger = !moverIsTrigger;
            GameObject* mover = world.Create("mover");
            mover->transform().SetPosition(c.moverAt + Vector3(10, 0, 0));
            Collider* moverShape =
                c.capsule ? static_cast<Collider*>(
                                mover->AddComponent<CapsuleCollider>(Vector3::zero, 0.5f, 2.0f))
                          : mover->AddComponent<SphereCollider>(Vector3::zero, 0.5f);
            moverShape->isTrigger = moverIsTrigger;
            mover->AddComponent<Rigidbody>()->SetKinematic(true);
            auto* log = still->AddComponent<MessageLog>();
            world.Step(2);
            mover->transform().SetPosition(c.moverAt);
            world.Step(2);
            const std::vector<std::string> entered{"TriggerEnter:mover"};
            EXPECT_EQ(log->lines, c.enters ? entered : std::vector<std::string>{});
            // Moving away again must add an exit where there was an enter, two lines in all, and
            // nothing where the shapes never met.
            mover->transform().SetPosition(c.moverAt + Vector3(10, 0, 0));
            world.Step(2);
            EXPECT_EQ(log->lines.size(), c.enters ? 2u : 0u);
        }
    }
}

// A trigger rebuilt while it overlaps (its layer or shape changed, so its simulation object left
// the world and came back) never stopped touching: no exit, no second enter. Sphere zones keep
// their pairs' state with the pair, box zones in contact manifolds; both behave alike.
TEST(TriggerRebuild, AZoneRebuiltWhileOverlappingSendsNothing) {
    for (bool sphereZone : {true, false}) {
        SCOPED_TRACE(sphereZone ? "sphere zone" : "box zone");
        test::TestWorld world;
        GameObject* zone = world.Create("zone");
        Collider* shape =
            sphereZone
                ? static_cast<Collider*>(zone->AddComponent<SphereCollider>(Vector3::zero, 1.0f))
                : zone->AddComponent<BoxCollider>(Vector3::zero, Vector3(2, 2, 2));
        shape->isTrigger = true;
        auto* zoneLog = zone->AddComponent<MessageLog>();
        GameObject* mover = MakeBox("mover", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
        mover->AddComponent<Rigidbody>()->SetKinematic(true);
        world.Step(2);
        ASSERT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover"));
        // The mover stays on its own layer, and the two layers still meet in this test, so the
        // overlap itself is unaffected by the change.
        zone->SetLayer(Layers::Item);
        world.Step(2);
        // Both shapes grow to reach 1.2 from the centre instead of 1, so the mover at 0.5 is still
        // inside after the rebuild.
        if (sphereZone)
            static_cast<SphereCollider*>(shape)->SetRadius(1.2f);
        else
            static_cast<BoxCollider*>(shape)->SetSize(Vector3(2.4f, 2.4f, 2.4f));
        world.Step(2);
        EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover"));
        // A single exit here shows that the pair was still tracked through both rebuilds and not
        // silently dropped.
        mover->transform().SetPosition({5, 0, 0});
        world.Step(2);
        EXPECT_THAT(zoneLog->lines, ElementsAre("TriggerEnter:mover", "TriggerExit:mover"));
    }
}

// The level's still colliders sleep, so a body asleep on the floor costs no narrow phase; it
// stays touching the floor all the while, and a still trigger that starts to move (the hand)
// still notices a sleeping body it passes over.
TEST(SleepingBodies, StayOnTheFloorAndAreSeenByAStillTriggerThatMoves) {
    test::TestWorld world;
    // The floor's top is at y 0, exactly where the crate's underside begins, so the crate starts
    // in contact and has no height to fall.
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = MakeBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    auto* body = crate->AddComponent<Rigidbody>();
    auto* crateLog = crate->AddComponent<MessageLog>();
    // Has no Rigidbody, so the crate supplies the body this trigger pair needs. Its underside at
    // 0.25 keeps it clear of the floor.
    GameObject* hand = MakeBox("hand", {4, 0.5f, 4}, {0.5f, 0.5f, 0.5f}, true);
    auto* handLog = hand->AddComponent<MessageLog>();
    // Waits for sleep in single steps, with a bound so that a body that never settles fails the
    // assertion below and does not hang the test.
    for (int i = 0; i < 600 && !body->IsSleeping(); ++i) world.Step(1);
    ASSERT_TRUE(body->IsSleeping());
    // Many steps asleep must add neither an exit nor a second enter for the floor.
    world.Step(120);
    EXPECT_THAT(crateLog->lines, ElementsAre("CollisionEnter:floor"));
    // Puts the hand within the crate, which must be reported without waking it.
    hand->transform().SetPosition({0.2f, 0.6f, 0});
    world.Step(2);
    EXPECT_THAT(handLog->lines, ElementsAre("TriggerEnter:crate"));
    EXPECT_TRUE(body->IsSleeping());
}

}  // namespace
}  // namespace engine
