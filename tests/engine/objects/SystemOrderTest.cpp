// Where engine systems' hooks fall in a frame: each phase at its step, systems within a phase
// in SystemOrder whatever the order they were added in, and changes made mid-pass deferred.
#include "engine/objects/GameObject.h"
#include "engine/system/Precondition.h"
#include "tests/support/PreconditionCapture.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string> g_calls;

// Places past the table's rows, so these systems never meet the real ones'.
constexpr SystemOrder Place(int n) { return static_cast<SystemOrder>(1000 + n); }

class RecordingSystem final : public EngineSystem {
public:
    RecordingSystem(std::string id, SystemOrder place) : id_(std::move(id)), place_(place) {}
    ~RecordingSystem() override { EngineLoop::RemoveSystem(this); }
    std::function<void()> onPostUpdate;

    SystemOrder Order() const override { return place_; }
    void PreFixedStep() override { Note("PreFixedStep"); }
    void FixedStep(float) override { Note("FixedStep"); }
    void FrameStart() override { Note("FrameStart"); }
    void PreUpdate() override { Note("PreUpdate"); }
    void PostUpdate() override {
        Note("PostUpdate");
        if (onPostUpdate) onPostUpdate();
    }
    void LateFrame() override { Note("LateFrame"); }
    void EndOfFrame() override { Note("EndOfFrame"); }

private:
    void Note(const char* hook) { g_calls.push_back(id_ + "." + hook); }
    std::string id_;
    SystemOrder place_;
};

class Behaviour final : public Component {
protected:
    void FixedUpdate() override { g_calls.emplace_back("c.FixedUpdate"); }
    void Update() override { g_calls.emplace_back("c.Update"); }
    void LateUpdate() override { g_calls.emplace_back("c.LateUpdate"); }
};

std::vector<std::string> Only(const std::string& hook) {
    std::vector<std::string> picked;
    for (const auto& call : g_calls) {
        if (call.ends_with("." + hook)) picked.push_back(call);
    }
    return picked;
}

class SystemOrderTest : public test::WorldTest {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(SystemOrderTest, SystemHooksSitAtTheirStepsOfTheFrame) {
    RecordingSystem s("s", Place(0));
    EngineLoop::AddSystem(&s);
    world.Create("c")->AddComponent<Behaviour>();
    world.Step(1, 0.02);  // starts the component; the next frame holds one fixed step
    g_calls.clear();
    world.Step(1, 0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{
                           "s.PreFixedStep", "c.FixedUpdate", "s.FixedStep", "s.FrameStart",
                           "s.PreUpdate", "c.Update", "s.PostUpdate", "c.LateUpdate",
                           "s.LateFrame", "s.EndOfFrame"}));
}

TEST_F(SystemOrderTest, SystemsRunInTheirPlacesWhateverTheOrderTheyWereAddedIn) {
    RecordingSystem a("a", Place(0)), b("b", Place(1)), c("c", Place(2));
    for (EngineSystem* system : {static_cast<EngineSystem*>(&c), static_cast<EngineSystem*>(&a),
                                 static_cast<EngineSystem*>(&b), static_cast<EngineSystem*>(&c)}) {
        EngineLoop::AddSystem(system);
    }
    world.Step(1, 0.02);
    EXPECT_EQ(Only("PostUpdate"), (std::vector<std::string>{"a.PostUpdate", "b.PostUpdate",
                                                             "c.PostUpdate"}));
    EXPECT_EQ(Only("FixedStep"), (std::vector<std::string>{"a.FixedStep", "b.FixedStep",
                                                            "c.FixedStep"}));
}

// A hook that first uses another system registers it mid-pass; the pass must neither repeat
// nor skip a system, and the newcomer takes its place from the next pass on.
TEST_F(SystemOrderTest, ASystemAddedOrRemovedDuringAPassJoinsOrLeavesAfterIt) {
    RecordingSystem early("early", Place(0)), hook("hook", Place(1)), late("late", Place(2));
    EngineLoop::AddSystem(&hook);
    EngineLoop::AddSystem(&late);
    hook.onPostUpdate = [&] {
        EngineLoop::AddSystem(&early);
        EngineLoop::RemoveSystem(&late);
        hook.onPostUpdate = nullptr;
    };
    world.Step();
    EXPECT_EQ(Only("PostUpdate"), (std::vector<std::string>{"hook.PostUpdate"}));
    EXPECT_EQ(Only("LateFrame"), (std::vector<std::string>{"early.LateFrame", "hook.LateFrame"}));
    g_calls.clear();
    world.Step();
    EXPECT_EQ(Only("PostUpdate"), (std::vector<std::string>{"early.PostUpdate", "hook.PostUpdate"}));
}

TEST_F(SystemOrderTest, ASecondSystemAtATakenPlaceIsRefused) {
    test::PreconditionCapture capture;
    RecordingSystem first("first", Place(0)), second("second", Place(0));
    EngineLoop::AddSystem(&first);
    EngineLoop::AddSystem(&second);
    ASSERT_EQ(capture.failures().size(), 1u);
    EXPECT_EQ(capture.failures()[0], "another system already holds this SystemOrder place");
    world.Step();
    EXPECT_EQ(Only("PostUpdate"), (std::vector<std::string>{"first.PostUpdate"}));
}

// Both tiers of a broken precondition: a debug build stops at once; a release build logs it.
TEST(Precondition, DefaultHandlerLogsAndStopsADebugBuild) {
    auto broken = [] {
        Log::SetConsoleEnabled(true);
        MAGPIE_FAIL_COND_MSG(true, "the call was made against its precondition");
    };
#if MAGPIE_DEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(broken(), "Precondition failed: the call was made against its precondition");
#else
    LogCapture log;
    broken();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Precondition failed: the call was made against its precondition"));
#endif
}

}  // namespace
}  // namespace engine
