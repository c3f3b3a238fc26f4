// Text conversions, time formatting, epoch helpers, icon lookup, the kept device id and the
// UI overlay conversion.
#include "game/utilities/Utilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/utilities/TempContent.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LogLevel;
using Helio::Utilities;

// The fixture keeps the expected warnings off the console.
class UtilitiesConversionTest : public engine::test::WorldTest {};

// The text is trimmed, cut at the first point, and what remains must be a whole 32-bit number:
// "45.9.1" becomes "45". Empty text and a lone "-" give 0 silently, but ".5" is refused with a
// warning although nothing is left in front of its point.
TEST_F(UtilitiesConversionTest, ToIntCutsAtTheFirstPointAndGivesZeroForBadText) {
    struct Case {
        const char* text;
        int value;
        bool warns;
    };
    const Case cases[] = {
        {"", 0, false},
        {"-", 0, false},
        {"120", 120, false},
        {"12.9", 12, false},
        {"7.99", 7, false},
        {"45.9.1", 45, false},
        {"-5.7", -5, false},
        {" 42 ", 42, false},
        {"+8", 8, false},
        {"2147483647", INT_MAX, false},
        {"-2147483648", INT_MIN, false},
        {"abc", 0, true},
        {"12a", 0, true},
        {"2147483648", 0, true},
        {".5", 0, true},
        {"--5", 0, true},
        {"1 2", 0, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier warning from counting for this one.
        engine::LogCapture log;
        EXPECT_EQ(Utilities::ToInt(c.text), c.value) << '"' << c.text << '"';
        // The warning has to quote the text as it was passed in, before any trimming or cutting.
        const std::string quoted = std::string("\"") + c.text + "\"";
        EXPECT_EQ(log.Contains(LogLevel::Warning, quoted), c.warns) << quoted;
        // No case expects -1, so this also checks that TryToInt writes its result on failure,
        // where it must be 0.
        int tried = -1;
        EXPECT_EQ(Utilities::TryToInt(c.text, tried), !c.warns) << quoted;
        EXPECT_EQ(tried, c.value) << quoted;
    }
}

// The point is the decimal sign whatever the locale, so "3,25" is refused. Unlike ToInt, these
// accept an exponent and a number that begins with its point, as in "+.75".
TEST_F(UtilitiesConversionTest, ToFloatAndToDoubleReadInvariantDecimals) {
    struct Case {
        const char* text;
        double value;
        bool warns;
    };
    const Case cases[] = {
        {"", 0.0, false},      {"-", 0.0, false},      {"3.25", 3.25, false},
        {"-0.5", -0.5, false}, {" 2.5\t", 2.5, false}, {"1e3", 1000.0, false},
        {"+.75", 0.75, false}, {"3,25", 0.0, true},    {"x1", 0.0, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_FLOAT_EQ(Utilities::ToFloat(c.text), static_cast<float>(c.value)) << c.text;
        EXPECT_DOUBLE_EQ(Utilities::ToDouble(c.text), c.value) << c.text;
        // Both conversions run under the same capture and may each log, so the count is only
        // compared with zero.
        EXPECT_EQ(log.Count(LogLevel::Warning, c.text) > 0, c.warns) << c.text;
    }
}

// The whole text has to match, so "11" and "TRUEE" are false, and a surrounding space makes even
// "1" false, where ToInt would trim it.
TEST_F(UtilitiesConversionTest, ToBoolAcceptsTrueInAnyCaseAndOneWithoutTrimming) {
    const std::pair<const char*, bool> cases[] = {
        {"TRUE", true}, {"true", true},   {"tRuE", true},   {"1", true},
        {" 1", false},  {"true ", false}, {"FALSE", false}, {"0", false},
        {"yes", false}, {"", false},      {"11", false},    {"TRUEE", false},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Utilities::ToBool(text), value) << '"' << text << '"';
    }
}

// Hours and days are dropped, not carried into the minutes: 3725 s is 1 h 2 min 5 s and shows
// 02:05, and a day plus 61 s shows 01:01. The sign is dropped too, so -75 reads 01:15. A value
// just under a full minute, 119.9996, must carry over to 02:00.
TEST_F(UtilitiesConversionTest, TimeFromSecondsShowsMinutesAndSecondsWithinTheHour) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"},    {59, "00:59"},         {75, "01:15"},   {3600, "00:00"},
        {3725, "02:05"}, {3599, "59:59"},       {59.4, "00:59"}, {119.9996, "02:00"},
        {-75, "01:15"},  {86400 + 61, "01:01"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Utilities::TimeFromSeconds(seconds), text) << seconds;
    }
}

TEST_F(UtilitiesConversionTest, EpochRoundTripsInWholeSecondsTowardZero) {
    using namespace std::chrono;
    const Helio::DateTime newYear = sys_days{year{2024} / January / 1};
    EXPECT_EQ(Utilities::ConvertDateToEpoch(newYear), 1704067200);
    EXPECT_EQ(Utilities::TryParseDateTime(1704067200.0), newYear);
    // Zero seconds is the epoch itself, which equals a default DateTime.
    EXPECT_EQ(Utilities::TryParseDateTime(0.0), Helio::DateTime{});

    // Fractions are cut towards zero on both sides, 1.9 to 1 and -1.5 to -1. The epoch is a 32-bit
    // value, so times beyond its range stop at INT_MAX or INT_MIN instead of wrapping round.
    const std::pair<double, std::int32_t> cases[] = {
        {86400.0, 86400}, {1.9, 1}, {-1.5, -1}, {1e12, INT_MAX}, {-1e12, INT_MIN}};
    for (const auto& [seconds, epoch] : cases) {
        EXPECT_EQ(Utilities::ConvertDateToEpoch(Utilities::TryParseDateTime(seconds)), epoch)
            << seconds;
    }
}

TEST_F(UtilitiesConversionTest, ImageNamesAndDialoguesAreCleanedUp) {
    // Spaces are removed and each colon becomes one underscore, so two colons in a row give two
    // underscores.
    EXPECT_EQ(Utilities::ParseImageName("Gold Ring: Big"), "GoldRing_Big");
    EXPECT_EQ(Utilities::ParseImageName("a::b"), "a__b");
    // The letter U+00D6 stands for a comma in dialogue text and is replaced wherever it occurs,
    // while white space is trimmed at the ends only.
    EXPECT_EQ(Utilities::ParseDialogues("  Hello\u00D6 world\t\n"), "Hello, world");
    // Unicode spaces are trimmed too, and only at the ends.
    EXPECT_EQ(Utilities::ParseDialogues("\u00A0Hi\u3000there\u2003"), "Hi\u3000there");
    // Commas that come from the replacement are kept at the ends, as they are not white space.
    EXPECT_EQ(Utilities::ParseDialogues("\u00D6\u00D6"), ",,");
    EXPECT_EQ(Utilities::ParseDialogues(" \t "), "");
}

// Each test gets its own content folder and preferences store, so icons and stored keys do not
// carry over to the next one.
class UtilitiesContentTest : public engine::test::WorldTest {
protected:
    game::test::TempContent content;
};

TEST_F(UtilitiesContentTest, GetSpriteLooksUnderCollectableIconsAndNamesAMissingIcon) {
    // Only this icon is written to the content folder, so the lookup of Clock further down has to
    // fail: it returns null and logs an error with the icon's name.
    content.WriteIcon("Vase");
    const auto sprite = Utilities::GetSprite("Vase");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Vase");
    EXPECT_FALSE(world.log.Contains(LogLevel::Error, "not found icon"));

    EXPECT_EQ(Utilities::GetSprite("Clock"), nullptr);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "not found icon Clock"));
}

TEST_F(UtilitiesContentTest, GetDeviceIdKeepsTheFirstValueForGood) {
    engine::PlayerPrefs::SetString("deviceid", "kept-from-an-earlier-run");
    EXPECT_EQ(Utilities::GetDeviceId(), "kept-from-an-earlier-run");

    // A stored id wins over a new one, so the key has to go before the next call can produce an id
    // of its own.
    engine::PlayerPrefs::DeleteKey("deviceid");
    const std::string first = Utilities::GetDeviceId();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Utilities::GetDeviceId(), first);
    // Written through to disk: a restart reads the same id back.
    engine::PlayerPrefs::Close();
    // Reopening the same file discards whatever was held in memory, so the id read next comes from
    // the store.
    engine::PlayerPrefs::Open(content.DataDir() / "prefs.db");
    EXPECT_EQ(engine::PlayerPrefs::GetString("deviceid"), first);
    EXPECT_EQ(Utilities::GetDeviceId(), first);
}

TEST_F(UtilitiesContentTest, SwitchToRectTransformPutsTheCentreOfOneOverTheOther) {
    auto* root = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    auto& canvas = static_cast<engine::RectTransform&>(root->transform());
    canvas.SetSizeDelta({1920.0f, 1080.0f});
    auto* fromObject = engine::GameObject::CreateWith<engine::RectTransform>("From", &canvas);
    auto* toObject = engine::GameObject::CreateWith<engine::RectTransform>("To", &canvas);
    auto& from = static_cast<engine::RectTransform&>(fromObject->transform());
    auto& to = static_cast<engine::RectTransform&>(toObject->transform());

    // Pivots away from the centre make the centre offsets matter on both sides.
    from.SetPivot({0.0f, 0.0f});
    // From its pivot in the lower left corner, the centre of this rectangle lies at (100, 50).
    from.SetSizeDelta({200.0f, 100.0f});
    from.SetAnchoredPosition({-300.0f, 120.0f});
    // Anchored at the parent's top right corner, this rectangle measures its position from another
    // origin than the first. Its centre lies at (-30, 10) from its pivot: half the width to the
    // left, and a quarter of the height up.
    to.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    to.SetPivot({1.0f, 0.25f});
    to.SetSizeDelta({60.0f, 40.0f});

    // The result is an anchored position for the second rectangle, so its anchors, pivot and size
    // must be final before the call; changing them afterwards would move the centre off its
    // target.
    to.SetAnchoredPosition(Utilities::SwitchToRectTransform(from, to));

    // The mean of two opposite corners is the centre in world space, which makes the two
    // rectangles comparable despite their different pivots and anchors.
    auto centre = [](const engine::RectTransform& rect) {
        engine::Vector3 corners[4];
        rect.GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    };
    const engine::Vector3 want = centre(from);
    const engine::Vector3 got = centre(to);
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

}  // namespace
