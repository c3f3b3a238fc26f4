/*
 * Turns the player's first entry into one flag on the manager, then schedules the object's
 * removal, manager or not.
 */
#include "game/tutorial/TutorialTrigger.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    if (entered_ || !other.CompareTag("Player")) return;
    // Blocks re-entry during the delay before Destroy takes effect.
    entered_ = true;
    if (TutorialManager* manager = Manager.Get()) {
        if (IsOven) {
            manager->IsOvenTrigger = true;
        } else {
            manager->IsCabinetTrigger = true;
        }
    }
    engine::Object::Destroy(&gameObject(), TutorialManager::kTriggerLifetime);
}

}  // namespace game
