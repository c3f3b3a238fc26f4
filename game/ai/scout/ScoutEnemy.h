// The robot that raises the alarm. Close to the player it stops, spins its siren, faces him and
// calls every other enemy to itself. A hit makes it aggressive for a while (eyes pulsing red):
// then it strikes in melee instead. The third hit disables it; it staggers and disappears.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/ai/Enemy.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class ScoutAggresiveState;
class ScoutHitState;

/// Fill the editor fields before the object is first activated.
class ScoutEnemy : public Enemy {
public:
    ScoutEnemy();
    ~ScoutEnemy() override;

    // --- editor fields ----------------------------------------------------------------------
    engine::Handle<engine::MeshRenderer> leftEyeRenderer;
    engine::Handle<engine::MeshRenderer> rightEyeRenderer;
    /// "Eye white to red speed": seconds of one white-to-red pass.
    float duration = 1.0f;
    /// "Ease Type" of the eye animation.
    engine::tween::Ease ease = engine::tween::Ease::Linear;
    /// "It is the object that will rotate on siren": spun by `sirenRotate`.
    engine::Handle<engine::Transform> sirenTransform;
    /// "It is the FOV it enabled when robot searching or looking".
    engine::Handle<engine::GameObject> laserFOV;
    /// "How much time required to deactive the aggresive mode".
    float aggresiveModeTime = 10.0f;
    /// One effect object per hit, switched on hit by hit; at least three.
    std::vector<engine::Handle<engine::GameObject>> hitParticles;

    // --- runtime ----------------------------------------------------------------------------
    /// The eyes' own materials live on their renderers; the handles reach them.
    engine::Handle<engine::MeshRenderer> _leftMat;
    engine::Handle<engine::MeshRenderer> _rightMat;
    engine::tween::TweenHandle _leftTween;
    engine::tween::TweenHandle _rightTween;
    /// The siren's spin: a looping turn, paused at its start until the siren sounds.
    engine::tween::TweenHandle sirenRotate;
    bool isAggresiveMode = false;
    int hitCount = 0;
    std::unique_ptr<ScoutAggresiveState> scoutAggresiveState;
    std::unique_ptr<ScoutHitState> scoutHitState;

    static constexpr const char* DeActiveAggresiveModeCall = "DeActiveAggresiveMode";
    /// Hits that disable the scout.
    static constexpr int kHitsToDisable = 3;

    void SetState(States states) override;
    void DefaultColor();
    void PlayEyeAnim();
    void StopEyeAnim();
    void PlaySirenAnim();
    void StopSirenAnim();
    void HideHitParticles();
    void DeActiveAggresiveMode();

    std::string TypeName() const override { return "ScoutEnemy"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
