// Import of loosely typed values: registered variables, unknown keys, unsupported values and
// the 64-bit integer that stops the import.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/variables/DBBool.h"
#include "game/persistence/variables/DBFloat.h"
#include "game/persistence/variables/DBInt.h"
#include "game/persistence/variables/DBManager.h"
#include "game/persistence/variables/DBString.h"
#include "tests/game/core/GameTestFixture.h"

namespace BaseArchitecture::Variables {
namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using engine::PreferenceType;

using DBManagerImportTest = game::test::GameTest;

// Above the 32-bit maximum of 2,147,483,647, so it fits DBValue's 64-bit form but not a stored
// Int.
constexpr std::int64_t kTooBig = std::int64_t{5'000'000'000};

TEST_F(DBManagerImportTest, UnknownKeysAreStoredByTypeWithoutRegistering) {
    struct Case {
        const char* key;
        DBValue value;
        PreferenceType type;
    };
    // The store has Int, Float and String, so wider types are narrowed: a 64-bit integer that fits
    // becomes Int, a double becomes Float and a bool becomes Int 1 or 0. The values are exact in
    // both widths, so they can be compared with ==.
    const Case cases[] = {
        {"int32", DBValue(7), PreferenceType::Int},
        {"int64", DBValue(std::int64_t{-12}), PreferenceType::Int},
        {"float", DBValue(0.25f), PreferenceType::Float},
        {"double", DBValue(0.5), PreferenceType::Float},
        {"text", DBValue("Catalogue"), PreferenceType::String},
        {"yes", DBValue(true), PreferenceType::Int},
        {"no", DBValue(false), PreferenceType::Int},
    };
    DBDictionary data;
    for (const Case& c : cases) data.emplace_back(c.key, c.value);
    DBManager::LoadJsonData(data);

    for (const Case& c : cases) EXPECT_EQ(PlayerPrefs::Store().TypeOf(c.key), c.type) << c.key;
    EXPECT_EQ(PlayerPrefs::GetInt("int32"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("int64"), -12);
    EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("double"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("text"), "Catalogue");
    EXPECT_EQ(PlayerPrefs::GetInt("yes"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("no"), 0);
    // The keys above are now stored, yet the export is empty, because importing an unknown key
    // does not create a variable for it.
    EXPECT_TRUE(DBManager::GetJsonData().empty());
    EXPECT_FALSE(world.log.Contains(LogLevel::Error, "Error saving data"));
}

TEST_F(DBManagerImportTest, UnsupportedValuesAreLoggedAndNotStored) {
    // The two unsupported values, a list and an empty value, sit between supported ones. Reading
    // "d" afterwards shows that they are skipped one at a time, unlike an integer that is too
    // large, which ends the import.
    DBManager::LoadJsonData({{"a", DBValue(7)},
                             {"b", DBValue(DBValue::List{DBValue(1), DBValue(2)})},
                             {"c", DBValue()},
                             {"d", DBValue(8)}});
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 8);  // the import goes on after an unsupported value
    EXPECT_EQ(world.log.Count(LogLevel::Error, "[ERR][DBM] Error saving data b"), 1);
    EXPECT_EQ(world.log.Count(LogLevel::Error, "[ERR][DBM] Error saving data c"), 1);
}

TEST_F(DBManagerImportTest, RegisteredVariablesConvertWhatTheyGet) {
    DBInt coins;
    coins.Key = "coins";
    coins.SetValue(3);
    DBBool flag;
    flag.Key = "flag";
    flag.SetValue(true);
    DBFloat volume;
    volume.Key = "volume";
    volume.SetValue(0.5f);
    DBString file;
    file.Key = "file";
    file.SetValue("A");

    struct Case {
        const char* key;
        DBValue value;
        DBValue expected;  // the variable's exported value afterwards
    };
    // The rows run in order against the same four variables, so an "unchanged" row expects what
    // the row before it left. The flag starts true, goes to 0 on 2, to 1 on a 64-bit 1, to 0 on
    // false, and stays 0 on 0.5. An integer is not converted for the float variable: volume keeps
    // 0.75 when given 3.
    const Case cases[] = {
        {"coins", DBValue(std::int64_t{40}), DBValue(40)},
        {"coins", DBValue("lots"), DBValue(40)},  // re-set, unchanged
        {"flag", DBValue(2), DBValue(0)},         // integers are true only when 1
        {"flag", DBValue(std::int64_t{1}), DBValue(1)},
        {"flag", DBValue(false), DBValue(0)},
        {"flag", DBValue(0.5), DBValue(0)},  // re-set, unchanged
        {"volume", DBValue(0.75), DBValue(0.75f)},
        {"volume", DBValue(3), DBValue(0.75f)},  // ignored
        {"file", DBValue("B"), DBValue("B")},
        {"file", DBValue(5), DBValue("B")},  // ignored
    };
    for (const Case& c : cases) {
        // Each value is imported on its own, so the variable can be checked before the next row
        // for the same key changes it.
        DBManager::LoadJsonData({{c.key, c.value}});
        IDBVariable* variable = DBManager::FindVariable(c.key);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->GetValue(), c.expected) << c.key;
    }
    // The stored preferences must agree with the variables after the last row for each key, which
    // shows that the import also saved what it set.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("file"), "B");
}

TEST_F(DBManagerImportTest, NonIntegerIntoDBIntSavesTheCurrentValueAgain) {
    DBInt coins;
    coins.Key = "coins";
    // Assigning Value directly bypasses the save that SetValue makes, so the store does not hold 6
    // yet. TrackVariable then registers the variable by hand. Finding 6 in the store at the end
    // therefore means that the import wrote the current value, although the empty value it was
    // given could not be used.
    coins.Value = 6;  // set without saving
    DBManager::TrackVariable(&coins, "coins");
    DBManager::LoadJsonData({{"coins", DBValue()}});
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 6);
}

TEST_F(DBManagerImportTest, IntegerTooLargeStopsTheImportAndKeepsEarlierEntries) {
    struct Case {
        const char* name;
        bool registered;
    };
    for (const Case& c : {Case{"unknown key", false}, Case{"registered DBInt", true}}) {
        // Both passes run inside one test, so the preferences and the log are emptied first.
        // Otherwise "first" and the error count could come from the pass before.
        PlayerPrefs::DeleteAll();
        world.log.Clear();
        DBInt big;
        if (c.registered) {
            big.Key = "big";
            big.SetValue(1);
        }
        DBManager::LoadJsonData(
            {{"first", DBValue(1)}, {"big", DBValue(kTooBig)}, {"after", DBValue(3)}});
        // Entries are handled in order: "first" is stored before the failure and stays, and
        // "after" is not reached.
        EXPECT_EQ(PlayerPrefs::GetInt("first"), 1) << c.name;
        EXPECT_FALSE(PlayerPrefs::HasKey("after")) << c.name;
        // The default of -1 tells a missing key from a stored one. The unknown key was not
        // written, giving -1, while the registered variable keeps the 1 it had before the import.
        EXPECT_EQ(PlayerPrefs::GetInt("big", -1), c.registered ? 1 : -1) << c.name;
        EXPECT_EQ(world.log.Count(LogLevel::Error,
                                  "Error saving data : Value was either too large or too small "
                                  "for an Int32."),
                  1)
            << c.name;
    }
}

TEST_F(DBManagerImportTest, JsonValuesMapOntoTheLooseTypes) {
    const auto json = engine::Json::parse(
        R"({"a": 7, "b": 5000000000, "c": 0.5, "d": "x", "e": true, "f": [1, "y"], "g": null,
            "h": {"nested": 1}, "i": -2147483648})");
    // Integers take the 32-bit form when they fit, down to -2147483648, and the 64-bit form
    // otherwise, as for 5000000000. Fractions become doubles, and lists are converted element by
    // element. A nested object has no loose type of its own and ends up as the same empty value as
    // null.
    const DBDictionary expected = {
        {"a", DBValue(7)},
        {"b", DBValue(kTooBig)},
        {"c", DBValue(0.5)},
        {"d", DBValue("x")},
        {"e", DBValue(true)},
        {"f", DBValue(DBValue::List{DBValue(1), DBValue("y")})},
        {"g", DBValue()},
        {"h", DBValue()},
        {"i", DBValue(std::numeric_limits<std::int32_t>::min())},
    };
    EXPECT_EQ(DBDictionaryFromJson(json), expected);
    // The way back is checked as well: the large integer must be exported as the same JSON number
    // it was read from.
    EXPECT_EQ(DBValue(kTooBig).ToJson(), json["b"]);
}

}  // namespace
}  // namespace BaseArchitecture::Variables
