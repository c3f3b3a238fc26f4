// Recording a run's input and replaying it: the header that pins down what the run started
// from, the recorder both front ends install, and the headless replay that checks the
// recorded state hashes frame by frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/InputRecording.h"

namespace app {

struct HeadlessOptions;

/// A fingerprint of every file under `root` (paths and bytes, in sorted path order).
std::uint64_t HashContentFolder(const std::filesystem::path& root);

/// The stored preferences as they are now, sorted by key. Taken before the game boots, so a
/// replay starts from what the recorded run found.
std::vector<engine::RecordedPreference> SnapshotPreferences();
/// Replaces every stored preference with `preferences` and saves them.
void RestorePreferences(const std::vector<engine::RecordedPreference>& preferences);

/// What a run about to start depends on: the build, the content in use, the seed, the frame
/// step, the screen and the preferences it found.
engine::RecordingHeader DescribeRun(std::uint64_t seed, double frameSeconds, bool consentDialog,
                                    bool offline, const std::string& firstScene, int hashInterval,
                                    std::vector<engine::RecordedPreference> preferences);

/// Writes "FRAME HASH" lines (hex) of the state hashes; nothing when no file was given.
class StateLog {
public:
    explicit StateLog(const std::string& file);
    void Add(std::uint64_t frame, std::uint32_t hash);

private:
    std::ofstream out_;
};

/// Records the input applied from now on and a state hash every header.hashInterval frames,
/// into the file as the run goes (flushed at every hash, so a crash loses a second at most).
/// Call AfterFrame after every frame and Finish at the end.
class RunRecorder final : public engine::IInputFrameObserver {
public:
    /// Throws std::runtime_error when the file cannot be written.
    RunRecorder(const std::string& file, const engine::RecordingHeader& header,
                const std::string& stateLog);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void OnInputFrame(std::uint64_t frame, const std::vector<engine::InputEvent>& events) override;
    void AfterFrame();
    /// Ends the recording; false (with a message on stderr) when it could not be written.
    bool Finish();

private:
    std::string file_;
    std::ofstream out_;
    engine::RecordingWriter writer_;
    int hashInterval_;
    std::uint64_t frames_ = 0;
    StateLog log_;
    bool finished_ = false;
};

/// --replay: runs the recorded input headless from the recorded start (preferences put in a
/// fresh data folder) and compares the state hashes. Returns 0 when every hash matched, 1 at
/// the first that differs (reported on stdout), 2 for a file that cannot be replayed here.
int RunReplay(const HeadlessOptions& options);

}  // namespace app
