// Small builders shared by the physics tests: static boxes, bodies and a recorder of
// the physics messages an object receives.
#pragma once

#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::test {

// Builds the objects that physics tests place in a world and records what happens to them. MakeBox
// adds a collider but no Rigidbody, so a box is static unless the caller adds a body, while
// MakeBall includes one. A MessageLog is added to the object under test and notes its messages as
// they arrive.
inline GameObject* MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                           bool trigger = false, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->SetLayer(layer);
    // The size is the full extent, centred on the position: height 1 at y = -0.5 puts the top at
    // 0.
    auto* box = go->AddComponent<BoxCollider>(Vector3::zero, size);
    box->isTrigger = trigger;
    return go;
}

inline GameObject* MakeBall(const std::string& name, const Vector3& position, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<SphereCollider>(Vector3::zero, radius);
    go->AddComponent<Rigidbody>();
    return go;
}

/// Records "Enter:other" / "Exit:other" lines for trigger and collision messages.
class MessageLog : public Component {
public:
    // One list for all four kinds, so a test can check their order.
    std::vector<std::string> lines;
    // Copies from enter messages only; exits leave just a line.
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onTriggerEnter;

    void OnTriggerEnter(Collider& other) override {
        lines.push_back("TriggerEnter:" + other.gameObject().name);
        // Runs after the line is recorded; calling an empty std::function would throw.
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        lines.push_back("TriggerExit:" + other.gameObject().name);
    }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("CollisionEnter:" + c.gameObject()->name);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override {
        lines.push_back("CollisionExit:" + c.gameObject()->name);
    }
};

}  // namespace engine::test
