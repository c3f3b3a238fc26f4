// The first-person player's locomotion: joystick to velocity, gravity and landings, the
// capsule mover, crouching, head bob, the body and hand animations, and the noise state
// (PlayerState) that enemy hearing and the tutorial read.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/camera/HeadBob.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/GameEnums.h"

namespace engine {
class Animator;
class AudioSource;
class BoxCollider;
class CameraLook;
class CharacterController;
class GameObject;
class Joystick;
class Transform;
}  // namespace engine

namespace game {

class MovementController : public engine::Component {
public:
    /// Chase starts and ends of any enemy: (the enemy's object, started).
    using ChaseEvent = engine::StaticEvent<engine::GameObject*, bool>;
    /// The shoot animation taking (true) or giving up (false) priority over the body.
    using ShootPriorityEvent = engine::StaticEvent<bool>;

    /// The enemy AI and the weapon own these events; their subsystems name them here once at
    /// start-up, and every controller created afterwards listens to them until destroyed.
    /// Either may be null (nothing to hear).
    static void BindEventSources(ChaseEvent* chaseEvent, ShootPriorityEvent* shootPriorityEvent);

    // --- inputs, written by the on-screen controls -------------------------------------------
    bool Input_Sprint = false;
    bool Input_Jump = false;
    /// Scale-crouch request (see Handle_Crouch); the crouch button uses OnCrouchDown/Up.
    bool Input_Crouch = false;

    // --- editor fields, in their serialized order --------------------------------------------
    engine::Handle<engine::Joystick> m_Joystick;
    float m_Acceleration = 1.0f;
    float m_WalkSpeed = 1.0f;
    float m_RunSpeed = 3.0f;
    float m_CrouchSpeed = 0.5f;
    float m_CrouchDelay = 0.5f;
    float m_CrouchHeight = 1.0f;
    float m_BobSpeed = 1.0f;
    float m_JumpForce = 1.0f;
    float m_Gravity = 10.0f;
    float m_LandMomentum = 2.0f;
    /// Kept for the editor; the controller plays no footsteps.
    std::vector<std::shared_ptr<const engine::AudioClip>> m_FootStepSounds;
    std::shared_ptr<const engine::AudioClip> m_JumpSound;
    std::shared_ptr<const engine::AudioClip> m_LandSound;
    engine::HeadBob m_WalkBob;
    engine::HeadBob m_IdleBob;
    engine::Handle<engine::Transform> m_CameraTarget;
    engine::Handle<engine::Transform> m_PlayerBody;
    PlayerState m_PlayerState = PlayerState::Idle;
    engine::Handle<engine::Animator> m_PlayerHand;

    // --- runtime state -----------------------------------------------------------------------
    engine::Handle<engine::Transform> m_Camera;
    engine::Handle<engine::CharacterController> m_CharacterController;
    engine::Handle<engine::CameraLook> m_CameraLook;
    engine::Handle<engine::AudioSource> m_AudioSource;
    engine::Vector3 m_MovementDirection;
    engine::Vector3 m_HeadMovement;
    engine::Vector3 m_OriginalScale{1.0f, 1.0f, 1.0f};
    static constexpr float m_StickToGround = -1.0f;
    float m_MinFallLand = -10.0f;
    float m_CrouchTimeElapse = 0.0f;
    float m_OriginalLandMomentum = 2.0f;
    bool m_IsFloating = false;
    engine::Handle<engine::Transform> playerCamParent;
    bool IsCrouch = false;
    float walkSpeedCache = 0.0f;
    engine::Handle<engine::BoxCollider> boxcollider;
    engine::Handle<engine::Animator> anim;
    bool isPlayingHighPriorityAnim = false;
    float crouchDuration = 0.2f;
    float bodyCrouchY = 1.24f;
    float bodyStandY = 1.9f;
    engine::tween::TweenHandle crouchSequence;
    float cacheColliderCenterY = 0.0f;
    float cacheColliderSizeY = 0.0f;
    float cacheCharacterControlerRadius = 0.0f;
    float cacheCharacterControlerHeight = 0.0f;
    float characterControllerCrouchRadius = 0.54f;
    float characterControllerCrouchHeight = 0.82f;
    float cacheSpeed = 0.0f;
    float cacheBobSpeed = 0.0f;

    // --- properties --------------------------------------------------------------------------
    float Walk_Speed() const { return m_WalkSpeed; }
    void SetWalk_Speed(float v) { m_WalkSpeed = v; }
    float Run_Speed() const { return m_RunSpeed; }
    void SetRun_Speed(float v) { m_RunSpeed = v; }
    float Crouch_Speed() const { return m_CrouchSpeed; }
    void SetCrouch_Speed(float v) { m_CrouchSpeed = v; }
    float Jump_Force() const { return m_JumpForce; }
    void SetJump_Force(float v) { m_JumpForce = v; }
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float v) { m_Acceleration = v; }
    float Land_Momentum() const { return m_LandMomentum; }
    void SetLand_Momentum(float v) { m_LandMomentum = v; }
    float Wobble_Speed() const { return m_BobSpeed; }
    void SetWobble_Speed(float v) { m_BobSpeed = v; }

    /// Horizontal (x, z) speed of the mover's last move, units/s.
    float m_MovementVelocity() const;
    /// The joystick's axes, each -1..1; zero without a joystick.
    engine::Vector2 Input_Movement() const;
    bool m_IsWalking() const { return m_MovementVelocity() > 0.0f; }
    /// Touching ground after falling faster than m_MinFallLand.
    bool m_OnLanded() const;
    bool m_OnJump() const;
    /// The speed the stick aims at this frame.
    float m_speed() const;

    // --- operations --------------------------------------------------------------------------
    void SetState(PlayerState state) { m_PlayerState = state; }
    PlayerState GetPlayerState() const { return m_PlayerState; }

    void OnCrouchDown();
    /// Under a low ceiling the player stays crouched and stands as soon as the head is clear
    /// (or not at all if OnCrouchDown comes first), so the capsule never grows into geometry.
    void OnCrouchUp();

    void OnChase(engine::GameObject* enemy, bool chaseStatus);
    void ChaseStart();
    void ChaseExit();
    void SetHighPriorityForShoot(bool status) { isPlayingHighPriorityAnim = status; }

    void PlayAnimation(std::string_view animToPlay, float transitionDuration);
    void PlayHandAnimation(std::string_view animName);
    static bool IsAnimationPlaying(const engine::Animator* animator, std::string_view stateName);
    void SetIdle();
    void SetWalkRunState();
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& audioClip);

    void CacheColliderValues();
    void SetCollider(float centerY, float sizeY);
    void SetCharacterControler(float radius, float height);

    /// A stand-up asked for while the head was blocked, still waiting for room.
    bool standUpPending() const { return standUpPending_; }
    /// Enemies whose chase started and has not ended yet.
    int activeChases() const { return activeChases_; }

    /// Copies (Instantiate) keep the settings; Awake gives the copy its own subscriptions
    /// and forgets the original's running crouch move and chase bookkeeping.
    MovementController() = default;
    std::string TypeName() const override { return "MovementController"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Handle_InputMovement();
    void Handle_AirMovement();
    void Handle_Crouch();
    void UpdateWalkBob();

private:
    void CrouchTransition(float step);
    /// Whether something solid is within `distance` above `origin` (the player's own
    /// colliders and triggers excepted).
    bool BlockedAbove(const engine::Vector3& origin, float distance) const;
    bool RoomToStandUp() const;
    void StandUp();
    void MoveBody(float localY);

    ChaseEvent* subscribedChase_ = nullptr;
    ShootPriorityEvent* subscribedShootPriority_ = nullptr;
    bool chaseSpeedApplied_ = false;
    int activeChases_ = 0;
    bool standUpPending_ = false;
    bool warnedNoMover_ = false;
    mutable std::vector<engine::RaycastHit> headHits_;

    static inline ChaseEvent* chaseSource_ = nullptr;
    static inline ShootPriorityEvent* shootPrioritySource_ = nullptr;
};

}  // namespace game
