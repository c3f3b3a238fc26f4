// The physical side of a piece of loot: its body, collider and model. It is grabbed by the
// hand or flown into the bag, hidden while in the bag, thrown out when dropped, carried off by
// a thief and finally flown onto the deposit machine, where it drops and rises out of sight.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "errand/Errand.h"
#include "game/core/IHandItem.h"

namespace engine {
class BoxCollider;
class Camera;
class Collider;
class GameObject;
class RectTransform;
class Rigidbody;
class SphereCollider;
}  // namespace engine

namespace game {

class CollectableItem;

/// Sits on the loot object beside its CollectableItem, a Rigidbody and a collider; the first
/// child is the visible model. The model keeps scale 1 at rest (the item's size lives in the
/// model's own geometry), so restoring scale 1 after a shrink never changes the item's size.
class PickAndDropItem : public engine::Component, public IHandItem {
public:
    // --- editor fields ----------------------------------------------------------------------
    /// Seconds of the model's shrink when flown into the bag.
    float TimeToShrink = 0.5f;
    /// Percent of the price lost when an enemy drops the item (set to 10 again at start).
    int DropPrecentage = 10;

    // --- runtime ----------------------------------------------------------------------------
    engine::tween::Sequence itemSequence;
    engine::tween::Sequence depositSequence;
    engine::Handle<engine::Camera> cam;
    engine::Vector3 initialScale = engine::Vector3::one;
    engine::Handle<engine::Collider> collider;
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::GameObject> model;
    engine::Handle<CollectableItem> collectableItem;
    /// The first sphere volume among the children; the item never switches it.
    engine::Handle<engine::SphereCollider> noiseCollider;
    /// The bag icon of the last bag flight.
    engine::Handle<engine::RectTransform> bagTarget;
    engine::Vector3 depositOffset;
    /// The next contact plays "drop".
    bool canPlaySFx = false;
    bool isCollected = false;
    float dropDuration = 0.35f;

    // --- IHandItem ----------------------------------------------------------------------------
    bool IsCollected() const override { return isCollected; }
    void SetCollected(bool collected) override { isCollected = collected; }
    /// The catalogue key for price and icon.
    std::string ItemId() const override { return itemId_; }
    void SetItemId(std::string id) { itemId_ = std::move(id); }
    /// Always carried in the hand, never in the bag.
    bool IsHandItem() const override { return isHandItem_; }
    void SetIsHandItem(bool handItem) { isHandItem_ = handItem; }
    void ItemCollected() override;
    void AddItemInInventory(bool isHandItem) override;
    void DropItem() override;
    PickAndDropItem* AsPickAndDropItem() override { return this; }
    engine::Transform& ItemTransform() override { return transform(); }

    /// Crosshair collection: shrink, then fly to the bag icon and hide. Nothing without a model.
    void ItemMoveTowardsBag(engine::RectTransform* playerBag);
    /// Undoes a bag shrink that was interrupted (nothing while collected).
    void ResetItem();
    void OnDeposit();
    /// Flies to `depositPosition` plus a random offset, then falls onto the machine.
    void DepositItem(const engine::Vector3& depositPosition);
    /// A thief takes the item: it hangs from `itemPoint`.
    void PickItem(engine::Transform* itemPoint);
    /// The thief lets go: the item is loose again, cheaper by DropPrecentage percent.
    void EnemyDropItem();

    void SetRigibodyStatus(bool status);
    void PlaySfx(const std::string& soundName);
    /// Plays "ItemDropDeposit" after `delay` seconds of game time.
    CORVID::Tasks::Errand PlayDropSfx(float delay);
    void SetScale();
    /// Where a drop goes: 0.2 above what the view ray hits within 3 units, else 3 units ahead.
    engine::Vector3 GetTargetPosition() const;
    /// The bag icon's screen point as a world point just beyond the camera's near plane.
    engine::Vector3 GetWorldPos(engine::RectTransform* playerBag) const;
    void ComplteItemRelease();
    void OnCompleteAnimation();
    void DestroyItem();

    /// The deposit offset for a draw `a` in 2..5 and the two sign draws (≥ 0.5 negates).
    static engine::Vector3 DepositOffsetFor(int a, float signX, float signZ);

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    std::string TypeName() const override { return "PickAndDropItem"; }

    static constexpr float kDropSeconds = 0.35f;
    static constexpr float kDepositDropSeconds = 0.5f;
    static constexpr float kBagFlightSeconds = 0.3f;
    static constexpr float kDepositFlightSeconds = 0.3f;
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kRiseHeight = 3.0f;
    static constexpr float kDropReach = 3.0f;
    static constexpr float kDropLift = 0.2f;
    static constexpr float kBagShrinkScale = 0.2f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FetchParts();
    void OnFloorReached();
    std::string itemId_;
    bool isHandItem_ = false;
};

}  // namespace game
