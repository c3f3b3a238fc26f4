// The device identifier: a salted SHA-256 of the machine id, or a random id kept in the
// data folder on machines without one.
#include "engine/platform/SystemInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "engine/system/Log.h"
#include "engine/system/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace detail {

namespace {

// Derives a 32-digit hex identifier for the machine. The first machine-id file with any text is
// trimmed, prefixed with the salt, hashed by the SHA-256 written here and cut to the first 16
// digest bytes. If no such file exists, an id is read from the given folder, or drawn at random
// and stored there. Both public entry points try the machine id first, so a stored id goes unread
// while one is available. deviceUniqueIdentifier remembers its answer for the process, while
// ComputeDeviceIdentifier works it out again on each call.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must stay within 1 to 31: at 0 the left shift would be by the full 32 bits, which is
// undefined. The callers here pass 2 to 25.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Folds one block into `h` in place. It reads exactly 64 bytes from `block`, so Sha256 pads the
// end of the message before calling it.
void Compress(std::array<std::uint32_t, 8>& h, const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i) {
        // Assembled big-endian by shifts, so the host's byte order does not matter: bytes 61 62 63
        // 80 become 0x61626380. Each byte is widened to 32 unsigned bits first, because a plain
        // uint8_t would be promoted to signed int before the shift by 24.
        w[i] = (std::uint32_t{block[i * 4]} << 24) | (std::uint32_t{block[i * 4 + 1]} << 16) |
               (std::uint32_t{block[i * 4 + 2]} << 8) | std::uint32_t{block[i * 4 + 3]};
    }
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // Needs ascending order, since later words build on earlier ones: w[16] comes from w[0],
        // w[1], w[9] and w[14]. Overflow wraps modulo 2^32, as the algorithm requires.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // Works on copies, because the old `h` is still needed for the additions after the rounds.
    auto [a, b, c, d, e, f, g, hh] = h;
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t s1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
        const std::uint32_t ch = (e & f) ^ (~e & g);
        const std::uint32_t t1 = hh + s1 + ch + kRoundConstants[i] + w[i];
        const std::uint32_t s0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
        const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + maj;
        // The shift runs from the last variable back to the first so that each takes its
        // neighbour's old value. Assigning `a` first would spread the new value down the chain.
        hh = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Adding to the previous state, rather than replacing it, chains the blocks together.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
}

}  // namespace

std::array<std::uint8_t, 32> Sha256(std::string_view data) {
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::size_t full = data.size() / 64;
    for (std::size_t i = 0; i < full; ++i) Compress(h, bytes + i * 64);

    // Padding: 0x80, zeros, then the message length in bits, big-endian, in one or two blocks.
    std::array<std::uint8_t, 128> tail{};
    const std::size_t rest = data.size() - full * 64;
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (rest > 0) std::memcpy(tail.data(), bytes + full * 64, rest);
    tail[rest] = 0x80;
    // The 0x80 marker and the 8-byte length need 9 bytes after the remainder: 55 left over still
    // fits one block (55 + 9 = 64), 56 needs a second.
    const std::size_t tailLength = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        // Fills backwards from the last byte: a 3-byte message has 24 bits, so the final byte is
        // 0x18 and the seven before it are 0.
        tail[tailLength - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    for (std::size_t offset = 0; offset < tailLength; offset += 64)
        Compress(h, tail.data() + offset);

    std::array<std::uint8_t, 32> digest{};
    for (int i = 0; i < 8; ++i) {
        digest[i * 4] = static_cast<std::uint8_t>(h[i] >> 24);
        digest[i * 4 + 1] = static_cast<std::uint8_t>(h[i] >> 16);
        digest[i * 4 + 2] = static_cast<std::uint8_t>(h[i] >> 8);
        digest[i * 4 + 3] = static_cast<std::uint8_t>(h[i]);
    }
    return digest;
}

std::string ToHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, with leading zeros kept: 0x0f gives "0f", so the result always has
        // `count` * 2 characters.
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0f];
    }
    return out;
}

}  // namespace detail

namespace {

// Changing the salt changes every player's identifier; it is part of the saved data format.
constexpr std::string_view kSalt = "magpie.device-id.v1:";
// Shared by the digest cut, the random id and the check on stored ids. Another size would change
// machine-derived ids and make stored ones count as malformed.
constexpr std::size_t kIdBytes = 16;

std::string Trimmed(std::string text) {
    // Taking unsigned char matters: isspace is undefined for negative values, which a plain char
    // above 0x7f can become.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

std::optional<std::string> ReadSmallFile(const fs::path& file) {
    std::error_code ec;
    // A missing file, a directory or a device is turned away before it is opened, and so is
    // anything over 4096 bytes. An empty file passes and yields an empty string, which the callers
    // handle.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > 4096 || ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Upper-case digits are refused, since ToHex writes only lower-case ones.
bool IsStoredId(std::string_view text) {
    return text.size() == kIdBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string RandomId() {
    // Not the game's seeded Random: two machines run with the same seed must still differ.
    std::random_device device;
    std::array<std::uint8_t, kIdBytes> bytes{};
    for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    return detail::ToHex(bytes.data(), bytes.size());
}

// Writes through a temporary file and a rename, so a crash never leaves half an id.
bool StoreId(const fs::path& file, const std::string& id) {
    // Kept in the same folder as the target, so the rename stays within one file system and
    // replaces the file in one step.
    const fs::path temporary = fs::path(file).concat(".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string line = id + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Synced before the rename; otherwise a power loss could leave the new name pointing at
    // contents that never reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (written && synced) fs::rename(temporary, file, ec);
    if (!written || !synced || ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// List order is priority. Unreadable and blank files are skipped, and nullopt means none of them
// gave an id.
std::optional<std::string> FromMachineId(std::initializer_list<fs::path> machineIdFiles) {
    for (const fs::path& file : machineIdFiles) {
        auto text = ReadSmallFile(file);
        if (!text) continue;
        std::string machineId = Trimmed(std::move(*text));
        if (machineId.empty()) continue;
        // Hashing the trimmed text keeps a trailing newline from changing the identifier.
        const auto digest = detail::Sha256(std::string(kSalt) + machineId);
        return detail::ToHex(digest.data(), kIdBytes);
    }
    return std::nullopt;
}

// Yields an id even when nothing can be stored. An empty `dir` stands for no folder; a missing
// file leads to a new id silently, a malformed one with a warning.
std::string FromStoredId(const fs::path& dir) {
    const fs::path stored = dir.empty() ? fs::path() : dir / "device-id";
    if (!stored.empty()) {
        if (auto text = ReadSmallFile(stored)) {
            std::string id = Trimmed(std::move(*text));
            if (IsStoredId(id)) return id;
            Log::Warning("SystemInfo: {} is malformed; making a new device id", stored.string());
        }
    }
    std::string id = RandomId();
    if (stored.empty() || !StoreId(stored, id)) {
        Log::Warning("SystemInfo: could not keep the device id in {}; it lasts for this run only",
                     stored.empty() ? std::string("(no data folder)") : stored.string());
    }
    return id;
}

}  // namespace

std::string SystemInfo::ComputeDeviceIdentifier(std::initializer_list<fs::path> machineIdFiles,
                                                const fs::path& fallbackDir) {
    if (auto id = FromMachineId(machineIdFiles)) return *id;
    return FromStoredId(fallbackDir);
}

std::string SystemInfo::deviceUniqueIdentifier() {
    static std::optional<std::string> cached;
    if (cached) return *cached;
    cached = FromMachineId({"/etc/machine-id", "/var/lib/dbus/machine-id"});
    if (cached) return *cached;
    // Only machines without a machine id need the data folder.
    fs::path dataDir;
    // On an exception `dataDir` stays empty, so FromStoredId makes an unsaved random id; caching
    // it keeps the answer the same for the rest of the run.
    try {
        dataDir = Paths::DataDir();
    } catch (const std::exception& e) {
        Log::Warning("SystemInfo: no data folder for the device id: {}", e.what());
    }
    cached = FromStoredId(dataDir);
    return *cached;
}

}  // namespace engine
