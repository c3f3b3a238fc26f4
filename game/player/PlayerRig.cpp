// The controls talk to the controller through handles, so a control pressed after the player
// is gone does nothing instead of reaching a dead object.
#include "game/player/PlayerRig.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraLook.h"
#include "engine/camera/FovKick.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/player/LookArea.h"
#include "game/player/MovementController.h"
#include "game/player/weapon/ShootEndHandler.h"

namespace game::player {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// States loop unless told otherwise, so just the one-shot entries need the third value.
struct StateSpec {
    const char* name;
    float length;
    bool loop = true;
};

// The order of the list matters: the first entry becomes the default state, so the list must not
// be empty.
std::shared_ptr<const engine::AnimatorController> MakeController(
    const char* name, std::initializer_list<StateSpec> states) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const StateSpec& s : states) {
        engine::AnimatorState state;
        state.name = s.name;
        state.length = s.length;
        state.loop = s.loop;
        controller->states.push_back(std::move(state));
    }
    controller->defaultState = 0;
    return controller;
}

// One controller each for every player: they are immutable and shared.
const std::shared_ptr<const engine::AnimatorController>& BodyController() {
    // The state names are the strings MovementController passes to PlayAnimation, and their case
    // matters: the body has "walk" while the hand has "Walk". Built on the first call and kept
    // until the program ends, so the returned reference stays valid.
    static const auto controller = MakeController(
        "PlayerBody", {{"Idle", 2.0f}, {"walk", 1.0f}, {"Run", 0.7f}, {"Shoot", 0.35f, false}});
    return controller;
}

// The body controller's exit transition: a finished shot fades back to idle, and leaving the
// shoot state hands the body back to the movement controller.
class ShootExitToIdle : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                       int /*layerIndex*/) override {
        // A normalized time of 1 is one full pass, 0.35 s for the shot at normal speed. The fade
        // goes straight to the animator because PlayAnimation refuses requests while the shot
        // holds priority.
        if (state.normalizedTime >= 1.0f) animator.CrossFade("Idle", 0.1f);
    }
};

const std::shared_ptr<const engine::AnimatorController>& HandController() {
    static const auto controller = MakeController("PlayerHand", {{"Idle", 2.0f}, {"Walk", 1.0f}});
    return controller;
}

// The arguments are used only when the component is created; one that is already there keeps its
// own values.
template <class T, class... Args>
T* GetOrAdd(GameObject& go, Args&&... args) {
    if (T* existing = go.GetComponent<T>()) return existing;
    return go.AddComponent<T>(std::forward<Args>(args)...);
}

// With both anchors on one point, `size` is the rect's actual size. With the anchors apart, it is
// added to the span between them, so zero fills that span exactly. The centred pivot makes
// `anchoredPosition` the place of the rect's middle.
RectTransform* MakeRect(const char* name, engine::Transform& parent, Vector2 anchorMin,
                        Vector2 anchorMax, Vector2 anchoredPosition, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    // The cast holds because CreateWith gave the object a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(&go->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
}

engine::Image* AddImage(RectTransform& rt, const engine::Color& color) {
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// `corner` is the screen corner the button keeps its distance from, whatever the aspect.
engine::OnScreenButton* MakeButton(const char* name, engine::Transform& parent, Vector2 corner,
                                   Vector2 offsetFromCorner) {
    // Anchoring both ends to the corner fixes the size at 170. An x offset of -160 then covers 75
    // to 245 units from the right edge.
    RectTransform* rt =
        MakeRect(name, parent, corner, corner, offsetFromCorner, {170.0f, 170.0f});
    AddImage(*rt, {1.0f, 1.0f, 1.0f, 0.35f});
    return rt->gameObject().AddComponent<engine::OnScreenButton>();
}

}  // namespace

// Call once per player: the movement controller, body and hand are added without looking for
// earlier ones, unlike the shared components. The returned pointer belongs to the player object.
MovementController* BuildPlayerRig(GameObject& player, engine::Transform& camera,
                                   const PlayerRigSettings& settings) {
    auto* mover = player.GetComponent<engine::CharacterController>();
    if (!mover) {
        mover = player.AddComponent<engine::CharacterController>();
        mover->SetRadius(settings.capsuleRadius);
        mover->SetHeight(settings.capsuleHeight);
        // Half the height as centre puts the capsule's feet at the player's origin.
        mover->SetCenter({0.0f, settings.capsuleHeight * 0.5f, 0.0f});
    }
    // Read back from the mover and not from the settings, so the box fits a capsule that was
    // already on the player. A radius of 0.5 gives a box 1 wide.
    const float height = mover->height();
    const float width = mover->radius() * 2.0f;
    GetOrAdd<engine::BoxCollider>(player, Vector3(0.0f, height * 0.5f, 0.0f),
                                  Vector3(width, height, width));
    auto* audio = GetOrAdd<engine::AudioSource>(player);
    audio->playOnAwake = false;

    auto* look = GetOrAdd<engine::CameraLook>(player);
    look->lookSource = {&LookArea::isLooking, &LookArea::lookDelta};
    // Yaw turns the whole player and pitch turns only the camera. Looking up or down therefore
    // leaves the player's forward direction level, and that is the direction walking uses.
    look->yawTarget = &player.transform();
    look->pitchTarget = &camera;
    look->sensitivity = {settings.lookSensitivity, settings.lookSensitivity};
    look->minPitch = settings.minPitch;
    look->maxPitch = settings.maxPitch;

    // MovementController looks for this component on the camera object each frame to pass on
    // sprint and crouch.
    if (camera.gameObject().GetComponent<engine::Camera>()) {
        GetOrAdd<engine::FovKick>(camera.gameObject());
    }

    auto* controller = player.AddComponent<MovementController>();

    // The body comes first among the children so it is the animator the controller finds.
    GameObject* body = GameObject::Create("PlayerBody", &player.transform());
    body->transform().SetSiblingIndex(0);
    // Starts at the standing height the crouch returns to, so the first crouch slides from 1.9 to
    // 1.24 with the default values.
    body->transform().SetLocalPosition({0.0f, controller->bodyStandY, 0.0f});
    auto* bodyAnimator = body->AddComponent<engine::Animator>(BodyController());
    // Both behaviours hang on "Shoot", so the name must match the state in BodyController. The
    // animator takes ownership of them.
    bodyAnimator->AddBehaviour("Shoot", std::make_unique<ShootExitToIdle>());
    bodyAnimator->AddBehaviour("Shoot", std::make_unique<ShootEndHandler>());
    // Being a child of the body, the hand follows it down in a crouch, and its animator sits
    // deeper than the body's, which has to be found first.
    GameObject* hand = GameObject::Create("PlayerHand", &body->transform());
    auto* handAnimator = hand->AddComponent<engine::Animator>(HandController());

    // These have to be in place before the controller's Start, which copies the land momentum and
    // sets up both bobs from the camera's position.
    controller->m_Acceleration = settings.acceleration;
    controller->m_WalkSpeed = settings.walkSpeed;
    controller->m_RunSpeed = settings.runSpeed;
    controller->m_CrouchSpeed = settings.crouchSpeed;
    controller->m_BobSpeed = settings.bobSpeed;
    controller->m_JumpForce = settings.jumpForce;
    controller->m_Gravity = settings.gravity;
    controller->m_LandMomentum = settings.landMomentum;
    controller->m_CameraTarget = &camera;
    controller->m_PlayerBody = &body->transform();
    controller->m_PlayerHand = handAnimator;
    controller->m_WalkBob.range = {0.04f, 0.06f, 0.0f};
    controller->m_IdleBob.range = {0.0f, 0.012f, 0.0f};
    // A quarter of a cycle per second makes one idle sway last 4 s.
    controller->m_IdleBob.cyclesPerSecond = 0.25f;
    return controller;
}

// The canvas is created without a parent, so destroying the player doesn't remove it; whoever
// receives it decides how long it lives.
GameObject* BuildPlayerControls(MovementController& controller) {
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>(kControlsCanvasName);
    canvasObject->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<engine::Canvas>();
    engine::Transform& root = canvasObject->transform();
    const engine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
    // The joystick keeps to the bottom-left corner and the buttons to the bottom-right, so a
    // screen narrower than the 16:9 reference keeps every control on it.
    const Vector2 kBottomRight{1.0f, 0.0f};

    // Drawn first so the joystick and the buttons sit on top of it.
    RectTransform* lookRect =
        MakeRect(kLookAreaName, root, {0.5f, 0.0f}, {1.0f, 1.0f}, Vector2::zero, Vector2::zero);
    // Invisible, but the image is what receives touches for the look area, which fills the right
    // half of the screen.
    AddImage(*lookRect, clear);
    lookRect->gameObject().AddComponent<LookArea>();

    // Centred at (300, 300) with size 600, the touch area starts exactly in the corner and covers
    // 0 to 600 both ways, much more than the 320-unit base drawn inside it.
    RectTransform* stickArea = MakeRect(kJoystickName, root, Vector2::zero, Vector2::zero,
                                        {300.0f, 300.0f}, {600.0f, 600.0f});
    AddImage(*stickArea, clear);
    auto* joystick = stickArea->gameObject().AddComponent<engine::Joystick>();
    RectTransform* base = MakeRect("JoystickBase", *stickArea, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   Vector2::zero, {320.0f, 320.0f});
    // The base and the knob let touches through, so a drag that starts on either goes to the
    // larger area that holds the Joystick.
    AddImage(*base, {1.0f, 1.0f, 1.0f, 0.25f})->raycastTarget = false;
    RectTransform* knob = MakeRect("JoystickHandle", *base, {0.5f, 0.5f}, {0.5f, 0.5f},
                                   Vector2::zero, {140.0f, 140.0f});
    AddImage(*knob, {1.0f, 1.0f, 1.0f, 0.6f})->raycastTarget = false;
    joystick->background = base;
    joystick->handle = knob;
    controller.m_Joystick = joystick;

    // Each listener copies this handle and resolves it when pressed.
    const engine::Handle<MovementController> target(controller);
    engine::OnScreenButton* sprint = MakeButton(kSprintButtonName, root, kBottomRight, {-160.0f, 180.0f});
    // Sprint lasts from press to release, because the two listeners do nothing but set and clear
    // the flag that the controller reads each frame.
    sprint->onPress.AddListener([target] {
        if (MovementController* c = target.Get()) c->Input_Sprint = true;
    });
    sprint->onRelease.AddListener([target] {
        if (MovementController* c = target.Get()) c->Input_Sprint = false;
    });

    engine::OnScreenButton* crouch = MakeButton(kCrouchButtonName, root, kBottomRight, {-360.0f, 120.0f});
    // In toggle mode the button stays down between taps, so the player needn't hold it to remain
    // crouched. The release may come under a low ceiling; OnCrouchUp then waits for room, and
    // another press cancels that wait.
    crouch->toggleMode = true;
    crouch->onPress.AddListener([target] {
        if (MovementController* c = target.Get()) c->OnCrouchDown();
    });
    crouch->onRelease.AddListener([target] {
        if (MovementController* c = target.Get()) c->OnCrouchUp();
    });
    return canvasObject;
}

}  // namespace game::player
