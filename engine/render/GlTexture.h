// A 2D RGBA texture owned by the renderer (sprites, glyph atlases, the white texel).
#pragma once

#include <cstdint>
#include <vector>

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

    /// Side, in texels, of the cells `CellShows` answers for.
    static constexpr int kCoverCell = 8;
    /// Cells across and up of the coverage grid; 0 when it was not worked out (a texture
    /// filled later, or smaller than two cells), and then every cell shows.
    int coverColumns() const { return coverColumns_; }
    int coverRows() const { return coverRows_; }
    /// Whether anything drawn with this texture can show inside the cell (column, row), row 0
    /// at v = 0: false when every texel a linear filter could read there is fully transparent.
    bool CellShows(int column, int row) const {
        return coverage_.empty() ||
               coverage_[static_cast<std::size_t>(row * coverColumns_ + column)] != 0;
    }
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void MeasureCoverage(const std::uint8_t* rgba);

    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
    int coverColumns_ = 0;
    int coverRows_ = 0;
    std::vector<std::uint8_t> coverage_;
};

}  // namespace engine
