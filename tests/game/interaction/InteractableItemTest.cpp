// Furniture over time: room doors swing away from the opener, cabinet doors to their side and
// drawers slide, each in 0.5 s with its sounds, and the tutorial hears what it asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/core/GameEvents.h"
#include "game/interaction/InteractableItem.h"
#include "game/persistence/PreferenceHandler.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// The angle about the local vertical axis, in -180..180 so -90 reads as -90.
float Yaw(const engine::Transform& t) {
    // Takes the shortest signed turn from zero, so a stored 270 comes back as -90 and the sign
    // tells which way a door swung.
    return engine::Mathf::DeltaAngle(0.0f, t.localEulerAngles().y);
}

// Each test makes its own furniture and, where a door has to swing, its own player; a test without
// a player relies on none being registered.
class InteractableItemTest : public test::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        // The tutorial is off by default so that ordinary tests hear nothing from it; the tutorial
        // tests turn it back on after making their item.
        PreferenceHandler::SetIsTutorialComplete(true);
    }

    // The facing and direction are set before the step because Start runs in that step and derives
    // values such as isLeft from them. Changing the pose afterwards would not move the saved
    // closed pose.
    InteractableItem* Make(FacingType facing, Direction direction = Direction::Left,
                           Vector3 localPosition = Vector3::zero) {
        GameObject* go = Box("Furniture", localPosition, {1, 2, 0.1f});
        auto* item = go->AddComponent<InteractableItem>();
        item->facingType = facing;
        item->direction = direction;
        world.Step();  // Start saves the closed pose
        return item;
    }

    // The player the hub hands out when a door is opened.
    GameObject* Player(Vector3 position) {
        GameObject* p = world.Create("Player");
        p->transform().SetPosition(position);
        // Doors ask this event for the opener's transform, so the player has to be registered
        // before the door is opened. The callback holds a plain pointer to the object, which
        // therefore has to outlive its use.
        GameEvents::OnPlayerTransform.Register(engine::Delegate<engine::Transform*()>(
            this, "player", [p] { return &p->transform(); }));
        return p;
    }
};

struct SwingCase {
    const char* name;
    Vector3 opener;
    // The signed yaw once fully open: 90 turns the panel to the back, -90 to the front. An opener
    // exactly side on is neither in front nor behind and shares the -90 result.
    float openYaw;
};

void PrintTo(const SwingCase& c, std::ostream* os) {
    *os << c.name;
}

// The case name becomes part of the test's name, so it may hold no spaces or punctuation.
std::string SwingName(const ::testing::TestParamInfo<SwingCase>& p) {
    return p.param.name;
}

class DoorSwingTest : public InteractableItemTest,
                      public ::testing::WithParamInterface<SwingCase> {};

// Follows one full cycle, opening through OnInteract and closing through OnTouch, to show that
// both lead to the same toggle.
TEST_P(DoorSwingTest, OpensAwayFromTheOpenerOverHalfASecondAndClosesBack) {
    const SwingCase& c = GetParam();
    InteractableItem* door = Make(FacingType::Door);
    GameObject* player = Player(c.opener);

    door->OnInteract(nullptr);
    // The flag and the sound change at the call itself, before any time passes; the rotation
    // follows over the next half second.
    EXPECT_TRUE(door->IsOpen);
    EXPECT_EQ(door->player.Get(), &player->transform());
    EXPECT_EQ(journal.With("sound:"), std::vector<std::string>{"sound:OpenDoor"});
    world.Advance(0.25);
    const float mid = Yaw(door->transform());
    // Halfway through, the door must be strictly between its ends, which rules out a jump, and
    // already turning to the expected side.
    EXPECT_GT(std::fabs(mid), 1.0f);
    EXPECT_LT(std::fabs(mid), 89.0f);
    EXPECT_EQ(mid > 0, c.openYaw > 0);
    // Brings the total to 0.55 s, a little beyond the swing, so that the last frame has surely
    // been applied.
    world.Advance(0.3);
    EXPECT_NEAR(Yaw(door->transform()), c.openYaw, 0.01f);

    door->OnTouch(nullptr);  // the hand closes it the same way
    EXPECT_FALSE(door->IsOpen);
    EXPECT_EQ(journal.Last("sound:"), "sound:CloseDoor");
    world.Advance(0.55);
    EXPECT_NEAR(Yaw(door->transform()), 0.0f, 0.01f);
}

// The door stands at the origin facing +Z.
INSTANTIATE_TEST_SUITE_P(Openers, DoorSwingTest,
                         ::testing::Values(SwingCase{"FromTheFront", {0, 0, 2}, 90.0f},
                                           SwingCase{"FromBehind", {0.3f, 0, -2}, -90.0f},
                                           SwingCase{"SideOn", {2, 0, 0}, -90.0f}),
                         SwingName);

// Without an opener's transform there is no side to swing away from, so the toggle changes the
// flag and leaves the rotation alone.
TEST_F(InteractableItemTest, ADoorOpenedWithNoPlayerIsMarkedOpenButDoesNotSwing) {
    InteractableItem* door = Make(FacingType::Door);
    door->HandleInteraction();
    world.Advance(0.6);
    EXPECT_TRUE(door->IsOpen);
    EXPECT_NEAR(Yaw(door->transform()), 0.0f, 0.01f);
    // Calling the side test directly with null must return without starting a sequence.
    door->CalculateDotProduct(nullptr);
    EXPECT_FALSE(door->itemSequence.IsActive());
}

// The side alone decides the direction here, so no player is registered: left opens to 90 and
// right to -90, and a second toggle returns either one to 0.
TEST_F(InteractableItemTest, CabinetDoorsSwingToTheirSideSilently) {
    struct Case {
        Direction side;
        float openYaw;
    };
    for (const Case& c : {Case{Direction::Left, 90.0f}, Case{Direction::Right, -90.0f}}) {
        SCOPED_TRACE(EnumName(c.side));
        InteractableItem* cabinet = Make(FacingType::Vertical, c.side);
        // Already settled by the step inside Make, before the first toggle.
        EXPECT_EQ(cabinet->isLeft, c.side == Direction::Left);
        cabinet->HandleInteraction();
        world.Advance(0.55);
        EXPECT_TRUE(cabinet->GetItemStatus());
        EXPECT_NEAR(Yaw(cabinet->transform()), c.openYaw, 0.01f);
        cabinet->HandleInteraction();
        world.Advance(0.55);
        EXPECT_FALSE(cabinet->GetItemStatus());
        EXPECT_NEAR(Yaw(cabinet->transform()), 0.0f, 0.01f);
    }
    // Checked after the loop, so it covers the opening and closing of both cabinets.
    EXPECT_TRUE(journal.With("sound:").empty());
}

// The open position replaces the local x instead of being subtracted from it: a drawer starting at
// x 0.2 goes to -0.5, not -0.3, and keeps its own y and z.
TEST_F(InteractableItemTest, ADrawerSlidesToMinusHalfAndBack) {
    const Vector3 start(0.2f, 1.1f, 0.4f);
    InteractableItem* drawer = Make(FacingType::Horizontal, Direction::Left, start);
    EXPECT_EQ(drawer->horizontalOpenPos, Vector3(-0.5f, start.y, start.z));

    drawer->OnInteract(nullptr);
    world.Advance(0.55);
    EXPECT_TRUE(drawer->IsOpen);
    EXPECT_NEAR(drawer->transform().localPosition().x, -0.5f, 1e-4f);
    EXPECT_NEAR(drawer->transform().localPosition().y, start.y, 1e-4f);

    drawer->OnInteract(nullptr);
    world.Advance(0.55);
    EXPECT_FALSE(drawer->IsOpen);
    // Compares the full distance, so a drawer that came back to x 0 rather than its own 0.2 would
    // fail.
    EXPECT_NEAR(Vector3::Distance(drawer->transform().localPosition(), start), 0.0f, 1e-4f);
    EXPECT_TRUE(journal.With("sound:").empty());
}

// The second toggle must take over from the running slide; two slides at once would fight over the
// same position.
TEST_F(InteractableItemTest, AToggleMidSlideTurnsBackFromWhereTheDrawerIs) {
    InteractableItem* drawer = Make(FacingType::Horizontal);
    drawer->HandleInteraction();
    world.Advance(0.25);
    const float turnAt = drawer->transform().localPosition().x;
    // These limits make sure that the drawer really is between its ends, 0 and -0.5, since the
    // checks below mean nothing if the slide has finished or not begun.
    ASSERT_LT(turnAt, -0.05f);
    ASSERT_GT(turnAt, -0.45f);

    drawer->HandleInteraction();
    world.Step();
    const float after = drawer->transform().localPosition().x;
    // Closing moves x up towards 0, so one step later it may not be below the turning point, nor
    // already at the closed end.
    EXPECT_LE(turnAt, after);  // no jump to either end
    EXPECT_LT(after, -0.01f);
    world.Advance(0.5);
    EXPECT_NEAR(drawer->transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_FALSE(drawer->IsOpen);
}

// A door placed at -90 stores its closed yaw as 270, the same direction written in the 0 to 360
// range, and closing must still bring it back there rather than to zero.
TEST_F(InteractableItemTest, TheClosedPoseIsSavedAtStartInZeroTo360) {
    GameObject* go = Box("Door", {1, 0, 2});
    // Turned before the component is added, so that Start saves this pose as the closed one.
    go->transform().SetLocalEulerAngles(Vector3(0, -90, 0));
    auto* door = go->AddComponent<InteractableItem>();
    world.Step();
    EXPECT_NEAR(door->initialRotation.y, 270.0f, 0.01f);
    EXPECT_EQ(door->initialPosition, Vector3(1, 0, 2));
    EXPECT_EQ(door->collider.Get(), go->GetComponent<engine::Collider>());

    // An enemy-opened door closes back to it.
    door->AiDoorOpen();
    EXPECT_TRUE(door->IsOpen);
    // The enemy call is followed by an explicit turn, which moves the door off its closed pose so
    // that the close has something to undo.
    door->RotateItem(Vector3(0, 90, 0));
    world.Advance(0.55);
    door->CloseItem();
    world.Advance(0.55);
    EXPECT_FALSE(door->IsOpen);
    EXPECT_NEAR(Yaw(door->transform()), -90.0f, 0.01f);
}

// The collider can be switched off and on again without touching the toggle, and the layer is set
// by a separate call.
TEST_F(InteractableItemTest, ColliderHandlerSwitchesTheColliderAndSetLayerMovesToInteractable) {
    InteractableItem* cabinet = Make(FacingType::Vertical);
    cabinet->ColliderHandler(false);
    EXPECT_FALSE(cabinet->collider->enabled());
    cabinet->ColliderHandler(true);
    EXPECT_TRUE(cabinet->collider->enabled());
    cabinet->SetLayer();
    EXPECT_EQ(cabinet->gameObject().layer(), engine::Layers::Interactable);
}

// --- the tutorial ------------------------------------------------------------------------------

struct TutorialCase {
    const char* name;
    bool tutorialComplete;
    FacingType facing;
    // Marks the item itself as one the tutorial points at; hovering it adds the crosshair message,
    // whatever its facing.
    bool tutorialItem;
    bool open;  // interact (open it) rather than hover
    // The complete list of tutorial messages in the order they are sent; empty means silence.
    std::vector<std::string> expected;
};

void PrintTo(const TutorialCase& c, std::ostream* os) {
    *os << c.name;
}

std::string TutorialName(const ::testing::TestParamInfo<TutorialCase>& p) {
    return p.param.name;
}

class TutorialRuleTest : public InteractableItemTest,
                         public ::testing::WithParamInterface<TutorialCase> {};

// While the tutorial runs, a hover over a door sends InteractDoor and opening one sends DoorOpen,
// whether or not it is a tutorial item for the hover. Opening a tutorial cabinet sends nothing,
// and a completed tutorial silences all of it.
TEST_P(TutorialRuleTest, TellsTheTutorialOnlyWhatItAsksForWhileItRuns) {
    const TutorialCase& c = GetParam();
    InteractableItem* item = Make(c.facing);
    item->IsTutorialItem = c.tutorialItem;
    // Set after Make, replacing the completed state from SetUp, and before the interaction that
    // reads it.
    PreferenceHandler::SetIsTutorialComplete(c.tutorialComplete);
    Player({0, 0, 2});
    if (c.open) {
        item->OnInteract(nullptr);
    } else {
        item->OnHoverEnter();
        item->OnHoverExit();
    }
    // Compares whole lists, so an extra, missing or reordered message fails the case.
    EXPECT_EQ(journal.With("tutorial:"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TutorialRuleTest,
    ::testing::Values(
        TutorialCase{"HoverDoor", false, FacingType::Door, false, false, {"tutorial:InteractDoor"}},
        TutorialCase{"HoverTutorialDoor",
                     false,
                     FacingType::Door,
                     true,
                     false,
                     {"tutorial:CrosshairItem", "tutorial:InteractDoor"}},
        TutorialCase{"HoverTutorialCabinet",
                     false,
                     FacingType::Vertical,
                     true,
                     false,
                     {"tutorial:CrosshairItem"}},
        TutorialCase{"HoverPlainDrawer", false, FacingType::Horizontal, false, false, {}},
        TutorialCase{"HoverAfterTheTutorial", true, FacingType::Door, true, false, {}},
        TutorialCase{"OpenDoor", false, FacingType::Door, false, true, {"tutorial:DoorOpen"}},
        TutorialCase{"OpenDoorAfterTheTutorial", true, FacingType::Door, false, true, {}},
        TutorialCase{"OpenTutorialCabinet", false, FacingType::Vertical, true, true, {}}),
    TutorialName);

// Two toggles with no time between them: both are heard as sounds, but the tutorial is told just
// about the opening one.
TEST_F(InteractableItemTest, ClosingADoorDoesNotTellTheTutorial) {
    InteractableItem* door = Make(FacingType::Door);
    Player({0, 0, 2});
    PreferenceHandler::SetIsTutorialComplete(false);
    door->HandleInteraction();
    door->HandleInteraction();
    EXPECT_EQ(journal.With("tutorial:"), std::vector<std::string>{"tutorial:DoorOpen"});
    EXPECT_EQ(journal.With("sound:"),
              (std::vector<std::string>{"sound:OpenDoor", "sound:CloseDoor"}));
}

}  // namespace
}  // namespace game
