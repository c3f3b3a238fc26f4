// Tweens driven by the frame loop: values over time, loops, kill, time scale, target lifetime.
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenShortcuts.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/objects/Time.h"
#include "tests/support/TestWorld.h"

namespace engine::tween {
namespace {

// Frames of 1/8 s land exactly on the times the tests check.
constexpr double kDt = 0.125;

// Supplies one object to tween and a short way to read its x. The order of the fields matters,
// since t is bound to the transform of go. That reference does not outlive the object, so a test
// that destroys go checks handles and counters afterwards, not X().
class TweenTest : public test::WorldTest {
protected:
    GameObject* go = world.Create("mover");
    Transform& t = go->transform();
    float X() const { return t.position().x; }
};

TEST_F(TweenTest, MovesFromTheCurrentValueToTheEndOverItsDuration) {
    t.SetPosition({2, 0, 0});
    int completed = 0;
    TweenHandle h =
        DOMove(t, {4, 1, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    world.Step(4, kDt);
    EXPECT_EQ(t.position(), Vector3(3, 0.5f, 0));
    EXPECT_TRUE(h.IsPlaying());
    world.Step(4, kDt);
    EXPECT_EQ(t.position(), Vector3(4, 1, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());  // auto-killed
    // Stepping on past the end shows that completion is reported once and not on every later
    // frame.
    world.Step(4, kDt);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, SingleAxisAndLocalShortcutsLeaveTheOtherAxesAlone) {
    GameObject* child = world.Create("child", &t);
    // The parent is moved and scaled so that a shortcut working in world space would give the
    // wrong numbers for the child's local position.
    t.SetPosition({10, 0, 0});
    child->transform().SetLocalPosition({1, 2, 3});
    DOLocalMoveY(child->transform(), 5, 0.5f).SetEase(Ease::Linear);
    DOScale(t, 2.0f, 0.5f);
    DOLocalRotate(child->transform(), {0, 90, 0}, 0.5f);
    world.Step(4, kDt);
    EXPECT_EQ(child->transform().localPosition(), Vector3(1, 5, 3));
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
    // Rotations are compared by angle, because interpolated quaternions need not match the Euler
    // result component for component.
    EXPECT_LT(Quaternion::Angle(child->transform().localRotation(), Quaternion::Euler(0, 90, 0)),
              0.01f);
}

// Expected x for one loop type. At 1.25 s the second loop is a quarter done: restart gives 2.5,
// yoyo gives 10 - 2.5 = 7.5. After two loops restart rests at 10, while yoyo is back at 0.
struct LoopCase {
    const char* name;
    LoopType type;
    float at1_25;  // value 1.25 s into a 0 -> 10 tween of 1 s with two loops
    float atEnd;
};

TEST_F(TweenTest, TwoLoopsRestartOrComeBack) {
    const LoopCase cases[] = {{"restart", LoopType::Restart, 2.5f, 10.0f},
                              {"yoyo", LoopType::Yoyo, 7.5f, 0.0f}};
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetPosition({0, 0, 0});
        int steps = 0;
        TweenHandle h =
            DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnStepComplete([&] {
                ++steps;
            });
        world.Step(4, kDt);
        EXPECT_FLOAT_EQ(X(), 5.0f);
        world.Step(6, kDt);
        EXPECT_FLOAT_EQ(X(), c.at1_25);
        EXPECT_EQ(steps, 1);
        // Sixteen frames in total make 2 s, the end of both loops. The step callback fires for the
        // last loop too, which brings the count to 2.
        world.Step(6, kDt);
        EXPECT_FLOAT_EQ(X(), c.atEnd);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(TweenTest, YoyoForeverKeepsGoingAndOneBigStepLandsOnTheRightLeg) {
    DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    world.Step(1, 0.25);
    world.Step(1, 0.25 + 2.0);  // capped by maximumDeltaTime: frames never jump more than 1/3 s
    // Works the position out from the actual cap. Even whole seconds run forwards and odd ones
    // backwards. With a cap of 1/3 s the elapsed time is about 0.583 s, still on the first leg, so
    // x is about 5.83.
    const float expected = [] {
        double e = 0.25 + Time::maximumDeltaTime();
        double leg = std::fmod(e, 1.0);
        return static_cast<float>(10.0 * (static_cast<int>(e) % 2 == 0 ? leg : 1.0 - leg));
    }();
    EXPECT_NEAR(X(), expected, 1e-4f);
    // Driving the system directly takes any step: 3.5 s in is the backward leg's middle.
    DOTween::KillAll();
    t.SetPosition({0, 0, 0});
    DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    TweenSystem::Instance().Update(3.5f, 3.5f);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    // A further 0.25 s takes the backward leg to three quarters, leaving x at 2.5.
    TweenSystem::Instance().Update(0.25f, 0.25f);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
}

TEST_F(TweenTest, KillLeavesTheValueKillWithCompleteJumpsToTheEnd) {
    struct Case {
        bool complete;
        float x;
        int onComplete;
    };
    // Both kinds of kill fire OnKill once. Only the completing one writes the end value and fires
    // OnComplete.
    for (Case c : {Case{false, 5.0f, 0}, Case{true, 10.0f, 1}}) {
        SCOPED_TRACE(c.complete);
        t.SetPosition({0, 0, 0});
        int completed = 0, killed = 0;
        TweenHandle h =
            DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] {
                ++killed;
            });
        world.Step(4, kDt);
        h.Kill(c.complete);
        EXPECT_FLOAT_EQ(X(), c.x);
        EXPECT_EQ(completed, c.onComplete);
        EXPECT_EQ(killed, 1);
        EXPECT_FALSE(h.IsActive());
        // Frames after the kill must leave the position alone, which shows that the tween has
        // stopped writing.
        world.Step(4, kDt);
        EXPECT_FLOAT_EQ(X(), c.x);
        h.Kill(true);  // a dead handle is harmless
        EXPECT_EQ(completed, c.onComplete);
    }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStoppedScaledOnesFreeze) {
    GameObject* other = world.Create("other");
    // SetUpdate(true) makes this tween follow unscaled time. During the 0.5 s with the time scale
    // at 0 it reaches 5, while the other stays at 0.
    DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    DOMoveX(other->transform(), 10, 1.0f).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    world.Step(4, kDt);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 0.0f);
    Time::SetTimeScale(1);
    // The frozen tween resumes where it stopped and does not catch up: 0.25 s of scaled time gives
    // 2.5.
    world.Step(2, kDt);
    EXPECT_FLOAT_EQ(X(), 7.5f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 2.5f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    int calls = 0;
    // Both callbacks feed one counter, so a final 0 shows that losing the target skips OnKill as
    // well as OnComplete, unlike an explicit Kill.
    TweenHandle h = DOMoveX(t, 10, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    GameObject* other = world.Create("other");
    Transform* otherTransform = &other->transform();
    // The sequence has no target set on itself. It ends because the object moved by its nested
    // tween is destroyed.
    Sequence s = DOTween::Sequence().Append(DOMoveX(*otherTransform, 3, 0.5f)).AppendCallback([&] {
        ++calls;
    });
    world.Step(2, kDt);
    Object::Destroy(go);
    Object::Destroy(other);
    // With the two frames before, this passes the end of both timelines, so a surviving tween
    // would have had time to fire its callbacks.
    world.Step(10, kDt);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, LinkedOwnerDyingAlsoEndsTheTween) {
    GameObject* owner = world.Create("owner");
    int calls = 0;
    // The moved object stays alive here, so the link alone ends the tween. Ten frames are 1.25 s,
    // enough for an unlinked 1 s tween to complete and raise the count.
    TweenHandle h = DOMoveX(t, 10, 1.0f).SetLink(*owner).OnComplete([&] { ++calls; });
    Object::Destroy(owner);
    world.Step(10, kDt);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ShakeWandersWithinItsStrengthAndEndsAtTheOrigin) {
    // Lies away from zero, so the final check tells a return to the starting position from a reset
    // to zero.
    const Vector3 origin(1, 2, 3);
    const Vector3 strength(0, 0, -0.5f);
    t.SetLocalPosition(origin);
    DOShakePosition(t, 0.5f, strength, 10, 90, false, true);
    bool moved = false;
    // Nine frames of 1/32 s cover about 0.28 s, so every sample is taken inside the 0.5 s shake.
    for (int i = 0; i < 9; ++i) {
        world.Step(1, 1.0 / 32.0);
        Vector3 offset = t.localPosition() - origin;
        EXPECT_FLOAT_EQ(offset.x, 0.0f);
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
        EXPECT_LE(std::abs(offset.z), 0.5f + 1e-5f);
        // An object that never moved would also pass the bounds above, so at least one sample has
        // to leave the origin clearly.
        moved = moved || std::abs(offset.z) > 0.05f;
    }
    EXPECT_TRUE(moved);
    world.Step(20, 1.0 / 32.0);
    EXPECT_EQ(t.localPosition(), origin);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ShakeScaleReturnsToTheScaleItStartedFrom) {
    // A starting scale other than 1 shows that the shake restores what it found and not a default.
    t.SetLocalScale({2, 2, 2});
    DOShakeScale(t, 0.1f, 0.25f, 10, 90, true);
    world.Step(1, 0.05);
    EXPECT_NE(t.localScale(), Vector3(2, 2, 2));
    world.Step(3, 0.05);
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, ReplaceKillsThePreviousTweenOnTheSameHandle) {
    TweenHandle handle;
    handle.Replace(DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear));
    world.Step(4, kDt);
    // A copy keeps referring to the first tween, while handle moves on to the new one.
    TweenHandle first = handle;
    handle.Replace(DOMoveX(t, -10, 1.0f).SetEase(Ease::Linear));
    EXPECT_FALSE(first.IsActive());
    world.Step(4, kDt);
    EXPECT_FLOAT_EQ(X(), -2.5f);  // from 5 halfway to -10; the first tween no longer writes
}

TEST_F(TweenTest, PausedTweensWithAnIdWaitForPlayById) {
    GameObject* other = world.Create("other");
    DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetId("Load").Pause();
    DOMoveX(other->transform(), 10, 1.0f).SetEase(Ease::Linear).SetId("Load").Pause();
    DOMoveY(t, 10, 1.0f).SetId("Other").Pause();
    // Time spent paused does not count. After these 0.5 s idle, the played tweens need another 0.5
    // s to reach 5.
    world.Step(4, kDt);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // Returns how many tweens it started. The one with the id "Other" stays paused, so y remains
    // 0.
    EXPECT_EQ(DOTween::Play("Load"), 2);
    world.Step(4, kDt);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(t.position().y, 0.0f);
}

TEST_F(TweenTest, DelayRestartAndRewind) {
    TweenHandle h = DOMoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetAutoKill(false);
    world.Step(3, kDt);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    t.SetPosition({4, 0, 0});  // the start value is read when the delay ends
    // Eight frames make 1 s, of which 0.5 s was delay. Halfway from the 4 read at the delay's end
    // to 10 is 7.
    world.Step(5, kDt);
    EXPECT_FLOAT_EQ(X(), 7.0f);
    // Goes back to the captured start value of 4, not to the 0 the object had when the tween was
    // created.
    h.Rewind();
    EXPECT_FLOAT_EQ(X(), 4.0f);
    world.Step(4, kDt);
    EXPECT_FLOAT_EQ(X(), 4.0f);  // rewound tweens are paused
    // With false the delay is not waited for again: 1 s reaches 10, whereas another 0.5 s of delay
    // would leave x at 7.
    h.Restart(false);
    world.Step(8, kDt);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_TRUE(h.IsComplete());  // kept because auto-kill is off
}

TEST_F(TweenTest, KillByTargetFindsTweensOnTheObjectsComponents) {
    GameObject* other = world.Create("other");
    TweenHandle a = DOMoveX(t, 10, 1.0f);
    TweenHandle b = DOScale(t, 3.0f, 1.0f);
    TweenHandle c = DOMoveX(other->transform(), 10, 1.0f);
    EXPECT_TRUE(DOTween::IsTweening(t));
    // Killing by game object matches tweens whose target is one of its components and returns
    // their number. The move of the other object is untouched.
    EXPECT_EQ(DOTween::Kill(*go), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
}

TEST_F(TweenTest, CatmullRomPathPassesThroughItsPointsAndEndsOnTheLast) {
    t.SetPosition({0, 0, 0});
    const Vector3 control(5, 3, 0), target(10, 0, 0);
    DOPath(t, {control, target}, 1.0f, PathType::CatmullRom).SetEase(Ease::Linear);
    float highest = 0;
    for (int i = 0; i < 64; ++i) {
        world.Step(1, 1.0 / 64.0);
        // Tracks the peak over 64 samples. A curve that merely bent towards the control point
        // would peak below 3, and one that overshot it would peak above. The tolerance allows for
        // the peak falling between samples.
        highest = std::max(highest, t.position().y);
    }
    EXPECT_EQ(t.position(), target);
    EXPECT_NEAR(highest, 3.0f, 0.05f);  // the curve goes through the control point
}

TEST_F(TweenTest, GenericTweenAndTypedText) {
    // Offers SetText and no getter, which is all that DOText needs from its target here.
    struct Label : Component {
        std::string shown;
        void SetText(const std::string& s) { shown = s; }
    };
    auto* label = go->AddComponent<Label>();
    float value = 1;
    // The getter and setter refer to a local variable, which has to outlive the tween. It does,
    // since the tween ends within the frames stepped below.
    DOTween::To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(*label);
    // Tags take no typing time and appear whole. The four visible letters share 1 s, one every
    // 0.25 s, so at 0.5 s the text is "ab" with the opening tag already attached.
    DOText(*label, "ab<b>cd</b>", 1.0f);
    world.Step(2, kDt);
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(label->shown, "a");
    world.Step(2, kDt);
    EXPECT_EQ(label->shown, "ab<b>");
    world.Step(2, kDt);
    EXPECT_EQ(label->shown, "ab<b>c");
    world.Step(2, kDt);
    EXPECT_EQ(label->shown, "ab<b>cd</b>");
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, WidgetShortcutsUseTheWidgetsOwnAccessors) {
    // Exposes its colour as a plain field, while Rect below uses getter and setter pairs. The
    // shortcuts used here work with both forms.
    struct Graphic : Component {
        Color color = Color::white;
    };
    struct Rect : Component {
        Vector2 pos;
        float fill = 0;
        Vector2 anchoredPosition() const { return pos; }
        void SetAnchoredPosition(const Vector2& v) { pos = v; }
        float fillAmount() const { return fill; }
        void SetFillAmount(float f) { fill = f; }
    };
    auto* graphic = go->AddComponent<Graphic>();
    auto* rect = go->AddComponent<Rect>();
    DOFade(*graphic, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOAnchorPosY(*rect, 400, 1.0f).SetEase(Ease::Linear);
    DOFillAmount(*rect, 1.0f, 1.0f).SetEase(Ease::Linear);
    world.Step(4, kDt);
    // Halfway through, the fade has changed alpha alone, and the anchor move has left x at 0.
    EXPECT_EQ(graphic->color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(rect->pos, Vector2(0, 200));
    EXPECT_FLOAT_EQ(rect->fill, 0.5f);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsCountingOnTheNextFrame) {
    struct Starter : Component {
        void Update() override {
            // The flag limits this to one tween. If the frame that creates it also advanced it, x
            // would already be 1.25 after the first step.
            if (!done) DOMoveX(transform(), 10, 1.0f).SetEase(Ease::Linear);
            done = true;
        }
        bool done = false;
    };
    go->AddComponent<Starter>();
    world.Step(1, kDt);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    world.Step(1, kDt);
    EXPECT_FLOAT_EQ(X(), 1.25f);
}

// Plugins are recycled as tweens end: a tween replaced on every frame (an eased crosshair)
// keeps animating its own target, beside tweens of other kinds started and ended meanwhile.
TEST_F(TweenTest, TweensReplacedEveryFrameKeepTheirOwnTargetsAndValues) {
    GameObject* other = world.Create("other");
    TweenHandle scale, move;
    for (int frame = 0; frame < 16; ++frame) {
        // Each new tween starts from the current scale and lives one frame of its two, so the
        // distance left halves every time: 1, 2, 2.5, 2.75 and so on towards 3.
        scale.Replace(DOScale(t, 3.0f, 0.25f).SetEase(Ease::Linear));
        // This move finishes in two frames and is replaced every third, so Replace also meets a
        // handle whose tween has already ended.
        if (frame % 3 == 0) move.Replace(DOMoveX(other->transform(), 8.0f, 0.25f));
        world.Step(1, kDt);
    }
    world.Step(2, kDt);
    EXPECT_EQ(t.localScale(), Vector3(3, 3, 3));
    EXPECT_FLOAT_EQ(other->transform().position().x, 8.0f);
    // The fixture's object was only scaled. A recycled move still writing to the wrong target
    // would show up here.
    EXPECT_EQ(t.position(), Vector3::zero);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ShutdownDropsEveryTween) {
    TweenHandle h = DOMoveX(t, 10, 1.0f);
    // The handle outlives the tween it refers to and can still be asked, answering that it is not
    // active.
    EngineLoop::Shutdown();
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace engine::tween
