// The command line as developers use it: the headless runner and the prefs tool,
// each call a separate process so values go through disk.
#include "tests/e2e/CliSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace e2e {
namespace {

// The summary's time is that of the last frame, counted from zero: 599 steps of 1/60 s make 9.983,
// where 600 steps would make 10.000.
TEST(HeadlessRunner, RunsRequestedFramesAndSummarises) {
    TempDir data;
    const RunResult r = RunMagpie({"--headless", "--frames", "600", "--data-dir", data.str()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string last = LastLine(r.out);
    // rfind with position 0 can only match at the very start, so this is a "starts with" test; the
    // same form is used throughout this file.
    EXPECT_EQ(last.rfind("frames=600 ", 0), 0u) << last;
    EXPECT_NE(last.find("time=9.983"), std::string::npos) << last;
}

// Both runs use one data folder, so the summary must depend neither on the process nor on anything
// the first run left on disk.
TEST(HeadlessRunner, SameSeedSameRun) {
    TempDir data;
    const auto a = RunMagpie({"--headless", "--frames", "120", "--seed", "7", "--data-dir", data.str()});
    const auto b = RunMagpie({"--headless", "--frames", "120", "--seed", "7", "--data-dir", data.str()});
    EXPECT_EQ(LastLine(a.out), LastLine(b.out));
}

TEST(HeadlessRunner, BadArgumentsFailWithAMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // One case for each way an argument can be wrong: a number out of range, a word in place of a
    // number, an unknown scene and an unknown flag.
    const Case cases[] = {
        {{"--headless", "--frames", "0"}, "--frames"},
        {{"--headless", "--frames", "ten"}, "--frames"},
        {{"--headless", "--scene", "Nowhere"}, "Nowhere"},
        {{"--no-such-flag"}, "no-such-flag"},
    };
    for (const Case& c : cases) {
        const RunResult r = RunMagpie(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args.back();
        // Both streams are joined because the test asks only that the message names the culprit,
        // not where it is printed.
        EXPECT_NE((r.out + r.err).find(c.mentions), std::string::npos) << r.out << r.err;
    }
}

// Each call is its own process, so a value that was kept only in memory would be lost before the
// get. The outputs are compared whole, which also pins the stored type and the line endings.
// Reading a deleted key must exit with 1 and name the key on standard error.
TEST(PrefsTool, SetThenGetGoesThroughDisk) {
    TempDir data;
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "set", "LevelNo", "7", "--int"}).exitCode, 0);
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "set", "musicVolume", "0.5", "--float"}).exitCode, 0);
    const RunResult get = RunMagpie({"--data-dir", data.str(), "prefs", "get", "LevelNo"});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, "int 7\n");
    const RunResult list = RunMagpie({"--data-dir", data.str(), "prefs", "list"});
    EXPECT_EQ(list.out, "LevelNo int 7\nmusicVolume float 0.5\n");
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "delete", "LevelNo"}).exitCode, 0);
    const RunResult missing = RunMagpie({"--data-dir", data.str(), "prefs", "get", "LevelNo"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("LevelNo"), std::string::npos);
}

// The first set leaves a real store, which is then overwritten with text that is no database. The
// next set must report the move, start a new store and still succeed, and the get after it proves
// that the new store reached the disk.
TEST(PrefsTool, GarbageStoreIsMovedAsideAndToolStillWorks) {
    TempDir data;
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "set", "LevelNo", "3", "--int"}).exitCode, 0);
    { std::ofstream(data.path() / "prefs.db", std::ios::trunc) << "this is not a database"; }
    const RunResult set = RunMagpie({"--data-dir", data.str(), "prefs", "set", "Tutorial", "1", "--int"});
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_NE(set.err.find("moved it to"), std::string::npos) << set.err;
    EXPECT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "get", "Tutorial"}).out, "int 1\n");
    int asideCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        if (entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++asideCount;
    }
    // Exactly one file is set aside: the set moves the damaged one, and the get that follows finds
    // a good store and must not move it again.
    EXPECT_EQ(asideCount, 1);
}

// A value that does not fit its type flag exits with 2, unlike the 1 for a key that is not there.
TEST(PrefsTool, ValueOfWrongTypeIsRefused) {
    TempDir data;
    const RunResult r = RunMagpie({"--data-dir", data.str(), "prefs", "set", "LevelNo", "seven", "--int"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(r.err.empty());
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// The price 45.9 comes out as 45: the fraction is dropped, not rounded. The header row is not
// printed as an item.
TEST(ContentTools, CatalogueCommandPrintsWhatTheReaderGets) {
    TempDir dir;
    const auto file = dir.path() / "catalogue.csv";
    { std::ofstream(file) << "[Inventory]\nItemId,ItemPrice\nVase,120\nClock,45.9\n[END]\n"; }
    const RunResult r = RunMagpie({"catalogue", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Vase 120\nClock 45\nsections-complete=true\n");
}

// Binary bytes, JSON and a section with a header but no items all end the same way. The command
// still exits with 0, since it reports what the reader made of the file; the verdict is in the
// last line and the reason on standard error.
TEST(ContentTools, CatalogueCommandSaysWhyTheSectionsAreIncomplete) {
    const char* const texts[] = {
        "\x01\x02 not a catalogue \xff\n",
        "{\"items\": [{\"id\": \"Vase\", \"price\": 120}]}\n",
        "[Inventory]\nItemId,ItemPrice\n[END]\n",
    };
    for (const char* text : texts) {
        TempDir dir;
        const auto file = dir.path() / "catalogue.csv";
        { std::ofstream(file, std::ios::binary) << text; }
        const RunResult r = RunMagpie({"catalogue", file.string()});
        EXPECT_EQ(r.exitCode, 0) << text;
        EXPECT_EQ(LastLine(r.out), "sections-complete=false") << text;
        EXPECT_EQ(r.err.rfind(file.string() + ": no data line in section [Inventory]", 0), 0u)
            << r.err;
        // The first newline is also the last character, so the reason is a single line. Empty text
        // would pass this too, as both sides would be npos, but the check above already requires
        // the message.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

// First the shipped content must pass with nothing on standard error, then a copy with three
// planted faults must have each of them named in a single run, so the checker may not stop at the
// first.
TEST(ContentTools, CheckContentIsCleanOnShippedDataAndNamesPlantedFaults) {
    const RunResult clean = RunMagpie({"check-content"});
    EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
    EXPECT_EQ(clean.err, "");
    int items = 0, levels = 0, sounds = 0, models = 0;
    ASSERT_EQ(std::sscanf(clean.out.c_str(),
                          "content ok: %d items, %d levels, %d sounds, %d models checked\n", &items,
                          &levels, &sounds, &models),
              4)
        << clean.out;
    EXPECT_EQ(clean.out.find('\n'), clean.out.size() - 1) << clean.out;
    EXPECT_GT(items, 0);
    // The six levels are numbers 0 to 5, with the tutorial as 0.
    EXPECT_EQ(levels, 6);
    EXPECT_GT(sounds, 0);
    EXPECT_GT(models, 20);

    TempDir copy;
    std::filesystem::copy(std::filesystem::path(MAGPIE_SOURCE_DIR) / "content", copy.path(),
                          std::filesystem::copy_options::recursive);
    const auto catalogue = copy.path() / "MetaData/Catalogue.csv";
    std::ifstream in(catalogue);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // Without its end marker the catalogue is cut short. If the marker were not in the file, find
    // would give npos and replace would throw, so the fault cannot silently fail to be planted.
    text.replace(text.find("[END]"), 5, "");
    std::ofstream(catalogue, std::ios::trunc) << text;
    { std::ofstream(copy.path() / "levels/level4.json", std::ios::trunc) << "{ not json"; }
    const auto vase = copy.path() / "models/Vase.json";
    {
        // The inner block closes the stream, so the text is on disk before the tool reads it.
        std::ofstream(vase, std::ios::trunc)
            << R"({"parts": [{"name": "Belly", "shape": "sphere", "material": "porcelian"}]})";
    }

    const RunResult broken = RunMagpie({"check-content", copy.str()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find(vase.string() +
                              ": /parts/0/material: no material named \"porcelian\""),
              std::string::npos)
        << broken.out;
    // The one file alone says the same.
    const RunResult single = RunMagpie({"check-content", vase.string()});
    // Given just one model file, the checker must still know which material names exist.
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_NE(single.out.find("no material named \"porcelian\""), std::string::npos) << single.out;
    EXPECT_NE(broken.out.find(catalogue.string() + ": "), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find((copy.path() / "levels/level4.json").string() + ": "), std::string::npos)
        << broken.out;
}

// A copy whose assets choose another catalogue file: the levels are priced from that file,
// and with it gone every problem is one plain line naming a file of the copy.
TEST(ContentTools, CheckContentReadsTheCatalogueTheCopyChooses) {
    TempDir copy;
    std::filesystem::copy(std::filesystem::path(MAGPIE_SOURCE_DIR) / "content", copy.path(),
                          std::filesystem::copy_options::recursive);
    const auto variables = copy.path() / "assets/variables/Catalogue.json";
    std::ifstream in(variables);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // The 20 is the length of the searched text with both quotes. The loop ends because the
    // replacement does not contain that text.
    for (std::size_t at; (at = text.find("\"MetaData/Catalogue\"")) != std::string::npos;) {
        text.replace(at, 20, "\"MetaData/Chosen\"");
    }
    std::ofstream(variables, std::ios::trunc) << text;
    // With the old name gone, a checker that still looked for Catalogue.csv could not pass.
    std::filesystem::rename(copy.path() / "MetaData/Catalogue.csv",
                            copy.path() / "MetaData/Chosen.csv");

    const RunResult chosen = RunMagpie({"check-content", copy.str()});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.out << chosen.err;
    EXPECT_EQ(chosen.out.rfind("content ok: ", 0), 0u) << chosen.out;

    std::filesystem::remove(copy.path() / "MetaData/Chosen.csv");
    const RunResult gone = RunMagpie({"check-content", copy.str()});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_EQ(gone.err, "");
    // The loop below would accept empty output without checking a line, so there must be some.
    ASSERT_FALSE(gone.out.empty());
    std::istringstream lines(gone.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind(copy.str(), 0), 0u) << line;
    }
}

// The progress is written by two earlier processes and read by the run. The log goes to standard
// error and the frame summary to standard output, so each is looked for in its own stream.
TEST(GameplayScene, HeadlessRunLoadsTheLevelOfTheStoredProgress) {
    TempDir data;
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "set", "Tutorial", "1", "--int"}).exitCode, 0);
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "set", "LevelNo", "3", "--int"}).exitCode, 0);
    const RunResult r =
        RunMagpie({"--data-dir", data.str(), "--headless", "--scene", "Gameplay", "--frames", "120"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(LastLine(r.out).rfind("frames=120 ", 0), 0u) << r.out;
    EXPECT_NE(r.err.find("loading level 3 of 6"), std::string::npos) << r.err;
}

// No input is given, so the run has to get from the splash to the menu by itself within 600
// frames, about 10 s.
TEST(AppStart, HeadlessSplashAnswersConsentAndReachesTheMainMenu) {
    TempDir data;
    const RunResult r =
        RunMagpie({"--data-dir", data.str(), "--headless", "--scene", "Splash", "--frames", "600"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(LastLine(r.out).find("scene=MainMenu"), std::string::npos) << r.out;
}

// With nothing stored, level 0 is loaded, unlike the run above, which first stores its progress.
TEST(GameplayScene, FreshInstallPlaysTheTutorialLevel) {
    TempDir data;
    const RunResult r =
        RunMagpie({"--data-dir", data.str(), "--headless", "--scene", "Gameplay", "--frames", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("loading level 0 of 6"), std::string::npos) << r.err;
    // The run itself must have saved the level: a separate process reads it back, and a key that
    // was never stored would give no such line.
    EXPECT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "get", "LevelNo"}).out, "int 0\n");
}

}  // namespace
}  // namespace e2e
