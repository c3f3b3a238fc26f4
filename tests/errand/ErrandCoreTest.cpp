// Handles, completion sources, the awaiting protocol and the routine builders.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "errand/Errand.h"
#include "errand/InvalidOperationException.h"
#include "errand/ObjectPool.h"
#include "tests/errand/ErrandProbe.h"
#include "tests/errand/FakeErrandHost.h"

namespace errand_test {
namespace {

using namespace CORVID::Tasks;

// Checks when and how an Errand handle gives control back to its awaiter, and the parts that this
// rests on. The tests make a completion source, hand out a handle, await it or register a
// continuation, complete the source and then run frames on a fake host; the number of frames
// needed is part of what is checked. Further tests cover handle tokens, pooled wrappers,
// coroutines that return handles, and the heap and entries that order delays. The heap tests also
// fix the order in which equal keys come out.
class ErrandCoreTest : public ErrandTest {};

// How a handle reaches its awaiter, by when it completes relative to the await.
struct ProtocolCase {
    const char* name;
    // Makes the handle and arranges its completion; returns the handle.
    std::function<Errand(FakeErrandHost&)> make;
    // True when the awaiter goes on before Watch returns, which needs a handle that is already
    // complete at the await.
    bool continuesInsideCall;
    int resumedAtFrame;  // 0: inside the call, before any frame ran
};

// gtest finds this overload by the argument's type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ProtocolCase& c, std::ostream* out) {
    *out << c.name;
}

class AwaitingProtocolTest : public ErrandTest,
                             public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(AwaitingProtocolTest, ResumesWhereTheProtocolSays) {
    const ProtocolCase& c = GetParam();
    Probe probe;
    Watch(c.make(host), probe, host);
    // Read before the first frame, so it tells going on at once apart from being resumed by the
    // queue.
    EXPECT_EQ(probe.resumedInsideCall, c.continuesInsideCall);
    // One frame more than the latest expected resume, so a resume that is one frame late shows up
    // as a wrong frame number.
    host.Frames(3);
    EXPECT_TRUE(probe.resumed);
    EXPECT_EQ(probe.resumedAtFrame, c.resumedAtFrame);
    EXPECT_FALSE(probe.error);
}

INSTANTIATE_TEST_SUITE_P(
    Errand, AwaitingProtocolTest,
    ::testing::Values(ProtocolCase{"CompletedBeforeAwait",
                                   [](FakeErrandHost&) {
                                       auto source = Errand::CreateManualTask();
                                       source->TrySetResult();
                                       return source->Task();
                                   },
                                   true, 0},
                      ProtocolCase{"CompletedDuringADrainResumesNextFrame",
                                   [](FakeErrandHost&) {
                                       auto later = Errand::CreateManualTask();
                                       // This action is queued before the handle is awaited and
                                       // runs in the drain of frame 1. The completion made there
                                       // queues the awaiter too late for that same drain, so it
                                       // resumes in frame 2. The captured reference keeps the
                                       // source alive until then.
                                       ErrandScheduler::Schedule(
                                           Action([later] { later->TrySetResult(); }));
                                       return later->Task();
                                   },
                                   false, 2},
                      ProtocolCase{"DefaultHandleGoesThroughTheQueue",
                                   [](FakeErrandHost&) { return Errand::CompletedTask(); }, false,
                                   1},
                      ProtocolCase{"CanceledNonGenericResumesWithoutError",
                                   [](FakeErrandHost&) { return Errand::Break(); }, true, 0}),
    [](const ::testing::TestParamInfo<ProtocolCase>& param) { return param.param.name; });

TEST_F(ErrandCoreTest, CompletionOutsideAPassResumesAtTheNextDrain) {
    auto source = Errand::CreateManualTask();
    Probe probe;
    Watch(source->Task(), probe, host);
    source->TrySetResult();
    EXPECT_FALSE(probe.resumed) << "a continuation never runs inside the completing call";
    host.Frame();
    // The source was completed between frames, so the continuation was already queued when the
    // first drain began: frame 1, against frame 2 for a completion made during a drain.
    EXPECT_EQ(probe.resumedAtFrame, 1);
}

TEST_F(ErrandCoreTest, DefaultHandleReadsCanceledAndReturnsNormally) {
    // Despite its name the call returns a handle with no source behind it. It reads as canceled
    // and not completed, yet GetResult does not throw.
    Errand none = Errand::CompletedTask();
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.IsCompleted());
    EXPECT_EQ(none.Status(), ErrandStatus::Canceled);
    EXPECT_NO_THROW(none.GetResult());
}

TEST_F(ErrandCoreTest, FaultRethrowsTheOriginalExceptionObject) {
    auto original = std::make_exception_ptr(std::runtime_error("boom"));
    const std::exception* first = nullptr;
    try {
        // Throwing it once is the way to learn the address of the exception object inside the
        // pointer. The address stays good for the comparison below because `original` keeps the
        // object alive.
        std::rethrow_exception(original);
    } catch (const std::exception& e) {
        first = &e;
    }
    Probe probe;
    Watch(Errand::FromException(original), probe, host);
    // A faulted handle is complete, so the await goes on at once and fills probe.error. The check
    // has to stop the test otherwise, as rethrowing a null exception_ptr is undefined.
    ASSERT_TRUE(probe.resumedInsideCall);
    try {
        std::rethrow_exception(probe.error);
    } catch (const std::exception& e) {
        EXPECT_EQ(&e, first);
        EXPECT_STREQ(e.what(), "boom");
    }
}

TEST_F(ErrandCoreTest, OnlyTheLastRegisteredContinuationRuns) {
    auto source = Errand::CreateManualTask();
    int first = 0, second = 0;
    source->Task().OnCompleted(Action([&] { ++first; }));
    // A source has room for one continuation, so this replaces the one above instead of joining
    // it.
    source->Task().OnCompleted(Action([&] { ++second; }));
    EXPECT_TRUE(source->TrySetResult());
    // The first completion wins. Later attempts report false and leave the status at Succeeded.
    EXPECT_FALSE(source->TrySetResult());
    EXPECT_FALSE(source->TrySetCanceled());
    host.Frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(source->Status(), ErrandStatus::Succeeded);
}

TEST_F(ErrandCoreTest, RegisteringOnACompletedSourceQueuesForNonGenericRunsAtOnceForGeneric) {
    auto plain = Errand::CreateManualTask();
    plain->TrySetResult();
    int plainCalls = 0;
    plain->Task().OnCompleted(Action([&] { ++plainCalls; }));
    // The source is already complete, but the non-generic handle still sends the continuation
    // through the queue, so it has not run before the next frame.
    EXPECT_EQ(plainCalls, 0);
    host.Frame();
    EXPECT_EQ(plainCalls, 1);

    auto typed = Errand::CreateManualTask<int>();
    typed->TrySetResult(7);
    int typedCalls = 0;
    typed->Task().OnCompleted(Action([&] { ++typedCalls; }));
    // No frame has passed, so the generic handle ran the continuation inside OnCompleted.
    EXPECT_EQ(typedCalls, 1);
}

TEST_F(ErrandCoreTest, EveryRequestOfAStaleHandleFailsTheTokenCheck) {
    auto source = Errand::CreateManualTask();
    Errand stale = source->Task();
    source->TrySetResult();
    // Reset makes the source ready for another use and moves its version on, so the token held by
    // `stale` no longer matches.
    source->Reset();
    EXPECT_EQ(source->Status(), ErrandStatus::Pending);
    const std::vector<std::function<void()>> requests = {
        [&] { (void)stale.Status(); },
        [&] { stale.GetResult(); },
        [&] { stale.OnCompleted(Action([] {})); },
        [&] { stale.Source()->TrySetCanceled(stale.Token()); },
    };
    // Caught by hand because EXPECT_THROW checks only the type, and the message shows that it was
    // the token check that refused.
    for (const auto& request : requests) {
        try {
            request();
            ADD_FAILURE() << "expected Invalid task token";
        } catch (const InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Invalid task token");
        }
    }
    // The source itself still works: a handle taken after the reset carries the current token.
    EXPECT_NO_THROW((void)source->Task().Status());

    auto typed = Errand::CreateManualTask<int>();
    auto staleTyped = typed->Task();
    typed->Reset();
    EXPECT_THROW((void)staleTyped.GetResult(), InvalidOperationException);
}

TEST_F(ErrandCoreTest, VersionWrapsAtSixteenBits) {
    auto source = Errand::CreateManualTask();
    // The version is a signed 16-bit count, so 65536 resets lead once round and back to the
    // starting 0.
    for (int i = 0; i < 65536; ++i) source->Reset();
    EXPECT_EQ(source->Version(), 0);
    for (int i = 0; i < 32768; ++i) source->Reset();
    // Another 32768 steps from 0 pass the largest value, 32767, and wrap to the smallest.
    EXPECT_EQ(source->Version(), -32768);
}

TEST_F(ErrandCoreTest, GenericHandleErrors) {
    // A default generic handle throws on each of the three requests below, unlike the non-generic
    // one, which can be read.
    ErrandOf<int> none;
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { (void)none.Status(); }, "Cannot get status of default Errand<T>"},
        {[&] { (void)none.IsCompleted(); }, "Cannot check completion of default Errand<T>"},
        {[&] { (void)none.GetResult(); }, "Cannot get result of default Errand<T>"},
        {[] { (void)ErrandOf<int>::Break().GetResult(); }, "Task is in Canceled state"},
        {[] { (void)Errand::CreateManualTask<int>()->Task().GetResult(); },
         "Task is in Pending state"},
        {[] {
             auto source = Errand::CreateManualTask<int>();
             // A null exception still puts the source in the Faulted state. GetResult has nothing
             // to rethrow, so it reports the state instead.
             source->TrySetException(nullptr);
             (void)source->Task().GetResult();
         },
         "Task is in Faulted state"},
    };
    for (const auto& [request, message] : cases) {
        try {
            request();
            ADD_FAILURE() << "expected " << message;
        } catch (const InvalidOperationException& e) {
            // `message` is a std::string, so this compares the characters and not two pointers.
            EXPECT_EQ(e.what(), message);
        }
    }
    // The non-generic twin returns normally from a canceled or pending source.
    EXPECT_NO_THROW(Errand::Break().GetResult());
    EXPECT_NO_THROW(Errand::CreateManualTask()->Task().GetResult());
}

TEST_F(ErrandCoreTest, EqualityAndHashFollowSourceAndToken) {
    auto source = Errand::CreateManualTask();
    Errand a = source->Task();
    Errand b = source->Task();
    Errand other = Errand::CreateManualTask()->Task();
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == other);
    EXPECT_EQ(std::hash<Errand>()(a), std::hash<Errand>()(b));
    EXPECT_EQ(Errand(), Errand::CompletedTask());
    source->Reset();
    // Same source but a newer token, so the handle made before the reset is no longer equal to one
    // made after it.
    EXPECT_FALSE(a == source->Task());
    std::unordered_set<Errand> set{a, b, other};
    // `a` and `b` hold the same source and token and count as one entry; `other` is the second.
    EXPECT_EQ(set.size(), 2u);
    // A source pointer and a small token, padded to two pointers, keep the handle cheap to pass by
    // value.
    EXPECT_EQ(sizeof(Errand), 2 * sizeof(void*));
}

TEST_F(ErrandCoreTest, ThrowingContinuationIsLoggedAndItsWrapperReused) {
    // The pool is shared by all sources, so other tests may have left wrappers in it. The checks
    // below therefore use a lower bound and a comparison with an earlier count, not a fixed
    // number.
    auto& pool = ErrandCompletionSource::ContinuationWrapper::Pool();
    int later = 0;
    auto failing = Errand::CreateManualTask();
    auto next = Errand::CreateManualTask();
    failing->Task().OnCompleted(Action([] { throw std::runtime_error("continuation failed"); }));
    next->Task().OnCompleted(Action([&] { ++later; }));
    failing->TrySetResult();
    // Both sources are complete before the frame, so both continuations wait in the same drain,
    // the throwing one first.
    next->TrySetResult();
    host.Frame();
    EXPECT_EQ(later, 1) << "the queue goes on after a throwing entry";
    EXPECT_EQ(host.Texts("exception"), std::vector<std::string>{"continuation failed"});
    const int idle = pool.IdleCount();
    // Two continuations were waiting at the same time, so two wrappers were in use; both must be
    // back, including the one whose action threw.
    EXPECT_GE(idle, 2);
    for (int i = 0; i < 50; ++i) {
        auto source = Errand::CreateManualTask();
        source->Task().OnCompleted(Action([] {}));
        source->TrySetResult();
        host.Frame();
    }
    // Each pass takes one wrapper and gives it back. A wrapper lost on the way would make the
    // count drop, and one made needlessly would make it rise.
    EXPECT_EQ(pool.IdleCount(), idle) << "wrappers come back after every run";
}

TEST(ObjectPoolTest, ReusesLastReturnedAndDropsBeyondMaxSize) {
    struct Item : ErrandRefCounted {};
    int made = 0;
    ObjectPool<Item> pool(
        [&] {
            ++made;
            return MakeErrandRef<Item>();
        },
        1, 2);
    // All three items are held at the same time, so the pool cannot serve one request with an item
    // from another.
    auto a = pool.Get();
    auto b = pool.Get();
    auto c = pool.Get();
    EXPECT_EQ(made, 3);
    // With room for two, `a` and `b` fill the pool and `c` is dropped, so `b` is the last one
    // kept.
    Item* last = b.Get();
    pool.Return(a);
    pool.Return(b);
    pool.Return(c);  // pool full: dropped
    EXPECT_EQ(pool.IdleCount(), 2);
    // The pool hands out the item returned last, and the unchanged count below shows that nothing
    // new was made.
    EXPECT_EQ(pool.Get().Get(), last);
    EXPECT_EQ(made, 3);
}

// Routines written with co_await return Errand and ErrandOf<T>.
Errand StepsUntilAwait(int& steps, Errand gate) {
    // `steps` is a reference, and the second increment runs only after the gate opens, so the
    // caller's variable has to live until the routine ends.
    ++steps;
    co_await gate;
    ++steps;
}

// The parameters are taken by value, so the coroutine holds its own copies and can still use them
// after it has been suspended.
ErrandOf<int> AddAfter(Errand gate, int a, int b) {
    co_await gate;
    co_return a + b;
}

Errand Throws(Errand gate) {
    co_await gate;
    // Thrown after the await, so the caller of Throws is long past the call; the error is stored
    // in the returned handle and comes out of GetResult.
    throw std::logic_error("routine failed");
}

TEST_F(ErrandCoreTest, RoutinesRunTheirFirstStepInsideTheCall) {
    auto gate = Errand::CreateManualTask();
    int steps = 0;
    Errand routine = StepsUntilAwait(steps, gate->Task());
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(routine.Status(), ErrandStatus::Pending);
    // Completing the gate only queues the routine; the rest of its body runs in the next frame.
    gate->TrySetResult();
    host.Frame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(routine.Status(), ErrandStatus::Succeeded);
}

TEST_F(ErrandCoreTest, RoutineResultsAndFaultsReachTheirHandles) {
    auto sumGate = Errand::CreateManualTask();
    auto failGate = Errand::CreateManualTask();
    ErrandOf<int> sum = AddAfter(sumGate->Task(), 2, 3);
    Errand failing = Throws(failGate->Task());
    sumGate->TrySetResult();
    failGate->TrySetResult();
    // The gate is complete but no drain has run since, so the routine has not reached its
    // co_return.
    EXPECT_THROW((void)sum.GetResult(), InvalidOperationException) << "still pending";
    host.Frame();
    EXPECT_EQ(sum.GetResult(), 5);
    EXPECT_EQ(failing.Status(), ErrandStatus::Faulted);
    try {
        failing.GetResult();
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "routine failed");
    }
    // Break gives a canceled handle, which counts as complete and raises no error when awaited, so
    // the routine runs to its end inside the call.
    ErrandOf<int> ready = AddAfter(Errand::Break(), 4, 5);
    EXPECT_EQ(ready.GetResult(), 9) << "a completed handle continues synchronously";
}

TEST(DelayEntryTest, ComparesByTimeWithNaNBelowEveryNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float a, b;
        // The sign that CompareTo must give. Plain float comparisons are false for NaN on either
        // side, which would make it look equal to every number; the heap needs one fixed order, so
        // NaN goes below everything, even minus infinity, and equals itself.
        int expected;
    } cases[] = {{1, 2, -1},  {2, 1, 1},     {1, 1, 0},          {nan, 1, -1},
                 {1, nan, 1}, {nan, nan, 0}, {-INFINITY, nan, 1}};
    for (const Case& c : cases) {
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        EXPECT_EQ((Errand::DelayEntry{c.a, {}}.CompareTo(Errand::DelayEntry{c.b, {}})), c.expected)
            << c.a << " vs " << c.b;
    }
}

struct Keyed {
    int key = 0;
    // Left out of the comparison, so it tells items with equal keys apart after they are popped.
    int order = 0;
    // Gives -1, 0 or 1 without subtracting the keys, which could overflow.
    int CompareTo(const Keyed& other) const { return (key > other.key) - (key < other.key); }
};

TEST(MinHeapTest, PopsInKeyOrderAndGrowsByDoubling) {
    MinHeap<Keyed> heap(2);
    const int keys[] = {5, 3, 9, 1, 7, 3, 8, 2, 6, 4, 0};
    for (int i = 0; i < 11; ++i) heap.Push({keys[i], i});
    // From a capacity of 2, eleven items need three doublings: 4, 8, 16.
    EXPECT_EQ(heap.Capacity(), 16);
    // Lies below the smallest key, 0, so the first comparison holds too.
    int previous = -1;
    while (heap.Count() > 0) {
        EXPECT_LE(previous, heap.Peek().key);
        previous = heap.Pop().key;
    }
}

TEST(MinHeapTest, EqualKeysDoNotPassAnEarlierParent) {
    MinHeap<Keyed> heap(4);
    heap.Push({1, 0});
    heap.Push({1, 1});
    heap.Push({1, 2});
    // An item with the same key as its parent stays below it, so the first one pushed is still at
    // the root.
    EXPECT_EQ(heap.Pop().order, 0);
}

// Which of several equal items pops first follows from the array layout and the sift rules,
// and callers see it (equal deadlines complete in that order). A script pushes a digit's key
// (items numbered in push order) or pops at '.'; whatever is left pops at the end.
struct PopOrderCase {
    const char* script;
    std::vector<int> popped;
};

// In the first script eight equal items are pushed and 0 pops from the root. The last item, 7,
// then moves into the root and stays there, since no child is smaller, so it pops next, followed
// by 6 and so on down to 1.
const PopOrderCase kPopOrderCases[] = {
    {"11111111", {0, 7, 6, 5, 4, 3, 2, 1}},
    {"1111111111111111", {0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    {"2121212121212121", {1, 3, 7, 15, 9, 5, 11, 13, 8, 0, 10, 2, 6, 14, 4, 12}},
    {"1111.1111.11..11", {0, 3, 7, 9, 8, 11, 10, 6, 5, 4, 2, 1}},
    {"3322113322113322", {4, 10, 5, 11, 8, 15, 3, 2, 9, 14, 13, 6, 0, 12, 7, 1}},
    {"11112222..1111..2222", {0, 1, 3, 9, 10, 11, 2, 8, 12, 7, 14, 5, 6, 4, 13, 15}},
    {"0000000000000000.00000.000",
     {0, 15, 20, 23, 22, 21, 19, 18, 17, 16, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
};

// Runs `script` on a heap of `Item`s made by make(key, id) and read back by idOf(item).
template <class Item, class Make, class IdOf>
std::vector<int> PopOrder(const char* script, Make make, IdOf idOf) {
    // Starts small so that longer scripts make the heap grow, which must not disturb the order.
    MinHeap<Item> heap(2);
    std::vector<int> popped;
    int id = 0;
    for (const char* c = script; *c; ++c) {
        // A script must not hold more dots than pushes up to any point, as nothing here checks for
        // an empty heap.
        if (*c == '.') {
            popped.push_back(idOf(heap.Pop()));
        } else {
            // The id goes up on pushes only, so the ids in a table row count the digits and skip
            // the dots.
            heap.Push(make(*c, id++));
        }
    }
    while (heap.Count() > 0) popped.push_back(idOf(heap.Pop()));
    return popped;
}

TEST(MinHeapTest, EqualKeysPopInTheLayoutsOrder) {
    for (const PopOrderCase& c : kPopOrderCases) {
        EXPECT_EQ(PopOrder<Keyed>(
                      c.script, [](char key, int id) { return Keyed{key - '0', id}; },
                      [](const Keyed& item) { return item.order; }),
                  c.popped)
            << c.script;
    }
}

// The delay heap's entries order by their integer key; the order that shows must be the same.
TEST(MinHeapTest, DelayEntriesPopInTheSameOrderAsComparedItems) {
    // A delay entry has no number of its own, so its source stands for the id. The longest script
    // pushes 24 items, so 32 are enough, and the vector keeps the sources alive while the entries
    // hold plain pointers to them.
    std::vector<ErrandRef<ErrandCompletionSource>> sources(32);
    for (auto& source : sources) source = Errand::CreateManualTask();
    auto make = [&](float time, int id) { return Errand::DelayEntry{time, sources[id].Get()}; };
    auto idOf = [&](const Errand::DelayEntry& entry) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (sources[i].Get() == entry.Source) return static_cast<int>(i);
        }
        // No row expects -1, so an entry with an unknown source fails the comparison.
        return -1;
    };
    for (const PopOrderCase& c : kPopOrderCases) {
        // Halving turns the keys 0 to 3 into 0, 0.5, 1 and 1.5. That is exact, so order and ties
        // stay the same and the table still applies, now with fractions as well.
        EXPECT_EQ(PopOrder<Errand::DelayEntry>(
                      c.script, [&](char key, int id) { return make(float(key - '0') * 0.5f, id); },
                      idOf),
                  c.popped)
            << c.script;
    }
    // NaN (n) below every number, -0 (z) equal to +0 (0), -inf (i).
    const PopOrderCase floats[] = {
        {"1n0z1in0z1in0z", {1, 6, 11, 10, 5, 2, 7, 8, 12, 3, 13, 9, 0, 4}},
        {"z0z0z0z0.z0z0..", {0, 7, 11, 10, 9, 8, 6, 5, 4, 3, 2, 1}},
        {"nnn1nn.nin1", {0, 5, 1, 8, 4, 6, 2, 7, 3, 9}},
    };
    auto timeOf = [](char c) {
        switch (c) {
            case 'n': return std::numeric_limits<float>::quiet_NaN();
            // Equal to 0.0f in value but different in its sign bit, so an integer key taken
            // straight from the bits would wrongly separate the two.
            case 'z': return -0.0f;
            case 'i': return -INFINITY;
            default: return float(c - '0');
        }
    };
    // In the first script the NaNs have the ids 1, 6 and 11 and pop first. The minus infinities
    // follow as 10 and 5, then the zeros of both signs mixed together, and last the ones: 9, 0 and
    // 4.
    for (const PopOrderCase& c : floats) {
        EXPECT_EQ(PopOrder<Errand::DelayEntry>(
                      c.script, [&](char key, int id) { return make(timeOf(key), id); }, idOf),
                  c.popped)
            << c.script;
    }
}

TEST(DelayEntryTest, OrderKeyAgreesWithCompareTo) {
    // Picked for the places where an integer key could go wrong: NaN with either sign, both zeros
    // and the smallest numbers next to them, two close values just above each other at 1, and the
    // ends of the range.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(),
                            -INFINITY,
                            -std::numeric_limits<float>::max(),
                            -1.5f,
                            -std::numeric_limits<float>::denorm_min(),
                            -0.0f,
                            0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            1.0f,
                            1.0000001f,
                            std::numeric_limits<float>::max(),
                            INFINITY};
    for (float a : values) {
        // Pairs every value with every other in both orders and with itself, so ties and swapped
        // arguments are covered.
        for (float b : values) {
            const Errand::DelayEntry x{a, nullptr}, y{b, nullptr};
            // Reduces the keys to -1, 0 or 1 by comparing them; a subtraction could overflow for
            // keys far apart.
            const int byKey = (x.OrderKey() > y.OrderKey()) - (x.OrderKey() < y.OrderKey());
            EXPECT_EQ(byKey, x.CompareTo(y)) << a << " vs " << b;
        }
    }
}

}  // namespace
}  // namespace errand_test
