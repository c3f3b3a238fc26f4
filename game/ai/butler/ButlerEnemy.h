// The shooting enemy. It is blind except between hearing something (or being hit) and its
// next shot; it turns towards what it heard and fires a pooled bullet whose aim worsens with
// distance, then recoils and is deaf for a random time. A hit earns a perfectly aimed reply.
#pragma once

#include "engine/objects/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/ai/Enemy.h"
#include "game/core/IEnemyShooter.h"

namespace game {

class ButlerAttackState;
class ButlerHearing;
class EnemyBullet;
class ObjectsPooler;

/// Fill the editor fields before the object is first activated.
class ButlerEnemy : public Enemy, public IEnemyShooter {
public:
    ButlerEnemy();
    ~ButlerEnemy() override;

    // --- editor fields ----------------------------------------------------------------------
    /// "Point where bullet should come": muzzle position and orientation.
    engine::Handle<engine::Transform> bulletPoint;
    /// "Noise trigger of butler enemy": its object is switched off while the butler is deaf.
    engine::Handle<engine::Collider> noiseTrigger;
    /// "Attack Cooldown, Number will generate between two values": deaf time after an attack.
    engine::Vector2 attackCooldown{2.0f, 4.0f};
    /// "How much force when fire(rcoil)".
    float rcoilForce = 250.0f;

    // --- runtime ----------------------------------------------------------------------------
    std::unique_ptr<ButlerAttackState> butlerAttackState;
    engine::Handle<ObjectsPooler> objectsPooler;
    /// The bullet readied for the next shot.
    engine::Handle<EnemyBullet> enemyBullet;
    engine::Handle<ButlerHearing> butlerHearing;
    /// True from hearing a target until the next shot; sight works only then.
    bool canHeard = false;
    /// Set by a hit: lets the next attack request through and is cleared by it.
    bool isHit = false;
    /// Direction of the next shot.
    engine::Vector3 shotDir;

    static constexpr const char* EnableHearingCall = "EnableHearing";

    void SetState(States states) override;
    bool CanSeePlayer(engine::Transform* playerTransform, const engine::Vector3& origin) override;
    void SetFaceRotation() override;
    engine::Vector3 ShotDirection() const override { return shotDir; }

    /// Aims the next shot at `transform`, readies a bullet and opens the butler's eyes.
    void SetTargetHearing(engine::Transform* transform);
    /// Fires the readied bullet (the attack animation's "Fire" event), recoils, and goes deaf
    /// and blind.
    void Fire();
    void NoiseHandling(bool status);
    void EnableHearing();
    /// Whether the hearing trigger is on now (it is off while the butler is deaf).
    bool IsHearing() const;

    std::string TypeName() const override { return "ButlerEnemy"; }

protected:
    void Awake() override;
};

}  // namespace game
