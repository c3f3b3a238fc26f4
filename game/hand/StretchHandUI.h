// The stretch hand launcher on the object that owns the hand's line: shoots the hand towards the
// point under the screen centre, waits there briefly, brings it back and draws the arm.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector3.h"
#include "errand/Errand.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Bool;
}

namespace game {

class HandCollisionHandler;

/// Fill the editor fields before the object is first activated.
class StretchHandUI : public engine::Component {
public:
    StretchHandUI();

    // --- editor fields ----------------------------------------------------------------------
    engine::Handle<engine::Transform> handOrigin;
    engine::Handle<engine::GameObject> handObject;
    /// Aim ray length, and the flight length when nothing is hit.
    float fireDistance = 20.0f;
    /// Units per second, out and back.
    float fireSpeed = 25.0f;
    /// True from launch until the hand is back.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsActionButtonPressed;
    engine::Handle<engine::Transform> LineRendererStartPoint;
    engine::Handle<engine::Transform> LineRendererEndPoint;
    engine::Handle<engine::ParticleSystem> SparkParticle;

    // --- runtime ----------------------------------------------------------------------------
    engine::Handle<engine::GameObject> currentHand;
    engine::Vector3 targetPoint;
    bool isFiring = false;
    bool isReturning = false;
    bool isReturnCalled = false;
    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::Handle<engine::Camera> cam;
    /// The screen centre, taken at creation.
    engine::Vector3 centerPoint;
    engine::Handle<HandCollisionHandler> handCollisionHandler;
    /// Every layer but the trigger volumes' ("Triggers" and the enemies' senses).
    engine::LayerMask maskLayer;

    /// Launches, or drops the held item instead.
    void FireHandFromUI();
    bool IsHandFree() const;
    /// Rests at the target, then starts the way back.
    CORVID::Tasks::Errand ReturnHand();
    void UpdateLine();
    void PlaySparkParticle();
    void PlaySfx(const std::string& soundName);
    void SetLineRenderer();

    std::string TypeName() const override { return "StretchHandUI"; }

    static constexpr float kRestSeconds = 0.2f;
    static constexpr float kReachedDistance = 0.001f;
    static constexpr float kBackDistance = 0.06f;
    static constexpr float kLineWidth = 0.02f;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
