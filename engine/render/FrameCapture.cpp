// Framebuffer read-back and PNG encoding through Debian's compiled stb_image_write.
#include "engine/render/FrameCapture.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <fmt/format.h>
#include <ctime>
#include <system_error>

namespace engine {

// Captures the framebuffer as a top-row-first RGBA image, writes it as a PNG and picks unused
// screenshot names. Read fills a CapturedImage, which At samples and WritePng encodes, both
// relying on four bytes per pixel and no gaps between rows. At returns a default Color32 outside
// the image.
Color32 CapturedImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

CapturedImage FrameCapture::Read(int width, int height) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows must arrive unpadded to match the buffer size computed above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // OpenGL returns the bottom row first, so rows are flipped: at height 3, output row 0
        // comes from row 2.
        const std::uint8_t* src = bottomUp.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::uint8_t* dst = image.rgba.data() + row * static_cast<std::size_t>(y);
        std::copy(src, src + row, dst);
        // The window is opaque whatever blending left in the alpha channel.
        for (std::size_t x = 3; x < row; x += 4) dst[x] = 255;
    }
    return image;
}

bool FrameCapture::WritePng(const CapturedImage& image, const std::filesystem::path& file,
                            std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = "the image is empty";
        return false;
    }
    std::error_code ec;
    // A failure here is not reported by itself; it surfaces when the PNG cannot be written.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int ok = stbi_write_png(file.string().c_str(), image.width, image.height, 4,
                                  image.rgba.data(), image.width * 4);
    if (!ok) {
        if (error) *error = "could not write '" + file.string() + "'";
        return false;
    }
    return true;
}

std::filesystem::path FrameCapture::NextScreenshotPath(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code ec;
    std::filesystem::path candidate = folder / fmt::format("magpie-{}.png", stamp);
    // The second capture within a second gets "-2", the next "-3". The name is only checked, not
    // reserved, and an error from exists ends the search.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = folder / fmt::format("magpie-{}-{}.png", stamp, n);
    }
    return candidate;
}

}  // namespace engine
