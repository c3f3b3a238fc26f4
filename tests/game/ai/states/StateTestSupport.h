// Enemies for the state tests: shaped like the level prefab but standing on a small baked
// navmesh, with the butler's animator controller, their own patrol points and a loot-target
// flag. Every class-wide state event is cleared after each test.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render_model/ParticleSystem.h"
#include "game/ai/states/AlertState.h"
#include "game/ai/states/AttackState.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/HuntState.h"
#include "game/ai/states/IdleState.h"
#include "game/ai/states/LastKnownPosState.h"
#include "game/ai/states/PatrolState.h"
#include "game/ai/states/SearchState.h"
#include "game/ai/states/StunState.h"
#include "game/persistence/variables/Bool.h"
#include "tests/game/ai/EnemyTestSupport.h"

namespace game::test {

class StatesTest : public EnemyTest {
protected:
    /// Half the side of the square floor centred on the origin.
    static constexpr float kFloorHalf = 12.0f;

    void SetUp() override {
        EnemyTest::SetUp();
        tuning->searchingSound = Clip("searching");
        tuning->chaseSound = Clip("chase");
        targetMet = engine::Assets::Create<BaseArchitecture::Variables::Bool>("TestTargetMet");
        level = world.Create("Level");
        engine::GameObject* floor = world.Create("Floor", &level->transform());
        // Off the sight mask, so the rays cast from an enemy's feet never hit the ground.
        floor->SetLayer(engine::Layers::Map);
        floor->transform().SetPosition(engine::Vector3(0, -0.5f, 0));
        floor->AddComponent<engine::BoxCollider>(
            engine::Vector3::zero, engine::Vector3(2 * kFloorHalf, 1, 2 * kFloorHalf));
        engine::Physics::SyncTransforms();
        ASSERT_TRUE(engine::NavMesh::Bake({}, &level->transform()));
    }

    struct Walker {
        Enemy* enemy = nullptr;
        engine::NavMeshAgent* agent = nullptr;
        engine::Animator* animator = nullptr;
        engine::AudioSource* audio = nullptr;
        engine::GameObject* object() const { return &enemy->gameObject(); }
        engine::Vector3 position() const { return enemy->transform().position(); }
    };

    /// An enabled enemy at `position` patrolling `patrol` (world positions).
    Walker MakeWalker(const engine::Vector3& position,
                      const std::vector<engine::Vector3>& patrol = {},
                      EnemyType type = EnemyType::ButlerEnemy, const std::string& name = "Enemy") {
        Walker w;
        engine::GameObject* go = world.Create(name);
        go->SetActive(false);
        go->tag = "Ai";
        go->SetLayer(engine::Layers::Enemy);
        go->transform().SetPosition(position);
        // Reaching below the feet, unlike the level prefab's capsule, whose bottom pole is the
        // sight ray's origin: between physics steps the body lags a walking enemy, the ray
        // then starts outside its own capsule, hits it and counts as seeing an "Ai".
        go->AddComponent<engine::CapsuleCollider>(engine::Vector3(0, 0.8f, 0), 0.35f, 2.0f);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        rb->SetUseGravity(false);
        w.audio = go->AddComponent<engine::AudioSource>();
        w.audio->playOnAwake = false;
        w.agent = go->AddComponent<engine::NavMeshAgent>();
        w.animator = go->AddComponent<engine::Animator>(
            engine::AnimatorController::Load("anim/EnemyButler"));

        w.enemy = go->AddComponent<Enemy>();
        w.enemy->enemyCharacteristics = tuning;
        w.enemy->enemyType = type;
        w.enemy->playerLayer = SightMask();
        w.enemy->audioSource = w.audio;
        w.enemy->IsLevelTargetMeet = targetMet;
        w.enemy->patrolPointTransforms.emplace();
        for (const engine::Vector3& p : patrol) {
            engine::GameObject* point = world.Create("Point");
            point->transform().SetPosition(p);
            w.enemy->patrolPointTransforms->emplace_back(&point->transform());
        }
        go->SetActive(true);
        engine::Physics::SyncTransforms();
        return w;
    }

    /// A sight-blocking wall across the z axis at `z`, standing off the navmesh.
    engine::GameObject* WallAt(float z) {
        engine::GameObject* wall = world.Create("Wall");
        wall->AddComponent<engine::BoxCollider>(engine::Vector3::zero,
                                                engine::Vector3(30, 3, 0.2f));
        wall->transform().SetPosition(engine::Vector3(0, 1.0f, z));
        engine::Physics::SyncTransforms();
        return wall;
    }

    void PlacePlayer(const engine::Vector3& at) {
        player->transform().SetPosition(at);
        engine::Physics::SyncTransforms();
    }

    /// Steps frames until `done` holds or `seconds` have passed; true when it held.
    template <class F>
    bool StepUntil(F&& done, double seconds) {
        for (double t = 0; t < seconds; t += engine::test::TestWorld::kFrame) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }

    /// The animator state being faded to, or the current one outside a fade.
    static std::string AnimState(const engine::Animator& animator) {
        const engine::AnimatorStateInfo next = animator.GetNextAnimatorStateInfo(0);
        if (next.valid()) return std::string(next.name);
        return std::string(animator.GetCurrentAnimatorStateInfo(0).name);
    }

    engine::GameObject* level = nullptr;
    std::shared_ptr<BaseArchitecture::Variables::Bool> targetMet;
};

/// Counts the raises of a one-object class-wide event for one test.
class EventCounter {
public:
    explicit EventCounter(engine::StaticEvent<engine::GameObject*>& event) : event_(event) {
        event_.Subscribe(Handler());
    }
    ~EventCounter() { event_.Unsubscribe(Handler()); }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    std::vector<engine::GameObject*> raised;

private:
    engine::Delegate<void(engine::GameObject*)> Handler() {
        return engine::Delegate<void(engine::GameObject*)>(
            this, "count", [this](engine::GameObject* go) { raised.push_back(go); });
    }
    engine::StaticEvent<engine::GameObject*>& event_;
};

}  // namespace game::test
