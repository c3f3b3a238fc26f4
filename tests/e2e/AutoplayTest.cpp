// The autoplay bot plays the shipped binary through its on-screen controls: each level from
// the splash of a fresh data folder to a win, and a recorded run replays to the same state
// hashes in another process, while a tampered recording is caught at the frame it goes wrong.
#include "tests/e2e/CliSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"

namespace e2e {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RunResult Autoplay(const TempDir& data, int level, int seed, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--data-dir", data.str(),           "--headless",
                                     "--autoplay", "--autoplay-level",   std::to_string(level),
                                     "--seed",     std::to_string(seed), "--level-time-limit",
                                     "400"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunMagpie(args);
}

struct LevelRun {
    int level;
    int seed;  // runs are a function of the seed: one the bot wins with
};

class BotWinsLevel : public testing::TestWithParam<LevelRun> {};

TEST_P(BotWinsLevel, FromTheSplashOfAFreshDataFolder) {
    const int level = GetParam().level;
    TempDir data;
    const RunResult r = Autoplay(data, level, GetParam().seed);
    EXPECT_EQ(r.exitCode, 0) << r.out
                             << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    EXPECT_NE(r.out.find("level=" + std::to_string(level) + " result=won"), std::string::npos)
        << r.out;
}

std::string LevelName(const testing::TestParamInfo<LevelRun>& run) {
    return run.param.level == 0 ? std::string("Tutorial")
                                : "Level" + std::to_string(run.param.level);
}

INSTANTIATE_TEST_SUITE_P(Autoplay, BotWinsLevel,
                         testing::Values(LevelRun{0, 1}, LevelRun{1, 1}, LevelRun{2, 1},
                                         LevelRun{3, 3}, LevelRun{4, 2}, LevelRun{5, 1}),
                         LevelName);

// With this seed the butlers crowd the bot into a corner of the last level; it must stay
// outside the walls and get away to finish the level.
TEST(Autoplay, ACrowdPressingTheBotIntoACornerDoesNotTrapItInTheWalls) {
    TempDir data;
    const RunResult r = Autoplay(data, 5, 4);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("level=5 result=won"), std::string::npos) << r.out;
}

// The bot shoots a butler that is on the attack in front of it through the fire button, and
// still wins; a run with the fight in it replays to the same state hashes. Runs are a function
// of the seed, so the first of a few seeds whose run has the fight is taken.
TEST(Autoplay, FiresAtAButlerOnTheAttackWinsAndTheFightReplays) {
    TempDir files;
    std::string fight;
    std::filesystem::path record;
    for (int seed = 4; seed < 12 && fight.empty(); ++seed) {
        TempDir data;
        const auto file = files.path() / ("seed" + std::to_string(seed) + ".magpie-replay");
        const RunResult r = Autoplay(data, 1, seed, {"--record", file.string()});
        ASSERT_EQ(r.exitCode, 0) << "seed " << seed << ": " << r.out;
        ASSERT_NE(r.out.find("level=1 result=won"), std::string::npos) << r.out;
        if (r.err.find("bot: fires at the Butler") == std::string::npos) continue;
        fight = r.out;
        record = file;
    }
    ASSERT_FALSE(fight.empty()) << "no seed gave a fight with the butler";
    const auto shots = fight.find(" shots=");
    ASSERT_NE(shots, std::string::npos) << fight;
    EXPECT_GE(std::stoi(fight.substr(shots + 7)), 1) << fight;
    EXPECT_NE(fight.find(" landed="), std::string::npos) << fight;
    EXPECT_NE(fight.find(" hits-taken="), std::string::npos) << fight;

    const RunResult replayed = RunMagpie({"--headless", "--replay", record.string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("state hashes match"), std::string::npos) << replayed.out;
}

// Without --headless the same bot plays in the window: here drawn offscreen into a screenshot,
// which is taken after the level was won.
TEST(Autoplay, PlaysInTheWindowToTheWinScreen) {
    if (RunMagpie({"--help"}).out.find("--screenshot") == std::string::npos) {
        GTEST_SKIP() << "a build without the desktop front end";
    }
    TempDir data;
    TempDir files;
    const auto shot = files.path() / "won.png";
    const RunResult plain = RunMagpie({"--data-dir", data.str(), "--window", "320x180",
                                       "--screenshot", shot.string(), "--frames", "2"});
    if (plain.exitCode != 0) GTEST_SKIP() << "no offscreen GL here: " << plain.err;
    std::filesystem::remove(shot);
    const RunResult r =
        RunMagpie({"--data-dir", data.str(), "--autoplay", "--autoplay-level", "1", "--window",
                   "320x180", "--screenshot", shot.string(), "--frames", "2400"});
    EXPECT_EQ(r.exitCode, 0) << r.out
                             << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    EXPECT_NE(r.out.find("level=1 result=won"), std::string::npos) << r.out;
    EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0u, 0u);

    const RunResult refused =
        RunMagpie({"--data-dir", data.str(), "--autoplay", "--viewer", "--frames", "2"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("--autoplay plays the game from its splash"), std::string::npos)
        << refused.err;
}

// The bot bench plays the game several times in one process, each run from the same start:
// each run must be the same game (a run that found the last one's state would play another),
// and the summary gives each level's median.
TEST(Autoplay, TheBenchPlaysTheSameGameInEveryRun) {
    TempDir data;
    const RunResult r = RunMagpie({"--data-dir", data.str(), "--headless", "--bench-bot",
                                   "--autoplay-level", "1", "--bench-runs", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.out
                             << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
    std::vector<std::string> wins;
    for (std::size_t at = r.out.find("level=1 result=won"); at != std::string::npos;
         at = r.out.find("level=1 result=won", at + 1)) {
        wins.push_back(r.out.substr(at, r.out.find('\n', at) - at));
    }
    ASSERT_EQ(wins.size(), 2u) << r.out;
    EXPECT_EQ(wins[0], wins[1]);
    EXPECT_NE(r.out.find("bench-bot: run=2/2 level=1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bench-bot: level=1 runs=2 game="), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("runs differ"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bench-bot: levels=1 lowest median rtf="), std::string::npos) << r.out;
}

TEST(Autoplay, ARecordedRunReplaysToTheSameHashesAndATamperedOneIsCaught) {
    TempDir data;
    TempDir files;
    const auto record = files.path() / "run.magpie-replay";
    const auto recordedLog = files.path() / "recorded.txt";
    const auto replayedLog = files.path() / "replayed.txt";
    const RunResult recorded =
        Autoplay(data, 2, 3, {"--record", record.string(), "--state-log", recordedLog.string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out;

    engine::InputRecording recording;
    {
        std::ifstream in(record, std::ios::binary);
        std::string error;
        ASSERT_TRUE(recording.Read(in, error)) << error;
    }
    ASSERT_GT(recording.hashes.size(), 10u);
    ASSERT_FALSE(recording.frames.empty());
    const double minutes = static_cast<double>(recording.frameCount) / 60.0 / 60.0;
    EXPECT_LE(static_cast<double>(std::filesystem::file_size(record)),
              2048.0 * std::max(minutes, 1.0))
        << recording.frameCount << " frames";

    const RunResult replayed =
        RunMagpie({"--headless", "--replay", record.string(), "--state-log", replayedLog.string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("state hashes match"), std::string::npos) << replayed.out;
    EXPECT_EQ(ReadText(recordedLog), ReadText(replayedLog));

    // One joystick move pushed the other way halfway through: the replay names the first hash
    // after it.
    std::uint64_t tamperedFrame = 0;
    for (auto& frame : recording.frames) {
        if (frame.frame < recording.frameCount / 2) continue;
        for (auto& e : frame.events) {
            if (e.type == engine::InputEventType::PointerMove && tamperedFrame == 0) {
                e.position.x += 120.0f;
                tamperedFrame = frame.frame;
            }
        }
    }
    ASSERT_NE(tamperedFrame, 0u);
    const auto tampered = files.path() / "tampered.magpie-replay";
    {
        std::ofstream out(tampered, std::ios::binary);
        recording.Write(out);
    }
    const RunResult caught = RunMagpie({"--headless", "--replay", tampered.string()});
    EXPECT_EQ(caught.exitCode, 1) << caught.out;
    const std::string expected = "state differs at frame ";
    const auto at = caught.out.find(expected);
    ASSERT_NE(at, std::string::npos) << caught.out;
    const std::uint64_t frame = std::stoull(caught.out.substr(at + expected.size()));
    EXPECT_GE(frame, tamperedFrame);
    EXPECT_LE(frame, tamperedFrame + static_cast<std::uint64_t>(recording.header.hashInterval));
}

}  // namespace
}  // namespace e2e
