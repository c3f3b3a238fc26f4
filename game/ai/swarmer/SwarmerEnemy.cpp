// The swarmer's dispatch: every request first cancels the pending give-up of a chase.
#include "game/ai/swarmer/SwarmerEnemy.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/objects/GameObject.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/states/PatrolState.h"
#include "game/ai/swarmer/SwarmerAttackState.h"
#include "game/ai/swarmer/SwarmerBulletDetectedState.h"
#include "game/ai/swarmer/SwarmerPickUpState.h"
#include "game/ai/swarmer/SwarmerStunState.h"
#include "game/persistence/PreferenceHandler.h"

namespace game {

namespace {

// Scales the tuning walk speed for the stunned run: a walk speed of 2 becomes 3.2.
constexpr float kStunRunFactor = 1.6f;

}  // namespace

// Both are defined here because the header only forward declares the state types, and unique_ptr
// needs the complete type to delete them.
SwarmerEnemy::SwarmerEnemy() = default;
SwarmerEnemy::~SwarmerEnemy() = default;

void SwarmerEnemy::Awake() {
    Enemy::Awake();
    const EnemyCharacteristics& c = Characteristics();
    swarmerAttack = std::make_unique<SwarmerAttackState>(anim.Get(), PlayerTransform(),
                                                         c.attackCooldown, this);
    // The state copies the points, so later changes to the enemy's own list do not reach it.
    swarmerPickUp = std::make_unique<SwarmerPickUpState>(anim.Get(), agent.Get(), points,
                                                         c.walkSpeed, this, itemPoint.Get());
    swarmerBulletDetectedState =
        std::make_unique<SwarmerBulletDetectedState>(anim.Get(), c.bulletDetectedDelay, this);
    swarmerStunState = std::make_unique<SwarmerStunState>(
        anim.Get(), agent.Get(), points, c.walkSpeed * kStunRunFactor, this,
        c.patrolStateAnimClipName);
}

void SwarmerEnemy::OnEnable() {
    Enemy::OnEnable();
    // PlayHideParticle leaves the effect without a parent, so it is passed to SetParticlePos again
    // on each enabling.
    if (engine::ParticleSystem* pop = hideParticle.Get()) SetParticlePos(&pop->transform());
}

void SwarmerEnemy::SetState(States states) {
    // A timer left from an earlier chase could otherwise fire during the escape run and request a
    // patrol, which would end that run early.
    CancelInvoke(DeActiveChaseStateCall);
    const EnemyCharacteristics& c = Characteristics();
    switch (states) {
        case States::Chase:
            // A repeated chase request draws a new delay, so the give-up counts from the latest
            // request.
            Invoke(DeActiveChaseStateCall,
                   engine::Random::Range(chaseStateTime.x, chaseStateTime.y),
                   [this] { DeActiveChaseState(); });
            Enemy::SetState(states);
            return;
        case States::Search:
            // The swarmer does not look around on the spot; losing its target sends it straight
            // back to patrol.
            ChangeState(patrolState.get());
            return;
        case States::Attack:
            PlaySFX(c.attackSound);
            ChangeState(swarmerAttack.get());
            return;
        case States::Hit:
            // The push direction depends on hitClipName, so SetHitClip has to run for this hit
            // before the request.
            Knockback();
            Enemy::SetState(states);
            return;
        case States::Stun:
            ChangeState(swarmerStunState.get());
            return;
        case States::ItemPicked:
            ChangeState(swarmerPickUp.get());
            return;
        case States::BulletDetected:
            PlaySFX(c.hitSound);
            ChangeState(swarmerBulletDetectedState.get());
            return;
        default:
            Enemy::SetState(states);
            return;
    }
}

// Touched by the hand from the front ("FrontHit") it is pushed back, away from the player;
// otherwise forwards.
void SwarmerEnemy::Knockback() {
    // Facing +z with the default force of 250, a front hit shoves by (0, 0, -250) and any other by
    // (0, 0, 250).
    const engine::Vector3 push = transform().forward() * hitForce;
    Shove(hitClipName == "FrontHit" ? -push : push);
}

void SwarmerEnemy::DeActiveChaseState() { SetState(States::Patrol); }

void SwarmerEnemy::UpdateItem(PickAndDropItem* item) { swarmerPickUp->SetItem(item); }

void SwarmerEnemy::OnSirenHeard(engine::Transform* pos, engine::GameObject* enemy) {
    // The swarmer ignores its own siren. A fleeing one must not be diverted either, since leaving
    // the pick-up state drops the item and switches the swarmer off.
    if (enemy == &gameObject() || IsInState<SwarmerPickUpState>()) return;
    StartChasing(pos);
}

void SwarmerEnemy::EnemyBulletDetected() { SetState(States::BulletDetected); }

void SwarmerEnemy::SetHitClip(const std::string& clipName) { hitClipName = clipName; }

void SwarmerEnemy::PlayHitParticle() { Enemy::PlayHitParticle(); }

void SwarmerEnemy::PlayHideParticle() {
    engine::ParticleSystem* pop = hideParticle.Get();
    if (pop == nullptr) return;
    if (auto* source = pop->gameObject().GetComponent<engine::AudioSource>()) {
        // Read at each pop, so a changed sound setting takes effect the next time.
        source->SetVolume(PreferenceHandler::SoundVolume());
        source->Play();
    }
    // Detached with its world position kept: the pick-up state deactivates the swarmer right
    // afterwards, and a child effect would go inactive with it.
    pop->transform().SetParent(nullptr, true);
    pop->Play();
}

}  // namespace game
