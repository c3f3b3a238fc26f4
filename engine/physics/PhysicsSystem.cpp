// Hooks the physics world into the frame loop.
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

// Passes fixed steps on to the physics world if there is one, and on reset destroys that world and
// puts the static Physics settings, which live outside it, back to their defaults.
PhysicsSystem& PhysicsSystem::Instance() {
    static PhysicsSystem system;
    return system;
}

void PhysicsSystem::FixedStep(float fixedDeltaTime) {
    if (auto* world = detail::PhysicsWorld::Existing()) world->Step(fixedDeltaTime);
}

void PhysicsSystem::Reset() {
    detail::PhysicsWorld::Destroy();
    Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
    Physics::queriesHitTriggers = true;
    Physics::SetDebugDraw(nullptr);
}

}  // namespace engine
