// Texture upload. Rows are flipped on upload so texture coordinates grow upwards like
// the rest of the engine's coordinates.
#include "engine/render/GlTexture.h"

#include <epoxy/gl.h>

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
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlTexture::UploadRegion(int x, int y, int width, int height, const std::uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

}  // namespace engine
