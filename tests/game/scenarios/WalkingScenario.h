// Scenarios that walk a level: look-area drags that aim the view, joystick walks to a point,
// the interact button, and the loot items of the level by their catalogue id.
#pragma once

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "game/hud/HudBuilder.h"
#include "game/items/PickAndDropItem.h"
#include "game/player/PlayerRig.h"
#include "tests/game/scenarios/GameplayScenario.h"

namespace game::test {

class WalkingScenario : public GameplayScenario {
protected:
    static constexpr int kLookPointer = 4;

    bool Shown(const char* name) const {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go != nullptr && go->activeInHierarchy();
    }

    engine::Transform& Eye() const { return engine::Camera::main()->transform(); }

    // One drag on the look area by `pixels`, started clear of every button on it.
    void Drag(engine::Vector2 pixels) {
        const engine::Vector2 start{1150.0f, 760.0f};
        engine::Input::QueuePointerDown(kLookPointer, start);
        world.Step();
        engine::Input::QueuePointerMove(kLookPointer, start + pixels);
        world.Step();
        engine::Input::QueuePointerUp(kLookPointer, start + pixels);
        world.Step();
    }

    static float Wrap(float degrees) {
        while (degrees > 180.0f) degrees -= 360.0f;
        while (degrees < -180.0f) degrees += 360.0f;
        return degrees;
    }

    // Degrees per dragged pixel: the shipped rig's setting.
    static float LookSensitivity() { return player::PlayerRigSettings{}.lookSensitivity; }

    // Turns the view with look-area drags until the screen centre points at `target`.
    void AimAt(const engine::Vector3& target) {
        for (int i = 0; i < 6; ++i) {
            const engine::Vector3 eye = Eye().position();
            const engine::Vector3 to = target - eye;
            const float yaw = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
            const float flat = std::sqrt(to.x * to.x + to.z * to.z);
            const float pitch = -std::atan2(to.y, flat) * engine::Mathf::Rad2Deg;  // down is +
            const engine::Vector3 now = Eye().eulerAngles();
            const float yawError = Wrap(yaw - now.y);
            const float pitchError = Wrap(pitch - now.x);
            if (std::abs(yawError) < 0.5f && std::abs(pitchError) < 0.5f) return;
            // Dragging up looks up (a smaller pitch).
            Drag({yawError / LookSensitivity(), -pitchError / LookSensitivity()});
        }
    }

    // Walks with the joystick, turning towards the point on the way.
    void WalkTo(float x, float z) {
        for (int i = 0; i < 600; ++i) {
            const engine::Vector3 at = player->transform().position();
            const engine::Vector3 target(x, at.y, z);
            if ((target - at).magnitude() < 0.3f) break;
            const engine::Vector3 eye = Eye().position();
            const float yaw = std::atan2(x - eye.x, z - eye.z) * engine::Mathf::Rad2Deg;
            const float yawError = Wrap(yaw - Eye().eulerAngles().y);
            if (std::abs(yawError) > 3.0f) {
                ReleaseStick();
                Drag({yawError / LookSensitivity(), 0.0f});
            }
            HoldStick({0.0f, (target - at).magnitude() < 1.0f ? 0.5f : 1.0f});
        }
        ReleaseStick();
        world.Step(10);
    }

    // Aims at `point` and presses the interact button once it shows.
    void Interact(const engine::Vector3& point) {
        AimAt(point);
        world.Step(3);
        ASSERT_TRUE(Shown(hud::kInteractButtonName)) << "aiming at " << point.x << "," << point.z;
        Tap(hud::kInteractButtonName);
    }

    float BagFill() const {
        return engine::GameObject::Find(hud::kBagFillName)->GetComponent<engine::Image>()->fillAmount();
    }

    PickAndDropItem* Item(const std::string& id) {
        for (PickAndDropItem* item : All<PickAndDropItem>()) {
            if (item->ItemId() == id) return item;
        }
        return nullptr;
    }
};

}  // namespace game::test
