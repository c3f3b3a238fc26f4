#include "game/combat/ObjectsPooler.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/system/Log.h"
#include "game/combat/EnemyBullet.h"
#include "game/combat/Bullet.h"

namespace game {

namespace {

// Templates are inactive, so a copy wakes only when it is first taken from the pool.
template <class T>
T* CloneOf(const engine::Handle<engine::GameObject>& prefab, engine::Transform& parent,
           const char* component) {
    const engine::GameObject* original = prefab.Get();
    if (original == nullptr) return nullptr;
    engine::GameObject* copy = engine::Object::Instantiate(*original, &parent);
    // Its first shot then takes nothing from the heap for its colliders.
    engine::Physics::PrepareInactive(*copy);
    T* found = copy->GetComponent<T>();
    if (found == nullptr) {
        engine::Log::Error("ObjectsPooler: template '{}' has no {}", original->name, component);
    }
    return found;
}

template <class T>
T* FirstIdle(const std::vector<engine::Handle<T>>& pool) {
    for (const engine::Handle<T>& entry : pool) {
        T* item = entry.Get();
        if (item != nullptr && !item->gameObject().activeInHierarchy()) return item;
    }
    return nullptr;
}

}  // namespace

void ObjectsPooler::Awake() {
    for (int i = 0; i < bulletsPoolAmount; ++i) AddBullet();
    for (int i = 0; i < enemyBulletsPoolAmount; ++i) AddEnemyBullet();
}

Bullet* ObjectsPooler::AddBullet() {
    Bullet* bullet = CloneOf<Bullet>(bulletPrefab, transform(), "Bullet");
    if (bullet != nullptr) bullets.emplace_back(bullet);
    return bullet;
}

EnemyBullet* ObjectsPooler::AddEnemyBullet() {
    EnemyBullet* bullet = CloneOf<EnemyBullet>(enemyBulletPrefab, transform(), "EnemyBullet");
    if (bullet == nullptr) return nullptr;
    enemybullets.emplace_back(bullet);
    // Its hit effect comes up beside it when it first wakes, which is mid-fight: the room is
    // made now.
    transform().ReserveChildren(transform().children().size() + enemybullets.size());
    return bullet;
}

void ObjectsPooler::AddEnemyShooter() {
    ++enemyShooters_;
    const std::size_t wanted = static_cast<std::size_t>(enemyShooters_ * kEnemyBulletsPerShooter);
    while (enemybullets.size() < wanted) {
        if (AddEnemyBullet() == nullptr) return;
    }
}

Bullet* ObjectsPooler::GetBullet() {
    if (Bullet* idle = FirstIdle(bullets)) return idle;
    return AddBullet();
}

EnemyBullet* ObjectsPooler::GetEnemyBullet() {
    if (EnemyBullet* idle = FirstIdle(enemybullets)) return idle;
    return AddEnemyBullet();
}

}  // namespace game
