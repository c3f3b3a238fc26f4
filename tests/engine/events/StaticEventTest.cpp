// Static events and provider slots: delegate identity, multicast order, the
// most-recent-entry unsubscribe rule, snapshot raises, and provider answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/StaticEvent.h"
#include "engine/objects/EngineLoop.h"
#include "tests/support/AllocationCounter.h"

namespace {

using engine::Delegate;
using engine::ProviderSlot;
using engine::StaticEvent;

// Records every call as "<name>:<argument>".
std::vector<std::string> calls;

struct Listener {
    std::string name;
    void OnValue(int v) { calls.push_back(name + ":" + std::to_string(v)); }
    int Answer() const {
        calls.push_back(name + ":answer");
        return static_cast<int>(name.size());
    }
};

void FreeHandler(int v) {
    calls.push_back("free:" + std::to_string(v));
}

// Declared the way game code declares its hubs.
struct Hub {
    static inline StaticEvent<int> OnValue;
    static inline StaticEvent<const std::string&> OnText;
    static inline ProviderSlot<int()> GetAnswer;
};

class StaticEventTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    void TearDown() override { engine::ClearEveryDelegateList(); }
    static Delegate<void(int)> Member(Listener& l) {
        return Delegate<void(int)>::From<&Listener::OnValue>(&l);
    }
    // A keyed lambda tagged with its owner's name, so calls show which entry ran.
    static Delegate<void(int)> Keyed(const void* owner, const char* key, std::string tag) {
        return {owner, key, [tag](int v) { calls.push_back(tag + ":" + std::to_string(v)); }};
    }
};

TEST_F(StaticEventTest, DelegatesMadeTheSameWayCompareEqual) {
    Listener a{"a"}, b{"b"};
    int ownerA = 0, ownerB = 0;
    struct Case {
        Delegate<void(int)> x, y;
        bool equal;
    };
    const Case cases[] = {
        {Member(a), Member(a), true},
        {Member(a), Member(b), false},
        {&FreeHandler, Delegate<void(int)>::From<&FreeHandler>(), true},
        {&FreeHandler, Member(a), false},
        // Keyed lambdas compare by owner and key, whatever the lambda.
        {Keyed(&ownerA, "refresh", "x"), Keyed(&ownerA, "refresh", "y"), true},
        {Keyed(&ownerA, "refresh", "x"), Keyed(&ownerB, "refresh", "x"), false},
        {Keyed(&ownerA, "refresh", "x"), Keyed(&ownerA, "fill", "x"), false},
        {Delegate<void(int)>(&ownerA, 1, [](int) {}), Delegate<void(int)>(&ownerA, 1, [](int) {}),
         true},
        {Delegate<void(int)>(), Delegate<void(int)>(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.x == c.y, c.equal);
}

TEST_F(StaticEventTest, RaisesInOrderAndDoubleSubscribeCallsTwice) {
    Listener a{"a"};
    Hub::OnValue.Subscribe(Member(a));
    Hub::OnValue.Subscribe(&FreeHandler);
    Hub::OnValue.Subscribe(Member(a));
    EXPECT_EQ(Hub::OnValue.Count(), 3u);
    Hub::OnValue.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "free:7", "a:7"}));
}

TEST_F(StaticEventTest, RaisingWithNobodySubscribedDoesNothing) {
    Hub::OnValue.Invoke(1);
    Hub::OnText.Invoke("nobody");
    StaticEvent<> never;
    never.Invoke();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Hub::OnValue.Count(), 0u);
}

TEST_F(StaticEventTest, UnsubscribeRemovesTheMostRecentMatchingEntry) {
    int owner = 0;
    // Two entries equal by owner+key but tagged differently, with another in between:
    // the order of what is left shows which one went.
    Hub::OnValue.Subscribe(Keyed(&owner, "k", "first"));
    Hub::OnValue.Subscribe(Keyed(&owner, "other", "middle"));
    Hub::OnValue.Subscribe(Keyed(&owner, "k", "last"));
    Hub::OnValue.Unsubscribe(Keyed(&owner, "k", "any"));
    Hub::OnValue.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "middle:1"}));

    calls.clear();
    Hub::OnValue.Unsubscribe(Keyed(&owner, "k", "any"));
    Hub::OnValue.Unsubscribe(Keyed(&owner, "k", "any"));  // nothing left to remove
    Hub::OnValue.Unsubscribe(&FreeHandler);               // never subscribed
    Hub::OnValue.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle:2"}));
}

TEST_F(StaticEventTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    Listener late{"late"};
    int owner = 0;
    // The first handler adds `late` and removes the second handler while the raise runs.
    Hub::OnValue.Subscribe({&owner, "mutator", [&](int v) {
                                calls.push_back("mutator:" + std::to_string(v));
                                Hub::OnValue.Subscribe(Member(late));
                                Hub::OnValue.Unsubscribe(Keyed(&owner, "victim", ""));
                                Hub::OnValue.Unsubscribe({&owner, "mutator", [](int) {}});
                            }});
    Hub::OnValue.Subscribe(Keyed(&owner, "victim", "victim"));

    Hub::OnValue.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"mutator:1", "victim:1"}));

    calls.clear();
    Hub::OnValue.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late:2"}));
}

TEST_F(StaticEventTest, ArgumentsReachSubscribersUnchanged) {
    std::vector<std::string> texts;
    int owner = 0;
    Hub::OnText.Subscribe({&owner, "toast", [&](const std::string& t) { texts.push_back(t); }});
    Hub::OnText.Invoke("There is no space left for this item");
    EXPECT_EQ(texts, (std::vector<std::string>{"There is no space left for this item"}));
}

TEST_F(StaticEventTest, ProviderSlotIsEmptyUntilRegisteredAndAnswersWithTheLastAdded) {
    EXPECT_EQ(Hub::GetAnswer.Invoke(), std::nullopt);

    Listener shortName{"ab"}, longName{"abcd"};
    auto first = Delegate<int()>::From<&Listener::Answer>(&shortName);
    auto second = Delegate<int()>::From<&Listener::Answer>(&longName);
    Hub::GetAnswer.Register(first);
    EXPECT_EQ(Hub::GetAnswer.Invoke(), 2);

    Hub::GetAnswer.Register(second);
    calls.clear();
    EXPECT_EQ(Hub::GetAnswer.Invoke(), 4);
    // Every provider runs, in order; only the last one's answer is returned.
    EXPECT_EQ(calls, (std::vector<std::string>{"ab:answer", "abcd:answer"}));

    Hub::GetAnswer.Unregister(second);
    EXPECT_EQ(Hub::GetAnswer.Invoke(), 2);
    Hub::GetAnswer.Unregister(first);
    EXPECT_EQ(Hub::GetAnswer.Invoke(), std::nullopt);

    ProviderSlot<void(int)> command;
    EXPECT_FALSE(command.Invoke(3));
    command.Register(&FreeHandler);
    EXPECT_TRUE(command.Invoke(3));
}

TEST_F(StaticEventTest, CallingAnEmptyDelegateThrows) {
    Delegate<void(int)> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
    Hub::OnValue.Subscribe(empty);  // ignored rather than stored to throw at raise time
    EXPECT_EQ(Hub::OnValue.Count(), 0u);
}

}  // namespace

namespace {

// The engine's reset empties every hub, whatever declared it, so fixtures list none.
TEST_F(StaticEventTest, EngineResetEmptiesEventsAndSlotsWhereverDeclared) {
    Listener a{"a"};
    StaticEvent<int> local;
    Hub::OnValue += Member(a);
    Hub::GetAnswer += Delegate<int()>::From<&Listener::Answer>(&a);
    local += Member(a);
    {
        StaticEvent<int> gone;  // joined, then destroyed before the reset
        gone += Member(a);
    }
    engine::EngineLoop::Shutdown();
    Hub::OnValue.Invoke(1);
    local.Invoke(2);
    EXPECT_EQ(Hub::OnValue.Count() + local.Count(), 0u);
    EXPECT_FALSE(Hub::GetAnswer.Invoke().has_value());
    EXPECT_TRUE(calls.empty());
    // An emptied list takes subscribers again and is emptied again by the next reset.
    Hub::OnValue += Member(a);
    Hub::OnValue.Invoke(3);
    EXPECT_EQ(calls, std::vector<std::string>{"a:3"});
    engine::ClearEveryDelegateList();
    EXPECT_EQ(Hub::OnValue.Count(), 0u);
}

}  // namespace

namespace {

// A crowd of listeners subscribed once (a level being built); one of them leaves and comes
// back again and again (an enemy that dies and respawns): each change builds a new list from
// the blocks of the lists it replaced.
TEST_F(StaticEventTest, ListenersLeavingAndComingBackTakeNothingFromTheHeap) {
    if (!engine::test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    std::vector<Listener> crowd(100);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        crowd[i].name = "l" + std::to_string(i);
        Hub::OnValue.Subscribe(Member(crowd[i]));
    }
    std::uint64_t allocations = 0;
    for (std::size_t i = 0; i < crowd.size(); i += 7) {
        engine::test::CountAllocations counted;
        Hub::OnValue.Unsubscribe(Member(crowd[i]));
        Hub::OnValue.Subscribe(Member(crowd[i]));
        allocations += counted.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Hub::OnValue.Count(), crowd.size());
    Hub::OnValue.Invoke(1);
    EXPECT_EQ(calls.size(), crowd.size());
    EXPECT_EQ(calls.back(), "l98:1") << "the last to come back is called last";
}

}  // namespace
