// A butler's bullet: launched along its butler's shot direction when switched on, it hurts
// the player when it hits him, shows its impact on whatever it hits and goes back to the pool.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class IEnemyShooter;

class EnemyBullet : public engine::Component {
public:
    /// Tag on every butler bullet; the swarmer's bullet sensor looks for it.
    static constexpr const char* Tag = "ButlerBullet";
    /// The only thing a butler bullet hurts: the object tagged so (the player).
    static constexpr const char* TargetTag = "Player";

    /// "What is the speed of bullet to move?"
    float bulletSpeed = 20.0f;
    /// "Amount of damage to player".
    float damage = 10.0f;
    /// "Gun Fire Hit Particle System": moved beside the bullet at creation so it stays put
    /// when the bullet goes off.
    engine::Handle<engine::ParticleSystem> hitParticleSystem;
    engine::Handle<engine::Rigidbody> rb;
    /// Whose shot direction launches the bullet (a component that is an IEnemyShooter): the
    /// butler firing it, else the first shooter in the scene at creation.
    engine::Handle<engine::Component> butlerEnemy;
    IEnemyShooter* Shooter() const;

    void OnCollisionEnter(const engine::Collision& collision) override;
    std::string TypeName() const override { return "EnemyBullet"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ResetBullet();
};

}  // namespace game
