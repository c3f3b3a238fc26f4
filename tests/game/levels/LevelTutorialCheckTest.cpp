// The tutorial level's own check, on the shipped level 0 and on copies with one part broken.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/content/Resources.h"
#include "game/levels/LevelFileReader.h"
#include "game/levels/LevelTutorialCheck.h"

namespace game::levels {
namespace {

// Reads the real level file under the content root, so these tests follow whatever is shipped. A
// file that cannot be opened gives an empty string rather than an error here; the failure then
// shows up in Replaced, which finds none of its text, or in the callers' ASSERT on the reader's
// result.
std::string ShippedLevelZero() {
    std::ifstream in(engine::Resources::ContentRoot() / "levels/level0.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Dear enough that a level missing an item still covers its target.
std::optional<int> AnyPrice(std::string_view) { return 1000; }

// Changes the first match and leaves later ones alone, so `from` has to be specific enough to hit
// the intended place first. When the text is missing it records a failure and returns the input
// unchanged. EXPECT is used because gtest's ASSERT macros need a function that returns void.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "level 0 no longer has: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// One edit to the level text and the single message it must cause. `from` is compared character by
// character, spaces included, so reformatting level0.json breaks these rows even when its meaning
// stays the same.
struct Fault {
    const char* name;
    const char* from;
    const char* to;
    const char* expected;  // "file: pointer: message" after the file name
};

// Each edit must leave JSON that still reads as a level, because the test asserts that before it
// runs the check. That is why removing the clock also removes the comma before it. The shortened
// deposit trail keeps just its first footprint, (4.4, 0, 1.0), and the message prints its x and z
// as (4.4, 1.0).
const Fault kFaults[] = {
    {"NoTutorialCabinet", R"("tutorialItem": true)", R"("tutorialItem": false)",
     R"(/furniture: no cabinet is the tutorial's (a cabinet with "tutorialItem": true))"},
    {"NothingInTheCabinet", R"(, "contains": "Clock")", "",
     "/furniture/1: the tutorial's cabinet holds no item to pick"},
    {"ItemFarFromTheOven", R"("position": [-5.9, 1.0, 3.0])", R"("position": [5.0, 0.15, -1.0])",
     "/loot: no loose item lies by the oven's volume for the first pick"},
    {"EmptyDoorTrail",
     R"("door": [[-3.5, 0, -9.2], [-3.5, 0, -8.4], [-3.5, 0, -7.6], [-3.5, 0, -6.8], [-3.5, 0, -6.0], [-3.5, 0, -5.2], [-3.5, 0, -4.5]])",
     R"("door": [])", "/tutorial/footprints/door: the door trail has no footprints"},
    {"DepositTrailStopsShort",
     R"("deposit": [[4.4, 0, 1.0], [4.9, 0, 0.0], [5.4, 0, -0.9], [5.8, 0, -1.7]])",
     R"("deposit": [[4.4, 0, 1.0]])",
     "/tutorial/footprints/deposit: the deposit trail ends at (4.4, 1.0), 2.3 m short of the "
     "deposit area"},
};

class TutorialLevelFaults : public ::testing::TestWithParam<Fault> {};

TEST(LevelTutorialCheck, TheShippedTutorialLevelHoldsTheWholeWalk) {
    engine::ContentErrors errors;
    const auto level = LevelFileReader::Read(ShippedLevelZero(), "level0.json", errors, &AnyPrice);
    ASSERT_TRUE(level) << errors.ToString();
    // The reader and the check report into the same `errors`, so the expectation below covers both
    // steps.
    LevelTutorialCheck::Check(*level, errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

TEST_P(TutorialLevelFaults, IsNamedWithItsPlace) {
    const Fault& fault = GetParam();
    const std::string text = Replaced(ShippedLevelZero(), fault.from, fault.to);
    engine::ContentErrors errors;
    const auto level = LevelFileReader::Read(text, "level0.json", errors, &AnyPrice);
    ASSERT_TRUE(level) << errors.ToString();
    LevelTutorialCheck::Check(*level, errors);
    // A count of exactly one shows that the edit sets off its own message and no follow-up errors
    // from the reader or the check.
    EXPECT_EQ(errors.Count(), 1u) << errors.ToString();
    EXPECT_TRUE(errors.Contains(std::string("level0.json: ") + fault.expected)) << errors.ToString();
}

// The generator turns Fault::name into part of the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Level0, TutorialLevelFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace game::levels
