// Timed routines and named delayed calls on the virtual clock.
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "tests/support/TestWorld.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

class Host : public Component {
public:
    std::vector<std::string> trace;
    int fixedUpdates = 0;

protected:
    void FixedUpdate() override { ++fixedUpdates; }
};

class RoutineTest : public test::WorldTest {
protected:
    Host* host = world.Create("host")->AddComponent<Host>();
    void Mark(const std::string& what) { host->trace.push_back(what + "@" + std::to_string(Time::frameCount())); }
};

TEST_F(RoutineTest, YieldingNothingResumesOncePerFrame) {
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
    EXPECT_EQ(host->trace, (std::vector<std::string>{"tick@1", "tick@2", "tick@3", "done@4"}));
}

TEST_F(RoutineTest, ReusableWaitForSecondsCountsGameTime) {
    auto routine = [this]() -> Routine {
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
    Time::SetTimeScale(0);
    world.Advance(1.0, 0.05);
    EXPECT_EQ(host->trace.size(), 1u);
    EXPECT_EQ(host->trace[0].rfind("real", 0), 0u);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(1);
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
    EXPECT_EQ(ticks, 3);
    host->SetEnabled(false);
    world.Step(1);
    EXPECT_EQ(ticks, 4) << "a disabled component's routines keep running";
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
    EXPECT_FALSE(host->StartCoroutine(r()));
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, StopCoroutineStopsOnlyThatOne) {
    int a = 0, b = 0;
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
    auto parent = [this, child]() -> Routine {
        Mark("parent");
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
        co_yield WaitWhile([&] { return open; });
        Mark("while");
    };
    auto fixed = [this]() -> Routine {
        co_yield WaitForFixedUpdate();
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
        co_yield nullptr;
        throw std::runtime_error("kaput");
    };
    host->StartCoroutine(bad());
    world.Step(2);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "kaput"));
}

using InvokeTest = RoutineTest;

TEST_F(InvokeTest, InvokeRepeatingAndCancelByName) {
    int once = 0, repeated = 0;
    host->Invoke("Once", 0.1f, [&] { ++once; });
    host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++repeated; });
    EXPECT_TRUE(host->IsInvoking("Once"));
    world.Advance(0.35, 0.05);
    EXPECT_EQ(once, 1);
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
    host->gameObject().SetActive(false);
    world.Advance(0.12, 0.05);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(0);
    world.Advance(1.0, 0.05);
    EXPECT_EQ(calls, 1);
    Time::SetTimeScale(1);
    Object::Destroy(&host->gameObject());
    world.Advance(1.0, 0.05);
    EXPECT_LE(calls, 2);
}

TEST_F(InvokeTest, RefusesBadRepeatRate) {
    host->InvokeRepeating("Bad", 0, 0, [] {});
    EXPECT_FALSE(host->IsInvoking("Bad"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "repeat rate"));
}

}  // namespace
}  // namespace engine
