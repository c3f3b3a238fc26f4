/*
 * Builds the pool object together with the two inactive templates its bullets are copied from.
 * Both templates start from BulletBody and get their particles from Effect, then take speeds and
 * damage from the settings. The order matters: the pool stays switched off until templates and
 * amounts are in place, because ObjectsPooler fills itself in Awake.
 */
#include "game/combat/ObjectsPoolerSetup.h"

#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/art/Icons.h"
#include "game/combat/EnemyBullet.h"
#include "game/combat/ObjectsPooler.h"
#include "game/combat/Bullet.h"

namespace game::combat {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// The collider takes the radius and the model is scaled to the diameter, 0.16, so what is seen
// matches what hits.
constexpr float kBulletRadius = 0.08f;

// A small glowing ball on a body that flies without gravity; rays pass through it.
GameObject* BulletBody(const char* name, const char* tag, const Color& color,
                       engine::Transform& parent) {
    GameObject* go = GameObject::Create(name, &parent);
    // Off before any component is added, so the template itself never starts a shot. The flag is
    // its own, so it stays off when the pool is switched on.
    go->SetActive(false);
    go->tag = tag;
    go->SetLayer(engine::Layers::IgnoreRaycast);
    go->AddComponent<engine::SphereCollider>(Vector3::zero, kBulletRadius);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    // With mass 1 the butler bullet's impulse equals its speed.
    body->SetMass(1.0f);
    // A bullet at 18 units per second covers 0.36 units in a 0.02 s step, more than its own width,
    // and could skip a thin wall if only its end positions were tested.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    GameObject* model = GameObject::Create("Model", &go->transform());
    model->SetLayer(engine::Layers::IgnoreRaycast);
    model->transform().SetLocalScale(Vector3::one * (kBulletRadius * 2.0f));
    auto* renderer = model->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, color);
    renderer->material.emissionColor = color;
    return go;
}

// Makes one of two effects. Looping gives a stream, 60 particles a second living 0.15 s, so about
// 9 at a time; otherwise a single burst of 12 flies apart for 0.3 s.
engine::ParticleSystem* Effect(const char* name, engine::Transform& parent, const Color& color,
                               bool loop) {
    GameObject* go = GameObject::Create(name, &parent);
    auto* effect = go->AddComponent<engine::ParticleSystem>();
    // The trail starts by being switched on, while a burst waits for the Play call made on a hit.
    effect->main.playOnAwake = loop;
    effect->main.sprite = art::GetIcon(art::Icon::Disc);
    effect->main.loop = loop;
    effect->main.duration = 0.3f;
    effect->main.startLifetime = loop ? 0.15f : 0.3f;
    effect->main.startSpeed = loop ? 0.2f : 2.5f;
    effect->main.startSize = 0.06f;
    effect->main.startColor = color;
    // Particles already out stay where they were emitted, which draws the trail behind a moving
    // bullet.
    effect->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    effect->emission.rateOverTime = loop ? 60.0f : 0.0f;
    if (!loop) effect->emission.bursts.push_back({0.0f, 12});
    effect->shape.kind = engine::ParticleSystem::ShapeModule::Kind::Sphere;
    return effect;
}

// The damage is not set here and keeps its default of 0, so it has to come through
// SetBulletDamage.
GameObject* PlayerBulletTemplate(engine::Transform& parent, const ObjectsPoolerSettings& s) {
    const Color color(1.0f, 0.85f, 0.2f);
    GameObject* go = BulletBody("PlayerBullet", Bullet::Tag, color, parent);
    auto* bullet = go->AddComponent<Bullet>();
    bullet->speed = s.bulletSpeed;
    bullet->lifeTime = s.bulletLifeTime;
    engine::ParticleSystem* trail = Effect("Trail", go->transform(), color, true);
    engine::ParticleSystem* hit = Effect("Hit", go->transform(), Color(1.0f, 0.6f, 0.1f), false);
    // Bullet switches both on when needed, and reads the hit effect's active flag to tell when the
    // impact is over.
    trail->gameObject().SetActive(false);
    hit->gameObject().SetActive(false);
    // The order is fixed: Bullet takes index 0 as the trail and 1 as the hit.
    bullet->particles = {&trail->gameObject(), &hit->gameObject()};
    return go;
}

GameObject* EnemyBulletTemplate(engine::Transform& parent, const ObjectsPoolerSettings& s) {
    GameObject* go = BulletBody("EnemyBullet", EnemyBullet::Tag, Color(1.0f, 0.15f, 0.1f), parent);
    auto* bullet = go->AddComponent<EnemyBullet>();
    bullet->bulletSpeed = s.enemyBulletSpeed;
    bullet->damage = s.enemyBulletDamage;
    // Left active, unlike the player's effects: EnemyBullet only plays and stops it and never
    // switches it on.
    bullet->hitParticleSystem = Effect("HitParticle", go->transform(), Color(1.0f, 0.3f, 0.1f), false);
    return go;
}

}  // namespace

GameObject* BuildObjectsPooler(engine::Transform* parent, const ObjectsPoolerSettings& settings) {
    GameObject* go = GameObject::Create("ObjectsPooler", parent);
    // On an active object Awake could run as soon as the pooler is added, with both amounts still
    // 0, and the pool would start empty.
    go->SetActive(false);
    GameObject* templates = GameObject::Create("Templates", &go->transform());
    auto* pooler = go->AddComponent<ObjectsPooler>();
    pooler->bulletPrefab = PlayerBulletTemplate(templates->transform(), settings);
    pooler->enemyBulletPrefab = EnemyBulletTemplate(templates->transform(), settings);
    pooler->bulletsPoolAmount = settings.bulletsPoolAmount;
    pooler->enemyBulletsPoolAmount = settings.enemyBulletsPoolAmount;
    // Wakes the pooler, which now copies finished templates.
    go->SetActive(true);
    return go;
}

}  // namespace game::combat
