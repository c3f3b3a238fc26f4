/*
 * Steps the game frame by frame on virtual time, prints a closing summary and turns the outcome
 * into an exit code. RunHeadless chooses between a replay, one run and a timed series of runs.
 * Both of the latter go through PlayOnce, which boots the game, lets the optional bot think before
 * each step, and records or hashes after it. The timing collector outlives the single runs and
 * gets its level boundaries through callbacks set on the bot. Stored preferences carry over from
 * run to run, so their snapshot has to be taken before the first boot and put back before each
 * later one.
 */
#include "app/HeadlessRunner.h"

#include "app/GameBoot.h"
#include "app/Replay.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/system/Log.h"
#include "game/bot/Bot.h"
#include "game/bot/StateHash.h"
#include "game/persistence/PreferenceHandler.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace app {

// Each option is bound to a field of `o` by reference, so `o` has to live until parsing is over.
// Nothing here sets framesGiven. The caller must fill it in after parsing, because PlayOnce treats
// an autoplay run without it as practically unlimited.
void AddHeadlessOptions(CLI::App& cli, HeadlessOptions& o) {
    cli.add_flag("--headless", o.headless, "Run without a window on a virtual clock");
    cli.add_option("--frames", o.frames, "Frames to run headless")->check(CLI::Range(1, 100000000));
    cli.add_option("--seed", o.seed, "Seed of the game's random source");
    cli.add_option("--scene", o.scene,
                   "Scene to load first: Splash (the default, where the game starts), MainMenu, "
                   "Gameplay, or Sandbox (an engine test scene)");
    cli.add_option("--dt", o.dt, "Seconds of virtual time per headless frame")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_flag("--offline", o.offline, "Behave as if there were no internet connection");
    cli.add_option("--content", o.contentDir,
                   "The content folder itself (the one holding levels/, assets/ and MetaData/); "
                   "default: the content/ folder next to the binary");
    cli.add_flag("--autoplay", o.autoplay,
                 "A bot plays from the splash through the tutorial and levels 1-5 with the "
                 "on-screen controls (headless, or in the window to watch it); one line per "
                 "level, non-zero exit if one was not won");
    // The range leaves out -1, so that default, meaning no single level was chosen, stands only
    // when the option is absent.
    cli.add_option("--autoplay-level", o.autoplayLevel,
                   "With --autoplay: play only this level (0 is the tutorial)")
        ->check(CLI::Range(0, 5));
    cli.add_option("--level-time-limit", o.levelTimeLimit,
                   "With --autoplay: game seconds a level may take (default 600)")
        ->check(CLI::Range(1.0, 100000.0));
    cli.add_option("--record", o.record,
                   "Record the run's input and state hashes into FILE (headless or desktop)");
    cli.add_option(
        "--replay", o.replay,
        "Replay a recording headless; exits non-zero at the first state hash that differs");
    cli.add_option("--state-log", o.stateLog, "Write a 'FRAME HASH' line per state hash into FILE");
    // The lower bound of 1 matters: PlayOnce takes the frame count modulo this value.
    cli.add_option("--hash-every", o.hashEvery, "Frames between state hashes (default 60)")
        ->check(CLI::Range(1, 100000));
    cli.add_flag("--bench-bot", o.benchBot,
                 "Autoplay, timed: per level the game time, the wall time and their ratio (the "
                 "real-time factor), over --bench-runs runs of the same game");
    cli.add_option("--bench-runs", o.benchRuns,
                   "With --bench-bot: runs of the same game (same start and seed); the median "
                   "real-time factor of each level is reported (default 5)")
        ->check(CLI::Range(1, 1000));
}

// Level 3 stores a finished tutorial and level number 3; level 0 stores an unfinished tutorial and
// number 0. RunHeadless calls this before its snapshot, so the snapshot holds the prepared
// progress and not what was stored earlier.
void PrepareAutoplayProgress(int level) {
    game::PreferenceHandler::SetIsTutorialComplete(level > 0);
    game::PreferenceHandler::SetLevelNumber(level);
    engine::PlayerPrefs::Save();
}

// The level callbacks stay unset here; PlayOnce adds them when it is timing. Each report line is
// flushed, so progress shows up while a long run is still going.
game::bot::BotSettings AutoplaySettings(int onlyLevel, double levelTimeLimit) {
    game::bot::BotSettings settings;
    settings.onlyLevel = onlyLevel;
    settings.levelTimeLimit = levelTimeLimit;
    settings.report = [](const std::string& line) { std::cout << line << std::endl; };
    return settings;
}

// The bot's real-time factor: game seconds per wall second, level by level, with the share of
// the wall time the bot's own thinking took and the slowest frame. Only the runner reads the
// wall clock; the game and the bot never do. Each run of the bench plays the same game (same
// start, same seed), so the runs of a level differ only by the machine's noise: the median
// is the figure, the lowest and highest its spread.
class BotBench {
public:
    using Clock = std::chrono::steady_clock;

    // Changes only the labels of the printed lines. The samples stay, since Summary needs those of
    // all runs together.
    void BeginRun(int run, int runs) {
        run_ = run;
        runs_ = runs;
    }
    // Clears the per-level figures, so the thinking time and slowest frame of one level don't leak
    // into the next.
    void Started(int) {
        start_ = Clock::now();
        inLevel_ = true;
        thinking_ = {};
        slowestFrame_ = {};
    }
    // 90 game seconds played in 0.3 wall seconds give a factor of 300. A wall time of zero gives 0
    // instead of a division by zero. The wall time spans everything between the two callbacks,
    // including recording and hashing, so the bot's share is a share of that whole.
    void Ended(int level, double gameSeconds) {
        inLevel_ = false;
        const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
        const double factor = wall > 0.0 ? gameSeconds / wall : 0.0;
        const double botShare =
            wall > 0.0 ? std::chrono::duration<double>(thinking_).count() / wall : 0.0;
        Samples& samples = SamplesOf(level);
        samples.factors.push_back(factor);
        samples.gameSeconds.push_back(gameSeconds);
        std::cout << fmt::format(
                         "bench-bot: run={}/{} level={} game={:.1f}s wall={:.3f}s rtf={:.0f}x "
                         "bot={:.1f}% slowest-frame={:.2f}ms",
                         run_, runs_, level, gameSeconds, wall, factor, botShare * 100.0,
                         std::chrono::duration<double, std::milli>(slowestFrame_).count())
                  << std::endl;
    }
    // Thinking done between levels is dropped, because the share is measured against the wall time
    // of a level alone.
    void Thought(Clock::duration took) {
        if (inLevel_) thinking_ += took;
    }
    void Stepped(Clock::duration took) {
        if (inLevel_) slowestFrame_ = std::max(slowestFrame_, took);
    }
    /// Per level the median real-time factor over the runs and its spread; then the lowest
    /// median against the goal.
    void Summary() const {
        double worst = 0.0;
        for (std::size_t i = 0; i < levels_.size(); ++i) {
            const Samples& s = levels_[i];
            std::vector<double> factors = s.factors;
            // Sorting a copy leaves the stored samples in run order and serves both Median and the
            // lowest and highest values, which are then the first and last elements.
            std::sort(factors.begin(), factors.end());
            const double median = Median(factors);
            // Dereferencing the results is valid because an entry is created only in Ended, which
            // at once adds a value to both of its vectors.
            const auto [fewest, most] =
                std::minmax_element(s.gameSeconds.begin(), s.gameSeconds.end());
            // Runs of one start and seed are the same game; differing game times would mean
            // the runs timed different work.
            const std::string game =
                *fewest == *most ? fmt::format("{:.1f}s", *fewest)
                                 : fmt::format("{:.1f}-{:.1f}s (runs differ)", *fewest, *most);
            std::cout << fmt::format(
                             "bench-bot: level={} runs={} game={} rtf median={:.0f}x "
                             "lowest={:.0f}x highest={:.0f}x",
                             s.level, factors.size(), game, median, factors.front(), factors.back())
                      << std::endl;
            // The first level replaces the initial 0; taking the minimum from the start would
            // leave the result stuck at 0.
            worst = i == 0 ? median : std::min(worst, median);
        }
        if (!levels_.empty()) {
            std::cout << fmt::format("bench-bot: levels={} lowest median rtf={:.0f}x (goal 300x)",
                                     levels_.size(), worst)
                      << std::endl;
        }
    }

private:
    // Both vectors grow together in Ended, so equal indexes belong to the same play of the level.
    struct Samples {
        int level = 0;
        std::vector<double> factors;
        std::vector<double> gameSeconds;
    };
    // Finds the entry of a level or appends one, which keeps levels in the order they first ended.
    // The returned reference is good only until the next new level, as appending may move the
    // elements.
    Samples& SamplesOf(int level) {
        for (Samples& s : levels_) {
            if (s.level == level) return s;
        }
        levels_.push_back(Samples{level, {}, {}});
        return levels_.back();
    }
    // Needs a sorted, non-empty input. 200, 300, 400 gives 300; 200, 300, 350, 400 gives the mean
    // of the middle two, 325.
    static double Median(const std::vector<double>& sorted) {
        const std::size_t n = sorted.size();
        return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    }

    Clock::time_point start_;
    Clock::duration thinking_{};
    Clock::duration slowestFrame_{};
    // True from Started to Ended; it gates what Thought and Stepped add.
    bool inLevel_ = false;
    int run_ = 1;
    int runs_ = 1;
    std::vector<Samples> levels_;
};

namespace {

// One run of the game from its boot to the end of the bot's play (or of the frames), then
// the engine torn down. The summary line goes to stdout; the exit code comes back.
int PlayOnce(const HeadlessOptions& o, BotBench* bench,
             std::vector<engine::RecordedPreference> preferences) {
    // Goes to BootGame inverted, as its headless flag, and unchanged into the recording's
    // description.
    const bool consentDialog = o.autoplay;  // the bot answers the dialog; otherwise "no" at once
    BootGame({o.contentDir, o.offline, o.seed, !consentDialog});
    // Can only be asked after BootGame, which registers the scenes.
    if (!engine::SceneManager::HasScene(o.scene)) {
        std::cerr << "magpie: unknown scene '" << o.scene << "'\n";
        return 2;
    }
    engine::EngineLoop::SetClock(std::make_unique<engine::VirtualClock>());

    std::optional<RunRecorder> recorder;
    std::optional<StateLog> stateLog;
    // A recorder gets the state log path itself, so a separate StateLog is opened only when
    // nothing is being recorded.
    if (!o.record.empty()) {
        recorder.emplace(o.record,
                         DescribeRun(o.seed, o.dt, consentDialog, o.offline, o.scene, o.hashEvery,
                                     std::move(preferences)),
                         o.stateLog);
    } else if (!o.stateLog.empty()) {
        stateLog.emplace(o.stateLog);
    }
    std::unique_ptr<game::bot::Bot> bot;
    if (o.autoplay) {
        game::bot::BotSettings settings = AutoplaySettings(o.autoplayLevel, o.levelTimeLimit);
        // The callbacks hold a plain pointer. That works because the collector belongs to
        // RunHeadless and outlives the bot, which is local to this run.
        if (bench) {
            settings.levelStarted = [bench](int level) { bench->Started(level); };
            settings.levelEnded = [bench](int level, double seconds) {
                bench->Ended(level, seconds);
            };
        }
        bot = std::make_unique<game::bot::Bot>(settings);
    }
    // Has to follow every step, frame 0 included, so that the recorder is told of each frame. With
    // hashEvery at 60, the state log gets lines for frames 60, 120 and so on.
    const auto afterFrame = [&] {
        if (recorder) recorder->AfterFrame();
        if (stateLog && engine::Time::frameCount() % static_cast<std::uint64_t>(o.hashEvery) == 0) {
            stateLog->Add(engine::Time::frameCount(), game::bot::HashGameState());
        }
    };

    engine::SceneManager::LoadScene(o.scene);
    // Frame 0 only performs the load, so the scene's first real frame is frame 1.
    engine::EngineLoop::StepVirtual(0);
    afterFrame();
    // With autoplay and no --frames, the bot being finished is what normally ends the loop; the
    // huge count is just an upper bound.
    const int frames = (o.autoplay && !o.framesGiven) ? 100000000 : o.frames;
    // Starts at 1 because frame 0 has already run: --frames 600 means one step of zero seconds and
    // 599 steps of dt.
    for (int i = 1; i < frames; ++i) {
        // Timing implies a bot, since RunHeadless turns autoplay on for the bench, so `bot` is
        // used here without a test.
        if (bench) {
            const auto before = BotBench::Clock::now();
            bot->Think();
            const auto thought = BotBench::Clock::now();
            // Checked between thinking and stepping, so no further frame runs once the bot is
            // done.
            if (bot->finished()) break;
            engine::EngineLoop::StepVirtual(o.dt);
            // Three clock readings split the frame into thinking and stepping. The work of
            // afterFrame falls in neither, though it still counts in the level's wall time.
            bench->Thought(thought - before);
            bench->Stepped(BotBench::Clock::now() - thought);
            afterFrame();
            continue;
        }
        if (bot) {
            bot->Think();
            if (bot->finished()) break;
        }
        engine::EngineLoop::StepVirtual(o.dt);
        afterFrame();
    }

    // Put together before ShutdownGame, because the time and the active scene are read from the
    // running engine.
    const std::string summary =
        fmt::format("frames={} time={:.3f} scene={} objects={} seed={}", engine::Time::frameCount(),
                    engine::Time::timeAsDouble(), engine::SceneManager::GetActiveScene().name(),
                    engine::SceneManager::GetActiveScene().objectCount(), o.seed);
    int exitCode = 0;
    if (bot && !bot->succeeded()) exitCode = 1;
    // A separate test, so the recording is finished even when the bot has failed; either failure
    // makes the exit code 1.
    if (recorder && !recorder->Finish()) exitCode = 1;
    ShutdownGame();
    std::cout << summary << std::endl;
    return exitCode;
}

}  // namespace

// A replay takes precedence over autoplay and the bench, and returns before any stored progress is
// changed.
int RunHeadless(const HeadlessOptions& options) {
    HeadlessOptions o = options;
    if (o.benchBot) o.autoplay = true;
    if (!o.replay.empty()) return RunReplay(o);
    if (o.autoplay && o.autoplayLevel >= 0) PrepareAutoplayProgress(o.autoplayLevel);
    const auto preferences = SnapshotPreferences();
    if (!o.benchBot) return PlayOnce(o, nullptr, preferences);

    // Every run starts from what the first one found: the stored progress a won level moves on
    // is put back, so each run plays the same levels with the same coins.
    BotBench bench;
    int exitCode = 0;
    for (int run = 1; run <= o.benchRuns; ++run) {
        // Must come after the previous run's ShutdownGame, which saves preferences, and before the
        // next boot. The first run needs no restore, as the store still matches the snapshot.
        if (run > 1) RestorePreferences(preferences);
        bench.BeginRun(run, o.benchRuns);
        // Keeps the worst code, so runs returning 0, 1, 0 end in 1 and a later success can't hide
        // a failure.
        exitCode = std::max(exitCode, PlayOnce(o, &bench, preferences));
    }
    bench.Summary();
    return exitCode;
}

}  // namespace app
