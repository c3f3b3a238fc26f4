// The hand object's component: resolves what the flying hand's trigger touches (loot, furniture,
// enemies, walls), holds the grabbed item and owns the noise volume left at a contact.
#pragma once

#include <memory>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"
#include "errand/Errand.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Bool;
}

namespace game {

class IHandItem;

/// Needs a trigger collider on the same object. Fill the editor fields before the object is
/// first activated.
class HandCollisionHandler : public engine::Component {
public:
    // --- editor fields ----------------------------------------------------------------------
    /// True while the hand is out; shared with the launcher and the interactor.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsActionButtonPressed;
    /// Child noise volume (a trigger with a tag enemy hearing reacts to), inactive until used.
    engine::Handle<engine::GameObject> HandNoiseCollider;

    // --- runtime ----------------------------------------------------------------------------
    /// The component implementing IHandItem of the item grabbed on this flight or held.
    engine::Handle<engine::Component> item;
    bool isHandItem = false;
    /// Contacts count only between launch and arrival.
    bool isDetected = false;
    engine::Handle<engine::Transform> handParent;
    engine::Vector3 shakeTarget{0.0f, 0.0f, -0.1f};
    engine::tween::TweenHandle handSequence;
    engine::Handle<engine::Animator> handAnimator;
    /// One contact per flight.
    bool isProcessing = false;
    engine::Vector3 itemHandScale{0.25f, 0.25f, 0.25f};
    engine::Handle<engine::Transform> playerTransform;

    /// The held or grabbed item, or null.
    IHandItem* Item() const;
    bool IsHandFree() const;
    void DropItemFromhand();
    void OnHandReachBack();
    void HandAnimation();
    void PlayHandAnimation();
    void SetDetectStatus(bool status) { isDetected = status; }
    void EnableDisableNoiseCollider(bool enable);
    void OnDeposit();
    void CheckBagCapacity();
    void SetItemScaleHand();
    /// Leaves the noise volume where the hand is for one second of game time.
    CORVID::Tasks::Errand NoiseColliderHandler();

    void OnTriggerEnter(engine::Collider& other) override;

    std::string TypeName() const override { return "HandCollisionHandler"; }

    static constexpr float kNoiseSeconds = 1.0f;
    static constexpr float kShakeSeconds = 0.1f;
    static constexpr float kItemScaleSeconds = 0.1f;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The player's own colliders and the hand's noise volume are part of the rig, not contacts.
    bool IsOwnRig(const engine::Collider& other) const;
    /// Counts noise starts; only the latest one puts the volume away.
    int noiseGeneration_ = 0;
};

}  // namespace game
