// Level activator.
#include "game/levels/LevelActivator.h"

#include "engine/objects/GameObject.h"

namespace game {

namespace {
using ActivateDelegate = engine::Delegate<void(int)>;
}

// Ties a scene's level switching to the static event: raising it with an index runs the switch on
// this object. The flag pairs the subscription with one removal.
void LevelActivator::Awake() {
    ActivateLevel.Subscribe(ActivateDelegate::From<&LevelActivator::ActiveLevel>(this));
    subscribed_ = true;
}

void LevelActivator::OnDisable() {
    if (!subscribed_) return;
    ActivateLevel.Unsubscribe(ActivateDelegate::From<&LevelActivator::ActiveLevel>(this));
    subscribed_ = false;
}

void LevelActivator::ActiveLevel(int index) {
    for (const auto& level : SceneLevels) {
        if (engine::GameObject* go = level.Get()) go->SetActive(false);
    }
    // Checked after the loop, so an index such as -1 leaves the listed levels all switched off.
    if (index < 0 || index >= static_cast<int>(SceneLevels.size())) return;
    if (engine::GameObject* go = SceneLevels[static_cast<std::size_t>(index)].Get()) {
        go->SetActive(true);
    }
}

}  // namespace game
