// The detection trigger: the player's entry and exit reach the enemy above it; nothing else
// does; and wired to a real enemy, a player in plain view is spotted.
#include "game/ai/perception/PlayerDetection.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/IDetectedPlayer.h"
#include "game/ai/states/AlertState.h"
#include "game/ai/states/IdleState.h"
#include "tests/game/ai/perception/PerceptionTestSupport.h"

namespace game::test {
namespace {

using engine::Vector3;

// Records the colliders that PlayerDetection passes on, standing in for an enemy through the
// IDetectedPlayer interface. The tests approach the trigger in three ways: physics moving
// colliders through a volume, a direct OnTriggerEnter call, and a real enemy whose state is read
// afterwards. Where physics does the reporting, a Settle has to follow each move before anything
// is checked.
class DetectionSpy : public engine::Component, public IDetectedPlayer {
public:
    void PlayerSpoted(engine::Collider& other) override { spotted.push_back(&other); }
    void TriggerExited(engine::Collider& other) override { exited.push_back(&other); }
    std::vector<engine::Collider*> spotted;
    std::vector<engine::Collider*> exited;
};

TEST_F(PerceptionTest, DetectionReportsOnlyThePlayer) {
    engine::GameObject* watcher = world.Create("Watcher");
    // Kinematic and free of gravity, the watcher stays where it is while physics steps, and so
    // does the volume attached to it.
    auto* body = watcher->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    auto* spy = watcher->AddComponent<DetectionSpy>();
    engine::GameObject* eyes = world.Create("Detection", &watcher->transform());
    // Centred four units ahead, the volume takes in both noises at z 3 and the player at z 5,
    // while z 20 lies beyond it.
    auto* volume = eyes->AddComponent<engine::BoxCollider>(Vector3(0, 1, 4), Vector3(5, 2, 8));
    volume->isTrigger = true;
    auto* detection = eyes->AddComponent<PlayerDetection>();
    EXPECT_EQ(detection->DetectedPlayer(), spy);

    // Both noises sit inside the volume together with the player, so the single entry in `spotted`
    // shows that their tags were turned away.
    MakeNoise("Ai", Vector3(-1, 0, 3));
    MakeNoise("Object", Vector3(1, 0, 3));
    SetPlayer(PlayerState::Walk, Vector3(0, 0, 5));
    Settle();
    auto* playerBody = player->GetComponent<engine::Collider>();
    ASSERT_EQ(spy->spotted.size(), 1u);
    EXPECT_EQ(spy->spotted[0], playerBody);
    EXPECT_TRUE(spy->exited.empty());

    player->transform().SetPosition(Vector3(0, 0, 20));
    Settle();
    ASSERT_EQ(spy->exited.size(), 1u);
    EXPECT_EQ(spy->exited[0], playerBody);
    EXPECT_EQ(spy->spotted.size(), 1u);
}

TEST_F(PerceptionTest, DetectionFindsAnEnemyAddedAfterIt) {
    engine::GameObject* watcher = world.Create("Watcher");
    engine::GameObject* eyes = world.Create("Detection", &watcher->transform());
    auto* detection = eyes->AddComponent<PlayerDetection>();
    EXPECT_EQ(detection->DetectedPlayer(), nullptr);
    auto* spy = watcher->AddComponent<DetectionSpy>();
    // Called directly, with no physics step between. The spy did not exist at the earlier lookup,
    // so its one recorded entry means the lookup was made again by the time the event was passed
    // on.
    detection->OnTriggerEnter(*player->GetComponent<engine::Collider>());
    EXPECT_EQ(spy->spotted.size(), 1u);
    EXPECT_EQ(detection->DetectedPlayer(), spy);
}

TEST_F(PerceptionTest, PlayerWalkingIntoViewAlertsTheEnemy) {
    Parts e = MakeEnemy(Vector3::zero);
    e.detection->gameObject().AddComponent<PlayerDetection>();
    // The player still stands at z -100 here, which gives an idle baseline; the fixture's idle
    // time of 1000 s keeps the state from changing by itself.
    Settle();
    EXPECT_TRUE(e.enemy->IsInState<IdleState>());

    SetPlayer(PlayerState::Crouch, Vector3(0, 0, 5));  // sight ignores how the player moves
    Settle();
    EXPECT_TRUE(e.enemy->IsInState<AlertState>());
    EXPECT_TRUE(e.enemy->detectionCorotine);

    player->transform().SetPosition(Vector3(0, 0, 20));
    Settle();
    // Leaving the volume has to end the detection routine that entering it started.
    EXPECT_FALSE(e.enemy->detectionCorotine);
}

}  // namespace
}  // namespace game::test
