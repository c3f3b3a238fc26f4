// Opening and closing furniture: every toggle restarts a 0.5 s animation from the current pose,
// so a toggle mid-swing turns back smoothly.
#include "game/interaction/InteractableItem.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render_model/Outline.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/GameEvents.h"
#include "game/interaction/InteractionTutorialEvents.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Brings each angle into the range from 0 up to 360, so -90 becomes 270 and 360 becomes 0.
engine::Vector3 WrapDegrees(const engine::Vector3& e) {
    return engine::Vector3(engine::Mathf::Repeat(e.x, 360.0f), engine::Mathf::Repeat(e.y, 360.0f),
                           engine::Mathf::Repeat(e.z, 360.0f));
}

}  // namespace

// The pose at this moment becomes the closed pose, so the item has to stand closed when it starts.
// The outline is switched off here until something else enables it.
void InteractableItem::Start() {
    collider = gameObject().GetComponent<engine::Collider>();
    outline = gameObject().GetComponent<engine::Outline>();
    SaveValues();
    if (engine::Outline* o = outline.Get()) o->SetEnabled(false);
}

void InteractableItem::SetValues() {
    initialPosition = transform().localPosition();
    initialRotation = WrapDegrees(transform().localEulerAngles());
    // Only vertical furniture has a fixed side to open to. Doors choose theirs from where the
    // character stands.
    isLeft = facingType == FacingType::Vertical && direction == Direction::Left;
}

// SetValues must come first, because the drawer's open position reuses the closed y and z and
// replaces only x. The open rotations are absolute local angles, not offsets from the closed one.
void InteractableItem::SaveValues() {
    SetValues();
    horizontalOpenPos = engine::Vector3(kDrawerOpenX, initialPosition.y, initialPosition.z);
    VerticalLeftRot = engine::Vector3(0.0f, 90.0f, 0.0f);
    VerticalRightRot = engine::Vector3(0.0f, -90.0f, 0.0f);
}

// Only reports to the tutorial, and falls silent once that is complete. A door marked as a
// tutorial item raises both events.
void InteractableItem::OnHoverEnter() {
    if (PreferenceHandler::IsTutorialComplete()) return;
    if (IsTutorialItem) InteractionTutorialEvents::InvokeOnCrosshairItem();
    if (facingType == FacingType::Door) InteractionTutorialEvents::InvokeOnInteractDoor();
}

void InteractableItem::OnInteract(engine::RectTransform* /*bagPackTransform*/) {
    HandleInteraction();
}

void InteractableItem::OnTouch(engine::Transform* /*parentTransform*/) {
    HandleInteraction();
}

// IsOpen flips as soon as the animation is ordered, so it tells where the item is heading, not
// where it is. A second use in mid-swing therefore turns it back.
void InteractableItem::HandleInteraction() {
    switch (facingType) {
        case FacingType::Door:
            if (!IsOpen) {
                if (!PreferenceHandler::IsTutorialComplete()) {
                    InteractionTutorialEvents::InvokeOnDoorOpen();
                }
                PlaySfx("OpenDoor");
                IsOpen = true;
                engine::Transform* p = GameEvents::InvokeOnPlayerTransform();
                player = p;
                CalculateDotProduct(p);
            } else {
                PlaySfx("CloseDoor");
                IsOpen = false;
                // Closing returns to the saved rotation, whichever way the door had swung.
                RotateItem(initialRotation);
            }
            break;
        case FacingType::Vertical:
            if (!IsOpen) {
                IsOpen = true;
                RotateItem(isLeft ? VerticalLeftRot : VerticalRightRot);
            } else {
                IsOpen = false;
                RotateItem(initialRotation);
            }
            break;
        case FacingType::Horizontal:
            // ToggleOpen flips IsOpen before it runs the lambda, so the lambda sees the new state
            // and picks the open position when the drawer has just been opened.
            ToggleOpen([this] { AnimateItem(IsOpen ? horizontalOpenPos : initialPosition); });
            break;
    }
}

// Swings the door away from the character, which may be the player or an enemy from DoorHandling.
// With the door facing (0, 0, 1) and the character two units ahead, the direction is (0, 0, 1),
// the dot is 1 and the door goes to +90 degrees. It neither reads nor sets IsOpen, so the caller
// must do that.
void InteractableItem::CalculateDotProduct(engine::Transform* character) {
    if (character == nullptr) return;
    doorForward = transform().forward();
    const engine::Vector3 offset = character->position() - transform().position();
    const float distance = offset.magnitude();
    // A character standing on the door's pivot has no direction. The zero vector avoids dividing
    // by zero and gives a dot of 0, hence the -90 degree swing.
    toPlayer = distance > 1e-5f ? offset / distance : engine::Vector3::zero;
    // Side-on (dot at most 0.1) counts as behind: the -90 degree swing.
    if (engine::Vector3::Dot(doorForward, toPlayer) > 0.1f) {
        RotateItem(VerticalLeftRot);
    } else {
        RotateItem(VerticalRightRot);
    }
}

// Sets the closed state instead of toggling, so calling it on a closed item leaves it closed. It
// plays no sound.
void InteractableItem::CloseItem() {
    IsOpen = false;
    RotateItem(initialRotation);
}

void InteractableItem::ToggleOpen(const std::function<void()>& animateAction) {
    IsOpen = !IsOpen;
    if (animateAction) animateAction();
}

// Shares itemSequence with AnimateItem, so an item has one running animation and a new target
// takes over from the old.
void InteractableItem::RotateItem(const engine::Vector3& target) {
    itemSequence.Replace(engine::tween::DOLocalRotate(transform(), target, kAnimationTime));
}

void InteractableItem::AnimateItem(const engine::Vector3& target) {
    itemSequence.Replace(engine::tween::DOLocalMove(transform(), target, kAnimationTime));
}

// The collider is looked up in Start, so a call before that changes nothing.
void InteractableItem::ColliderHandler(bool status) {
    if (engine::Collider* c = collider.Get()) c->SetEnabled(status);
}

void InteractableItem::PlaySfx(const std::string& name) {
    SoundManager::InvokePlaySound(name);
}

void InteractableItem::SetOutline() {
    if (engine::Outline* o = outline.Get()) o->scaleWithDistance = false;
}

void InteractableItem::SetLayer() {
    gameObject().SetLayer(engine::Layers::Interactable);
}

}  // namespace game
