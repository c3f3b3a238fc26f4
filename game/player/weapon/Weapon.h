// The player's gun. The fire button raises OnFire; the weapon answers with the shoot animation
// and a pooled bullet sent from its muzzle towards whatever lies under the screen centre.
// While the shoot animation plays the body's walk and idle cross-fades wait (OnShootPriority).
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/events/StaticEvent.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <vector>

namespace engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class ObjectsPooler;

/// Fill the fields before the object is first activated; `anim` is found at start.
class Weapon : public engine::Component {
public:
    /// Bullet spawn point and aim origin.
    engine::Handle<engine::Transform> MuzzleTransform;
    /// Muzzle flash, played on each shot.
    engine::Handle<engine::ParticleSystem> MuzzleParticles;
    /// Supplies inactive bullets; the scene's pool when not set.
    engine::Handle<ObjectsPooler> BulletsPool;
    /// A quarter of an enemy's health: a scout is disabled by its third hit before a fourth
    /// could kill it.
    int bulletDamage = 25;
    /// The first animator among the weapon object's children (the player's body).
    engine::Handle<engine::Animator> anim;

    /// Raised by the fire button: every enabled weapon shoots.
    static inline engine::StaticEvent<> OnFire;
    /// The shoot animation takes (true) or gives up (false) priority over the body.
    static inline engine::StaticEvent<bool> OnShootPriority;
    static void InvokeOnFire() { OnFire.Invoke(); }
    static void InvokeOnShootPriority(bool isPriority) { OnShootPriority.Invoke(isPriority); }

    /// How far the crosshair ray reaches.
    static constexpr float kAimRange = 100.0f;
    /// A shot that starts while running waits this long for the gun to come up.
    static constexpr float kRunDelay = 0.1f;

    void FireBullet();
    /// The point under the screen centre: the first thing the main camera's centre ray meets
    /// within 100 units (trigger volumes and the player's own body aside), else the point 100
    /// units along it.
    engine::Vector3 GetCrosshairTarget();
    /// For animation events: the shot takes priority over the body.
    void SetAnimationPriority();
    bool IsRunAnimationPlaying() const;

    std::string TypeName() const override { return "Weapon"; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine FireRoutine();
    engine::WaitForSeconds runWait_{kRunDelay};
    static constexpr std::size_t kAimHitsKept = 64;
    std::vector<engine::RaycastHit> aimHits_;  // reused by every aim
};

}  // namespace game
