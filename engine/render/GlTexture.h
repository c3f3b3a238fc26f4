// A 2D RGBA texture owned by the renderer (sprites, glyph atlases, the white texel).
#pragma once

#include <cstdint>

namespace engine {

class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    /// Uploads straight-alpha RGBA rows, top row first (flipped so v = 0 is the bottom).
    void Upload(int width, int height, const std::uint8_t* rgba, bool smooth);
    /// Replaces a region of an uploaded texture; rows top first in texture space as given.
    void UploadRegion(int x, int y, int width, int height, const std::uint8_t* rgba);
    void Bind(int unit) const;
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
