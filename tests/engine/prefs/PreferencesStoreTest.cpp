// Stored preferences: typed values, persistence through Save only, damaged files kept aside,
// crash safety, the user folders they live in, and the PlayerPrefs facade.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "engine/system/Log.h"
#include "engine/system/Paths.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/objects/EngineLoop.h"
#include "engine/prefs/PreferencesStore.h"

namespace fs = std::filesystem;
using engine::EngineLoop;
using engine::LogCapture;
using engine::LogLevel;
using engine::Paths;
using engine::PlayerPrefs;
using engine::PreferencesStore;
using engine::PreferenceType;

namespace {

// A fresh folder per test, removed afterwards.
using TempDir = engine::test::TempDir;

// Reads in binary mode so that NUL and newline bytes compare exactly. A file that cannot be opened
// yields an empty string rather than an error, so a comparison with known content then fails.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes when the function returns, so the bytes are in the
// file before the caller opens it again.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no specified order, so the names are sorted to make them
    // comparable with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Finds the main file that damage recovery moved aside. The SQLite companions share its prefix, as
// in "prefs.db.corrupt-1-wal" next to "prefs.db.corrupt-1", and are skipped, since directory order
// could otherwise return one of them first.
std::optional<fs::path> FindCorruptCopy(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// Keeps only the permission bits, dropping the file type. A failed stat gives 0, which matches
// none of the modes the tests expect (0700 and 0755).
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

class PreferencesStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    // Initialised from dir, so it must stay declared after it: members are built in declaration
    // order.
    fs::path file = dir.path() / "prefs.db";
};

// Runs the same expectations twice, first against the values in memory and then against those
// loaded from the file, so both paths must follow the same type rules.
TEST_F(PreferencesStoreTest, ValuesKeepTheirTypePerKeyInMemoryAndAfterReopening) {
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "after reopening" : "in memory");
        PreferencesStore store;
        ASSERT_TRUE(store.Open(file));
        store.DeleteAll();
        store.SetInt("LevelNo", 7);
        store.SetFloat("soundVolume", 0.25f);
        store.SetString("deviceid", "abc");
        store.SetFloat("changed", 1.5f);
        store.SetInt("changed", 3);  // a later write of another type replaces the key's type
        if (reopen) {
            ASSERT_TRUE(store.Save());
            store.DeleteAll();  // proves the values below come from disk, not memory
            // Opening a store that is already open must load the file again and drop the unsaved
            // DeleteAll, or the checks below would find nothing.
            ASSERT_TRUE(store.Open(file));
        }

        EXPECT_EQ(store.GetInt("LevelNo", -1), 7);
        // The getters do not convert between types: asking for an Int key as a float or a string
        // returns the caller's default, as if the key were missing. The defaults differ from the
        // stored values so that a conversion would show.
        EXPECT_EQ(store.GetFloat("LevelNo", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("LevelNo", "dflt"), "dflt");
        EXPECT_EQ(store.GetFloat("soundVolume", -1.0f), 0.25f);
        EXPECT_EQ(store.GetInt("soundVolume", -1), -1);
        EXPECT_EQ(store.GetString("deviceid", "dflt"), "abc");
        EXPECT_EQ(store.GetInt("deviceid", 10), 10);
        EXPECT_EQ(store.GetInt("changed", -1), 3);
        // The earlier 1.5 must be gone and not linger beside the Int 3, so a float read falls back
        // to the default.
        EXPECT_EQ(store.GetFloat("changed", -1.0f), -1.0f);
        EXPECT_EQ(store.GetInt("missing", 10), 10);
        EXPECT_FALSE(store.HasKey("missing"));
        EXPECT_TRUE(store.HasKey("soundVolume"));

        const auto keys = store.Keys();
        // An ASSERT, because the loop below indexes expected by the size of keys. "changed" was
        // written twice under two types but counts once, which gives four.
        ASSERT_EQ(keys.size(), 4u);
        // Keys come back sorted by byte value, not alphabetically: 'L' (0x4C) sorts before 'c'
        // (0x63), so "LevelNo" is first.
        const std::vector<std::pair<std::string, PreferenceType>> expected = {
            {"LevelNo", PreferenceType::Int},
            {"changed", PreferenceType::Int},
            {"deviceid", PreferenceType::String},
            {"soundVolume", PreferenceType::Float}};
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].name, expected[i].first);
            EXPECT_EQ(keys[i].type, expected[i].second);
        }
    }
}

TEST_F(PreferencesStoreTest, ExactValuesAndHostileKeysRoundTripThroughTheFile) {
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    // The quote in this key would end a string literal if the key were pasted into an SQL
    // statement. It must come back as plain data.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    // The explicit length of 6 counts a, NUL, b, newline and the two last bytes. Without it the
    // constructor would stop at the NUL and the string would be just "a".
    const std::string binary("a\0b\n\xc3\xa9", 6);
    {
        PreferencesStore store;
        ASSERT_TRUE(store.Open(file));
        for (size_t i = 0; i < std::size(floats); ++i) {
            store.SetFloat("f" + std::to_string(i), floats[i]);
        }
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetString(hostileKey, "'\"");
        store.SetString(binary, binary);
        ASSERT_TRUE(store.Save());
    }
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float value = store.GetFloat("f" + std::to_string(i), 99.0f);
        // Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign. The
        // default 99.0f is none of the stored values, so a missing key fails here too.
        EXPECT_EQ(std::memcmp(&value, &floats[i], sizeof value), 0) << "float " << floats[i];
    }
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetString(hostileKey), "'\"");
    EXPECT_EQ(store.GetString(binary), binary);
    // Six floats plus min, max, the quoted key and the binary key make ten. A key cut short at its
    // NUL would still count, so the lookup above checks its exact name.
    EXPECT_EQ(store.Keys().size(), std::size(floats) + 4);
}

TEST_F(PreferencesStoreTest, OnlySavedChangesReachTheFile) {
    {
        PreferencesStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("kept", 1);
        store.SetInt("deleted", 2);
        store.SetInt("changed", 3);
        ASSERT_TRUE(store.Save());
        // The second Save must take a row out of the file and overwrite another, not merely add
        // new ones.
        store.DeleteKey("deleted");
        store.SetInt("changed", 4);
        ASSERT_TRUE(store.Save());
        // The three kinds of unsaved change follow: a new key, a new value and a deletion. None of
        // them may show after reopening.
        store.SetInt("unsaved", 5);
        store.SetInt("changed", 6);
        store.DeleteKey("kept");
    }  // destroyed without Save, as a crash or kill would
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("deleted"));
    // The key went 3 (saved), 4 (saved), 6 (not saved), so the file must hold 4.
    EXPECT_EQ(store.GetInt("changed"), 4);
    EXPECT_FALSE(store.HasKey("unsaved"));

    // An empty store has to be written like any other state. If Save skipped it, the old keys
    // would return on the next Open.
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PreferencesStoreTest, NanIsRefusedSoLaterSavesStillWork) {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(file));
    LogCapture log;
    store.SetFloat("volume", 0.5f);
    // A refused NaN leaves the key as it was: "volume" keeps 0.5 and "fresh" is not created. Each
    // refusal logs one warning, hence the count of 2.
    store.SetFloat("volume", std::nanf(""));
    store.SetFloat("fresh", std::nanf(""));
    EXPECT_EQ(log.Count(LogLevel::Warning, "NaN"), 2);
    EXPECT_FALSE(store.HasKey("fresh"));
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

// One way to spoil a store file. The damage functions are plain function pointers, so the lambdas
// in the table must not capture anything.
struct DamageCase {
    const char* name;
    // Turns a sound store's bytes into the damaged file.
    std::string (*damage)(std::string bytes);
    // Also puts a "-wal" file beside the database, to check that it is moved aside together with
    // the main file.
    bool withWal;
};

// The cases go from least to most plausible: no SQLite header at all, a correct header with
// nonsense after it, and a well-formed database with the wrong table. The header is built with
// length 16 because its closing NUL belongs to it and would otherwise be dropped.
const DamageCase kDamageCases[] = {
    {"garbage bytes", [](std::string) { return std::string(3000, '\x5a') + "not sqlite"; }, true},
    {"database header over garbage",
     [](std::string) { return std::string("SQLite format 3\0", 16) + std::string(8000, '\x7f'); },
     false},
    {"a database of another schema",
     [](std::string bytes) {
         // SQLite keeps the CREATE TABLE text inside the file. Changing one letter turns the
         // column "key" into "kez" without altering any length, so the file stays a readable
         // database and only its schema is wrong.
         const size_t at = bytes.find("key TEXT PRIMARY KEY");
         if (at != std::string::npos) bytes[at + 2] = 'z';
         return bytes;
     },
     false},
};

TEST_F(PreferencesStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const DamageCase& damage : kDamageCases) {
        SCOPED_TRACE(damage.name);
        // Each case gets its own folder, so FindCorruptCopy cannot pick up the copy left by an
        // earlier case.
        TempDir caseDir;
        const fs::path path = caseDir.path() / "prefs.db";
        {
            // This store lives in an inner scope so that it is destroyed before its file is read
            // and overwritten below.
            PreferencesStore store;
            ASSERT_TRUE(store.Open(path));
            store.SetInt("LevelNo", 3);
            ASSERT_TRUE(store.Save());
        }
        const std::string damaged = damage.damage(ReadBytes(path));
        // Guards the test itself: if the schema text were not found, the bytes would be unchanged
        // and the case would prove nothing.
        ASSERT_NE(damaged, ReadBytes(path));
        WriteBytes(path, damaged);
        if (damage.withWal) WriteBytes(path.string() + "-wal", "stale wal");

        LogCapture log;
        PreferencesStore store;
        // Damage does not make Open fail. It returns true with an empty store that can still save,
        // unlike the unusable path in the next test.
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());

        const auto moved = FindCorruptCopy(caseDir.path());
        ASSERT_TRUE(moved.has_value());
        EXPECT_EQ(ReadBytes(*moved), damaged);
        if (damage.withWal) {
            EXPECT_EQ(ReadBytes(moved->string() + "-wal"), "stale wal");
        }
        // Exactly one message for the whole recovery, and an ASSERT because the first line is read
        // next.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        // The closing quote matters: the moved file's path begins with the same text, so the bare
        // path would be found even if the message named only the copy.
        EXPECT_NE(log.Lines()[0].text.find(path.string() + "\""), std::string::npos);
        EXPECT_NE(log.Lines()[0].text.find(moved->string()), std::string::npos);

        store.SetInt("LevelNo", 4);
        ASSERT_TRUE(store.Save());
        // The store is closed first so that IntegrityCheck looks at a file this test no longer
        // holds open.
        store.Close();
        EXPECT_TRUE(PreferencesStore::IntegrityCheck(path));
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(store.GetInt("LevelNo"), 4);
        // Saving to the new file and reopening it must not touch the copy that was set aside.
        EXPECT_EQ(ReadBytes(*moved), damaged);
    }
}

TEST_F(PreferencesStoreTest, UnusablePathKeepsValuesInMemoryAndMovesNothing) {
    fs::create_directory(file);  // a folder where the file should be
    const fs::path missingParent = dir.path() / "missing" / "prefs.db";
    // Covers two causes, a folder in the file's place and a parent that does not exist. Both give
    // one error naming the path, values that work in memory and a Save that returns false.
    for (const fs::path& path : {file, missingParent}) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        PreferencesStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error, path.string()), 1);
        store.SetInt("LevelNo", 2);
        EXPECT_EQ(store.GetInt("LevelNo"), 2);
        EXPECT_FALSE(store.Save());
    }
    // The folder called "prefs.db" is still the sole entry, so nothing was renamed and the missing
    // parent was not created.
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.db"});
}

// Children save an increasing counter (in three keys, one Save each) and are SIGKILLed at random
// moments; after every kill the file must be sound and hold one whole completed Save.
TEST_F(PreferencesStoreTest, KillDuringSaveLeavesTheLastCompletedSave) {
    // The fixed seed repeats the same sequence of delays. Where each kill lands still depends on
    // scheduling.
    std::mt19937 random(20240611);
    int acknowledged = -1;  // the highest value whose Save returned in a child
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child continues from the stored counter and sends a number down the pipe only after
        // its Save returned, so a number received is proof of a completed Save. It leaves by _exit
        // or by the kill, so it does not run the destructors it inherited, such as the one that
        // removes the shared folder.
        if (child == 0) {
            close(pipeEnds[0]);
            PreferencesStore store;
            if (!store.Open(file)) _exit(3);
            for (int next = store.GetInt("counter", -1) + 1;; ++next) {
                store.SetInt("counter", next);
                store.SetFloat("counterFloat", static_cast<float>(next));
                store.SetString("counterText", std::to_string(next));
                if (!store.Save()) _exit(4);
                if (write(pipeEnds[1], &next, sizeof next) != sizeof next) _exit(5);
            }
        }
        // The parent must drop its own write end, or the draining loop below would wait forever
        // for an end of file.
        close(pipeEnds[1]);
        int value = 0;
        // Most rounds let the child reach its saving loop; some kill it while it opens the file.
        if (round % 4 != 0) {
            // Blocks until the child's first Save is reported, so the delay that follows falls
            // within the saving loop. Rounds 0, 4, 8, 12 and 16 skip this.
            if (read(pipeEnds[0], &value, sizeof value) == sizeof value) acknowledged = value;
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped it can no longer write, so the pipe has an end and the file is
        // no longer changing.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ssize_t got;
        // Numbers sent before the kill are still in the pipe, and the last one read is the
        // highest. An interrupted read is retried without touching acknowledged.
        while ((got = read(pipeEnds[0], &value, sizeof value)) == sizeof value ||
               (got < 0 && errno == EINTR)) {
            if (got > 0) acknowledged = value;
        }
        close(pipeEnds[0]);
        // Fails if the child left by itself, and then shows which step broke: 3 for Open, 4 for
        // Save, 5 for the pipe.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

        // A child killed very early may not have created the file yet, so a missing file is
        // accepted but an unsound one is not.
        ASSERT_TRUE(PreferencesStore::IntegrityCheck(file) || !fs::exists(file));
        LogCapture log;
        PreferencesStore store;
        ASSERT_TRUE(store.Open(file));
        // The message is evaluated only when the check fails, which is when a first line exists.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        const int stored = store.GetInt("counter", -1);
        ASSERT_GE(stored, acknowledged);
        // The kill can land after Save finished but before the number was sent. With 41
        // acknowledged, the file may hold 41 or 42, but not 40 (a lost Save) or 43.
        ASSERT_LE(stored, acknowledged + 1);
        // A stored value of -1 means no Save has completed yet, so the other two keys do not
        // exist. Otherwise all three must agree, which shows that a Save is written as a whole.
        if (stored >= 0) {
            EXPECT_EQ(store.GetFloat("counterFloat"), static_cast<float>(stored));
            EXPECT_EQ(store.GetString("counterText"), std::to_string(stored));
        }
        // The next child starts after the stored value, not the acknowledged one. Keeping 41 when
        // 42 is stored would make a valid 43 fail the upper bound in the next round.
        acknowledged = stored;
    }
    EXPECT_GT(acknowledged, 0);
    EXPECT_FALSE(FindCorruptCopy(dir.path()).has_value());
}

// Two processes open one new store at the same moment, many times over: each must get a
// working store (neither falls back to memory) and each one's Save must succeed.
TEST_F(PreferencesStoreTest, ProcessesOpeningOneNewStoreTogetherBothKeepTheirSession) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        // A new name per attempt, so that creating the file is part of the race too.
        const fs::path fresh = dir.path() / ("race" + std::to_string(attempt) + ".db");
        // The pipe is a starting gate: both children block reading one byte until the parent
        // writes two.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = fork();
            ASSERT_GE(children[c], 0);
            if (children[c] == 0) {
                close(go[1]);
                char start = 0;
                if (read(go[0], &start, 1) != 1) _exit(5);
                LogCapture log;
                PreferencesStore store;
                // The exit code tells the parent which step failed, since expectations recorded in
                // a child do not reach the parent's results. Success also requires that nothing
                // was logged.
                if (!store.Open(fresh) || !store.IsPersistent()) _exit(2);
                store.SetInt("child" + std::to_string(c), c + 1);
                if (!store.Save()) _exit(3);
                _exit(log.Lines().empty() ? 0 : 4);
            }
        }
        close(go[0]);
        const char start[2] = {1, 1};
        ASSERT_EQ(write(go[1], start, 2), 2);  // both children start together
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // Each Save writes its whole session, so the file holds the later one (which has the
        // other's key too when it opened after that one saved).
        PreferencesStore store;
        ASSERT_TRUE(store.Open(fresh));
        EXPECT_TRUE(store.HasKey("child0") || store.HasKey("child1"));
        // The default equals the expected value, so a key the later Save did not include passes,
        // while a wrong stored value fails.
        EXPECT_EQ(store.GetInt("child0", 1), 1);
        EXPECT_EQ(store.GetInt("child1", 2), 2);
    }
}

// A store the user cannot write still shows their progress, says once that changes will not
// be saved, and leaves the file as it was. (Run as an unprivileged user in a child, since the
// superuser writes read-only files.)
TEST_F(PreferencesStoreTest, ReadOnlyStoreIsReadAndWarnsThatChangesWillNotBeSaved) {
    {
        PreferencesStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("LevelNo", 7);
        store.SetString("Name", "Magpie");
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadBytes(file);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // The folder is opened to everyone so that the other user can reach the file. What blocks
    // writing is then the file's own mode.
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because after setuid has given up root the process may no
        // longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        LogCapture log;
        PreferencesStore store;
        // Open succeeds because the values can be read, while IsPersistent is false because they
        // cannot be written. Callers need both answers to tell this state from an unusable path.
        if (!store.Open(file)) _exit(2);
        if (store.GetInt("LevelNo") != 7 || store.GetString("Name") != "Magpie") _exit(3);
        if (store.IsPersistent()) _exit(4);
        if (log.Count(LogLevel::Warning, "changes will not be saved") != 1) _exit(5);
        if (log.Count(LogLevel::Error, "") != 0) _exit(6);
        store.SetInt("LevelNo", 8);
        if (store.Save()) _exit(7);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The modes are put back ahead of the checks below, since a failing ASSERT leaves the test at
    // once.
    chmod(dir.path().c_str(), 0700);
    chmod(file.c_str(), 0600);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_FALSE(FindCorruptCopy(dir.path()).has_value());
}

// Saves and restores the variables that choose the user folders, and clears the override.
class PathsTest : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {
        "HOME",           "MAGPIE_DATA_DIR", "XDG_DATA_HOME",
        "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    // Clears the listed variables and points HOME into the test folder, so the folders found do
    // not depend on the real user's settings. The value is copied before unsetenv, which may
    // invalidate the pointer from getenv.
    PathsTest() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("HOME", (dir.path() / "home").c_str(), 1);
        fs::create_directory(dir.path() / "home");
    }
    // A variable that was unset is removed again rather than set to an empty string, which is why
    // saved holds optionals. The folder itself is removed after this body has run.
    ~PathsTest() override {
        Paths::SetDataDirOverride({});
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved[i]) {
                setenv(kVariables[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
    }
    // The argument must be relative: joining an absolute path would replace the test folder
    // instead of extending it.
    fs::path In(const std::string& relative) const { return dir.path() / relative; }

    TempDir dir;
    // Entry i belongs to kVariables[i], so the constructor and destructor must walk the list in
    // the same order.
    std::vector<std::optional<std::string>> saved;
};

TEST_F(PathsTest, FoldersFollowOverrideThenEnvironmentThenXdgThenHome) {
    struct Case {
        const char* name;
        const char* overrideDir;  // relative to the test folder; nullptr for none
        const char* magpieDataDir;
        const char* xdgData;
        const char* xdgState;
        const char* expectedData;
        const char* expectedState;
        const char* firstCreated;  // the highest folder the call had to create
    };
    // The first rows set lower-ranked sources as well, so only the order of precedence decides the
    // result. The override and MAGPIE_DATA_DIR give one folder for both data and state, while the
    // XDG and home rows separate them and add "magpie".
    const Case cases[] = {
        {"override wins", "flag/data", "env", "xdg-data", "xdg-state", "flag/data", "flag/data",
         "flag"},
        {"environment", nullptr, "env/data", "xdg-data", "xdg-state", "env/data", "env/data",
         "env"},
        {"xdg", nullptr, nullptr, "xdg-data", "xdg-state", "xdg-data/magpie", "xdg-state/magpie",
         "xdg-data"},
        {"home", nullptr, nullptr, nullptr, nullptr, "home/.local/share/magpie",
         "home/.local/state/magpie", "home/.local"},
        {"relative xdg ignored", nullptr, nullptr, "relative", "relative",
         "home/.local/share/magpie", "home/.local/state/magpie", "home/.local"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        fs::create_directory(caseDir.path() / "home");
        auto in = [&](const char* relative) { return caseDir.path() / relative; };
        setenv("HOME", in("home").c_str(), 1);
        // An empty path clears the override left by the previous case.
        Paths::SetDataDirOverride(c.overrideDir ? in(c.overrideDir) : fs::path());
        auto setOrUnset = [&](const char* name, const char* relative) {
            if (!relative) {
                unsetenv(name);
            } else if (std::string(relative) == "relative") {
                // Passed on as it is, since prefixing the test folder would make it absolute. The
                // XDG rules say that relative values are to be ignored.
                setenv(name, relative, 1);
            } else {
                setenv(name, in(relative).c_str(), 1);
            }
        };
        setOrUnset("MAGPIE_DATA_DIR", c.magpieDataDir);
        setOrUnset("XDG_DATA_HOME", c.xdgData);
        setOrUnset("XDG_STATE_HOME", c.xdgState);

        EXPECT_EQ(Paths::DataDir(), in(c.expectedData));
        EXPECT_EQ(Paths::StateDir(), in(c.expectedState));
        // Checks the deepest folders and the highest one created, because parents made along the
        // way must be private as well and not just the last folder.
        for (const char* created : {c.expectedData, c.expectedState, c.firstCreated}) {
            EXPECT_TRUE(fs::is_directory(in(created))) << created;
            EXPECT_EQ(ModeOf(in(created)), 0700u) << created;
        }
    }
}

TEST_F(PathsTest, ExistingFolderKeepsItsPermissionsAndBlockedFolderThrowsWithPathAndReason) {
    fs::create_directory(In("shared"));
    // The mode is set by a separate chmod because the one given at creation is narrowed by the
    // umask.
    chmod(In("shared").c_str(), 0755);
    Paths::SetDataDirOverride(In("shared"));
    EXPECT_EQ(Paths::DataDir(), In("shared"));
    EXPECT_EQ(ModeOf(In("shared")), 0755u);

    WriteBytes(In("file"), "x");
    // A regular file stands where a parent folder is needed, so creating the folder fails with
    // ENOTDIR. The error must name that path and carry the system's text for the reason.
    Paths::SetDataDirOverride(In("file") / "magpie");
    try {
        Paths::DataDir();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(In("file").string()), std::string::npos);
        EXPECT_NE(std::string(error.what()).find(std::strerror(ENOTDIR)), std::string::npos)
            << error.what();
    }
}

TEST_F(PathsTest, PicturesComeFromUserDirsWhenTheyExist) {
    setenv("XDG_DATA_HOME", In("data").c_str(), 1);
    fs::create_directories(In("home/.config"));
    WriteBytes(In("home/.config/user-dirs.dirs"),
               "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/My Pictures\"\n");
    EXPECT_EQ(Paths::PicturesDir(), In("data/magpie"));  // not created for the user
    EXPECT_FALSE(fs::exists(In("home/My Pictures")));

    fs::create_directory(In("home/My Pictures"));
    // The same call now gives the other answer, so the result has to be worked out afresh and not
    // remembered from the first call.
    EXPECT_EQ(Paths::PicturesDir(), In("home/My Pictures"));

    Paths::SetDataDirOverride(In("run"));
    // The override wins even though the user's pictures folder now exists.
    EXPECT_EQ(Paths::PicturesDir(), In("run"));
}

// PlayerPrefs is static and outlives a test, so it is closed on both sides. The base constructor
// runs first and the base destructor last, so both calls happen while the environment points into
// the test folder, which matters because Close saves.
class PlayerPrefsTest : public PathsTest {
protected:
    PlayerPrefsTest() { PlayerPrefs::Close(); }
    ~PlayerPrefsTest() override { PlayerPrefs::Close(); }
};

TEST_F(PlayerPrefsTest, TheLoopSavesWhenTheWindowLosesFocusOrTheAppGoesToTheBackground) {
    struct Case {
        const char* what;
        void (*notify)();
    };
    const Case cases[] = {
        {"focus lost", [] { EngineLoop::NotifyApplicationFocus(false); }},
        {"backgrounded", [] { EngineLoop::NotifyApplicationPause(true); }},
    };
    Paths::SetDataDirOverride(In("data"));
    int value = 0;
    for (const Case& c : cases) {
        // A new value per case, so that what the first notification saved cannot make the second
        // one pass.
        PlayerPrefs::SetInt("LevelNo", ++value);
        c.notify();
        PreferencesStore other;
        ASSERT_TRUE(other.Open(In("data/prefs.db")));
        EXPECT_EQ(other.GetInt("LevelNo"), value) << c.what;
    }
}

TEST_F(PlayerPrefsTest, OpensTheDataFolderStoreOnFirstUseAndSavesWhenBackgrounded) {
    Paths::SetDataDirOverride(In("data"));
    PlayerPrefs::SetInt("LevelNo", 5);
    PlayerPrefs::SetFloat("musicVolume", 0.5f);
    EXPECT_EQ(PlayerPrefs::Store().Path(), In("data/prefs.db"));
    PlayerPrefs::OnApplicationPause(true);
    {
        PreferencesStore other;  // a second reader sees what reached the disk
        ASSERT_TRUE(other.Open(In("data/prefs.db")));
        EXPECT_EQ(other.GetInt("LevelNo"), 5);
    }
    PlayerPrefs::SetString("deviceid", "d1");
    PlayerPrefs::Close();  // saves
    // The first use after Close must open the store again. "deviceid" was set after the pause, so
    // the check below can pass only if Close saved it.
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("deviceid"), "d1");
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPriceKey", 10), 10);
}

// Readers keep a value while the generation stands, so every way a value can change moves it
// on and a read leaves it alone.
TEST_F(PlayerPrefsTest, TheGenerationMovesOnWithEveryChangeAndNotWithAReadOrASave) {
    Paths::SetDataDirOverride(In("data"));
    PlayerPrefs::SetInt("LevelNo", 1);
    struct Case {
        const char* what;
        void (*act)();
        bool changes;
    };
    // The rows run in order on one store and depend on it: DeleteKey removes what SetString wrote,
    // and the last row is a plain read that counts as a change only because Close came just before
    // it.
    const Case cases[] = {
        {"GetInt", [] { PlayerPrefs::GetInt("LevelNo"); }, false},
        {"GetString", [] { PlayerPrefs::GetString("deviceid"); }, false},
        {"HasKey", [] { PlayerPrefs::HasKey("LevelNo"); }, false},
        {"Save", [] { PlayerPrefs::Save(); }, false},
        {"SetInt", [] { PlayerPrefs::SetInt("LevelNo", 2); }, true},
        {"SetFloat", [] { PlayerPrefs::SetFloat("musicVolume", 0.5f); }, true},
        {"SetString", [] { PlayerPrefs::SetString("deviceid", "d1"); }, true},
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("deviceid"); }, true},
        {"DeleteAll", [] { PlayerPrefs::DeleteAll(); }, true},
        {"Store", [] { PlayerPrefs::Store().SetInt("LevelNo", 3); }, true},
        {"Close", [] { PlayerPrefs::Close(); }, true},
        {"reopened on use", [] { PlayerPrefs::GetInt("LevelNo"); }, true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = PlayerPrefs::Generation();
        c.act();
        // Only inequality is checked, so a change may move the number by more than one.
        EXPECT_EQ(PlayerPrefs::Generation() != before, c.changes) << c.what;
    }
    // Open stands apart from the table because it needs the fixture's folder, which a lambda
    // without captures cannot reach.
    const std::uint64_t before = PlayerPrefs::Generation();
    ASSERT_TRUE(PlayerPrefs::Open(In("other.db")));
    EXPECT_NE(PlayerPrefs::Generation(), before) << "Open";
}

TEST_F(PlayerPrefsTest, UnusableDataFolderIsReportedOnceAndValuesLiveInMemory) {
    WriteBytes(In("blocked"), "x");
    Paths::SetDataDirOverride(In("blocked") / "data");
    // The capture starts before the first use, because that is when the store is opened and the
    // error appears. The later calls must not report it again.
    LogCapture log;
    PlayerPrefs::SetInt("LevelNo", 1);
    PlayerPrefs::SetInt("LevelNo", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNo"), 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(LogLevel::Error, In("blocked").string()), 1);
}

}  // namespace
