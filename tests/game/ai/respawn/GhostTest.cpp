// The ghost teacher: woken on the enabler's timer, flies from a random point to the one
// farthest from it in `duration`, then switches itself off until the next wake-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/events/Delegate.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "game/ai/respawn/GhostEnabler.h"
#include "game/ai/respawn/GhostTeacher.h"
#include "game/ai/respawn/TeacherGhostHandling.h"
#include "game/sound/SoundManager.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Vector3;

// Follows the ghost's cycle: GhostEnabler activates the ghost object, activation makes
// TeacherGhostHandling choose its two ends and play a sound, and landing deactivates the object so
// that the next wake-up can start a new flight. Objects are built inactive, filled in and only
// then activated, because activation is what starts them. The tests read the handling's own fields
// beside the transform, and every sound request lands in `sounds`.
class GhostTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        SoundManager::PlaySound.Subscribe(onSound);
    }
    void TearDown() override {
        // PlaySound is static and outlives the fixture, while the delegate captures `this`; left
        // subscribed, it would call into a destroyed test.
        SoundManager::PlaySound.Unsubscribe(onSound);
        GameTest::TearDown();
    }

    // The ghost stays inactive so that the caller decides when the flight starts, with duration
    // and points already set. Each call points `ghost` at the new object and leaves any earlier
    // one in the world.
    TeacherGhostHandling* MakeGhost(const std::vector<Vector3>& points, float duration) {
        engine::GameObject* group = world.Create("GhostPoints");
        ghost = world.Create("TeacherGhost");
        ghost->SetActive(false);
        auto* handling = ghost->AddComponent<TeacherGhostHandling>();
        handling->duration = duration;
        for (const Vector3& p : points) {
            engine::GameObject* point = world.Create("GhostPoint", &group->transform());
            point->transform().SetPosition(p);
            handling->points.emplace_back(&point->transform());
        }
        return handling;
    }

    engine::GameObject* ghost = nullptr;
    std::vector<std::string> sounds;
    // Kept as a member so that SetUp and TearDown pass the same delegate.
    engine::Delegate<void(std::string)> onSound{
        this, "sound", [this](std::string key) { sounds.push_back(std::move(key)); }};
};

TEST_F(GhostTest, FliesAcrossOnTheEnablersTimer) {
    // On a line, whatever the random start, the far end is one of the two extremes.
    const std::vector<Vector3> points = {Vector3(0, 2, 0), Vector3(3, 2, 0), Vector3(10, 2, 0)};
    TeacherGhostHandling* handling = MakeGhost(points, 1.0f);
    engine::GameObject* holder = world.Create("Enabler");
    holder->SetActive(false);
    auto* enabler = holder->AddComponent<GhostEnabler>();
    enabler->delayTime = 4.0f;
    enabler->teacherGhost = ghost;
    holder->SetActive(true);

    world.Advance(3.9);
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_TRUE(sounds.empty());

    // Each round takes 4 s: 0.2 to get past the wake-up, 1.0 to land, 2.8 to wait. The clock goes
    // 3.9, 4.1, 5.1, 7.9, then 8.1, so the timer must run from wake-up to wake-up, not from the
    // landing.
    for (int flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        sounds.clear();
        world.Advance(0.2);  // woken at 4 s (then 8 s)
        ASSERT_TRUE(ghost->activeSelf());
        EXPECT_EQ(sounds, std::vector<std::string>{"GhostTeacher"});
        EXPECT_TRUE(handling->_moving);
        const Vector3 start = handling->_startPos;
        const Vector3 end = handling->_endPos;
        const bool startsAtPoint = start == points[0] || start == points[1] || start == points[2];
        EXPECT_TRUE(startsAtPoint);
        // Starts at x 0 and x 3 both end at x 10 (from 3 the distances are 3 and 7), and a start
        // at x 10 ends at x 0.
        EXPECT_EQ(end, start.x < 5.0f ? points[2] : points[0]);
        EXPECT_TRUE(handling->_direction == (end - start).normalized());
        // Faces its flight.
        EXPECT_TRUE(ghost->transform().forward() == handling->_direction);
        // Somewhere on the segment, part-way.
        const Vector3 at = ghost->transform().position();
        EXPECT_NEAR(at.y, 2.0f, 1e-4f);
        EXPECT_GT((at - start).magnitude(), 0.0f);
        // About 0.1 s into a flight of 1 s, so the ghost has left its start and is well short of
        // the end.
        EXPECT_LT((at - start).magnitude(), (end - start).magnitude());

        world.Advance(1.0);
        EXPECT_FALSE(ghost->activeSelf());
        EXPECT_FALSE(handling->_moving);
        EXPECT_TRUE(ghost->transform().position() == end);
        world.Advance(2.8);  // to just before the next wake-up
        EXPECT_FALSE(ghost->activeSelf());
    }

    holder->SetActive(false);
    // Ten seconds would hold at least two more wake-ups if the timer survived its object being
    // switched off.
    world.Advance(10.0);
    EXPECT_FALSE(ghost->activeSelf());
}

TEST_F(GhostTest, ActivatingAFlyingGhostDoesNotRestartIt) {
    TeacherGhostHandling* handling = MakeGhost({Vector3(0, 0, 0), Vector3(0, 0, 10)}, 2.0f);
    ghost->SetActive(true);
    world.Advance(1.0);
    const float elapsed = handling->_elapsed;
    // The ghost is halfway through its 2 s and already active. A restart would drop `_elapsed`
    // back towards zero and play the sound a second time.
    ghost->SetActive(true);
    world.Step();
    EXPECT_GT(handling->_elapsed, elapsed);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(GhostTest, ZeroDurationLandsAtTheEndOnTheFirstFrame) {
    TeacherGhostHandling* handling = MakeGhost({Vector3(0, 0, 0), Vector3(0, 5, 0)}, 0.0f);
    ghost->SetActive(true);
    world.Step();
    EXPECT_FALSE(ghost->activeSelf());
    // A position worked out from zero divided by zero would not compare equal to the end point, so
    // this also covers the division by `duration`.
    EXPECT_TRUE(ghost->transform().position() == handling->_endPos);
}

TEST_F(GhostTest, FarthestPointSkipsTheStartAndKeepsTheEarlierOnATie) {
    TeacherGhostHandling* handling =
        MakeGhost({Vector3(0, 0, 0), Vector3(0, 0, 4), Vector3(4, 0, 0), Vector3(0, 0, 1)}, 1.0f);
    // The second and third points are both 4 away, so the earlier one is kept.
    EXPECT_TRUE(handling->GetFarthestPointFrom(Vector3::zero, 0) == Vector3(0, 0, 4));
    // From (0, 0, 4) the origin is 4 away, (4, 0, 0) about 5.7 and (0, 0, 1) 3. With -1 in the
    // last check the start joins in at distance 0 and cannot win.
    EXPECT_TRUE(handling->GetFarthestPointFrom(Vector3(0, 0, 4), 1) == Vector3(4, 0, 0));
    // Excluding nothing that exists: the start itself is a candidate too.
    EXPECT_TRUE(handling->GetFarthestPointFrom(Vector3(0, 0, 4), -1) == Vector3(4, 0, 0));
}

struct FailureCase {
    const char* name;
    int points;  // ghost points; -1: no ghost reference at all
    const char* warning;
};

TEST_F(GhostTest, FailuresWarnAndLeaveTheGhostAlone) {
    const FailureCase cases[] = {
        {"no points", 0, "Need at least 2 points to pick start and farthest end."},
        {"one point", 1, "Need at least 2 points to pick start and farthest end."},
        {"no ghost", -1, "TeacherGhost reference is missing!"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.log.Clear();
        sounds.clear();
        std::vector<Vector3> points;
        // With -1 the loop adds nothing. MakeGhost still builds a ghost, but the enabler is not
        // given it, so that ghost has to stay inactive.
        for (int i = 0; i < c.points; ++i) points.emplace_back(1, 0, 0);
        TeacherGhostHandling* handling = MakeGhost(points, 1.0f);
        // Away from the one point in use, so any move towards it would show.
        ghost->transform().SetPosition(Vector3(7, 7, 7));
        engine::GameObject* holder = world.Create("Enabler");
        holder->SetActive(false);
        auto* enabler = holder->AddComponent<GhostEnabler>();
        enabler->delayTime = 1.0f;
        if (c.points >= 0) enabler->teacherGhost = ghost;
        holder->SetActive(true);
        // Long enough for wake-ups at 1, 2 and 3 s.
        world.Advance(3.5);
        EXPECT_TRUE(world.log.Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(ghost->activeSelf(), c.points >= 0);  // stuck active: later wake-ups do nothing
        EXPECT_FALSE(handling->_moving);
        EXPECT_TRUE(ghost->transform().position() == Vector3(7, 7, 7));
        // The sound is played even though no flight follows, and only once: the later wake-ups
        // find the ghost already active.
        EXPECT_EQ(sounds.size(), c.points >= 0 ? 1u : 0u);
        // Stops this case's enabler and ghost, which would otherwise go on running beside the next
        // case's.
        holder->SetActive(false);
        ghost->SetActive(false);
    }
}

TEST_F(GhostTest, LaughAnimationEventPlaysTheLaugh) {
    engine::GameObject* go = world.Create("Teacher");
    // Inactive while it is put together, so the Animator is already in place when GhostTeacher
    // becomes active.
    go->SetActive(false);
    go->AddComponent<engine::Animator>();
    auto* teacher = go->AddComponent<GhostTeacher>();
    go->SetActive(true);
    // Calls the event's method directly, so no animation clip has to play.
    teacher->TeacherLaugh();
    EXPECT_EQ(sounds, std::vector<std::string>{"TeacherLaugh"});
}

}  // namespace
}  // namespace game::test
