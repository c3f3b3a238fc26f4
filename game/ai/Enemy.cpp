// Creation, enable/disable, damage, the state dispatch and sight. The detection routine and the
// states' routines run on this component, so they all stop when the enemy object goes inactive.
#include "game/ai/Enemy.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/objects/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/WayPoints.h"
#include "game/ai/states/AlertState.h"
#include "game/ai/states/AttackState.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/HitReactionState.h"
#include "game/ai/states/HuntState.h"
#include "game/ai/states/IdleState.h"
#include "game/ai/states/LastKnownPosState.h"
#include "game/ai/states/PatrolState.h"
#include "game/ai/states/SearchState.h"
#include "game/ai/states/StunState.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Runs one enemy from creation to death by owning its state objects and switching between them.
// Awake gathers components, patrol points and the player, then builds the states, so it must
// finish before OnEnable enters Idle. Sight starts with PlayerSpoted, whose routine casts rays
// until CanSeePlayer succeeds, then goes through Alert to Chase; a siren goes straight to Chase.
// Damage leads to Hit or Die through the same SetState. OnDisable undoes what death changed, so
// the same object can be enabled again.
constexpr const char* kPlayerTag = "Player";
constexpr const char* kEnemyTag = "Ai";
constexpr float kPlayerAimRaise = 0.5f;
// A shoved body follows the mesh when its next point lies within this of the mesh, across.
constexpr float kShoveOnMeshTolerance = 0.05f;
// How far below or above the feet the mesh is looked for while sliding.
constexpr float kShoveMeshSearch = 0.5f;

// One shared set of defaults that lives as long as the program, so Characteristics() can return a
// reference to it without owning anything.
const EnemyCharacteristics& DefaultCharacteristics() {
    static const EnemyCharacteristics defaults;
    return defaults;
}

}  // namespace

Enemy::Enemy() = default;
// Destroying the states needs their complete classes, which the includes above supply.
Enemy::~Enemy() = default;

// Gives usable values even before Awake has filled in a missing asset, so callers need no null
// check.
const EnemyCharacteristics& Enemy::Characteristics() const {
    return enemyCharacteristics ? *enemyCharacteristics : DefaultCharacteristics();
}

// Looks through the handle on each call, so the result is null when no player was found at
// creation or when its object has since gone.
engine::Transform* Enemy::PlayerTransform() const {
    engine::GameObject* player = playerGO.Get();
    return player != nullptr ? &player->transform() : nullptr;
}

// --- creation ---------------------------------------------------------------------------------

void Enemy::Awake() {
    // The order below matters: components and the player come first, then the patrol points, then
    // the states, because the state constructors take all of these as arguments.
    engine::GameObject& go = gameObject();
    // A set of way points assigned beforehand wins over the search.
    if (!wayPoints) wayPoints = engine::SceneManager::FindObjectOfType<WayPoints>(true);

    // The enemy cannot run without these; an object that lacks one gets it here.
    auto* navAgent = go.GetComponent<engine::NavMeshAgent>();
    if (navAgent == nullptr) navAgent = go.AddComponent<engine::NavMeshAgent>();
    agent = navAgent;
    auto* animator = go.GetComponent<engine::Animator>();
    if (animator == nullptr) animator = go.AddComponent<engine::Animator>();
    anim = animator;
    auto* body = go.GetComponent<engine::Rigidbody>();
    if (body == nullptr) body = go.AddComponent<engine::Rigidbody>();
    rb = body;
    mainCollider = go.GetComponent<engine::CapsuleCollider>();
    if (!audioSource) audioSource = go.GetComponent<engine::AudioSource>();
    if (engine::Transform* player = GameEvents::InvokeOnPlayerTransform()) {
        playerGO = &player->gameObject();
    } else {
        engine::Log::Warning("Enemy '{}': no player transform at creation; it sees no player",
                             go.name);
    }
    if (!enemyCharacteristics) {
        engine::Log::Error("Enemy '{}' has no EnemyCharacteristics; the defaults are used",
                           go.name);
        // Each enemy gets its own defaults object here, so the member is not null after Awake.
        enemyCharacteristics = std::make_shared<EnemyCharacteristics>();
    }

    CreatePointsList();
    InitilizeStates();

    // Both waits are filled once from the settings; a later change to the interval or the alert
    // duration does not reach them.
    CheckIntervalWait.seconds = checkIntervalWait;
    alertWait.seconds = Characteristics().alertDuration;

    // Whatever health the enemy has at creation counts as full, and OnDisable restores it. An
    // enemy created with 50 comes back with 50.
    maxHealth = _health;
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetVolume(PreferenceHandler::SoundVolume());
    }
}

void Enemy::CreatePointsList() {
    // The optional tells "never set" from "set to an empty list": only the first falls back to the
    // shared way points, so an enemy given an empty list keeps no patrol points.
    if (!patrolPointTransforms.has_value()) {
        patrolPointTransforms.emplace();
        if (WayPoints* shared = wayPoints.Get()) *patrolPointTransforms = shared->points;
    }
    points.clear();
    // Positions are copied as they are now, so moving a way point later does not change them.
    // Points whose object is gone are skipped: three handles with one dead give two positions.
    for (const auto& point : *patrolPointTransforms) {
        if (engine::Transform* t = point.Get()) points.push_back(t->position());
    }
}

// Builds every state once; SetState then only switches between these objects. Needs
// CreatePointsList to have run, since the patrol and hunt states receive the points.
void Enemy::InitilizeStates() {
    const EnemyCharacteristics& c = Characteristics();
    engine::Animator* animator = anim.Get();
    engine::NavMeshAgent* navAgent = agent.Get();
    engine::Transform* player = PlayerTransform();
    // Only a starting value, zero without a player; UpdateLastPosState supplies the real position.
    const engine::Vector3 playerPosition =
        player != nullptr ? player->position() : engine::Vector3::zero;

    idleState = std::make_unique<IdleState>(animator, this, c.idleDuration);
    patrolState = std::make_unique<PatrolState>(animator, navAgent, points, c.walkSpeed, this,
                                                c.patrolStateAnimClipName);
    searchState = std::make_unique<SearchState>(animator, navAgent, player, IsLevelTargetMeet, this,
                                                c.searchDuration);
    lastKnownPosState =
        std::make_unique<LastKnownPosState>(animator, navAgent, playerPosition, player, this);
    chaseState = std::make_unique<ChaseState>(animator, navAgent, player, c.runSpeed,
                                              c.chaseStoppingDistance, c.chaseRotationSpeed, this,
                                              c.chaseStateAnimClipName);
    attackState = std::make_unique<AttackState>(animator, player, c.attackCooldown,
                                                c.chaseStoppingDistance, this);
    alertState = std::make_unique<AlertState>(animator, this, c.alertDuration, player);
    dieState = std::make_unique<DieState>(animator, c.dieCooldown, navAgent, this);
    hitState = std::make_unique<HitState>(animator, c.hitCooldown, this);
    huntState = std::make_unique<HuntState>(animator, navAgent, player, c.huntWalkSpeed, points,
                                            IsLevelTargetMeet, this);
    stuntState = std::make_unique<StunState>(animator, c.RelaxCooldown, nullptr, this);
}

// --- enable / disable -------------------------------------------------------------------------

void Enemy::OnEnable() {
    // Subscribes on enabling and unsubscribes on disabling, so an inactive enemy hears neither the
    // level's end nor a siren.
    RegisterEvents(true);
    // A shove cut short by deactivation leaves the agent off, because its routine never reaches
    // the line that turns it back on.
    if (engine::NavMeshAgent* navAgent = agent.Get()) navAgent->SetEnabled(true);
    SetState(States::Idle);
    // PlaySoulParticles detaches this effect at death, so it is hung back on the enemy for its
    // next life.
    if (engine::ParticleSystem* particle = diedParticle.Get()) {
        SetParticlePos(&particle->transform());
    }
}

void Enemy::OnDisable() {
    RegisterEvents(false);
    // Deactivation has ended the detection routine with every other routine of the enemy.
    detectionCorotine = {};
    // The routine ended with the deactivation, so the old handle is dropped lest the next Shove
    // try to stop it.
    shoveRoutine_ = {};
    _health = maxHealth;
    // Puts back the "Enemy" layer and the detection trigger. It also switches the main collider
    // off, so the line that enables the collider has to come after it.
    UpdateDieStatus(true);
    if (engine::Collider* collider = mainCollider.Get()) collider->SetEnabled(true);
}

// Subscribing and unsubscribing build their delegates from the same method and object, which is
// what lets the second find the entry made by the first.
void Enemy::RegisterEvents(bool bind) {
    const auto levelEnd = engine::Delegate<void()>::From<&Enemy::LevelEnd>(this);
    // Through the virtual, so a kind's override is the one that hears the siren.
    const auto siren =
        engine::Delegate<void(engine::Transform*, engine::GameObject*)>::From<&Enemy::OnSirenHeard>(
            this);
    if (bind) {
        GameManager::onLose.Subscribe(levelEnd);
        GameManager::onWin.Subscribe(levelEnd);
        sirenAlert.Subscribe(siren);
    } else {
        GameManager::onLose.Unsubscribe(levelEnd);
        GameManager::onWin.Unsubscribe(levelEnd);
        sirenAlert.Unsubscribe(siren);
    }
}

void Enemy::LevelEnd() {
    // Set before the change to Idle; from then on SkipDetection turns away each new sighting.
    isLevelEnd = true;
    SetState(States::Idle);
}

// --- health -----------------------------------------------------------------------------------

void Enemy::TakeDamage(float damageAmount) {
    // Health that reaches exactly zero counts as death. With 10 health, a hit of 4 leaves 6 and
    // enters Hit, and a following hit of 6 or more enters Die with health held at 0.
    _health -= damageAmount;
    if (_health <= 0.0f) {
        UpdateDieStatus(false);
        _health = 0.0f;
        SetState(States::Die);
        return;
    }
    // Handed over before the change of state, so the name is already in place when the hit state
    // is entered.
    hitState->hitClipName = hitClipName;
    SetState(States::Hit);
}

// True means alive, false means dead. The main collider goes off in both cases; only the layer and
// the detection trigger follow the status.
void Enemy::UpdateDieStatus(bool status) {
    gameObject().SetLayer(engine::LayerMask::NameToLayer(status ? "Enemy" : "Default"));
    if (engine::Collider* collider = mainCollider.Get()) collider->SetEnabled(false);
    ToggleTriggers(status);
}

void Enemy::ToggleTriggers(bool status) {
    if (engine::Collider* trigger = detectionTrigger.Get()) trigger->SetEnabled(status);
}

// --- states -----------------------------------------------------------------------------------

void Enemy::SetState(States states) {
    // The single switch from a state's name to its object. Where a state has a sound, it is
    // started before the change, and a missing clip leaves the previous sound playing.
    const EnemyCharacteristics& c = Characteristics();
    switch (states) {
        case States::Idle:
            PlaySFX(c.idleSound);
            ChangeState(idleState.get());
            break;
        case States::Patrol:
            PlaySFX(c.patrolSound);
            ChangeState(patrolState.get());
            break;
        case States::Chase:
            PlaySFX(c.chaseSound);
            ChangeState(chaseState.get());
            break;
        case States::Search:
            // Search aims at the player again on each entry, replacing the target StartChasing
            // left there, which after a siren may be another object's transform.
            searchState->PlayerTarget = PlayerTransform();
            ChangeState(searchState.get());
            break;
        case States::Attack:
            ChangeState(attackState.get());
            break;
        case States::Hit:
            PlaySFX(c.hitSound);
            ChangeState(hitState.get());
            break;
        case States::Die:
            PlaySFX(c.dieSound);
            ChangeState(dieState.get());
            break;
        case States::Alert:
            PlaySFX(c.alertSound);
            ChangeState(alertState.get());
            break;
        case States::Hunt:
            // Refreshed for the same reason as in Search: the player's object may have gone since
            // the state was built.
            huntState->PlayerTarget = PlayerTransform();
            ChangeState(huntState.get());
            break;
        case States::Stun:
            PlaySFX(c.breathingSound);
            ChangeState(stuntState.get());
            break;
        case States::lastKnownPos:
            // Unlike Search and Hunt, nothing is refreshed here, so call UpdateLastPosState first
            // or the state works from older values.
            ChangeState(lastKnownPosState.get());
            break;
        // These two values are accepted but keep the current state.
        case States::ItemPicked:
        case States::BulletDetected:
            break;
    }
}

// The target may be any transform, not just the player's: a siren passes the position it was
// raised with.
void Enemy::StartChasing(engine::Transform* playerTransform) {
    chaseState->PlayerTarget = playerTransform;
    searchState->PlayerTarget = playerTransform;
    SetState(States::Chase);
}

void Enemy::RaiseSirenAlert(engine::Transform* sourcePos, engine::GameObject* sourceEnemy) {
    sirenAlert.Invoke(sourcePos, sourceEnemy);
}

void Enemy::OnSirenHeard(engine::Transform* pos, engine::GameObject* enemy) {
    // The enemy that raised the siren hears it too and must not react to its own call.
    if (enemy == &gameObject()) return;
    StartChasing(pos);
}

// Only stores the values; the enemy enters the state when SetState is called with lastKnownPos.
void Enemy::UpdateLastPosState(const engine::Vector3& lastKnownPos, engine::Transform* target) {
    lastKnownPosState->LastKnownPos = lastKnownPos;
    lastKnownPosState->PlayerTarget = target;
}

// --- sight ------------------------------------------------------------------------------------

bool Enemy::SkipDetection() const {
    // Lists the states a new sighting must not interrupt. Alert is among them because SpotPlayer
    // is then waiting to start the chase, and a restart would cut that wait off.
    return isLevelEnd || IsInState<ChaseState>() || IsInState<AttackState>() ||
           IsInState<DieState>() || IsInState<AlertState>() || IsInState<HitState>();
}

void Enemy::PlayerSpoted(engine::Collider& player) {
    if (SkipDetection()) return;
    // A fresh contact replaces the running look, so at most one detection routine runs per enemy.
    if (detectionCorotine) StopCoroutine(detectionCorotine);
    detectionCorotine = {};
    detectionCorotine = StartCoroutine(SpotPlayer(engine::Handle<engine::Collider>(player)));
}

void Enemy::TriggerExited(engine::Collider& /*other*/) {
    // Leaving the trigger also ends a look that is already in its alert wait, so no chase follows
    // from it.
    if (detectionCorotine) StopCoroutine(detectionCorotine);
    detectionCorotine = {};
}

// Polls for a clear view at each check interval and ends after one success, so a later look needs
// another PlayerSpoted. The collider is held by handle because it can be destroyed while the
// routine sleeps.
engine::Routine Enemy::SpotPlayer(engine::Handle<engine::Collider> other) {
    while (true) {
        engine::Collider* seen = other.Get();
        if (seen == nullptr) break;  // the collider is gone: nothing left to look for
        // A hit reaction runs its course: the enemy looks again once it is over.
        if (!IsInState<HitReactionState>() &&
            CanSeePlayer(&seen->transform(), transform().position())) {
            SetState(States::Alert);
            co_yield alertWait;
            // A hit taken during the alert wait cancels this chase. The collider is fetched again
            // since it may have gone in the meantime.
            if (!IsInState<HitState>()) {
                if (engine::Collider* target = other.Get()) StartChasing(&target->transform());
            }
            break;
        }
        co_yield CheckIntervalWait;
    }
    // Reached on each way out of the loop, so PlayerSpoted and TriggerExited do not try to stop a
    // routine that has finished.
    detectionCorotine = {};
}

// Casts one ray from the origin towards the target and judges only the first thing it meets on the
// layers in playerLayer.
bool Enemy::CanSeePlayer(engine::Transform* playerTransform, const engine::Vector3& origin) {
    if (playerTransform == nullptr) return false;
    engine::Vector3 aim = playerTransform->position();
    if (playerTransform->gameObject().CompareTag(kPlayerTag)) {
        // The player's aim point is lifted by half a unit: for a player at (0, 0, 4) the ray from
        // the origin heads for (0, 0.5, 4). Other targets are aimed at directly.
        aim += engine::Vector3::up * kPlayerAimRaise;
    }
    const engine::Vector3 toAim = aim - origin;
    const float length = toAim.magnitude();
    // Dividing by a near-zero length would give a useless direction when target and origin
    // coincide, so zero is used instead.
    const engine::Vector3 direction =
        length > engine::Vector3::kEpsilon ? toAim / length : engine::Vector3::zero;

    // The ray has this fixed length whatever the distance to the target, so a target further away
    // than this is not reached.
    const float range = Characteristics().visionRayLength;
    // The ray starts at the enemy's feet, on its own capsule; its own colliders are not
    // what it sees, or a walking enemy (whose body trails its transform until the next
    // physics step) would "see" itself through every wall.
    engine::RaycastHit hit;
    const bool blocked =
        engine::Physics::RaycastSkipping(origin, direction, hit, range, playerLayer, transform());
    engine::Physics::DrawRay(origin, direction * range, engine::Color::red);
    // Here "blocked" means the ray met something; meeting nothing counts as not seeing.
    if (!blocked) return false;
    const engine::GameObject& first = hit.collider->gameObject();
    // Another enemy standing first in the line also counts as a sighting, so a group member does
    // not hide the player from those behind it.
    return first.CompareTag(kPlayerTag) || first.CompareTag(kEnemyTag);
}

// --- effects ----------------------------------------------------------------------------------

void Enemy::PlaySFX(const std::shared_ptr<const engine::AudioClip>& clip) {
    // Without a clip the method returns before Stop, so the current sound goes on.
    if (!clip) return;
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) return;
    source->Stop();
    source->clip = clip;
    source->Play();
}

void Enemy::PlayHitParticle() {
    if (engine::ParticleSystem* particle = hitParticle.Get()) particle->Play();
}

void Enemy::StopHitParticle() {
    if (engine::ParticleSystem* particle = hitParticle.Get()) particle->Stop();
}

void Enemy::PlaySoulParticles() {
    SoundManager::InvokePlaySound("Soul");
    if (engine::ParticleSystem* particle = diedParticle.Get()) {
        // Detached so the effect stays where the enemy was when the enemy object goes off.
        particle->transform().SetParent(nullptr, true);
        particle->Play();
    }
}

void Enemy::SetParticlePos(engine::Transform* particle) {
    if (particle == nullptr) return;
    engine::Transform* anchor = ParticleTransform.Get();
    if (anchor == nullptr) return;
    // The parent is set without keeping the world position, and the zero offset then places the
    // effect exactly on the anchor.
    particle->SetParent(anchor, false);
    particle->SetLocalPosition(engine::Vector3::zero);
}

// --- shove ------------------------------------------------------------------------------------

void Enemy::Shove(const engine::Vector3& impulse) {
    // A new shove replaces the running one, and the new routine takes over restoring the body and
    // agent at its end. An inactive object cannot run routines, so it is not shoved.
    if (shoveRoutine_) StopCoroutine(shoveRoutine_);
    shoveRoutine_ = {};
    if (!gameObject().activeInHierarchy()) return;
    shoveRoutine_ = StartCoroutine(ShoveRoutine(impulse));
}

// Frees the body, moves it by physics or by hand, then hands it back to the agent after kShoveTime
// in either case.
engine::Routine Enemy::ShoveRoutine(engine::Vector3 impulse) {
    using engine::RigidbodyConstraints;
    engine::Rigidbody* body = rb.Get();
    if (body != nullptr) {
        body->SetConstraints(RigidbodyConstraints::None);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    }
    // The agent would otherwise keep steering the enemy along its path against the shove.
    if (engine::NavMeshAgent* navAgent = agent.Get()) navAgent->SetEnabled(false);
    float elapsed = 0.0f;
    if (body != nullptr && !body->isKinematic()) {
        // A non-kinematic body is moved by the physics engine, so the routine only has to wait out
        // the time.
        body->AddForce(impulse, engine::ForceMode::Impulse);
    } else if (body != nullptr) {
        // A kinematic body ignores forces, so its slide is computed here, with the vertical part
        // of the impulse dropped. An impulse of length 6 on a mass of 2 starts at speed 3.
        const engine::Vector3 flat(impulse.x, 0.0f, impulse.z);
        const float length = flat.magnitude();
        float speed = length / body->mass();
        const engine::Vector3 direction =
            length > engine::Vector3::kEpsilon ? flat / length : engine::Vector3::zero;
        while (speed > 0.0f && elapsed < kShoveTime) {
            co_yield nullptr;
            const float dt = engine::Time::deltaTime();
            elapsed += dt;
            // Friction lowers the speed evenly, so the frame's distance uses the mean of its first
            // and last speed. With friction 10, speed 3 and a frame of 0.1, the speed falls to 2
            // and the body moves 0.25.
            const float next = std::max(0.0f, speed - kShoveFriction * dt);
            if (!SlideAlongMesh(direction, (speed + next) * 0.5f * dt)) break;
            speed = next;
        }
    }
    // Waits out what the slide left over, so a body stopped early by an edge is still off its
    // agent for the full time. The last frame can overshoot, hence the floor at zero.
    shoveWait_.seconds = std::max(0.0f, kShoveTime - elapsed);
    co_yield shoveWait_;
    // The body and agent are looked up again because either may have been destroyed during the
    // waits.
    if ((body = rb.Get()) != nullptr) body->SetConstraints(RigidbodyConstraints::FreezeAll);
    if (engine::NavMeshAgent* navAgent = agent.Get()) navAgent->SetEnabled(true);
    shoveRoutine_ = {};
}

// Moves one step only if it ends on the mesh, and returns false without moving otherwise, which
// ends the slide at walls and ledges.
bool Enemy::SlideAlongMesh(const engine::Vector3& direction, float distance) {
    const engine::Vector3 wanted = transform().position() + direction * distance;
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(wanted, hit, kShoveMeshSearch)) return false;
    // Only the sideways gap is measured, so slopes and steps within the search distance are
    // followed. If the wanted point is at x 2.0 and the nearest mesh point at x 1.9, the gap of
    // 0.1 exceeds 0.05 and the step is refused.
    const engine::Vector3 across(hit.position.x - wanted.x, 0.0f, hit.position.z - wanted.z);
    if (across.magnitude() > kShoveOnMeshTolerance) return false;
    transform().SetPosition(hit.position);
    return true;
}

void Enemy::UpdateItem(PickAndDropItem* /*item*/) {}
void Enemy::SetHitClip(const std::string& /*clipName*/) {}
void Enemy::PlayHideParticle() {}
void Enemy::SetFaceRotation() {}

}  // namespace game
