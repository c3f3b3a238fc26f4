// Glyph atlases per size bucket. Sizes are rounded up to a bucket and scaled down a
// little when drawn, which keeps the number of atlases small and the glyphs sharp.
#include "engine/render/FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/system/Log.h"
#include "engine/content/Resources.h"
#include "engine/render/GlTexture.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

namespace {

// Turns UTF-8 text into textured quads. Measure and Draw pick an atlas through BucketFor, decode
// the text with NextCodepoint and take each glyph from GlyphFor, which rasterises it on first use
// and caches it in the bucket. Open has to succeed first: until then BucketFor returns null,
// Measure gives 0 and Draw adds nothing. Line spans and colour runs are byte offsets into the
// whole text, so both index the same string.
constexpr int kBucketSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = 0;
    std::uint32_t cp = 0;
    // The lead byte gives the number of continuation bytes and the top bits of the value. For E2
    // 82 AC, cp starts at 2, becomes (2 << 6) | 2 = 130, then (130 << 6) | 0x2C = 0x20AC.
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // A byte that does not continue the sequence is left unread, so the next call decodes it
        // afresh. The lead byte is already consumed, so caller loops still advance.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool EnsureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Error("SDL2_ttf could not start: {}", TTF_GetError());
        return false;
    }
    return true;
}

}  // namespace

// The atlas for one pixel size. It owns its font handle, which is null only when opening failed
// and BucketFor drops the bucket.
struct FontAtlas::Bucket {
    int pixelSize = 0;
    TTF_Font* font = nullptr;
    int height = 0;
    int lineSkip = 0;
    GlTexture texture;
    // Glyphs are packed in rows: the pen is the top-left texel of the next glyph, and rowHeight is
    // the tallest glyph in the current row.
    int penX = 0, penY = 0, rowHeight = 0;
    // Once set it stays set: cached glyphs still draw, but new ones are refused.
    bool full = false;
    // Pointers to the elements survive later insertions, so a Glyph from GlyphFor stays valid as
    // long as its bucket.
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    ~Bucket() {
        if (font) TTF_CloseFont(font);
    }
};

// Byte range [begin, end) of one line, without the newline or space that ended it, and its width
// in the plane's units.
struct LineSpan {
    std::size_t begin, end;
    float width;
};

// Line spans of the last layout; kept across calls so layouts reuse their storage.
static thread_local std::vector<LineSpan> tLines;

// Defined here, like the destructor, because unique_ptr needs the complete Bucket type.
FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
    buckets_.clear();
}

std::filesystem::path FontAtlas::DefaultFontFile() {
    std::error_code ec;
    const auto shipped = Resources::ContentRoot() / "fonts" / "DejaVuSans.ttf";
    if (std::filesystem::exists(shipped, ec)) return shipped;
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(system, ec)) return system;
    // With neither file present, the shipped path is returned, so the error from Open names it.
    return shipped;
}

bool FontAtlas::Open(const std::filesystem::path& fontFile) {
    if (!EnsureTtf()) return false;
    TTF_Font* probe = TTF_OpenFont(fontFile.string().c_str(), 16);
    if (!probe) {
        Log::Error("Font '{}' could not be opened: {}", fontFile.string(), TTF_GetError());
        return false;
    }
    // The probe only proves that the font can be read; each bucket opens its own handle. A failed
    // probe returns before this point and leaves the previous font and its buckets in use.
    TTF_CloseFont(probe);
    buckets_.clear();
    fontFile_ = fontFile;
    return true;
}

FontAtlas::Bucket* FontAtlas::BucketFor(float size) {
    if (fontFile_.empty()) return nullptr;
    int wanted = kBucketSizes[std::size(kBucketSizes) - 1];
    for (int s : kBucketSizes) {
        // Relies on ascending sizes. The 2% tolerance keeps 32.5 in the 32 bucket (limit 31.85),
        // while 33 needs 32.34 and moves to 40. Sizes too large for any bucket use 128.
        if (static_cast<float>(s) >= size * 0.98f) {
            wanted = s;
            break;
        }
    }
    for (auto& b : buckets_) {
        if (b->pixelSize == wanted) return b.get();
    }
    auto bucket = std::make_unique<Bucket>();
    bucket->pixelSize = wanted;
    bucket->font = TTF_OpenFont(fontFile_.string().c_str(), wanted);
    if (!bucket->font) {
        Log::Error("Font '{}' at {} px could not be opened: {}", fontFile_.string(), wanted,
                   TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(bucket->font, TTF_HINTING_LIGHT);
    bucket->height = TTF_FontHeight(bucket->font);
    bucket->lineSkip = std::max(TTF_FontLineSkip(bucket->font), bucket->height);
    bucket->texture.Upload(kAtlasSize, kAtlasSize, nullptr, true);
    // Clear the atlas so unfilled texels are transparent.
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    bucket->texture.UploadRegion(0, 0, kAtlasSize, kAtlasSize, zeros.data());
    buckets_.push_back(std::move(bucket));
    // The local unique_ptr is empty after the move. The raw pointer outlives growth of the vector,
    // which moves only the owners.
    Bucket* b = buckets_.back().get();
    // Printable ASCII is rasterised up front, so ordinary text causes no uploads while drawing.
    for (std::uint32_t c = 32; c < 127; ++c) GlyphFor(*b, c);
    return b;
}

const FontAtlas::Glyph* FontAtlas::GlyphFor(Bucket& b, std::uint32_t codepoint) {
    auto it = b.glyphs.find(codepoint);
    if (it != b.glyphs.end()) return &it->second;
    if (b.full) return nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!TTF_GlyphIsProvided32(b.font, codepoint) ||
        TTF_GlyphMetrics32(b.font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // Characters the font lacks are drawn as '?'. The test stops endless recursion when '?' is
        // missing too.
        if (codepoint != '?') return GlyphFor(b, '?');
        return nullptr;
    }
    // A zero width marks a glyph that only advances the pen: a space, or one whose rendering
    // failed.
    Glyph glyph{0, 0, 0, 0, 0, b.height, advance};
    if (codepoint != ' ') {
        // Rendered in white because the text colour travels with each quad in Draw.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(b.font, codepoint, white);
        SDL_Surface* rgba =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (rgba) {
            const int w = rgba->w, h = rgba->h;
            // With the pen at 1000, a glyph 30 wide needs 1031 texels, so it starts a new row
            // below the tallest glyph of this one.
            if (b.penX + w + kPadding > kAtlasSize) {
                b.penX = 0;
                b.penY += b.rowHeight + kPadding;
                b.rowHeight = 0;
            }
            if (b.penY + h > kAtlasSize) {
                b.full = true;
                SDL_FreeSurface(rgba);
                Log::Warning("Glyph atlas for {} px is full; further characters are skipped",
                             b.pixelSize);
                return nullptr;
            }
            scratch_.resize(static_cast<std::size_t>(w) * h * 4);
            SDL_LockSurface(rgba);
            for (int y = 0; y < h; ++y) {
                // Copied row by row because the surface's pitch may exceed w * 4, while the upload
                // buffer is tightly packed.
                const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
                std::copy(src, src + w * 4, scratch_.data() + static_cast<std::size_t>(y) * w * 4);
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
            b.texture.UploadRegion(b.penX, b.penY, w, h, scratch_.data());
            const float inv = 1.0f / kAtlasSize;
            glyph = Glyph{b.penX * inv, b.penY * inv, (b.penX + w) * inv, (b.penY + h) * inv, w, h,
                          advance};
            b.penX += w + kPadding;
            b.rowHeight = std::max(b.rowHeight, h);
        }
    }
    return &b.glyphs.emplace(codepoint, glyph).first->second;
}

float FontAtlas::Measure(std::string_view text, float size) {
    Bucket* b = BucketFor(size);
    if (!b) return 0.0f;
    // Scaling by the font's height makes a line `size` units high: at size 30 and height 40, an
    // advance of 20 counts as 15.
    const float scale = size / static_cast<float>(b->height);
    float widest = 0.0f, line = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            continue;
        }
        if (const Glyph* g = GlyphFor(*b, cp)) line += static_cast<float>(g->advance) * scale;
    }
    return std::max(widest, line);
}

void FontAtlas::Draw(SpriteBatch& batch, std::string_view text, const TextPlacement& p,
                     const Color& color, std::span<const TextColorRun> runs) {
    Bucket* b = BucketFor(p.size);
    if (!b || text.empty()) return;
    const float scale = p.size / static_cast<float>(b->height);

    // Break into lines: at newlines, and at spaces when wrapping.
    auto& lines = tLines;
    lines.clear();
    {
        std::size_t lineBegin = 0, lastSpace = std::string_view::npos;
        float width = 0.0f, widthAtSpace = 0.0f;
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t at = i;
            const std::uint32_t cp = NextCodepoint(text, i);
            if (cp == '\n') {
                lines.push_back({lineBegin, at, width});
                lineBegin = i;
                width = 0.0f;
                lastSpace = std::string_view::npos;
                continue;
            }
            const Glyph* g = GlyphFor(*b, cp);
            const float advance = g ? static_cast<float>(g->advance) * scale : 0.0f;
            if (cp == ' ') {
                lastSpace = at;
                widthAtSpace = width;
            }
            // Only a space after the line's start can break it, so a word wider than the box
            // overflows whole and no empty line is produced.
            if (p.wrap && p.boxWidth > 0.0f && width + advance > p.boxWidth &&
                lastSpace != std::string_view::npos && lastSpace > lineBegin) {
                lines.push_back({lineBegin, lastSpace, widthAtSpace});
                lineBegin = lastSpace + 1;
                // Keeps only the width already laid out after the space. With advances of 10 and a
                // box of 45, "ab cd" breaks at 'd': 40 - (20 + 10) leaves 10 for 'c'. If the space
                // itself overflows, the result is -10 and the addition below brings it to 0.
                width -= widthAtSpace + static_cast<float>(GlyphFor(*b, ' ')->advance) * scale;
                lastSpace = std::string_view::npos;
            }
            width += advance;
        }
        // Pushed even when empty, so there is at least one line and lines.size() - 1 below cannot
        // wrap around.
        lines.push_back({lineBegin, text.size(), width});
    }

    const float lineStep = static_cast<float>(b->lineSkip) * scale;
    const float lineHeight = static_cast<float>(b->height) * scale;
    const float blockHeight = lineStep * static_cast<float>(lines.size() - 1) + lineHeight;
    float top = p.boxHeight;
    // `top` is measured upwards from the box's bottom edge. A block of 115 in a box of 200 starts
    // at 157.5, leaving 42.5 above and below.
    if (p.alignV == TextAlignV::Middle) top = (p.boxHeight + blockHeight) * 0.5f;
    if (p.alignV == TextAlignV::Bottom) top = blockHeight;

    batch.SetTexture(&b->texture);
    for (const LineSpan& line : lines) {
        float x = 0.0f;
        if (p.alignH == TextAlignH::Center) x = (p.boxWidth - line.width) * 0.5f;
        if (p.alignH == TextAlignH::Right) x = p.boxWidth - line.width;
        for (std::size_t i = line.begin; i < line.end;) {
            const std::size_t at = i;
            const std::uint32_t cp = NextCodepoint(text, i);
            Color glyphColor = color;
            for (const TextColorRun& run : runs) {
                // Runs are matched by the character's first byte; where runs overlap, the first in
                // the span wins.
                if (static_cast<int>(at) >= run.start &&
                    static_cast<int>(at) < run.start + run.length) {
                    glyphColor = run.color;
                    break;
                }
            }
            const Glyph* g = GlyphFor(*b, cp);
            if (!g) continue;
            if (g->width > 0) {
                const float w = static_cast<float>(g->width) * scale;
                const float h = static_cast<float>(g->height) * scale;
                const Vector3 bl = p.origin + p.right * x + p.up * (top - h);
                const Vector3 br = bl + p.right * w;
                const Vector3 tr = br + p.up * h;
                const Vector3 tl = bl + p.up * h;
                // v1 goes with the bottom corners because atlas rows run downwards while `up`
                // points upwards.
                batch.Quad(bl, br, tr, tl, {g->u0, g->v1}, {g->u1, g->v0}, glyphColor);
            }
            x += static_cast<float>(g->advance) * scale;
        }
        top -= lineStep;
    }
}

}  // namespace engine
