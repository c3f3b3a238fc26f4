// The crosshair's per-frame rays. Collected loot stays the target but lets the enemy ray decide
// the crosshair; losing a target always hides the interact button.
#include "game/interaction/Interactor.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render_model/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/ICollectableTarget.h"
#include "game/core/IInteractable.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/persistence/variables/Bool.h"

namespace game {

namespace {
// Each frame a ray through the screen centre looks for loot or furniture, and a second ray looks
// for an enemy when the first leaves the crosshair undecided. Changes of target go through
// SetTarget and ClearCurrentTarget, which pair the hover callbacks and keep the interact button
// and pick-up particle in step with currentTarget. The HUD button then acts on whatever target is
// held at that moment, and HUD changes leave through InteractionSystemEvent.
constexpr const char* kEnemyTag = "Ai";
}

void Interactor::Awake() {
    // The division is done in integers before the cast: a 1365 x 767 screen gives (682, 383), not
    // (682.5, 383.5).
    centerPoint = engine::Vector3(static_cast<float>(engine::Screen::width() / 2),
                                  static_cast<float>(engine::Screen::height() / 2), 0.0f);
    GameEvents::OnResetParticle.Subscribe(
        engine::Delegate<void()>::From<&Interactor::OnResetPickableParticle>(this));
    subscribed_ = true;
}

void Interactor::OnDestroy() {
    // Skips the removal when Awake never subscribed. The delegate below must name the same method
    // and object as the one in Awake to match it.
    if (!subscribed_) return;
    GameEvents::OnResetParticle.Unsubscribe(
        engine::Delegate<void()>::From<&Interactor::OnResetPickableParticle>(this));
    subscribed_ = false;
}

void Interactor::Start() {
    if (!cam) cam = engine::Camera::main();
    InteractableButtonHandler(false);
}

IInteractable* Interactor::CurrentTarget() const {
    // The handle stores a Component, so reaching the interface takes a runtime cast across the
    // class's bases; a null handle simply gives null.
    return dynamic_cast<IInteractable*>(currentTarget.Get());
}

void Interactor::Update() {
    engine::Camera* camera = cam.Get();
    if (camera == nullptr) {
        // No view to aim with (camera gone with its object): nothing can stay targeted.
        ClearCurrentTarget();
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(centerPoint);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, interactRange, NotInteractLayer)) {
        engine::GameObject& object = hit.collider->gameObject();
        // Loot is tested first because a collectable is an IInteractable too (SetTarget accepts it
        // as one) and would otherwise be treated as furniture.
        if (auto* collectable = object.GetComponent<ICollectableTarget>()) {
            isInteractableItem = false;
            auto* component = dynamic_cast<engine::Component*>(collectable);
            // Only a change of target gets in here, so OnHoverEnter runs once per visit and not
            // every frame.
            if (component != nullptr && currentTarget.Get() != component) {
                SetTarget(*collectable, *component);
                // Must follow SetTarget, whose ClearCurrentTarget hides the button when it drops
                // an old target.
                if (!collectable->IsCollected()) InteractableButtonHandler(true);
            }
            // Returning here keeps the enemy ray from overwriting the crosshair state just raised.
            if (!collectable->IsCollected()) {
                InteractionSystemEvent::InvokeOnInteractCrossHair(true);
                return;
            }
        } else if (auto* interactable = object.GetComponent<IInteractable>()) {
            isInteractableItem = true;
            auto* component = dynamic_cast<engine::Component*>(interactable);
            if (component != nullptr && currentTarget.Get() != component) {
                SetTarget(*interactable, *component);
                InteractableButtonHandler(true);
            }
            InteractionSystemEvent::InvokeOnInteractCrossHair(true);
            return;
        } else {
            ClearCurrentTarget();
        }
    } else {
        ClearCurrentTarget();
    }

    // IsEnemy runs only after a hit, since hit.collider has to come from this ray and not from the
    // one above.
    const bool onEnemy = engine::Physics::Raycast(ray, hit, interactRange, EnemyLayer) &&
                         IsEnemy(hit.collider->gameObject());
    InteractionSystemEvent::InvokeOnInteractCrossHair(onEnemy);
}

void Interactor::SetTarget(IInteractable& target, engine::Component& component) {
    // The old target hears its exit before the new one its enter, in the same frame.
    ClearCurrentTarget();
    // Stored before the enter callback, so code that callback reaches already sees the new target
    // through CurrentTarget().
    currentTarget = &component;
    target.OnHoverEnter();
}

bool Interactor::IsEnemy(engine::GameObject& object) {
    // A registered provider has the last word, even when it says false; the tag walk runs only
    // when there is no answer. The walk climbs the parents, so a collider on an untagged limb
    // still counts through its tagged root.
    if (auto answer = IsEnemyObject.Invoke(&object)) return *answer;
    for (engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject().tag == kEnemyTag) return true;
    }
    return false;
}

void Interactor::ClearCurrentTarget() {
    if (currentTarget.IsEmpty()) return;
    // A target destroyed while hovered gives null here and gets no exit call, but the handle is
    // still reset and the button hidden.
    if (IInteractable* target = CurrentTarget()) target->OnHoverExit();
    currentTarget.Reset();
    InteractableButtonHandler(false);
    OnResetPickableParticle();
}

void Interactor::OnInteractableButtonPressed() {
    if (IInteractable* target = CurrentTarget()) {
        // The HUD is built apart from the player; its bag icon is found when first needed.
        if (!BagPackTransform) BagPackTransform = GameEvents::InvokeGetBagPackIcon();
        target->OnInteract(BagPackTransform.Get());
    }
    // The button hides after collecting; it stays for doors and drawers.
    if (!isInteractableItem) InteractableButtonHandler(false);
}

void Interactor::InteractableButtonHandler(bool status) {
    InteractionSystemEvent::InvokeOnInteractButton(status);
}

void Interactor::OnResetPickableParticle() {
    // Without a flag asset the button counts as not pressed, so the particle is switched off.
    if (IsActionButtonPressed && IsActionButtonPressed->Value) return;
    DisablePickableParticle();
}

void Interactor::DisablePickableParticle() {
    if (engine::ParticleSystem* particle = PickableParticle.Get()) {
        particle->gameObject().SetActive(false);
    }
}

}  // namespace game
