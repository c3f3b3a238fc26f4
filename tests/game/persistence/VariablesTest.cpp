// Shared variable assets and their persistent forms: enabling, loading from content files,
// value operations, storage and the registry.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/content/Assets.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/variables/Array.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/DBBool.h"
#include "game/persistence/variables/DBFloat.h"
#include "game/persistence/variables/DBInt.h"
#include "game/persistence/variables/DBManager.h"
#include "game/persistence/variables/DBString.h"
#include "game/persistence/variables/Float.h"
#include "game/persistence/variables/Int.h"
#include "game/persistence/variables/RuntimeDictionary.h"
#include "game/persistence/variables/String.h"
#include "game/persistence/variables/Vector2Shared.h"
#include "tests/game/core/GameTestFixture.h"

namespace BaseArchitecture::Variables {
namespace {

using engine::PlayerPrefs;

// Inherits the per-test data folder and the preference store from GameTest. Tests here that need a
// variable from a file go through LoadAssets, the others create variables directly.
class VariablesTest : public game::test::GameTest {
protected:
    /// Loads `json` as a content file of its own folder.
    engine::ContentErrors LoadAssets(const std::string& json) {
        const auto dir = dataDir / "assets";
        // Creates missing parent folders too, and is no error when the folder already exists.
        std::filesystem::create_directories(dir);
        // The stream is a temporary, destroyed at the end of this statement, which flushes and
        // closes the file. A named stream still open at the next line could leave LoadDirectory
        // reading an incomplete file.
        std::ofstream(dir / "variables.json") << json;
        return engine::Assets::LoadDirectory(dir);
    }
};

// Loading enables each variable, and enabling copies DefaultValue over Value unless
// ResetToDefaultOnPlay is false. So the stored 7 becomes 100 for hearingPowerUp but stays 7 for
// kept. Entries that leave the flag out behave as if it were true.
TEST_F(VariablesTest, ContentFileVariablesStartFromDefaultUnlessTheyKeepTheirValue) {
    const auto errors = LoadAssets(R"([
        {"type": "Int", "name": "hearingPowerUp", "Value": 7, "DefaultValue": 100},
        {"type": "Int", "name": "kept", "Value": 7, "DefaultValue": 100,
         "ResetToDefaultOnPlay": false},
        {"type": "Float", "name": "butlerAccuracy", "Value": 0.2, "DefaultValue": 1.0},
        {"type": "Bool", "name": "IsEnergyPowerUp", "Value": true, "DefaultValue": false},
        {"type": "String", "name": "DefaultMetaFileName", "DefaultValue": "MetaData/Catalogue"},
        {"type": "Vector2Shared", "name": "offset", "DefaultValue": [0, 400]}
    ])");
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    EXPECT_EQ(engine::Assets::Get<Int>("hearingPowerUp")->Value, 100);
    EXPECT_EQ(engine::Assets::Get<Int>("kept")->Value, 7);
    EXPECT_EQ(engine::Assets::Get<Float>("butlerAccuracy")->Value, 1.0f);
    // The star dereferences the returned asset, whose conversion to bool then gives the value.
    // Without it the check would test the pointer and fail for every asset that was found.
    EXPECT_FALSE(*engine::Assets::Get<Bool>("IsEnergyPowerUp"));
    EXPECT_EQ(engine::Assets::Get<String>("DefaultMetaFileName")->GetValue(), "MetaData/Catalogue");
    EXPECT_EQ(engine::Assets::Get<Vector2Shared>("offset")->Value, engine::Vector2(0, 400));
}

// Errors are collected per asset, not per file: the unknown field and the string given to a Bool
// make one error each, while the third entry of the same array still loads.
TEST_F(VariablesTest, MisspeltOrMistypedFieldSkipsTheAsset) {
    const auto errors = LoadAssets(R"([
        {"type": "Int", "name": "typo", "Valeu": 3},
        {"type": "Bool", "name": "wrong", "Value": "yes"},
        {"type": "DBInt", "name": "fine", "Key": "fine", "DefaultValue": 2}
    ])");
    EXPECT_EQ(errors.Count(), 2u) << errors.ToString();
    EXPECT_TRUE(errors.Contains("Valeu"));
    EXPECT_EQ(engine::Assets::Find("typo"), nullptr);
    EXPECT_EQ(engine::Assets::Find("wrong"), nullptr);
    // Nothing is stored under this key, so the variable falls back to its default of 2.
    EXPECT_EQ(engine::Assets::Get<DBInt>("fine")->Value, 2);
}

TEST_F(VariablesTest, ShippedVariablesLoadCleanly) {
    // From the source tree, so the test does not depend on the content link of the build.
    const auto dir =
        std::filesystem::path(__FILE__).parent_path() / "../../../content/assets/variables";
    // The three parent steps climb from tests/game/persistence to the root of the tree, so moving
    // this test to another depth means changing the path above.
    const auto errors = engine::Assets::LoadDirectory(dir);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    for (const char* name :
         {"CurrentCurrency", "currentLevelScore", "HealthPowerUp", "hearingPowerUp"}) {
        EXPECT_NE(engine::Assets::Get<Int>(name), nullptr) << name;
    }
    for (const char* name :
         {"IsLevelTargetMeet", "IsEnergyPowerUp", "IsBagPackPowerUp", "IsActionButtonPressed"}) {
        EXPECT_NE(engine::Assets::Get<Bool>(name), nullptr) << name;
    }
    EXPECT_NE(engine::Assets::Get<Float>("butlerAccuracy"), nullptr);
    EXPECT_NE(engine::Assets::Get<Float>("butlerProbability"), nullptr);
    EXPECT_NE(engine::Assets::Get<DBString>("MetaFileNameToLoad"), nullptr);
}

// Traces as a = 5, b = 5, b = 5 - 7 = -2, a = 5 - 2 = 3. The final 3 also shows that b took a copy
// of the number: had the two shared it, changing b would have changed a.
TEST_F(VariablesTest, PlainOperationsCopyAndAdd) {
    auto a = engine::Assets::Create<Int>("a");
    auto b = engine::Assets::Create<Int>("b");
    a->SetValue(5);
    b->SetValue(*a);
    b->ApplyChange(-7);
    a->ApplyChange(*b);
    EXPECT_EQ(b->GetValue(), -2);
    EXPECT_EQ(static_cast<int>(*a), 3);

    auto v = engine::Assets::Create<Vector2Shared>("v");
    v->SetValue(engine::Vector2(1, 2));
    v->ApplyChange(engine::Vector2(0.5f, -2));
    // 1 + 0.5 and 2 - 2 are exact in binary floating point, so plain equality is enough here.
    EXPECT_EQ(v->GetValue(), engine::Vector2(1.5f, 0));
}

TEST_F(VariablesTest, ArrayAddsOnlyNewElements) {
    auto array = engine::Assets::Create<ArrayInt>("ArrayInt");
    EXPECT_TRUE(array->Add(4));
    EXPECT_FALSE(array->Add(4));
    EXPECT_EQ(array->Count(), 1);
    // Inserting shifts the rest back, giving 9, 4.
    array->InsertAtIndex(0, 9);
    EXPECT_EQ((*array)[0], 9);
    EXPECT_TRUE(array->Remove(4));
    EXPECT_FALSE(array->Remove(4));
    // Only the 9 is left at this point, so index 3 lies beyond the end and the insertion must
    // throw rather than grow the list.
    EXPECT_THROW(array->InsertAtIndex(3, 1), std::out_of_range);
    array->OnEnable();  // enabled again: the list starts empty
    EXPECT_EQ(array->Count(), 0);
}

TEST_F(VariablesTest, RuntimeDictionaryInsertsOnlyAbsentKeysAndStartsEmpty) {
    auto dict = engine::Assets::Create<RuntimeDictionaryIntInt>("dict");
    EXPECT_TRUE(dict->Add(1, 10));
    EXPECT_FALSE(dict->Add(1, 11));
    // The refused Add must leave the old value alone: 10, not 11. Replacing a value takes
    // AddOrUpdate.
    EXPECT_EQ((*dict)[1], 10);
    dict->AddOrUpdate(1, 12);
    EXPECT_EQ((*dict)[1], 12);
    // Unlike std::map, the subscript does not create a missing entry, it throws.
    EXPECT_THROW((*dict)[2], std::out_of_range);
    EXPECT_TRUE(dict->Remove(1));
    EXPECT_FALSE(dict->Remove(1));
    // Puts an entry back so that OnEnable has something to clear. The dictionary is empty after
    // the removal above.
    dict->Add(3, 3);
    dict->OnEnable();
    EXPECT_TRUE(dict->KeyValuePairs.empty());
}

// A stored value wins whatever the flag says. With none stored, the flag chooses between the
// default of 5 and a plain 0.
TEST_F(VariablesTest, DBIntLoadsStoredValueElseDefaultOnlyWhenReset) {
    struct Case {
        const char* name;
        bool stored;
        bool reset;
        int expected;
    };
    const Case cases[] = {
        {"missing, reset", false, true, 5},
        {"missing, keep", false, false, 0},
        {"stored, reset", true, true, 9},
        {"stored, keep", true, false, 9},
    };
    for (const Case& c : cases) {
        // All cases use the same key, so a value stored by one must not reach the next.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("coins", 9);
        // Lives for one pass only. Its destruction frees the key in DBManager, which the next pass
        // needs because the first variable registered under a key keeps it.
        DBInt variable;
        variable.Key = "coins";
        variable.DefaultValue = 5;
        // Differs from every expected result, so a load that leaves Value untouched fails the
        // check, including the case that expects 0.
        variable.Value = 42;
        variable.ResetToDefaultOnPlay = c.reset;
        variable.OnEnable();
        EXPECT_EQ(variable.Value, c.expected) << c.name;
        EXPECT_EQ(DBManager::FindVariable("coins"), &variable) << "HasKey registers";
    }
}

TEST_F(VariablesTest, DBIntWritesReachDiskAtOnce) {
    DBInt variable;
    variable.Key = "coins";
    variable.SetValue(5);
    variable.ApplyChange(3);
    // Reopening drops whatever was not saved, so finding 5 + 3 = 8 afterwards means that both
    // writes were saved without an explicit Save.
    ReopenPrefs();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 8);
    variable.Refresh();
    EXPECT_EQ(variable.GetValue(), 8);
}

TEST_F(VariablesTest, DBFloatAndDBStringWaitForTheNextSave) {
    DBFloat volume;
    volume.Key = "vol";
    volume.SetValue(0.5f);
    DBString file;
    file.Key = "file";
    file.SetValue("Catalogue2");
    // The write is already visible in memory, although it is not yet on disk and is lost by the
    // reopening below.
    EXPECT_EQ(PlayerPrefs::GetString("file"), "Catalogue2");
    ReopenPrefs();
    EXPECT_FALSE(PlayerPrefs::HasKey("vol"));
    EXPECT_FALSE(PlayerPrefs::HasKey("file"));

    // Adds to the variable's own Value, still 0.5 although its stored copy is gone, which gives
    // 0.75.
    volume.ApplyChange(0.25f);
    file.SetValue("Catalogue3");
    PlayerPrefs::Save();
    ReopenPrefs();
    volume.Load();
    file.Load();
    EXPECT_EQ(volume.Value, 0.75f);
    EXPECT_EQ(file.Value, "Catalogue3");
}

TEST_F(VariablesTest, DBBoolStoresOneOrZeroAndReadsTrueOnlyForOne) {
    DBBool flag;
    flag.Key = "flag";
    flag.SetValue(true);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 1);
    flag.SetValue(false);
    EXPECT_EQ(PlayerPrefs::GetInt("flag"), 0);
    // Written past the variable to give it a number it never stores itself. Only 1 reads as true,
    // so 2 must load as false, unlike the usual C++ rule for non-zero integers.
    PlayerPrefs::SetInt("flag", 2);
    flag.Load();
    EXPECT_FALSE(flag.Value);
    PlayerPrefs::SetInt("flag", 1);
    flag.Load();
    EXPECT_TRUE(flag.Value);
}

TEST_F(VariablesTest, EmptyKeyNeverWrites) {
    DBInt variable;
    // No Key has been given, so the value changes in memory only: nothing enters the store and the
    // variable is not registered.
    variable.SetValue(3);
    EXPECT_TRUE(PlayerPrefs::Store().Keys().empty());
    EXPECT_TRUE(DBManager::GetJsonData().empty());
}

TEST_F(VariablesTest, FirstVariableKeepsItsKeyAndLeavesWhenDestroyed) {
    auto first = std::make_unique<DBInt>();
    first->Key = "shared";
    DBInt second;
    second.Key = "shared";
    first->SetValue(1);
    // The key is already held by first, so this write does not take over the registration.
    second.SetValue(2);
    EXPECT_EQ(DBManager::FindVariable("shared"), first.get());
    first.reset();
    // The key becomes free and does not pass to second by itself. It is claimed again only when
    // second next uses it, here through Save.
    EXPECT_EQ(DBManager::FindVariable("shared"), nullptr);
    second.Save();
    EXPECT_EQ(DBManager::FindVariable("shared"), &second);
}

TEST_F(VariablesTest, ExportGivesEveryRegisteredValue) {
    DBInt coins;
    coins.Key = "coins";
    coins.SetValue(12);
    DBBool flag;
    flag.Key = "flag";
    flag.SetValue(true);
    DBString file;
    file.Key = "file";
    file.SetValue("Cat");
    DBFloat vol;
    vol.Key = "vol";
    vol.SetValue(0.5f);
    // Compared as a whole map, so a missing entry and an unexpected extra one both fail. The four
    // variables must still be alive at the comparison, since a destroyed one leaves the registry.
    const DBDictionary expected = {
        {"coins", DBValue(12)},
        {"file", DBValue("Cat")},
        {"flag", DBValue(1)},  // an integer, not a boolean
        {"vol", DBValue(0.5f)},
    };
    EXPECT_EQ(DBManager::GetJsonData(), expected);
}

}  // namespace
}  // namespace BaseArchitecture::Variables
