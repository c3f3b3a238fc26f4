// The kill test: a child process saves the preferences store over and over and is SIGKILLed
// at a random moment; after every kill the store must open cleanly, pass PRAGMA
// integrity_check and hold exactly the values of one completed Save (the last one the child
// reported, or the one it was writing). `make test` runs 100 kills, `make crash-test` 10,000.
//
// usage: magpie_kill_test [--kills N] [--seed S] [--dir FOLDER]
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/system/Log.h"
#include "engine/prefs/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferencesStore;

// What one Save of value `n` holds. Odd saves carry one key more, so a Save applied in part
// (a deletion without its inserts, or the reverse) shows.
void WriteSession(PreferencesStore& store, int n) {
    store.SetInt("counter", n);
    store.SetFloat("counterFloat", static_cast<float>(n) * 0.5f);
    store.SetString("counterText", "save " + std::to_string(n));
    if (n % 2 != 0) {
        store.SetInt("odd", n);
    } else {
        store.DeleteKey("odd");
    }
}

// Empty when `store` holds exactly one whole Save of some n; otherwise what is wrong.
std::string CheckSession(const PreferencesStore& store, int& n) {
    n = store.GetInt("counter", -1);
    if (n < 0) return store.Keys().empty() ? "" : "keys without a counter";
    if (store.GetFloat("counterFloat", -1) != static_cast<float>(n) * 0.5f) return "float differs";
    if (store.GetString("counterText") != "save " + std::to_string(n)) return "text differs";
    if ((n % 2 != 0) != store.HasKey("odd")) return "odd key out of step";
    if (n % 2 != 0 && store.GetInt("odd") != n) return "odd key differs";
    const std::size_t expected = n % 2 != 0 ? 4 : 3;
    if (store.Keys().size() != expected) return "unexpected keys";
    return "";
}

[[noreturn]] void SaveForever(const fs::path& file, int report) {
    PreferencesStore store;
    if (!store.Open(file)) _exit(3);
    for (int n = store.GetInt("counter", -1) + 1;; ++n) {
        WriteSession(store, n);
        if (!store.Save()) _exit(4);
        if (write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(5);
    }
}

struct Totals {
    long kills = 0;
    long lost = 0;
    long corrupt = 0;
    long halfApplied = 0;
    long failedOpens = 0;
};

}  // namespace

int main(int argc, char** argv) {
    long kills = 100;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    fs::path dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--kills") {
            kills = std::strtol(argv[i + 1], nullptr, 10);
        } else if (flag == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (flag == "--dir") {
            dir = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--kills N] [--seed S] [--dir FOLDER]\n", argv[0]);
            return 2;
        }
    }
    bool ownDir = false;
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "magpie-kill-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 2;
        }
        dir = pattern;
        ownDir = true;
    }
    engine::Log::SetConsoleEnabled(false);
    std::printf("kill test: %ld kills, seed %u, in %s\n", kills, seed, dir.c_str());
    std::mt19937 random(seed);
    const fs::path file = dir / "prefs.db";
    Totals totals;
    int acknowledged = -1;  // the highest value a child reported saved
    const auto began = std::chrono::steady_clock::now();

    for (long k = 0; k < kills; ++k) {
        // Now and then the store starts over, so kills also land while a new file is set up.
        if (k % 50 == 0) {
            std::error_code ignored;
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix, ignored);
            acknowledged = -1;
        }
        int ends[2];
        if (pipe(ends) != 0) {
            std::perror("pipe");
            return 2;
        }
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        if (child == 0) {
            close(ends[0]);
            SaveForever(file, ends[1]);
        }
        close(ends[1]);
        int value = 0;
        // Most kills wait for the child's first Save; every fifth may catch it opening.
        if (k % 5 != 0 && read(ends[0], &value, sizeof value) == sizeof value) {
            acknowledged = value;
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 6000)(random));
        kill(child, SIGKILL);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ssize_t got = 0;
        while ((got = read(ends[0], &value, sizeof value)) == sizeof value ||
               (got < 0 && errno == EINTR)) {
            if (got > 0) acknowledged = value;
        }
        close(ends[0]);
        ++totals.kills;
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "kill %ld: the child exited by itself with %d\n", k,
                         WEXITSTATUS(status));
            ++totals.failedOpens;
            continue;
        }

        if (fs::exists(file) && !PreferencesStore::IntegrityCheck(file)) {
            std::fprintf(stderr, "kill %ld: integrity check failed\n", k);
            ++totals.corrupt;
        }
        engine::LogCapture log;
        PreferencesStore store;
        if (!store.Open(file) || !log.Lines().empty()) {
            std::fprintf(stderr, "kill %ld: the store did not open cleanly%s%s\n", k,
                         log.Lines().empty() ? "" : ": ",
                         log.Lines().empty() ? "" : log.Lines().front().text.c_str());
            ++totals.corrupt;
            continue;
        }
        int stored = -1;
        if (const std::string wrong = CheckSession(store, stored); !wrong.empty()) {
            std::fprintf(stderr, "kill %ld: not one whole Save: %s\n", k, wrong.c_str());
            ++totals.halfApplied;
        }
        if (stored < acknowledged || stored > acknowledged + 1) {
            std::fprintf(stderr, "kill %ld: holds save %d, but save %d was completed\n", k, stored,
                         acknowledged);
            ++totals.lost;
        }
        acknowledged = stored;
    }
    if (ownDir) {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf(
        "kill test: kills=%ld lost=%ld corrupt=%ld half-applied=%ld failed-children=%ld "
        "(%.1f s)\n",
        totals.kills, totals.lost, totals.corrupt, totals.halfApplied, totals.failedOpens, seconds);
    const bool clean = totals.lost == 0 && totals.corrupt == 0 && totals.halfApplied == 0 &&
                       totals.failedOpens == 0;
    return clean ? 0 : 1;
}
