// The player's bullet: flies straight along its facing each physics step, passes through the
// player, hurts the first enemy it hits once, shows its trail and impact, and goes back to the
// pool after a hit or after its lifetime.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class Bullet : public engine::Component {
public:
    /// Tag of the player's bullets: enemies hear shots by it.
    static constexpr const char* Tag = "Bullet";
    static constexpr const char* ResetBulletCall = "ResetBullet";

    // "Movement"
    /// Units per second.
    float speed = 18.0f;
    engine::Handle<engine::Rigidbody> rb;
    // "Life Settings"
    /// Seconds after which a bullet that hit nothing goes back to the pool.
    float lifeTime = 3.0f;
    // "Damage"
    int damageToEnemy = 0;
    // "Particles": 0 the trail (also the muzzle effect), 1 the hit effect.
    std::vector<engine::Handle<engine::GameObject>> particles;

    int BulletDamage() const { return damageToEnemy; }
    void SetBulletDamage(int value) { damageToEnemy = value; }

    /// Turns the bullet to fly along `direction`.
    void SetDirection(const engine::Vector3& direction);
    void ResetBullet();
    void PlayMuzzle();
    void EnableTrail();
    void ParticlesHit();
    void ResetParticles();

    void OnCollisionEnter(const engine::Collision& collision) override;
    std::string TypeName() const override { return "Bullet"; }

protected:
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::GameObject* Particle(std::size_t index) const;
};

}  // namespace game
