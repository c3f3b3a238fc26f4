// Perception fixtures: enemies with a "Hearing" trigger child carrying a hearing component, a
// player whose movement state the hearing reads, and the shared hearing power-up.
#pragma once

#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/ai/perception/EnemyHearing.h"
#include "game/persistence/variables/Int.h"
#include "game/player/MovementController.h"
#include "tests/game/ai/EnemyTestSupport.h"

namespace game::test {

class PerceptionTest : public EnemyTest {
protected:
    /// The hearing trigger is wider than every hearing radius, so a source can be inside the
    /// volume and still out of earshot.
    static constexpr float kEarsRadius = 6.0f;

    void SetUp() override {
        EnemyTest::SetUp();
        // Idle stays idle and nothing but perception changes the state during a test.
        tuning->idleDuration = 1000.0f;
        powerUp = engine::Assets::Create<BaseArchitecture::Variables::Int>("hearingPowerUp");
        powerUp->Value = 100;
        // Disabled, so its Update never rewrites the state the test sets.
        motion = player->AddComponent<MovementController>();
        motion->SetEnabled(false);
        SetPlayer(PlayerState::Idle, engine::Vector3(0, 0, -100));
    }

    struct Listener {
        Parts parts;
        EnemyHearing* hearing = nullptr;
        Enemy* enemy() const { return parts.enemy; }
    };

    /// An enemy at `position` whose "Hearing" child holds an EnemyHearing.
    Listener MakeListener(const engine::Vector3& position, const std::string& name = "Enemy") {
        Listener l;
        l.parts = MakeEnemy(position, name);
        engine::GameObject* ears = world.Create("Hearing", &l.parts.object()->transform());
        ears->SetActive(false);
        ears->SetLayer(engine::Layers::Triggers);
        auto* sphere =
            ears->AddComponent<engine::SphereCollider>(engine::Vector3(0, 1.0f, 0), kEarsRadius);
        sphere->isTrigger = true;
        l.hearing = ears->AddComponent<EnemyHearing>();
        l.hearing->hearingPowerUp = powerUp;
        ears->SetActive(true);
        engine::Physics::SyncTransforms();
        return l;
    }

    void SetPlayer(PlayerState state, const engine::Vector3& position) {
        motion->m_PlayerState = state;
        player->transform().SetPosition(position);
    }

    /// A static noise volume tagged `tag` at `position`.
    engine::GameObject* MakeNoise(const std::string& tag, const engine::Vector3& position) {
        engine::GameObject* go = world.Create(tag + "Noise");
        go->tag = tag;
        go->transform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>(engine::Vector3(0, 0.5f, 0),
                                              engine::Vector3(0.5f, 0.5f, 0.5f));
        return go;
    }

    /// Long enough for a physics step to report what moved.
    void Settle() { world.Advance(0.05); }

    std::shared_ptr<BaseArchitecture::Variables::Int> powerUp;
    MovementController* motion = nullptr;
};

}  // namespace game::test
