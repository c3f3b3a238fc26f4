// The scene's one pool of bullets: the player's and the butlers'. Bullets are switched off to
// go back; a pool that runs dry grows by one, and pools never shrink.
#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Bullet;
class EnemyBullet;

/// Set the templates and amounts before the object is first activated.
class ObjectsPooler : public engine::Component {
public:
    /// Template of the player's bullet (carries a Bullet).
    engine::Handle<engine::GameObject> bulletPrefab;
    /// "Enemy (Butler) Prefab Bullet" (carries an EnemyBullet).
    engine::Handle<engine::GameObject> enemyBulletPrefab;
    int bulletsPoolAmount = 0;
    /// "Enemy (Butler) Prefab Bullet Amount".
    int enemyBulletsPoolAmount = 0;

    std::vector<engine::Handle<Bullet>> bullets;
    std::vector<engine::Handle<EnemyBullet>> enemybullets;

    /// The first player's bullet not in use, or a new one.
    Bullet* GetBullet();
    /// The first butler bullet not in use, or a new one.
    EnemyBullet* GetEnemyBullet();
    /// One more shooter of butler bullets (each butler, when it wakes): the pool grows, while
    /// the level is being built, to `kEnemyBulletsPerShooter` bullets per shooter, so a level of
    /// many butlers draws its shots from the pool instead of copying new bullets mid-fight.
    void AddEnemyShooter();
    static constexpr int kEnemyBulletsPerShooter = 2;

    std::string TypeName() const override { return "ObjectsPooler"; }

protected:
    void Awake() override;

private:
    Bullet* AddBullet();
    EnemyBullet* AddEnemyBullet();

    int enemyShooters_ = 0;
};

}  // namespace game
