// Helpers for level tests: a player for the event hub to hand out, and small levels assembled
// in code (doors, crosses, start points) to watch the start-point rules on.
#pragma once

#include <string>
#include <vector>

#include "engine/events/Delegate.h"
#include "engine/objects/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/levels/DoorInteractionBinding.h"
#include "game/levels/LevelData.h"
#include "game/levels/StartEndPoint.h"

namespace game::test {

/// Stands in for the door's interactable and door-handling components.
class FakeDoorPart : public engine::Component {};
class FakeDoorInteractable : public FakeDoorPart {};
class FakeDoorHandling : public FakeDoorPart {};

/// Registers the fakes as the door binding for the test's lifetime.
struct FakeDoorBinding {
    FakeDoorBinding() {
        DoorInteractionBinding::Register(
            [](engine::GameObject& door) -> engine::Component* {
                auto* c = door.GetComponent<FakeDoorInteractable>();
                return c != nullptr ? c : door.AddComponent<FakeDoorInteractable>();
            },
            [](engine::GameObject& door) -> engine::Component* {
                auto* c = door.GetComponent<FakeDoorHandling>();
                return c != nullptr ? c : door.AddComponent<FakeDoorHandling>();
            });
    }
    ~FakeDoorBinding() { DoorInteractionBinding::Clear(); }
};

/// An inactive player object the hub hands out as the player's transform.
struct TestPlayer {
    engine::GameObject* object = nullptr;
    engine::Transform* Provide() { return &object->transform(); }

    TestPlayer() {
        object = engine::GameObject::Create("Player");
        object->SetActive(false);
        GameEvents::OnPlayerTransform.Register(
            engine::Delegate<engine::Transform*()>::From<&TestPlayer::Provide>(this));
    }
    ~TestPlayer() {
        GameEvents::OnPlayerTransform.Unregister(
            engine::Delegate<engine::Transform*()>::From<&TestPlayer::Provide>(this));
    }
};

/// One start point of a hand-made level, with the door and cross it refers to.
struct TestStartPoint {
    engine::GameObject* point = nullptr;
    engine::GameObject* door = nullptr;
    engine::GameObject* cross = nullptr;
    engine::Transform* spawn = nullptr;
};

/// A level root (inactive, like every level before it is chosen) with `count` start points.
inline std::vector<TestStartPoint> MakeLevel(LevelData*& data, int count,
                                             const std::string& name = "Level") {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->SetActive(false);
    data = root->AddComponent<LevelData>();
    engine::GameObject* enemies = engine::GameObject::Create("Enimies", &root->transform());
    enemies->SetActive(false);
    data->enimies = enemies;
    std::vector<TestStartPoint> points;
    for (int i = 0; i < count; ++i) {
        TestStartPoint s;
        const std::string n = std::to_string(i);
        s.door = engine::GameObject::Create("Door" + n, &root->transform());
        s.cross = engine::GameObject::Create("Cross" + n, &root->transform());
        s.point = engine::GameObject::Create("StartPoint" + n, &root->transform());
        engine::GameObject* spawn = engine::GameObject::Create("Spawn" + n, &s.point->transform());
        spawn->transform().SetPosition(engine::Vector3(10.0f * (i + 1), 0, 5.0f));
        spawn->transform().SetEulerAngles(engine::Vector3(0, 90.0f * i, 0));
        s.spawn = &spawn->transform();
        auto* sep = s.point->AddComponent<StartEndPoint>();
        sep->door = s.door;
        sep->cross = s.cross;
        sep->playerSpawnPoint = s.spawn;
        data->startPoints.emplace_back(s.point);
        points.push_back(s);
    }
    return points;
}

}  // namespace game::test
