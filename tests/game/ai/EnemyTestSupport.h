// Enemy fixtures built in code: a player the hub hands out, and enemies shaped like the level
// prefab (capsule body on the Enemy layer, a "Detection" trigger child), with their own tuning.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/Enemy.h"
#include "game/ai/EnemyCharacteristics.h"
#include "game/core/GameEvents.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {

// Tests call MakeEnemy for as many enemies as they need; all share the one tuning object made in
// SetUp, so changing a field affects each of them that reads it afterwards.
class EnemyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        tuning = engine::Assets::Create<EnemyCharacteristics>("TestEnemyCharacteristics");
        // Three separate clips, so comparing the source's clip with one of them tells which state
        // set it.
        tuning->hitSound = Clip("hit");
        tuning->dieSound = Clip("die");
        tuning->alertSound = Clip("alert");
        player = world.Create("Player");
        player->tag = "Player";
        player->SetLayer(engine::Layers::Player);
        // Centre at 0.9 with a height of 1.8 puts the feet at the object's position.
        player->AddComponent<engine::CapsuleCollider>(engine::Vector3(0, 0.9f, 0), 0.4f, 1.8f);
        GameEvents::OnPlayerTransform.Register(
            engine::Delegate<engine::Transform*()>::From<&EnemyTest::PlayerTransform>(this));
    }

    engine::Transform* PlayerTransform() { return &player->transform(); }

    static std::shared_ptr<const engine::AudioClip> Clip(const std::string& name) {
        return std::make_shared<engine::AudioClip>(name, std::vector<float>(441, 0.1f));
    }

    // The Triggers layer is left out, so detection boxes don't get in the way of the sight ray,
    // while things on Default do.
    static engine::LayerMask SightMask() {
        return engine::LayerMask::GetMask({"Default", "Enemy", "Player"});
    }

    /// An enemy at `position`, enabled; its parts are in the returned struct.
    struct Parts {
        Enemy* enemy = nullptr;
        engine::CapsuleCollider* body = nullptr;
        engine::BoxCollider* detection = nullptr;
        engine::AudioSource* audio = nullptr;
        engine::GameObject* object() const { return &enemy->gameObject(); }
    };
    Parts MakeEnemy(const engine::Vector3& position, const std::string& name = "Enemy") {
        Parts parts;
        engine::GameObject* go = world.Create(name);
        // Inactive until every field is filled in: enabling is what starts the enemy in Idle, and
        // it needs its tuning by then.
        go->SetActive(false);
        go->tag = "Ai";
        go->SetLayer(engine::Layers::Enemy);
        go->transform().SetPosition(position);
        parts.body =
            go->AddComponent<engine::CapsuleCollider>(engine::Vector3(0, 0.9f, 0), 0.35f, 1.8f);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        // Kinematic and free of gravity, so an enemy stays where the test puts it unless code
        // moves it.
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
        parts.audio = go->AddComponent<engine::AudioSource>();
        parts.audio->playOnAwake = false;
        engine::GameObject* detection = world.Create("Detection", &go->transform());
        detection->SetLayer(engine::Layers::Triggers);
        // Centred 4 ahead with a depth of 8, the box covers z from 0 to 8 in front of the enemy,
        // 2.5 to each side and 2 high.
        parts.detection = detection->AddComponent<engine::BoxCollider>(
            engine::Vector3(0, 1.0f, 4.0f), engine::Vector3(5.0f, 2.0f, 8.0f));
        parts.detection->isTrigger = true;

        parts.enemy = go->AddComponent<Enemy>();
        parts.enemy->enemyCharacteristics = tuning;
        parts.enemy->playerLayer = SightMask();
        parts.enemy->detectionTrigger = parts.detection;
        parts.enemy->audioSource = parts.audio;
        // Makes the list present but empty, which leaves the enemy without patrol points.
        parts.enemy->patrolPointTransforms.emplace();
        go->SetActive(true);
        // Brings physics up to date with the new placement, so a ray cast right after this call
        // meets the enemy where it stands.
        engine::Physics::SyncTransforms();
        return parts;
    }

    std::shared_ptr<EnemyCharacteristics> tuning;
    engine::GameObject* player = nullptr;
};

}  // namespace game::test
