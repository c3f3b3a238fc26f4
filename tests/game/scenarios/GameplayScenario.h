// Whole-game scenarios: the real "Gameplay" scene with a shipped level, the game's registration
// of level behaviours, a 1920×1080 screen, and helpers that drive the on-screen controls with
// pointer events on the virtual clock.
#pragma once

#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/content/Resources.h"
#include "engine/objects/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/EnemyBehaviours.h"
#include "game/ai/perception/PerceptionBehaviours.h"
#include "game/ai/respawn/RespawnBehaviours.h"
#include "game/ai/states/ChaseState.h"
#include "game/deposit/DepositBehaviours.h"
#include "game/interaction/InteractionBehaviours.h"
#include "game/inventory/InventorySetup.h"
#include "game/items/LootBehaviours.h"
#include "game/GameplayScene.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/LevelScreens.h"
#include "game/levels/PrefabRegistry.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/player/LookArea.h"
#include "game/player/MovementController.h"
#include "game/player/health/PlayerHealth.h"
#include "game/player/weapon/Weapon.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {

class GameplayScenario : public GameTest {
protected:
    static constexpr int kStickPointer = 3;
    static constexpr int kButtonPointer = 5;
    static constexpr engine::Vector2 kStickCentre{300.0f, 300.0f};
    static constexpr float kStickRadius = 160.0f;

    /// Steps until `done` holds, for at most `seconds`.
    template <class Done>
    bool StepUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }

    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        LookArea::ResetData();
        engine::Resources::SetContentRoot({});
        ai::RegisterEnemyAssetTypes();
        inventory::RegisterInventoryAssetTypes();
        engine::Assets::LoadContent();
        levels::PrefabRegistry::ClearBehaviours();
        ai::RegisterEnemyBehaviours();
        ai::RegisterPerceptionBehaviours();
        ai::RegisterRespawnBehaviours();
        interaction::RegisterInteractionBehaviours();
        items::RegisterLootBehaviours();
        deposit::RegisterDepositBehaviours();
        BindPlayerEvents();
        levels::GameplayScene::Register();
    }

    void TearDown() override {
        MovementController::BindEventSources(nullptr, nullptr);
        levels::PrefabRegistry::ClearBehaviours();
        LookArea::ResetData();
        engine::Screen::ResetSize();
        GameTest::TearDown();
    }

    /// What the game's registration binds the player's controller to.
    virtual void BindPlayerEvents() {
        MovementController::BindEventSources(&ChaseState::OnAnyEnemyChaseState,
                                             &Weapon::OnShootPriority);
    }

    /// Loads "Gameplay" playing shipped level `level` (stored progress past the tutorial) and
    /// runs until the level is built and the player stands at its start point.
    void StartLevel(int level) {
        PreferenceHandler::SetIsTutorialComplete(true);
        PreferenceHandler::SetLevelNumber(level);
        engine::SceneManager::LoadScene(levels::GameplayScene::Name);
        world.Step(10);
        // The level opens on the power-ups screen; its play button, shown once the screen's
        // bar has filled, starts the run.
        world.Advance(hud::kPowerUpsLoadingTime);
        Tap(hud::kPlayButtonName);
        world.Step();
        player = engine::GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        health = player->GetComponent<PlayerHealth>();
        ASSERT_NE(health, nullptr);
    }

    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        engine::SceneManager::FindObjectsOfType(found);
        return found;
    }

    /// Sets the player down at `position` looking along `yaw` degrees (test set-up only).
    void PlacePlayer(const engine::Vector3& position, float yaw) {
        player->transform().SetPosition(position);
        player->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        engine::Physics::SyncTransforms();
    }

    /// Holds the on-screen joystick deflected by `axes` (each -1..1).
    void HoldStick(engine::Vector2 axes) {
        if (!stickHeld_) {
            engine::Input::QueuePointerDown(kStickPointer, kStickCentre);
            world.Step();
            stickHeld_ = true;
        }
        engine::Input::QueuePointerMove(kStickPointer, kStickCentre + axes * kStickRadius);
        world.Step();
    }
    void ReleaseStick() {
        engine::Input::QueuePointerUp(kStickPointer, kStickCentre);
        stickHeld_ = false;
        world.Step();
    }

    /// Presses and releases the on-screen control named `name` at its centre, as a finger
    /// (or the desktop's key for it) would.
    void Tap(const std::string& name) {
        engine::GameObject* control = engine::GameObject::Find(name);
        ASSERT_NE(control, nullptr) << name;
        auto* rect = dynamic_cast<engine::RectTransform*>(&control->transform());
        ASSERT_NE(rect, nullptr) << name;
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f,
                                     (corners[0].y + corners[2].y) * 0.5f};
        engine::Input::QueuePointerDown(kButtonPointer, centre);
        world.Step();
        engine::Input::QueuePointerUp(kButtonPointer, centre);
        world.Step();
    }

    engine::GameObject* player = nullptr;
    PlayerHealth* health = nullptr;

private:
    bool stickHeld_ = false;
};

}  // namespace game::test
