// Content that is hostile rather than mistaken: files linked out of the content folder,
// broken animator files, and catalogues with a fault on every row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/content/Assets.h"
#include "engine/system/Log.h"
#include "engine/content/Resources.h"
#include "game/ContentCheck.h"
#include "game/LevelCatalogue.h"
#include "game/persistence/MetaData.h"
#include "tests/game/utilities/TempContent.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using game::ContentCheck;

// A text no content file holds, so it shows wherever an outside file leaked.
constexpr const char* kSecret = "secret-line-from-outside";

// Overwrites the file whole, and the temporary stream closes at the end of the statement, so a
// check that follows sees the complete text.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened yields an empty string, not an error; an edit that then searches the
// text finds nothing.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Shares a temporary folder, the shipped content's path and the leak check between the tests. The
// members are public because the case lambdas reach them through a plain ContentHostileTest
// reference, which protected access would not allow from the derived test classes.
class ContentHostileTest : public engine::test::WorldTest {
public:
    void TearDown() override { engine::Assets::Shutdown(); }

    fs::path CopyShipped() {
        const fs::path copy = content.Base() / "copy";
        fs::copy(fs::canonical(shipped), copy, fs::copy_options::recursive);
        // The outside file lies beside the copy, not in it, so a link to it really leaves the
        // content root. It ends in [END], so it looks somewhat like a catalogue.
        WriteText(content.Base() / "outside.txt",
                  std::string(kSecret) + "\n" + kSecret + ",1\n[END]\n");
        return copy;
    }
    // Replaces `file` in the copy with a link to a file outside it.
    void LinkOut(const fs::path& file) {
        // A symlink can't be created over an existing path, so the real file has to go first.
        fs::remove(file);
        fs::create_symlink(content.Base() / "outside.txt", file);
    }
    // Outside text could surface in the returned errors or in the captured log, so both are
    // searched.
    bool Leaked(const engine::ContentErrors& errors) const {
        if (errors.Contains(kSecret)) return true;
        for (const engine::LogLine& line : world.log.Lines()) {
            if (line.text.find(kSecret) != std::string::npos) return true;
        }
        return false;
    }

    game::test::TempContent content;
    fs::path shipped = [] {
        engine::Resources::SetContentRoot({});
        return engine::Resources::ContentRoot();
    }();
};

TEST_F(ContentHostileTest, CheckReportsEveryFormatIncludingAnimatorsAndLinkedOutFiles) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument because the lambdas capture nothing but some need
        // LinkOut.
        std::function<void(ContentHostileTest&, const fs::path&)> breakIt;
        std::string expected;
    };
    const Case cases[] = {
        {"animator that is not JSON",
         [](ContentHostileTest&, const fs::path& root) {
             WriteText(root / "anim/EnemyButler.json", "{\"states\": [");
         },
         "anim/EnemyButler.json: not valid JSON"},
        {"animator state of the wrong kind",
         [](ContentHostileTest&, const fs::path& root) {
             std::string text = ReadText(root / "anim/EnemyScout.json");
             // The 10 replaced characters are the key, its colon and the space. The old number
             // then becomes the value of "x", so the file stays valid JSON and only the kind of
             // "length" is wrong. The first match belongs to the first state, hence /states/0 in
             // the expected place.
             text.replace(text.find("\"length\": "), 10, "\"length\": \"long\", \"x\": ");
             WriteText(root / "anim/EnemyScout.json", text);
         },
         "anim/EnemyScout.json: /states/0/length"},
        {"level linked out of the folder",
         [](ContentHostileTest& t, const fs::path& root) { t.LinkOut(root / "levels/level1.json"); },
         "levels/level1.json: level file not found (or it leads outside the content folder)"},
        {"tuning asset linked out of the folder",
         [](ContentHostileTest& t, const fs::path& root) {
             t.LinkOut(root / "assets/variables/Catalogue.json");
         },
         "assets/variables/Catalogue.json: could not be read"},
        {"sound bank linked out of the folder",
         [](ContentHostileTest& t, const fs::path& root) {
             t.LinkOut(root / "sound/game-soundbank.json");
         },
         "sound/game-soundbank.json: leads outside the content folder"},
        {"animator linked out of the folder",
         [](ContentHostileTest& t, const fs::path& root) { t.LinkOut(root / "anim/EnemySwarmer.json"); },
         "anim/EnemySwarmer.json: leads outside the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log gathers lines across cases, so without this a leak in one case would also be
        // blamed on the following ones.
        world.log.Clear();
        const fs::path copy = CopyShipped();
        c.breakIt(*this, copy);
        const engine::ContentErrors errors = ContentCheck::Check({copy});
        EXPECT_TRUE(errors.Contains(c.expected)) << errors.ToString();
        // Refusing the file is not enough: the message must not quote its content either. This is
        // checked for every case, linked or not.
        EXPECT_FALSE(Leaked(errors)) << errors.ToString();
        fs::remove_all(copy);
    }
}

// The catalogue the level checks price loot with is read through the confined reader too.
TEST_F(ContentHostileTest, LevelCatalogueLinkedOutIsRefusedAndNotEchoed) {
    const fs::path copy = CopyShipped();
    LinkOut(copy / "MetaData/Catalogue.csv");
    engine::ContentErrors errors;
    const auto price = game::levels::LevelCatalogue::Load(copy, errors);
    EXPECT_TRUE(errors.Contains("item catalogue not readable")) << errors.ToString();
    // Load still returns a callable price lookup after the refusal; it simply has no value for the
    // id.
    EXPECT_FALSE(price(kSecret).has_value());
    EXPECT_FALSE(Leaked(errors));
}

// A large catalogue whose every row names a missing icon: the first rows' lines are logged, the
// rest are counted in one line.
TEST_F(ContentHostileTest, FaultOnEveryRowLogsTheFirstRowsAndACount) {
    std::string text = "[Inventory],\nid,price\n";
    constexpr int kRows = 2000;
    for (int i = 0; i < kRows; ++i) text += "NoIcon" + std::to_string(i) + ",5\n";
    text += "[END]\n";
    const game::CatalogueReadResult read = ContentCheck::ReadCatalogueText(text);
    // A missing icon does not drop the row: all 2000 items are still returned, and only the
    // logging is limited.
    EXPECT_EQ(read.items.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(world.log.Count(engine::LogLevel::Error, "not found icon "),
              static_cast<int>(game::MetaData::kRowsLoggedInFull));
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "not found icon NoIcon0"));
    // Two lines per row (the sprite warning and the icon error) for the rows held back.
    const std::size_t heldBack = (kRows - game::MetaData::kRowsLoggedInFull) * 2;
    EXPECT_TRUE(world.log.Contains(
        engine::LogLevel::Error,
        "MetaData: catalogue rows: ... and " + engine::GroupThousands(heldBack) + " more like it"))
        << world.log.Lines().back().text;
}

TEST(LogRepeatLimit, CapturesInsideTheLimitStillHearEveryLine) {
    engine::LogCapture outer;
    {
        // Lets the first two units through to the outer capture. The summary line is written when
        // this object is destroyed, so the outer lines can be checked only after the block ends.
        engine::LogRepeatLimit limit(2, "rows");
        for (int unit = 0; unit < 5; ++unit) {
            limit.NextUnit();
            // Created inside the limit, this capture hears the held-back lines as well: one for
            // each unit, and two for unit 4.
            engine::LogCapture inner;
            engine::Log::Warning("row {} bad", unit);
            if (unit == 4) engine::Log::Error("row {} worse", unit);
            EXPECT_EQ(inner.Lines().size(), unit == 4 ? 2u : 1u);
        }
        limit.NextUnit();  // a unit that logs nothing costs nothing
        // Lines are counted, not units: units 2 and 3 hold back one line each and unit 4 holds
        // back two, which makes 4.
        EXPECT_EQ(limit.HeldBack(), 4u);
    }
    // The outer capture gets rows 0 and 1 plus the summary. The summary is an Error, though only
    // one of the four lines held back was.
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[1].text, "row 1 bad");
    EXPECT_EQ(outer.Lines()[2].level, engine::LogLevel::Error);
    EXPECT_EQ(outer.Lines()[2].text, "rows: ... and 4 more like it");
    EXPECT_EQ(engine::GroupThousands(439812), "439,812");
    EXPECT_EQ(engine::GroupThousands(7), "7");
}

}  // namespace
