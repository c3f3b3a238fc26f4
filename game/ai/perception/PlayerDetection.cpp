// Only the player's own collider counts: other enemies and noise volumes pass through the
// detection volume unnoticed.
#include "game/ai/perception/PlayerDetection.h"

#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/IDetectedPlayer.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";

}  // namespace

void PlayerDetection::Awake() {
    detectedPlayer.Reset();
    Resolve();
}

IDetectedPlayer* PlayerDetection::DetectedPlayer() const {
    return dynamic_cast<IDetectedPlayer*>(detectedPlayer.Get());
}

IDetectedPlayer* PlayerDetection::Resolve() {
    if (IDetectedPlayer* found = DetectedPlayer()) return found;
    // The enemy may have been added after this component; find it the first time it matters.
    IDetectedPlayer* found = GetComponentInParent<IDetectedPlayer>(true);
    detectedPlayer = dynamic_cast<engine::Component*>(found);
    return found;
}

void PlayerDetection::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    if (IDetectedPlayer* target = Resolve()) target->PlayerSpoted(other);
}

void PlayerDetection::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    if (IDetectedPlayer* target = Resolve()) target->TriggerExited(other);
}

}  // namespace game
