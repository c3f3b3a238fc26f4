// Pixel recipes for the generated sprites; each is made once and shared.
#include "game/items/LootSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/math/Color.h"

namespace game::items {

namespace {

using Shader = std::function<engine::Color(float u, float v)>;

// Calls the shader once per pixel, at the pixel's centre, and stores four bytes each in row order.
// The pivot is the middle of the image. A 96 by 48 sprite takes 18432 bytes and, at 240 pixels a
// unit, measures 0.4 by 0.2 units.
std::shared_ptr<const engine::Sprite> Make(const char* name, int width, int height,
                                           float pixelsPerUnit, const Shader& shade) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->width = width;
    sprite->height = height;
    sprite->pivot = {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->rgba.resize(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // u, v in 0..1 with v up (the rows are stored top first).
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            // With a height of 48 the first row gets v of about 0.99 and the last about 0.01.
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const engine::Color c = shade(u, v);
            const std::size_t i = static_cast<std::size_t>((y * width + x) * 4);
            // Clamping comes before the conversion, so a shader value outside 0..1 saturates
            // instead of wrapping round. 0.5 becomes 128.
            auto byte = [](float f) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
            };
            sprite->rgba[i] = byte(c.r);
            sprite->rgba[i + 1] = byte(c.g);
            sprite->rgba[i + 2] = byte(c.b);
            sprite->rgba[i + 3] = byte(c.a);
        }
    }
    return sprite;
}

float Distance(float ax, float ay, float bx, float by) {
    return std::hypot(ax - bx, ay - by);
}

}  // namespace

std::shared_ptr<const engine::Sprite> PriceTagSprite() {
    static const auto sprite = Make("PriceTag", 96, 48, 240.0f, [](float u, float v) {
        // A rounded rectangle: corners cut by circles of radius 0.2 (in tag heights).
        const float x = u * 2.0f;  // 0..2 across, 0..1 up
        const float r = 0.2f;
        // The clamp finds the nearest point of the inner rectangle that is r smaller on each side.
        // Near a corner that is the circle's centre: (0.05, 0.05) is about 0.212 from (0.2, 0.2),
        // more than r, so it stays transparent.
        const float cx = std::clamp(x, r, 2.0f - r);
        const float cy = std::clamp(v, r, 1.0f - r);
        if (Distance(x, v, cx, cy) > r) return engine::Color(0, 0, 0, 0);
        // The rim is 0.06 of the tag's height, just under 3 of its 48 pixels.
        const bool rim = Distance(x, v, cx, cy) > r - 0.06f || x < 0.06f || x > 1.94f ||
                         v < 0.06f || v > 0.94f;
        return rim ? engine::Color(0.35f, 0.25f, 0.0f, 1.0f) : engine::Color(1.0f, 0.85f, 0.2f, 1.0f);
    });
    return sprite;
}

namespace {

// The first match wins, from the outside in: clear background, outline, eyes, mouth, then skin.
// Moving the skin colour earlier would cover the features.
engine::Color Face(float u, float v, bool happy) {
    const float d = Distance(u, v, 0.5f, 0.5f);
    if (d > 0.48f) return engine::Color(0, 0, 0, 0);
    const engine::Color ink(0.15f, 0.1f, 0.0f, 1.0f);
    if (d > 0.44f) return ink;
    if (Distance(u, v, 0.35f, 0.62f) < 0.06f || Distance(u, v, 0.65f, 0.62f) < 0.06f) return ink;
    // The mouth: a parabola below the centre, its ends up for a smile and down for a frown.
    const float mx = u - 0.5f;
    // At the middle the smile lies at v = 0.26 and at its ends, mx = 0.22, at about 0.337. The
    // frown runs from 0.34 down to about 0.263.
    const float mouth = happy ? 0.26f + 1.6f * mx * mx : 0.34f - 1.6f * mx * mx;
    if (std::abs(mx) < 0.22f && std::abs(v - mouth) < 0.035f) return ink;
    return happy ? engine::Color(1.0f, 0.85f, 0.1f, 1.0f) : engine::Color(0.95f, 0.55f, 0.2f, 1.0f);
}

}  // namespace

std::shared_ptr<const engine::Sprite> FaceSprite(bool happy) {
    // Both faces are built on the first call, whichever one is asked for, so later calls only copy
    // a pointer.
    static const auto smile =
        Make("HappyFace", 64, 64, 160.0f, [](float u, float v) { return Face(u, v, true); });
    static const auto frown =
        Make("SadFace", 64, 64, 160.0f, [](float u, float v) { return Face(u, v, false); });
    return happy ? smile : frown;
}

std::shared_ptr<const engine::Sprite> GlitchSprite() {
    static const auto sprite = Make("Glitch", 64, 32, 80.0f, [](float u, float v) {
        // v stays below 1 at pixel centres, so the bands run from 0 to 8.
        const int band = static_cast<int>(v * 9.0f);
        // The sine of the band number gives each band a scattered but fixed shift in 0..1, so the
        // pattern is the same on every run.
        const float shift = std::sin(static_cast<float>(band) * 12.9898f) * 0.5f + 0.5f;
        // The fraction repeats seven times across the width. Each repeat is 30% cyan, 25% magenta,
        // 15% white and 30% near black.
        const float stripe = std::fmod(u * 7.0f + shift * 3.0f, 1.0f);
        if (stripe < 0.3f) return engine::Color(0.0f, 1.0f, 1.0f, 0.85f);
        if (stripe < 0.55f) return engine::Color(1.0f, 0.0f, 1.0f, 0.85f);
        if (stripe < 0.7f) return engine::Color(1.0f, 1.0f, 1.0f, 0.9f);
        return engine::Color(0.05f, 0.05f, 0.1f, 0.8f);
    });
    return sprite;
}

}  // namespace game::items
