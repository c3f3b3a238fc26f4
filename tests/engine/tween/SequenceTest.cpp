// Sequences: order of tweens, intervals and callbacks; joins; loops; kill.
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"

#include <string>
#include <vector>

#include "engine/objects/Time.h"
#include "tests/support/TestWorld.h"

namespace engine::tween {
namespace {

// Builds sequences of moves, intervals and callbacks, then steps the world and checks where the
// object stands and when callbacks ran. Frames last 1/8 s, so the boundaries between most items
// land on a frame. The fixture supplies one object to move and a trace of callback names with
// their frame numbers. Tests cover the timeline played forwards, backwards, repeated, cut short,
// and guarded against late changes.
constexpr double kDt = 0.125;

class SequenceTest : public test::WorldTest {
protected:
    // Must stay declared before t, which is initialised from it.
    GameObject* go = world.Create("item");
    Transform& t = go->transform();
    std::vector<std::string> trace;
    float X() const { return t.position().x; }
    // Records the name with the current frame number: 0.75 s / 0.125 s gives "callback@6". Adding
    // 0.5 rounds to the nearest frame, so a time a hair below a boundary is not cut down to the
    // frame before.
    void Mark(const std::string& what) {
        trace.push_back(what + "@" + std::to_string(static_cast<int>(Time::time() / kDt + 0.5)));
    }
};

TEST_F(SequenceTest, ItemsRunInOrderWithIntervalsAndCallbacks) {
    // The joined scale runs beside the first move and adds no length: 0.5 + 0.25 + 0.5 = 1.25 s.
    // The callback and the second move's start both fall at 0.75 s, frame 6, and fire in the order
    // they were appended.
    Sequence s = DOTween::Sequence();
    s.Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Join(DOScale(t, 2.0f, 0.25f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .AppendCallback([this] { Mark("callback"); })
        .Append(DOMoveX(t, 2, 0.5f).SetEase(Ease::Linear).OnStart([this] { Mark("second"); }))
        .OnComplete([this] { Mark("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    world.Step(2, kDt);  // 0.25 s
    EXPECT_FLOAT_EQ(X(), 0.5f);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
    world.Step(3, kDt);  // 0.625 s: inside the interval
    EXPECT_FLOAT_EQ(X(), 1.0f);
    EXPECT_TRUE(trace.empty());
    world.Step(3, kDt);          // 1.0 s
    EXPECT_FLOAT_EQ(X(), 1.5f);  // the second move started from where the first ended
    world.Step(2, kDt);          // 1.25 s
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"callback@6", "second@6", "complete@10"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksFireOnceEachEvenWhenOneStepCrossesThemAll) {
    Sequence s = DOTween::Sequence();
    s.AppendCallback([this] { Mark("a"); })
        .AppendInterval(0.1f)
        .AppendCallback([this] { Mark("b"); })
        .AppendInterval(0.1f)
        .AppendCallback([this] { Mark("c"); });
    world.Step(1, kDt * 2);  // 0.25 s covers the whole 0.2 s sequence
    // Two more frames show that no callback fires again after the sequence has ended.
    world.Step(2, kDt);
    EXPECT_EQ(trace, (std::vector<std::string>{"a@2", "b@2", "c@2"}));
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwardsAndRestoresStartValues) {
    Sequence s = DOTween::Sequence()
                     .Append(DOMoveX(t, 4, 0.5f).SetEase(Ease::Linear))
                     .Append(DOMoveY(t, 2, 0.5f).SetEase(Ease::Linear))
                     .SetLoops(2, LoopType::Yoyo);
    world.Step(8, kDt);  // end of the forward leg
    EXPECT_EQ(t.position(), Vector3(4, 2, 0));
    // Items are undone in reverse order, so y falls from 2 to 1 while x still holds the first
    // move's end value of 4.
    world.Step(2, kDt);  // 0.25 s back: the second move half undone
    EXPECT_EQ(t.position(), Vector3(4, 1, 0));
    world.Step(6, kDt);
    EXPECT_EQ(t.position(), Vector3(0, 0, 0));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayTheItemsAndTheirCallbacks) {
    int calls = 0;
    DOTween::Sequence()
        .Append(DOMoveX(t, 4, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3, LoopType::Restart);
    world.Step(6, kDt);  // 0.75 s: second pass, halfway
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_EQ(calls, 1);
    // At 1.5 s the third pass ends. The callback sits at the end of each 0.5 s pass, so it has run
    // at 0.5, 1.0 and 1.5 s.
    world.Step(6, kDt);
    EXPECT_FLOAT_EQ(X(), 4.0f);
    EXPECT_EQ(calls, 3);
}

TEST_F(SequenceTest, KillWithCompleteRunsTheRestOfTheTimelineAtOnce) {
    int calls = 0;
    Sequence s = DOTween::Sequence()
                     .Append(DOMoveX(t, 4, 0.5f))
                     .AppendCallback([&] { ++calls; })
                     .Append(DOMoveY(t, 2, 0.5f))
                     .OnComplete([&] { calls += 10; });
    world.Step(1, kDt);
    // The sequence is only 0.125 s in. Completing it finishes both moves, runs the pending
    // callback (1) and then OnComplete (10), and the total of 11 shows that each ran exactly once.
    s.Kill(true);
    EXPECT_EQ(t.position(), Vector3(4, 2, 0));
    EXPECT_EQ(calls, 11);
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
    // The handle is declared before the items are appended so that the callback can capture it.
    Sequence s = DOTween::Sequence();
    s.Append(DOMoveX(t, 4, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&s] { s.Kill(); })
        .Append(DOMoveX(t, 8, 0.25f));
    // Four frames would be enough for the second move to reach 8. Staying at 4 shows that nothing
    // after the callback ran, although the kill came in the middle of the sequence's own update.
    world.Step(4, kDt);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(X(), 4.0f);
}

TEST_F(SequenceTest, NestedTweensCannotBeReusedAndStartedSequencesAreSealed) {
    TweenHandle move = DOMoveX(t, 4, 0.5f);
    Sequence a = DOTween::Sequence().Append(move);
    Sequence b = DOTween::Sequence().Append(move);  // refused: already in a
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    world.Step(1, kDt);
    a.AppendInterval(1.0f);  // refused: a has started
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "one sequence only"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "once it has started"));
}

}  // namespace
}  // namespace engine::tween
