// The butler's ears: the distance of what comes into the hearing trigger sets the odds of the
// next shot, and a heard noise is answered with an aimed shot instead of a chase.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/objects/Object.h"
#include "game/ai/perception/EnemyHearing.h"

namespace engine {
class AudioSource;
}

namespace BaseArchitecture::Variables {
class Float;
}

namespace game {

class ButlerEnemy;

class ButlerHearing : public EnemyHearing {
public:
    // --- editor fields ----------------------------------------------------------------------
    /// "It is the butler accuracy to shoot": chance that the next shot hits.
    std::shared_ptr<BaseArchitecture::Variables::Float> butlerAccuracy;
    /// "It is the butler Probability to shoot": sideways offset of a miss.
    std::shared_ptr<BaseArchitecture::Variables::Float> butlerProbability;
    /// Plays the butler's line, apart from the state sounds so it cuts none of them.
    engine::Handle<engine::AudioSource> dialogAudioSource;
    std::shared_ptr<const engine::AudioClip> dialogs;

    // --- runtime ----------------------------------------------------------------------------
    engine::Handle<ButlerEnemy> butlerEnemy;

    /// The odds in force; without the shared assets they live on this component.
    float ButlerAccuracy() const;
    void SetButlerAccuracy(float value);
    float ButlerProbability() const;
    void SetButlerProbability(float value);

    /// Chance that a shot at a noise `dist` units away hits: 1 up to 4, then 0.6, 0.35, 0.2.
    static float GetAccuracy(float dist);
    /// Sideways offset of a miss at `dist`: 0 up to 4, rising evenly to 1 at 10.
    static float GetProbability(float dist);

    void CheckDistance(engine::Collider& other) override;
    engine::Routine OnHeardTarget(engine::Handle<engine::Transform> target,
                                  std::string tag) override;
    /// The butler's line when the heard thing is a swarmer.
    void CheckSwarmer(engine::Transform* target);

    std::string TypeName() const override { return "ButlerHearing"; }

protected:
    void Awake() override;

private:
    float localAccuracy_ = 1.0f;
    float localProbability_ = 0.0f;
};

}  // namespace game
