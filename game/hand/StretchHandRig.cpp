// The hand rests at the arm's origin; its trigger and noise volume sit on the "Triggers" layer so
// neither the aim ray nor the interactor ever hits them.
#include "game/hand/StretchHandRig.h"

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/system/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render_model/LineRenderer.h"
#include "engine/render_model/ModelBuilder.h"
#include "engine/render_model/ModelLibrary.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/art/Icons.h"
#include "game/hand/HandCollisionHandler.h"
#include "game/hand/StretchHandUI.h"
#include "game/persistence/variables/Bool.h"

namespace game::hand {

namespace {

using engine::GameObject;
using engine::Vector3;

// Where the arm hangs, in the camera's space.
constexpr Vector3 kArmOffset{0.3f, -0.3f, 0.4f};
constexpr float kHandRadius = 0.15f;
constexpr float kNoiseRadius = 1.0f;

void AddTrigger(GameObject& object, float radius) {
    auto* collider = object.AddComponent<engine::SphereCollider>(Vector3::zero, radius);
    collider->isTrigger = true;
}

void AddKinematicTrigger(GameObject& object, float radius) {
    AddTrigger(object, radius);
    auto* body = object.AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
}

std::shared_ptr<BaseArchitecture::Variables::Bool> PressedFlag() {
    if (auto flag = engine::Assets::Get<BaseArchitecture::Variables::Bool>("IsActionButtonPressed"))
        return flag;
    engine::Log::Warning("StretchHand: no IsActionButtonPressed variable, using a private one");
    return std::make_shared<BaseArchitecture::Variables::Bool>();
}

}  // namespace

StretchHandParts AttachStretchHand(GameObject& player, engine::Transform& camera) {
    engine::Transform* armParent = player.transform().Find("PlayerBody/PlayerHand");
    if (armParent == nullptr) armParent = &camera;
    const auto pressed = PressedFlag();
    const int triggers = engine::LayerMask::NameToLayer("Triggers");

    GameObject* arm = GameObject::Create(kHandArmName, armParent);
    arm->transform().SetPosition(camera.TransformPoint(kArmOffset));
    arm->transform().SetRotation(camera.rotation());
    GameObject* origin = GameObject::Create(kHandOriginName, &arm->transform());

    GameObject* hand = GameObject::Create(kHandName, &arm->transform());
    hand->SetActive(false);
    hand->SetLayer(triggers);
    AddKinematicTrigger(*hand, kHandRadius);

    GameObject* noise = GameObject::Create(kHandNoiseName, &hand->transform());
    noise->SetActive(false);
    noise->tag = kNoiseTag;
    noise->SetLayer(triggers);
    AddTrigger(*noise, kNoiseRadius);

    if (auto glove = engine::ModelLibrary::Get("hand")) {
        // Drawn on the default layer: the hand's own layer is a sense layer, not a visible one.
        // Small and left of the gun while it rests; fingers ahead, so it reaches when it flies.
        GameObject* model = engine::ModelBuilder::Build(glove, hand->transform(), "Model", 0,
                                                        engine::Vector3::one * 0.6f);
        model->transform().SetLocalPosition(engine::Vector3(-0.14f, -0.04f, 0.06f));
        model->transform().SetLocalEulerAngles(engine::Vector3(70.0f, -10.0f, 0.0f));
    }

    auto* handler = hand->AddComponent<HandCollisionHandler>();
    handler->IsActionButtonPressed = pressed;
    handler->HandNoiseCollider = noise;
    handler->handParent = &arm->transform();
    handler->playerTransform = &player.transform();
    hand->SetActive(true);

    GameObject* spark = GameObject::Create("HandSpark", &origin->transform());
    // A few quick sparks where the hand lands back, beside the view: not a cloud over it.
    auto* particles = spark->AddComponent<engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.sprite = art::GetIcon(art::Icon::Disc);
    particles->main.duration = 0.2f;
    particles->main.startLifetime = 0.25f;
    particles->main.startSpeed = 1.2f;
    particles->main.startSize = 0.02f;
    particles->main.startColor = engine::Color(0.75f, 0.95f, 1.0f);
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts.push_back({0.0f, 8});
    particles->shape.kind = engine::ParticleSystem::ShapeModule::Kind::Sphere;

    GameObject* launcherObject = GameObject::Create(kLauncherName, &camera);
    launcherObject->SetActive(false);
    launcherObject->AddComponent<engine::LineRenderer>();
    auto* launcher = launcherObject->AddComponent<StretchHandUI>();
    launcher->handOrigin = &origin->transform();
    launcher->handObject = hand;
    launcher->IsActionButtonPressed = pressed;
    launcher->LineRendererStartPoint = &origin->transform();
    launcher->LineRendererEndPoint = &hand->transform();
    launcher->SparkParticle = particles;
    launcher->handCollisionHandler = handler;
    if (auto* cam = camera.gameObject().GetComponent<engine::Camera>()) launcher->cam = cam;
    launcherObject->SetActive(true);

    return {launcher, handler, hand, noise, &origin->transform()};
}

}  // namespace game::hand
