/*
 * Records a run's input together with periodic hashes of the game state, and replays such a
 * recording to see whether the same states come out. On the recording side, SnapshotPreferences
 * and DescribeRun build the header, and RunRecorder then receives input as an observer and a call
 * after each frame. RunReplay goes the other way: it restores the preferences into a scratch
 * folder, boots, checks content and scene against the header, then steps the loop with the
 * recorded input. Both sides use HashDue on the engine's frame count, so their hashes fall on the
 * same frames.
 */
#include "app/Replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "engine/camera/Screen.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/system/Log.h"
#include "engine/system/Paths.h"
#include "game/bot/StateHash.h"

namespace app {
namespace {

// FNV-1a over a running state, so feeding data in pieces gives the same value as feeding it in one
// block.
class Fnv64 {
public:
    void Bytes(const char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            // The cast matters where char is signed: a byte 0xE9 would otherwise sign-extend and
            // flip the upper 56 bits of the state as well.
            h_ ^= static_cast<unsigned char>(p[i]);
            h_ *= 1099511628211ull;
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// Nine significant digits are enough for a finite float to survive the trip through text and back:
// 0.1f becomes "0.100000001", which stof turns into the same bits.
std::string FloatText(float v) {
    return fmt::format("{:.9g}", v);
}

}  // namespace

std::vector<engine::RecordedPreference> SnapshotPreferences() {
    std::vector<engine::RecordedPreference> out;
    engine::PreferencesStore& store = engine::PlayerPrefs::Store();
    for (const engine::PreferenceKey& key : store.Keys()) {
        engine::RecordedPreference p{key.name, std::string(engine::ToString(key.type)), {}};
        switch (key.type) {
            case engine::PreferenceType::Int:
                p.value = std::to_string(store.GetInt(key.name));
                break;
            case engine::PreferenceType::Float:
                p.value = FloatText(store.GetFloat(key.name));
                break;
            case engine::PreferenceType::String:
                p.value = store.GetString(key.name);
                break;
        }
        out.push_back(std::move(p));
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return out;
}

// Needs the data folder to be chosen beforehand, because the first step wipes the current store. A
// type other than "int" or "float" is stored as a string, and number text that does not parse
// makes stoi or stof throw.
void RestorePreferences(const std::vector<engine::RecordedPreference>& prefs) {
    engine::PlayerPrefs::DeleteAll();
    for (const engine::RecordedPreference& p : prefs) {
        if (p.type == "int") {
            engine::PlayerPrefs::SetInt(p.key, std::stoi(p.value));
        } else if (p.type == "float") {
            engine::PlayerPrefs::SetFloat(p.key, std::stof(p.value));
        } else {
            engine::PlayerPrefs::SetString(p.key, p.value);
        }
    }
    engine::PlayerPrefs::Save();
}

namespace {

// A private folder for the replayed run's saved data, removed when the replay ends.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::error_code ec;
        // mkdtemp replaces the X's in place, hence the named, writable string. On failure path_
        // stays empty, which RunReplay tests before it touches any preferences.
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "magpie-replay-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchDataFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other owner still uses
    // it.
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// With an interval of 60, frames 60 and 120 are due and 61 is not. Zero or a negative interval
// turns hashing off, and testing that first also keeps the modulo from dividing by zero.
bool HashDue(int interval) {
    return interval > 0 && engine::Time::frameCount() % static_cast<std::uint64_t>(interval) == 0;
}

}  // namespace

std::uint64_t HashContentFolder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory iteration order is unspecified, so without the sort identical folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    Fnv64 h;
    std::vector<char> buffer(1 << 16);
    for (const auto& file : files) {
        const std::string relative = std::filesystem::relative(file, root, ec).generic_string();
        // The extra byte is the string's terminating zero; it separates the path from the
        // contents, so path "ab" with bytes "c" differs from path "a" with bytes "bc". Using
        // relative paths keeps the folder's own location out of the hash.
        h.Bytes(relative.data(), relative.size() + 1);
        std::ifstream in(file, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short, and gcount keeps stale buffer bytes out: a
            // 70000-byte file is hashed as 65536 and then 4464 bytes.
            h.Bytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return h.value();
}

// Reads the content root and the screen size at the moment of the call, so both must already be
// what the run will use. The preferences are passed in because they have to be captured earlier,
// before the boot.
engine::RecordingHeader DescribeRun(std::uint64_t seed, double frameSeconds, bool consentDialog,
                                    bool offline, const std::string& firstScene, int hashInterval,
                                    std::vector<engine::RecordedPreference> preferences) {
    engine::RecordingHeader header;
    header.buildVersion = MAGPIE_VERSION;
    header.contentHash = HashContentFolder(engine::Resources::ContentRoot());
    header.seed = seed;
    header.frameSeconds = frameSeconds;
    header.screenWidth = engine::Screen::width();
    header.screenHeight = engine::Screen::height();
    header.consentDialog = consentDialog;
    header.offline = offline;
    header.firstScene = firstScene;
    header.hashInterval = hashInterval;
    header.preferences = std::move(preferences);
    return header;
}

StateLog::StateLog(const std::string& file) {
    if (!file.empty()) out_.open(file, std::ios::trunc);
}

void StateLog::Add(std::uint64_t frame, std::uint32_t hash) {
    // Flushed line by line: the log of a session that crashes is the one most wanted.
    if (out_.is_open()) out_ << frame << ' ' << fmt::format("{:08x}", hash) << std::endl;
}

namespace {

std::ofstream OpenForRecording(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the recording '" + file + "'");
    return out;
}

}  // namespace

// The file is opened before the writer gets the stream, and the observer is installed last. If
// opening throws, the input system is therefore never left pointing at a half-built recorder.
RunRecorder::RunRecorder(const std::string& file, const engine::RecordingHeader& header,
                         const std::string& stateLog)
    : file_(file),
      out_(OpenForRecording(file)),
      writer_(out_, header),
      hashInterval_(header.hashInterval),
      log_(stateLog) {
    engine::Input::SetFrameObserver(this);
}

RunRecorder::~RunRecorder() {
    Finish();
}

void RunRecorder::OnInputFrame(std::uint64_t frame, const std::vector<engine::InputEvent>& events) {
    writer_.Input(frame, events);
}

void RunRecorder::AfterFrame() {
    ++frames_;  // one call per frame stepped
    if (!HashDue(hashInterval_)) return;
    const std::uint32_t hash = game::bot::HashGameState();
    writer_.Hash(engine::Time::frameCount(), hash);
    log_.Add(engine::Time::frameCount(), hash);
    // Pushes the input since the previous hash to the file along with the hash itself.
    out_.flush();
}

// May be called repeatedly: the closing mark is written once, and later calls, such as the
// destructor's, just report the stream's state. The observer is removed first so that no further
// input reaches a closed recording.
bool RunRecorder::Finish() {
    if (finished_) return static_cast<bool>(out_);
    finished_ = true;
    engine::Input::SetFrameObserver(nullptr);
    writer_.End(frames_);
    out_.flush();
    if (!out_) {
        std::cerr << "magpie: could not write the recording to '" << file_ << "'\n";
        return false;
    }
    return true;
}

int RunReplay(const HeadlessOptions& o) {
    engine::InputRecording recording;
    {
        std::ifstream in(o.replay, std::ios::binary);
        if (!in) {
            std::cerr << "magpie: cannot open the replay '" << o.replay << "'\n";
            return 2;
        }
        std::string error;
        if (!recording.Read(in, error)) {
            std::cerr << "magpie: '" << o.replay << "': " << error << "\n";
            return 2;
        }
    }
    const engine::RecordingHeader& header = recording.header;
    if (!recording.complete) {
        engine::Log::Warning(
            "The replay ends without its closing mark (the session was cut short): "
            "it replays to frame {}",
            recording.frameCount);
    }
    if (header.buildVersion != MAGPIE_VERSION) {
        engine::Log::Warning("The replay was recorded by build {}, this is {}", header.buildVersion,
                             MAGPIE_VERSION);
    }
    ScratchDataFolder data;
    if (data.path().empty()) {
        std::cerr << "magpie: could not make a scratch data folder for the replay\n";
        return 2;
    }
    // The override has to come before the restore, which would otherwise delete the user's real
    // preferences, and the restore before the boot, so that the game starts up with the recorded
    // values.
    engine::Paths::SetDataDirOverride(data.path());
    RestorePreferences(header.preferences);

    BootGame({o.contentDir, header.offline, header.seed, !header.consentDialog});
    // Compared after the boot, which is given contentDir. From here on, the early exits have to
    // shut the game down again.
    if (HashContentFolder(engine::Resources::ContentRoot()) != header.contentHash) {
        std::cerr << "magpie: the replay was recorded with other content than '"
                  << engine::Resources::ContentRoot().string() << "'\n";
        ShutdownGame();
        return 2;
    }
    if (!engine::SceneManager::HasScene(header.firstScene)) {
        std::cerr << "magpie: the replay starts in scene '" << header.firstScene
                  << "', which this build does not have\n";
        ShutdownGame();
        return 2;
    }
    engine::Screen::SetSize(header.screenWidth, header.screenHeight);
    engine::EngineLoop::SetClock(std::make_unique<engine::VirtualClock>());
    engine::RecordingPlayer player(recording);
    // The input system holds a pointer to this local player, so the source is reset to null after
    // the loop, before the player goes out of scope.
    engine::Input::SetFrameSource(&player);
    StateLog log(o.stateLog);

    std::size_t nextHash = 0;
    int exitCode = 0;
    engine::SceneManager::LoadScene(header.firstScene);
    for (std::uint64_t step = 0; step < recording.frameCount; ++step) {
        // The first frame advances no time: three frames at 0.02 s pass 0, 0.02 and 0.02, ending
        // at 0.04.
        engine::EngineLoop::StepVirtual(step == 0 ? 0.0 : header.frameSeconds);
        if (!HashDue(header.hashInterval)) continue;
        const std::uint64_t frame = engine::Time::frameCount();
        const std::uint32_t hash = game::bot::HashGameState();
        log.Add(frame, hash);
        // Recorded hashes are expected in ascending frame order, so one forward cursor suffices.
        // With entries at 60 and 120, reaching frame 120 skips the entry for 60; a frame without
        // an entry is not compared.
        while (nextHash < recording.hashes.size() && recording.hashes[nextHash].frame < frame)
            ++nextHash;
        if (nextHash < recording.hashes.size() && recording.hashes[nextHash].frame == frame &&
            recording.hashes[nextHash].hash != hash) {
            std::cout << fmt::format(
                             "replay: state differs at frame {} (recorded {:08x}, replayed {:08x})",
                             frame, recording.hashes[nextHash].hash, hash)
                      << std::endl;
            exitCode = 1;
            // Stops at the first difference, since later states build on the one that already
            // diverged.
            break;
        }
    }
    engine::Input::SetFrameSource(nullptr);
    if (exitCode == 0) {
        std::cout << fmt::format("replay: {} frames, {} state hashes match, time={:.3f}",
                                 engine::Time::frameCount(), recording.hashes.size(),
                                 engine::Time::timeAsDouble())
                  << std::endl;
    }
    ShutdownGame();
    return exitCode;
}

}  // namespace app
