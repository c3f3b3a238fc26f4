// The hearing trigger's component: noisy things that enter the volume (the walking player,
// noisy objects, shots, other enemies) are polled until they come within their radius; the
// enemy then goes on alert and chases them. Kinds change the reaction by overriding it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Int;
}

namespace game {

class Enemy;
class MovementController;

/// Fill the fields before the object is first activated: creation builds the waits from the
/// two times. One routine runs per heard source; all of them stop when the enemy object is
/// deactivated.
class EnemyHearing : public engine::Component {
public:
    // --- editor fields ----------------------------------------------------------------------
    /// "Polling": seconds between checks of a source that is not heard yet.
    float checkInterval = 1.0f;
    /// "Alert Before Chase": seconds between going on alert and starting the chase.
    float alertDuration = 0.65f;
    /// Percentage applied to the player-hearing radius (100: unchanged). Absent counts as 100.
    std::shared_ptr<BaseArchitecture::Variables::Int> hearingPowerUp;

    // --- runtime ----------------------------------------------------------------------------
    /// The enemy on this object or an ancestor, found at creation.
    engine::Handle<Enemy> enemy;
    /// The most recently started hearing routine; may be empty or already finished.
    engine::Coroutine hearingRoutine;
    engine::WaitForSeconds waitcheckInterval{1.0f};
    engine::WaitForSeconds waitalertDuration{0.65f};
    /// The player's movement controller, taken from the enemy's player at start when not set.
    engine::Handle<MovementController> playerMotion;

    /// True for the tags hearing reacts to: "Player", "Object", "Bullet" and "Ai".
    static bool IsHeardTag(std::string_view tag);
    /// The hearing radius for `tag` of hearing component `sh`, in world units; the largest
    /// finite float for a tag that is not heard. Never negative.
    static float GetThreshold(std::string_view tag, const EnemyHearing& sh);

    /// Polls `target` every `checkInterval` (the first check at once) until it is within its
    /// radius, then runs OnHeardTarget to its end. Ends early when the enemy already chases.
    engine::Routine Heard(engine::Handle<engine::Transform> target, std::string tag);
    /// What a heard noise makes the enemy do: alert, then after `alertDuration` chase
    /// `target` unless the enemy has been hit meanwhile.
    virtual engine::Routine OnHeardTarget(engine::Handle<engine::Transform> target,
                                          std::string tag);
    /// Called when a heard collider enters, before its routine starts; nothing here.
    virtual void CheckDistance(engine::Collider& other);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::string TypeName() const override { return "EnemyHearing"; }

protected:
    void Awake() override;
    void Start() override;

    Enemy* ResolveEnemy();
    /// The player's transform: the enemy's player, else the one the event hub provides.
    engine::Transform* PlayerTransform();
};

}  // namespace game
