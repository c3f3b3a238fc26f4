// The thief. It patrols, hears and sees like every enemy but gives up a chase after a random
// time; reaching the player it takes the first item out of his bag and runs to the patrol
// point farthest from him, where it vanishes and the item drops, cheaper. It shies from
// butler bullets, is knocked back by hits and runs off at speed when stunned.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/objects/Object.h"
#include "game/ai/Enemy.h"
#include "game/core/IDetectedBullet.h"

namespace game {

class SwarmerAttackState;
class SwarmerBulletDetectedState;
class SwarmerPickUpState;
class SwarmerStunState;

/// Fill the editor fields before the object is first activated.
class SwarmerEnemy : public Enemy, public IDetectedBullet {
public:
    SwarmerEnemy();
    ~SwarmerEnemy() override;

    // --- editor fields ----------------------------------------------------------------------
    /// "Transform point where swarmer hold the item".
    engine::Handle<engine::Transform> itemPoint;
    /// "Pop Particle: It will appear when swarmer disable after pickup state".
    engine::Handle<engine::ParticleSystem> hideParticle;
    /// "Chase state time": the chase is given up after a time drawn from [x, y].
    engine::Vector2 chaseStateTime{4.0f, 7.0f};
    /// "How much force when hit": knock-back impulse.
    float hitForce = 250.0f;

    // --- runtime ----------------------------------------------------------------------------
    std::unique_ptr<SwarmerAttackState> swarmerAttack;
    std::unique_ptr<SwarmerPickUpState> swarmerPickUp;
    std::unique_ptr<SwarmerBulletDetectedState> swarmerBulletDetectedState;
    std::unique_ptr<SwarmerStunState> swarmerStunState;

    static constexpr const char* DeActiveChaseStateCall = "DeActiveChaseState";

    void SetState(States states) override;
    void DeActiveChaseState();
    void UpdateItem(PickAndDropItem* item) override;
    void OnSirenHeard(engine::Transform* pos, engine::GameObject* enemy) override;
    void EnemyBulletDetected() override;
    void SetHitClip(const std::string& clipName) override;
    void PlayHideParticle() override;
    void PlayHitParticle() override;

    std::string TypeName() const override { return "SwarmerEnemy"; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Knockback();
};

}  // namespace game
