// The combat states on a baked floor: the chase into an attack, losing sight, the attack loop
// and its range, hit and stun reactions (and the scout that vanishes as it leaves the stun),
// and dying.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/physics/SphereCollider.h"
#include "game/ai/perception/EnemyHearing.h"
#include "game/sound/SoundManager.h"
#include "tests/game/ai/states/StateTestSupport.h"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Vector3;

/// Records the chase event's (object, started) pairs for one test.
class ChaseRecorder {
public:
    // Handler() builds a new delegate on each call. The constructor and destructor pass the same
    // owner and the same name "chase", and that pair is what the two delegates have in common when
    // the destructor unsubscribes.
    ChaseRecorder() { ChaseState::OnAnyEnemyChaseState.Subscribe(Handler()); }
    ~ChaseRecorder() { ChaseState::OnAnyEnemyChaseState.Unsubscribe(Handler()); }
    // Not copyable: a copy would take over the recorded pairs without having subscribed, and its
    // destructor would unsubscribe under an address that was not registered.
    ChaseRecorder(const ChaseRecorder&) = delete;
    ChaseRecorder& operator=(const ChaseRecorder&) = delete;
    std::vector<std::pair<engine::GameObject*, bool>> raised;

private:
    // The lambda writes through this, so the recorder must stay subscribed no longer than it
    // lives; the destructor sees to that.
    engine::Delegate<void(engine::GameObject*, bool)> Handler() {
        return engine::Delegate<void(engine::GameObject*, bool)>(
            this, "chase",
            [this](engine::GameObject* go, bool started) { raised.emplace_back(go, started); });
    }
};

TEST_F(StatesTest, ChaseRunsToTheTargetAndAttacksAtStoppingDistance) {
    PlacePlayer(Vector3(8, 0, 0));
    Walker w = MakeWalker(Vector3::zero);
    EXPECT_FLOAT_EQ(w.agent->angularSpeed, tuning->chaseRotationSpeed);
    ChaseRecorder chase;
    // The first frame after activation enters idle once more, so it has to pass before the chase
    // starts, or that idle entry would replace the chase. The other tests step once before forcing
    // a state for the same reason.
    world.Step();
    w.enemy->StartChasing(&player->transform());
    ASSERT_TRUE(w.enemy->IsInState<ChaseState>());
    EXPECT_EQ(AnimState(*w.animator), tuning->chaseStateAnimClipName);
    EXPECT_FLOAT_EQ(w.agent->speed, tuning->runSpeed);
    // No frame has run since StartChasing, so the animation, the run speed and the "started" event
    // all come from entering the state, not from a later update.
    ASSERT_EQ(chase.raised.size(), 1u);
    EXPECT_EQ(chase.raised[0], std::make_pair(w.object(), true));

    ASSERT_TRUE(StepUntil([&] { return w.enemy->IsInState<AttackState>(); }, 5.0));
    const float left = Vector3::Distance(w.position(), player->transform().position());
    // The walker covers about 8 units minus the stopping distance. The upper bound leaves 0.1 for
    // the last frame's movement, the lower one 0.6 for braking.
    EXPECT_LE(left, tuning->chaseStoppingDistance + 0.1f);
    EXPECT_GT(left, tuning->chaseStoppingDistance - 0.6f);  // stopped short, not on top
    // One pair for entering and one for leaving: a third would mean that the chase was entered
    // again on the way.
    ASSERT_EQ(chase.raised.size(), 2u);
    EXPECT_EQ(chase.raised[1], std::make_pair(w.object(), false));
    EXPECT_TRUE(w.agent->isStopped);
}

// Only the player is attacked: reaching any other target in sight (another enemy, a siren's
// source) ends the chase in a search, since the attack measures its range to the player.
TEST_F(StatesTest, ChaseAttacksOnlyThePlayerAndSearchesWhereAnythingElseWasReached) {
    enum class Target { Player, OtherEnemy };
    struct Case {
        const char* name;
        Target target;
        bool attacks;
    };
    for (const Case& c :
         {Case{"player", Target::Player, true}, Case{"other enemy", Target::OtherEnemy, false}}) {
        SCOPED_TRACE(c.name);
        // In the second case the player stands at z = -11.5, behind the wall at z = -10. The wall
        // is 30 wide and the floor 24, so no line from the enemies to the player passes its ends.
        PlacePlayer(c.target == Target::Player ? Vector3(6, 0, 0) : Vector3(0, 0, -11.5f));
        Walker w = MakeWalker(Vector3::zero);
        engine::Transform* target = &player->transform();
        engine::GameObject* made = nullptr;
        engine::GameObject* wall = nullptr;
        if (c.target == Target::OtherEnemy) {
            wall = WallAt(-10.0f);  // the player stays out of sight
            made = MakeWalker(Vector3(6, 0, 0), {}, EnemyType::ButlerEnemy, "Other").object();
            target = &made->transform();
        }
        world.Step();
        w.enemy->StartChasing(target);
        ASSERT_TRUE(w.enemy->IsInState<ChaseState>());
        // Waits for whichever state follows the chase, so a wrong successor shows up in the two
        // checks below instead of as a timeout.
        ASSERT_TRUE(StepUntil([&] { return !w.enemy->IsInState<ChaseState>(); }, 5.0));
        EXPECT_EQ(w.enemy->IsInState<AttackState>(), c.attacks);
        EXPECT_EQ(w.enemy->IsInState<SearchState>(), !c.attacks);
        world.Step(60);  // a second later: no flip back into the chase
        EXPECT_FALSE(w.enemy->IsInState<ChaseState>());
        // The next case puts its walker at the same origin, so everything this one made has to go
        // first, with a frame run in between.
        engine::Object::Destroy(w.object());
        if (made != nullptr) engine::Object::Destroy(made);
        if (wall != nullptr) engine::Object::Destroy(wall);
        world.Step();
    }
}

// Two enemies within earshot of each other hear each other, chase, search and go back to
// their patrols instead of chasing and attacking each other for good.
TEST_F(StatesTest, TwoEnemiesThatHearEachOtherGoBackToPatrol) {
    PlacePlayer(Vector3(0, 0, -11.5f));
    WallAt(-10.0f);  // the player is out of sight: only the enemies meet
    // Short idle and search times let the whole round of hearing, chasing, searching, idling and
    // patrolling fit into the 20 seconds allowed below.
    tuning->idleDuration = 0.5f;
    tuning->searchDuration = 2.0f;
    // Gives a walker a child with a trigger sphere of radius 5 centred 1 above its feet. The child
    // stays inactive until its layer, trigger flag and EnemyHearing are in place, so it does not
    // come alive half configured.
    auto ears = [&](Walker& w) {
        engine::GameObject* go = world.Create("Hearing", &w.object()->transform());
        go->SetActive(false);
        go->SetLayer(engine::Layers::Triggers);
        auto* sphere = go->AddComponent<engine::SphereCollider>(Vector3(0, 1.0f, 0), 5.0f);
        sphere->isTrigger = true;
        go->AddComponent<EnemyHearing>();
        go->SetActive(true);
    };
    // The two start 2 units apart, well inside each other's spheres, while their patrol points lie
    // at x = -8 and x = 8. Once both patrol there they are 16 apart and out of earshot, so the
    // encounter can end.
    Walker a = MakeWalker(Vector3(-1, 0, 0), {Vector3(-8, 0, 6), Vector3(-8, 0, -6)});
    Walker b = MakeWalker(Vector3(1, 0, 0), {Vector3(8, 0, 6), Vector3(8, 0, -6)});
    ears(a);
    ears(b);
    engine::Physics::SyncTransforms();
    bool chased = false;
    bool attacked = false;
    // StepUntil calls the predicate once per frame, so it doubles as a sampler: both flags latch
    // and keep a state seen in an earlier frame.
    const bool backOnPatrol = StepUntil(
        [&] {
            for (const Walker* w : {&a, &b}) {
                chased = chased || w->enemy->IsInState<ChaseState>();
                attacked = attacked || w->enemy->IsInState<AttackState>();
            }
            // Needs chased first: both enemies could be on patrol before they hear each other, and
            // the wait would then end with nothing tested.
            return chased && a.enemy->IsInState<PatrolState>() &&
                   b.enemy->IsInState<PatrolState>();
        },
        20.0);
    EXPECT_TRUE(chased) << "they never heard each other";
    EXPECT_FALSE(attacked);
    EXPECT_TRUE(backOnPatrol);
}

TEST_F(StatesTest, ChaseRefreshesTheDestinationOnlyAtItsChecks) {
    PlacePlayer(Vector3(0, 0, 9));
    Walker w = MakeWalker(Vector3(0, 0, -9));
    world.Step();
    w.enemy->StartChasing(&player->transform());
    // Stops 0.02 s after a check, so the player's move falls between two checks. The next 0.1 s
    // must still show the old destination and the 0.1 s after that the new one, which holds for an
    // interval between roughly 0.12 and 0.22 s.
    world.Advance(ChaseState::CheckInterval + 0.02);  // just past a check
    PlacePlayer(Vector3(6, 0, 9));
    world.Advance(0.1);
    EXPECT_LT(Vector3::Distance(w.agent->destination(), Vector3(0, 0, 9)), 0.2f);
    world.Advance(0.1);
    EXPECT_LT(Vector3::Distance(w.agent->destination(), Vector3(6, 0, 9)), 0.2f);
    // The remembered position is compared far more tightly than the agent's destination, because
    // it has to be the player's own position.
    EXPECT_LT(Vector3::Distance(w.enemy->chaseState->lastKnownPlayerPos, Vector3(6, 0, 9)), 1e-4f);
    EXPECT_TRUE(w.enemy->IsInState<ChaseState>());
}

TEST_F(StatesTest, LosingSightGoesToTheLastSeenPositionThenSearches) {
    PlacePlayer(Vector3(0, 0, 9));
    Walker w = MakeWalker(Vector3(0, 0, -9));
    world.Step();
    w.enemy->StartChasing(&player->transform());
    world.Advance(ChaseState::CheckInterval + 0.02);
    // Taken before the player moves: this is where the last successful check saw it, and what the
    // chase must hand on.
    const Vector3 lastSeen = player->transform().position();
    // The player moves to z = 11 and the wall goes up at z = 10 with no frame in between, so no
    // check can see the player at its new place.
    PlacePlayer(Vector3(0, 0, 11));
    WallAt(10.0f);
    world.Advance(ChaseState::CheckInterval);

    ASSERT_TRUE(w.enemy->IsInState<LastKnownPosState>());
    // Exact equality on (0, 0, 9): the state receives the remembered position, not the player's
    // present one behind the wall.
    EXPECT_EQ(w.enemy->lastKnownPosState->LastKnownPos, lastSeen);
    EXPECT_EQ(w.enemy->lastKnownPosState->PlayerTarget.Get(), &player->transform());
    ASSERT_TRUE(StepUntil([&] { return !w.enemy->IsInState<LastKnownPosState>(); }, 10.0));
    EXPECT_TRUE(w.enemy->IsInState<SearchState>());
    EXPECT_LT(Vector3::Distance(w.position(), lastSeen), LastKnownPosState::ArriveThreshold + 0.1f);
}

TEST_F(StatesTest, ChaseOffTheMeshOnlyWaits) {
    // The floor reaches 12 units from the origin, so at 50 the enemy has no navmesh under it. The
    // player is 3 units away in plain view, which keeps the chase from ending for lack of sight.
    PlacePlayer(Vector3(50, 0, 53));
    Walker w = MakeWalker(Vector3(50, 0, 50));
    world.Step();
    w.enemy->StartChasing(&player->transform());
    world.Advance(2.0);
    EXPECT_TRUE(w.enemy->IsInState<ChaseState>());
    EXPECT_FALSE(w.agent->hasPath());
}

TEST_F(StatesTest, AttackFacesThePlayerAndRestartsEveryCooldown) {
    // AttackState takes its cooldown through the constructor and keeps it in a field, so the
    // tuning is changed before the enemy is made.
    tuning->attackCooldown = 1.0f;
    PlacePlayer(Vector3(1, 0, 0));
    Walker w = MakeWalker(Vector3::zero);
    int swings = 0;
    w.animator->RegisterEvent("Fire", [&] { ++swings; });
    EventCounter attacks(AttackState::OnAttackState);
    world.Step();
    w.enemy->SetState(States::Attack);
    // Read before another frame runs, so the turn towards the player belongs to entering the
    // state.
    EXPECT_NEAR(Vector3::Dot(w.enemy->transform().forward(), Vector3::right), 1.0f, 1e-4f);
    EXPECT_EQ(attacks.raised.size(), 1u);

    // The butler's attack fires at 0.32 s into its cycle: one cycle on entry, one a second.
    world.Advance(2.5);
    EXPECT_TRUE(w.enemy->IsInState<AttackState>());
    // With a restart each second the event falls at 0.32, 1.32 and 2.32 s; the fourth would come
    // at 3.32 s, after the 2.5 s advanced here.
    EXPECT_EQ(swings, 3);

    PlacePlayer(Vector3(0, 0, 1.2f));  // still in range: the enemy turns at once
    world.Step();
    EXPECT_NEAR(Vector3::Dot(w.enemy->transform().forward(), Vector3::forward), 1.0f, 1e-4f);
}

TEST_F(StatesTest, PlayerOutOfRangeForOneFrameTurnsTheAttackIntoAChase) {
    PlacePlayer(Vector3(1, 0, 0));
    Walker w = MakeWalker(Vector3::zero);
    world.Step();
    w.enemy->SetState(States::Attack);
    world.Step();
    // Cleared so that the clip found afterwards must have been set by entering the chase.
    w.audio->clip = nullptr;
    // 0.2 beyond the stopping distance is enough: the attack lets go at the first frame that finds
    // the player out of range.
    PlacePlayer(Vector3(tuning->chaseStoppingDistance + 0.2f, 0, 0));
    world.Step();
    EXPECT_TRUE(w.enemy->IsInState<ChaseState>());
    EXPECT_EQ(w.audio->clip, tuning->chaseSound);
    // The next chase check finds the player close again.
    PlacePlayer(Vector3(1, 0, 0));
    world.Advance(ChaseState::CheckInterval + 0.05);
    EXPECT_TRUE(w.enemy->IsInState<AttackState>());
}

TEST_F(StatesTest, HitPlaysItsReactionThenStunsAfterTheLastHit) {
    Walker w = MakeWalker(Vector3::zero);
    engine::GameObject* sparks = world.Create("Sparks", &w.object()->transform());
    auto* particle = sparks->AddComponent<engine::ParticleSystem>();
    // Looping, so the effect does not end by itself: when it is no longer playing after the
    // reaction, the state has stopped it. With playOnAwake off, the hit must have started it.
    particle->main.loop = true;
    particle->main.playOnAwake = false;
    w.enemy->hitParticle = particle;
    EventCounter hits(HitState::OnAnyEnemyHit);
    world.Step();

    w.enemy->TakeDamage(10.0f);
    EXPECT_EQ(AnimState(*w.animator), "Hit");
    EXPECT_TRUE(particle->isPlaying());
    world.Advance(0.5);
    w.enemy->TakeDamage(10.0f);  // restarts the reaction
    EXPECT_EQ(hits.raised.size(), 2u);
    EXPECT_EQ(hits.raised.back(), w.object());
    // Counted from the second hit. The first was 0.5 s earlier, so without a restart its cooldown
    // would have run out 0.4 s before this point.
    world.Advance(tuning->hitCooldown - 0.1);
    EXPECT_TRUE(w.enemy->IsInState<HitState>());
    world.Advance(0.2);
    EXPECT_TRUE(w.enemy->IsInState<StunState>());
    EXPECT_FALSE(particle->isPlaying());
    EXPECT_EQ(AnimState(*w.animator), "Stunt");
}

// One row of StunTable; the name labels the failure trace and also names the enemy object.
struct StunCase {
    const char* name;
    EnemyType type;
    bool vanishes;
};

TEST_F(StatesTest, StunTable) {
    const StunCase cases[] = {
        {"a butler patrols again", EnemyType::ButlerEnemy, false},
        {"a swarmer patrols again", EnemyType::SwarmerEnemy, false},
        {"a scout vanishes as it leaves the stun", EnemyType::ScoutEnemy, true},
    };
    for (const StunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Walker w = MakeWalker(Vector3::zero, {{5, 0, 5}}, c.type, c.name);
        std::vector<Enemy*> died;
        const auto onDied = engine::Delegate<void(engine::GameObject*, Enemy*)>(
            this, "died", [&](engine::GameObject*, Enemy* enemy) { died.push_back(enemy); });
        DieState::OnEnemyDied.Subscribe(onDied);
        EventCounter relaxes(StunState::OnEnemyRelaxState);
        world.Step();
        w.enemy->SetState(States::Stun);
        EXPECT_EQ(relaxes.raised.size(), 1u);
        world.Advance(tuning->RelaxCooldown - 0.1);
        EXPECT_TRUE(w.enemy->IsInState<StunState>());
        world.Advance(0.2);
        // The handler writes to this pass's local vector, so it is removed before the vector goes
        // out of scope.
        DieState::OnEnemyDied.Unsubscribe(onDied);

        // Holds for the scout too: it is switched off while leaving the stun, yet the change to
        // patrol still completes. The active flag and the death event are what tell the types
        // apart.
        EXPECT_TRUE(w.enemy->IsInState<PatrolState>());
        EXPECT_EQ(w.object()->activeSelf(), !c.vanishes);
        EXPECT_EQ(died.size(), c.vanishes ? 1u : 0u);
        w.object()->SetActive(false);
    }
}

TEST_F(StatesTest, StunnedScoutCalledAwayAlsoVanishes) {
    Walker scout = MakeWalker(Vector3::zero, {}, EnemyType::ScoutEnemy, "Scout");
    Walker siren = MakeWalker(Vector3(5, 0, 0), {}, EnemyType::ScoutEnemy, "Siren");
    world.Step();
    scout.enemy->SetState(States::Stun);
    // The alert takes the scout out of its stun within this call, with no frame stepped, so
    // leaving early counts as much as the timeout. The siren passed as source stays active.
    Enemy::RaiseSirenAlert(&siren.object()->transform(), siren.object());
    EXPECT_FALSE(scout.object()->activeSelf());
    EXPECT_TRUE(siren.object()->activeSelf());
}

TEST_F(StatesTest, RelaxCallbackRunsOnTheFirstEntryOnly) {
    Walker w = MakeWalker(Vector3::zero);
    int relaxed = 0;
    // A state built by hand and driven directly, outside the enemy's own state changes, so Enter
    // can be repeated without waiting for the cooldown.
    StunState stun(
        w.animator, 1.0f, [&] { ++relaxed; }, w.enemy);
    stun.Enter();
    stun.Exit();
    stun.Enter();
    EXPECT_EQ(relaxed, 1);
    // A cooldown of zero is raised to a minimum: 0.01 s for the stun, 0.1 s for the attack.
    EXPECT_FLOAT_EQ(StunState(nullptr, 0.0f, nullptr, nullptr).relaxCooldown, 0.01f);
    EXPECT_FLOAT_EQ(AttackState(nullptr, nullptr, 0.0f, 1.5f, nullptr).attackCooldown, 0.1f);
}

struct DieCase {
    const char* name;
    float dieCooldown;
    double stillThereAt;  // seconds after the lethal hit; negative: not checked
    double goneAt;
};

TEST_F(StatesTest, DieTable) {
    // The first row brackets its 0.8 s cooldown with looks at 0.7 and 0.9 s. The second allows one
    // 60 Hz frame, which leaves no earlier moment to look at, hence the negative time.
    const DieCase cases[] = {
        {"after the death animation", 0.8f, 0.7, 0.9},
        {"no cooldown: gone on the first frame", 0.0f, -1.0, 1.0 / 60.0},
    };
    for (const DieCase& c : cases) {
        SCOPED_TRACE(c.name);
        tuning->dieCooldown = c.dieCooldown;
        Walker w = MakeWalker(Vector3::zero, {}, EnemyType::ButlerEnemy, c.name);
        std::vector<std::pair<engine::GameObject*, Enemy*>> died;
        const auto onDied = engine::Delegate<void(engine::GameObject*, Enemy*)>(
            this, "died",
            [&](engine::GameObject* go, Enemy* enemy) { died.emplace_back(go, enemy); });
        DieState::OnEnemyDied.Subscribe(onDied);
        std::vector<std::string> sounds;
        const auto onSound = engine::Delegate<void(std::string)>(
            this, "sound", [&](std::string key) { sounds.push_back(std::move(key)); });
        SoundManager::PlaySound.Subscribe(onSound);
        world.Step();

        w.enemy->TakeDamage(1000.0f);
        ASSERT_TRUE(w.enemy->IsInState<DieState>());
        ASSERT_EQ(died.size(), 1u);  // at once: the respawn timer starts here
        EXPECT_EQ(died[0], std::make_pair(w.object(), w.enemy));
        EXPECT_FALSE(w.agent->enabled());
        EXPECT_EQ(AnimState(*w.animator), "Die");
        if (c.stillThereAt >= 0) {
            world.Advance(c.stillThereAt);
            EXPECT_TRUE(w.object()->activeSelf());
            EXPECT_TRUE(sounds.empty());
            // Both times count from the hit, so only the difference is advanced: 0.9 - 0.7 = 0.2
            // s.
            world.Advance(c.goneAt - c.stillThereAt);
        } else {
            world.Advance(c.goneAt);
        }
        EXPECT_FALSE(w.object()->activeSelf());
        // Dying ends in no state at all, which is why the log line below is matched with nothing
        // after "to ".
        EXPECT_EQ(w.enemy->CurrentState(), nullptr);
        EXPECT_EQ(sounds, std::vector<std::string>{"Soul"});
        // Still one: the event belongs to entering the death, and vanishing does not raise it
        // again.
        EXPECT_EQ(died.size(), 1u);
        EXPECT_TRUE(world.log.Contains(LogLevel::Info, "State changed from DieState to "));
        DieState::OnEnemyDied.Unsubscribe(onDied);
        SoundManager::PlaySound.Unsubscribe(onSound);

        // Respawned: alive, on its agent, idle.
        w.object()->SetActive(true);
        EXPECT_TRUE(w.enemy->IsInState<IdleState>());
        EXPECT_TRUE(w.agent->enabled());
        EXPECT_FLOAT_EQ(w.enemy->Health(), 100.0f);
        w.object()->SetActive(false);
    }
}

TEST_F(StatesTest, EnemySwitchedOffMidDeathComesBackAlive) {
    Walker w = MakeWalker(Vector3::zero);
    world.Step();
    w.enemy->TakeDamage(1000.0f);
    // Switches the object off while DieState is still active, so the death does not get to finish
    // by itself.
    w.object()->SetActive(false);
    world.Step();
    w.object()->SetActive(true);
    EXPECT_TRUE(w.object()->activeSelf());
    EXPECT_TRUE(w.enemy->IsInState<IdleState>());
    // A second of play after the return: nothing left over from the interrupted death may switch
    // the object off again.
    world.Advance(1.0);
    EXPECT_TRUE(w.object()->activeSelf());
}

}  // namespace
}  // namespace game::test
