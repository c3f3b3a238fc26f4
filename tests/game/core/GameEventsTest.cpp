// The event hub: empty slots, subscription order, unsubscribing, and provider answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "game/core/GameEvents.h"
#include "tests/game/core/GameTestFixture.h"

namespace game {
namespace {

using Event = engine::StaticEvent<>;

// Exercises the static event hub through its Invoke functions, with handlers that note their key
// in `calls` so that order and repetition can be compared as a list. Events run their subscribers
// in turn, while provider slots also hand an answer back to the caller. The slots are shared by
// the whole process, and the base fixture empties them before and after a test, so a test sees
// only what it registered itself.
class GameEventsTest : public test::GameTest {
protected:
    std::vector<std::string> calls;

    // A handler is matched by its owner and key, not by its function, so a second Recorder("a")
    // equals the first and can be used to unsubscribe it. The key is captured as a pointer and
    // must outlive the handler, as the string literals used here do.
    Event::Handler Recorder(const char* key) {
        return Event::Handler(this, key, [this, key] { calls.emplace_back(key); });
    }
};

TEST_F(GameEventsTest, EmptySlotsDoNothingAndAnswerNone) {
    GameEvents::InvokeOnCoinUpdate();
    GameEvents::InvokeOnShowToast("There is no space left for this item");
    GameEvents::InvokeOnShowDepositButton(true);
    GameEvents::InvokeShowMessage("No Ad Available", {0, 400});
    GameEvents::InvokeOnTargetComplete();
    GameEvents::InvokeOnControllerHandler(false);
    GameEvents::InvokeOnResetParticle();
    GameEvents::InvokeStartMachine({});
    EXPECT_EQ(GameEvents::InvokeOnPlayerTransform(), nullptr);
    EXPECT_EQ(GameEvents::InvokeGetDepositPoint(), nullptr);
    EXPECT_EQ(GameEvents::InvokeOnGetCamera(), nullptr);
    EXPECT_EQ(GameEvents::InvokeGetBagPackItem(), nullptr);
    // Raising an empty slot is ordinary use and must not log anything either.
    EXPECT_TRUE(world.log.Lines().empty());
}

TEST_F(GameEventsTest, SubscribersRunInOrderAndTwiceWhenSubscribedTwice) {
    GameEvents::OnCoinUpdate.Subscribe(Recorder("currency"));
    GameEvents::OnCoinUpdate.Subscribe(Recorder("bag"));
    GameEvents::OnCoinUpdate.Subscribe(Recorder("currency"));
    GameEvents::InvokeOnCoinUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"currency", "bag", "currency"}));
}

TEST_F(GameEventsTest, UnsubscribeRemovesTheLatestEqualEntry) {
    GameEvents::OnResetParticle.Subscribe(Recorder("a"));
    GameEvents::OnResetParticle.Subscribe(Recorder("b"));
    GameEvents::OnResetParticle.Subscribe(Recorder("a"));
    // From a, b, a the last entry goes, leaving a, b; taking out the first one would have left b,
    // a.
    GameEvents::OnResetParticle.Unsubscribe(Recorder("a"));
    GameEvents::InvokeOnResetParticle();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    GameEvents::OnResetParticle.Unsubscribe(Recorder("missing"));  // no-op
    GameEvents::OnResetParticle.Unsubscribe(Recorder("a"));
    GameEvents::InvokeOnResetParticle();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(GameEventsTest, SubscribingDuringARaiseTakesEffectNextRaise) {
    GameEvents::OnTargetComplete.Subscribe(Event::Handler(this, "adder", [this] {
        calls.emplace_back("adder");
        // A raise runs the entries that were there when it began. The second raise runs the "late"
        // added by the first and adds another, which has to wait in turn, so "late" appears once
        // and not twice.
        GameEvents::OnTargetComplete.Subscribe(Recorder("late"));
    }));
    GameEvents::InvokeOnTargetComplete();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    calls.clear();
    GameEvents::InvokeOnTargetComplete();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(GameEventsTest, ArgumentsPassThroughUnchanged) {
    std::string shown;
    engine::Vector2 where;
    GameEvents::ShowMessage.Subscribe(engine::StaticEvent<std::string, engine::Vector2>::Handler(
        this, "label", [&](const std::string& msg, engine::Vector2 pos) {
            shown = msg;
            where = pos;
        }));
    GameEvents::InvokeShowMessage("No Ad Available", {0, 400});
    EXPECT_EQ(shown, "No Ad Available");
    EXPECT_EQ(where, engine::Vector2(0, 400));

    // Starts at a value the call cannot produce, so reading 2 afterwards proves that the provider
    // ran.
    std::size_t deposited = 99;
    GameEvents::StartMachine.Register(
        engine::ProviderSlot<void(std::vector<PickAndDropItem*>)>::Provider(
            this, "machine",
            [&](const std::vector<PickAndDropItem*>& items) { deposited = items.size(); }));
    // The provider only counts the items and never follows the pointers, so null entries will do.
    GameEvents::InvokeStartMachine({nullptr, nullptr});
    EXPECT_EQ(deposited, 2u);
}

TEST_F(GameEventsTest, CombinedProvidersAllRunAndTheLastAddedAnswers) {
    auto* first = world.Create("first");
    auto* second = world.Create("second");
    using Provider = engine::ProviderSlot<engine::Transform*()>::Provider;
    // Counts the calls of both providers: 2 after a single request shows that the earlier one runs
    // even though its answer is dropped.
    int runs = 0;
    Provider a(this, "a", [&]() -> engine::Transform* {
        ++runs;
        return &first->transform();
    });
    Provider b(this, "b", [&]() -> engine::Transform* {
        ++runs;
        return &second->transform();
    });
    GameEvents::GetDepositPoint.Register(a);
    GameEvents::GetDepositPoint.Register(b);
    EXPECT_EQ(GameEvents::InvokeGetDepositPoint(), &second->transform());
    EXPECT_EQ(runs, 2);

    // Removing the later provider hands the answer back to the earlier one, and removing that one
    // leaves the slot empty again.
    GameEvents::GetDepositPoint.Unregister(b);
    EXPECT_EQ(GameEvents::InvokeGetDepositPoint(), &first->transform());
    GameEvents::GetDepositPoint.Unregister(a);
    EXPECT_EQ(GameEvents::InvokeGetDepositPoint(), nullptr);
}

TEST_F(GameEventsTest, ProviderAnsweringNoneGivesNone) {
    GameEvents::GetBagPackItem.Register(engine::ProviderSlot<PickAndDropItem*()>::Provider(
        this, "empty bag", []() -> PickAndDropItem* { return nullptr; }));
    // The caller gets the same null as from an empty slot and cannot tell the two apart.
    EXPECT_EQ(GameEvents::InvokeGetBagPackItem(), nullptr);
}

}  // namespace
}  // namespace game
