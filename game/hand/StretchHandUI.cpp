// The flight runs in Update on game time: out at `fireSpeed`, a 0.2 s rest at the target (an
// errand delay), back to wherever the arm is now. The line is on only while the hand is out.
#include "game/hand/StretchHandUI.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/math/Ray.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render_model/LineRenderer.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/hand/HandCollisionHandler.h"
#include "game/hand/HandEvents.h"
#include "game/persistence/variables/Bool.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

using CORVID::Tasks::Errand;

void SetPressed(const std::shared_ptr<BaseArchitecture::Variables::Bool>& flag, bool value) {
    if (flag) flag->SetValue(value);
}

}  // namespace

StretchHandUI::StretchHandUI()
    : centerPoint(static_cast<float>(engine::Screen::width() / 2),
                  static_cast<float>(engine::Screen::height() / 2), 0.0f),
      maskLayer(~engine::LayerMask::TriggerVolumes()) {}

void StretchHandUI::Awake() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    SetLineRenderer();
}

void StretchHandUI::Start() {
    if (!cam) cam = engine::Camera::main();
    if (!handCollisionHandler) {
        if (engine::GameObject* hand = handObject.Get()) {
            handCollisionHandler = hand->GetComponent<HandCollisionHandler>();
        }
    }
}

void StretchHandUI::SetLineRenderer() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (line == nullptr) return;
    line->SetPositionCount(2);
    line->startWidth = kLineWidth;
    line->endWidth = kLineWidth;
    line->material.name = "Sprites/Default";
    line->SetEnabled(false);
}

bool StretchHandUI::IsHandFree() const {
    const HandCollisionHandler* handler = handCollisionHandler.Get();
    return handler == nullptr || handler->IsHandFree();
}

void StretchHandUI::FireHandFromUI() {
    if (isFiring) return;
    HandCollisionHandler* handler = handCollisionHandler.Get();
    if (!IsHandFree()) {
        handler->DropItemFromhand();
        return;
    }
    PlaySfx("LaunchHand");
    SetPressed(IsActionButtonPressed, true);
    currentHand = handObject;

    engine::Ray ray;
    if (engine::Camera* camera = cam.Get()) {
        ray = camera->ScreenPointToRay(centerPoint);
    } else {
        // No camera to aim with: shoot straight ahead of the launcher.
        ray = engine::Ray(transform().position(), transform().forward());
    }
    if (handler != nullptr) handler->SetDetectStatus(true);

    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, fireDistance, maskLayer)) {
        targetPoint = hit.point;
    } else {
        targetPoint = ray.origin + ray.direction * fireDistance;
    }

    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
    isFiring = true;
    UpdateLine();
    if (handler != nullptr) handler->HandAnimation();
}

void StretchHandUI::Update() {
    engine::GameObject* hand = currentHand.Get();
    if (hand == nullptr) return;
    engine::Transform& handTransform = hand->transform();
    const float step = fireSpeed * engine::Time::deltaTime();

    if (isFiring) {
        handTransform.SetPosition(
            engine::Vector3::MoveTowards(handTransform.position(), targetPoint, step));
        UpdateLine();
        if (engine::Vector3::Distance(handTransform.position(), targetPoint) < kReachedDistance &&
            !isReturnCalled) {
            ReturnHand();
        }
    }

    if (isReturning) {
        engine::Transform* origin = handOrigin.Get();
        if (origin == nullptr) return;
        handTransform.SetPosition(
            engine::Vector3::MoveTowards(handTransform.position(), origin->position(), step));
        UpdateLine();
        if (engine::Vector3::Distance(handTransform.position(), origin->position()) <
            kBackDistance) {
            if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(false);
            isReturning = false;
            isReturnCalled = false;
            SetPressed(IsActionButtonPressed, false);
            PlaySparkParticle();
            if (HandCollisionHandler* handler = handCollisionHandler.Get()) {
                handler->HandAnimation();
                handler->OnHandReachBack();
            }
        }
    }
}

Errand StretchHandUI::ReturnHand() {
    isReturnCalled = true;
    const engine::Handle<StretchHandUI> self(*this);
    co_await Errand::Delay(kRestSeconds);
    StretchHandUI* launcher = self.Get();
    if (launcher == nullptr) co_return;
    launcher->PlaySfx("ReturnHand");
    launcher->isFiring = false;
    launcher->isReturning = true;
    HandEvents::InvokeOnHandReturn();
}

void StretchHandUI::UpdateLine() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!currentHand || line == nullptr || !line->enabled()) return;
    if (engine::Transform* start = LineRendererStartPoint.Get()) {
        line->SetPosition(0, start->position());
    }
    if (engine::Transform* end = LineRendererEndPoint.Get()) line->SetPosition(1, end->position());
}

void StretchHandUI::PlaySparkParticle() {
    if (engine::ParticleSystem* spark = SparkParticle.Get()) spark->Play();
}

void StretchHandUI::PlaySfx(const std::string& soundName) {
    SoundManager::InvokePlaySound(soundName);
}

}  // namespace game
