/*
 * Carries a butler bullet through its pooled life. Enabling the object clears the old effect and
 * pushes the body along the butler's shotDir; a collision places the effect, deals damage and
 * switches the object off again. The butler must therefore set shotDir before it activates the
 * bullet.
 */
#include "game/ai/butler/EnemyBullet.h"

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/ai/IHealth.h"
#include "game/ai/butler/ButlerEnemy.h"

namespace game {

// A clone starts with handles to the parts of the object it was copied from; remapping points them
// at its own.
void EnemyBullet::OnCloned(const engine::CloneMap& map) {
    hitParticleSystem = map.Remap(hitParticleSystem);
    rb = map.Remap(rb);
}

void EnemyBullet::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (engine::ParticleSystem* effect = hitParticleSystem.Get()) {
        // The effect moves out from under the bullet, because ResetBullet deactivates the bullet
        // and would take a child effect down with it at the moment of impact.
        effect->transform().SetParent(transform().parent(), true);
    }
    if (!butlerEnemy) butlerEnemy = engine::SceneManager::FindObjectOfType<ButlerEnemy>(true);
}

void EnemyBullet::OnEnable() {
    if (engine::ParticleSystem* effect = hitParticleSystem.Get()) {
        effect->Stop();
        effect->Clear();
    }
    engine::Rigidbody* body = rb.Get();
    const ButlerEnemy* butler = butlerEnemy.Get();
    if (body != nullptr && butler != nullptr) {
        body->AddForce(butler->shotDir * bulletSpeed, engine::ForceMode::Impulse);
    }
}

void EnemyBullet::OnCollisionEnter(const engine::Collision& collision) {
    // One hit per shot: a second contact of the same step finds the bullet back in the pool.
    if (!gameObject().activeInHierarchy()) return;
    engine::ParticleSystem* effect = hitParticleSystem.Get();
    // Without a contact point only the effect is skipped; the damage below still lands.
    if (effect != nullptr && collision.contactCount > 0) {
        const engine::ContactPoint& contact = collision.GetContact(0);
        effect->transform().SetPosition(contact.point);
        effect->transform().SetRotation(engine::Quaternion::LookRotation(contact.normal));
        effect->Play();
    }
    if (engine::GameObject* other = collision.gameObject()) {
        if (IHealth* health = other->GetComponent<IHealth>()) health->TakeDamage(damage);
    }
    ResetBullet();
}

void EnemyBullet::ResetBullet() {
    if (engine::Rigidbody* body = rb.Get()) {
        // The launch impulse adds to whatever velocity the body has, so leftover motion would bend
        // and speed up the next shot.
        body->SetVelocity(engine::Vector3::zero);
        body->SetAngularVelocity(engine::Vector3::zero);
    }
    gameObject().SetActive(false);
}

}  // namespace game
