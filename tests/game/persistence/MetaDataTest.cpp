// The catalogue reader: sections, column and end lines, the blank-line quirk, prices, icons,
// and the choice of resource with its fallback to the shipped default.
#include "game/persistence/MetaData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/system/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/variables/DBManager.h"
#include "tests/game/utilities/TempContent.h"
#include "tests/support/TestWorld.h"

namespace {

using BaseArchitecture::Variables::DBString;
using BaseArchitecture::Variables::String;
using engine::LogLevel;
using game::MetaData;

using Items = std::vector<std::pair<std::string, int>>;

// One section name line, one column line, two items and the end line. The price 45.9 is read as
// 45: the fraction is cut off, not rounded.
const char* const kFiveLines = "[Inventory]\nItemId,ItemPrice\nVase,120\nClock,45.9\n[END]\n";

class MetaDataTest : public engine::test::WorldTest {
protected:
    // Wires up by hand the assets that MetaData works with. Key is set before a test calls Init,
    // because the chosen catalogue name is stored in the preferences under it. defaultName holds
    // the resource name without an extension, "Items".
    void SetUp() override {
        inventory = engine::Assets::Create<game::CollectableInventoryData>("Catalogue");
        defaultName = engine::Assets::Create<String>("DefaultMetaFileName");
        defaultName->Value = "Items";
        loadedName = engine::Assets::Create<String>("LoadedMetaFileName");
        toLoad = engine::Assets::Create<DBString>("MetaFileNameToLoad");
        toLoad->Key = "metaFileName";
        meta = engine::Assets::Create<MetaData>("MetaData");
        meta->CollectableInventoryData = inventory;
        meta->DefaultMetaFileName = defaultName;
        meta->LoadedMetaFileName = loadedName;
        meta->MetaFileNameToLoad = toLoad;
    }
    // Clears the asset registry and DBManager's static state, so a variable registered by one test
    // is not found by the next. The shared_ptr members still hold their objects at this point and
    // release them when the fixture is destroyed.
    void TearDown() override {
        engine::Assets::Shutdown();
        BaseArchitecture::Variables::DBManager::Reset();
    }

    // Reduces the inventory to id and price pairs, so a whole list can be compared in one
    // expectation with its order included. Icons are left out and have to be checked separately.
    Items Parsed() const {
        Items items;
        for (const auto& item : inventory->Inventories)
            items.emplace_back(item.ItemId, item.ItemPrice);
        return items;
    }

    game::test::TempContent content;
    std::shared_ptr<game::CollectableInventoryData> inventory;
    std::shared_ptr<String> defaultName;
    std::shared_ptr<String> loadedName;
    std::shared_ptr<DBString> toLoad;
    std::shared_ptr<MetaData> meta;
};

TEST_F(MetaDataTest, FiveLineCatalogueGivesVaseAndClockWithTheirIcons) {
    // An icon is written for Vase and none for Clock, so one catalogue covers both the found and
    // the missing icon.
    content.WriteIcon("Vase");
    meta->Init();
    EXPECT_TRUE(meta->LoadDataUsingCSV(kFiveLines));
    EXPECT_EQ(Parsed(), (Items{{"Vase", 120}, {"Clock", 45}}));
    ASSERT_NE(inventory->Inventories[0].ItemIcon, nullptr);
    EXPECT_EQ(inventory->Inventories[0].ItemIcon->name, "Vase");
    // A missing icon is reported and the item is sold without one.
    EXPECT_EQ(inventory->Inventories[1].ItemIcon, nullptr);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "not found icon Clock"));
}

TEST_F(MetaDataTest, SectionsColumnsAndEndLinesAreReadAsTheFormatSays) {
    struct Case {
        const char* what;
        const char* text;
        Items items;
        // The expected return value. In these rows it is true when at least one item was read, and
        // false for a catalogue that yields none, even if its section lines are well formed.
        bool complete;
    };
    // In the blank-line row, the empty line after the first [END] is taken as a section name.
    // "[Inventory]" is then skipped as that section's column line, and Ring is passed over as data
    // of an unknown section, so nothing is read. The same skipping explains the row where [END]
    // stands in the column line's place and Vase is still read.
    const Case cases[] = {
        {"windows line ends",
         "[Inventory],,\r\nId,Price\r\nVase,120\r\nClock,45.9\r\n[END],,\r\n",
         {{"Vase", 120}, {"Clock", 45}},
         true},
        {"dash and empty prices",
         "[Inventory]\nId,Price\nA,-\nB,\nC,7.99,extra,fields\n[END]",
         {{"A", 0}, {"B", 0}, {"C", 7}},
         true},
        {"no data lines", "[Inventory]\nId,Price\n[END]\n", {}, false},
        {"empty text", "", {}, false},
        {"unknown section skipped to its end",
         "[Enemies]\nId,Speed\nButler,3\n[END]\n[Inventory]\nId,Price\nRing,250\n[END]\n",
         {{"Ring", 250}},
         true},
        {"a blank line is an empty section name and eats the real section line",
         "[Enemies]\nId\nButler\n[END]\n\n[Inventory]\nId,Price\nRing,250\n[END]\n",
         {},
         false},
        {"the column line is skipped even when it reads [END]",
         "[Inventory]\n[END]\nVase,5\n[END]\n",
         {{"Vase", 5}},
         true},
        {"a last section without an end line still counts",
         "[Inventory]\nId,Price\nVase,5",
         {{"Vase", 5}},
         true},
        {"a second inventory section adds its items",
         "[Inventory]\nId\nA,1\n[END]\n[Other]\nId\nx\n[END]\n[Inventory]\nId\nB,2\n[END]\n",
         {{"A", 1}, {"B", 2}},
         true},
    };
    for (const Case& c : cases) {
        // All rows share one inventory, so Init runs before each text, and each expected list
        // holds that row's items alone.
        meta->Init();
        EXPECT_EQ(meta->LoadDataUsingCSV(c.text), c.complete) << c.what;
        EXPECT_EQ(Parsed(), c.items) << c.what;
    }
}

TEST_F(MetaDataTest, BadRowsAreLoggedAndNeverStopTheRest) {
    meta->Init();
    EXPECT_TRUE(
        meta->LoadDataUsingCSV("[Inventory]\nId,Price\nVase,lots\nLonely\nClock,45\n[END]"));
    // A price that is not a number keeps the item at 0, while a row with no price field at all is
    // dropped. Both leave a warning that quotes the offending text, and Clock after them is still
    // read.
    EXPECT_EQ(Parsed(), (Items{{"Vase", 0}, {"Clock", 45}}));
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "\"lots\""));
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "\"Lonely\""));
}

TEST_F(MetaDataTest, InitChoosesAndStoresTheDefaultCatalogueWhenNoneIsChosen) {
    content.Write("Items.csv", kFiveLines);
    meta->Init();
    // Nothing was chosen beforehand, so Init copies the default name into the stored choice, and
    // the next line finds it in the preferences too.
    EXPECT_EQ(toLoad->Value, "Items");
    EXPECT_EQ(engine::PlayerPrefs::GetString("metaFileName"), "Items");
    EXPECT_TRUE(meta->LoadData());
    EXPECT_EQ(loadedName->Value, "Items");
    EXPECT_EQ(Parsed(), (Items{{"Vase", 120}, {"Clock", 45}}));

    // A second load starts from an empty list rather than adding the items again.
    meta->Init();
    EXPECT_TRUE(meta->LoadData());
    EXPECT_EQ(Parsed().size(), 2u);
}

TEST_F(MetaDataTest, ChosenCatalogueIsReadAndAMissingOneFallsBackToTheDefault) {
    content.Write("Items.csv", kFiveLines);
    // The other catalogue is a .csv and this one a .txt, yet both are loaded by bare name, so the
    // extension is not part of the choice.
    content.Write("Special.txt", "[Inventory]\nId,Price\nCrown,500\n[END]\n");

    toLoad->SetValue("Special");
    meta->Init();
    EXPECT_EQ(toLoad->Value, "Special");
    EXPECT_TRUE(meta->LoadData());
    EXPECT_EQ(loadedName->Value, "Special");
    EXPECT_EQ(Parsed(), (Items{{"Crown", 500}}));

    toLoad->SetValue("Gone");
    meta->Init();
    EXPECT_TRUE(meta->LoadData());
    // loadedName reports the catalogue that was really read, which differs from the choice in
    // toLoad after a fallback. The Crown from the earlier load must be gone from the list as well.
    EXPECT_EQ(loadedName->Value, "Items");
    EXPECT_EQ(Parsed(), (Items{{"Vase", 120}, {"Clock", 45}}));
    EXPECT_EQ(toLoad->Value, "Gone");  // the choice is kept for when the file comes back
}

TEST_F(MetaDataTest, NoCatalogueAtAllIsReportedAsAFailure) {
    meta->Init();
    // No file was written, so the default that Init chose cannot be found either. LoadData returns
    // false, and the error names the resource it was looking for.
    EXPECT_FALSE(meta->LoadData());
    EXPECT_TRUE(Parsed().empty());
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, "\"Items\""));
}

}  // namespace
