// Answers the static spawn-point request with a fixed spawn point.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"

namespace game {

class SpawnPointManager : public engine::Component {
public:
    engine::Handle<engine::Transform> FixedSpawnPoint;

    /// The provider slot; Register / Unregister on it are the subscribe operations.
    static inline engine::ProviderSlot<engine::Transform*()> OnRequestSpawnPoint;

    /// The registered provider's spawn point, or nullptr (with a warning) when there is none.
    static engine::Transform* RequestSpawnPoint();
    /// FixedSpawnPoint while this object has children; otherwise a warning and nullptr.
    engine::Transform* ProvideSpawnPoint();

    std::string TypeName() const override { return "SpawnPointManager"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
