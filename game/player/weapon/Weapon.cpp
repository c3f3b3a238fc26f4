/*
 * Carries out a shot from the OnFire event to the activated bullet. FireBullet starts FireRoutine,
 * which claims priority over the body animation, fades to the shoot state, plays the flash and
 * sends a pooled bullet towards the point GetCrosshairTarget finds. The priority is not given back
 * here: ShootEndHandler does that when the animator leaves its state. Each aim overwrites the
 * shared aimHits_ buffer, so its contents hold only until the next one.
 */
#include "game/player/weapon/Weapon.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/ObjectsPooler.h"

namespace game {

namespace {

constexpr float kTiny = 1e-5f;
constexpr float kShootFade = 0.08f;

}  // namespace

void Weapon::Awake() {
    if (!BulletsPool) BulletsPool = engine::SceneManager::FindObjectOfType<ObjectsPooler>(true);
    // A shot along a crowd hits every body in the line.
    aimHits_.reserve(kAimHitsKept);
}

void Weapon::Start() {
    // An animator that is already set is kept. The search starts at the children, so one on the
    // weapon object itself is not considered.
    if (anim) return;
    for (const engine::Transform* child : transform().children()) {
        if (auto* found = child->gameObject().GetComponentInChildren<engine::Animator>(true)) {
            anim = found;
            return;
        }
    }
}

void Weapon::OnEnable() {
    OnFire.Subscribe(engine::StaticEvent<>::Handler::From<&Weapon::FireBullet>(this));
}

void Weapon::OnDisable() {
    OnFire.Unsubscribe(engine::StaticEvent<>::Handler::From<&Weapon::FireBullet>(this));
}

void Weapon::FireBullet() {
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(FireRoutine());
}

void Weapon::SetAnimationPriority() { InvokeOnShootPriority(true); }

bool Weapon::IsRunAnimationPlaying() const {
    const engine::Animator* animator = anim.Get();
    return animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName("Run");
}

engine::Routine Weapon::FireRoutine() {
    InvokeOnShootPriority(true);
    // Sampled before the cross-fade, which starts taking the animator out of "Run".
    const bool running = IsRunAnimationPlaying();
    if (engine::Animator* animator = anim.Get()) animator->CrossFade("Shoot", kShootFade);
    if (running) co_yield runWait_;

    if (engine::ParticleSystem* flash = MuzzleParticles.Get()) {
        flash->gameObject().SetActive(true);
        flash->Play();
    }
    // Looks again in case no pool was found in Awake.
    if (!BulletsPool) BulletsPool = engine::SceneManager::FindObjectOfType<ObjectsPooler>(true);
    ObjectsPooler* pool = BulletsPool.Get();
    Bullet* bullet = pool != nullptr ? pool->GetBullet() : nullptr;
    // Without a pool or a free bullet the shot ends here, with its animation and flash already
    // started.
    if (bullet == nullptr) co_return;
    bullet->SetBulletDamage(bulletDamage);

    engine::Transform* muzzle = MuzzleTransform.Get();
    const engine::Vector3 from = muzzle != nullptr ? muzzle->position() : transform().position();
    // The ray starts at the camera but the bullet at the muzzle, so the direction is taken from
    // the muzzle to the target point. It is worked out after the run delay and so follows the aim
    // at the moment of release.
    const engine::Vector3 toTarget = GetCrosshairTarget() - from;
    const float distance = toTarget.magnitude();
    const engine::Vector3 direction =
        distance > kTiny ? toTarget / distance : engine::Vector3::zero;
    bullet->transform().SetPosition(from);
    // A target on top of the muzzle gives no direction, so the bullet keeps the rotation it has.
    if (distance > kTiny) {
        bullet->transform().SetRotation(engine::Quaternion::LookRotation(direction));
    }
    // Activated last, so the bullet wakes with its damage, position and rotation already set.
    bullet->gameObject().SetActive(true);
}

engine::Vector3 Weapon::GetCrosshairTarget() {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the aim is straight ahead of the weapon object.
    if (camera == nullptr) return transform().position() + transform().forward() * kAimRange;
    const engine::Ray ray = camera->ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0.0f));
    const engine::LayerMask mask = ~engine::LayerMask::TriggerVolumes();
    engine::Physics::RaycastAll(ray.origin, ray.direction, aimHits_, kAimRange, mask);
    // The first hit outside the player's hierarchy wins, so this relies on the hits being listed
    // from near to far.
    for (const engine::RaycastHit& hit : aimHits_) {
        // The camera sits inside the player's body; the player does not aim at himself.
        if (hit.collider->transform().IsChildOf(transform())) continue;
        return hit.point;
    }
    return ray.origin + ray.direction * kAimRange;
}

}  // namespace game
