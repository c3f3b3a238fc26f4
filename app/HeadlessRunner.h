// The headless runner: the game loop on a virtual clock, no window, for tests, the autoplay
// bot, recordings, replays and benchmarks.
#pragma once

#include <cstdint>
#include <string>

#include "game/bot/Bot.h"

namespace CLI {
class App;
}

namespace app {

struct HeadlessOptions {
    bool headless = false;
    int frames = 600;
    /// --frames was given (autoplay otherwise runs until the bot is done).
    bool framesGiven = false;
    std::uint64_t seed = 1;
    /// Where the desktop starts too; the engine's test scene is "Sandbox".
    std::string scene = "Splash";
    double dt = 1.0 / 60.0;
    bool offline = false;
    std::string contentDir;

    /// The bot plays the game through its on-screen controls.
    bool autoplay = false;
    /// With autoplay: play only this level (0 the tutorial), from stored progress set to it.
    int autoplayLevel = -1;
    /// With autoplay: game seconds a level may take before the run counts as lost.
    double levelTimeLimit = 600.0;
    /// Write the run's input and state hashes here (desktop too).
    std::string record;
    /// Replay this recording headless and compare its state hashes.
    std::string replay;
    /// "FRAME HASH" lines of the state hashes, in every mode that takes them.
    std::string stateLog;
    /// Frames between state hashes.
    int hashEvery = 60;
    /// Autoplay timed: each level's game time against the wall time it took to run.
    bool benchBot = false;
    /// With benchBot: plays of the same game, each from the same stored start.
    int benchRuns = 5;
};

void AddHeadlessOptions(CLI::App& cli, HeadlessOptions& options);

/// Autoplay of one level (0 the tutorial) starts from stored progress that leads straight to
/// it; saved at once, before the game boots and reads it.
void PrepareAutoplayProgress(int level);

/// The bot of `--autoplay` in either front end: one line per level on stdout.
game::bot::BotSettings AutoplaySettings(int onlyLevel, double levelTimeLimit);

/// Runs the loop and prints a summary line starting with "frames=N". Returns the exit code.
int RunHeadless(const HeadlessOptions& options);

}  // namespace app
