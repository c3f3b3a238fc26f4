/*
 * Fires one pooled butler bullet with a single push and leaves its flight to physics. Awake runs
 * once and sets up the effect and a fallback shooter; OnEnable runs for each shot and reads the
 * shooter's direction at that moment, so shooter and aim must be set before the bullet is switched
 * on. A collision shows the impact, hurts the player if he was hit, and switches the bullet off.
 */
#include "game/combat/EnemyBullet.h"

#include "engine/objects/CloneMap.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/SceneManager.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/core/IHealth.h"
#include "game/core/IEnemyShooter.h"

namespace game {

namespace {

engine::Component* FirstShooterInScene() {
    engine::Component* found = nullptr;
    engine::SceneManager::ForEachLoadedObject([&found](engine::GameObject& go) {
        // The walk goes over all the loaded objects, so once a shooter is found the rest are
        // skipped here.
        if (found != nullptr) return;
        if (auto* shooter = go.GetComponent<IEnemyShooter>()) {
            // A cast across from the interface to the component base, since the handle stores
            // components.
            found = dynamic_cast<engine::Component*>(shooter);
        }
    });
    return found;
}

}  // namespace

// The shooter is not remapped, as it is no part of the bullet being copied.
void EnemyBullet::OnCloned(const engine::CloneMap& map) {
    hitParticleSystem = map.Remap(hitParticleSystem);
    rb = map.Remap(rb);
}

void EnemyBullet::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (engine::ParticleSystem* effect = hitParticleSystem.Get()) {
        // As a sibling the effect outlives the hit: OnCollisionEnter plays it and switches the
        // bullet off in the same call, which would switch off a child too.
        effect->transform().SetParent(transform().parent(), true);
    }
    // A shooter assigned beforehand is kept.
    if (!butlerEnemy) butlerEnemy = FirstShooterInScene();
}

// Null when the handle is empty or its component is no shooter; OnEnable then gives no push.
IEnemyShooter* EnemyBullet::Shooter() const {
    return dynamic_cast<IEnemyShooter*>(butlerEnemy.Get());
}

void EnemyBullet::OnEnable() {
    if (engine::ParticleSystem* effect = hitParticleSystem.Get()) {
        // Clears what is left of the last impact if the bullet is reused quickly.
        effect->Stop();
        effect->Clear();
    }
    engine::Rigidbody* body = rb.Get();
    const IEnemyShooter* shooter = Shooter();
    if (body != nullptr && shooter != nullptr) {
        // An impulse is divided by the mass: with mass 1, speed 20 and a direction of length 1 the
        // bullet leaves at 20 units per second.
        body->AddForce(shooter->ShotDirection() * bulletSpeed, engine::ForceMode::Impulse);
    }
}

void EnemyBullet::OnCollisionEnter(const engine::Collision& collision) {
    // One hit per shot: a second contact of the same step finds the bullet back in the pool.
    if (!gameObject().activeInHierarchy()) return;
    engine::ParticleSystem* effect = hitParticleSystem.Get();
    // Without a contact point there is no place for the effect, but the damage and the return
    // still follow.
    if (effect != nullptr && collision.contactCount > 0) {
        const engine::ContactPoint& contact = collision.GetContact(0);
        effect->transform().SetPosition(contact.point);
        effect->transform().SetRotation(engine::Quaternion::LookRotation(contact.normal));
        effect->Play();
    }
    // Butler shots are meant for the player: another enemy in the line of fire stops the
    // bullet but is not hurt by it.
    engine::GameObject* other = collision.gameObject();
    if (other != nullptr && other->CompareTag(TargetTag)) {
        if (IHealth* health = other->GetComponent<IHealth>()) health->TakeDamage(damage);
    }
    ResetBullet();
}

// An impulse adds to the speed a body already has, so the bullet must go back at rest: 20 left
// over plus 20 would give 40.
void EnemyBullet::ResetBullet() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetVelocity(engine::Vector3::zero);
        body->SetAngularVelocity(engine::Vector3::zero);
    }
    gameObject().SetActive(false);
}

}  // namespace game
