// The interaction hub: events reach their subscribers in order and do nothing without them;
// providers answer none (or "cannot collect") when no inventory is there.
#include <gtest/gtest.h>

#include <functional>

#include "game/interaction/InteractionSystemEvent.h"
#include "tests/game/interaction/InteractionTestSupport.h"

namespace game {
namespace {

using engine::Delegate;

// The base fixture's SetUp already subscribes journal writers to the crosshair and button events,
// under the fixture itself as owner. A test here that counts exact calls has to clear the hub
// first, while the provider test relies on starting with no provider registered.
class InteractionSystemEventTest : public test::InteractionTest {};

// One row per event: how to subscribe a journal writer, how to unsubscribe it, how to raise.
struct EventCase {
    const char* name;
    // The owner is passed as a bare address that gives a subscription its identity. The same
    // address has to come back in unsubscribe, or the subscription stays in place.
    std::function<void(test::Journal&, const void* owner)> subscribe;
    std::function<void(test::Journal&, const void* owner)> unsubscribe;
    std::function<void()> raise;
    // What one subscriber writes for one raise, so two subscribers are expected to leave this text
    // twice.
    const char* expected;
};

// Items are only passed along, never touched: any distinct address stands in for one.
int itemStandIn = 0;
PickAndDropItem* const kItem = reinterpret_cast<PickAndDropItem*>(&itemStandIn);

// Each row builds its delegates from the given owner and the fixed key "k". The unsubscribe half
// makes a new delegate instead of keeping the first one, and in most rows it wraps an empty
// lambda. The rows therefore pass only if the hub matches subscriptions by owner and key and
// ignores the callable.
std::vector<EventCase> EventCases() {
    // The returned callback holds the journal by reference, so the journal must live until the
    // callback is unsubscribed. Both arguments end up in the text: kItem with true gives "item
    // hand", kItem with false gives "item bag", and another pointer starts with "other".
    auto item = [](test::Journal& j) {
        return [&j](PickAndDropItem* i, bool hand) {
            j.Add(std::string(i == kItem ? "item" : "other") + (hand ? " hand" : " bag"));
        };
    };
    return {
        {"OnCollected",
         [item](test::Journal& j, const void* o) {
             InteractionSystemEvent::OnCollected.Subscribe(
                 Delegate<void(PickAndDropItem*, bool)>(o, "k", item(j)));
         },
         [item](test::Journal& j, const void* o) {
             InteractionSystemEvent::OnCollected.Unsubscribe(
                 Delegate<void(PickAndDropItem*, bool)>(o, "k", item(j)));
         },
         [] { InteractionSystemEvent::InvokeOnCollected(kItem, true); }, "item hand"},
        {"OnDropped",
         [](test::Journal& j, const void* o) {
             InteractionSystemEvent::OnDropped.Subscribe(Delegate<void(PickAndDropItem*)>(
                 o, "k", [&j](PickAndDropItem* i) { j.Add(i == kItem ? "dropped" : "?"); }));
         },
         [](test::Journal&, const void* o) {
             // The callback differs from the subscribed one on purpose: owner and key alone must
             // be enough to find the entry.
             InteractionSystemEvent::OnDropped.Unsubscribe(
                 Delegate<void(PickAndDropItem*)>(o, "k", [](PickAndDropItem*) {}));
         },
         [] { InteractionSystemEvent::InvokeOnDropped(kItem); }, "dropped"},
        {"OnInteractButton",
         [](test::Journal& j, const void* o) {
             InteractionSystemEvent::OnInteractButton.Subscribe(Delegate<void(bool)>(
                 o, "k", [&j](bool s) { j.Add(s ? "button true" : "button false"); }));
         },
         [](test::Journal&, const void* o) {
             InteractionSystemEvent::OnInteractButton.Unsubscribe(
                 Delegate<void(bool)>(o, "k", [](bool) {}));
         },
         [] { InteractionSystemEvent::InvokeOnInteractButton(true); }, "button true"},
        {"OnInteractCrossHair",
         [](test::Journal& j, const void* o) {
             InteractionSystemEvent::OnInteractCrossHair.Subscribe(Delegate<void(bool)>(
                 o, "k", [&j](bool s) { j.Add(s ? "cross true" : "cross false"); }));
         },
         [](test::Journal&, const void* o) {
             InteractionSystemEvent::OnInteractCrossHair.Unsubscribe(
                 Delegate<void(bool)>(o, "k", [](bool) {}));
         },
         [] { InteractionSystemEvent::InvokeOnInteractCrossHair(false); }, "cross false"},
        {"OnDeposit",
         [](test::Journal& j, const void* o) {
             InteractionSystemEvent::OnDeposit.Subscribe(
                 Delegate<void()>(o, "k", [&j] { j.Add("deposit"); }));
         },
         [](test::Journal&, const void* o) {
             InteractionSystemEvent::OnDeposit.Unsubscribe(Delegate<void()>(o, "k", [] {}));
         },
         [] { InteractionSystemEvent::InvokeOnDeposit(); }, "deposit"},
    };
}

TEST_F(InteractionSystemEventTest, EventsReachEverySubscriberAndNobodyAfterUnsubscribing) {
    InteractionSystemEvent::ClearAll();  // the fixture's own journal writers are not wanted here
    for (const EventCase& c : EventCases()) {
        SCOPED_TRACE(c.name);
        test::Journal j;
        // Two locals have two different addresses, which makes them two owners. Both subscribe
        // under the same key "k", so a hub that compared the key alone would keep or remove the
        // wrong number of entries.
        int first = 0, second = 0;
        c.raise();  // nobody there: nothing happens, nothing throws
        c.subscribe(j, &first);
        c.subscribe(j, &second);
        c.raise();
        EXPECT_EQ(j.lines, (std::vector<std::string>{c.expected, c.expected}));
        c.unsubscribe(j, &first);
        c.unsubscribe(j, &second);
        // Without this the two lines from the previous raise would still be there and the
        // emptiness check below would fail.
        j.Clear();
        c.raise();
        EXPECT_TRUE(j.lines.empty());
    }
}

// Providers differ from events in that they return an answer. The test asks three questions with
// nobody registered, then with providers in place, then again after the hub is cleared.
TEST_F(InteractionSystemEventTest, ProvidersAnswerNoneUntilTheInventoryRegisters) {
    // An optional lets the caller tell "no inventory" (no value) from "an inventory with an empty
    // bag" (a value of size 0).
    EXPECT_FALSE(InteractionSystemEvent::InvokeOnGettingBagColectedItems().has_value());
    EXPECT_EQ(InteractionSystemEvent::InvokeOnGettingItemData("Vase"), nullptr);
    // With nothing to take the item, the answer keeps it out of a bag that does not exist.
    EXPECT_FALSE(InteractionSystemEvent::InvokeCanCollectItem("Vase"));

    ItemData vase("Vase", 120, nullptr);
    int owner = 0;
    InteractionSystemEvent::GetBagCollectedItems.Register(
        Delegate<std::vector<PickAndDropItem*>()>(&owner, "bag", [] {
            // The same pointer is listed twice and the caller must get both entries back, so the
            // list is passed on without merging duplicates.
            return std::vector<PickAndDropItem*>{kItem, kItem};
        }));
    // The lambda captures the local vase by reference and hands out its address. The check below
    // compares addresses, so the hub has to pass on the provider's own pointer.
    InteractionSystemEvent::OnGetItemData.Register(Delegate<ItemData*(std::string)>(
        &owner, "data", [&vase](const std::string& id) { return id == "Vase" ? &vase : nullptr; }));
    InteractionSystemEvent::CanCollect.Register(Delegate<bool(std::string)>(
        &owner, "can", [](const std::string& id) { return id == "Vase"; }));

    auto bag = InteractionSystemEvent::InvokeOnGettingBagColectedItems();
    ASSERT_TRUE(bag.has_value());
    EXPECT_EQ(bag->size(), 2u);
    EXPECT_EQ(InteractionSystemEvent::InvokeOnGettingItemData("Vase"), &vase);
    // This null is the provider's own answer for an unknown id. The null at the top of the test
    // came from having no provider, so a caller cannot tell the two apart.
    EXPECT_EQ(InteractionSystemEvent::InvokeOnGettingItemData("Clock"), nullptr);
    EXPECT_TRUE(InteractionSystemEvent::InvokeCanCollectItem("Vase"));
    EXPECT_FALSE(InteractionSystemEvent::InvokeCanCollectItem("Clock"));

    // Clearing drops the providers as well as the subscribers. It also has to happen before the
    // test returns, since the data provider refers to the local vase.
    InteractionSystemEvent::ClearAll();
    EXPECT_FALSE(InteractionSystemEvent::InvokeOnGettingBagColectedItems().has_value());
    EXPECT_FALSE(InteractionSystemEvent::InvokeCanCollectItem("Vase"));
}

}  // namespace
}  // namespace game
