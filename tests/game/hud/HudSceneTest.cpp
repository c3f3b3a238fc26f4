// The HUD in the real Gameplay scene on a shipped level, driven only through pointer events on
// its controls: the screens follow the game state, every control is there with its icon and
// press look, the hand button launches the hand and locks on its meter, the bag opens its panel,
// the interact button opens the door in front of the start, and the counter, bag bar, toast and
// deposit button follow the game's events.
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/art/Icons.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/hand/StretchHandUI.h"
#include "game/hud/ControlLook.h"
#include "game/hud/LevelScreens.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/hud/HudBuilder.h"
#include "engine/objects/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/MiniMapView.h"
#include "game/hud/UiManager.h"
#include "game/interaction/InteractableItem.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"
#include "game/player/PlayerRig.h"
#include "game/player/weapon/WeaponRig.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {
namespace {

using engine::GameObject;

// Adds held presses to the scenario's taps, since several controls act differently while the
// finger is down and once it lifts.
class HudSceneTest : public GameplayScenario {
protected:
    // A missing object and one under an inactive parent both count as not shown, so a false result
    // does not tell which of the two applies.
    bool Shown(const char* name) const {
        GameObject* go = GameObject::Find(name);
        return go != nullptr && go->activeInHierarchy();
    }
    /// A press held down on the control (released by Lift).
    void Press(const char* name, int pointer = 6) {
        // The assertion leaves only this helper, and the calling test carries on after it.
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        engine::Vector3 c[4];
        static_cast<engine::RectTransform&>(go->transform()).GetWorldCorners(c);
        // Corners 0 and 2 are diagonal, so their average is the control's centre. It is remembered
        // so that Lift releases at the same point even if the press moved or hid the control.
        held_ = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        engine::Input::QueuePointerDown(pointer, held_);
        world.Step();
    }
    // Needs an earlier Press with the same pointer number, because the release reuses the position
    // stored there. The step lets the queued event be handled before the caller checks anything.
    void Lift(int pointer = 6) {
        engine::Input::QueuePointerUp(pointer, held_);
        world.Step();
    }
    // A control that is absent or carries no ControlLook reads as Normal, so a test that needs the
    // control to exist checks Shown as well.
    ControlLook::State LookOf(const char* name) const {
        GameObject* go = GameObject::Find(name);
        const ControlLook* look = go ? go->GetComponent<ControlLook>() : nullptr;
        return look ? look->state() : ControlLook::State::Normal;
    }

    engine::Vector2 held_;
};

// Loads the scene itself instead of calling StartLevel, because the screen before play is part of
// what it checks.
TEST_F(HudSceneTest, TheLevelOpensOnThePowerUpsScreenAndPlayShowsTheGameplayHud) {
    // Both preferences are written before the scene loads, so the load already finds the tutorial
    // done and level 1 chosen.
    PreferenceHandler::SetIsTutorialComplete(true);
    PreferenceHandler::SetLevelNumber(1);
    engine::SceneManager::LoadScene(levels::GameplayScene::Name);
    world.Step(10);
    EXPECT_TRUE(Shown(hud::kPowerUpsCanvasName));
    EXPECT_FALSE(Shown(player::kControlsCanvasName));
    EXPECT_FALSE(Shown(player::kJoystickName));  // no walking while choosing power-ups

    EXPECT_FALSE(Shown(hud::kPlayButtonName));  // until the screen's bar has filled
    world.Advance(hud::kPowerUpsLoadingTime);
    Tap(hud::kPlayButtonName);
    world.Step();
    EXPECT_FALSE(Shown(hud::kPowerUpsCanvasName));
    EXPECT_TRUE(Shown(player::kControlsCanvasName));
    // Pressing play has to leave an analytics event with status "Start" as the latest one; a
    // missing status reads as an empty string and fails the comparison.
    const auto analytics = AnalyticsEvents();
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.back().value("status", ""), "Start");

    GameManager::InvokeChangeGameState(GameState::LevelWin);
    world.Advance(2.0);
    EXPECT_FALSE(Shown(hud::kLevelCompleteCanvasName));  // the win screen waits 2.5 s
    // Brings the total to 2.6 s after the win, just past the wait, while the check before it was
    // made at 2.0 s.
    world.Advance(0.6);
    EXPECT_TRUE(Shown(hud::kLevelCompleteCanvasName));
    EXPECT_FALSE(Shown(player::kControlsCanvasName));
}

TEST_F(HudSceneTest, EveryControlIsOnScreenWithAnIconAndAPressLook) {
    StartLevel(1);
    struct Control {
        const char* name;
        bool toggle;
    };
    // The flag marks controls that stay on after the finger lifts and need a second tap to switch
    // off; the others show their pressed look only while held.
    const Control controls[] = {
        {hud::kJumpButtonName, false},     {player::kSprintButtonName, false},
        {player::kCrouchButtonName, true}, {hud::kHandButtonName, false},
        {hud::kBeamButtonName, false},     {hud::kFireButtonName, false},
        {hud::kBagPackButtonName, true},   {hud::kPauseButtonName, false},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Shown(c.name));
        GameObject* go = GameObject::Find(c.name);
        std::vector<engine::Image*> images;
        go->GetComponentsInChildren<engine::Image>(images);
        bool drawn = false;
        // One image with a sprite anywhere in the control is enough, since the icon may sit on a
        // child rather than on the button itself.
        for (const engine::Image* image : images) drawn = drawn || image->sprite != nullptr;
        EXPECT_TRUE(drawn);
        EXPECT_EQ(LookOf(c.name), ControlLook::State::Normal);
        Press(c.name);
        const ControlLook::State held = LookOf(c.name);
        // The name is a char pointer, so it is wrapped in a string to compare the text and not the
        // address.
        if (std::string(c.name) == hud::kFireButtonName) {
            // A shot goes off at once and locks the button for its cooldown.
            EXPECT_NE(held, ControlLook::State::Normal);
        } else {
            EXPECT_EQ(held, c.toggle ? ControlLook::State::Toggled : ControlLook::State::Pressed);
        }
        Lift();
        // The second tap switches the control off again, so an open bag or a crouch does not carry
        // over to the next control in the table.
        if (c.toggle) {
            EXPECT_EQ(LookOf(c.name), ControlLook::State::Toggled);  // stays on
            Tap(c.name);
        }
        // The hand's meter locks it until the hand is back and the meter full again.
        // The fire button's cooldown likewise.
        if (std::string(c.name) == hud::kHandButtonName || std::string(c.name) == hud::kFireButtonName)
            world.Advance(4.0);
        EXPECT_EQ(LookOf(c.name), ControlLook::State::Normal);
    }
    for (const char* drawnArea : {player::kJoystickName, player::kLookAreaName, hud::kCrosshairName,
                                  hud::kMinimapName}) {
        EXPECT_TRUE(Shown(drawnArea)) << drawnArea;
    }
    auto* map = GameObject::Find(hud::kMinimapName)->GetComponent<MiniMapView>();
    EXPECT_TRUE(map->isBuilt());
}

// The map of the largest level: every floor and wall shows, in fewer rectangles than the boxes.
TEST_F(HudSceneTest, TheMiniMapShowsEveryFloorAndWallOfTheLevelInFewerRectangles) {
    StartLevel(5);
    auto* map = GameObject::Find(hud::kMinimapName)->GetComponent<MiniMapView>();
    ASSERT_TRUE(map->isBuilt());
    // Holds one child per drawn rectangle, which is why its child count is compared with the
    // number of boxes further down.
    engine::RectTransform* content = map->content.Get();
    ASSERT_NE(content, nullptr);
    std::vector<engine::BoxCollider*> colliders;
    engine::SceneManager::FindObjectsOfType(colliders);
    int boxes = 0;
    for (engine::BoxCollider* box : colliders) {
        // Only fixed, solid boxes under the levels root count as floor or wall; triggers, boxes
        // attached to a rigidbody and objects under other roots are left out.
        if (box->isTrigger || box->attachedRigidbody() != nullptr ||
            box->transform().root().gameObject().name != MiniMapView::kLevelsRootName) {
            continue;
        }
        ++boxes;
        // Converts the box's world centre to map coordinates, the same space as the rectangles'
        // anchored positions. Only the centre is tested, so one merged rectangle can account for
        // several boxes.
        const engine::Vector2 at = map->ToMap(box->bounds().center);
        bool shown = false;
        for (int i = 0; i < content->childCount() && !shown; ++i) {
            const auto* rect = static_cast<const engine::RectTransform*>(content->GetChild(i));
            const engine::Vector2 d = at - rect->anchoredPosition();
            // The point lies inside when its distance from the rectangle's position is at most
            // half the size on both axes; the 0.01 absorbs rounding at the edges.
            shown = std::abs(d.x) <= rect->sizeDelta().x * 0.5f + 0.01f &&
                    std::abs(d.y) <= rect->sizeDelta().y * 0.5f + 0.01f;
        }
        EXPECT_TRUE(shown) << box->gameObject().name;
    }
    // Guards the loop above, which would pass without checking anything if the filter matched no
    // box.
    EXPECT_GT(boxes, 40);
    // The rectangles may number at most four fifths of the boxes, in whole numbers: 50 boxes allow
    // 40. Drawing one rectangle per box would fail here.
    EXPECT_LE(content->childCount(), boxes * 4 / 5);
}

// A meter is a filled ring round its control: a filled image without a sprite draws a solid
// square over the button.
TEST_F(HudSceneTest, TheFireButtonsMeterIsARingThatEmptiesOnAShotAndRefillsOverItsCooldown) {
    StartLevel(1);
    std::vector<engine::Image*> images;
    GameObject::Find(hud::kActionButtonsName)->GetComponentsInChildren<engine::Image>(images);
    int meters = 0;
    for (const engine::Image* image : images) {
        // The search covers every image under the action buttons, and only the filled ones are
        // meters, so plain icons are skipped.
        if (image->type != engine::Image::Type::Filled) continue;
        ++meters;
        EXPECT_EQ(image->sprite, art::GetIcon(art::Icon::Ring)) << image->gameObject().name;
    }
    EXPECT_EQ(meters, 2) << "the hand's energy meter and the fire button's cooldown";

    // Fetched once and read again after each wait, so all the readings come from the same image.
    auto* meter = GameObject::Find(player::kShootFillName)->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(meter->fillAmount(), 1.0f);
    Tap(hud::kFireButtonName);
    // The checks fall at 0.3 s, 1.3 s and 2.8 s after the shot: nearly empty, partly refilled,
    // then exactly full. The wide middle range proves gradual refilling without fixing the precise
    // cooldown.
    world.Advance(0.3);
    EXPECT_LT(meter->fillAmount(), 0.2f);
    world.Advance(1.0);
    const float halfway = meter->fillAmount();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.95f);
    world.Advance(1.5);
    EXPECT_FLOAT_EQ(meter->fillAmount(), 1.0f);
}

// Unlike the handler's own tests, nothing here announces the hand's return; the scene's hand has
// to travel out and come back for the meter to refill.
TEST_F(HudSceneTest, TheHandButtonLaunchesOnReleaseAndLocksUntilItsMeterRefills) {
    StartLevel(1);
    auto pressed = engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsActionButtonPressed");
    auto* energy = GameObject::Find(hud::kHandButtonName)->GetComponent<EnergyButtonHandler>();
    auto* meter = GameObject::Find(hud::kEnergyMeterName)->GetComponent<engine::Image>();
    Press(hud::kHandButtonName);
    EXPECT_FALSE(pressed->Value);  // nothing until the finger lifts
    Lift();
    EXPECT_TRUE(pressed->Value);
    world.Advance(0.5);
    EXPECT_LT(meter->fillAmount(), 1.0f);
    EXPECT_EQ(LookOf(hud::kHandButtonName), ControlLook::State::Locked);
    // The cycle flag must still be up after this tap, which shows that touching the locked button
    // does not end the running cycle.
    Tap(hud::kHandButtonName);  // locked: no second launch
    EXPECT_TRUE(energy->isButtonPressed);
    // Long enough for the hand to return and for the 3 s refill that starts then, so the action
    // flag, the cycle flag and the lock must all be cleared.
    world.Advance(5.0);
    EXPECT_FALSE(pressed->Value);
    EXPECT_FALSE(energy->isButtonPressed);
    EXPECT_FLOAT_EQ(meter->fillAmount(), 1.0f);
    EXPECT_EQ(LookOf(hud::kHandButtonName), ControlLook::State::Normal);
}

TEST_F(HudSceneTest, TheBeamButtonChargesThenFiresWhileHeld) {
    StartLevel(1);
    auto pressed = engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsActionButtonPressed");
    auto* meter = GameObject::Find(hud::kEnergyMeterName)->GetComponent<engine::Image>();
    Press(hud::kBeamButtonName);
    // Still inside the 0.5 s charge, so holding the button has not fired yet.
    world.Advance(0.3);
    EXPECT_FALSE(pressed->Value);
    // At 1.3 s the beam has run for about 0.8 s of its 2 s drain, which leaves near 0.6 and
    // explains the 0.7 limit.
    world.Advance(1.0);
    EXPECT_TRUE(pressed->Value);
    EXPECT_LT(meter->fillAmount(), 0.7f);
    Lift();
    EXPECT_FALSE(pressed->Value);
    // The missing 0.4 needs about 1.2 s at the proportional rate, so 3 s is ample for an exactly
    // full meter.
    world.Advance(3.0);
    EXPECT_FLOAT_EQ(meter->fillAmount(), 1.0f);
}

TEST_F(HudSceneTest, TheBagButtonOpensItsPanelAndHidesTheActionButtons) {
    StartLevel(1);
    auto* ui = GameObject::Find(hud::kHudName)->GetComponent<UiManager>();
    auto* bagIcon = GameObject::Find(hud::kBagPackButtonName)->GetComponent<engine::Image>();
    // Kept from before the first tap, so the test can show both that opening swaps the icon and
    // that closing restores this same sprite.
    const auto closedSprite = bagIcon->sprite;
    Tap(hud::kBagPackButtonName);
    EXPECT_TRUE(ui->isBagPackOpen);
    EXPECT_TRUE(Shown(hud::kBagPackPanelName));
    EXPECT_FALSE(Shown(hud::kActionButtonsName));
    EXPECT_FALSE(Shown(hud::kInteractButtonName));
    EXPECT_NE(bagIcon->sprite, closedSprite);
    // Asks for the interact button directly, as the interaction system would, to show that the
    // open bag wins over the request.
    InteractionSystemEvent::InvokeOnInteractButton(true);  // ignored while the bag is open
    EXPECT_FALSE(Shown(hud::kInteractButtonName));
    Tap(hud::kBagPackButtonName);
    EXPECT_FALSE(Shown(hud::kBagPackPanelName));
    EXPECT_TRUE(Shown(hud::kActionButtonsName));
    EXPECT_EQ(bagIcon->sprite, closedSprite);
}

TEST_F(HudSceneTest, TheInteractButtonAppearsOnTheDoorAheadAndOpensIt) {
    StartLevel(1);
    // The player starts facing the level's entrance door.
    InteractableItem* door = nullptr;
    // Looks for a door within 4 units of the player instead of relying on an object name; if
    // several qualify, the last one found is used.
    for (InteractableItem* item : All<InteractableItem>()) {
        if (item->facingType == FacingType::Door &&
            engine::Vector3::Distance(item->transform().position(), player->transform().position()) < 4.0f)
            door = item;
    }
    ASSERT_NE(door, nullptr);
    // The door is found by the game's own detection, not by an event from the test, so a few steps
    // pass before the button is expected.
    world.Step(3);
    ASSERT_TRUE(Shown(hud::kInteractButtonName));
    // Comparing with the state before the tap makes the check hold whether the door starts open or
    // closed.
    const bool wasOpen = door->IsOpen;
    Tap(hud::kInteractButtonName);
    EXPECT_NE(door->IsOpen, wasOpen);
    EXPECT_TRUE(Shown(hud::kInteractButtonName));  // furniture keeps it
}

TEST_F(HudSceneTest, CounterBagBarToastAndDepositButtonFollowTheGamesEvents) {
    StartLevel(1);
    // These are the shared variables the game itself reads, so writing to them changes the values
    // behind the HUD.
    auto cash = engine::Assets::Get<BaseArchitecture::Variables::Int>("CurrentCurrency");
    auto met = engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsLevelTargetMeet");
    auto* counter = GameObject::Find(hud::kCoinTargetTextName)->GetComponent<engine::Text>();
    auto* manager = engine::SceneManager::FindObjectOfType<LevelManager>();
    // Read from the level manager rather than written as a number, so the expected text follows
    // the level's data.
    const std::string target = std::to_string(manager->GetCurrentLevelTarget());
    EXPECT_EQ(counter->text(), "0/" + target);

    // With no loot the deposit area changes nothing.
    GameEvents::InvokeOnShowDepositButton(true);
    EXPECT_FALSE(Shown(hud::kDepositButtonName));

    // Both values are set before the event, because the counter's text is checked right after it
    // with no step in between.
    cash->Value = 120;
    met->Value = true;
    GameEvents::InvokeOnCoinUpdate();
    EXPECT_EQ(counter->text(), "120/" + target);
    EXPECT_EQ(counter->color, engine::Color::white);  // the colour follows 0.25 s later
    world.Advance(0.3);
    EXPECT_EQ(counter->color, engine::Color(0, 1, 0, 1));

    // The same call did nothing at the start of the test; now that the currency and the target
    // flag are set, it brings the button up.
    GameEvents::InvokeOnShowDepositButton(true);
    EXPECT_TRUE(Shown(hud::kDepositButtonName));
    GameEvents::InvokeOnShowDepositButton(false);
    EXPECT_FALSE(Shown(hud::kDepositButtonName));

    GameEvents::InvokeOnShowToast("There is no space left for this item");
    auto* toast = GameObject::Find(hud::kToastTextName);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetComponent<engine::Text>()->text(), "There is no space left for this item");
    // Passes the toast's whole 1.25 s run with a small margin, so it has to be hidden again by the
    // check.
    world.Advance(1.4);
    EXPECT_FALSE(Shown(hud::kToastTextName));  // in, hold, out: 1.25 s
}

}  // namespace
}  // namespace game::test
