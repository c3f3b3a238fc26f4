// Carried loot's movements. Every flight keeps one running sequence per purpose and stops the
// previous one first; callbacks hold a handle, never `this`, so an item destroyed mid-flight
// ends its sequence quietly.
#include "game/items/PickAndDropItem.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/math/Random.h"
#include "engine/objects/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/GameEvents.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/items/CollectableItem.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

using engine::Vector3;

constexpr const char* kFloorTag = "Floor";
constexpr const char* kPlayerTag = "Player";

// Walks the direct children in order and returns the first sphere found in or below one of them. A
// sphere on the object itself is passed over, and null means there is none.
engine::SphereCollider* FirstSphereAmongChildren(engine::GameObject& object) {
    std::vector<engine::SphereCollider*> spheres;
    for (std::size_t i = 0; i < object.childObjectCount(); ++i) {
        object.childObject(i).GetComponentsInChildren(spheres, true);
        if (!spheres.empty()) return spheres.front();
    }
    return nullptr;
}

}  // namespace

// The scale is recorded before any flight or pick-up changes it, because SetScale and the bag
// flight both return the item to this value.
void PickAndDropItem::Awake() {
    initialScale = transform().localScale();
    FetchParts();
}

// Each lookup fills only an empty handle, so parts assigned from outside are kept and the second
// call from Start is harmless. The model defaults to the first child.
void PickAndDropItem::FetchParts() {
    if (!rb) rb = gameObject().GetComponent<engine::Rigidbody>();
    if (!collider) collider = gameObject().GetComponent<engine::Collider>();
    if (!model && transform().childCount() > 0) model = &transform().GetChild(0)->gameObject();
    if (!collectableItem) collectableItem = gameObject().GetComponent<CollectableItem>();
    if (!noiseCollider) noiseCollider = FirstSphereAmongChildren(gameObject());
}

void PickAndDropItem::Start() {
    // The collectable may have been added after this component.
    FetchParts();
    // Set on every Start, so a value given earlier does not survive. EnemyDropItem uses it as the
    // percentage taken off the price.
    DropPrecentage = 10;
    if (!cam) cam = GameEvents::InvokeOnGetCamera();
}

// Both sequences are stopped here, since either may still be moving this object's transform.
void PickAndDropItem::OnDestroy() {
    itemSequence.Kill();
    depositSequence.Kill();
}

// True makes the body kinematic, so gravity and collisions stop moving it. False hands it back to
// the physics.
void PickAndDropItem::SetRigibodyStatus(bool status) {
    if (engine::Rigidbody* body = rb.Get()) body->SetKinematic(status);
}

void PickAndDropItem::PlaySfx(const std::string& soundName) {
    SoundManager::InvokePlaySound(soundName);
}

// Freezes the body and marks the collectable as collected, which also keeps the scanner from
// lighting it up again.
void PickAndDropItem::ItemCollected() {
    SetRigibodyStatus(true);
    if (CollectableItem* c = collectableItem.Get()) {
        c->isCollected = true;
        c->OutlineHandler(false);
    }
}

// Listeners are told while the object is still active, and only then is a bag item switched off. A
// hand item stays active because it remains in view.
void PickAndDropItem::AddItemInInventory(bool isHandItem) {
    InteractionSystemEvent::InvokeOnCollected(this, isHandItem);
    if (!isHandItem) gameObject().SetActive(false);
}

// Turns the bag icon's place on the screen into a world point the item can fly to. With no camera
// or no bag it returns the item's own position, so the flight goes nowhere.
Vector3 PickAndDropItem::GetWorldPos(engine::RectTransform* playerBag) const {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) camera = engine::Camera::main();
    if (camera == nullptr || playerBag == nullptr) return transform().position();
    // The null camera treats the bag's position as screen pixels already, as on an overlay canvas.
    const engine::Vector2 screen =
        engine::RectTransformUtility::WorldToScreenPoint(nullptr, playerBag->position());
    // The point lies one unit beyond the near plane so that it is in front of the camera: with a
    // near plane of 0.3 the depth is 1.3.
    return camera->ScreenToWorldPoint(
        Vector3(screen.x, screen.y, camera->nearClipPlane + 1.0f));
}

// Runs in three steps: the model shrinks, the item is reported as collected, then the whole object
// flies to the bag and is switched off. Without a model it returns before any of this, so the item
// is not collected.
void PickAndDropItem::ItemMoveTowardsBag(engine::RectTransform* playerBag) {
    engine::GameObject* body = model.Get();
    if (body == nullptr) return;
    bagTarget = playerBag;
    transform().SetLocalScale(initialScale);
    itemSequence.Kill();
    if (CollectableItem* c = collectableItem.Get()) c->OutlineHandler(false);
    PlaySfx("ItemShrink");

    const engine::Handle<PickAndDropItem> self(*this);
    // Worked out once, before the shrink begins; a camera that moves during the flight does not
    // redirect the item.
    const Vector3 bagPoint = GetWorldPos(playerBag);
    itemSequence = engine::tween::DOTween::Sequence();
    itemSequence.SetLink(gameObject());
    // The shrink acts on the model child, not on this object, which is why SetScale has to restore
    // both scales.
    itemSequence.Append(engine::tween::DOScale(body->transform(), kBagShrinkScale, TimeToShrink));
    itemSequence.AppendCallback([self] {
        PickAndDropItem* item = self.Get();
        if (item == nullptr) return;
        // Collected from the end of the shrink on, before the flight, so the scanner already
        // ignores the item while it travels.
        if (CollectableItem* c = item->collectableItem.Get()) c->isCollected = true;
        // Filed as a hand item: crosshair loot does not take bag capacity.
        InteractionSystemEvent::InvokeOnCollected(item, true);
        item->PlaySfx("Whoosh");
        GameEvents::InvokeOnResetParticle();
    });
    itemSequence.Append(engine::tween::DOMove(transform(), bagPoint, kBagFlightSeconds));
    itemSequence.OnComplete([self] {
        PickAndDropItem* item = self.Get();
        if (item == nullptr) return;
        item->gameObject().SetActive(false);
        engine::RectTransform* bag = item->bagTarget.Get();
        if (bag == nullptr) return;
        // The shake goes to the bag transform's parent, so a bag without one simply gets no shake.
        if (engine::Transform* icon = bag->parent()) {
            engine::tween::DOShakeScale(*icon, 0.1f, 0.25f, 10, 90.0f, true);
        }
    });
}

// Undoes both the hand scale on this object and the bag shrink on its model. The model's resting
// scale is taken to be one.
void PickAndDropItem::SetScale() {
    transform().SetLocalScale(initialScale);
    if (engine::GameObject* body = model.Get()) body->transform().SetLocalScale(Vector3::one);
}

// Looks along the camera's view for a surface on the Default layer and returns a point slightly
// above it. If nothing lies within kDropReach, the point at that distance straight ahead is used,
// and with no camera the item's own position.
Vector3 PickAndDropItem::GetTargetPosition() const {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) camera = engine::Camera::main();
    if (camera == nullptr) return transform().position();
    const engine::Transform& view = camera->transform();
    const Vector3 forward = view.forward().normalized();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(view.position(), forward, hit, kDropReach,
                                 engine::LayerMask::Of(engine::Layers::Default))) {
        return hit.point + Vector3(0.0f, kDropLift, 0.0f);
    }
    return view.position() + forward * kDropReach;
}

// Puts the item back into the world and flies it to where the player looks. It is detached with
// its world pose kept and made active, solid and full size before the flight starts. On landing it
// is released, and a deposited item goes on to rise and vanish.
void PickAndDropItem::DropItem() {
    CollectableItem* c = collectableItem.Get();
    if (c != nullptr) c->SetLayer("Item");
    isCollected = false;
    transform().SetParent(nullptr, true);
    gameObject().SetActive(true);
    if (c != nullptr) c->isCollected = false;
    SetRigibodyStatus(false);
    if (engine::Collider* box = collider.Get()) box->isTrigger = false;

    dropDuration = (c != nullptr && c->IsDeposit()) ? kDepositDropSeconds : kDropSeconds;
    SetScale();

    // A bag flight still running would keep pulling the item and switch it off at its end, so it
    // is stopped before the new sequence is built.
    itemSequence.Kill();
    const engine::Handle<PickAndDropItem> self(*this);
    itemSequence = engine::tween::DOTween::Sequence();
    itemSequence.SetLink(gameObject());
    if (engine::Rigidbody* body = rb.Get()) {
        // With a body present the tween drives the body rather than the transform, so the physics
        // and the flight do not work on separate positions.
        itemSequence.Append(engine::tween::DOMove(*body, GetTargetPosition(), dropDuration)
                                .SetEase(engine::tween::Ease::Linear));
    } else {
        itemSequence.Append(engine::tween::DOMove(transform(), GetTargetPosition(), dropDuration)
                                .SetEase(engine::tween::Ease::Linear));
    }
    itemSequence.AppendCallback([self] {
        PickAndDropItem* item = self.Get();
        if (item == nullptr) return;
        // Armed only on landing, so the next collision makes one drop sound and contacts during
        // the flight make none.
        item->canPlaySFx = true;
        if (engine::Rigidbody* body = item->rb.Get()) {
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
            body->WakeUp();
        }
        item->ComplteItemRelease();
    });
    itemSequence.OnComplete([self] {
        if (PickAndDropItem* item = self.Get()) item->OnCompleteAnimation();
    });
}

// The common end of a drop, a deposit and a floor contact: the collider is solid, the body is
// free, and clearing isInteract lets the scanner handle the item again.
void PickAndDropItem::ComplteItemRelease() {
    if (engine::Collider* box = collider.Get()) box->isTrigger = false;
    SetRigibodyStatus(false);
    if (CollectableItem* c = collectableItem.Get()) c->isInteract = false;
}

// An ordinary drop ends here and stays in the world. For a deposited item the collider goes off
// first, so nothing bumps into it while it rises.
void PickAndDropItem::OnCompleteAnimation() {
    CollectableItem* c = collectableItem.Get();
    if (c == nullptr || !c->IsDeposit()) return;
    if (engine::Collider* box = collider.Get()) box->SetEnabled(false);
    DestroyItem();
}

// Despite its name it destroys nothing: the item rises by kRiseHeight and is then deactivated, so
// handles to it stay valid.
void PickAndDropItem::DestroyItem() {
    itemSequence.Kill();
    const engine::Handle<PickAndDropItem> self(*this);
    // Lifted out of the physics so the rise is not fought by gravity.
    SetRigibodyStatus(true);
    itemSequence = engine::tween::DOTween::Sequence();
    itemSequence.SetLink(gameObject());
    itemSequence.Append(engine::tween::DOMove(
        transform(), transform().position() + Vector3(0.0f, kRiseHeight, 0.0f), kRiseSeconds));
    itemSequence.OnComplete([self] {
        if (PickAndDropItem* item = self.Get()) item->gameObject().SetActive(false);
    });
}

// The flag is cleared on the first contact, so the bounces that follow are silent. A touch by the
// player also makes the body non-kinematic, so it can be pushed.
void PickAndDropItem::OnCollisionEnter(const engine::Collision& collision) {
    if (canPlaySFx) {
        canPlaySFx = false;
        PlaySfx("drop");
    }
    engine::GameObject* other = collision.gameObject();
    if (other != nullptr && other->CompareTag(kPlayerTag)) SetRigibodyStatus(false);
}

void PickAndDropItem::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kFloorTag)) return;
    OnFloorReached();
}

// Ends the flight early. A killed sequence does not run its remaining callbacks, so the release
// and the deposit check are called here directly.
void PickAndDropItem::OnFloorReached() {
    itemSequence.Kill();
    if (engine::Collider* box = collider.Get()) box->isTrigger = false;
    ComplteItemRelease();
    OnCompleteAnimation();
}

// The flag changes what later calls do: DropItem takes the deposit duration, OnCompleteAnimation
// removes the item and the scanner no longer shows it.
void PickAndDropItem::OnDeposit() {
    if (CollectableItem* c = collectableItem.Get()) c->SetDepositStatus();
}

// Draws of 0.5 or more pick the negative side. With a = 4, signX = 0.7 and signZ = 0.2 the offset
// is (-0.25, 0, 0.25). The divisor a must not be zero.
Vector3 PickAndDropItem::DepositOffsetFor(int a, float signX, float signZ) {
    const float step = 1.0f / static_cast<float>(a);
    return Vector3(signX >= 0.5f ? -step : step, 0.0f, signZ >= 0.5f ? -step : step);
}

// Flies the item to the deposit point plus a random offset, so that several items do not pile up
// on one spot. It is kinematic and a trigger on the way, so it pushes nothing, and becomes solid
// and free on arrival.
void PickAndDropItem::DepositItem(const Vector3& depositPosition) {
    CollectableItem* c = collectableItem.Get();
    transform().SetParent(nullptr, true);
    if (c != nullptr) c->SetLayer("Item");
    gameObject().SetActive(true);
    if (c != nullptr) c->isCollected = false;
    SetRigibodyStatus(true);
    if (engine::Collider* box = collider.Get()) box->isTrigger = true;
    SetScale();

    // Starting at 2 keeps the offset on each axis to half a unit at most.
    const int a = engine::Random::Range(2, 6);
    const float signX = engine::Random::value();
    const float signZ = engine::Random::value();
    depositOffset = DepositOffsetFor(a, signX, signZ);

    // Either sequence could still be moving this transform, so both are stopped before the deposit
    // flight begins.
    itemSequence.Kill();
    depositSequence.Kill();
    const engine::Handle<PickAndDropItem> self(*this);
    depositSequence = engine::tween::DOTween::Sequence();
    depositSequence.SetLink(gameObject());
    depositSequence.Append(
        engine::tween::DOMove(transform(), depositPosition + depositOffset, kDepositFlightSeconds));
    depositSequence.AppendCallback([self] {
        PickAndDropItem* item = self.Get();
        if (item == nullptr) return;
        item->PlayDropSfx(0.2f);
        if (engine::Collider* box = item->collider.Get()) {
            // An earlier deposit may have left the collider switched off in OnCompleteAnimation,
            // so it is enabled again here.
            box->SetEnabled(true);
            box->isTrigger = false;
        }
        item->ComplteItemRelease();
    });
}

// After the wait it touches no member of the item, so the sound still plays if the item has gone
// by then.
CORVID::Tasks::Errand PickAndDropItem::PlayDropSfx(float delay) {
    co_await CORVID::Tasks::Errand::Delay(delay);
    SoundManager::InvokePlaySound("ItemDropDeposit");
}

// Puts the item into a hand or another carrier: it is detached, frozen and then centred on
// itemPoint with no rotation of its own. With a null itemPoint it stays where it is, unparented
// and kinematic.
void PickAndDropItem::PickItem(engine::Transform* itemPoint) {
    if (CollectableItem* c = collectableItem.Get()) c->isCollected = true;
    transform().SetParent(nullptr, true);
    // Set before attaching without keeping the world pose, so the scale of one counts relative to
    // the carrier.
    transform().SetLocalScale(Vector3::one);
    SetRigibodyStatus(true);
    if (itemPoint != nullptr) {
        transform().SetParent(itemPoint, false);
        transform().SetLocalPosition(Vector3::zero);
        transform().SetLocalRotation(engine::Quaternion::identity);
    }
    if (CollectableItem* c = collectableItem.Get()) c->SetLayer("Item");
}

// The object is inactive while it is detached and rescaled, and comes back once the body is free
// to fall. A missing collectable ends the call after the physical part.
void PickAndDropItem::EnemyDropItem() {
    gameObject().SetActive(false);
    transform().SetParent(nullptr, true);
    transform().SetLocalScale(Vector3::one);
    SetRigibodyStatus(false);
    gameObject().SetActive(true);
    isCollected = false;
    CollectableItem* c = collectableItem.Get();
    if (c == nullptr) return;
    c->isCollected = false;
    c->ResetItem();
    // At 10 percent a price of 200 drops to 180, and the catalogue record changes with it.
    c->ReduceItemPrice(DropPrecentage);
}

// A collected item is left alone, because its scale and movement then belong to the hand, the bag
// or the carrier.
void PickAndDropItem::ResetItem() {
    if (CollectableItem* c = collectableItem.Get(); c != nullptr && c->isCollected) return;
    itemSequence.Kill();
    SetScale();
}

}  // namespace game
