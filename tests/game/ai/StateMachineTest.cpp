// The state machine's hand-over: exit/enter order, re-entering, the hit-state exception, the
// change event and its log line, and the lifecycle hooks that enter, run and exit states.
#include "game/ai/StateMachine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ai/states/HitState.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::LogLevel;

std::vector<std::string>* journal = nullptr;

class RecordingState : public IState {
public:
    explicit RecordingState(std::string label) : label_(std::move(label)) {}
    void Enter() override { journal->push_back(label_ + ".Enter"); }
    void Exit() override { journal->push_back(label_ + ".Exit"); }
    void Execute() override { journal->push_back(label_ + ".Execute"); }

private:
    std::string label_;
};

class FirstState : public RecordingState {
public:
    FirstState() : RecordingState("First") {}
};
class SecondState : public RecordingState {
public:
    SecondState() : RecordingState("Second") {}
};
// Derived from the hit state, so it shares its "always re-entered" rule.
class RecordingHit : public HitState {
public:
    RecordingHit() : HitState(nullptr, 0.8f, nullptr) {}
    void Enter() override { journal->push_back("Hit.Enter"); }
    void Exit() override { journal->push_back("Hit.Exit"); }
};

class TestMachine : public StateMachine {};

class StateMachineTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        journal = &entries;
        machine = world.Create("Machine")->AddComponent<TestMachine>();
        machine->OnStateChanged.Subscribe(engine::Delegate<void(IState*, IState*)>(
            this, "changed", [this](IState* previous, IState* current) {
                changes.push_back({previous, current});
            }));
    }
    // The states live in the fixture, so the machines that point at them go first.
    void TearDown() override {
        engine::EngineLoop::Shutdown();
        journal = nullptr;
    }

    std::vector<std::string> StateLines() const {
        std::vector<std::string> lines;
        for (const auto& line : world.log.Lines()) {
            if (line.text.rfind("State changed from ", 0) == 0) lines.push_back(line.text);
        }
        return lines;
    }

    std::vector<std::string> entries;
    std::vector<std::pair<IState*, IState*>> changes;
    TestMachine* machine = nullptr;
    FirstState first;
    SecondState second;
    RecordingHit hit;
};

struct TransitionCase {
    const char* name;
    std::vector<int> requests;  // 0 none, 1 first, 2 second, 3 hit
    std::vector<std::string> calls;
    std::vector<std::string> lines;
};

TEST_F(StateMachineTest, TransitionsTable) {
    const TransitionCase cases[] = {
        {"first change names no previous state",
         {1},
         {"First.Enter"},
         {"State changed from None to FirstState"}},
        {"change exits the old state before entering the new one",
         {1, 2},
         {"First.Enter", "First.Exit", "Second.Enter"},
         {"State changed from None to FirstState", "State changed from FirstState to SecondState"}},
        {"requesting the current state again changes nothing",
         {1, 1},
         {"First.Enter"},
         {"State changed from None to FirstState"}},
        {"a hit state is re-entered",
         {3, 3},
         {"Hit.Enter", "Hit.Exit", "Hit.Enter"},
         {"State changed from None to RecordingHit",
          "State changed from RecordingHit to RecordingHit"}},
        {"no state leaves the last one for good",
         {1, 0},
         {"First.Enter", "First.Exit"},
         {"State changed from None to FirstState", "State changed from FirstState to "}},
        {"no state on a fresh machine is no change",
         {0, 2},
         {"Second.Enter"},
         {"State changed from None to SecondState"}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        entries.clear();
        world.log.Clear();
        // Each case starts from a machine with no current and no previous state.
        TestMachine* fresh = world.Create("Fresh")->AddComponent<TestMachine>();
        IState* const states[] = {nullptr, &first, &second, &hit};
        for (int r : c.requests) fresh->ChangeState(states[r]);
        EXPECT_EQ(entries, c.calls);
        EXPECT_EQ(StateLines(), c.lines);
        EXPECT_EQ(fresh->CurrentState(), states[c.requests.back()]);
        engine::Object::Destroy(&fresh->gameObject());
        world.Step();
    }
}

TEST_F(StateMachineTest, EventCarriesPreviousAndCurrentAndHitTextIsTheClassName) {
    machine->ChangeState(&first);
    machine->ChangeState(&first);
    machine->ChangeState(&second);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], (std::pair<IState*, IState*>{nullptr, &first}));
    EXPECT_EQ(changes[1], (std::pair<IState*, IState*>{&first, &second}));
    EXPECT_EQ(machine->PreviousState(), &first);
    EXPECT_TRUE(machine->IsInState<SecondState>());
    EXPECT_TRUE(machine->WasInState<RecordingState>());
    EXPECT_FALSE(machine->IsInState<FirstState>());

    HitState plain(nullptr, 0.8f, nullptr);
    machine->ChangeState(&plain);
    machine->ChangeState(&plain);
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_TRUE(world.log.Contains(LogLevel::Info, "State changed from HitState to HitState"));
    machine->ChangeState(nullptr);  // `plain` ends with this scope
}

TEST_F(StateMachineTest, ReturnToPreviousState) {
    machine->ChangeState(&first);
    machine->ReturnToPreviousState();  // previous is still absent
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "No previous state to return to!"));
    EXPECT_EQ(machine->CurrentState(), &first);

    machine->ChangeState(&second);
    machine->ReturnToPreviousState();
    EXPECT_EQ(machine->CurrentState(), &first);
    EXPECT_EQ(machine->PreviousState(), &second);
}

TEST_F(StateMachineTest, StartReentersUpdateExecutesDestroyExits) {
    machine->ChangeState(&first);  // before the first frame, like an enemy's enable
    world.Step();
    EXPECT_EQ(entries, (std::vector<std::string>{"First.Enter", "First.Enter", "First.Execute"}));
    world.Step(2);
    EXPECT_EQ(entries.size(), 5u);

    entries.clear();
    engine::Object::Destroy(&machine->gameObject());
    world.Step();
    // Destroy is deferred: the frame still runs its Update before the exit.
    EXPECT_EQ(entries, (std::vector<std::string>{"First.Execute", "First.Exit"}));
}

// Classes no change has named yet: the first change into each is the one that used to build
// its name on the heap.
class QuietPatrol : public IState {
public:
    void Enter() override {}
    void Exit() override {}
    void Execute() override {}
};
class QuietChase : public QuietPatrol {};
class QuietHit : public HitState {
public:
    QuietHit() : HitState(nullptr, 0.8f, nullptr) {}
    void Enter() override {}
    void Exit() override {}
};

TEST_F(StateMachineTest, ChangesAllocateNothingEvenTheFirstIntoAClass) {
    if (!engine::test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    QuietPatrol patrol;
    QuietChase chase;
    QuietHit quietHit;
    IState* const steps[] = {&patrol, &chase, &quietHit, &quietHit, &patrol, nullptr};
    // The test's own log capture copies each line; the machine's work is what is counted.
    engine::Log::RemoveSink(&world.log);
    changes.reserve(16);
    std::uint64_t allocations = 0;
    {
        engine::test::CountAllocations counted;
        for (IState* state : steps) machine->ChangeState(state);
        allocations = counted.Count();
    }
    engine::Log::AddSink(&world.log);
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(StateMachine::StateName(&quietHit), "QuietHit");
    EXPECT_EQ(StateMachine::StateName(&chase), "QuietChase");
}

}  // namespace
}  // namespace game
