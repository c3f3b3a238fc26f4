// The swarmer's bullet sensor: a trigger volume that tells the swarmer above it when a butler's
// bullet flies in.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace game {

class IDetectedBullet;

class SwarmerBulletDetection : public engine::Component {
public:
    /// The IDetectedBullet on this object or an ancestor (a component that is one), found at
    /// creation.
    engine::Handle<engine::Component> detectedBullet;

    void OnTriggerEnter(engine::Collider& other) override;
    std::string TypeName() const override { return "SwarmerBulletDetection"; }

protected:
    void Awake() override;
};

}  // namespace game
