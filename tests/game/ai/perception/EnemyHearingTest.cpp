// Enemy hearing: which player states and distances are heard, the power-up radius, noisy
// objects, shots and other enemies, polling, leaving the volume, and the states that ignore
// or cut short a noise.
#include "game/ai/perception/EnemyHearing.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/ai/states/AlertState.h"
#include "game/ai/states/ChaseState.h"
#include "game/ai/states/DieState.h"
#include "game/ai/states/HitState.h"
#include "game/ai/states/StunState.h"
#include "tests/game/ai/perception/PerceptionTestSupport.h"

namespace game::test {
namespace {

using engine::Vector3;

// Covers both stages of a reaction, the alert and the chase after it, so a false result means that
// neither is under way.
bool Reacting(const Enemy& enemy) {
    return enemy.IsInState<AlertState>() || enemy.IsInState<ChaseState>();
}

TEST_F(PerceptionTest, HeardTagsAndTheirRadii) {
    Listener l = MakeListener(Vector3::zero);
    // Three different radii, so that a tag which picks the wrong one shows up in the table below.
    tuning->playerHearingDistance = 4.0f;
    tuning->objectHearingDistance = 5.0f;
    tuning->gunHearingDistance = 7.0f;
    // The power-up is a percentage of the player's radius: 4 * 50 / 100 = 2. The other radii are
    // left as they are.
    powerUp->Value = 50;
    struct Case {
        const char* tag;
        bool heard;
        float radius;
    };
    // "Ai" shares the gun's radius, and tags are case-sensitive. A tag that is not heard gets the
    // largest float as its radius, so a distance check alone would let it through; IsHeardTag has
    // to be asked as well.
    const Case cases[] = {
        {"Player", true, 2.0f},
        {"Object", true, 5.0f},
        {"Bullet", true, 7.0f},
        {"Ai", true, 7.0f},
        {"Untagged", false, std::numeric_limits<float>::max()},
        {"player", false, std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(EnemyHearing::IsHeardTag(c.tag), c.heard);
        EXPECT_FLOAT_EQ(EnemyHearing::GetThreshold(c.tag, *l.hearing), c.radius);
    }
    // A negative percentage is as deaf as 0, not a radius that squares back to positive.
    powerUp->Value = -50;
    EXPECT_FLOAT_EQ(EnemyHearing::GetThreshold("Player", *l.hearing), 0.0f);
    // Without the power-up asset the tuning's radius holds.
    l.hearing->hearingPowerUp = nullptr;
    EXPECT_FLOAT_EQ(EnemyHearing::GetThreshold("Player", *l.hearing), 4.0f);
}

struct PlayerCase {
    const char* name;
    PlayerState state;
    float distance;  // from the hearing trigger's object; the volume reaches 6
    int powerUp;
    bool heard;
};

TEST_F(PerceptionTest, PlayerIsHeardOnlyWalkingWithinTheRadius) {
    // The radius here is 3 and includes its edge: 3.0 is heard, while 4.0 is not, though it lies
    // inside the volume. Power-up 50 makes the radius 1.5, which separates the cases at 2.0 and
    // 1.0. Only walking makes a sound, however near the player is.
    const PlayerCase cases[] = {
        {"walking inside the radius", PlayerState::Walk, 2.0f, 100, true},
        {"walking at the radius", PlayerState::Walk, 3.0f, 100, true},
        {"crouching right next to it", PlayerState::Crouch, 0.5f, 100, false},
        {"standing right next to it", PlayerState::Idle, 0.5f, 100, false},
        {"walking in the volume beyond the radius", PlayerState::Walk, 4.0f, 100, false},
        {"power-up 50 halves the radius", PlayerState::Walk, 2.0f, 50, false},
        {"power-up 50, within the half radius", PlayerState::Walk, 1.0f, 50, true},
        {"power-up 0 hears nobody", PlayerState::Walk, 0.5f, 0, false},
    };
    int index = 0;
    for (const PlayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own enemy, far from the others.
        const Vector3 at(100.0f * static_cast<float>(++index), 0, 0);
        powerUp->Value = c.powerUp;
        Listener l = MakeListener(at, c.name);
        SetPlayer(c.state, at + Vector3(0, 0, -c.distance));
        Settle();
        // The first check comes with the entry into the volume, so the alert is expected before
        // any polling interval has passed.
        EXPECT_EQ(l.enemy()->IsInState<AlertState>(), c.heard);
        // The alert must run its full length before the chase; the extra 0.02 carries the clock
        // just past its end.
        world.Advance(l.hearing->alertDuration + 0.02);
        EXPECT_EQ(l.enemy()->IsInState<ChaseState>(), c.heard);
        if (c.heard) {
            EXPECT_EQ(l.enemy()->chaseState->PlayerTarget.Get(), &player->transform());
        }
        // Takes the player out of this enemy's volume before the next case changes the shared
        // power-up.
        SetPlayer(PlayerState::Idle, Vector3(0, 0, -100));
        Settle();
    }
}

TEST_F(PerceptionTest, PlayerWhoStartsWalkingIsHeardAtTheNextPoll) {
    Listener l = MakeListener(Vector3::zero);
    SetPlayer(PlayerState::Crouch, Vector3(0, 0, -1));
    Settle();
    // The silent entry starts the poll. The first check after the player starts walking comes at
    // about 0.5 + 0.3 = 0.8 seconds, before the next poll, and the second at about 1.1, after it.
    world.Advance(0.5);
    motion->m_PlayerState = PlayerState::Walk;
    world.Advance(0.3);
    EXPECT_FALSE(Reacting(*l.enemy()));  // the poll is every checkInterval, not every frame
    world.Advance(0.3);
    EXPECT_TRUE(l.enemy()->IsInState<AlertState>());
}

TEST_F(PerceptionTest, WalkingPlayerIsPolledUntilWithinTheRadius) {
    Listener l = MakeListener(Vector3::zero);
    // 4.5 is between the radius of 3 and the volume's reach of 6: near enough to be polled, too
    // far to be heard.
    SetPlayer(PlayerState::Walk, Vector3(0, 0, -4.5f));
    Settle();
    // Long enough for more than one poll, so a poll that gave up after hearing nothing would fail
    // the check further down.
    world.Advance(2.5);
    EXPECT_FALSE(Reacting(*l.enemy()));
    // Still inside the volume, so no new entry: only the running poll can hear this.
    player->transform().SetPosition(Vector3(0, 0, -2));
    // One whole interval and a little more takes in a poll wherever the clock stood when the
    // player moved.
    world.Advance(l.hearing->checkInterval + 0.05);
    EXPECT_TRUE(l.enemy()->IsInState<AlertState>());
}

TEST_F(PerceptionTest, LeavingTheVolumeStopsThePoll) {
    Listener l = MakeListener(Vector3::zero);
    SetPlayer(PlayerState::Walk, Vector3(0, 0, -4.5f));
    Settle();
    // The handle tests true while a poll is running, even though the player has not been heard.
    EXPECT_TRUE(l.hearing->hearingRoutine);
    // The collider is switched off and stays off. Moving the player near afterwards therefore
    // makes no new entry, which would start a fresh poll and hide whether the old one had ended.
    auto* body = player->GetComponent<engine::Collider>();
    body->SetEnabled(false);  // ends the pair at once, with an exit
    Settle();
    EXPECT_FALSE(l.hearing->hearingRoutine);
    // Had the poll survived, the player now within the radius would be heard.
    player->transform().SetPosition(Vector3(0, 0, -1));
    world.Advance(2.5);
    EXPECT_FALSE(Reacting(*l.enemy()));
}

struct NoiseCase {
    const char* tag;
    float distance;
    bool heard;
    bool chasesPlayer;  // a shot gives away the shooter
};

TEST_F(PerceptionTest, NoisesAreHeardAndChased) {
    // The third row has a heard tag but lies beyond the object radius; the last is close by but
    // has a tag that is not heard.
    const NoiseCase cases[] = {
        {"Object", 2.0f, true, false},
        {"Ai", 2.0f, true, false},
        {"Object", 4.5f, false, false},
        {"Untagged", 1.0f, false, false},
    };
    int index = 0;
    for (const NoiseCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.distance));
        const Vector3 at(100.0f * static_cast<float>(++index), 0, 0);
        Listener l = MakeListener(at, c.tag);
        engine::GameObject* noise = MakeNoise(c.tag, at + Vector3(0, 0, -c.distance));
        Settle();
        EXPECT_EQ(l.enemy()->IsInState<AlertState>(), c.heard);
        // Whether a poll runs depends on the tag and not on the distance: the object at 4.5 is not
        // heard, yet it is polled in case it comes nearer.
        EXPECT_EQ(static_cast<bool>(l.hearing->hearingRoutine), EnemyHearing::IsHeardTag(c.tag));
        world.Advance(l.hearing->alertDuration + 0.02);
        EXPECT_EQ(l.enemy()->IsInState<ChaseState>(), c.heard);
        if (c.heard) {
            // For these tags the chase goes to the thing that made the noise, unlike a bullet,
            // which leads to the player.
            EXPECT_EQ(l.enemy()->chaseState->PlayerTarget.Get(), &noise->transform());
        }
    }
}

TEST_F(PerceptionTest, ShotIsHeardOnceTheShooterIsNearAndTheShooterIsChased) {
    Listener l = MakeListener(Vector3::zero);
    // For a bullet the distance that counts is the player's. The bullet lies 1 away, well within
    // range, so that it cannot be what holds the reaction back.
    SetPlayer(PlayerState::Idle, Vector3(0, 0, -20));
    engine::GameObject* bullet = MakeNoise("Bullet", Vector3(0, 0, -1));
    Settle();
    world.Advance(1.5);
    EXPECT_FALSE(Reacting(*l.enemy()));  // the bullet is close, the shooter is not

    player->transform().SetPosition(Vector3(0, 0, -2.5f));  // within gunHearingDistance
    // The bullet has not moved and so makes no new entry; the running poll has to notice that the
    // player is now near.
    world.Advance(l.hearing->checkInterval + 0.05);
    EXPECT_TRUE(l.enemy()->IsInState<AlertState>());
    world.Advance(l.hearing->alertDuration + 0.02);
    ASSERT_TRUE(l.enemy()->IsInState<ChaseState>());
    EXPECT_EQ(l.enemy()->chaseState->PlayerTarget.Get(), &player->transform());
    EXPECT_NE(l.enemy()->chaseState->PlayerTarget.Get(), &bullet->transform());
}

TEST_F(PerceptionTest, StunnedOrChasingEnemyIgnoresNewNoise) {
    for (States busy : {States::Stun, States::Chase}) {
        SCOPED_TRACE(EnumName(busy));
        Listener l = MakeListener(Vector3::zero, std::string(EnumName(busy)));
        // The state is set before the noise exists, so the enemy is already busy when the noise
        // enters the volume.
        l.enemy()->SetState(busy);
        engine::GameObject* noise = MakeNoise("Object", Vector3(0, 0, -1));
        Settle();
        world.Advance(l.hearing->alertDuration + 0.1);
        EXPECT_FALSE(l.enemy()->IsInState<AlertState>());
        // A chasing enemy stays in its chase state either way, so the target is what shows whether
        // the noise was taken up.
        EXPECT_NE(l.enemy()->chaseState->PlayerTarget.Get(), &noise->transform());
        // Both passes use the same place. The noise and the enemy are destroyed, and a step is
        // run, so that the next enemy does not meet leftovers.
        engine::Object::Destroy(noise);
        engine::Object::Destroy(l.parts.object());
        world.Step();
    }
}

TEST_F(PerceptionTest, NoisePolledWhenTheStunStartsIsStillHandled) {
    Listener l = MakeListener(Vector3::zero);
    SetPlayer(PlayerState::Crouch, Vector3(0, 0, -1));
    Settle();
    // The poll began before the stun, while the player was crouching. A stun keeps a new noise
    // from being taken up, but it does not stop a poll already running, so the walking player
    // still brings on the alert.
    l.enemy()->SetState(States::Stun);
    motion->m_PlayerState = PlayerState::Walk;
    world.Advance(l.hearing->checkInterval + 0.05);
    EXPECT_TRUE(l.enemy()->IsInState<AlertState>());
}

TEST_F(PerceptionTest, HitOrKilledDuringTheAlertWaitStartsNoChase) {
    struct Case {
        const char* name;
        float damage;
        bool dies;
    };
    const Case cases[] = {{"hit", 10.0f, false}, {"killed", 1000.0f, true}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(100.0f * static_cast<float>(++index), 0, 0);
        Listener l = MakeListener(at, c.name);
        MakeNoise("Object", at + Vector3(0, 0, -1));
        Settle();
        ASSERT_TRUE(l.enemy()->IsInState<AlertState>());
        world.Advance(0.2);
        l.enemy()->TakeDamage(c.damage);
        // With the 0.2 already spent, this ends 0.1 after the alert would have run out: 0.2 +
        // duration - 0.1. A chase that outlived the damage would have started by then.
        world.Advance(l.hearing->alertDuration - 0.1);
        EXPECT_FALSE(l.enemy()->IsInState<ChaseState>());
        EXPECT_EQ(l.enemy()->IsInState<DieState>(), c.dies);
        EXPECT_EQ(l.enemy()->IsInState<HitState>(), !c.dies);
    }
}

TEST_F(PerceptionTest, DyingEnemyHearsNothing) {
    Listener l = MakeListener(Vector3::zero);
    // The enemy is killed before the player walks in, so the entry itself meets an enemy that is
    // already dying.
    l.enemy()->TakeDamage(1000.0f);
    SetPlayer(PlayerState::Walk, Vector3(0, 0, -1));
    Settle();
    world.Advance(0.3);
    EXPECT_TRUE(l.enemy()->IsInState<DieState>());
}

TEST_F(PerceptionTest, EachSourceHasItsOwnPoll) {
    Listener l = MakeListener(Vector3::zero);
    // An object out of earshot is polled, then a walking player comes near: both are followed,
    // and the player, heard first, is the one chased.
    MakeNoise("Object", Vector3(0, 0, -4.5f));
    Settle();
    // Keeps the handle of the object's poll for the comparison below. The field holds the poll
    // started last, so the player's entry replaces the handle there.
    const engine::Coroutine first = l.hearing->hearingRoutine;
    SetPlayer(PlayerState::Walk, Vector3(1.5f, 0, 0));
    Settle();
    EXPECT_NE(l.hearing->hearingRoutine, first);
    EXPECT_TRUE(l.enemy()->IsInState<AlertState>());
    world.Advance(l.hearing->alertDuration + 0.02);
    // The object at 4.5 stays out of earshot, whereas the player at 1.5 is within the radius and
    // is heard on entry.
    EXPECT_EQ(l.enemy()->chaseState->PlayerTarget.Get(), &player->transform());
}

}  // namespace
}  // namespace game::test
