// Contacts are read only between launch and arrival, and only the first solid one of a flight
// that the hand can act on (something interactable, or an enemy to slap) acts; noise is made by
// any contact except enemies and the player's layer.
#include "game/hand/HandCollisionHandler.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/ai/Enemy.h"
#include "game/core/IHealth.h"
#include "game/core/GameEnums.h"
#include "game/core/GameEvents.h"
#include "game/core/IHandItem.h"
#include "game/core/IInteractable.h"
#include "game/interaction/InteractionSystemEvent.h"
#include "game/persistence/variables/Bool.h"

namespace game {

namespace {

using CORVID::Tasks::Errand;

constexpr std::string_view kEnemyTag = "Ai";
constexpr int kSilentLayer = engine::Layers::Player;

engine::StaticEvent<>::Handler DepositHandler(HandCollisionHandler* self) {
    return engine::StaticEvent<>::Handler::From<&HandCollisionHandler::OnDeposit>(self);
}

IHandItem* AsHandItem(engine::Component* component) {
    return dynamic_cast<IHandItem*>(component);
}

}  // namespace

IHandItem* HandCollisionHandler::Item() const {
    return AsHandItem(item.Get());
}

bool HandCollisionHandler::IsHandFree() const {
    return Item() == nullptr;
}

void HandCollisionHandler::Start() {
    if (!handParent) handParent = transform().parent();
    if (!handAnimator) {
        if (engine::Transform* arm = handParent.Get()) {
            if (engine::Transform* owner = arm->parent()) {
                handAnimator = owner->gameObject().GetComponent<engine::Animator>();
            }
        }
    }
    if (!playerTransform) playerTransform = GameEvents::InvokeOnPlayerTransform();
}

void HandCollisionHandler::OnEnable() {
    InteractionSystemEvent::OnDeposit.Subscribe(DepositHandler(this));
}

void HandCollisionHandler::OnDisable() {
    InteractionSystemEvent::OnDeposit.Unsubscribe(DepositHandler(this));
    handSequence.Kill();
}

void HandCollisionHandler::DropItemFromhand() {
    IHandItem* held = Item();
    if (held == nullptr) return;
    InteractionSystemEvent::InvokeOnDropped(held->AsPickAndDropItem());
    held->DropItem();
    item.Reset();
}

void HandCollisionHandler::OnDeposit() {
    item.Reset();
}

bool HandCollisionHandler::IsOwnRig(const engine::Collider& other) const {
    const engine::Transform& t = other.transform();
    if (engine::Transform* player = playerTransform.Get()) {
        if (&t == player || t.IsChildOf(*player)) return true;
    }
    if (engine::GameObject* noise = HandNoiseCollider.Get()) {
        if (&other.gameObject() == noise) return true;
    }
    return &t == &transform() || t.IsChildOf(transform());
}

void HandCollisionHandler::OnTriggerEnter(engine::Collider& other) {
    if (IsOwnRig(other)) return;
    if (other.tag() != kEnemyTag && isDetected && other.gameObject().layer() != kSilentLayer) {
        NoiseColliderHandler();
    }
    const bool pressed = IsActionButtonPressed && IsActionButtonPressed->Value;
    if (isProcessing || other.isTrigger || !pressed || !isDetected) return;
    engine::GameObject& target = other.gameObject();
    auto* interactable = target.GetComponent<IInteractable>();
    auto* enemy = target.GetComponent<Enemy>();
    const bool slappable = enemy != nullptr && target.GetComponent<IHealth>() != nullptr;
    // Bare floor or wall does not use up the flight: the hand aimed low at loot on the floor
    // touches both in the same step, and the floor must not win by the order of the contacts.
    if (interactable == nullptr && !slappable) return;
    isProcessing = true;

    if (interactable != nullptr) {
        auto* grabbed = target.GetComponent<IHandItem>();
        item = dynamic_cast<engine::Component*>(grabbed);
        if (grabbed != nullptr) {
            if (grabbed->IsCollected()) {
                item.Reset();
                return;
            }
            grabbed->SetCollected(true);
        }
        interactable->OnTouch(&transform());
    }

    if (slappable) {
        std::string clip = "Hit";
        if (enemy->enemyType == EnemyType::SwarmerEnemy) {
            clip = "BackHit";
            if (engine::Transform* player = playerTransform.Get()) {
                engine::Vector3 toPlayer =
                    (player->position() - enemy->transform().position()).normalized();
                toPlayer.y = 0.0f;
                engine::Vector3 forward = enemy->transform().forward();
                forward.y = 0.0f;
                if (engine::Vector3::Dot(toPlayer, forward) > 0.0f) clip = "FrontHit";
            }
        }
        enemy->SetHitClip(clip);
        enemy->TakeDamage(0.0f);
    }
}

Errand HandCollisionHandler::NoiseColliderHandler() {
    const engine::Handle<HandCollisionHandler> self(*this);
    const engine::Handle<engine::GameObject> noiseHandle = HandNoiseCollider;
    engine::GameObject* noise = noiseHandle.Get();
    if (noise == nullptr) co_return;
    // A later contact moves the volume to itself and owns its ending: the noise is where the
    // hand last struck, and lasts a full second from that strike.
    const int generation = ++noiseGeneration_;
    noise->SetActive(true);
    noise->transform().SetParent(nullptr, true);
    noise->transform().SetPosition(transform().position());
    co_await Errand::Delay(kNoiseSeconds);
    noise = noiseHandle.Get();
    if (noise == nullptr) co_return;
    HandCollisionHandler* handler = self.Get();
    if (handler == nullptr) {
        // The hand is gone: a loose volume would be heard forever.
        engine::Object::Destroy(noise);
        co_return;
    }
    if (handler->noiseGeneration_ != generation) co_return;
    noise->transform().SetParent(&handler->transform(), true);
    noise->transform().SetLocalPosition(engine::Vector3::zero);
    noise->SetActive(false);
}

void HandCollisionHandler::EnableDisableNoiseCollider(bool enable) {
    if (engine::GameObject* noise = HandNoiseCollider.Get()) noise->SetActive(enable);
}

void HandCollisionHandler::OnHandReachBack() {
    isProcessing = false;
    HandAnimation();
    isDetected = false;
    IHandItem* grabbed = Item();
    if (grabbed == nullptr) return;
    grabbed->ItemCollected();
    isHandItem = grabbed->IsHandItem();
    CheckBagCapacity();
    grabbed->AddItemInInventory(isHandItem);
    if (isHandItem) {
        SetItemScaleHand();
    } else {
        item.Reset();
    }
}

void HandCollisionHandler::CheckBagCapacity() {
    IHandItem* grabbed = Item();
    if (grabbed == nullptr || isHandItem) return;
    if (!InteractionSystemEvent::InvokeCanCollectItem(grabbed->ItemId())) isHandItem = true;
}

void HandCollisionHandler::SetItemScaleHand() {
    if (IHandItem* held = Item()) {
        engine::tween::DOScale(held->ItemTransform(), itemHandScale, kItemScaleSeconds);
    }
}

void HandCollisionHandler::HandAnimation() {
    PlayHandAnimation();
}

void HandCollisionHandler::PlayHandAnimation() {
    engine::Transform* arm = handParent.Get();
    if (arm == nullptr) return;
    if (engine::Animator* animator = handAnimator.Get()) animator->SetEnabled(false);
    const engine::Handle<engine::Animator> animatorHandle = handAnimator;
    handSequence.Replace(
        engine::tween::DOShakePosition(*arm, kShakeSeconds, shakeTarget, 10, 90.0f, false, true)
            .OnComplete([animatorHandle] {
                if (engine::Animator* animator = animatorHandle.Get()) animator->SetEnabled(true);
            }));
}

}  // namespace game
