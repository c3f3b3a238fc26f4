// The content check: clean on the shipped content, and on a broken copy a line that names
// the file and the place in it.
#include "game/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "tests/game/utilities/TempContent.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::ContentCheck;

// Checks the content validator by damaging copies of the shipped content and comparing the
// reported lines with the expected file and place. The fixture finds the shipped folder and copies
// it into a temporary one; the small text helpers then change one spot in the copy before the
// check runs on it. The untouched content must give no errors, while catalogue layout is tested on
// text held in memory. Files are read and written in binary so that line ends survive an edit
// unchanged.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on disk before the check opens the file.
void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Changes the first occurrence only. A missing pattern is a fatal failure, so a case can't pass
// silently on unbroken content; the ASSERT leaves only this function, which must return void for
// it, and the calling test goes on.
void Replace(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = ReadAll(path);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << path;
    text.replace(at, from.size(), to);
    WriteAll(path, text);
}

class ContentCheckTest : public engine::test::WorldTest {
protected:
    void TearDown() override { engine::Assets::Shutdown(); }

    // A copy of the shipped content to break.
    fs::path CopyShipped() {
        const fs::path copy = content.Base() / "copy";
        // The copy has no option to overwrite, so a second copy onto existing files would throw.
        // Callers that copy repeatedly must remove the earlier one first.
        fs::copy(fs::canonical(shipped), copy, fs::copy_options::recursive);
        return copy;
    }

    game::test::TempContent content;
    // Runs while the fixture is constructed, before SetUp. The root is set to empty first so that
    // a folder chosen by an earlier test is not the one returned.
    fs::path shipped = [] {
        engine::Resources::SetContentRoot({});
        return engine::Resources::ContentRoot();
    }();
};

TEST_F(ContentCheckTest, ShippedContentIsClean) {
    const engine::ContentErrors errors = ContentCheck::Check({shipped});
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

TEST_F(ContentCheckTest, ABrokenCopyNamesTheFileAndThePlace) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        std::string expected;  // fragment of one reported line
    };
    // Catalogue lines are counted from 1: the section line, the header, then Vase on 3, Clock on 4
    // and Ring on 5. Places inside JSON files are paths with indexes from 0, so /Sounds/7/clip is
    // the clip of the eighth sound.
    const Case cases[] = {
        {"price that is not a number",
         [](const fs::path& root) {
             Replace(root / "MetaData/Catalogue.csv", "Clock,45,", "Clock,forty-five,");
         },
         "MetaData/Catalogue.csv: line 4: price \"forty-five\""},
        {"icon missing",
         [](const fs::path& root) { fs::remove(root / "CollectableIcons/Vase.json"); },
         "MetaData/Catalogue.csv: line 3: icon \"CollectableIcons/Vase\""},
        {"icon with an unknown shape",
         [](const fs::path& root) {
             // The text is valid JSON, so the fault lies in the shape name alone and is again
             // reported at the catalogue row.
             WriteAll(root / "CollectableIcons/Ring.json",
                      R"({"shape": "blob", "color": "#FFFFFF"})");
         },
         "MetaData/Catalogue.csv: line 5: icon \"CollectableIcons/Ring\""},
        {"end line missing",
         [](const fs::path& root) { Replace(root / "MetaData/Catalogue.csv", "[END],,\n", ""); },
         "MetaData/Catalogue.csv: line 1: section \"[Inventory]\" has no [END] line"},
        {"tuning asset field of the wrong kind",
         [](const fs::path& root) {
             Replace(root / "assets/variables/Catalogue.json", R"("ResetToDefaultOnPlay": true)",
                     R"("ResetToDefaultOnPlay": "yes")");
         },
         "assets/variables/Catalogue.json: /0/ResetToDefaultOnPlay"},
        {"sound the game plays missing from the settings",
         [](const fs::path& root) {
             // Renaming the entry keeps the file well formed. The report names the whole list,
             // since a sound that is absent has no index.
             Replace(root / "assets/sound/SoundSettings.json", R"("name": "Coin")",
                     R"("name": "Coins")");
         },
         "assets/sound/SoundSettings.json: /Sounds: no sound \"Coin\""},
        {"sound whose clip has no recipe",
         [](const fs::path& root) {
             Replace(root / "assets/sound/SoundSettings.json", R"("clip": "Whoosh")",
                     R"("clip": "Swoosh")");
         },
         "assets/sound/SoundSettings.json: /Sounds/7/clip: no recipe \"Swoosh\""},
        {"bad recipe in the game's bank",
         [](const fs::path& root) {
             Replace(root / "sound/game-soundbank.json", R"("duration": 0.06)",
                     R"("duration": -1)");
         },
         "sound/game-soundbank.json: /sounds/ButtonClick/duration"},
        {"bank that is not JSON",
         [](const fs::path& root) {
             // The JSON is cut off after the colon. Only the file prefix is expected, which leaves
             // the wording of the parse error open.
             WriteAll(root / "sound/game-soundbank.json", "{\"sounds\": ");
         },
         "sound/game-soundbank.json: "},
        {"catalogue name variable gone",
         [](const fs::path& root) {
             Replace(root / "assets/variables/Catalogue.json", R"("name": "DefaultMetaFileName")",
                     R"("name": "SomethingElse")");
         },
         "no String asset \"DefaultMetaFileName\""},
    };
    for (const Case& c : cases) {
        const fs::path copy = CopyShipped();
        c.breakIt(copy);
        const engine::ContentErrors errors = ContentCheck::Check({copy});
        // Looks for a fragment only, so one change may cause further error lines without failing
        // the case.
        EXPECT_TRUE(errors.Contains(c.expected)) << c.what << ":\n" << errors.ToString();
        // Needed before the next case, which copies to the same folder; it also keeps one case's
        // damage out of the next.
        fs::remove_all(copy);
    }
}

TEST_F(ContentCheckTest, CatalogueLayoutProblemsAreReportedByLine) {
    // Both ids used as valid items get an icon, so the layout faults are not mixed with missing
    // icon errors.
    content.WriteIcon("Vase");
    content.WriteIcon("Clock");
    struct Case {
        const char* what;
        const char* text;
        const char* expected;  // empty: clean
    };
    const Case cases[] = {
        {"clean", "[Inventory]\nId,Price\nVase,120\nClock,45.9\n[END]\n", ""},
        {"trailing blank line is harmless", "[Inventory]\nId,Price\nVase,120\n[END]\n\n", ""},
        {"blank line before a section",
         "[Other]\nId\nx\n[END]\n\n[Inventory]\nId,Price\nVase,1\n[END]\n",
         "cat.csv: line 5: blank line where a section line belongs"},
        {"duplicate id", "[Inventory]\nId,Price\nVase,1\nClock,2\nVase,3\n[END]\n",
         "cat.csv: line 5: item id \"Vase\" already used on line 3"},
        {"negative price", "[Inventory]\nId,Price\nVase,-4\n[END]\n",
         "cat.csv: line 3: price -4 of \"Vase\" is negative"},
        {"no price field", "[Inventory]\nId,Price\nVase\n[END]\n",
         "cat.csv: line 3: item \"Vase\" has no price field"},
        {"no rows", "[Inventory]\nId,Price\n[END]\n", "cat.csv: no item rows"},
        {"missing end line shifts sections", "[Inventory]\nId,Price\nVase,1\n[END]\nClock,2\n",
         "cat.csv: line 5: \"Clock\" is read as a section line"},
    };
    for (const Case& c : cases) {
        engine::ContentErrors errors;
        ContentCheck::CheckCatalogue(c.text, "cat.csv", content.ContentDir(), errors);
        // An empty expectation means that no error at all is allowed, which a search for a
        // fragment could not express.
        if (*c.expected == '\0') {
            EXPECT_TRUE(errors.Empty()) << c.what << ":\n" << errors.ToString();
        } else {
            EXPECT_TRUE(errors.Contains(c.expected)) << c.what << ":\n" << errors.ToString();
        }
    }
}

TEST_F(ContentCheckTest, ReadCatalogueFileGivesWhatTheGameReads) {
    const fs::path file =
        content.Write("five.csv", "[Inventory]\nItemId,ItemPrice\nVase,120\nClock,45.9\n[END]\n");
    const auto result = ContentCheck::ReadCatalogueFile(file);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->items.size(), 2u);
    EXPECT_EQ(result->items[0].ItemId, "Vase");
    EXPECT_EQ(result->items[0].ItemPrice, 120);
    EXPECT_EQ(result->items[1].ItemId, "Clock");
    // The fraction is cut off, not rounded: 45.9 becomes 45, where rounding would give 46.
    EXPECT_EQ(result->items[1].ItemPrice, 45);
    EXPECT_TRUE(result->sectionsComplete);

    // A missing file gives an empty optional instead of an exception, so callers must test the
    // result before using it.
    EXPECT_FALSE(ContentCheck::ReadCatalogueFile(content.Base() / "missing.csv").has_value());
}

}  // namespace
