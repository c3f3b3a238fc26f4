// A replay file: what a run started from (seed, frame step, screen, content hash, build,
// stored preferences) and, frame by frame, the input it applied and the state hashes it
// reached. Input is delta and run-length encoded: a frame without events costs nothing, a
// whole-pixel pointer position costs a byte or two, keys a byte.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

/// One stored preference, as text: type is "int", "float" or "string".
struct RecordedPreference {
    std::string key;
    std::string type;
    std::string value;
};

struct RecordingHeader {
    std::string buildVersion;
    std::uint64_t contentHash = 0;
    std::uint64_t seed = 1;
    double frameSeconds = 1.0 / 60.0;
    int screenWidth = 1920;
    int screenHeight = 1080;
    /// Consent asked with the on-screen dialog (a desktop or a bot) rather than answered "no".
    bool consentDialog = false;
    bool offline = false;
    std::string firstScene = "Splash";
    /// A state hash is taken every this many frames.
    int hashInterval = 60;
    /// The preferences the run started with, sorted by key.
    std::vector<RecordedPreference> preferences;
};

struct RecordedFrame {
    std::uint64_t frame = 0;
    std::vector<InputEvent> events;
};

struct RecordedHash {
    std::uint64_t frame = 0;
    std::uint32_t hash = 0;
};

/// A whole recording in memory; Write and Read are each other's inverse.
struct InputRecording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;  // ascending frame numbers, only frames with events
    std::vector<RecordedHash> hashes;   // ascending frame numbers
    /// The number of frames the run lasted (frame numbers 1…frameCount).
    std::uint64_t frameCount = 0;
    /// The file ended properly. A recording cut short (the session crashed) reads up to its
    /// last whole chunk, with frameCount at that chunk's frame.
    bool complete = true;

    /// Binary; positions are kept bit for bit.
    void Write(std::ostream& out) const;
    /// False (with `error` saying why) for a file that is not a recording, has a damaged or cut
    /// header, or a chunk of an unknown kind.
    bool Read(std::istream& in, std::string& error);
};

/// Writes a recording as the run goes, so a session that ends abruptly keeps what was flushed.
/// Chunks must come in frame order; End closes the file's body.
class RecordingWriter {
public:
    RecordingWriter(std::ostream& out, const RecordingHeader& header);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void Input(std::uint64_t frame, const std::vector<InputEvent>& events);
    void Hash(std::uint64_t frame, std::uint32_t hash);
    void End(std::uint64_t frameCount);

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Feeds a recording's frames to Input (see Input::SetFrameSource).
class RecordingPlayer final : public IInputFrameSource {
public:
    explicit RecordingPlayer(const InputRecording& recording) : recording_(recording) {}
    void EventsForFrame(std::uint64_t frame, std::vector<InputEvent>& out) override;

private:
    const InputRecording& recording_;
    std::size_t next_ = 0;
};

/// Collects the applied input into a recording (see Input::SetFrameObserver).
class RecordingRecorder final : public IInputFrameObserver {
public:
    explicit RecordingRecorder(InputRecording& recording) : recording_(recording) {}
    void OnInputFrame(std::uint64_t frame, const std::vector<InputEvent>& events) override;

private:
    InputRecording& recording_;
};

}  // namespace engine
