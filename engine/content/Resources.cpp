// Content folder discovery, path checks, text loading, and sprites decoded from PNG (stb_image,
// compiled into Debian's libstb) or generated from small shape descriptions.
#include "engine/content/Resources.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

#include "engine/content/JsonFields.h"
#include "engine/system/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Content files are small; anything bigger is a mistake or a hostile file.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Counts pixels, not bytes: 4096 x 4096 is 16,777,216 pixels, which is 64 MiB once decoded to four
// bytes each. A small compressed file can expand that far, so the cap on file size does not cover
// this.
constexpr long long kMaxSpritePixels = 4096LL * 4096LL;
constexpr int kMaxShapeSize = 1024;

// Tried left to right after the exact path, and the first match wins: with both Items.txt and
// Items.json present, "Items" gives the .txt file.
const std::initializer_list<std::string_view> kTextExtensions = {".txt", ".json", ".csv", ".bytes"};
const std::initializer_list<std::string_view> kSpriteExtensions = {".png", ".json"};

// State shared by the functions here. The two sprite maps are emptied together; clearing just one
// would let the other keep answering with old sprites.
struct State {
    fs::path rootOverride;
    // Keyed by the resolved file path, so "Ring" and "Ring.png" end up sharing one Sprite when
    // they name the same file.
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites;
    // Sprites by the path asked for, so a repeated request (one per catalogue row) costs a
    // lookup rather than path resolution.
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> spritesByRequest;
    // The resolved content folder, for the folder it was resolved from.
    fs::path canonicalRootOf;
    // Empty means not resolved yet, or that the last attempt failed; either way the next call
    // resolves again.
    fs::path canonicalRoot;
};


State& GetState() {
    static State state;
    return state;
}

// The content folder with links resolved, remembered until the folder changes.
fs::path CanonicalContentRoot(std::error_code& ec) {
    State& state = GetState();
    const fs::path root = Resources::ContentRoot();
    // The folder is compared on each call because ContentRoot can change without SetContentRoot,
    // through the environment variable. On a cache hit ec is left as it came in, so callers must
    // pass a fresh one.
    if (root != state.canonicalRootOf || state.canonicalRoot.empty()) {
        state.canonicalRoot = fs::canonical(root, ec);
        if (ec) {
            state.canonicalRoot.clear();
            return {};
        }
        state.canonicalRootOf = root;
    }
    return state.canonicalRoot;
}

// For log lines: outside input is quoted, escaped and cut short.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kMax = 200;
    // The limit counts bytes of input before escaping, and the dots sit outside the quotes to show
    // that the text was cut.
    if (text.size() > kMax) return fmt::format("{:?}...", text.substr(0, kMax));
    return fmt::format("{:?}", text);
}

// Compares whole components, not characters: /a/content2 is not within /a/content, though it
// starts with the same text. The root itself counts as within. Both paths must already be
// resolved, since ".." and links are not interpreted here.
bool IsWithin(const fs::path& root, const fs::path& p) {
    auto [rootEnd, pEnd] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return rootEnd == root.end();
}

// The request as a relative path of plain components, or nothing (with a warning) when it
// could name something outside the content folder.
std::optional<fs::path> CheckRequest(std::string_view request) {
    auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
        Log::Warning("Resources: refused path {}: {}", Quoted(request), why);
        return std::nullopt;
    };
    if (request.empty()) return refuse("the path is empty");
    // System calls end a path at the first NUL, so the file opened could differ from the name that
    // was checked.
    if (request.find('\0') != std::string_view::npos) return refuse("it contains a NUL byte");
    if (request.find('\\') != std::string_view::npos) return refuse("use '/' between folders");
    if (request.front() == '/') return refuse("absolute paths are not allowed");

    fs::path relative;
    std::size_t start = 0;
    // Using <= lets the piece after the last '/' be handled, even an empty one. For "Icons/Ring"
    // the parts are [0,5) and [6,10), then start becomes 11 and the loop ends. Empty and "." parts
    // are dropped, so "a//./b/" becomes "a/b".
    while (start <= request.size()) {
        std::size_t end = request.find('/', start);
        if (end == std::string_view::npos) end = request.size();
        std::string_view part = request.substr(start, end - start);
        // Refuses just a component that is exactly "..", so a name such as "a..b" passes.
        if (part == "..") return refuse("\"..\" is not allowed");
        if (!part.empty() && part != ".") relative /= fs::path(std::string(part));
        start = end + 1;
    }
    // Reached by requests such as "." or "./", whose parts were all dropped.
    if (relative.empty()) return refuse("the path names no file");
    return relative;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        Log::Warning("Resources: {} is larger than {} bytes; not loaded", file.string(),
                     kMaxFileBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The file may have shrunk since its size was taken, so the text is cut to what was read. Such
    // a short read sets eofbit and failbit but not badbit, and is accepted.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return text;
}

enum class Shape { Circle, Square, Diamond, Triangle, Ring, Cross };

// u, v in 0..1 across the image, v growing downwards.
bool Inside(Shape shape, float u, float v) {
    const float dx = u - 0.5f;
    const float dy = v - 0.5f;
    switch (shape) {
        case Shape::Circle:
            // Radius 0.5 squared, so the disc touches the image edges.
            return dx * dx + dy * dy <= 0.25f;
        case Shape::Square:
            return true;
        case Shape::Diamond:
            return std::fabs(dx) + std::fabs(dy) <= 0.5f;
        case Shape::Triangle:
            // The allowed half-width is v / 2: nothing but the centre line at v = 0, half the
            // image width at v = 0.5, and the full width at v = 1.
            return std::fabs(dx) * 2.0f <= v;  // apex at the top centre
        case Shape::Ring: {
            const float r2 = dx * dx + dy * dy;
            // Squared radii again: outer 0.5, inner 0.3.
            return r2 <= 0.25f && r2 >= 0.09f;
        }
        case Shape::Cross:
            // Each bar reaches 1/6 to either side of the centre, so it is a third of the image
            // wide.
            return std::fabs(dx) <= 1.0f / 6.0f || std::fabs(dy) <= 1.0f / 6.0f;
    }
    return false;
}

std::uint8_t ToByte(float channel) {
    // Clamping comes first because a value outside 0..255 would not survive the narrowing cast.
    // lround rounds halves away from zero: 0.5 gives 127.5, stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

std::shared_ptr<Sprite> GenerateShape(const std::string& text, ContentErrors& errors) {
    auto json = ParseJson(text, errors);
    if (!json) return nullptr;
    // Errors are counted from here, so problems already in the collector do not fail this shape,
    // and several bad fields can be reported in one pass before giving up.
    const std::size_t before = errors.Count();
    Shape shape = Shape::Square;
    Color color = Color::white;
    int size = 64;
    float pixelsPerUnit = 100.0f;
    ReadEnumField(*json, "shape", shape,
                  {{"circle", Shape::Circle},
                   {"square", Shape::Square},
                   {"diamond", Shape::Diamond},
                   {"triangle", Shape::Triangle},
                   {"ring", Shape::Ring},
                   {"cross", Shape::Cross}},
                  errors);
    ReadField(*json, "color", color, errors);
    ReadOptionalField(*json, "size", size, errors);
    ReadOptionalField(*json, "pixelsPerUnit", pixelsPerUnit, errors);
    if (size < 1 || size > kMaxShapeSize) {
        errors.Add(JsonPointer("/size"), fmt::format("must be between 1 and {}", kMaxShapeSize));
    }
    // Written as a negated comparison so that NaN is refused as well.
    if (!(pixelsPerUnit > 0.0f)) errors.Add(JsonPointer("/pixelsPerUnit"), "must be positive");
    if (errors.Count() != before) return nullptr;

    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = size;
    sprite->pixelsPerUnit = pixelsPerUnit;
    // The cast comes first so the whole product is computed in size_t. A size of 64 takes 16,384
    // bytes.
    sprite->rgba.resize(static_cast<std::size_t>(size) * size * 4);
    const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
    // 4×4 samples per pixel give smooth edges at icon sizes.
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid inside the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875, then are scaled to 0..1 across the image.
                    const float u = (static_cast<float>(x) + (sx + 0.5f) / kSamples) / size;
                    const float v = (static_cast<float>(y) + (sy + 0.5f) / kSamples) / size;
                    covered += Inside(shape, u, v) ? 1 : 0;
                }
            }
            std::uint8_t* px = &sprite->rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            px[0] = r;
            px[1] = g;
            px[2] = b;
            // Coverage goes into alpha alone and the colour stays at full strength, as straight
            // alpha requires. With 8 of 16 samples inside and an opaque colour, alpha is 128.
            px[3] = ToByte(color.a * static_cast<float>(covered) / (kSamples * kSamples));
        }
    }
    return sprite;
}

std::shared_ptr<Sprite> DecodeImage(const std::string& bytes, ContentErrors& errors) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());  // ReadWholeFile caps the size
    int width = 0, height = 0, channels = 0;
    // Reads the header alone, so the dimensions can be checked before any pixels are decoded.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        errors.Add(errors.File(), "",
                   fmt::format("not a readable image ({})", stbi_failure_reason()));
        return nullptr;
    }
    // Widened before multiplying, since the product of two ints could overflow. 8192 x 2048 just
    // fits the limit; 5000 x 4000 is refused.
    if (static_cast<long long>(width) * height > kMaxSpritePixels) {
        errors.Add(errors.File(), "", fmt::format("image of {}x{} is too large", width, height));
        return nullptr;
    }
    // The final 4 asks for RGBA output whatever the file holds; channels receives the file's own
    // count and does not describe the buffer.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        errors.Add(errors.File(), "",
                   fmt::format("not a readable image ({})", stbi_failure_reason()));
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->width = width;
    sprite->height = height;
    sprite->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    // The buffer belongs to stb_image and must be released through it, once the pixels have been
    // copied.
    stbi_image_free(pixels);
    return sprite;
}

}  // namespace

void Resources::SetContentRoot(const fs::path& root) {
    State& state = GetState();
    std::error_code ec;
    // Made absolute now, so a later change of working directory does not move the content folder.
    state.rootOverride = root.empty() ? fs::path() : fs::absolute(root, ec);
    if (ec) state.rootOverride = root;
    state.sprites.clear();
    state.spritesByRequest.clear();
    // Forces a fresh resolution even when the same folder is set again, in case it is a link that
    // now points elsewhere.
    state.canonicalRoot.clear();
}

fs::path Resources::ContentRoot() {
    const State& state = GetState();
    if (!state.rootOverride.empty()) return state.rootOverride;
    std::error_code ec;
    // A variable that is set but empty counts as unset. It is read on each call that has no
    // override.
    if (const char* env = std::getenv("MAGPIE_CONTENT_DIR"); env != nullptr && *env != '\0') {
        fs::path fromEnv = fs::absolute(env, ec);
        return ec ? fs::path(env) : fromEnv;
    }
    // Asked once per resource lookup: the folder beside the binary, once found, is kept.
    static fs::path besideBinary;
    if (!besideBinary.empty()) return besideBinary;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "content";
        // Just a successful find is kept; until then each call looks again, so a folder that
        // appears later is still picked up.
        if (fs::is_directory(beside, ec)) {
            besideBinary = beside;
            return beside;
        }
    }
    fs::path local = fs::absolute("content", ec);
    return ec ? fs::path("content") : local;
}

namespace {

// Separates a refusal from a plain miss: both leave file empty, but a refusal has already been
// logged and callers should not warn again.
struct Lookup {
    std::optional<fs::path> file;
    bool refused = false;  // already reported
};

Lookup Find(std::string_view path, std::initializer_list<std::string_view> extensions) {
    auto relative = CheckRequest(path);
    if (!relative) return {std::nullopt, true};
    std::error_code ec;
    // The root itself may be a link (the build links content/ next to the binary), so the
    // containment check runs against its resolved form.
    const fs::path root = CanonicalContentRoot(ec);
    // A content folder that cannot be resolved counts as a plain miss, not a refusal.
    if (ec) return {};

    auto tryCandidate = [&](const fs::path& candidate, bool& refused) -> std::optional<fs::path> {
        std::error_code e;
        const fs::path full = root / candidate;
        // This follows links, so a link to a regular file goes on to the containment check below,
        // while a broken link or a folder takes this branch.
        if (!fs::is_regular_file(full, e)) {
            // A link that points outside is refused even when its target is missing.
            if (fs::is_symlink(fs::symlink_status(full, e))) {
                // The weak form accepts a target that does not exist, which canonical would report
                // as an error.
                const fs::path target = fs::weakly_canonical(full, e);
                if (e || !IsWithin(root, target)) refused = true;
            }
            return std::nullopt;
        }
        const fs::path resolved = fs::canonical(full, e);
        if (e) return std::nullopt;
        if (!IsWithin(root, resolved)) {
            refused = true;
            return std::nullopt;
        }
        // Returns the resolved path rather than the one asked for, so later reads and the sprite
        // cache work with the real file.
        return resolved;
    };

    bool refused = false;
    std::optional<fs::path> found = tryCandidate(*relative, refused);
    // A refusal ends the search: an exact name that leads outside is not followed by tries with
    // extensions.
    for (auto ext = extensions.begin(); !found && !refused && ext != extensions.end(); ++ext) {
        fs::path withExt = *relative;
        // Appends text without replacing an existing extension: "v1.2" becomes "v1.2.png", not
        // "v1.png".
        withExt += std::string(*ext);
        found = tryCandidate(withExt, refused);
    }
    if (refused) {
        Log::Warning("Resources: refused path {}: it leads outside the content folder",
                     Quoted(path));
        return {std::nullopt, true};
    }
    return {found, false};
}

}  // namespace

std::optional<fs::path> Resources::Resolve(std::string_view path,
                                           std::initializer_list<std::string_view> extensions) {
    return Find(path, extensions).file;
}

std::optional<std::string> Resources::ReadConfined(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    // A relative file is taken from the working directory, not from root. The weak form lets a
    // missing file outside the root still be refused with a warning.
    const fs::path realFile = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) return std::nullopt;
    if (!IsWithin(realRoot, realFile)) {
        Log::Warning("Resources: refused {}: it leads outside the content folder {}",
                     Quoted(file.string()), Quoted(root.string()));
        return std::nullopt;
    }
    if (!fs::is_regular_file(realFile, ec)) return std::nullopt;
    return ReadWholeFile(realFile);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, kTextExtensions);
    if (!file) return std::nullopt;
    return ReadWholeFile(*file);
}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path) {
    State& requests = GetState();
    // The folder is part of the key because the environment variable can change it without the
    // caches being cleared.
    std::string requestKey = ContentRoot().string();
    requestKey += '\n';
    requestKey += path;
    if (auto it = requests.spritesByRequest.find(requestKey);
        it != requests.spritesByRequest.end()) {
        // May be nullptr, for a request that failed before; its warning is not repeated.
        return it->second;
    }
    const Lookup lookup = Find(path, kSpriteExtensions);
    if (!lookup.file) {
        if (!lookup.refused) {
            Log::Warning("Resources: sprite {} not found in {}", Quoted(path),
                         ContentRoot().string());
        }
        // Misses are remembered too (until the folder changes or the cache is emptied): a
        // catalogue can ask for the same missing icon on every row.
        requests.spritesByRequest.emplace(std::move(requestKey), nullptr);
        return nullptr;
    }
    const fs::path* file = &*lookup.file;
    State& state = GetState();
    // Second cache level: a new spelling of a file already loaded finds its sprite here and is
    // then remembered under that request too.
    const std::string key = file->string();
    if (auto it = state.sprites.find(key); it != state.sprites.end()) {
        state.spritesByRequest.emplace(std::move(requestKey), it->second);
        return it->second;
    }

    std::error_code ec;
    const fs::path root = CanonicalContentRoot(ec);
    ContentErrors errors(file->lexically_relative(root).string());
    std::shared_ptr<Sprite> sprite;
    if (auto bytes = ReadWholeFile(*file)) {
        // Chosen by extension alone: exactly ".json" is a shape description, and any other file
        // asked for by its full name goes to the image decoder.
        sprite = file->extension() == ".json" ? GenerateShape(*bytes, errors)
                                              : DecodeImage(*bytes, errors);
    } else {
        errors.Add(errors.File(), "", "could not be read");
    }
    if (!sprite) {
        errors.LogAll(0, LogLevel::Warning);
        Log::Warning("Resources: sprite {} could not be loaded", Quoted(path));
        state.spritesByRequest.emplace(std::move(requestKey), nullptr);
        return nullptr;
    }
    // Taken from the resolved file, so a sprite reached through a link bears the name of the
    // link's target.
    sprite->name = file->stem().string();
    sprite->pivot = Vector2(static_cast<float>(sprite->width) * 0.5f,
                            static_cast<float>(sprite->height) * 0.5f);
    state.sprites.emplace(key, sprite);
    state.spritesByRequest.emplace(std::move(requestKey), sprite);
    return sprite;
}

void Resources::UnloadUnusedAssets() {
    // Sprites still in use are dropped from the cache too, so asking again builds a second,
    // separate Sprite. Remembered misses go as well, which lets a file added since be found.
    GetState().sprites.clear();
    GetState().spritesByRequest.clear();
}

}  // namespace engine
