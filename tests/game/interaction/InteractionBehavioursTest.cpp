// Level furniture made interactable by the registration: the door, cabinet and drawer kinds,
// the start points' door binding, and enemies pushing doors open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/camera/Camera.h"
#include "engine/content/Assets.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/DoorHandling.h"
#include "game/interaction/InteractableItem.h"
#include "game/interaction/InteractionBehaviours.h"
#include "game/levels/LevelPrefabs.h"
#include "game/persistence/variables/Bool.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using levels::LevelPlacement;
using levels::PrefabRegistry;

// Builds furniture through the prefab registry, as a level does, so the tests see the components
// that the registration adds and not ones they set up by hand.
class InteractionBehavioursTest : public test::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        PreferenceHandler::SetIsTutorialComplete(true);
        // Has to run before the first Build, because the registry attaches the interaction parts
        // while it builds a placement.
        interaction::RegisterInteractionBehaviours();
        root = world.Create("Level");
    }

    // Fills in one placement and builds it under the current root. The kind also serves as the id,
    // and reassigning root changes where later builds go.
    GameObject* Build(const std::string& kind, Vector3 size = {1, 2, 0.1f},
                      Direction side = Direction::Left, bool tutorialItem = false,
                      float yaw = 0.0f) {
        LevelPlacement p;
        p.kind = kind;
        p.id = kind;
        p.size = size;
        p.rotation = Vector3(0, yaw, 0);
        p.side = side;
        p.tutorialItem = tutorialItem;
        p.pointer = "/test/" + kind;
        return PrefabRegistry::Build(p, root->transform());
    }

    GameObject* root = nullptr;
};

// A door turns as a whole, so its component sits on the placed object; cabinets and drawers have a
// fixed body, so theirs sits on the named child that moves.
TEST_F(InteractionBehavioursTest, KindsGetTheirInteractableOnTheMovingPart) {
    struct Case {
        const char* kind;
        const char* part;  // nullptr: the placed object itself
        FacingType facing;
        Direction side;
        bool tutorialItem;
    };
    const Case cases[] = {
        {"door", nullptr, FacingType::Door, Direction::Left, false},
        {"cabinet", "CabinetDoor", FacingType::Vertical, Direction::Right, true},
        {"cabinet", "CabinetDoor", FacingType::Vertical, Direction::Left, false},
        {"drawer", "Drawer", FacingType::Horizontal, Direction::Left, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::string(EnumName(c.side)));
        GameObject* built = Build(c.kind, {1, 1, 1}, c.side, c.tutorialItem);
        ASSERT_NE(built, nullptr);
        GameObject* part = built;
        if (c.part != nullptr) {
            // Checked first because the next line dereferences the result.
            ASSERT_NE(built->transform().Find(c.part), nullptr);
            part = &built->transform().Find(c.part)->gameObject();
        }
        auto* item = part->GetComponent<InteractableItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->facingType, c.facing);
        EXPECT_EQ(item->IsTutorialItem, c.tutorialItem);
        EXPECT_EQ(part->layer(), engine::Layers::Interactable);
        // The side is compared for cabinets alone, the one kind here whose swing depends on it.
        if (c.facing == FacingType::Vertical) {
            EXPECT_EQ(item->direction, c.side);
        }
        // The part that reacts to enemies belongs to doors; cabinets and drawers must not have it.
        EXPECT_EQ(part->GetComponent<DoorHandling>() != nullptr, c.facing == FacingType::Door);
        // isLeft is worked out in Start, hence the step. A door keeps it false even though its
        // side is Left, because the facing has to be Vertical as well.
        world.Step();
        EXPECT_EQ(item->isLeft, c.facing == FacingType::Vertical && c.side == Direction::Left);
    }
}

// Attaching must be repeatable: on a door that already has the components, the same pointers come
// back and the link between them holds.
TEST_F(InteractionBehavioursTest, TheStartPointBindingFindsTheDoorsComponentsInsteadOfAddingMore) {
    GameObject* door = Build("door");
    auto* item = door->GetComponent<InteractableItem>();
    auto* handling = door->GetComponent<DoorHandling>();
    EXPECT_EQ(DoorInteractionBinding::AttachInteractable(*door), item);
    EXPECT_EQ(DoorInteractionBinding::AttachDoorHandling(*door), handling);
    // Counts the components as well, since matching pointers alone would not reveal a second one
    // added beside the first.
    std::vector<InteractableItem*> items;
    door->GetComponents(items);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(handling->interactableItem.Get(), item);

    // A bare door (built before the registration ran) gets both, linked.
    GameObject* bare = world.Create("BareDoor");
    // The box is centred half a unit along x and is one unit wide, so it spans x 0 to 1 and the
    // object's origin lies at the hinge edge.
    bare->AddComponent<engine::BoxCollider>(Vector3(0.5f, 1, 0), Vector3(1, 2, 0.1f));
    // Attached in the awkward order on purpose, handling before interactable, so that the handling
    // finds nothing to link to at first.
    auto* bareHandling =
        dynamic_cast<DoorHandling*>(DoorInteractionBinding::AttachDoorHandling(*bare));
    auto* bareItem =
        dynamic_cast<InteractableItem*>(DoorInteractionBinding::AttachInteractable(*bare));
    ASSERT_NE(bareHandling, nullptr);
    ASSERT_NE(bareItem, nullptr);
    EXPECT_EQ(bareItem->facingType, FacingType::Door);
    world.Step();
    EXPECT_EQ(bareHandling->interactableItem.Get(), nullptr);  // added before its interactable
    // Calling it again adds nothing new here but fills in the link, now that the interactable
    // exists.
    DoorInteractionBinding::AttachDoorHandling(*bare);
    EXPECT_EQ(bareHandling->interactableItem.Get(), bareItem);
}

struct PushCase {
    const char* name;
    // Decides whether the body may open the door: "Ai" does, "Untagged" does not, from the very
    // same spot.
    const char* tag;
    Vector3 from;  // where the body stands, world space; the door's hinge is at (-0.5, 0, 0)
    bool opens;
    float openYaw;
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the level fixture with the push cases, so each case gets a fresh world and door.
class DoorPushTest : public InteractionBehavioursTest,
                     public ::testing::WithParamInterface<PushCase> {};

// The body has to enter the trigger from outside, so it first settles far away, then is moved next
// to the panel.
TEST_P(DoorPushTest, EnemiesWalkingIntoADoorPushItOpenAwayFromThem) {
    const PushCase& c = GetParam();
    GameObject* door = Build("door");  // opening centred on the origin, panel along +X
    auto* item = door->GetComponent<InteractableItem>();
    // The push works through this child trigger; without it the rest of the test would fail for a
    // less obvious reason.
    ASSERT_NE(door->transform().Find(interaction::kEnemyPushTriggerName), nullptr);

    GameObject* body = world.Create("Walker");
    body->tag = c.tag;
    // Starts three units further out on the same side, so z 0.4 becomes 3.4 and -0.4 becomes -3.4.
    body->transform().SetPosition(c.from + Vector3(0, 0, c.from.z > 0 ? 3.0f : -3.0f));
    body->AddComponent<engine::CapsuleCollider>(Vector3(0, 0.9f, 0), 0.35f, 1.8f);
    auto* rb = body->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body stays exactly where the test puts it while still
    // taking part in trigger detection.
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    world.Step(5);
    // Shows that the door was closed while the body was away, so the later change can be put down
    // to the move.
    ASSERT_FALSE(item->IsOpen);

    body->transform().SetPosition(c.from);
    world.Step(5);
    EXPECT_EQ(item->IsOpen, c.opens);
    // Lets the half-second swing finish before the angle is read.
    world.Advance(0.6);
    const float yaw = engine::Mathf::DeltaAngle(0.0f, door->transform().localEulerAngles().y);
    // A body that may not open the door must leave it at 0, not merely leave the flag unset.
    EXPECT_NEAR(yaw, c.opens ? c.openYaw : 0.0f, 0.01f);
    EXPECT_TRUE(journal.With("sound:").empty());  // enemies open doors silently
}

std::string PushName(const ::testing::TestParamInfo<PushCase>& p) {
    return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(Walkers, DoorPushTest,
                         ::testing::Values(PushCase{"EnemyInFront", "Ai", {0, 0, 0.4f}, true, 90},
                                           PushCase{"EnemyBehind", "Ai", {0, 0, -0.4f}, true, -90},
                                           PushCase{
                                               "UntaggedBody", "Untagged", {0, 0, 0.4f}, false, 0}),
                         PushName);

// Every way a level places a door (its opening turned by the placement) and every opener: the
// door turns a quarter about its hinge and its panel ends up on the side away from the opener.
TEST_F(InteractionBehavioursTest, RotatedDoorsSwingAQuarterAwayFromWhoeverOpensThem) {
    enum class Opener { PlayerInFront, PlayerBehind, EnemyPush };
    // One player serves all twelve combinations and is registered once; the cases that need it
    // just move it.
    GameObject* player = world.Create("Player");
    GameEvents::OnPlayerTransform.Register(engine::Delegate<engine::Transform*()>(
        this, "player", [player] { return &player->transform(); }));
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        for (const Opener opener : {Opener::PlayerInFront, Opener::PlayerBehind, Opener::EnemyPush}) {
            // Indexed by the enum's value, so the names must stay in the same order as the
            // openers.
            const char* names[] = {"player in front", "player behind", "enemy push"};
            SCOPED_TRACE(::testing::Message() << "yaw " << yaw << ", " << names[int(opener)]);
            root = world.Create("Case");  // what the case builds goes with it
            GameObject* door = Build("door", {1, 2, 0.1f}, Direction::Left, false, yaw);
            const engine::Quaternion turn = engine::Quaternion::Euler(0, yaw, 0);
            // Turned with the placement: at yaw 90 the front points along +X and the closed panel
            // along -Z. Working in world directions lets the same checks serve all four
            // placements.
            const Vector3 front = turn * Vector3(0, 0, 1);  // the opening's front, world space
            const Vector3 panelClosed = turn * Vector3(1, 0, 0);
            // The enemy comes from the front, as in the first case, so it differs from the player
            // in how the door is opened and not in the expected side.
            const Vector3 side = opener == Opener::PlayerBehind ? front * -1.0f : front;
            const Vector3 openerAt = side * 0.4f;  // the opening is centred on the origin
            auto* item = door->GetComponent<InteractableItem>();
            ASSERT_NE(item, nullptr);
            // Start must have saved the turned pose as the closed one before anything opens the
            // door.
            world.Step();

            GameObject* enemy = nullptr;
            if (opener == Opener::EnemyPush) {
                enemy = world.Create("Walker");
                enemy->tag = "Ai";
                // Settles outside the trigger before being moved in, so that the door sees it
                // enter.
                enemy->transform().SetPosition(side * 3.0f);
                enemy->AddComponent<engine::CapsuleCollider>(Vector3(0, 0.9f, 0), 0.35f, 1.8f);
                auto* rb = enemy->AddComponent<engine::Rigidbody>();
                rb->SetKinematic(true);
                rb->SetUseGravity(false);
                world.Step(5);
                enemy->transform().SetPosition(openerAt);
                world.Step(5);
            } else {
                // The player needs no collider: the door reads its position through the registered
                // event when OnInteract is called.
                player->transform().SetPosition(side * 2.0f);
                door->GetComponent<IInteractable>()->OnInteract(nullptr);
            }
            world.Advance(0.6);
            EXPECT_TRUE(item->IsOpen);
            // Where the panel points now. Since it lay along the local x axis when closed, the two
            // checks below need no angles.
            const Vector3 panel = door->transform().rotation() * Vector3(1, 0, 0);
            // A dot product of 0 means a right angle to the closed panel, but it holds for a swing
            // to either side.
            EXPECT_NEAR(Vector3::Dot(panel, panelClosed), 0.0f, 1e-3f) << "not a quarter turn";
            // This settles the side: close to -1 means pointing straight away from the opener,
            // while a swing towards it would give about +1.
            EXPECT_LT(Vector3::Dot(panel, side), -0.99f) << "swung towards the opener";
            engine::Object::Destroy(root);
            if (enemy != nullptr) engine::Object::Destroy(enemy);
            // Steps once so that the destroyed door and walker are gone before the next case
            // builds at the same place.
            world.Step();
        }
    }
}

// Goes through the interface, as the caller knows no concrete type. The player stands behind at z
// -2, so the door turns to -90, and unlike an enemy's push this makes a sound.
TEST_F(InteractionBehavioursTest, ThePlayerOpensALevelDoorThroughTheCrosshairsCallback) {
    GameObject* door = Build("door");
    GameObject* player = world.Create("Player");
    player->transform().SetPosition(Vector3(0, 0, -2));
    GameEvents::OnPlayerTransform.Register(engine::Delegate<engine::Transform*()>(
        this, "player", [player] { return &player->transform(); }));
    world.Step();
    IInteractable* target = door->GetComponent<IInteractable>();
    ASSERT_NE(target, nullptr);
    target->OnInteract(nullptr);
    world.Advance(0.6);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, door->transform().localEulerAngles().y), -90.0f,
                0.01f);
    EXPECT_EQ(journal.With("sound:"), std::vector<std::string>{"sound:OpenDoor"});
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The interactor must pick up the camera on its own object and use the one shared flag asset, so
// that a press set by one user of the flag is seen by the others.
TEST_F(InteractionBehavioursTest, TheCrosshairJoinsTheCameraAndSharesTheHandsFlag) {
    const auto dir = dataDir / "assets";
    std::filesystem::create_directories(dir);
    // The flag is written to disk and loaded by the asset code, so it is in the registry before
    // the interactor looks it up by name.
    std::ofstream(dir / "flags.json")
        << R"([{"type": "Bool", "name": "IsActionButtonPressed", "DefaultValue": false}])";
    // Loading returns its problems; an empty result is required, or the flag comparison below
    // could match two nulls.
    ASSERT_TRUE(engine::Assets::LoadDirectory(dir).Empty());

    GameObject* cameraObject = world.Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    Interactor* interactor = interaction::AttachInteractor(*cameraObject);
    EXPECT_EQ(interactor->cam.Get(), camera);
    // Compares the pointers and not the values, since a separate flag that also held false would
    // look the same.
    EXPECT_EQ(interactor->IsActionButtonPressed,
              engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsActionButtonPressed"));
    // A second call returns the existing interactor, so attaching twice does not replace the
    // first.
    EXPECT_EQ(interaction::AttachInteractor(*cameraObject), interactor);
}

}  // namespace
}  // namespace game
