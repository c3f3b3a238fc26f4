// Texture upload. Rows are flipped on upload so texture coordinates grow upwards like
// the rest of the engine's coordinates.
#include "engine/render/GlTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine {

GlTexture::~GlTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

void GlTexture::Upload(int width, int height, const std::uint8_t* rgba, bool smooth) {
    if (!id_) glGenTextures(1, &id_);
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> flipped;
    if (rgba) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        flipped.resize(row * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* src = rgba + row * static_cast<std::size_t>(height - 1 - y);
            std::copy(src, src + row, flipped.data() + row * static_cast<std::size_t>(y));
        }
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba ? flipped.data() : nullptr);
    MeasureCoverage(rgba ? flipped.data() : nullptr);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlTexture::MeasureCoverage(const std::uint8_t* rgba) {
    coverage_.clear();
    coverColumns_ = coverRows_ = 0;
    if (!rgba || width_ < 2 * kCoverCell || height_ < 2 * kCoverCell) return;
    coverColumns_ = (width_ + kCoverCell - 1) / kCoverCell;
    coverRows_ = (height_ + kCoverCell - 1) / kCoverCell;
    coverage_.assign(static_cast<std::size_t>(coverColumns_ * coverRows_), 0);
    // A texel with any alpha marks its own cell and the cells of its neighbours: a linear
    // filter near a cell's edge reads the texels just across it.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (rgba[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3] == 0) continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height_ - 1); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width_ - 1); ++nx) {
                    coverage_[static_cast<std::size_t>((ny / kCoverCell) * coverColumns_ +
                                                       nx / kCoverCell)] = 1;
                }
            }
        }
    }
}

void GlTexture::UploadRegion(int x, int y, int width, int height, const std::uint8_t* rgba) {
    // The region may bring alpha where the grid said none: forget the grid.
    coverage_.clear();
    coverColumns_ = coverRows_ = 0;
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace engine
