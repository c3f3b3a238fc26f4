// The fill bar that shows the health of the IHealth above it (normally an enemy); refreshed
// when that enemy is hit or dies.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class Enemy;
class IHealth;

/// Place it directly under the object whose health it shows.
class HealthBar : public engine::Component {
public:
    /// "Drag the 'Fill' Image (type=Filled) here".
    engine::Handle<engine::Image> fillImage;
    /// The component implementing IHealth, found at start.
    engine::Handle<engine::Component> healthComponent;
    /// Health taken as full.
    float maxHealth = 0.0f;

    /// Fill amount := health / maxHealth, clamped to 0…1.
    void UpdateFill();
    void OnEnemyHit(engine::GameObject* enemyGO);
    void OnEnemyHit(engine::GameObject* enemyGO, Enemy* enemy);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    IHealth* Target() const;
    void Subscribe(bool bind);
};

}  // namespace game
