/*
 * Carries one pooled bullet from being switched on to being switched off. OnEnable arms the
 * lifetime timer and shows the trail, FixedUpdate moves the body, OnCollisionEnter deals the
 * damage and arms a shorter timer, and ResetBullet ends the flight from any of these paths. The
 * body's kinematic flag is the shared state: an enemy hit sets it, which stops the flight and
 * rules out a second hit, and ResetBullet clears it for the next shot.
 */
#include "game/combat/Bullet.h"

#include "engine/objects/CloneMap.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/objects/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/core/IHealth.h"

namespace game {

namespace {

// Seconds the hit effect gets to show before ResetParticles switches it off.
constexpr float kHitReturnDelay = 0.1f;
constexpr float kTiny = 1e-5f;

}  // namespace

// A copy's handles must name its own parts, or it would move the trail and body of the bullet it
// was copied from.
void Bullet::OnCloned(const engine::CloneMap& map) {
    for (auto& particle : particles) particle = map.Remap(particle);
    rb = map.Remap(rb);
}

// Null for a missing slot as well as an empty handle, so a bullet without effects still flies and
// hits.
engine::GameObject* Bullet::Particle(std::size_t index) const {
    return index < particles.size() ? particles[index].Get() : nullptr;
}

void Bullet::OnEnable() {
    rb = GetComponent<engine::Rigidbody>();
    // A return call left over from an earlier use would cut this flight short.
    CancelInvoke();
    Invoke(ResetBulletCall, lifeTime, [this] { ResetBullet(); });
    PlayMuzzle();
    EnableTrail();
}

void Bullet::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) return;
    if (body->isKinematic()) {
        // It hit an enemy: it goes back as soon as the hit effect has ended.
        const engine::GameObject* hit = Particle(1);
        if (hit == nullptr || !hit->activeSelf()) ResetBullet();
        return;
    }
    // At speed 18 and a step of 0.02 s the bullet advances 0.36 units.
    body->MovePosition(body->position() +
                       transform().forward() * (speed * engine::Time::fixedDeltaTime()));
    // The trail is detached during flight, so it has to be moved along by hand.
    if (engine::GameObject* trail = Particle(0)) trail->transform().SetPosition(transform().position());
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    // A contact reported after the bullet went back to the pool must not hurt anyone.
    if (other == nullptr || !gameObject().activeInHierarchy()) return;
    // Returns before any effect or timer, so the bullet flies on and its lifetime keeps running.
    if (other->CompareTag("Player")) {
        if (const engine::Collider* own = GetComponent<engine::Collider>()) {
            engine::Physics::IgnoreCollision(*collision.collider, *own);
        }
        return;
    }
    ParticlesHit();
    engine::Rigidbody* body = rb.Get();
    if (other->layer() == engine::Layers::Enemy && body != nullptr && !body->isKinematic()) {
        // Set before the damage, so a further enemy contact fails the check above and the shot
        // hurts once.
        body->SetKinematic(true);
        if (IHealth* health = other->GetComponent<IHealth>()) {
            health->TakeDamage(static_cast<float>(damageToEnemy));
        }
    }
    // Walls lead here as well as enemies. ResetBullet cancels the calls still pending, so the
    // lifetime timer does not fire later.
    Invoke(ResetBulletCall, kHitReturnDelay, [this] { ResetBullet(); });
}

// Needed for each shot, since ResetBullet turns the bullet back to identity. A direction of almost
// no length has no heading and leaves the facing as it is.
void Bullet::SetDirection(const engine::Vector3& direction) {
    const float length = direction.magnitude();
    if (length <= kTiny) return;
    transform().SetRotation(engine::Quaternion::LookRotation(direction / length));
}

// Switching off comes last, once the effects are back under the bullet and the body is dynamic and
// at rest, so the next OnEnable starts clean.
void Bullet::ResetBullet() {
    CancelInvoke();
    ResetParticles();
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetKinematic(false);
        body->SetVelocity(engine::Vector3::zero);
        body->SetAngularVelocity(engine::Vector3::zero);
    }
    transform().SetRotation(engine::Quaternion::identity);
    transform().SetLocalPosition(engine::Vector3::zero);
    gameObject().SetActive(false);
}

void Bullet::PlayMuzzle() {
    engine::GameObject* trail = Particle(0);
    if (trail == nullptr) return;
    // Attaching without keeping the world pose and zeroing the offset puts the trail on the
    // bullet; detaching with the pose kept leaves it there, free of the bullet.
    trail->transform().SetParent(&transform(), false);
    trail->transform().SetLocalPosition(engine::Vector3::zero);
    trail->transform().SetParent(nullptr, true);
    trail->SetActive(true);
}

void Bullet::EnableTrail() {
    engine::GameObject* trail = Particle(0);
    if (trail == nullptr) return;
    trail->transform().SetParent(nullptr, true);
    trail->SetActive(true);
}

void Bullet::ParticlesHit() {
    if (engine::GameObject* trail = Particle(0)) trail->SetActive(false);
    if (engine::GameObject* hit = Particle(1)) {
        hit->SetActive(true);
        if (auto* effect = hit->GetComponent<engine::ParticleSystem>()) effect->Play();
    }
}

void Bullet::ResetParticles() {
    for (std::size_t i = 0; i < particles.size(); ++i) {
        engine::GameObject* particle = particles[i].Get();
        if (particle == nullptr) continue;
        // Takes back the detached trail, so that it travels with its bullet in the pool.
        particle->transform().SetParent(&transform(), false);
        particle->transform().SetLocalPosition(engine::Vector3::zero);
        particle->transform().SetLocalEulerAngles(engine::Vector3(-90.0f, 0.0f, 0.0f));
        particle->SetActive(false);
    }
    // Runs after the loop, because the trail needs a further 90 degrees about Z than the loop
    // gives it.
    if (engine::GameObject* trail = Particle(0)) {
        trail->transform().SetLocalEulerAngles(engine::Vector3(-90.0f, 0.0f, 90.0f));
    }
}

}  // namespace game
