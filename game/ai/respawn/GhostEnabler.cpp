// The ghost's timer.
#include "game/ai/respawn/GhostEnabler.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

namespace game {

void GhostEnabler::OnEnable() {
    if (teacherGhost.Get() == nullptr) {
        engine::Log::Warning("TeacherGhost reference is missing!");
        return;
    }
    // With a delay of 10 the ghost is activated 10, 20 and 30 seconds after enabling, and so on.
    InvokeRepeating("EnableGhost", delayTime, delayTime, [this] { EnableGhost(); });
}

void GhostEnabler::OnDisable() {
    // The name must match the one given to InvokeRepeating, or the timer keeps running.
    CancelInvoke("EnableGhost");
}

void GhostEnabler::EnableGhost() {
    if (engine::GameObject* ghost = teacherGhost.Get()) ghost->SetActive(true);
}

}  // namespace game
