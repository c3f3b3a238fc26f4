// The step-to-step diff of touching pairs on plain records: enters and exits, their order,
// pairs ended early, and several manifolds of one pair merged. No physics world involved.
#include "engine/physics/internal/ContactTracker.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace engine::detail {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds a ContactTracker lists of touching pairs, one list per simulated step, and compares the
// messages it queues as text. Touch makes the records, Step hands them over and has the
// differences queued, and Lines reads the queue without clearing it. Tests therefore call Flush
// between steps, or old messages would show up in the next comparison.
PairRecord Touch(std::uint32_t a, std::uint32_t b, bool trigger, int contacts = 0) {
    PairRecord r;
    r.key = PairRecord::KeyOf(a, b);
    r.trigger = trigger;
    r.contactCount = contacts;
    for (int i = 0; i < contacts; ++i) {
        r.contacts[static_cast<std::size_t>(i)].separation = static_cast<float>(i);
    }
    return r;
}

std::vector<std::string> Lines(const ContactTracker& t) {
    // Indexed by the message kind, so the order here must match the kind values.
    static const char* const kKinds[] = {"TriggerEnter", "TriggerExit", "CollisionEnter",
                                         "CollisionExit"};
    std::vector<std::string> out;
    for (const PairMessage& m : t.Queued()) {
        // The high 32 bits hold the smaller id, so Touch(2, 1) prints as 1-2.
        out.push_back(std::string(kKinds[m.kind]) + ":" + std::to_string(m.pair.key >> 32) + "-" +
                      std::to_string(m.pair.key & 0xFFFFFFFFu));
    }
    return out;
}

// Collect comes first because QueueChanges compares what it gathered with the pairs known before.
void Step(ContactTracker& t, std::vector<PairRecord> touching) {
    t.Collect(touching);
    t.QueueChanges();
}

TEST(ContactTracker, EntersOnceExitsFirstAndKeepsSteadyPairsQuiet) {
    ContactTracker t;
    Step(t, {Touch(2, 1, true), Touch(3, 4, false)});
    EXPECT_THAT(Lines(t), ElementsAre("TriggerEnter:1-2", "CollisionEnter:3-4"));
    t.Flush();

    Step(t, {Touch(1, 2, true), Touch(3, 4, false)});
    EXPECT_THAT(Lines(t), IsEmpty());

    // 3-4 is missing and 5-6 is new, so the exit is queued ahead of the enter, while 1-2 stays
    // silent.
    Step(t, {Touch(5, 6, true), Touch(1, 2, true)});
    EXPECT_THAT(Lines(t), ElementsAre("CollisionExit:3-4", "TriggerEnter:5-6"));
    t.Flush();

    Step(t, {});
    EXPECT_THAT(Lines(t), ElementsAre("TriggerExit:1-2", "TriggerExit:5-6"));
}

TEST(ContactTracker, ATriggerAndACollisionOfOnePairAreTwoPairs) {
    ContactTracker t;
    Step(t, {Touch(1, 2, false)});
    t.Flush();
    // The key is unchanged and only the trigger flag differs, yet the old pair exits and a new one
    // enters.
    Step(t, {Touch(1, 2, true)});
    EXPECT_THAT(Lines(t), ElementsAre("CollisionExit:1-2", "TriggerEnter:1-2"));
}

TEST(ContactTracker, EndingAColliderExitsItsPairsNowAndOnlyOnce) {
    ContactTracker t;
    Step(t, {Touch(1, 2, true), Touch(2, 3, false), Touch(3, 4, true)});
    t.Flush();
    // Matches id 2 on either side of a pair, and true asks for exit messages. 3-4 is left
    // touching.
    t.EndPairsOf(2, true);
    EXPECT_THAT(Lines(t), ElementsAre("TriggerExit:1-2", "CollisionExit:2-3"));
    t.Flush();
    t.EndPairsOf(4, false);  // destroyed without notice: forgotten silently
    EXPECT_THAT(Lines(t), IsEmpty());
    EXPECT_EQ(t.Touching().size(), 0u);

    // Still touching in Bullet's view at the next step: they start over with enters.
    Step(t, {Touch(1, 2, true), Touch(3, 4, true)});
    EXPECT_THAT(Lines(t), ElementsAre("TriggerEnter:1-2", "TriggerEnter:3-4"));
}

TEST(ContactTracker, ManifoldsOfOnePairMergeUpToTheContactLimit) {
    ContactTracker t;
    // Three and three contacts for 1-2 are cut at the limit, and the 7-8 record between them shows
    // that the merge does not need neighbouring records.
    Step(t, {Touch(1, 2, false, 3), Touch(7, 8, false, 1), Touch(2, 1, false, 3)});
    ASSERT_EQ(t.Touching().size(), 2u);
    EXPECT_EQ(t.Touching()[0].contactCount, Collision::kMaxContacts);
    EXPECT_EQ(t.Touching()[1].contactCount, 1);
    EXPECT_THAT(Lines(t), ElementsAre("CollisionEnter:1-2", "CollisionEnter:7-8"));
}

}  // namespace
}  // namespace engine::detail
