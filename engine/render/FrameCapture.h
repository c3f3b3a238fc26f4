// Reading the drawn frame back and saving it as a PNG (screenshots, render tests).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

struct CapturedImage {
    int width = 0;
    int height = 0;
    /// RGBA, top row first (as image files store it).
    std::vector<std::uint8_t> rgba;

    /// The pixel at (x, y) counted from the top-left corner.
    Color32 At(int x, int y) const;
};

class FrameCapture {
public:
    /// Reads the current framebuffer's pixels (the back buffer, before the swap).
    static CapturedImage Read(int width, int height);
    /// Writes a PNG; false with `error` set when the file cannot be written.
    static bool WritePng(const CapturedImage& image, const std::filesystem::path& file,
                         std::string* error);
    /// "magpie-YYYYMMDD-HHMMSS.png" in `folder`, with a counter if that name is taken.
    static std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder);
};

}  // namespace engine
