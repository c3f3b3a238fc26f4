// Frame order is input, air, crouch, bob, then one Move and one camera offset, so the mover
// sees a single sweep per frame and the head bob never fights the crouch.
#include "game/player/MovementController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraLook.h"
#include "engine/camera/FovKick.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Mathf.h"
#include "engine/objects/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/controls/Joystick.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
// Compared with squared lengths, so it stands for a length of 0.00001. Both the raw stick and the
// target velocity are tested against it.
constexpr float kZeroSqr = 1e-10f;
constexpr float kChaseBobSpeed = 6.0f;
// Centre 1.1 with size 1.0 makes the crouched box span y 0.6 to 1.6 in local space.
constexpr float kCrouchColliderCenterY = 1.1f;
constexpr float kCrouchColliderSizeY = 1.0f;
constexpr float kAnimationFade = 0.05f;
// The body animation is chosen by comparing the walking speed with the editor's walk value.
constexpr float kWalkAnimationSpeed = 3.5f;
}  // namespace

// Only the static pointers change here. A controller copies them in Awake, so rebinding later
// reaches just the controllers that wake afterwards.
void MovementController::BindEventSources(ChaseEvent* chaseEvent,
                                          ShootPriorityEvent* shootPriorityEvent) {
    chaseSource_ = chaseEvent;
    shootPrioritySource_ = shootPriorityEvent;
}

// --- properties ------------------------------------------------------------------------------

float MovementController::m_MovementVelocity() const {
    const engine::CharacterController* cc = m_CharacterController.Get();
    if (!cc) return 0.0f;
    const Vector3 v = cc->velocity();
    return Vector2(v.x, v.z).magnitude();
}

Vector2 MovementController::Input_Movement() const {
    const engine::Joystick* stick = m_Joystick.Get();
    return stick ? Vector2(stick->Horizontal(), stick->Vertical()) : Vector2::zero;
}

// Reads the floating flag and fall speed left by the previous frame, so it has to be asked before
// Handle_AirMovement resets both. With the default gravity of 10, walking off a ledge starts at -1
// and passes the -10 threshold after about 0.9 s; shorter drops land silently and without
// slowdown.
bool MovementController::m_OnLanded() const {
    const engine::CharacterController* cc = m_CharacterController.Get();
    return m_IsFloating && m_MovementDirection.y < m_MinFallLand && cc && cc->isGrounded();
}

// True in the gap between the Move that leaves the ground and the next Handle_AirMovement, which
// sets m_IsFloating. A missing mover counts as being off the ground.
bool MovementController::m_OnJump() const {
    const engine::CharacterController* cc = m_CharacterController.Get();
    return !(cc && cc->isGrounded()) && !m_IsFloating;
}

// The order of the tests is the priority: crouch beats sprint, and sprint is tested before the
// stick so that Handle_InputMovement still gets a run speed when the stick is at rest. Crouching
// by button leaves Input_Crouch alone and works through m_WalkSpeed, which OnCrouchDown swaps.
float MovementController::m_speed() const {
    if (Input_Crouch) return m_CrouchSpeed;
    if (Input_Sprint) return m_RunSpeed;
    if (Input_Movement().sqrMagnitude() == 0.0f) return 0.0f;
    return m_WalkSpeed;
}

// --- lifecycle -------------------------------------------------------------------------------

void MovementController::Awake() {
    // A copy made by Instantiate starts with none of the original's runtime bookkeeping.
    crouchSequence.Clear();
    chaseSpeedApplied_ = false;
    activeChases_ = 0;
    standUpPending_ = false;
    // Each controller remembers the events it subscribed to, so OnDestroy unsubscribes from those
    // same ones even if BindEventSources has been called again since.
    subscribedChase_ = chaseSource_;
    subscribedShootPriority_ = shootPrioritySource_;
    if (subscribedChase_) {
        subscribedChase_->Subscribe(ChaseEvent::Handler::From<&MovementController::OnChase>(this));
    }
    if (subscribedShootPriority_) {
        subscribedShootPriority_->Subscribe(
            ShootPriorityEvent::Handler::From<&MovementController::SetHighPriorityForShoot>(this));
    }
}

// The handlers are built from the same method and object as in Awake, which is what identifies the
// subscriptions to remove. The crouch tween is killed too, since it would otherwise go on moving
// the body for a controller that no longer exists.
void MovementController::OnDestroy() {
    if (subscribedChase_) {
        subscribedChase_->Unsubscribe(
            ChaseEvent::Handler::From<&MovementController::OnChase>(this));
    }
    if (subscribedShootPriority_) {
        subscribedShootPriority_->Unsubscribe(
            ShootPriorityEvent::Handler::From<&MovementController::SetHighPriorityForShoot>(this));
    }
    subscribedChase_ = nullptr;
    subscribedShootPriority_ = nullptr;
    crouchSequence.Kill();
}

// Takes the resting values that later steps measure against: scale, land momentum and camera
// position. BuildPlayerRig fills the fields after adding the component, so they must be set by the
// time this runs; changing them later doesn't update these copies.
void MovementController::Start() {
    m_Camera = m_CameraTarget;
    engine::GameObject& go = gameObject();
    m_AudioSource = go.GetComponent<engine::AudioSource>();
    m_CharacterController = go.GetComponent<engine::CharacterController>();
    m_CameraLook = go.GetComponent<engine::CameraLook>();
    m_OriginalScale = transform().localScale();
    // The full value doubles as the recovery time in seconds, because Handle_InputMovement adds dt
    // to m_LandMomentum until it is back here.
    m_OriginalLandMomentum = m_LandMomentum;
    engine::Transform* cam = m_CameraTarget.Get();
    const Vector3 rest = cam ? cam->localPosition() : Vector3::zero;
    m_WalkBob.Setup(rest);
    m_IdleBob.Setup(rest);
    playerCamParent = cam ? cam->parent() : nullptr;
    boxcollider = go.GetComponent<engine::BoxCollider>();
    anim = go.GetComponentInChildren<engine::Animator>();
}

void MovementController::Update() {
    engine::CharacterController* cc = m_CharacterController.Get();
    if (!cc) {
        if (!warnedNoMover_) {
            engine::Log::Warning(
                "MovementController on {} has no CharacterController; the "
                "player cannot move",
                gameObject().name);
            warnedNoMover_ = true;
        }
        return;
    }
    // Input runs before air, so a landing found this frame begins to slow the walk on the next
    // one. The horizontal step writes x and z, the air step writes y, and the single Move below
    // combines them.
    Handle_InputMovement();
    Handle_AirMovement();
    Handle_Crouch();
    UpdateWalkBob();

    const float dt = engine::Time::deltaTime();
    // Handles resolve to null once their object is gone, so re-read after the steps above.
    if ((cc = m_CharacterController.Get())) cc->Move(m_MovementDirection * dt);

    // m_HeadMovement is a change for this frame, added to wherever the camera already is. It is
    // cleared at the end of the frame, or the same offset would be added again.
    if (engine::Transform* cam = m_Camera.Get()) {
        cam->SetLocalPosition(cam->localPosition() + m_HeadMovement);
        if (auto* kick = cam->gameObject().GetComponent<engine::FovKick>()) {
            kick->sprint = Input_Sprint;
            // Covers both ways of crouching: the scale request in Input_Crouch and the button's
            // IsCrouch.
            kick->crouch = Input_Crouch || IsCrouch;
        }
    }
    m_HeadMovement = Vector3::zero;
}

// --- frame steps -----------------------------------------------------------------------------

void MovementController::Handle_InputMovement() {
    const float dt = engine::Time::deltaTime();
    const Vector2 input = Input_Movement();
    const float speed = m_speed();
    const engine::Transform& t = transform();
    const Vector3 forward = t.forward();
    Vector3 target = forward * (input.y * speed) + t.right() * (input.x * speed);
    target.y = 0.0f;
    // Sprinting with the stick at rest runs straight ahead, at whatever m_speed() returned.
    if (Input_Sprint && target.sqrMagnitude() < kZeroSqr) {
        target = forward * speed;
        target.y = 0.0f;
    }

    // The largest change in velocity this frame, applied to x and z separately. With an
    // acceleration of 1 and dt of 0.02 the step is 0.02, so going from 0 to 3 units/s on one axis
    // takes 150 frames, or 3 s.
    const float step = m_Acceleration * dt;
    m_MovementDirection.x = engine::Mathf::MoveTowards(m_MovementDirection.x, target.x, step);
    m_MovementDirection.z = engine::Mathf::MoveTowards(m_MovementDirection.z, target.z, step);

    // Recovery after a hard landing. With a full value of 2, the first frame at dt 0.02 gives k =
    // 0.02 / 2 = 0.01, almost a standstill. The factor scales the stored velocity, so it compounds
    // from frame to frame. The exact comparison ends the recovery because Clamp returns the full
    // value itself once it is reached.
    if (m_LandMomentum != m_OriginalLandMomentum) {
        m_LandMomentum = engine::Mathf::Clamp(m_LandMomentum + dt, 0.0f, m_OriginalLandMomentum);
        const float k =
            m_OriginalLandMomentum > 0.0f ? m_LandMomentum / m_OriginalLandMomentum : 1.0f;
        m_MovementDirection.x *= k;
        m_MovementDirection.z *= k;
    }

    // Chosen from the stick and not from the velocity, so the idle animation begins while the
    // player is still slowing down.
    if (input.sqrMagnitude() < kZeroSqr) {
        SetIdle();
    } else {
        SetWalkRunState();
    }
}

void MovementController::Handle_AirMovement() {
    engine::CharacterController* cc = m_CharacterController.Get();
    if (!cc) return;
    // Has to come before the grounded branch, which clears the floating flag and the fall speed
    // that m_OnLanded() looks at.
    if (m_OnLanded()) {
        m_LandMomentum = 0.0f;
        PlaySound(m_LandSound);
    }
    if (cc->isGrounded()) {
        m_IsFloating = false;
        // A small constant downward speed presses the mover onto the floor, so it keeps reporting
        // ground on slopes and steps instead of flickering between grounded and floating.
        m_MovementDirection.y = m_StickToGround;
        // The flag is read but not cleared here, so whoever sets it must reset it, or the player
        // jumps again on the next grounded frame.
        if (Input_Jump) {
            m_MovementDirection.y = m_JumpForce;
            PlaySound(m_JumpSound);
        }
    } else {
        m_IsFloating = true;
        // Hitting a ceiling drops the upward speed at once; without this the player would hang
        // there until gravity had used it up. Gravity still applies below, so at 10 and dt 0.02
        // the frame ends at -0.2.
        if (engine::HasFlag(cc->collisionFlags(), engine::CollisionFlags::Above)) {
            m_MovementDirection.y = 0.0f;
        }
        m_MovementDirection.y -= m_Gravity * engine::Time::deltaTime();
    }
}

void MovementController::Handle_Crouch() {
    // A stand-up refused by a low ceiling is tried again every frame until the head is clear.
    if (standUpPending_ && RoomToStandUp()) StandUp();

    engine::CharacterController* cc = m_CharacterController.Get();
    // Height and original scale are divisors below and in CrouchTransition, so a zero in either
    // skips the scaling.
    if (!cc || cc->height() <= 0.0f || m_OriginalScale.y == 0.0f) return;
    // The scale at which the capsule measures m_CrouchHeight: crouch height 1 with a capsule of 2
    // and an original scale of 1 gives 0.5.
    const float targetY = m_CrouchHeight / cc->height() * m_OriginalScale.y;
    const float currentY = transform().localScale().y;
    const float dt = engine::Time::deltaTime();
    if (Input_Crouch && currentY != targetY) {
        CrouchTransition(dt);
    } else if (!Input_Crouch && currentY != m_OriginalScale.y) {
        CrouchTransition(-dt);
    }
}

// A positive step crouches and a negative one stands up. Both move the same timer, so reversing
// halfway continues from the current pose.
void MovementController::CrouchTransition(float step) {
    engine::CharacterController* cc = m_CharacterController.Get();
    if (!cc) return;
    engine::Transform& t = transform();
    const float height = cc->height();
    const Vector3 scale = t.localScale();
    // Measured from the feet rather than from the world origin, so the head check works on
    // every floor height.
    const float headY = scale.y / m_OriginalScale.y * height;
    // Before growing, looks from the present head height up to the full one: a capsule of 2 at
    // half scale has its head at 1 and needs 1 more unit free. If that is blocked, the crouch
    // request is switched back on and the timer stays where it is.
    if (step < 0.0f && BlockedAbove(t.position() + Vector3::up * headY, height - headY)) {
        Input_Crouch = true;
        return;
    }
    m_CrouchTimeElapse = engine::Mathf::Clamp(m_CrouchTimeElapse + step, 0.0f, m_CrouchDelay);
    const float targetY = m_CrouchHeight / height * m_OriginalScale.y;
    const float progress =
        m_CrouchDelay > 0.0f ? engine::Mathf::Clamp01(m_CrouchTimeElapse / m_CrouchDelay) : 1.0f;
    // With a delay of 0.5, an elapsed time of 0.25 gives progress 0.5, so a target of 0.5 puts the
    // scale at 0.75.
    t.SetLocalScale({scale.x, engine::Mathf::Lerp(m_OriginalScale.y, targetY, progress), scale.z});
}

void MovementController::UpdateWalkBob() {
    const float velocity = m_MovementVelocity();
    // A walk bob in mid-cycle keeps running after the player stops or leaves the ground, so the
    // camera comes back to its rest position instead of staying offset.
    if ((velocity > 0.0f && !m_IsFloating) || !m_WalkBob.IsAtRest()) {
        m_HeadMovement += m_WalkBob.DoHeadBob(m_BobSpeed, m_WalkBob.range);
    } else if (!(velocity > 0.0f && m_IdleBob.IsAtRest())) {
        m_HeadMovement += m_IdleBob.DoHeadBob(1.0f, m_IdleBob.range);
    }
}

// --- animation and sound ---------------------------------------------------------------------

bool MovementController::IsAnimationPlaying(const engine::Animator* animator,
                                            std::string_view stateName) {
    if (!animator) return false;
    // During a crossfade the state being entered is the one that counts. Testing the old one would
    // make the per-frame callers start the same fade again and again.
    const engine::AnimatorStateInfo info = animator->IsInTransition(0)
                                               ? animator->GetNextAnimatorStateInfo(0)
                                               : animator->GetCurrentAnimatorStateInfo(0);
    return info.IsName(stateName);
}

// A refused request is dropped, not queued. The idle and walk steps ask again each frame, so the
// right animation returns once the shot gives up its priority.
void MovementController::PlayAnimation(std::string_view animToPlay, float transitionDuration) {
    engine::Animator* body = anim.Get();
    if (!body || isPlayingHighPriorityAnim || IsAnimationPlaying(body, animToPlay)) return;
    body->CrossFade(animToPlay, transitionDuration);
}

void MovementController::PlayHandAnimation(std::string_view animName) {
    engine::Animator* hand = m_PlayerHand.Get();
    if (!hand || IsAnimationPlaying(hand, animName)) return;
    hand->SetSpeed(IsCrouch ? 0.5f : 1.0f);
    hand->CrossFade(animName, kAnimationFade);
}

// Handle_InputMovement rewrites m_PlayerState each frame through here or SetWalkRunState, so a
// value given to SetState lasts until the next Update.
void MovementController::SetIdle() {
    PlayHandAnimation("Idle");
    m_PlayerState = IsCrouch ? PlayerState::Crouch : PlayerState::Idle;
    PlayAnimation("Idle", kAnimationFade);
}

void MovementController::SetWalkRunState() {
    PlayHandAnimation("Walk");
    if (!IsCrouch) {
        m_PlayerState = PlayerState::Walk;
        // A chase puts the run speed into m_WalkSpeed, which is how the body switches to "Run".
        // Any walk speed other than exactly 3.5 does the same.
        PlayAnimation(m_WalkSpeed == kWalkAnimationSpeed ? "walk" : "Run", kAnimationFade);
    } else {
        // While crouched, the body holds its idle pose and the hands alone show walking.
        PlayAnimation("Idle", kAnimationFade);
        m_PlayerState = PlayerState::Crouch;
    }
}

void MovementController::PlaySound(const std::shared_ptr<const engine::AudioClip>& audioClip) {
    engine::AudioSource* source = m_AudioSource.Get();
    if (!source) return;
    // A null clip still replaces the source's current one, but nothing is played.
    source->clip = audioClip;
    if (audioClip) source->PlayOneShot(audioClip);
}

// --- crouch ----------------------------------------------------------------------------------

void MovementController::CacheColliderValues() {
    // Must run at standing size. Called while crouched, it would save the small sizes as the ones
    // to go back to; the IsCrouch test in OnCrouchDown prevents that.
    if (const engine::BoxCollider* box = boxcollider.Get()) {
        cacheColliderCenterY = box->center().y;
        cacheColliderSizeY = box->size().y;
    }
    if (const engine::CharacterController* cc = m_CharacterController.Get()) {
        cacheCharacterControlerRadius = cc->radius();
        cacheCharacterControlerHeight = cc->height();
    }
}

void MovementController::SetCollider(float centerY, float sizeY) {
    engine::BoxCollider* box = boxcollider.Get();
    if (!box) return;
    const Vector3 c = box->center();
    const Vector3 s = box->size();
    box->SetCenter({c.x, centerY, c.z});
    box->SetSize({s.x, sizeY, s.z});
}

// The capsule's centre is left alone, so the new height spreads equally above and below it.
// RoomToStandUp counts on this when it works out the standing top.
void MovementController::SetCharacterControler(float radius, float height) {
    engine::CharacterController* cc = m_CharacterController.Get();
    if (!cc) return;
    cc->SetRadius(radius);
    cc->SetHeight(height);
}

// Down and up moves share one handle, so a new move takes the place of the old and OnDestroy has a
// single tween to stop.
void MovementController::MoveBody(float localY) {
    engine::Transform* body = m_PlayerBody.Get();
    if (!body) {
        crouchSequence.Kill();
        return;
    }
    crouchSequence.Replace(engine::tween::DOLocalMoveY(*body, localY, crouchDuration)
                               .SetEase(engine::tween::Ease::Linear));
}

void MovementController::OnCrouchDown() {
    if (IsCrouch) {
        // Pressed again before there was room to stand: stay down, forget the stand-up.
        standUpPending_ = false;
        return;
    }
    // The sizes are saved before the two calls that shrink them.
    CacheColliderValues();
    SetCollider(kCrouchColliderCenterY, kCrouchColliderSizeY);
    SetCharacterControler(characterControllerCrouchRadius, characterControllerCrouchHeight);
    IsCrouch = true;
    // Saves the speed in force, which may be the chase speed. With walk 1 and run 3, crouching
    // during a chase saves 3; if the chase ends meanwhile, StandUp restores 3 and ChaseExit then
    // brings back 1.
    walkSpeedCache = m_WalkSpeed;
    m_WalkSpeed = m_CrouchSpeed;
    MoveBody(bodyCrouchY);
}

void MovementController::OnCrouchUp() {
    // Standing up without having crouched would restore sizes that were never saved.
    if (!IsCrouch) return;
    if (!RoomToStandUp()) {
        standUpPending_ = true;
        return;
    }
    StandUp();
}

void MovementController::StandUp() {
    standUpPending_ = false;
    SetCollider(cacheColliderCenterY, cacheColliderSizeY);
    SetCharacterControler(cacheCharacterControlerRadius, cacheCharacterControlerHeight);
    // The flag and the walk speed are restored before the chase is settled: ChaseStart and
    // ChaseExit do nothing while IsCrouch is set, and ChaseStart saves m_WalkSpeed as the normal
    // speed.
    IsCrouch = false;
    m_WalkSpeed = walkSpeedCache;
    MoveBody(bodyStandY);
    // Chases that began or ended while crouched were ignored; catch up with them now.
    if (chaseSpeedApplied_ && activeChases_ == 0) {
        ChaseExit();
    } else if (!chaseSpeedApplied_ && activeChases_ > 0) {
        ChaseStart();
    }
}

// Compares the capsule's present top with where it would be at the saved standing height about the
// same centre. With the centre at 1, heights 0.82 and 2 and scale 1, the tops are 1.41 and 2, so
// 0.59 above the head must be free. Relies on the height saved by CacheColliderValues.
bool MovementController::RoomToStandUp() const {
    const engine::CharacterController* cc = m_CharacterController.Get();
    if (!cc) return true;
    Vector3 center;
    float radius = 0.0f;
    float height = 0.0f;
    cc->WorldCapsule(center, radius, height);
    // World height over local height gives the scale that turns the saved local height into world
    // units.
    const float scaleY = cc->height() > 0.0f ? height / cc->height() : 1.0f;
    const float top = center.y + height * 0.5f;
    const float standingTop = center.y + cacheCharacterControlerHeight * scaleY * 0.5f;
    if (standingTop <= top) return true;
    return !BlockedAbove({center.x, top, center.z}, standingTop - top);
}

bool MovementController::BlockedAbove(const Vector3& origin, float distance) const {
    if (distance <= 0.0f) return false;
    // The buffer is reused between calls, so only the first `count` entries belong to this ray.
    // All hits are needed, not just the nearest, because the player's own collider could come
    // before the ceiling.
    const int count = engine::Physics::RaycastAll(origin, Vector3::up, headHits_, distance,
                                                  engine::Physics::DefaultRaycastLayers,
                                                  engine::QueryTriggerInteraction::Ignore);
    const engine::Transform& self = transform();
    for (int i = 0; i < count; ++i) {
        const engine::Collider* hit = headHits_[static_cast<std::size_t>(i)].collider;
        if (!hit) continue;
        const engine::Transform& other = hit->transform();
        if (&other == &self || other.IsChildOf(self)) continue;
        return true;
    }
    return false;
}

// --- chase -----------------------------------------------------------------------------------

void MovementController::OnChase(engine::GameObject* /*enemy*/, bool chaseStatus) {
    // Counts enemies, so the speed drops back only when the last one gives up: two chases going 2,
    // 1, 0 call ChaseExit at 0. The count goes on changing while crouched, which lets StandUp
    // catch up, and a stray end can't take it below zero.
    if (chaseStatus) {
        ++activeChases_;
        ChaseStart();
    } else {
        if (activeChases_ > 0) --activeChases_;
        if (activeChases_ == 0) ChaseExit();
    }
}

void MovementController::ChaseStart() {
    // A second start must not get past this, or the raised speeds would be saved as the normal
    // ones.
    if (IsCrouch || chaseSpeedApplied_) return;
    cacheSpeed = m_WalkSpeed;
    m_WalkSpeed = m_RunSpeed;
    cacheBobSpeed = m_BobSpeed;
    m_BobSpeed = kChaseBobSpeed;
    chaseSpeedApplied_ = true;
}

void MovementController::ChaseExit() {
    if (IsCrouch || !chaseSpeedApplied_) return;
    // Puts back the values saved at the start, so a walk or bob speed set during the chase is lost
    // here.
    m_WalkSpeed = cacheSpeed;
    m_BobSpeed = cacheBobSpeed;
    chaseSpeedApplied_ = false;
}

}  // namespace game
