// The services' JSON-lines files: private to the user, and bounded in size by rotation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "game/services/JsonLinesLog.h"
#include "tests/game/services/ServicesTestFixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;

// Checks the files written by JsonLinesLog::Append for permissions, rotation and symbolic links,
// using real files in the test's data folder. This helper keeps only the nine permission bits of
// the mode and returns 0 when stat fails, so a missing file cannot pass as 0600.
mode_t PermissionsOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

class JsonLinesLogTest : public ServicesTest {};

TEST_F(JsonLinesLogTest, FilesArePrivateAndAnOlderWiderFileIsNarrowed) {
    JsonLinesLog::Append("Test", "new.jsonl", engine::Json{{"n", 1}});
    EXPECT_EQ(PermissionsOf(dataDir / "new.jsonl"), 0600u);

    std::ofstream(dataDir / "old.jsonl") << "{\"n\":0}\n";
    // Sets the mode explicitly because the one a new file gets depends on the process umask.
    ASSERT_EQ(chmod((dataDir / "old.jsonl").c_str(), 0644), 0);
    JsonLinesLog::Append("Test", "old.jsonl", engine::Json{{"n", 1}});
    EXPECT_EQ(PermissionsOf(dataDir / "old.jsonl"), 0600u);
    // Two lines: narrowing the permissions must keep the existing content.
    EXPECT_EQ(Lines("old.jsonl").size(), 2u);
}

TEST_F(JsonLinesLogTest, FileRotatesAtItsSizeLimitKeepingOneOlderGeneration) {
    const std::string padding(1000, 'x');
    // A line takes at least 1017 bytes: 1000 of padding, 15 of JSON syntax, one digit and the
    // newline. Dividing by 1012 therefore overestimates the lines per file, and twice that plus 10
    // exceeds two full files, which forces at least two rotations.
    const std::size_t perFile = JsonLinesLog::kMaxFileBytes / 1012;
    for (std::size_t n = 0; n < perFile * 2 + 10; ++n) {
        JsonLinesLog::Append("Test", "big.jsonl", engine::Json{{"n", n}, {"pad", padding}});
    }
    const fs::path current = dataDir / "big.jsonl";
    const fs::path older = JsonLinesLog::RotatedPathOf(current);
    EXPECT_LE(fs::file_size(current), JsonLinesLog::kMaxFileBytes);
    EXPECT_LE(fs::file_size(older), JsonLinesLog::kMaxFileBytes);
    // The second rotation must replace big.jsonl.1 rather than push it on to big.jsonl.1.1.
    EXPECT_FALSE(fs::exists(older.string() + ".1"));
    EXPECT_EQ(PermissionsOf(older), 0600u);
    // Nothing is lost at a rotation: the older file ends where the current one starts.
    const auto recent = Lines("big.jsonl");
    const auto previous = Lines("big.jsonl.1");
    ASSERT_FALSE(recent.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_EQ(previous.back()["n"].get<std::size_t>() + 1, recent.front()["n"].get<std::size_t>());
    // n counts from 0, so the last of perFile * 2 + 10 lines carries perFile * 2 + 9.
    EXPECT_EQ(recent.back()["n"].get<std::size_t>(), perFile * 2 + 9);
}

TEST_F(JsonLinesLogTest, SymlinkInPlaceOfTheFileIsNotFollowed) {
    std::ofstream(dataDir / "target.txt") << "keep\n";
    fs::create_symlink(dataDir / "target.txt", dataDir / "link.jsonl");
    JsonLinesLog::Append("Test", "link.jsonl", engine::Json{{"n", 1}});
    std::ifstream in(dataDir / "target.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Had the link been followed, a JSON line would stand after "keep"; the refusal shows up as a
    // warning instead.
    EXPECT_EQ(text, "keep\n");
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Warning, "could not write"));
}

}  // namespace
}  // namespace game::test
