// Butler fixtures: butlers shaped like the level's (capsule body, "Hearing" trigger child with
// the butler's hearing, a muzzle ahead) and the scene's bullet pool.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/IHealth.h"
#include "game/ai/butler/ButlerEnemy.h"
#include "game/ai/butler/ButlerHearing.h"
#include "game/combat/ObjectsPooler.h"
#include "game/combat/ObjectsPoolerSetup.h"
#include "game/persistence/variables/Float.h"
#include "tests/game/ai/EnemyTestSupport.h"

namespace game::test {

/// The player's health as far as bullets care: what it was hit for.
class RecordingHealth : public engine::Component, public IHealth {
public:
    float Health() const override { return health; }
    void SetHealth(float value) override { health = value; }
    // Health is not held at zero, so it can go negative and still show the full damage taken; the
    // hits are counted apart from the amount.
    void TakeDamage(float amount) override {
        health -= amount;
        ++hits;
    }
    float health = 100.0f;
    int hits = 0;
};

class ButlerTest : public EnemyTest {
protected:
    void SetUp() override {
        // Must run first: the player and the tuning used below come from the base fixture.
        EnemyTest::SetUp();
        engine::Resources::SetContentRoot({});
        playerHealth = player->AddComponent<RecordingHealth>();
        tuning->idleDuration = 1000.0f;  // idle stays idle unless something happens
        // Both variables are handed to every butler that MakeButler builds, so several butlers in
        // one test share a single pair of values.
        accuracy = engine::Assets::Create<BaseArchitecture::Variables::Float>("butlerAccuracy");
        probability =
            engine::Assets::Create<BaseArchitecture::Variables::Float>("butlerProbability");
        pooler = combat::BuildObjectsPooler()->GetComponent<ObjectsPooler>();
    }

    // Plain pointers to objects that live in the scene; the struct owns nothing. ears()
    // dereferences the hearing, so it needs a Butler that MakeButler has filled.
    struct Butler {
        ButlerEnemy* enemy = nullptr;
        ButlerHearing* hearing = nullptr;
        engine::GameObject* ears() const { return &hearing->gameObject(); }
    };

    /// A butler at `position` looking along +z, deaf for [deafMin, deafMax] after a shot.
    Butler MakeButler(const engine::Vector3& position, float deafMin = 2.0f, float deafMax = 4.0f,
                      const std::string& name = "Butler") {
        Butler b;
        engine::GameObject* go = world.Create(name);
        // The butler stays inactive while it is put together, so that its components come to life
        // at SetActive(true) below, with their references already set.
        go->SetActive(false);
        go->tag = "Ai";
        go->SetLayer(engine::Layers::Enemy);
        go->transform().SetPosition(position);
        // The centre is at half the height, 0.9 of 1.8, so the capsule stands with its bottom at
        // the butler's position.
        go->AddComponent<engine::CapsuleCollider>(engine::Vector3(0, 0.9f, 0), 0.35f, 1.8f);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body stays where the test or the butler's code puts
        // it instead of falling.
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
        go->AddComponent<engine::Animator>(engine::AnimatorController::Load("anim/EnemyButler"));
        auto* audio = go->AddComponent<engine::AudioSource>();
        audio->playOnAwake = false;
        // The hearing volume is a child so that it can have the Triggers layer while the body
        // keeps Enemy.
        engine::GameObject* ears = world.Create("Hearing", &go->transform());
        ears->SetLayer(engine::Layers::Triggers);
        auto* sphere = ears->AddComponent<engine::SphereCollider>(engine::Vector3(0, 1.0f, 0), 12.0f);
        sphere->isTrigger = true;
        b.hearing = ears->AddComponent<ButlerHearing>();
        b.hearing->butlerAccuracy = accuracy;
        b.hearing->butlerProbability = probability;
        engine::GameObject* muzzle = world.Create("BulletPoint", &go->transform());
        // The muzzle is 0.55 ahead, 0.2 beyond the capsule's radius of 0.35, so a bullet's
        // starting point lies outside the butler's own body.
        muzzle->transform().SetLocalPosition(engine::Vector3(0, 0.9f, 0.55f));

        b.enemy = go->AddComponent<ButlerEnemy>();
        // The tuning is shared too: a test that changes it changes it for each butler built here.
        b.enemy->enemyCharacteristics = tuning;
        b.enemy->playerLayer = SightMask();
        b.enemy->audioSource = audio;
        // Gives the butler a patrol list that is present but has no points.
        b.enemy->patrolPointTransforms.emplace();
        b.enemy->bulletPoint = &muzzle->transform();
        // The same sphere that the hearing component sits beside, so the butler and its hearing
        // work on one volume.
        b.enemy->noiseTrigger = sphere;
        // x is the shortest deaf time and y the longest; pass equal values for a wait of known
        // length.
        b.enemy->attackCooldown = engine::Vector2(deafMin, deafMax);
        go->SetActive(true);
        // Brings the physics scene up to date with the positions just set, so that a query made
        // before the next step finds the butler in place.
        engine::Physics::SyncTransforms();
        return b;
    }

    // These pointers share ownership of the two assets, whereas the pooler and the player's health
    // below are borrowed from objects in the scene.
    std::shared_ptr<BaseArchitecture::Variables::Float> accuracy;
    std::shared_ptr<BaseArchitecture::Variables::Float> probability;
    ObjectsPooler* pooler = nullptr;
    RecordingHealth* playerHealth = nullptr;
};

}  // namespace game::test
