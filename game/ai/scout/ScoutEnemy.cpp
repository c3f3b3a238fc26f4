// The scout's dispatch: hits count towards the third that disables it, an attack is the siren
// unless it is aggressive, and every other request stops the siren and sets the laser.
#include "game/ai/scout/ScoutEnemy.h"

#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/ai/scout/ScoutAggresiveState.h"
#include "game/ai/scout/ScoutHitState.h"
#include "game/ai/scout/SirenState.h"
#include "game/ai/states/HitState.h"

namespace game {

namespace {

constexpr float kSirenTurnTime = 0.6f;

// Kill(false) stops the tween where it is without jumping to its end value. The handle is then
// cleared, so killing it twice does no harm.
void KillTween(engine::tween::TweenHandle& tween) {
    if (tween.IsActive()) tween.Kill(false);
    tween = {};
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the state
// classes, and unique_ptr needs the complete types to destroy them.
ScoutEnemy::ScoutEnemy() = default;
ScoutEnemy::~ScoutEnemy() = default;

void ScoutEnemy::Awake() {
    Enemy::Awake();
    const EnemyCharacteristics& c = Characteristics();
    engine::Transform* player = PlayerTransform();
    // The siren and the melee attack share chaseStoppingDistance as their limit, so both give way
    // to the chase at the same distance.
    sirenState = std::make_unique<SirenState>(anim.Get(), this, player, c.chaseStoppingDistance,
                                              this);
    scoutAggresiveState = std::make_unique<ScoutAggresiveState>(
        anim.Get(), player, c.attackCooldown, c.chaseStoppingDistance, this);
    scoutHitState = std::make_unique<ScoutHitState>(anim.Get(), c.hitCooldown, this);
    _leftMat = leftEyeRenderer;
    _rightMat = rightEyeRenderer;
    DefaultColor();
    if (engine::Transform* siren = sirenTransform.Get()) {
        // FastBeyond360 is needed for a full turn, since the shortest way to 360 degrees is no
        // turn at all. Linear easing keeps the speed even across loops, and switching off
        // auto-kill keeps the tween for reuse.
        sirenRotate = engine::tween::DOLocalRotate(*siren, engine::Vector3(0.0f, 360.0f, 0.0f),
                                                   kSirenTurnTime,
                                                   engine::tween::RotateMode::FastBeyond360)
                          .SetEase(engine::tween::Ease::Linear)
                          .SetLoops(-1)
                          .SetAutoKill(false);
        sirenRotate.Pause();
    }
}

void ScoutEnemy::OnEnable() {
    Enemy::OnEnable();
    // Clears the hit count as well, so a scout that comes back takes the full three hits again.
    HideHitParticles();
}

void ScoutEnemy::OnDisable() {
    // A scout that vanished while aggressive comes back calm: its pending calm-down would
    // otherwise sound the siren of an absent scout.
    CancelInvoke(DeActiveAggresiveModeCall);
    isAggresiveMode = false;
    StopEyeAnim();
    StopSirenAnim();
    Enemy::OnDisable();
}

// Hits one and two make the scout aggressive and lead to scoutHitState; the third goes to the
// common hitState. An attack request then becomes melee or siren, depending on isAggresiveMode.
void ScoutEnemy::SetState(States states) {
    const EnemyCharacteristics& c = Characteristics();
    switch (states) {
        case States::Hit: {
            // Uses the count before it is raised: the first hit shows effect 0, the third effect
            // 2. A hit beyond the end of the list shows none.
            const auto index = static_cast<std::size_t>(hitCount);
            if (index < hitParticles.size()) {
                if (engine::GameObject* effect = hitParticles[index].Get()) effect->SetActive(true);
            }
            ++hitCount;
            if (hitCount >= kHitsToDisable) {
                PlaySFX(c.breathingSound);
                ChangeState(hitState.get());
                UpdateDieStatus(false);
                return;
            }
            isAggresiveMode = true;
            PlayEyeAnim();
            // Dropping the pending call restarts the full period: with 10 seconds, hits at 0 and 6
            // end the aggressive mode at 16, not at 10.
            CancelInvoke(DeActiveAggresiveModeCall);
            Invoke(DeActiveAggresiveModeCall, aggresiveModeTime, [this] { DeActiveAggresiveMode(); });
            PlaySFX(c.hitSound);
            ChangeState(scoutHitState.get());
            return;
        }
        case States::Attack:
            if (isAggresiveMode) {
                ChangeState(scoutAggresiveState.get());
            } else {
                PlaySFX(c.sirenSound);
                ChangeState(sirenState.get());
                PlaySirenAnim();
            }
            return;
        default:
            StopSirenAnim();
            if (engine::GameObject* laser = laserFOV.Get()) {
                // The laser is lit only while idle or searching. Hit and Attack return earlier and
                // leave it as it was.
                laser->SetActive(states == States::Idle || states == States::Search);
            }
            Enemy::SetState(states);
            return;
    }
}

void ScoutEnemy::DefaultColor() {
    for (engine::MeshRenderer* eye : {_leftMat.Get(), _rightMat.Get()}) {
        if (eye != nullptr) eye->SetColor(engine::Color::white);
    }
}

// The old tweens are killed first, so a second hit does not leave two pulses driving the same eye.
void ScoutEnemy::PlayEyeAnim() {
    KillTween(_leftTween);
    KillTween(_rightTween);
    const auto pulse = [this](engine::MeshRenderer* eye) {
        if (eye == nullptr) return engine::tween::TweenHandle{};
        return engine::tween::DOColor(*eye, engine::Color::red, duration)
            .SetEase(ease)
            .SetLoops(-1, engine::tween::LoopType::Yoyo);
    };
    _leftTween = pulse(_leftMat.Get());
    _rightTween = pulse(_rightMat.Get());
}

void ScoutEnemy::StopEyeAnim() {
    KillTween(_leftTween);
    KillTween(_rightTween);
    DefaultColor();
}

void ScoutEnemy::PlaySirenAnim() {
    // The handle is inactive when no siren transform was assigned, and the siren state then runs
    // without the spin.
    if (sirenRotate.IsActive()) sirenRotate.Restart();
}

void ScoutEnemy::StopSirenAnim() {
    if (!sirenRotate.IsActive()) return;
    sirenRotate.Pause();
    // Rewinding puts the siren back at its starting angle, ready for the next Restart.
    sirenRotate.Rewind();
}

// Effects and count are reset together because the count is the index of the next effect to show.
void ScoutEnemy::HideHitParticles() {
    for (const auto& effect : hitParticles) {
        if (engine::GameObject* go = effect.Get()) go->SetActive(false);
    }
    hitCount = 0;
}

// The flag must be cleared before SetState, which reads it to choose the siren over melee. A
// player already out of range then sends the siren state on to the chase.
void ScoutEnemy::DeActiveAggresiveMode() {
    isAggresiveMode = false;
    CancelInvoke(DeActiveAggresiveModeCall);
    SetState(States::Attack);
    StopEyeAnim();
}

}  // namespace game
