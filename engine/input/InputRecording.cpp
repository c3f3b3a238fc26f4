// The replay file's byte layout. Numbers are LEB128 varints (signed ones zigzagged), texts a
// length and their bytes, doubles and non-integral floats their eight or four bytes. The body
// is a list of chunks in frame order, each opening with a tag and the frames since the last
// chunk: an input frame, a state hash, or the end with the run's length.
#include "engine/input/InputRecording.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

namespace engine {
namespace {

// Writes and reads recorded input runs as a compact byte stream and connects them to the live
// input loop. RecordingWriter puts out the header on construction, then chunks through Input, Hash
// and End; InputRecording::Write drives it from memory, and Read parses the same layout back. Both
// directions carry running state, the last chunk's frame and a PointerMemory, and must update it
// identically, since the stored differences mean nothing without it. RecordingRecorder gathers
// frames from the input loop and RecordingPlayer hands them back.
constexpr char kMagic[] = "MAGPIE-REPLAY\n";
// Read accepts exactly this number, so a change to the byte layout needs a new one.
constexpr std::uint64_t kFormat = 1;

// Most frames with input carry one event, so they get a kind of their own without a count.
enum Chunk : std::uint8_t { kEnd = 0, kInput = 1, kHash = 2, kInputOne = 3 };
// A chunk's first byte: its kind in the low two bits, and the frames since the last chunk in
// the other six when they fit (zero: a varint follows).
constexpr std::uint64_t kInlineFrames = 63;

// An event's first byte holds its type in the low three bits and flags above them: kSamePointer
// says no pointer id follows, kRawX and kRawY that the coordinate is four float bytes instead of a
// difference.
constexpr std::uint8_t kTypeMask = 0x07;
constexpr std::uint8_t kSamePointer = 0x08;
constexpr std::uint8_t kRawX = 0x10;
constexpr std::uint8_t kRawY = 0x20;

class Writer {
public:
    explicit Writer(std::ostream& out) : out_(out) {}
    void Byte(std::uint8_t b) { out_.put(static_cast<char>(b)); }
    // Seven bits at a time, lowest first, with the top bit set on each byte but the last: 300
    // becomes 0xAC 0x02.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<std::uint8_t>(v));
    }
    // Zigzag moves the sign into the lowest bit so small negative values stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3, and -64 to 63 fit in one byte.
    void Signed(std::int64_t v) {
        Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void Text(const std::string& s) {
        Varint(s.size());
        out_.write(s.data(), static_cast<std::streamsize>(s.size()));
    }
    template <class T>
    void Raw(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.write(bytes, sizeof(T));
    }

private:
    std::ostream& out_;
};

// Failure is sticky: once ok_ is false it stays false, so a caller can read several fields and
// test ok() once. Values returned after a failure carry no meaning.
class Reader {
public:
    explicit Reader(std::istream& in) : in_(in) {}
    bool ok() const { return ok_; }
    std::uint8_t Byte() {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) {
            ok_ = false;
            // Zero has its top bit clear, so a Varint cut off midway ends at once; it also equals
            // kEnd, so a caller has to test ok() before using the byte.
            return 0;
        }
        return static_cast<std::uint8_t>(c);
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Ten bytes, with shifts 0 to 63, cover 64 bits; a tenth byte that still announces another
        // leaves the loop and fails.
        for (int shift = 0; shift < 64 && ok_; shift += 7) {
            const std::uint8_t b = Byte();
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return v;
        }
        ok_ = false;
        return 0;
    }
    std::int64_t Signed() {
        const std::uint64_t v = Varint();
        // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::string Text() {
        const std::uint64_t n = Varint();
        // A length past what is left is a damaged file, not a reason to allocate gigabytes.
        if (!ok_ || n > (1u << 20)) {
            ok_ = false;
            return {};
        }
        std::string s(n, '\0');
        in_.read(s.data(), static_cast<std::streamsize>(n));
        if (static_cast<std::uint64_t>(in_.gcount()) != n) ok_ = false;
        return s;
    }
    template <class T>
    T Raw() {
        char bytes[sizeof(T)];
        in_.read(bytes, sizeof(T));
        if (in_.gcount() != static_cast<std::streamsize>(sizeof(T))) ok_ = false;
        T value{};
        if (ok_) std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    void Fail() { ok_ = false; }

private:
    std::istream& in_;
    bool ok_ = true;
};

// Whole pixels are stored as the difference from the pointer's last whole-pixel position.
void WriteChunkHead(Writer& w, Chunk kind, std::uint64_t frames) {
    // Input of several events 5 frames on is the single byte 1 | 5 << 2 = 21; 100 frames on it is
    // the byte 1 and a varint 100. A distance of zero also takes the long form, because zero in
    // the upper bits is the mark for it.
    if (frames >= 1 && frames <= kInlineFrames) {
        w.Byte(static_cast<std::uint8_t>(kind | (frames << 2)));
        return;
    }
    w.Byte(kind);
    w.Varint(frames);
}

// Accepts only values that survive the trip through an integer. Below 1e7 a float holds each whole
// number exactly; NaN and infinity can't be converted, and negative zero would lose its sign.
bool IsWholePixel(float v) {
    return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e7f &&
           !(v == 0.0f && std::signbit(v));
}

bool HasPosition(InputEventType type) {
    return type == InputEventType::PointerDown || type == InputEventType::PointerMove ||
           type == InputEventType::PointerUp;
}

bool IsKey(InputEventType type) {
    return type == InputEventType::KeyDown || type == InputEventType::KeyUp;
}

// What differences are taken against: each pointer's last whole-pixel position, and the pointer of
// the previous pointer event. Writer and reader each start with a fresh one and change it at the
// same points.
struct PointerMemory {
    std::map<int, std::pair<std::int64_t, std::int64_t>> last;
    int lastPointer = kMousePointerId;
};

void WriteCoordinate(Writer& w, float v, bool raw, std::int64_t& last) {
    if (raw) {
        // A raw value leaves last untouched, as in ReadCoordinate, so the next whole pixel is a
        // difference from the last whole one.
        w.Raw(v);
        return;
    }
    const auto whole = static_cast<std::int64_t>(v);
    // With last at 100, a value of 103 is stored as 3, which zigzags to the byte 6.
    w.Signed(whole - last);
    last = whole;
}

float ReadCoordinate(Reader& r, bool raw, std::int64_t& last) {
    if (raw) return r.Raw<float>();
    last += r.Signed();
    return static_cast<float>(last);
}

// A mouse move by 3, -2 whole pixels right after another mouse event takes three bytes: 0x09,
// 0x06, 0x03.
void WriteEvent(Writer& w, const InputEvent& e, PointerMemory& memory) {
    auto head = static_cast<std::uint8_t>(static_cast<std::uint8_t>(e.type) & kTypeMask);
    if (IsKey(e.type)) {
        w.Byte(head);
        // The key gets one byte, so a code above 255 would not survive. Pointer id and position
        // aren't stored for keys; ReadEvent leaves them at their defaults.
        w.Byte(static_cast<std::uint8_t>(e.key));
        return;
    }
    const bool same = e.pointerId == memory.lastPointer;
    const bool positioned = HasPosition(e.type);
    const bool rawX = positioned && !IsWholePixel(e.position.x);
    const bool rawY = positioned && !IsWholePixel(e.position.y);
    if (same) head |= kSamePointer;
    if (rawX) head |= kRawX;
    if (rawY) head |= kRawY;
    w.Byte(head);
    if (!same) w.Signed(e.pointerId);
    memory.lastPointer = e.pointerId;
    if (!positioned) return;
    // A pointer seen for the first time starts at 0, 0, so its first whole-pixel position is
    // stored in full.
    auto& last = memory.last[e.pointerId];
    WriteCoordinate(w, e.position.x, rawX, last.first);
    WriteCoordinate(w, e.position.y, rawY, last.second);
}

bool ReadEvent(Reader& r, InputEvent& e, PointerMemory& memory) {
    const std::uint8_t head = r.Byte();
    const std::uint8_t type = head & kTypeMask;
    // Three bits can also hold 6 and 7, which are no event type; Read turns this result into a
    // failure.
    if (type > static_cast<std::uint8_t>(InputEventType::KeyUp)) return false;
    e = InputEvent{};
    e.type = static_cast<InputEventType>(type);
    if (IsKey(e.type)) {
        e.key = static_cast<KeyCode>(r.Byte());
        return r.ok();
    }
    e.pointerId = (head & kSamePointer) ? memory.lastPointer : static_cast<int>(r.Signed());
    memory.lastPointer = e.pointerId;
    if (HasPosition(e.type)) {
        auto& last = memory.last[e.pointerId];
        e.position.x = ReadCoordinate(r, (head & kRawX) != 0, last.first);
        e.position.y = ReadCoordinate(r, (head & kRawY) != 0, last.second);
    }
    return r.ok();
}

}  // namespace

struct RecordingWriter::State {
    explicit State(std::ostream& o) : out(o), w(o) {}
    std::ostream& out;
    Writer w;
    PointerMemory memory;
    // Frame of the last chunk written, shared by Input and Hash; each chunk head stores the
    // distance from it.
    std::uint64_t at = 0;
};

// Read takes the header fields in this same order, so the two must change together. The stream is
// held by reference and has to outlive the writer.
RecordingWriter::RecordingWriter(std::ostream& out, const RecordingHeader& header)
    : state_(std::make_unique<State>(out)) {
    Writer& w = state_->w;
    // Leaves out the array's terminating null, as the size of the buffer in Read does.
    out.write(kMagic, sizeof(kMagic) - 1);
    w.Varint(kFormat);
    w.Text(header.buildVersion);
    w.Varint(header.contentHash);
    w.Varint(header.seed);
    w.Raw(header.frameSeconds);
    w.Signed(header.screenWidth);
    w.Signed(header.screenHeight);
    w.Byte(static_cast<std::uint8_t>((header.consentDialog ? 1 : 0) | (header.offline ? 2 : 0)));
    w.Text(header.firstScene);
    w.Signed(header.hashInterval);
    w.Varint(header.preferences.size());
    for (const RecordedPreference& p : header.preferences) {
        w.Text(p.key);
        w.Text(p.type);
        w.Text(p.value);
    }
}

// Writes no end chunk: without a call to End the file counts as a session that was cut off.
RecordingWriter::~RecordingWriter() = default;

// Frames must not go backwards, also relative to Hash: the distance is unsigned and would wrap
// around. A frame without events writes nothing and leaves s.at alone.
void RecordingWriter::Input(std::uint64_t frame, const std::vector<InputEvent>& events) {
    if (events.empty()) return;
    State& s = *state_;
    const bool one = events.size() == 1;
    WriteChunkHead(s.w, one ? kInputOne : kInput, frame - s.at);
    s.at = frame;
    if (!one) s.w.Varint(events.size());
    for (const InputEvent& e : events) WriteEvent(s.w, e, s.memory);
}

void RecordingWriter::Hash(std::uint64_t frame, std::uint32_t hash) {
    State& s = *state_;
    WriteChunkHead(s.w, kHash, frame - s.at);
    s.at = frame;
    s.w.Raw(hash);
}

// Stores the run's length itself, not a distance from the last chunk.
void RecordingWriter::End(std::uint64_t frameCount) {
    state_->w.Byte(kEnd);
    state_->w.Varint(frameCount);
}

// Merges two lists that must each be in ascending frame order. Input at 5 and 10 with hashes at 10
// and 20 comes out as input 5, input 10, hash 10, hash 20.
void InputRecording::Write(std::ostream& out) const {
    RecordingWriter writer(out, header);
    std::size_t f = 0;
    std::size_t h = 0;
    while (f < frames.size() || h < hashes.size()) {
        // Input of a frame is applied before the frame's state is hashed.
        const bool input =
            h >= hashes.size() || (f < frames.size() && frames[f].frame <= hashes[h].frame);
        if (input) {
            writer.Input(frames[f].frame, frames[f].events);
            ++f;
        } else {
            writer.Hash(hashes[h].frame, hashes[h].hash);
            ++h;
        }
    }
    if (complete) writer.End(frameCount);
}

// A wrong magic, another format or a cut header gives false and a message. Damage after the header
// still gives true, with the chunks before it kept and complete set to false.
bool InputRecording::Read(std::istream& in, std::string& error) {
    *this = InputRecording{};
    char magic[sizeof(kMagic) - 1] = {};
    in.read(magic, sizeof(magic));
    if (in.gcount() != static_cast<std::streamsize>(sizeof(magic)) ||
        std::memcmp(magic, kMagic, sizeof(magic)) != 0) {
        error = "not a Magpie replay file";
        return false;
    }
    Reader r(in);
    if (const std::uint64_t format = r.Varint(); format != kFormat) {
        error = "replay file format " + std::to_string(format) +
                " is not the one this build reads (" + std::to_string(kFormat) + ")";
        return false;
    }
    header.buildVersion = r.Text();
    header.contentHash = r.Varint();
    header.seed = r.Varint();
    header.frameSeconds = r.Raw<double>();
    header.screenWidth = static_cast<int>(r.Signed());
    header.screenHeight = static_cast<int>(r.Signed());
    const std::uint8_t flags = r.Byte();
    header.consentDialog = (flags & 1) != 0;
    header.offline = (flags & 2) != 0;
    header.firstScene = r.Text();
    header.hashInterval = static_cast<int>(r.Signed());
    const std::uint64_t prefs = r.Varint();
    // Testing ok() each round stops a damaged count from running on past the end of the data.
    for (std::uint64_t i = 0; i < prefs && r.ok(); ++i) {
        RecordedPreference p;
        p.key = r.Text();
        p.type = r.Text();
        p.value = r.Text();
        header.preferences.push_back(std::move(p));
    }

    if (!r.ok()) {
        error = "the replay file's header is cut short";
        return false;
    }

    PointerMemory memory;
    std::uint64_t at = 0;
    std::uint64_t lastChunk = 0;
    while (r.ok()) {
        const std::uint8_t head = r.Byte();
        // At the end of the stream Byte returns 0, which would pass for kEnd, so this test has to
        // come first.
        if (!r.ok()) break;
        const std::uint8_t chunk = head & 3;
        if (chunk == kEnd) {
            frameCount = r.Varint();
            if (r.ok()) return true;
            break;
        }
        const std::uint64_t inlineFrames = head >> 2;
        // The varint may be zero too, as for a hash of the same frame whose input came just
        // before.
        at += inlineFrames != 0 ? inlineFrames : r.Varint();
        if (chunk == kInput || chunk == kInputOne) {
            RecordedFrame frame;
            frame.frame = at;
            const std::uint64_t count = chunk == kInputOne ? 1 : r.Varint();
            for (std::uint64_t i = 0; i < count && r.ok(); ++i) {
                InputEvent e;
                if (!ReadEvent(r, e, memory)) r.Fail();
                frame.events.push_back(e);
            }
            // A frame cut off partway is dropped whole, along with the events already read from
            // it.
            if (r.ok()) frames.push_back(std::move(frame));
        } else if (chunk == kHash) {
            const auto hash = r.Raw<std::uint32_t>();
            if (r.ok()) hashes.push_back({at, hash});
        }
        // `at` has moved even when the chunk turns out damaged; lastChunk follows only after a
        // whole one, so frameCount never covers a lost chunk.
        if (r.ok()) lastChunk = at;
    }
    // A session that ended without a goodbye (a crash, a killed window) is kept up to its last
    // whole chunk: it replays that far.
    complete = false;
    frameCount = lastChunk;
    return true;
}

// next_ only moves forward, so frames have to be asked for in ascending order; recorded frames
// that were passed over are skipped. One entry is taken per call, which fits RecordingRecorder's
// merging of a frame's batches.
void RecordingPlayer::EventsForFrame(std::uint64_t frame, std::vector<InputEvent>& out) {
    const auto& frames = recording_.frames;
    while (next_ < frames.size() && frames[next_].frame < frame) ++next_;
    if (next_ < frames.size() && frames[next_].frame == frame) {
        out.insert(out.end(), frames[next_].events.begin(), frames[next_].events.end());
        ++next_;
    }
}

// Copies the events, because Input::ProcessQueue clears its buffer after each pass. A second batch
// for the same frame joins the last entry, which keeps one entry per frame.
void RecordingRecorder::OnInputFrame(std::uint64_t frame, const std::vector<InputEvent>& events) {
    auto& frames = recording_.frames;
    if (!frames.empty() && frames.back().frame == frame) {
        frames.back().events.insert(frames.back().events.end(), events.begin(), events.end());
        return;
    }
    frames.push_back({frame, events});
}

}  // namespace engine
