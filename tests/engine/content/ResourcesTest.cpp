// Resources: the content folder choice, refusal of paths that could leave it, the extension
// search, and sprites decoded from PNG files or generated from shape descriptions.
#include "engine/content/Resources.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/Log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

namespace {

// Parent folders are made first because ofstream creates the file but not its folders. The stream
// is a temporary, so it is flushed and closed by the end of the statement and the text is on disk
// before the caller goes on.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// content/ reached through a link, as in the build tree, with a folder outside it that no
// request may reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string, and afterwards it holds the path of the folder just created.
        std::string pattern = (fs::temp_directory_path() / "magpie-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        const fs::path real = base_ / "real-content";
        outside_ = base_ / "outside";
        WriteFile(outside_ / "secret.txt", "secret");
        WriteFile(outside_ / "secret.png", "not really");
        WriteFile(real / "Items.json", R"([{"id": 1}])");
        WriteFile(real / "Dialogues.txt", "from txt");
        WriteFile(real / "Dialogues.csv", "from csv");
        WriteFile(real / "Levels/Table.csv", "a,b");
        WriteFile(real / "Blob.bytes", "raw");
        WriteFile(real / "README", "no extension");
        fs::create_directories(real / "Items");  // a folder named like a resource
        fs::create_directories(real / "Icons");
        // Four links follow, three of which lead out of the content folder: one to a text file,
        // one to a whole folder and one to an image. The alias link stays inside, so a rule that
        // simply refused links would fail the test as surely as one that followed them all.
        fs::create_symlink(outside_ / "secret.txt", real / "escape.txt");
        fs::create_symlink(outside_, real / "linkdir");
        fs::create_symlink(real / "Dialogues.txt", real / "alias.txt");
        fs::create_symlink(outside_ / "secret.png", real / "Icons" / "Stolen.png");
        // The root is itself a link, so files under it resolve to real-content and not to content.
        // A containment check has to resolve the root as well as the file, or it would refuse
        // everything.
        root_ = base_ / "content";
        fs::create_directory_symlink(real, root_);
        Resources::SetContentRoot(root_);
    }
    void TearDown() override {
        // The chosen root is static state that outlives the fixture, so it is cleared before the
        // folder it names is deleted.
        Resources::SetContentRoot({});
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing. remove_all deletes links
        // themselves and does not follow them.
        fs::remove_all(base_, ignored);
    }

    // The folder behind the link. Files that tests add here become visible through root_.
    fs::path Real() const { return base_ / "real-content"; }

    fs::path base_;
    fs::path outside_;
    fs::path root_;
};

TEST_F(ResourcesTest, LoadTextSearchesExtensionsAndRefusesEscapes) {
    struct Case {
        const char* path;
        // nullopt means that nothing was loaded, which differs from an empty text.
        std::optional<std::string> text;
        // Tells a refusal from a plain miss: both give no text, but only a refusal logs a warning
        // containing "refused", and exactly one of them.
        bool refused;
    };
    const Case cases[] = {
        {"Items", R"([{"id": 1}])", false},  // the folder "Items" is skipped for Items.json
        {"Items.json", R"([{"id": 1}])", false},
        {"Dialogues", "from txt", false},  // .txt is tried before .csv
        {"Dialogues.csv", "from csv", false},
        {"Levels/Table", "a,b", false},
        {"./Levels//Table", "a,b", false},
        {"Blob", "raw", false},
        {"README", "no extension", false},
        {"alias", "from txt", false},  // a link that stays inside is fine
        {"Missing", std::nullopt, false},
        {"", std::nullopt, true},
        {"/etc/passwd", std::nullopt, true},
        {"../outside/secret", std::nullopt, true},
        {"Levels/../Items", std::nullopt, true},
        {"Levels\\..\\Items", std::nullopt, true},
        {"escape", std::nullopt, true},
        {"escape.txt", std::nullopt, true},
        {"linkdir/secret", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The capture is made anew for each case, so a refusal logged by an earlier path does not
        // add to the count.
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(c.path), c.text);
        EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), c.refused ? 1 : 0);
    }
}

// Walks the precedence in three steps: the folder set by SetUp, then the environment variable once
// that folder is cleared, then a set folder again while the variable still exists.
TEST_F(ResourcesTest, ContentRootPrefersTheSetFolderThenTheEnvironment) {
    EXPECT_EQ(Resources::ContentRoot(), root_);

    Resources::SetContentRoot({});
    const char* previous = getenv("MAGPIE_CONTENT_DIR");
    // The value is copied because the pointer from getenv may stop being valid once setenv changes
    // the variable.
    const std::optional<std::string> saved =
        previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("MAGPIE_CONTENT_DIR", Real().c_str(), 1);
    EXPECT_EQ(Resources::ContentRoot(), Real());
    EXPECT_EQ(Resources::LoadText("Blob"), "raw");

    Resources::SetContentRoot(outside_);
    EXPECT_EQ(Resources::ContentRoot(), outside_);
    // Confinement follows the current root: the file that other tests may not reach loads normally
    // once its own folder is the root.
    EXPECT_EQ(Resources::LoadText("secret"), "secret");

    // A variable that was not set before is removed, not set to an empty text, so later tests in
    // the process see the environment as it was.
    if (saved) {
        setenv("MAGPIE_CONTENT_DIR", saved->c_str(), 1);
    } else {
        unsetenv("MAGPIE_CONTENT_DIR");
    }
}

TEST_F(ResourcesTest, PngSpriteKeepsPixelsTopRowFirstAndIsCached) {
    // 3×2: the top row red, green, blue; the bottom row translucent white, black, clear.
    const std::vector<std::uint8_t> pixels = {
        255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,
        255, 255, 255, 128, 0, 0,   0, 255, 0, 0, 0,   0,
    };
    fs::create_directories(Real() / "CollectableIcons");
    const fs::path file = Real() / "CollectableIcons" / "Ring.png";
    // The last argument is the row stride in bytes, 3 pixels of 4 channels, so 12. stb returns 0
    // on failure, and stopping there keeps a failed write from looking like a failed load.
    ASSERT_NE(stbi_write_png(file.c_str(), 3, 2, 4, pixels.data(), 3 * 4), 0);

    auto sprite = Resources::LoadSprite("CollectableIcons/Ring");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Ring");
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
    // Comparing all 24 bytes checks row order and alpha together: flipped rows would put
    // translucent white first, and premultiplied colour would turn its 255 into about 128.
    EXPECT_EQ(sprite->rgba, pixels);
    // The pivot is the middle of the image measured in pixels, 3 / 2 = 1.5 across and 2 / 2 = 1
    // down.
    EXPECT_FLOAT_EQ(sprite->pivot.x, 1.5f);
    EXPECT_FLOAT_EQ(sprite->pivot.y, 1.0f);

    // The path with and without its extension gives the same object, so both spellings share one
    // cache entry.
    EXPECT_EQ(Resources::LoadSprite("CollectableIcons/Ring.png"), sprite);
    Resources::UnloadUnusedAssets();
    auto reloaded = Resources::LoadSprite("CollectableIcons/Ring");
    ASSERT_NE(reloaded, nullptr);
    // A different object with equal pixels shows that the unload dropped the cache entry and the
    // file was decoded again.
    EXPECT_NE(reloaded, sprite);
    EXPECT_EQ(reloaded->rgba, pixels);
}

TEST_F(ResourcesTest, ShapeSpritesAreGeneratedFromTheirDescription) {
    struct Case {
        const char* shape;
        bool centre;    // the middle pixel is covered
        bool corner;    // the top-left pixel is covered
        bool nearEdge;  // the pixel in the middle of the top row is covered
    };
    const Case cases[] = {
        {"circle", true, false, true},  {"square", true, true, true},
        {"diamond", true, false, true}, {"triangle", true, false, true},
        {"ring", false, false, true},   {"cross", true, false, true},
    };
    // Must equal the "size" written into each description below, since the buffer checks and the
    // pixel indexing rely on it.
    constexpr int kSize = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const std::string name = std::string("Shapes/") + c.shape;
        WriteFile(Real() / (name + ".json"),
                  std::string(R"({"shape": ")") + c.shape +
                      R"(", "color": "#FF8000", "size": 32, "pixelsPerUnit": 64})");
        auto sprite = Resources::LoadSprite(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, c.shape);
        ASSERT_EQ(sprite->width, kSize);
        ASSERT_EQ(sprite->height, kSize);
        ASSERT_EQ(sprite->rgba.size(), std::size_t{kSize * kSize * 4});
        EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 64.0f);
        // Rows are stored one after another, four bytes to a pixel with alpha last: for x = 16, y
        // = 16 the index is (16 * 32 + 16) * 4 + 3 = 2115.
        auto alpha = [&](int x, int y) { return sprite->rgba[(y * kSize + x) * 4 + 3]; };
        // The centre must be fully opaque to count as covered, while the two border pixels need
        // only some alpha, because an outline may cover them partly.
        EXPECT_EQ(alpha(kSize / 2, kSize / 2) == 255, c.centre);
        EXPECT_EQ(alpha(0, 0) > 0, c.corner);
        EXPECT_EQ(alpha(kSize / 2, 0) > 0, c.nearEdge);
        const std::uint8_t* middle = &sprite->rgba[(kSize / 2 * kSize + kSize / 2) * 4];
        // #FF8000 is 255, 128, 0. The ring is checked too although its middle is not covered, so
        // the colour has to be written whatever the alpha.
        EXPECT_EQ(middle[0], 255);
        EXPECT_EQ(middle[1], 128);
        EXPECT_EQ(middle[2], 0);
    }
}

TEST_F(ResourcesTest, BadOrMissingSpritesGiveNullWithAWarningNamingTheProblem) {
    // Three faults in one file, each expected to give its own warning, so checking must go on
    // after the first bad field.
    WriteFile(Real() / "Icons" / "Bad.json",
              R"({"shape": "hexagon", "color": "#12", "size": 5000})");
    // The hex escape ends at 89 because P is not a hex digit. The text starts like a PNG signature
    // but cannot be decoded.
    WriteFile(Real() / "Icons" / "Broken.png", "\x89PNG but not really");
    LogCapture log;

    EXPECT_EQ(Resources::LoadSprite("Icons/Bad"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Icons/Bad.json: /shape: unknown value \"hexagon\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Icons/Bad.json: /color: expected a colour"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Icons/Bad.json: /size: must be between 1 and"));

    EXPECT_EQ(Resources::LoadSprite("Icons/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Icons/Broken.png: not a readable image"));

    EXPECT_EQ(Resources::LoadSprite("Icons/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sprite \"Icons/Nothing\" not found"));

    EXPECT_EQ(Resources::LoadSprite("Icons/Stolen"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Icons/Stolen"), 1);  // refused, not "not found"
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "it leads outside the content folder"));
}

}  // namespace
