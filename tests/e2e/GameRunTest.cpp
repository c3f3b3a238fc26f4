// Whole-game runs of the shipped binary, as a new user starts them: what the default start
// reaches, what the enemies of the shipped levels do when the player stands still, and how the
// command line answers mistakes.
#include "tests/e2e/CliSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace e2e {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// A fresh data folder whose stored progress plays `level`.
void StoreLevel(const TempDir& data, int level) {
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "set", "Tutorial", "1", "--int"}).exitCode,
              0);
    ASSERT_EQ(RunMagpie({"--data-dir", data.str(), "prefs", "set", "LevelNo", std::to_string(level),
                         "--int"})
                  .exitCode,
              0);
}

RunResult PlayGameplay(const TempDir& data, int frames) {
    return RunMagpie(
        {"--data-dir", data.str(), "--headless", "--scene", "Gameplay", "--frames", std::to_string(frames)});
}

TEST(GameRun, HeadlessStartsAtTheSplashAndTheMenuMusicIsAnswered) {
    TempDir data;
    const RunResult r = RunMagpie({"--data-dir", data.str(), "--headless", "--frames", "600"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(LastLine(r.out).find("scene=MainMenu"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Sound: music MainMenu playing"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not found!"), std::string::npos) << r.err;
}

TEST(GameRun, EnemiesPatrollingPastLootAtRestAreNotAlerted) {
    // Level 1: one butler whose patrol passes the shelves, and the player standing at the door.
    TempDir data;
    StoreLevel(data, 1);
    const RunResult r = PlayGameplay(data, 3000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(Count(r.err, "to PatrolState"), 0u) << r.err;
    EXPECT_EQ(Count(r.err, "to AlertState"), 0u) << r.err;
}

TEST(GameRun, EnemiesOfTheBusiestLevelSettleInsteadOfFlippingStates) {
    // Level 5: seven enemies whose patrols cross; 100 s with the player standing still.
    TempDir data;
    StoreLevel(data, 5);
    const RunResult r = PlayGameplay(data, 6000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    constexpr std::size_t kEnemies = 7;
    constexpr std::size_t kSeconds = 100;
    // Enemies that met anything but the player used to flip between chase and the melee
    // attack at every check (thousands of times); an attack now only follows a chase of the
    // player. The kinds' own attacks (a butler's shot cut short by a siren) are not that loop.
    const std::size_t flips = Count(r.err, "from ChaseState to AttackState") +
                              Count(r.err, "from AttackState to ChaseState");
    EXPECT_LT(flips, kEnemies * kSeconds / 10) << Count(r.err, "State changed from");
}

TEST(GameRun, TheEngineTestSceneIsOnlyThereWhenAskedFor) {
    TempDir data;
    const RunResult r =
        RunMagpie({"--data-dir", data.str(), "--headless", "--scene", "Sandbox", "--frames", "30"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(LastLine(r.out).find("scene=Sandbox"), std::string::npos) << r.out;
}

TEST(GameRun, AFolderThatIsNotTheContentFolderIsRefused) {
    TempDir data;
    TempDir empty;
    struct Case {
        std::string content;
        const char* says;
    };
    const Case cases[] = {
        {empty.str(), "is not a content folder"},
        {(empty.path() / "nowhere").string(), "does not exist"},
        // The folder that holds content/, not content/ itself.
        {MAGPIE_SOURCE_DIR, "takes the content folder itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const RunResult r = RunMagpie({"--data-dir", data.str(), "--headless", "--scene", "Gameplay",
                                       "--frames", "10", "--content", c.content});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("frames="), std::string::npos) << r.out;
    }
    const RunResult help = RunMagpie({"--help"});
    EXPECT_NE(help.out.find("The content folder itself"), std::string::npos) << help.out;
}

// The desktop's own flags are refused while the command line is read, before any window opens.
TEST(GameRun, DesktopFlagsRefuseWhatTheGameCannotDo) {
    if (RunMagpie({"--help"}).out.find("--screenshot") == std::string::npos) {
        GTEST_SKIP() << "a build without the desktop front end";
    }
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--level", "7"}, "from 0 (the tutorial) to 5"},
        {{"--level", "6"}, "from 0 (the tutorial) to 5"},
        {{"--level", "-1"}, "from 0 (the tutorial) to 5"},
        {{"--level", "abc"}, "not 'abc'"},
        {{"--screenshot", "out.jpg"}, "ending in .png"},
        {{"--screenshot", "out"}, "ending in .png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const RunResult r = RunMagpie(c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    }
}

// F1 pressed in a level draws the AI overlay; the same run without it draws none of it, and
// two runs with the same inputs draw the same picture (the virtual clock makes them equal).
TEST(GameRun, FunctionKeyOneDrawsTheAiOverlay) {
    if (RunMagpie({"--help"}).out.find("--screenshot") == std::string::npos) {
        GTEST_SKIP() << "a build without the desktop front end";
    }
    TempDir dir;
    const auto shoot = [&](const std::string& name, std::vector<std::string> extra) {
        TempDir data;
        std::vector<std::string> args{"--data-dir", data.str(), "--window", "320x180", "--level",
                                      "2", "--viewer", "--frames", "40", "--screenshot",
                                      (dir.path() / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunMagpie(args);
    };
    const auto bytes = [&](const std::string& name) {
        std::ifstream in(dir.path() / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const RunResult plain = shoot("plain.png", {});
    if (plain.exitCode != 0) GTEST_SKIP() << "no offscreen GL here: " << plain.err;
    ASSERT_EQ(shoot("again.png", {}).exitCode, 0);
    ASSERT_EQ(shoot("overlay.png", {"--key", "F1@20"}).exitCode, 0);
    EXPECT_EQ(bytes("plain.png"), bytes("again.png"));
    EXPECT_NE(bytes("plain.png"), bytes("overlay.png"));
    EXPECT_NE(shoot("bad.png", {"--key", "F13@20"}).exitCode, 0);
}

}  // namespace
}  // namespace e2e
