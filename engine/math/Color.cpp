// Colour text conversions (HTML-style hex), used by tuning assets and scene layouts.
#include "engine/math/Color.h"

#include <cstdio>

#include "engine/math/Color32.h"

namespace engine {

namespace {

// Gives 0 to 15, or -1 for a non-hex character, which Parse tests for to reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the seven-character form comes out opaque.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Seven characters give 3 pairs and nine give 4, so the loop cannot write past bytes.
    std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int hi = HexDigit(text[1 + 2 * i]);
        int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The pair "80" gives 8 * 16 + 0 = 128.
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
}

std::string Color::ToHtmlStringRGBA() const {
    Color32 c(*this);
    // '#', eight digits and the terminating zero fill exactly 10 bytes.
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buffer;
}

}  // namespace engine
