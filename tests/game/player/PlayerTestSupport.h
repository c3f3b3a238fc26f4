// A floor, a player built like the game's and its on-screen controls, with helpers that move
// the stick and the look area through real pointer events.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/player/LookArea.h"
#include "game/player/MovementController.h"
#include "game/player/PlayerRig.h"
#include "tests/support/TestWorld.h"

namespace game::test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

inline GameObject* MakeStaticBox(const char* name, const Vector3& position, const Vector3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<engine::BoxCollider>(Vector3::zero, size);
    return go;
}

class PlayerTest : public engine::test::WorldTest {
protected:
    static constexpr int kStickPointer = 3;
    static constexpr int kLookPointer = 4;
    // Where the rig lays the stick out, and its radius, in pixels on a 1920×1080 screen.
    static constexpr Vector2 kStickCentre{300.0f, 300.0f};
    static constexpr float kStickRadius = 160.0f;
    static constexpr Vector2 kLookPoint{1440.0f, 600.0f};

    void SetUp() override {
        engine::Screen::SetSize(1920, 1080);
        LookArea::ResetData();
        MakeStaticBox("Floor", {0, -0.5f, 0}, {60, 1, 60});
        player = world.Create("Player");
        player->tag = "Player";
        player->SetLayer(engine::Layers::Player);
        player->transform().SetPosition({0, 0.02f, 0});
        camera = &world.Create("Main Camera", &player->transform())->transform();
        camera->SetLocalPosition(kCameraRest);
    }

    void TearDown() override {
        MovementController::BindEventSources(nullptr, nullptr);
        LookArea::ResetData();
        engine::Screen::ResetSize();
    }

    /// The game's rig with the controller's own defaults for speeds and bob, so tests read
    /// the documented numbers; `acceleration` large makes speeds reach their target at once.
    MovementController* BuildPlayer(float acceleration = 1000.0f) {
        controller = player::BuildPlayerRig(*player, *camera);
        const MovementController defaults;
        controller->m_Acceleration = acceleration;
        controller->m_WalkSpeed = defaults.m_WalkSpeed;
        controller->m_RunSpeed = defaults.m_RunSpeed;
        controller->m_CrouchSpeed = defaults.m_CrouchSpeed;
        controller->m_BobSpeed = defaults.m_BobSpeed;
        controller->m_JumpForce = defaults.m_JumpForce;
        controller->m_Gravity = defaults.m_Gravity;
        controls = player::BuildPlayerControls(*controller);
        mover = player->GetComponent<engine::CharacterController>();
        world.Step(30);  // settle on the floor
        return controller;
    }

    /// Presses the stick and holds it deflected by `axes` (each -1..1).
    void HoldStick(Vector2 axes) {
        if (!stickHeld) {
            engine::Input::QueuePointerDown(kStickPointer, kStickCentre);
            world.Step();
            stickHeld = true;
        }
        engine::Input::QueuePointerMove(kStickPointer, kStickCentre + axes * kStickRadius);
        world.Step();
    }
    void ReleaseStick() {
        engine::Input::QueuePointerUp(kStickPointer, kStickCentre);
        stickHeld = false;
        world.Step();
    }

    /// One drag on the look area: press, move by `delta` pixels, lift.
    void Look(Vector2 delta) {
        engine::Input::QueuePointerDown(kLookPointer, kLookPoint);
        world.Step();
        engine::Input::QueuePointerMove(kLookPointer, kLookPoint + delta);
        world.Step();
        engine::Input::QueuePointerUp(kLookPointer, kLookPoint + delta);
        world.Step();
    }

    Vector3 HorizontalVelocity() const {
        const Vector3 v = mover->velocity();
        return {v.x, 0.0f, v.z};
    }

    static bool BodyPlays(const MovementController& c, const char* state) {
        return MovementController::IsAnimationPlaying(c.anim.Get(), state);
    }

    static constexpr Vector3 kCameraRest{0.0f, 1.6f, 0.0f};
    GameObject* player = nullptr;
    engine::Transform* camera = nullptr;
    MovementController* controller = nullptr;
    engine::CharacterController* mover = nullptr;
    GameObject* controls = nullptr;
    bool stickHeld = false;
};

}  // namespace game::test
