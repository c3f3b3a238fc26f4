/*
 * Looks up the nearest listener once, at creation, and passes on each trigger entry by an object
 * that carries the bullet tag.
 */
#include "game/ai/swarmer/SwarmerBulletDetection.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/EnemyBullet.h"
#include "game/core/IDetectedBullet.h"

namespace game {

void SwarmerBulletDetection::Awake() {
    for (engine::Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (auto* found = t->gameObject().GetComponent<IDetectedBullet>()) {
            // The handle stores a component, so the interface is cast across here and back in
            // OnTriggerEnter; a listener that is no component gives null.
            detectedBullet = dynamic_cast<engine::Component*>(found);
            return;
        }
    }
}

void SwarmerBulletDetection::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(EnemyBullet::Tag)) return;
    if (auto* listener = dynamic_cast<IDetectedBullet*>(detectedBullet.Get())) {
        listener->EnemyBulletDetected();
    }
}

}  // namespace game
