// The component on every enemy: health and death, the tuning asset, the common state objects,
// the dispatch of state requests with their sounds, sight of the player, the siren relay
// between enemies and the reaction to the end of the level. Enemy kinds derive from it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/events/StaticEvent.h"
#include "engine/math/Vector3.h"
#include "game/core/IDetectedPlayer.h"
#include "game/core/IHealth.h"
#include "game/ai/StateMachine.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Bool;
}

namespace game {

class AlertState;
class AttackState;
class ChaseState;
class DieState;
class EnemyCharacteristics;
class HitState;
class HuntState;
class IdleState;
class LastKnownPosState;
class PatrolState;
class PickAndDropItem;
class SearchState;
class StunState;
class WayPoints;

/// Fill the editor fields before the object is first activated: creation (Awake) reads them.
/// Adding an Enemy to an object without an animator, navigation agent or physics body adds
/// them at creation. Not copyable: its states point back at it.
class Enemy : public StateMachine, public IHealth, public IDetectedPlayer {
public:
    Enemy();
    ~Enemy() override;
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // --- editor fields ----------------------------------------------------------------------
    /// "Total health of enemy".
    float _health = 100.0f;
    /// `_health` as it was at creation; restored when the enemy is disabled.
    float maxHealth = 0.0f;
    std::shared_ptr<EnemyCharacteristics> enemyCharacteristics;
    /// "Drag & drop Transforms to define patrol points (world positions)." Absent (not merely
    /// empty) means the scene's waypoint set.
    std::optional<std::vector<engine::Handle<engine::Transform>>> patrolPointTransforms;
    /// True once the level's loot target is met.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsLevelTargetMeet;
    /// "Wait for detection if player enter the radius": seconds between sight tests.
    float checkIntervalWait = 0.5f;
    /// Layers the sight ray can hit: the player and whatever may block the view.
    engine::LayerMask playerLayer;
    /// The detection trigger volume; off while the enemy is dead.
    engine::Handle<engine::Collider> detectionTrigger;
    /// The capsule collider on the enemy's object, found at creation.
    engine::Handle<engine::Collider> mainCollider;
    engine::Handle<engine::AudioSource> audioSource;
    engine::Handle<engine::ParticleSystem> hitParticle;
    /// The "soul" effect played when the enemy disappears.
    engine::Handle<engine::ParticleSystem> diedParticle;
    /// Where `diedParticle` is re-attached on every enable.
    engine::Handle<engine::Transform> ParticleTransform;
    EnemyType enemyType = EnemyType::ButlerEnemy;

    // --- runtime ----------------------------------------------------------------------------
    std::unique_ptr<IdleState> idleState;
    std::unique_ptr<PatrolState> patrolState;
    std::unique_ptr<ChaseState> chaseState;
    std::unique_ptr<HitState> hitState;
    std::unique_ptr<HuntState> huntState;
    std::unique_ptr<SearchState> searchState;
    std::unique_ptr<LastKnownPosState> lastKnownPosState;
    std::unique_ptr<AttackState> attackState;
    std::unique_ptr<DieState> dieState;
    std::unique_ptr<StunState> stuntState;
    std::unique_ptr<AlertState> alertState;
    /// Built by scouts only.
    std::unique_ptr<IState> sirenState;
    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> playerGO;
    bool isLevelEnd = false;
    /// Patrol and hunt points, read once at creation.
    std::vector<engine::Vector3> points;
    /// The sight-detection routine while it runs.
    engine::Coroutine detectionCorotine;
    engine::WaitForSeconds CheckIntervalWait{0.5f};
    engine::WaitForSeconds alertWait{0.75f};
    /// Animator state of the next hit reaction.
    std::string hitClipName = "Hit";
    engine::Handle<WayPoints> wayPoints;
    engine::Handle<engine::Rigidbody> rb;

    /// (source transform, source enemy): a siren sounded; every enabled enemy hears it.
    static inline engine::StaticEvent<engine::Transform*, engine::GameObject*> sirenAlert;

    // --- IHealth ----------------------------------------------------------------------------
    float Health() const override { return _health; }
    void SetHealth(float value) override { _health = value; }
    /// Hit reaction, or death once health reaches 0. A damage of 0 still reacts.
    void TakeDamage(float damageAmount) override;

    // --- perception -------------------------------------------------------------------------
    void TriggerExited(engine::Collider& other) override;
    void PlayerSpoted(engine::Collider& player) override;
    /// One ray from `origin` towards the target (raised 0.5 when it is the player), at most the
    /// vision length, against `playerLayer`: true when the first thing hit is tagged "Player"
    /// or "Ai".
    virtual bool CanSeePlayer(engine::Transform* playerTransform, const engine::Vector3& origin);
    /// Whether the detection trigger is ignored now.
    bool SkipDetection() const;

    // --- states -----------------------------------------------------------------------------
    /// The state dispatch: the state's sound, then the change.
    virtual void SetState(States states);
    /// Points chase and search at `playerTransform` (any target) and requests a chase.
    virtual void StartChasing(engine::Transform* playerTransform);
    virtual void OnSirenHeard(engine::Transform* pos, engine::GameObject* enemy);
    static void RaiseSirenAlert(engine::Transform* sourcePos, engine::GameObject* sourceEnemy);
    void UpdateLastPosState(const engine::Vector3& lastKnownPos, engine::Transform* target);

    // --- effects ----------------------------------------------------------------------------
    /// Cuts the state sound playing and plays `clip`; nothing for no clip.
    void PlaySFX(const std::shared_ptr<const engine::AudioClip>& clip);
    virtual void PlayHitParticle();
    virtual void StopHitParticle();
    /// The "Soul" sound and the detached death effect.
    void PlaySoulParticles();
    void SetParticlePos(engine::Transform* particle);

    // --- hooks for the kinds (nothing here) -------------------------------------------------
    virtual void UpdateItem(PickAndDropItem* item);
    virtual void SetHitClip(const std::string& clipName);
    virtual void PlayHideParticle();
    virtual void SetFaceRotation();

    bool IsLevelEnd() const { return isLevelEnd; }
    void SetIsLevelEnd(bool value) { isLevelEnd = value; }

    /// Living (true: layer "Enemy", detection on) or dead (false: layer "Default", detection
    /// off) configuration. The main collider is switched off in both; disabling restores it.
    void UpdateDieStatus(bool status);
    void ToggleTriggers(bool status);
    void RegisterEvents(bool bind);
    /// Win or lose: goes idle and stops looking for the player for good.
    void LevelEnd();

    /// The tuning in force: the asset, or the defaults when none was given.
    const EnemyCharacteristics& Characteristics() const;

    /// Pushes the enemy by `impulse` (a shot's recoil, a hit's knock-back): for a second its body
    /// may slide but not turn and its agent lets go of it, then both hold again. A kinematic
    /// body, which ignores impulses, slides along the navigation mesh as the impulse would send
    /// it until friction stops it, and never past the mesh's edge (into a wall). A new shove
    /// replaces one still running.
    void Shove(const engine::Vector3& impulse);
    /// Deceleration of a shoved kinematic body, m/s² (friction of about 0.6 on the floor).
    static constexpr float kShoveFriction = 6.0f;
    /// How long a shove keeps the agent off the body.
    static constexpr float kShoveTime = 1.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void CreatePointsList();
    void InitilizeStates();
    /// The detection routine for the collider that entered the detection trigger.
    engine::Routine SpotPlayer(engine::Handle<engine::Collider> other);
    engine::Transform* PlayerTransform() const;

private:
    engine::Routine ShoveRoutine(engine::Vector3 impulse);
    /// Moves `distance` along `direction` over the mesh; false (and no move) past its edge.
    bool SlideAlongMesh(const engine::Vector3& direction, float distance);

    engine::Coroutine shoveRoutine_;
    engine::WaitForSeconds shoveWait_{kShoveTime};
};

}  // namespace game
