// The tutorial on level 0 from a fresh data folder. First its steps as a table: what each step
// shows (footprints, pointing hand, notification) and locks, and that the report of a later step
// leaves it where it is. Then a first-time player driven only through the on-screen controls,
// following what is drawn: the next buttons, the pointing hands, the footprints and the loot in
// view, to the deposit and the win; the next start is level 1 with no tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/flow/GameManager.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/hud/LevelScreens.h"
#include "game/hud/UiManager.h"
#include "game/interaction/InteractableItem.h"
#include "game/interaction/Interactor.h"
#include "game/interaction/InteractionTutorialEvents.h"
#include "game/items/PickAndDropItem.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/player/PlayerRig.h"
#include "game/player/health/PlayerHealthSetup.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSetup.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Step = TutorialManager::Step;
namespace tut = game::tutorial;

constexpr int kLookPointer = 4;
const float kLookSensitivity = player::PlayerRigSettings{}.lookSensitivity;
const char* const kTrails[] = {"DoorFootprint", "OvenFootprint", "CabinetFootprint",
                               "DepositeFootprint"};
const char* const kHands[] = {tut::kJoystickHandName, tut::kRightButtonHandName,
                              tut::kDepositButtonHandName, tut::kDragHandName};

float Wrap(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

class TutorialScenario : public GameplayScenario {
protected:
    /// A first start: the game from its fresh store, through the power-ups screen's play button.
    void StartFresh() {
        engine::SceneManager::LoadScene(levels::GameplayScene::Name);
        world.Step(10);
        world.Advance(hud::kPowerUpsLoadingTime);
        Tap(hud::kPlayButtonName);
        world.Step();
        player = GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        tutorial = engine::SceneManager::FindObjectOfType<TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
    }

    bool Shown(const char* name) const {
        GameObject* go = GameObject::Find(name);
        return go != nullptr && go->activeInHierarchy();
    }

    /// The trail on the floor now, or "" when none is.
    std::string ShownTrail() const {
        std::string shown;
        for (const char* trail : kTrails) {
            if (Shown(trail)) shown += trail;
        }
        return shown;
    }
    std::string ShownHand() const {
        std::string shown;
        for (const char* hand : kHands) {
            if (Shown(hand)) shown += hand;
        }
        return shown;
    }
    std::string Notification() const {
        if (!Shown(tut::kNotificationName)) return "";
        return GameObject::Find(tut::kNotificationTextName)->GetComponent<engine::Text>()->text();
    }

    /// Where a drawn object sits on the screen, in pixels.
    Vector2 ScreenCentre(const char* name) const {
        auto* rect = dynamic_cast<engine::RectTransform*>(&GameObject::Find(name)->transform());
        Vector3 c[4];
        rect->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    bool Covers(const char* outer, Vector2 point) const {
        auto* rect = dynamic_cast<engine::RectTransform*>(&GameObject::Find(outer)->transform());
        Vector3 c[4];
        rect->GetWorldCorners(c);
        return point.x >= c[0].x && point.x <= c[2].x && point.y >= c[0].y && point.y <= c[2].y;
    }

    /// The shown prints, in trail order.
    std::vector<Vector3> ShownPrints() const {
        std::vector<Vector3> prints;
        for (const char* trail : kTrails) {
            GameObject* go = GameObject::Find(trail);
            if (go == nullptr || !go->activeInHierarchy()) continue;
            for (int i = 0; i < go->transform().childCount(); ++i) {
                prints.push_back(go->transform().GetChild(i)->position());
            }
        }
        return prints;
    }

    /// Taps where a shown hand points (its centre), as a finger following it would.
    void TapWhereTheHandPoints(const char* hand) {
        ASSERT_TRUE(Shown(hand)) << hand;
        const Vector2 at = ScreenCentre(hand);
        engine::Input::QueuePointerDown(kButtonPointer, at);
        world.Step();
        engine::Input::QueuePointerUp(kButtonPointer, at);
        world.Step();
    }

    engine::Transform& Eye() const { return engine::Camera::main()->transform(); }

    /// One drag on the look area by `pixels`, from where the drag hand is drawn when it is
    /// shown, else from the middle of the look area.
    void Drag(Vector2 pixels) {
        if (!Shown(player::kLookAreaName)) return;  // locked: nothing to drag on
        const Vector2 start =
            Shown(tut::kDragHandName) ? ScreenCentre(tut::kDragHandName) : ScreenCentre(player::kLookAreaName);
        engine::Input::QueuePointerDown(kLookPointer, start);
        world.Step();
        engine::Input::QueuePointerMove(kLookPointer, start + pixels);
        world.Step();
        engine::Input::QueuePointerUp(kLookPointer, start + pixels);
        world.Step();
    }

    /// Turns the view with look-area drags until the screen centre is on `target`.
    void AimAt(const Vector3& target) {
        for (int i = 0; i < 8 && Shown(player::kLookAreaName); ++i) {
            const Vector3 to = target - Eye().position();
            const float yaw = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
            const float flat = std::sqrt(to.x * to.x + to.z * to.z);
            const float pitch = -std::atan2(to.y, flat) * engine::Mathf::Rad2Deg;
            const Vector3 now = Eye().eulerAngles();
            const float yawError = Wrap(yaw - now.y);
            const float pitchError = Wrap(pitch - now.x);
            if (std::abs(yawError) < 0.5f && std::abs(pitchError) < 0.5f) return;
            Drag({yawError / kLookSensitivity, -pitchError / kLookSensitivity});
        }
    }

    /// Holds the stick towards `target` in the view's own frame (the joystick moves the player
    /// relative to where it looks, so no turning is needed), for one frame.
    void StickTowards(const Vector3& target, float strength = 1.0f) {
        const Vector3 to = target - player->transform().position();
        const float yaw = player->transform().eulerAngles().y * engine::Mathf::Deg2Rad;
        const float right = to.x * std::cos(yaw) - to.z * std::sin(yaw);
        const float forward = to.x * std::sin(yaw) + to.z * std::cos(yaw);
        const float length = std::sqrt(right * right + forward * forward);
        if (length < 1e-4f) return;
        HoldStick(Vector2{right / length, forward / length} * strength);
    }

    /// Follows the shown footprints print by print, then walks on the way the trail points
    /// until `arrived` holds (the next prompt). False when it never does.
    bool FollowFootprints(const std::function<bool()>& arrived) {
        const std::vector<Vector3> prints = ShownPrints();
        if (prints.empty()) return false;
        // Start from the print nearest ahead of the player.
        std::size_t next = 0;
        float best = 1e9f;
        for (std::size_t i = 0; i < prints.size(); ++i) {
            const float d = (prints[i] - player->transform().position()).magnitude();
            if (d < best) {
                best = d;
                next = i;
            }
        }
        const Vector3 onward = prints.size() > 1 ? prints.back() - prints[prints.size() - 2]
                                                 : Vector3(0, 0, 1);
        for (int frame = 0; frame < 2400 && !arrived(); ++frame) {
            if (!Shown(player::kJoystickName)) break;  // locked: the next prompt is up
            Vector3 goal = next < prints.size() ? prints[next] : prints.back() + onward * 4.0f;
            Vector3 at = player->transform().position();
            goal.y = at.y;
            if (next < prints.size() && (goal - at).magnitude() < 0.45f) {
                ++next;
                continue;
            }
            StickTowards(goal);
        }
        ReleaseStick();
        return arrived();
    }

    PickAndDropItem* Loot(const std::string& id) {
        for (PickAndDropItem* item : All<PickAndDropItem>()) {
            if (item->ItemId() == id) return item;
        }
        return nullptr;
    }

    void WaitFor(const std::function<bool()>& condition, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !condition(); ++i) world.Step();
    }

    int StepNow() const { return tutorial->CurrentStep(); }
    bool At(Step step) const { return tutorial->CurrentStep() == static_cast<int>(step); }

    TutorialManager* tutorial = nullptr;
};

// --- the steps as a table ---------------------------------------------------------------------

struct StepRow {
    Step step;
    const char* trail;     // the footprints shown ("" none)
    const char* hand;      // the pointing hand shown ("" none)
    int message;           // the notification text, -1 none yet
    bool joystick;         // the joystick is on screen (unlocked)
    bool look;             // the look area is on screen (unlocked)
    bool handButton;       // the hand button is on screen
};

const StepRow kSteps[] = {
    {Step::Started, "", "", -1, false, false, false},
    {Step::JoystickStart, "DoorFootprint", "", -1, true, false, false},
    {Step::WalkToDoor, "DoorFootprint", tut::kJoystickHandName, 0, true, false, false},
    {Step::ReachDoor, "DoorFootprint", tut::kJoystickHandName, 0, true, false, false},
    {Step::OpenDoor, "DoorFootprint", tut::kRightButtonHandName, 1, false, false, true},
    {Step::WalkToOven, "OvenFootprint", "", 2, true, true, false},
    {Step::LookAtItem, "OvenFootprint", tut::kDragHandName, 2, false, true, false},
    {Step::PickItem, "OvenFootprint", tut::kRightButtonHandName, 2, false, false, true},
    {Step::WalkToCabinet, "CabinetFootprint", "", 3, true, true, false},
    {Step::LookAtCabinet, "CabinetFootprint", "", 4, false, true, false},
    {Step::OpenCabinet, "CabinetFootprint", tut::kRightButtonHandName, 4, false, true, true},
    {Step::LookAtSecondItem, "", "", 5, false, true, false},
    {Step::PickSecondItem, "", tut::kRightButtonHandName, 5, false, true, true},
    {Step::WalkToDeposit, "DepositeFootprint", "", 6, true, true, false},
    {Step::Deposit, "", tut::kDepositButtonHandName, 7, false, false, false},
};

TEST_F(TutorialScenario, EachStepShowsItsPromptsLocksTheRestAndWaitsForItsOwnReport) {
    ASSERT_NO_FATAL_FAILURE(StartFresh());
    auto* manager = tutorial;
    InteractableItem* cabinet = nullptr;
    auto satisfy = [&](Step step) {
        switch (step) {
            case Step::Started: PreferenceHandler::SetIsUiTutorialComplete(true); break;
            case Step::JoystickStart: world.Advance(0.3); break;
            case Step::WalkToDoor: HoldStick({0.0f, 1.0f}); HoldStick({0.0f, 1.0f}); break;
            case Step::ReachDoor: InteractionTutorialEvents::InvokeOnInteractDoor(); break;
            case Step::OpenDoor: InteractionTutorialEvents::InvokeOnDoorOpen(); break;
            case Step::WalkToOven: manager->IsOvenTrigger = true; break;
            case Step::LookAtItem: InteractionTutorialEvents::InvokeOnCrosshairItem(); break;
            case Step::PickItem: InteractionTutorialEvents::InvokeOnItemCollected(); break;
            case Step::WalkToCabinet: manager->IsCabinetTrigger = true; break;
            case Step::LookAtCabinet: InteractionTutorialEvents::InvokeOnCrosshairItem(); break;
            case Step::OpenCabinet: cabinet->HandleInteraction(); break;
            case Step::LookAtSecondItem: InteractionTutorialEvents::InvokeOnCrosshairItem(); break;
            case Step::PickSecondItem: InteractionTutorialEvents::InvokeOnItemCollected(); break;
            case Step::WalkToDeposit:
                engine::SceneManager::FindObjectOfType<UiManager>()->DepositButton.Get()
                    ->gameObject().SetActive(true);
                break;
            case Step::Deposit: InteractionTutorialEvents::InvokeOnDeposit(); break;
            default: break;
        }
    };
    // Reports that belong to later steps (the ones a player could trigger early).
    auto outOfOrder = [&](Step step) {
        if (step != Step::OpenDoor) InteractionTutorialEvents::InvokeOnDoorOpen();
        if (step != Step::PickItem && step != Step::PickSecondItem) {
            InteractionTutorialEvents::InvokeOnItemCollected();
        }
        if (step != Step::Deposit) InteractionTutorialEvents::InvokeOnDeposit();
    };

    world.Advance(0.3);  // the pause before the first step
    for (const StepRow& row : kSteps) {
        SCOPED_TRACE(static_cast<int>(row.step));
        // The notification slides in and types; the joystick's pause is shorter than that.
        world.Advance(row.step == Step::JoystickStart ? 0.1 : 0.8);
        ASSERT_EQ(StepNow(), static_cast<int>(row.step));
        EXPECT_EQ(ShownTrail(), row.trail);
        EXPECT_EQ(ShownHand(), row.hand);
        EXPECT_EQ(Notification(), row.message < 0 ? "" : tut::kTutorialMessages[row.message]);
        EXPECT_EQ(Shown(player::kJoystickName), row.joystick);
        EXPECT_EQ(Shown(player::kLookAreaName), row.look);
        EXPECT_EQ(Shown(hud::kHandButtonName), row.handButton);
        EXPECT_FALSE(Shown(player::kHealthBarName));
        EXPECT_EQ(Shown(tut::kUiTutorialName), true);
        // A hand is drawn over the control it names.
        if (std::string(row.hand) == tut::kRightButtonHandName) {
            EXPECT_TRUE(Covers(hud::kHandButtonName, ScreenCentre(row.hand)));
        }
        if (std::string(row.hand) == tut::kDragHandName) {
            EXPECT_TRUE(Covers(player::kLookAreaName, ScreenCentre(row.hand)));
        }
        if (row.step == Step::OpenCabinet) {
            cabinet = manager->CabinetItem.Get();
            ASSERT_NE(cabinet, nullptr);
        }
        if (row.step == Step::Deposit) {
            EXPECT_TRUE(Covers(hud::kDepositButtonName, ScreenCentre(row.hand)));
            // A deposit with the cabinet closed again does not count.
            cabinet->HandleInteraction();
            ASSERT_FALSE(cabinet->GetItemStatus());
            InteractionTutorialEvents::InvokeOnDeposit();
            world.Step(3);
            EXPECT_EQ(StepNow(), static_cast<int>(row.step));
            cabinet->HandleInteraction();
        }
        // The flags those reports set are the later steps' business: put them back after.
        const bool door = manager->isDoorOpen, item = manager->isItemCollected,
                   deposit = manager->isDepositButtonPressed;
        outOfOrder(row.step);
        world.Step(3);
        EXPECT_EQ(StepNow(), static_cast<int>(row.step)) << "advanced on another step's report";
        manager->isDoorOpen = door;
        manager->isItemCollected = item;
        manager->isDepositButtonPressed = deposit;
        satisfy(row.step);
        world.Step(3);
        ReleaseStick();
        EXPECT_NE(StepNow(), static_cast<int>(row.step)) << "did not advance on its own report";
    }
    EXPECT_EQ(StepNow(), -1);
    world.Advance(0.8);
    EXPECT_TRUE(PreferenceHandler::IsTutorialComplete());
    EXPECT_TRUE(PreferenceHandler::IsUiTutorialComplete());
    EXPECT_EQ(Notification(), tut::kTutorialMessages[8]);
    EXPECT_FALSE(Shown(tut::kHandPanelName));
    EXPECT_FALSE(Shown(tut::kUiTutorialName));
}

TEST_F(TutorialScenario, AnItemLookedAtBeforeTheOvenDoesNotCountAndEachVolumeCountsOnce) {
    ASSERT_NO_FATAL_FAILURE(StartFresh());
    // Straight to walking to the oven: the UI tutorial and the door done.
    PreferenceHandler::SetIsUiTutorialComplete(true);
    tutorial->canShowHand = false;
    world.Advance(1.0);
    HoldStick({0.0f, 1.0f});
    HoldStick({0.0f, 1.0f});
    ReleaseStick();
    InteractionTutorialEvents::InvokeOnInteractDoor();
    world.Step(2);
    InteractionTutorialEvents::InvokeOnDoorOpen();
    world.Step(2);
    ASSERT_TRUE(At(Step::WalkToOven));
    InteractionTutorialEvents::InvokeOnCrosshairItem();  // before the oven's volume
    EXPECT_FALSE(tutorial->crossHairOnOven);

    // The volume counts when the player walks in, and is gone half a second later.
    GameObject* volume = GameObject::Find("OvenTrigger");
    ASSERT_NE(volume, nullptr);
    PlacePlayer(volume->transform().position() - Vector3(0, 1.0f, 0), 0.0f);
    world.Step(3);
    EXPECT_TRUE(tutorial->IsOvenTrigger);
    EXPECT_TRUE(At(Step::LookAtItem));
    world.Advance(0.6);
    EXPECT_EQ(GameObject::Find("OvenTrigger"), nullptr);
    InteractionTutorialEvents::InvokeOnCrosshairItem();
    world.Step(2);
    EXPECT_TRUE(At(Step::PickItem));
}

// A player who walks up to the oven already aiming at the vase has looked at it: the look step
// takes the crosshair's target afresh instead of waiting for a look that came before it.
TEST_F(TutorialScenario, ALookStepCountsTheItemTheCrosshairAlreadyRestsOn) {
    ASSERT_NO_FATAL_FAILURE(StartFresh());
    PreferenceHandler::SetIsUiTutorialComplete(true);
    world.Advance(1.0);
    HoldStick({0.0f, 1.0f});
    HoldStick({0.0f, 1.0f});
    ReleaseStick();
    InteractionTutorialEvents::InvokeOnInteractDoor();
    world.Step(2);
    InteractionTutorialEvents::InvokeOnDoorOpen();
    world.Step(2);
    ASSERT_TRUE(At(Step::WalkToOven));

    PickAndDropItem* vase = Loot("Vase");
    ASSERT_NE(vase, nullptr);
    GameObject* volume = GameObject::Find("OvenTrigger");
    ASSERT_NE(volume, nullptr);
    const Vector3 inside = volume->transform().position() - Vector3(0, 1.0f, 0);
    // From well short of the volume (the body is 0.4 wide each way), step in while keeping the
    // crosshair on the vase.
    Vector3 at = inside - Vector3(0, 0, 1.6f);
    PlacePlayer(at, 0.0f);
    AimAt(vase->transform().position());
    world.Step(2);
    ASSERT_TRUE(At(Step::WalkToOven));
    for (int i = 0; i < 16 && At(Step::WalkToOven); ++i) {
        at += Vector3(0, 0, 0.1f);
        PlacePlayer(at, player->transform().eulerAngles().y);
        AimAt(vase->transform().position());
        world.Step();
    }
    ASSERT_TRUE(tutorial->IsOvenTrigger);
    world.Step(5);
    EXPECT_TRUE(At(Step::PickItem)) << "stuck at step " << StepNow();
}

// A developer's --level 1 on a fresh store: no tutorial to run there, so the whole HUD.
TEST_F(TutorialScenario, ALevelPickedByHandBeforeTheTutorialHasTheWholeHud) {
    engine::SceneManager::LoadScene(levels::GameplayScene::Name);
    world.Step();
    auto* levels = engine::SceneManager::FindObjectOfType<LevelManager>(true);
    ASSERT_NE(levels, nullptr);
    levels->isTestMode = true;
    levels->currentLevelIndex = 1;
    world.Step(10);
    world.Advance(hud::kPowerUpsLoadingTime);
    Tap(hud::kPlayButtonName);
    world.Advance(1.0);
    EXPECT_FALSE(PreferenceHandler::IsTutorialComplete());
    for (const char* control : {hud::kHandButtonName, hud::kJumpButtonName, hud::kPauseButtonName,
                                hud::kMinimapName, player::kJoystickName, player::kLookAreaName}) {
        EXPECT_TRUE(Shown(control)) << control;
    }
    EXPECT_EQ(ShownHand(), "");
    EXPECT_FALSE(Shown(tut::kUiTutorialName));
}

// The same start, looking at the entrance door from the power-ups screen on: the interactor
// took the door as its target while the simplified HUD held the interact button down, and
// asks no more for a target it already has; the whole HUD must bring the button back.
TEST_F(TutorialScenario, ALevelPickedByHandBeforeTheTutorialOffersTheDoorAlreadyInView) {
    engine::SceneManager::LoadScene(levels::GameplayScene::Name);
    world.Step();
    auto* levels = engine::SceneManager::FindObjectOfType<LevelManager>(true);
    ASSERT_NE(levels, nullptr);
    levels->isTestMode = true;
    levels->currentLevelIndex = 3;
    world.Step(10);
    world.Advance(hud::kPowerUpsLoadingTime);
    auto* interactor = engine::SceneManager::FindObjectOfType<Interactor>();
    ASSERT_NE(interactor, nullptr);
    auto* door = dynamic_cast<InteractableItem*>(interactor->currentTarget.Get());
    ASSERT_NE(door, nullptr) << "the start point looks at its entrance door";
    ASSERT_FALSE(door->IsOpen);
    Tap(hud::kPlayButtonName);
    world.Advance(0.5);
    ASSERT_TRUE(Shown(hud::kInteractButtonName));
    Tap(hud::kInteractButtonName);
    world.Advance(0.2);
    EXPECT_TRUE(door->IsOpen) << "the interact button opens the door in view";
}

// --- a first-time player, from the prompts alone -----------------------------------------------

TEST_F(TutorialScenario, AFirstTimePlayerFollowsThePromptsToTheDepositAndTheNextStartIsLevelOne) {
    ASSERT_NO_FATAL_FAILURE(StartFresh());
    auto* levels = engine::SceneManager::FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->currentLevel, nullptr);
    EXPECT_EQ(levels->currentLevel->levelData.Get()->gameObject().name, "Level0");

    // The cash counter and the bag, each explained with a next button.
    WaitFor([&] { return Shown(tut::kCurrencyNextName); });
    EXPECT_TRUE(Shown(tut::kCurrencyPanelName));
    EXPECT_FALSE(Shown(player::kJoystickName));
    Tap(tut::kCurrencyNextName);
    ASSERT_TRUE(Shown(tut::kBagPackNextName));
    Tap(tut::kBagPackNextName);
    EXPECT_FALSE(Shown(tut::kBagPackPanelName));

    // The joystick, with a hand pushing it and footprints to the door.
    WaitFor([&] { return Shown(tut::kJoystickHandName); });
    ASSERT_TRUE(Shown(tut::kJoystickHandName));
    EXPECT_TRUE(Covers(player::kJoystickName, ScreenCentre(tut::kJoystickHandName)));
    world.Advance(0.6);
    EXPECT_EQ(Notification(), tut::kTutorialMessages[0]);
    ASSERT_TRUE(FollowFootprints([&] { return Shown(tut::kRightButtonHandName); }))
        << "the hand button never came up on the way to the door";

    // The hand button opens the door.
    world.Advance(0.5);
    ASSERT_NO_FATAL_FAILURE(TapWhereTheHandPoints(tut::kRightButtonHandName));
    WaitFor([&] { return Shown(player::kJoystickName); });
    ASSERT_TRUE(Shown(player::kJoystickName)) << "the door did not open";

    // Through it to the oven, where the view is the only control left.
    world.Advance(0.8);  // the door swings out of the way
    ASSERT_TRUE(FollowFootprints([&] { return Shown(tut::kDragHandName); }))
        << "the oven's volume was never reached";
    EXPECT_FALSE(Shown(player::kJoystickName));
    PickAndDropItem* vase = Loot("Vase");
    ASSERT_NE(vase, nullptr);
    AimAt(vase->transform().position());
    WaitFor([&] { return Shown(tut::kRightButtonHandName); }, 1.0);
    ASSERT_NO_FATAL_FAILURE(TapWhereTheHandPoints(tut::kRightButtonHandName));
    WaitFor([&] { return Shown(player::kJoystickName); });
    EXPECT_TRUE(vase->IsCollected());

    // The cabinet: walk, look, open it with the hand.
    ASSERT_TRUE(FollowFootprints([&] { return !Shown(player::kJoystickName); }))
        << "the cabinet's volume was never reached";
    InteractableItem* cabinet = nullptr;
    for (InteractableItem* item : All<InteractableItem>()) {
        if (item->IsTutorialItem && item->facingType != FacingType::Door) cabinet = item;
    }
    ASSERT_NE(cabinet, nullptr);
    world.Advance(0.8);  // the notification changes
    EXPECT_EQ(Notification(), tut::kTutorialMessages[4]);
    auto* panel = cabinet->gameObject().GetComponent<engine::Collider>();
    ASSERT_NE(panel, nullptr);
    AimAt(panel->bounds().center);
    WaitFor([&] { return Shown(tut::kRightButtonHandName); }, 1.0);
    ASSERT_NO_FATAL_FAILURE(TapWhereTheHandPoints(tut::kRightButtonHandName));
    WaitFor([&] { return cabinet->GetItemStatus() && !Shown(tut::kRightButtonHandName); });
    ASSERT_TRUE(cabinet->GetItemStatus());

    // The clock inside, with the hand once its meter is full again.
    PickAndDropItem* clock = Loot("Clock");
    ASSERT_NE(clock, nullptr);
    world.Advance(0.6);
    AimAt(clock->transform().position());
    WaitFor([&] { return Shown(tut::kRightButtonHandName); }, 1.0);
    world.Advance(4.0);  // the meter refills
    ASSERT_NO_FATAL_FAILURE(TapWhereTheHandPoints(tut::kRightButtonHandName));
    WaitFor([&] { return Shown(player::kJoystickName); });
    EXPECT_TRUE(clock->IsCollected());

    // To the deposit machine, and the deposit button under the hand.
    world.Advance(1.0);  // the hand brings the clock back
    ASSERT_TRUE(FollowFootprints([&] { return Shown(tut::kDepositButtonHandName); }))
        << "the deposit button never came up";
    world.Advance(0.8);
    EXPECT_EQ(Notification(), tut::kTutorialMessages[7]);
    ASSERT_NO_FATAL_FAILURE(TapWhereTheHandPoints(tut::kDepositButtonHandName));
    world.Advance(6.0);

    auto* game = engine::SceneManager::FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameState, GameState::LevelWin);
    EXPECT_TRUE(PreferenceHandler::IsTutorialComplete());
    EXPECT_EQ(PreferenceHandler::LevelNumber(), 1);
    std::vector<std::string> tutorialEvents;
    for (const auto& event : AnalyticsEvents()) {
        const std::string name = event.value("name", "");
        if (name.rfind("Tutorial", 0) == 0) tutorialEvents.push_back(name);
    }
    const std::vector<std::string> expected = {
        "Tutorial:Started",      "Tutorial:CurrencyClick",  "Tutorial:BackPackClick",
        "Tutorial:JoystickStart", "Tutorial:DoorOpen",      "Tutorial :CameraLook",
        "Tutorial:ItemPick",     "Tutorial:OpenCabinet",    "Tutorial:PickSecondItem",
        "Tutorial:DepositItem",  "Tutorial:Completed"};
    EXPECT_EQ(tutorialEvents, expected);

    // The win screen's next button: the next start is level 1, with no tutorial.
    world.Advance(3.0);
    ASSERT_TRUE(Shown(hud::kLevelCompleteCanvasName));
    Tap(hud::kWinNextButtonName);
    WaitFor([&] { return Shown(hud::kPlayButtonName); }, 20.0);
    Tap(hud::kPlayButtonName);
    world.Advance(2.0);
    levels = engine::SceneManager::FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->currentLevel, nullptr);
    EXPECT_EQ(levels->currentLevel->levelData.Get()->gameObject().name, "Level1");
    EXPECT_EQ(ShownHand(), "");
    EXPECT_EQ(Notification(), "");
    EXPECT_FALSE(Shown(tut::kUiTutorialName));
    EXPECT_TRUE(Shown(hud::kHandButtonName));
    EXPECT_TRUE(Shown(player::kLookAreaName));
    EXPECT_TRUE(Shown(player::kJoystickName));
}

}  // namespace
}  // namespace game::test
