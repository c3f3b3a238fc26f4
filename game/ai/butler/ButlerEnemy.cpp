// The butler's dispatch: stuns become attacks, a hit sets up the perfect reply, and an attack
// is refused while the butler is deaf unless it was just hit.
#include "game/ai/butler/ButlerEnemy.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/objects/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/butler/ButlerAttackState.h"
#include "game/ai/butler/ButlerHearing.h"
#include "game/ai/butler/ButlerShootingHelper.h"
#include "game/combat/EnemyBullet.h"
#include "game/combat/ObjectsPooler.h"
#include "game/persistence/variables/Float.h"

namespace game {

// Defined here, where ButlerAttackState is a complete type: the header only forward-declares it,
// and the unique_ptr member needs the full class to delete it.
ButlerEnemy::ButlerEnemy() = default;
ButlerEnemy::~ButlerEnemy() = default;

// The base runs first; the steps after it read the animator, the player transform and the
// characteristics.
void ButlerEnemy::Awake() {
    Enemy::Awake();
    objectsPooler = engine::SceneManager::FindObjectOfType<ObjectsPooler>(true);
    if (ObjectsPooler* pool = objectsPooler.Get()) {
        pool->AddEnemyShooter();
    } else {
        engine::Log::Warning("ButlerEnemy '{}': no ObjectsPooler in the scene; it cannot shoot", gameObject().name);
    }
    butlerHearing = GetComponentInChildren<ButlerHearing>(true);
    // One state object serves every attack. Its attackCooldown comes from the tuning asset and
    // times the attack, unlike this class's own attackCooldown, which is the range of the deaf
    // time.
    butlerAttackState = std::make_unique<ButlerAttackState>(anim.Get(), PlayerTransform(),
                                                            Characteristics().attackCooldown, this);
    if (engine::Animator* animator = anim.Get()) {
        animator->RegisterEvent("Fire", [this] { Fire(); }, this);
    }
}

// Stun and Attack share one path that bypasses the base class; the other requests end in
// Enemy::SetState, a hit after its preparation.
void ButlerEnemy::SetState(States states) {
    switch (states) {
        case States::Stun:
        case States::Attack: {
            if (!IsHearing() && !isHit) return;  // deaf, and not provoked by a hit
            ChangeState(butlerAttackState.get());
            // Drops the timer of an earlier attack. If that drew 2 s and a provoked attack 1.5 s
            // later draws 4 s, the old call would otherwise restore hearing after only 0.5 s.
            CancelInvoke(EnableHearingCall);
            const float deafTime = engine::Random::Range(attackCooldown.x, attackCooldown.y);
            Invoke(EnableHearingCall, deafTime, [this] { EnableHearing(); });
            // One hit lets one attack through; the next request needs hearing again.
            isHit = false;
            return;
        }
        case States::Hit:
            // Set before the base handles the hit, so an attack requested during that handling
            // already passes the deafness check.
            isHit = true;
            if (ButlerHearing* ears = butlerHearing.Get()) {
                ears->SetButlerAccuracy(1.0f);
                ears->SetButlerProbability(0.0f);
            }
            SetTargetHearing(PlayerTransform());
            Enemy::SetState(states);
            return;
        default:
            Enemy::SetState(states);
            return;
    }
}

// While the butler is blind the base sight test is not run at all.
bool ButlerEnemy::CanSeePlayer(engine::Transform* playerTransform, const engine::Vector3& origin) {
    return canHeard && Enemy::CanSeePlayer(playerTransform, origin);
}

// Needs the attack state built in Awake. Sight stays open from here until Fire closes it.
void ButlerEnemy::SetTargetHearing(engine::Transform* target) {
    butlerAttackState->TargetObj = target;
    if (ObjectsPooler* pool = objectsPooler.Get()) enemyBullet = pool->GetEnemyBullet();
    canHeard = true;
}

// Called on entering the attack. The direction is stored as well as faced, and ShotDirection hands
// it out later. Without ears the shot uses accuracy 1 and probability 0, the same values a hit
// sets.
void ButlerEnemy::SetFaceRotation() {
    float accuracy = 1.0f;
    float probability = 0.0f;
    if (const ButlerHearing* ears = butlerHearing.Get()) {
        accuracy = ears->ButlerAccuracy();
        probability = ears->ButlerProbability();
    }
    shotDir = ButlerShootingHelper::GetShotDirection(
        transform().position(), butlerAttackState->TargetObj.Get(), accuracy, probability);
    // Only the horizontal part turns the body, so it stays upright. A direction with x and z of
    // 0.02 sums to 0.0008 and is skipped, since a nearly vertical shot gives no usable heading.
    if (shotDir.x * shotDir.x + shotDir.z * shotDir.z > 0.001f) {
        transform().SetRotation(
            engine::Quaternion::LookRotation(engine::Vector3(shotDir.x, 0.0f, shotDir.z)));
    }
}

void ButlerEnemy::Fire() {
    Shove(-transform().forward() * rcoilForce);  // the recoil
    EnemyBullet* bullet = enemyBullet.Get();
    // Another butler may have fired the bullet readied here; a shot never reuses a bullet in
    // flight.
    if ((bullet == nullptr || bullet->gameObject().activeSelf()) && objectsPooler) {
        bullet = objectsPooler.Get()->GetEnemyBullet();
        enemyBullet = bullet;
    }
    if (bullet != nullptr) {
        engine::Transform* muzzle = bulletPoint.Get();
        engine::Transform& from = muzzle != nullptr ? *muzzle : transform();
        engine::Transform& shot = bullet->transform();
        // Placement and owner are set before activation, so the bullet does not become active at
        // its old position or with its previous butler.
        shot.SetPositionAndRotation(from.position(), from.rotation());
        // The shot flies along the direction of the butler that fires it.
        bullet->butlerEnemy = this;
        bullet->gameObject().SetActive(true);
    }
    // Runs even when no bullet was found. Hearing returns through the call scheduled in SetState,
    // whose delay counts from the attack request, not from the shot.
    NoiseHandling(false);
    canHeard = false;
}

void ButlerEnemy::NoiseHandling(bool status) {
    if (engine::Collider* trigger = noiseTrigger.Get()) trigger->gameObject().SetActive(status);
}

// Restores hearing only: canHeard stays false until SetTargetHearing is called, so sight does not
// come back with it.
void ButlerEnemy::EnableHearing() {
    NoiseHandling(true);
    CancelInvoke(EnableHearingCall);
}

// Uses the hierarchy state, so a switched-off parent also counts as deaf. So does a missing
// trigger, which leaves a hit as the only way to an attack.
bool ButlerEnemy::IsHearing() const {
    const engine::Collider* trigger = noiseTrigger.Get();
    return trigger != nullptr && trigger->gameObject().activeInHierarchy();
}

}  // namespace game
