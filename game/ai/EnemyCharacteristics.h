// The tuning asset of one enemy design, shared by every enemy that uses it: speeds, timings,
// hearing radii, the state sounds and the chase and patrol animation names.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/ScriptableObject.h"

namespace game {

/// Asset file type "EnemyCharacteristics". Times in seconds, distances in metres, speeds in
/// units per second, angular speed in degrees per second; every field is optional and keeps
/// the default below. Sound fields name sound-bank recipes; absent means no sound.
class EnemyCharacteristics : public engine::ScriptableObject {
public:
    static constexpr const char* kTypeName = "EnemyCharacteristics";

    /// "How long (in seconds) to idle at each waypoint"
    float idleDuration = 2.0f;
    float walkSpeed = 3.0f;
    float huntWalkSpeed = 0.8f;
    /// "Time for searching (wait time to search the enemy)"
    float searchDuration = 5.0f;
    float runSpeed = 5.0f;
    /// "Stopping distance at which to switch into attack"
    float chaseStoppingDistance = 1.5f;
    float chaseRotationSpeed = 180.0f;
    /// "Seconds between repeated melee attacks"
    float attackCooldown = 1.0f;
    /// "How far enemy can see the player"
    float visionRayLength = 25.0f;
    float alertDuration = 0.75f;
    float hitCooldown = 0.8f;
    /// "Relax State Duration (wait Time)"
    float RelaxCooldown = 1.0f;
    /// "Seconds the AI stays in Die Anim before destroy/Disable"
    float dieCooldown = 0.8f;
    float bulletDetectedDelay = 0.2f;
    float playerHearingDistance = 3.0f;
    float objectHearingDistance = 3.0f;
    float gunHearingDistance = 3.0f;

    using Clip = std::shared_ptr<const engine::AudioClip>;
    Clip alertSound;
    Clip attackSound;
    Clip patrolSound;
    Clip hitSound;
    Clip dieSound;
    /// "When enemy hits and relax after hit"
    Clip breathingSound;
    Clip searchingSound;
    Clip idleSound;
    Clip chaseSound;
    Clip sirenSound;

    /// "some enemies will run or some will walk"
    std::string chaseStateAnimClipName = "Walk";
    std::string patrolStateAnimClipName = "Walk";
    /// "When enemies died, how much time required to respawn"
    float respawnDelay = 10.0f;

    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override;
};

}  // namespace game
