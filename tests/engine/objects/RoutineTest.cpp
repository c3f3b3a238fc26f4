// Timed routines and named delayed calls on the virtual clock.
#include "engine/objects/EngineLoop.h"
#include "engine/objects/RoutineScheduler.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/PreconditionCapture.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Checks when timed routines and named delayed calls run, by stepping a virtual clock and
// comparing what they recorded. Host is the component that owns them: its trace keeps text marks
// in the order they were made, and its hooks let a test act from inside FixedUpdate, Update or
// LateUpdate. A routine runs to its first yield inside StartCoroutine, so its first mark carries
// the current frame and later marks carry the frames that resumed it. Two parameterized suites
// walk tables of cases: where a pass-bound wait ends, and the ways a routine can end.
class Host : public Component {
public:
    std::vector<std::string> trace;
    int fixedUpdates = 0;
    std::function<void()> onFixedUpdate, onUpdate, onLateUpdate;  // each runs once

protected:
    void FixedUpdate() override {
        ++fixedUpdates;
        RunOnce(onFixedUpdate);
    }
    void Update() override { RunOnce(onUpdate); }
    void LateUpdate() override { RunOnce(onLateUpdate); }

private:
    static void RunOnce(std::function<void()>& fn) {
        // The hook is emptied before it is called, so it runs once even if the call itself leads
        // back here, and a hook may install a new one for the next run.
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

class RoutineTest : public test::WorldTest {
protected:
    Host* host = world.Create("host")->AddComponent<Host>();
    void Mark(const std::string& what) { host->trace.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

TEST_F(RoutineTest, YieldingNothingResumesOncePerFrame) {
    // The lambda needs a name: the coroutine reads the captured this through the closure object,
    // so the closure must outlive the last resume. A temporary would be gone after the first
    // yield.
    auto routine = [this]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            Mark("tick");
            co_yield nullptr;
        }
        Mark("done");
    };
    world.Step(1);  // frame 1
    host->StartCoroutine(routine());
    world.Step(3);
    // "tick@1" comes from StartCoroutine itself, after frame 1. Frames 2 and 3 give the other
    // ticks, and frame 4 resumes the loop's last yield, leaves the loop and marks "done".
    EXPECT_EQ(host->trace, (std::vector<std::string>{"tick@1", "tick@2", "tick@3", "done@4"}));
}

TEST_F(RoutineTest, ReusableWaitForSecondsCountsGameTime) {
    auto routine = [this]() -> Routine {
        // One wait object is yielded three times, so each yield must start a new 0.1 s count
        // instead of finding the first deadline already past.
        WaitForSeconds wait(0.1f);
        for (int i = 0; i < 3; ++i) {
            co_yield wait;
            Mark("t");
        }
    };
    host->StartCoroutine(routine());
    world.Step(6, 0.05);  // deadlines 0.1, 0.2, 0.3 at frames 2, 4, 6
    EXPECT_EQ(host->trace, (std::vector<std::string>{"t@2", "t@4", "t@6"}));
}

TEST_F(RoutineTest, ZeroOrNegativeWaitStillWaitsAFrame) {
    auto routine = [this]() -> Routine {
        // A wait that is already over must still give up the frame: started after frame 1, the
        // zero wait ends in frame 2 and the negative one in frame 3, not both inside
        // StartCoroutine.
        co_yield WaitForSeconds(0);
        Mark("zero");
        co_yield WaitForSeconds(-1);
        Mark("negative");
    };
    world.Step(1);
    host->StartCoroutine(routine());
    world.Step(2);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"zero@2", "negative@3"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    auto scaled = [this]() -> Routine {
        co_yield WaitForSeconds(0.1f);
        Mark("scaled");
    };
    auto real = [this]() -> Routine {
        co_yield WaitForSecondsRealtime(0.1f);
        Mark("real");
    };
    host->StartCoroutine(scaled());
    host->StartCoroutine(real());
    // The scale drops to zero before any frame has run, so game time stays at exactly 0 through
    // the following second while real time moves on.
    Time::SetTimeScale(0);
    world.Advance(1.0, 0.05);
    EXPECT_EQ(host->trace.size(), 1u);
    // Matches the start of the mark and leaves the frame number open; the test is about which wait
    // ended, not in which frame.
    EXPECT_EQ(host->trace[0].rfind("real", 0), 0u);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(1);
    // With the scale back at 1, 0.15 s of game time covers the whole 0.1 s wait, none of which had
    // elapsed while frozen.
    world.Advance(0.15, 0.05);
    EXPECT_EQ(host->trace.size(), 2u);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingDoesNot) {
    int ticks = 0;
    auto counter = [&ticks]() -> Routine {
        while (true) {
            ++ticks;
            co_yield nullptr;
        }
    };
    host->StartCoroutine(counter());
    world.Step(2);
    // One tick from StartCoroutine and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    host->SetEnabled(false);
    world.Step(1);
    EXPECT_EQ(ticks, 4) << "a disabled component's routines keep running";
    // Reactivating later must not revive the routine: two frames pass inactive and two active
    // again, and the count stays at 4.
    host->gameObject().SetActive(false);
    world.Step(2);
    host->gameObject().SetActive(true);
    world.Step(2);
    EXPECT_EQ(ticks, 4) << "deactivation ended the routine for good";
    EXPECT_TRUE(host->StartCoroutine(counter())) << "disabled but active: starts fine";
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsAnError) {
    host->gameObject().SetActive(false);
    auto r = []() -> Routine { co_return; };
    // The refusal shows in the returned handle, which tests false, as well as in the log.
    EXPECT_FALSE(host->StartCoroutine(r()));
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    int a = 0, b = 0;
    // The counter is passed by reference and the coroutine keeps that reference, so a and b must
    // outlive both routines. With no captures, one lambda can serve both.
    auto count = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_yield nullptr;
        }
    };
    Coroutine first = host->StartCoroutine(count(a));
    host->StartCoroutine(count(b));
    host->StopCoroutine(first);
    world.Step(2);
    // The single tick was made inside StartCoroutine, before the stop. The other routine adds two
    // frames to its first tick and reaches 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host->StopAllCoroutines();
    world.Step(1);
    EXPECT_EQ(b, 3);
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenDone) {
    auto child = [this]() -> Routine {
        Mark("child");
        co_yield nullptr;
        Mark("child-end");
    };
    // The child lambda is copied into the parent's closure, which lives to the end of the test, so
    // the child can still read its captured this when it resumes.
    auto parent = [this, child]() -> Routine {
        Mark("parent");
        // Yielding a routine starts it in the same frame and parks the parent until it ends. The
        // parent then goes on in the frame where the child finished, with no extra frame between:
        // "child-end@2" and "parent-end@2".
        co_yield child();
        Mark("parent-end");
    };
    world.Step(1);
    host->StartCoroutine(parent());
    world.Step(1);
    EXPECT_EQ(host->trace,
              (std::vector<std::string>{"parent@1", "child@1", "child-end@2", "parent-end@2"}));
}

TEST_F(RoutineTest, PredicatesAndFixedUpdateWaits) {
    bool open = false;
    auto until = [&]() -> Routine {
        co_yield WaitUntil([&] { return open; });
        Mark("until");
        // This wait begins in frame 4 while open is still true, so it lasts until the flag is
        // cleared before frame 5.
        co_yield WaitWhile([&] { return open; });
        Mark("while");
    };
    auto fixed = [this]() -> Routine {
        co_yield WaitForFixedUpdate();
        // Records how many fixed updates had run at the resume. The expected 1 shows that the wait
        // ends after the component's FixedUpdate, not before it.
        host->trace.push_back("fixed after " + std::to_string(host->fixedUpdates));
    };
    host->StartCoroutine(until());
    host->StartCoroutine(fixed());
    world.Step(3);
    open = true;
    world.Step(1);
    open = false;
    world.Step(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"fixed after 1", "until@4", "while@5"}));
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    auto bad = []() -> Routine {
        // The yield moves the throw out of StartCoroutine and into a frame's pass. The exception
        // must be caught there and logged with its text instead of leaving world.Step.
        co_yield nullptr;
        throw std::runtime_error("kaput");
    };
    host->StartCoroutine(bad());
    world.Step(2);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "kaput"));
}

// Where a fixed-step or end-of-frame wait begins decides which run of its pass resumes it:
// a wait begun before the pass starts is over at that pass; one begun inside the pass
// (by a routine that pass resumed) lasts until the pass's next run.
enum class StartedFrom { BetweenFrames, FixedUpdate, Update, LateUpdate, FixedPass, EndOfFramePass };

// One case: where the waiter is started, which of the two waits it yields, and the frame and
// fixed-update count expected when it resumes.
struct PassRule {
    const char* name;
    StartedFrom from;
    bool endOfFrame;  // else WaitForFixedUpdate
    std::string resumedAt;  // "frame/fixed steps so far"
};

class RoutinePassRules : public test::WorldTest, public ::testing::WithParamInterface<PassRule> {};

// Starts a waiter from the place the case names, during or just before frame 2, and compares the
// single mark it leaves on resuming. "2/2" means frame 2 with two fixed updates so far; "3/3"
// means that the wait missed frame 2's pass and took the next one.
TEST_P(RoutinePassRules, ResumeAtTheRightRunOfThePass) {
    const PassRule& rule = GetParam();
    Host* host = world.Create("host")->AddComponent<Host>();
    // Parameters, not captures: a coroutine keeps its parameters, but not the lambda.
    auto waiter = [](Host* h, bool endOfFrame) -> Routine {
        if (endOfFrame) {
            co_yield WaitForEndOfFrame();
        } else {
            co_yield WaitForFixedUpdate();
        }
        h->trace.push_back(std::to_string(Time::frameCount()) + "/" + std::to_string(h->fixedUpdates));
    };
    auto startWaiter = [host, waiter, end = rule.endOfFrame] { host->StartCoroutine(waiter(host, end)); };
    // Gets a start call made from inside a pass: it waits for that pass itself, so start() runs
    // while the pass is resuming routines. The function is taken by value because the coroutine
    // needs it after the yield.
    auto starter = [](std::function<void()> start, bool endOfFrame) -> Routine {
        if (endOfFrame) {
            co_yield WaitForEndOfFrame();
        } else {
            co_yield WaitForFixedUpdate();
        }
        start();
    };
    world.Step(1, 0.02);  // frame 1, one fixed step per frame from here on
    switch (rule.from) {
        case StartedFrom::BetweenFrames: startWaiter(); break;
        // The hooks are set after frame 1, so they fire in frame 2. FixedUpdate comes before the
        // fixed pass of its step, which is why a wait begun there still ends in frame 2.
        case StartedFrom::FixedUpdate: host->onFixedUpdate = startWaiter; break;
        case StartedFrom::Update: host->onUpdate = startWaiter; break;
        case StartedFrom::LateUpdate: host->onLateUpdate = startWaiter; break;
        case StartedFrom::FixedPass: host->StartCoroutine(starter(startWaiter, false)); break;
        case StartedFrom::EndOfFramePass: host->StartCoroutine(starter(startWaiter, true)); break;
    }
    // Runs frames 2 to 4. The latest expected resume is in frame 3, so a wait that lasts one pass
    // too long shows up as a wrong mark and not as an empty trace.
    world.Step(3, 0.02);
    EXPECT_EQ(host->trace, std::vector<std::string>{rule.resumedAt});
}

// For example, a fixed wait begun in frame 2's Update finds that frame's fixed pass over and ends
// at "3/3", while an end-of-frame wait begun there still has its pass ahead and ends at "2/2".
const PassRule kPassRules[] = {
    {"FixedBetweenFrames", StartedFrom::BetweenFrames, false, "2/2"},
    {"FixedFromFixedUpdate", StartedFrom::FixedUpdate, false, "2/2"},
    {"FixedFromUpdate", StartedFrom::Update, false, "3/3"},
    {"FixedFromTheFixedPass", StartedFrom::FixedPass, false, "3/3"},
    {"FixedFromTheEndOfFramePass", StartedFrom::EndOfFramePass, false, "3/3"},
    {"EndOfFrameBetweenFrames", StartedFrom::BetweenFrames, true, "2/2"},
    {"EndOfFrameFromUpdate", StartedFrom::Update, true, "2/2"},
    {"EndOfFrameFromLateUpdate", StartedFrom::LateUpdate, true, "2/2"},
    {"EndOfFrameFromTheFixedPass", StartedFrom::FixedPass, true, "2/2"},
    {"EndOfFrameFromTheEndOfFramePass", StartedFrom::EndOfFramePass, true, "3/3"},
};
INSTANTIATE_TEST_SUITE_P(Waits, RoutinePassRules, ::testing::ValuesIn(kPassRules),
                         [](const auto& param) { return std::string(param.param.name); });

// However a routine ends, its slot serves the next one, and the old handle stays dead.
struct EndingWay {
    const char* name;
    std::function<void(Host&, Coroutine)> end;  // ends the looping routine (or not)
    bool throws;                                // the routine throws on its first resume
};

class RoutineSlotReuse : public test::WorldTest, public ::testing::WithParamInterface<EndingWay> {};

TEST_P(RoutineSlotReuse, EveryEndedSlotIsReused) {
    const EndingWay& way = GetParam();
    GameObject* go = world.Create("host");
    // The throws flag is read through the closure after a resume, so body is declared outside the
    // loop and outlives each round's routine. The finish flag is a parameter, kept by the
    // coroutine itself.
    auto body = [throws = way.throws](bool finish) -> Routine {
        co_yield nullptr;
        if (throws) throw std::runtime_error("kaput");
        while (!finish) co_yield nullptr;
    };
    for (int round = 0; round < 50; ++round) {
        // Looked up anew each round because the case that destroys the owner leaves the object
        // without a Host, and a fresh one has to be added.
        Host* host = go->GetComponent<Host>();
        if (!host) host = go->AddComponent<Host>();
        // A case without an end action lets the routine finish by itself. The throwing case has an
        // empty but present action, so there the exception is what ends it.
        const bool finishes = !way.end;
        const Coroutine handle = host->StartCoroutine(body(finishes));
        ASSERT_TRUE(handle);
        if (way.end) way.end(*host, handle);
        world.Step(2);
        // The deactivation case leaves the object inactive, and an inactive object refuses to
        // start routines, so the next round would fail at its handle check.
        if (!go->activeSelf()) go->SetActive(true);
    }
    // At most one routine is alive at a time, so 50 rounds need a single slot. An ending that
    // failed to return its slot would push this count up.
    EXPECT_LE(EngineLoop::routines().RoutineSlotCount(), 1u);
    EXPECT_EQ(EngineLoop::routines().LiveRoutineCount(), 0u);
}

// A level reserves for the most routines and calls its objects run at once; reaching that peak
// later (every enemy chasing at the same moment, say) then allocates nothing.
TEST_F(RoutineTest, ReservedRoomTakesAPeakOfRoutinesAndCallsWithoutAllocating) {
    if (!test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    constexpr int kPeak = 40;
    EngineLoop::routines().Reserve(kPeak + 8, kPeak + 8, kPeak * 512);
    int finished = 0;
    auto waits = [&finished](float seconds) -> Routine {
        WaitForSeconds wait(seconds);
        co_yield wait;
        co_yield nullptr;
        ++finished;
    };
    // These frames run before counting starts, so whatever the first frames allocate is left out
    // of the count.
    world.Step(2);
    std::uint64_t allocations = 0;
    {
        test::CountAllocations counted;
        for (int i = 0; i < kPeak; ++i) {
            // The waits cycle through 0, 0.05, 0.10 and 0.15 s, so routines end in different
            // frames while others are still waiting.
            const Coroutine handle = host->StartCoroutine(waits(0.05f * static_cast<float>(i % 4)));
            if (i % 5 == 0) host->StopCoroutine(handle);
            // At 23 characters the name is too long for the inline buffer of the common
            // std::string implementations, so a plain string copy of it would allocate and be
            // counted.
            host->Invoke("AFairlyLongNameForACall", 0.05f, [] {});
        }
        world.Advance(0.5);
        // Read while the counter is still in scope and before the expectations, whose own work
        // should not be counted.
        allocations = counted.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Every fifth routine was stopped right after its start: 8 of the 40, which leaves 32 to
    // finish.
    EXPECT_EQ(finished, kPeak - kPeak / 5);
    EXPECT_EQ(EngineLoop::routines().LiveRoutineCount(), 0u);
}

// A null action means the routine ends by itself. The throwing case needs a non-null one, or its
// routine would be told to finish.
const EndingWay kEndingWays[] = {
    {"Finishes", nullptr, false},
    {"Throws", [](Host&, Coroutine) {}, true},
    {"StopCoroutine", [](Host& h, Coroutine c) { h.StopCoroutine(c); }, false},
    {"StopAllCoroutines", [](Host& h, Coroutine) { h.StopAllCoroutines(); }, false},
    {"Deactivation", [](Host& h, Coroutine) { h.gameObject().SetActive(false); }, false},
    {"OwnerDestroyed", [](Host& h, Coroutine) { Object::Destroy(&h); }, false},
};
INSTANTIATE_TEST_SUITE_P(Endings, RoutineSlotReuse, ::testing::ValuesIn(kEndingWays),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RoutineTest, StaleHandleNeverStopsTheRoutineInItsSlot) {
    int ticks = 0;
    auto count = [&ticks]() -> Routine {
        while (true) {
            ++ticks;
            co_yield nullptr;
        }
    };
    const Coroutine old = host->StartCoroutine(count());
    host->StopCoroutine(old);
    world.Step(1);
    const Coroutine fresh = host->StartCoroutine(count());
    EXPECT_EQ(fresh.slot, old.slot) << "the ended slot is reused";
    // The slot number alone cannot tell the two routines apart; the generation can, and it is what
    // makes a stop through the old handle do nothing.
    EXPECT_NE(fresh.generation, old.generation);
    host->StopCoroutine(old);
    world.Step(2);
    // One tick from the first routine, one from starting the second, and two from the frames after
    // the stale stop.
    EXPECT_EQ(ticks, 4) << "the old handle left the new routine running";
}

TEST_F(RoutineTest, StoppingOneOwnerLeavesOthersRoutinesAlone) {
    Host* other = world.Create("other")->AddComponent<Host>();
    int mine = 0, theirs = 0;
    auto count = [](int& n) -> Routine {
        while (true) {
            ++n;
            co_yield nullptr;
        }
    };
    for (int i = 0; i < 3; ++i) {
        host->StartCoroutine(count(mine));
        other->StartCoroutine(count(theirs));
    }
    const Coroutine foreign = other->StartCoroutine(count(theirs));
    // A handle works through its owner alone, so host cannot stop a routine that belongs to other.
    host->StopCoroutine(foreign);  // not host's: no effect
    host->StopAllCoroutines();
    world.Step(1);
    EXPECT_EQ(mine, 3);
    // Four starts gave four ticks and the one frame adds four more. The three routines of host
    // kept just their first ticks.
    EXPECT_EQ(theirs, 8);
}

// A frame run from inside a routine would resume routines, itself among them, in the middle
// of the pass that is resuming them: the nested pass is refused and the routines go on.
TEST_F(RoutineTest, AFrameRunFromInsideARoutineResumesNoRoutine) {
    test::PreconditionCapture capture;
    auto other = [this]() -> Routine {
        for (;;) {
            Mark("other");
            co_yield nullptr;
        }
    };
    auto nesting = [this]() -> Routine {
        // Without this yield the nested frame would run inside StartCoroutine, outside any pass,
        // and there would be nothing to refuse.
        co_yield nullptr;
        Mark("nesting");
        // The nested frame still advances the frame count, so the mark after it reads "back@3",
        // but other gets no mark for frame 3 because the routine pass was refused.
        EngineLoop::StepVirtual(test::TestWorld::kFrame);
        Mark("back");
    };
    world.Step(1);  // frame 1
    host->StartCoroutine(other());
    host->StartCoroutine(nesting());
    world.Step(1);
    EXPECT_EQ(capture.failures(),
              std::vector<std::string>{"routines resumed from inside their own pass"});
    EXPECT_EQ(host->trace,
              (std::vector<std::string>{"other@1", "other@2", "nesting@2", "back@3"}));
}

using InvokeTest = RoutineTest;

TEST_F(InvokeTest, CancelInsideItsOwnCallAndSlotsAreReused) {
    int calls = 0;
    host->InvokeRepeating("Tick", 0, 0.05f, [&] {
        ++calls;
        // The callback cancels the entry it is running from and then goes on using its captures,
        // so the callable has to stay alive until it returns.
        host->CancelInvoke("Tick");
        host->Invoke("Later", 0.05f, [&] { ++calls; });
    });
    world.Advance(0.2, 0.05);
    // Tick ran once and cancelled itself, and the call it scheduled ran once. Four frames of an
    // uncancelled Tick would have given more.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(host->IsInvoking());
    for (int i = 0; i < 20; ++i) {
        host->Invoke("Once", 0, [&] { ++calls; });
        world.Step(2);
    }
    EXPECT_EQ(calls, 22);
    // Tick and Later may overlap, which accounts for two slots. The 20 calls after them run one at
    // a time and must reuse those.
    EXPECT_LE(EngineLoop::routines().InvokeSlotCount(), 2u);
}

TEST_F(InvokeTest, InvokeRepeatingAndCancelByName) {
    int once = 0, repeated = 0;
    host->Invoke("Once", 0.1f, [&] { ++once; });
    host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++repeated; });
    EXPECT_TRUE(host->IsInvoking("Once"));
    world.Advance(0.35, 0.05);
    EXPECT_EQ(once, 1);
    // Due at 0.1, 0.2 and 0.3 s, all within the 0.35 s advanced. A further 0.3 s after the cancel
    // must add nothing.
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(host->IsInvoking("Once"));
    host->CancelInvoke("Tick");
    world.Advance(0.3, 0.05);
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(InvokeTest, SurvivesDeactivationDiesWithDestroyFreezesAtScaleZero) {
    int calls = 0;
    host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++calls; });
    // Unlike a routine, a delayed call goes on while its object is inactive: the call due at 0.1 s
    // still arrives.
    host->gameObject().SetActive(false);
    world.Advance(0.12, 0.05);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(0);
    world.Advance(1.0, 0.05);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(1);
    Object::Destroy(&host->gameObject());
    world.Advance(1.0, 0.05);
    // Leaves room for one more call before the destruction takes effect. A repeat that outlived
    // its object would make about ten in this second.
    EXPECT_LE(calls, 2);
}

TEST_F(InvokeTest, RefusesBadRepeatRate) {
    // The zero delay is acceptable; the zero interval after it is what gets the call refused, so
    // nothing is scheduled.
    host->InvokeRepeating("Bad", 0, 0, [] {});
    EXPECT_FALSE(host->IsInvoking("Bad"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "repeat rate"));
}

}  // namespace
}  // namespace engine
