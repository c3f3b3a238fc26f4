// Replay files: what is written reads back bit for bit, a damaged file is refused with a
// reason, and input recorded through the live input path replays through it with the live
// queue shut out.
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

InputEvent Pointer(InputEventType type, int id, float x, float y) {
    return {type, id, {x, y}, KeyCode::None};
}

// The pointer id and position are only fillers here; the read-back test does not compare them for
// key events.
InputEvent Key(InputEventType type, KeyCode key) {
    return {type, kMousePointerId, {}, key};
}

// Compares bytes because == would call -0.0 and 0.0 equal, hiding a lost sign, and would call a
// NaN different from itself.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

InputRecording Sample() {
    InputRecording r;
    r.header.buildVersion = "1.2.3";
    r.header.contentHash = 0x0123456789abcdefull;
    r.header.seed = 42;
    r.header.frameSeconds = 1.0 / 60.0;
    r.header.screenWidth = 1280;
    r.header.screenHeight = 720;
    r.header.consentDialog = true;
    r.header.firstScene = "Splash";
    r.header.hashInterval = 30;
    r.header.preferences = {
        {"LevelNo", "int", "3"}, {"Music", "float", "0.75"}, {"Name", "string", "a b"}};
    // Whole pixels, fractions, a negative zero, far jumps, two pointers taking turns, keys.
    r.frames = {
        {1,
         {Pointer(InputEventType::PointerDown, 3, 300, 300),
          Key(InputEventType::KeyDown, KeyCode::W)}},
        {2,
         {Pointer(InputEventType::PointerMove, 3, 312.5f, 460),
          Pointer(InputEventType::PointerDown, 4, 1152, 756)}},
        {7,
         {Pointer(InputEventType::PointerMove, 4, -0.0f, 1e9f),
          Pointer(InputEventType::PointerMove, 3, 150, -20)}},
        {900,
         {Pointer(InputEventType::PointerUp, 4, 0, 0),
          Pointer(InputEventType::PointerCancel, 3, 0, 0), Key(InputEventType::KeyUp, KeyCode::W),
          Pointer(InputEventType::PointerDown, kMousePointerId, 5, 6)}},
    };
    // Hashes run on their own frame numbers: 0 and 30 have no input, while 7 and 900 do, so
    // neither list can be derived from the other.
    r.hashes = {{0, 0xdeadbeef}, {7, 1}, {30, 2}, {900, 3}};
    // Larger than the last input frame, 900, so the silent frames at the end survive only if the
    // total itself is stored.
    r.frameCount = 1000;
    return r;
}

TEST(InputRecording, ReadsBackWhatWasWrittenBitForBit) {
    const InputRecording written = Sample();
    std::stringstream bytes;
    written.Write(bytes);

    InputRecording read;
    std::string error;
    ASSERT_TRUE(read.Read(bytes, error)) << error;
    EXPECT_EQ(read.header.buildVersion, "1.2.3");
    EXPECT_EQ(read.header.contentHash, written.header.contentHash);
    EXPECT_EQ(read.header.seed, 42u);
    EXPECT_EQ(read.header.frameSeconds, written.header.frameSeconds);
    EXPECT_EQ(read.header.screenWidth, 1280);
    EXPECT_EQ(read.header.screenHeight, 720);
    EXPECT_TRUE(read.header.consentDialog);
    // Sample leaves this flag alone while setting consentDialog, so a reader that mixed up the two
    // flags would fail here.
    EXPECT_FALSE(read.header.offline);
    EXPECT_EQ(read.header.hashInterval, 30);
    ASSERT_EQ(read.header.preferences.size(), 3u);
    EXPECT_EQ(read.header.preferences[2].value, "a b");
    EXPECT_EQ(read.frameCount, 1000u);

    ASSERT_EQ(read.frames.size(), written.frames.size());
    for (std::size_t f = 0; f < written.frames.size(); ++f) {
        EXPECT_EQ(read.frames[f].frame, written.frames[f].frame);
        ASSERT_EQ(read.frames[f].events.size(), written.frames[f].events.size());
        for (std::size_t e = 0; e < written.frames[f].events.size(); ++e) {
            const InputEvent& a = written.frames[f].events[e];
            const InputEvent& b = read.frames[f].events[e];
            SCOPED_TRACE(testing::Message() << "frame " << a.pointerId << " event " << e);
            EXPECT_EQ(a.type, b.type);
            EXPECT_EQ(a.key, b.key);
            // For a key event only the type and the key have to survive; the pointer id and
            // position carry nothing.
            if (a.type == InputEventType::KeyDown || a.type == InputEventType::KeyUp) continue;
            EXPECT_EQ(a.pointerId, b.pointerId);
            // A cancel needs its pointer id but not its position, so the position is left out of
            // the comparison.
            if (a.type == InputEventType::PointerCancel) continue;
            EXPECT_TRUE(SameBits(a.position.x, b.position.x))
                << a.position.x << " " << b.position.x;
            EXPECT_TRUE(SameBits(a.position.y, b.position.y))
                << a.position.y << " " << b.position.y;
        }
    }
    ASSERT_EQ(read.hashes.size(), written.hashes.size());
    for (std::size_t h = 0; h < written.hashes.size(); ++h) {
        EXPECT_EQ(read.hashes[h].frame, written.hashes[h].frame);
        EXPECT_EQ(read.hashes[h].hash, written.hashes[h].hash);
    }
}

// The loop yields 119 stick moves, 120 look events and 24 tap events, each on a frame of its own,
// so 263 frames. With 59 hashes that is 322 records, which leaves little more than 6 bytes for
// each, header included.
TEST(InputRecording, AMinuteOfSteadyPlayFitsInTwoKilobytes) {
    // A stick move every half second, a look drag with a correction every two seconds, a
    // button tap every five seconds, and a state hash every second.
    InputRecording r;
    for (std::uint64_t frame = 1; frame < 3600; ++frame) {
        RecordedFrame f{frame, {}};
        if (frame % 30 == 0) {
            f.events.push_back(Pointer(InputEventType::PointerMove, 3,
                                       300.0f + static_cast<float>(frame % 7), 450));
        }
        // One look drag takes four frames in a row, such as 121 to 124: press, long jump, small
        // correction back, release.
        if (frame % 120 == 1)
            f.events.push_back(Pointer(InputEventType::PointerDown, 4, 1152, 756));
        if (frame % 120 == 2)
            f.events.push_back(Pointer(InputEventType::PointerMove, 4, 1352, 640));
        if (frame % 120 == 3)
            f.events.push_back(Pointer(InputEventType::PointerMove, 4, 1340, 652));
        if (frame % 120 == 4) f.events.push_back(Pointer(InputEventType::PointerUp, 4, 1340, 652));
        if (frame % 300 == 10)
            f.events.push_back(Pointer(InputEventType::PointerDown, 5, 1500, 590));
        if (frame % 300 == 11) f.events.push_back(Pointer(InputEventType::PointerUp, 5, 1500, 590));
        // Only frames with events are stored, which is how the recorder treats a silent step in
        // the replay test below.
        if (!f.events.empty()) r.frames.push_back(f);
    }
    for (std::uint64_t frame = 60; frame < 3600; frame += 60) r.hashes.push_back({frame, 7});
    std::stringstream bytes;
    r.Write(bytes);
    EXPECT_LT(bytes.str().size(), 2048u);
}

// The two halves set different rules: damage in the header makes Read fail with a reason, while a
// body that ends early still loads but is marked as not complete.
TEST(InputRecording, RefusesWhatIsNotARecordingAndKeepsWhatACutSessionWrote) {
    std::stringstream bytes;
    const InputRecording written = Sample();
    written.Write(bytes);
    const std::string whole = bytes.str();
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"empty", ""},
        {"another file", "PNG\r\n\x1a\nrest"},
        {"cut in the header", whole.substr(0, 30)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        std::stringstream in(c.text);
        InputRecording r;
        std::string error;
        EXPECT_FALSE(r.Read(in, error));
        EXPECT_FALSE(error.empty());
    }

    // Cut anywhere in the body: what came before the cut is kept, to the last whole chunk.
    for (const std::size_t cut : {whole.size() - 3, whole.size() - 12, whole.size() - 20}) {
        SCOPED_TRACE(cut);
        std::stringstream in(whole.substr(0, cut));
        InputRecording r;
        std::string error;
        ASSERT_TRUE(r.Read(in, error)) << error;
        EXPECT_FALSE(r.complete);
        EXPECT_LE(r.frames.size(), written.frames.size());
        // Even the shortest cut loses the stored total of 1000, so the count can reach no further
        // than 900, the last frame with input or a hash.
        EXPECT_LE(r.frameCount, 900u);
        if (!r.frames.empty()) {
            // Kept input must lie within the reported length, or a replay running for frameCount
            // frames would never reach it.
            EXPECT_LE(r.frames.back().frame, r.frameCount);
        }
        if (!r.hashes.empty()) {
            // What survives must be an unbroken start of the list, so the last hash read is
            // compared with the written one at the same index.
            EXPECT_EQ(r.hashes.back().hash, written.hashes[r.hashes.size() - 1].hash);
        }
    }
}

TEST(InputReplay, RecordedInputReplaysAndLiveInputIsShutOut) {
    InputRecording recording;
    {
        // The inner scope destroys the first world before the second is built, so the replay
        // inherits no touch or key state from the recording.
        test::TestWorld world;
        RecordingRecorder recorder(recording);
        Input::SetFrameObserver(&recorder);
        Input::QueuePointerDown(2, {100, 200});
        world.Step();
        Input::QueuePointerMove(2, {140.5f, 200});
        Input::QueueKeyDown(KeyCode::Space);
        world.Step();
        world.Step();  // nothing: no frame recorded
        Input::QueuePointerUp(2, {140.5f, 210});
        world.Step();
        // The observer is a raw pointer to a local, so it is taken out before the recorder goes
        // out of scope.
        Input::SetFrameObserver(nullptr);
        ASSERT_EQ(recording.frames.size(), 3u);
        EXPECT_EQ(recording.frames[1].frame, recording.frames[0].frame + 1);
        // Silent steps leave a gap in the numbering instead of an empty entry: the input came on
        // steps 1, 2 and 4, so the third frame is the first plus 3.
        EXPECT_EQ(recording.frames[2].frame, recording.frames[0].frame + 3);
        EXPECT_EQ(recording.frames[1].events.size(), 2u);
    }

    // The same frames again, from a fresh engine: the recording, not the queue, drives.
    test::TestWorld world;
    RecordingPlayer player(recording);
    Input::SetFrameSource(&player);
    Input::QueuePointerDown(7, {1, 1});  // a live finger, ignored
    world.Step();
    // If live input were merged in, there would be two touches; if it won, the finger would be 7.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_EQ(Input::GetTouch(0).position.x, 140.5f);
    // Two steps are needed to reach the release: the first replays the silent frame, the second
    // the pointer up.
    world.Step();
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position.y, 210.0f);
    // The player is destroyed before the world, as it was declared later, so the source is cleared
    // while the pointer is still valid.
    Input::SetFrameSource(nullptr);
}

}  // namespace
}  // namespace engine
