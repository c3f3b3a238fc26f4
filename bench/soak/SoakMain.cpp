// The soak benchmark: the Gameplay scene on the largest level, run headless for an hour of
// game time (--seconds), with the resident set sampled every minute of game time. The level
// is replayed from the start every five minutes, as a player retrying would. Goal: flat memory,
// every sample after the first minute within 5% of the first one taken after it.
//
// usage: magpie_soak [--seconds S] [--level N]
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/objects/EngineLoop.h"
#include "engine/system/Log.h"
#include "engine/system/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/objects/SceneManager.h"
#include "game/GameSetup.h"
#include "game/core/GameEnums.h"
#include "game/flow/GameManager.h"

namespace {

constexpr double kFrame = 0.02;
constexpr double kSampleEvery = 60.0;
constexpr double kReplayEvery = 300.0;
constexpr double kAllowedGrowth = 0.05;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// What the program holds from the allocator (in use, mapped blocks included), beside what the
// system counts as resident: the two tell growth of live data from the allocator's own.
double HeapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void StartLevel() {
    engine::SceneManager::LoadScene("Gameplay");
    for (int i = 0; i < 10; ++i) engine::EngineLoop::StepVirtual(kFrame);
    game::GameManager::InvokeChangeGameState(game::GameState::Gameplay);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3600;
    int level = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seconds") {
            seconds = std::atof(argv[i + 1]);
        } else if (flag == "--level") {
            level = std::atoi(argv[i + 1]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--level N]\n", argv[0]);
            return 2;
        }
    }
    engine::Log::SetConsoleEnabled(false);
    std::string dir = (std::filesystem::temp_directory_path() / "magpie-soak-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return 2;
    engine::Paths::SetDataDirOverride(dir);
    engine::PlayerPrefs::Open(std::filesystem::path(dir) / "prefs.db");
    engine::PlayerPrefs::SetInt("Tutorial", 1);
    engine::PlayerPrefs::SetInt("LevelNo", level);
    engine::EngineLoop::Shutdown();
    game::RegisterGame();

    const auto began = std::chrono::steady_clock::now();
    std::vector<double> samples;
    StartLevel();
    const long frames = static_cast<long>(seconds / kFrame);
    const long sampleFrames = static_cast<long>(kSampleEvery / kFrame);
    const long replayFrames = static_cast<long>(kReplayEvery / kFrame);
    std::printf("soak: level %d, %.0f s of game time\n", level, seconds);
    for (long f = 1; f <= frames; ++f) {
        engine::EngineLoop::StepVirtual(kFrame);
        if (f % replayFrames == 0) StartLevel();
        if (f % sampleFrames == 0) {
            samples.push_back(ResidentMegabytes());
            std::printf("soak: t=%5.0f s rss=%.1f MB heap in use=%.1f MB\n",
                        static_cast<double>(f) * kFrame, samples.back(), HeapInUseMegabytes());
            std::fflush(stdout);
        }
    }
    engine::EngineLoop::Shutdown();
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (samples.size() < 2) {
        std::printf("soak: too short to judge (%.1f s of wall time)\n", wall);
        return 0;
    }
    // The first minute warms caches and pools; the rest must stay within 5% of where it began.
    const double base = samples[1];
    const double high = *std::max_element(samples.begin() + 1, samples.end());
    const double growth = (high - base) / base;
    const bool flat = growth <= kAllowedGrowth;
    std::printf("soak: rss after the first minute %.1f MB, highest %.1f MB (%+.1f%%): %s "
                "(%.1f s of wall time)\n",
                base, high, growth * 100.0, flat ? "flat" : "GROWING", wall);
    return flat ? 0 : 1;
}
