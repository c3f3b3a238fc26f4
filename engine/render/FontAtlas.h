// Text drawing through SDL2_ttf: glyphs are rasterised once per size bucket into an atlas
// texture, and strings are laid out into the sprite batch, so changing a counter's text
// costs no texture upload and no allocation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GlTexture;
class SpriteBatch;

enum class TextAlignH : std::uint8_t { Left, Center, Right };
enum class TextAlignV : std::uint8_t { Top, Middle, Bottom };

/// Where a block of text goes: a box in a plane spanned by `right` and `up` (unit vectors
/// scaled by the plane's units per pixel-of-text), origin at the box's bottom-left corner.
struct TextPlacement {
    Vector3 origin;
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    /// Height of a line in the plane's units.
    float size = 32.0f;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    /// Wraps at word boundaries when a line would be wider than boxWidth.
    bool wrap = false;
};

/// Bytes [start, start + length) of the drawn text take this colour instead.
struct TextColorRun {
    int start = 0;
    int length = 0;
    Color color;
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Opens the font file; false (with an error logged) when SDL2_ttf cannot read it.
    bool Open(const std::filesystem::path& fontFile);
    bool isOpen() const { return !fontFile_.empty(); }

    /// Lays out UTF-8 `text` and appends its glyph quads to `batch` (which it switches to
    /// the atlas texture).
    void Draw(SpriteBatch& batch, std::string_view text, const TextPlacement& placement,
              const Color& color, std::span<const TextColorRun> runs = {});
    /// Width of the widest line of `text` when drawn with lines `size` units high.
    float Measure(std::string_view text, float size);

    /// The font shipped in content/fonts, else the system's copy of the same font.
    static std::filesystem::path DefaultFontFile();

private:
    struct Glyph {
        float u0, v0, u1, v1;
        int width, height;
        int advance;
    };
    struct Bucket;
    Bucket* BucketFor(float size);
    const Glyph* GlyphFor(Bucket& bucket, std::uint32_t codepoint);

    std::filesystem::path fontFile_;
    std::vector<std::unique_ptr<Bucket>> buckets_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace engine
