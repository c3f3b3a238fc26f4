// Builds the scene's bullet pool with the two bullet templates made in code: the player's
// bullet and the butler's "ButlerBullet".
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::combat {

/// Pool sizes and bullet settings, the editor values of the shipped scene.
struct ObjectsPoolerSettings {
    int bulletsPoolAmount = 6;
    int enemyBulletsPoolAmount = 6;
    float bulletSpeed = 18.0f;
    float bulletLifeTime = 3.0f;
    float enemyBulletSpeed = 20.0f;
    float enemyBulletDamage = 10.0f;
};

/// An active "ObjectsPooler" object under `parent` (the scene root when null), its templates
/// inactive beneath it. Build it before any enemy or weapon is created: they look it up then.
engine::GameObject* BuildObjectsPooler(engine::Transform* parent = nullptr,
                                       const ObjectsPoolerSettings& settings = {});

}  // namespace game::combat
