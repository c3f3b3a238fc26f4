// Textured quads: a texture's coverage grid leaves out only cells where nothing can show, and
// a quad drawn through the grid looks like the same quad drawn whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/render/GlTexture.h"
#include "tests/render/RenderFixture.h"

#include <epoxy/gl.h>

namespace engine::test {
namespace {

constexpr int kSide = 64;

// A soft-edged ring of mid radius `radius`: transparent in the middle and the corners, like a
// button's rim; a small radius makes a dot with a wide transparent margin.
std::vector<std::uint8_t> RingPixels(float radius = 24.0f) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide * kSide * 4), 0);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float r = std::hypot(x + 0.5f - kSide / 2.0f, y + 0.5f - kSide / 2.0f);
            const float alpha = std::clamp(1.0f - std::abs(r - radius) / 4.0f, 0.0f, 1.0f);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSide + x) * 4)];
            p[0] = static_cast<std::uint8_t>(4 * x);
            p[1] = static_cast<std::uint8_t>(4 * y);
            p[2] = 200;
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return rgba;
}

/// The same pixels uploaded twice: with a coverage grid, and filled afterwards (no grid).
struct GridAndWhole {
    explicit GridAndWhole(const std::vector<std::uint8_t>& rgba) {
        covered.Upload(kSide, kSide, rgba.data(), true);
        // Filled afterwards, in texture row order (bottom first).
        std::vector<std::uint8_t> bottomFirst;
        for (int y = kSide - 1; y >= 0; --y) {
            const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y * kSide * 4);
            bottomFirst.insert(bottomFirst.end(), row, row + kSide * 4);
        }
        whole.Upload(kSide, kSide, nullptr, true);
        whole.UploadRegion(0, 0, kSide, kSide, bottomFirst.data());
    }
    GlTexture covered;
    GlTexture whole;
};

class SpriteBatchTest : public RenderTest {
protected:
    CapturedImage DrawQuad(const GlTexture& texture, const Vector3 corners[4], Vector2 uvMin,
                           Vector2 uvMax, RoundShape round = {}, Color color = Color(1, 1, 1, 0.9f)) {
        glViewport(0, 0, kRenderWidth, kRenderHeight);
        glClearColor(0.1f, 0.2f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats.Reset();
        batch().Begin(Matrix4x4::Ortho(0, kRenderWidth, 0, kRenderHeight, -1, 1), &stats);
        batch().SetTexture(&texture, round);
        batch().Quad(corners[0], corners[1], corners[2], corners[3], uvMin, uvMax, color);
        batch().End();
        glDisable(GL_BLEND);
        return Capture();
    }
};

TEST_F(SpriteBatchTest, CoverageMarksTheCellsOfEveryVisibleTexelAndOfItsNeighbours) {
    // One visible texel at (8, 8) of the texture, the corner of four cells: a linear filter
    // reads it from all four. Rows are flipped on upload: it is image row 64 - 1 - 8.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide * kSide * 4), 0);
    rgba[static_cast<std::size_t>(((kSide - 1 - 8) * kSide + 8) * 4 + 3)] = 1;
    GlTexture texture;
    texture.Upload(kSide, kSide, rgba.data(), true);
    ASSERT_EQ(texture.coverColumns(), kSide / GlTexture::kCoverCell);
    ASSERT_EQ(texture.coverRows(), kSide / GlTexture::kCoverCell);
    int shown = 0;
    for (int row = 0; row < texture.coverRows(); ++row) {
        for (int column = 0; column < texture.coverColumns(); ++column) {
            shown += texture.CellShows(column, row) ? 1 : 0;
        }
    }
    EXPECT_EQ(shown, 4);
    for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        EXPECT_TRUE(texture.CellShows(column, row)) << column << "," << row;
    }

    // A texture filled region by region has no grid: everything shows.
    GlTexture later;
    later.Upload(kSide, kSide, nullptr, true);
    later.UploadRegion(0, 0, kSide, kSide, rgba.data());
    EXPECT_EQ(later.coverColumns(), 0);
    EXPECT_TRUE(later.CellShows(3, 3));
}

TEST_F(SpriteBatchTest, AQuadThroughTheCoverageGridLooksLikeTheWholeQuad) {
    const GridAndWhole ring(RingPixels());
    const GridAndWhole dot(RingPixels(6.0f));

    // The ring's hidden middle is an eighth of its square: cut out (four pieces, eight
    // triangles) only once that is worth more than the triangles it adds. The dot's margin
    // only shrinks its quad.
    struct Case {
        const char* name;
        const GridAndWhole* texture;
        Vector2 centre;
        float size, degrees;
        Vector2 uvMin, uvMax;
        int triangles;
    };
    const Case cases[] = {
        {"texel for pixel", &ring, {60, 50}, 64, 0, {0, 0}, {1, 1}, 2},
        {"shrunk off the pixel grid", &ring, {101.3f, 47.6f}, 41.7f, 0, {0, 0}, {1, 1}, 2},
        {"enlarged", &ring, {96, 54}, 100, 0, {0, 0}, {1, 1}, 8},
        {"enlarged and turned", &ring, {96, 54}, 104, 30, {0, 0}, {1, 1}, 8},
        {"turned", &ring, {96, 54}, 70, 30, {0, 0}, {1, 1}, 2},
        {"part of the texture (a fill)", &ring, {90, 50}, 60, 0, {0, 0.1f}, {0.63f, 0.8f}, 2},
        {"a dot in a wide margin", &dot, {93.4f, 51.2f}, 90, 0, {0, 0}, {1, 1}, 2},
        {"part of the dot", &dot, {93.4f, 51.2f}, 90, 0, {0.2f, 0.45f}, {0.9f, 1}, 2},
    };
    for (const Case& c : cases) {
        const Quaternion turn = Quaternion::Euler({0, 0, c.degrees});
        const Vector3 centre{c.centre.x, c.centre.y, 0};
        const float h = c.size / 2;
        const Vector3 corners[4] = {centre + turn * Vector3{-h, -h, 0}, centre + turn * Vector3{h, -h, 0},
                                    centre + turn * Vector3{h, h, 0}, centre + turn * Vector3{-h, h, 0}};
        const CapturedImage expected = DrawQuad(c.texture->whole, corners, c.uvMin, c.uvMax);
        EXPECT_EQ(stats.triangles, 2) << c.name;
        const CapturedImage actual = DrawQuad(c.texture->covered, corners, c.uvMin, c.uvMax);
        EXPECT_EQ(stats.triangles, c.triangles) << c.name;
        int apart = 0;
        for (std::size_t i = 0; i < expected.rgba.size(); ++i) {
            apart += std::abs(int(expected.rgba[i]) - int(actual.rgba[i])) > 2 ? 1 : 0;
        }
        // Rounding may put a pixel on a shared cell edge into the other cell.
        EXPECT_LE(apart, 3) << c.name;
    }
}

TEST_F(SpriteBatchTest, AQuadWhereNothingShowsDrawsNothing) {
    const GridAndWhole ring(RingPixels());
    const Vector3 corners[4] = {{40, 20, 0}, {120, 20, 0}, {120, 100, 0}, {40, 100, 0}};
    // Only the ring's empty middle.
    DrawQuad(ring.covered, corners, {0.4f, 0.4f}, {0.6f, 0.6f});
    EXPECT_EQ(stats.triangles, 0);
    EXPECT_EQ(stats.drawCalls, 0);
}

// Painted white on transparent as the game's icons are: coverage from the distance to the edge.
std::vector<std::uint8_t> RoundPixels(int side, RoundShape shape) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float r = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / side;
            const float outside = r - shape.outer, inside = shape.inner - r;
            const float d = shape.inner > 0 ? std::max(outside, inside) : outside;
            const float alpha = std::clamp(0.5f - d * side, 0.0f, 1.0f);
            rgba[static_cast<std::size_t>((y * side + x) * 4 + 3)] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
    return rgba;
}

TEST_F(SpriteBatchTest, ARoundShapeDrawnFromItsNumbersLooksLikeItsPainting) {
    struct Case {
        const char* name;
        RoundShape shape;
        float size;
    };
    const Case cases[] = {
        {"small disc", {0.48f, 0.0f}, 40},
        {"disc", {0.48f, 0.0f}, 100},
        {"ring", {0.48f, 0.38f}, 100},
        {"thin ring, enlarged", {0.45f, 0.41f}, 104},
    };
    constexpr int kPainted = 128;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> rgba = RoundPixels(kPainted, c.shape);
        GlTexture texture;
        texture.Upload(kPainted, kPainted, rgba.data(), true);
        const float h = c.size / 2;
        const Vector3 corners[4] = {{96 - h, 54 - h, 0}, {96 + h, 54 - h, 0}, {96 + h, 54 + h, 0}, {96 - h, 54 + h, 0}};
        const Color gold(1, 0.8f, 0.2f, 0.8f);
        const CapturedImage painted = DrawQuad(texture, corners, {0, 0}, {1, 1}, {}, gold);
        const CapturedImage shaped = DrawQuad(texture, corners, {0, 0}, {1, 1}, c.shape, gold);
        SaveForInspection(shaped);
        // Only edge pixels may differ, and only by a part of a pixel's coverage: a few of them
        // more where the painting, shrunk without mipmaps, steps at its edge.
        int apart = 0, inside = 0;
        for (std::size_t i = 0; i < painted.rgba.size(); i += 4) {
            int most = 0;
            for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int(painted.rgba[i + k]) - int(shaped.rgba[i + k])));
            apart += most > 40 ? 1 : 0;
            inside += painted.rgba[i] > 100 ? 1 : 0;  // the shape shows red over the blue ground
        }
        EXPECT_GT(inside, 0);
        EXPECT_LE(apart, c.size / 2) << "of about " << 3.14f * c.size << " edge pixels";
    }
}

TEST_F(SpriteBatchTest, AFlatPassJoinsRunsOfATextureOnlyWhereNothingBetweenIsCovered) {
    // Red textured quads and green flat ones along one row, in the order given; where they
    // overlap the later one must stay on top.
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(16 * 16 * 4), 255);
    GlTexture texture;
    texture.Upload(16, 16, white.data(), true);
    struct Strip {
        bool textured;
        float left, right;
    };
    struct Sample {
        int x;
        bool red;
    };
    const struct {
        const char* name;
        std::vector<Strip> strips;
        int drawCalls;
        std::vector<Sample> samples;
    } cases[] = {
        {"two icons on their backgrounds, apart",
         {{true, 10, 40}, {false, 20, 50}, {true, 100, 130}, {false, 110, 140}},
         2,
         {{15, true}, {45, false}, {105, true}, {120, false}}},
        {"an icon over the background it follows",
         {{true, 10, 40}, {false, 20, 50}, {true, 30, 60}},
         3,
         {{15, true}, {25, false}, {35, true}, {55, true}}},
    };
    const int middle = kRenderHeight / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glViewport(0, 0, kRenderWidth, kRenderHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats.Reset();
        batch().Begin(Matrix4x4::Ortho(0, kRenderWidth, 0, kRenderHeight, -1, 1), &stats, true);
        for (const Strip& strip : c.strips) {
            batch().SetTexture(strip.textured ? &texture : nullptr);
            const float bottom = static_cast<float>(middle - 8), top = static_cast<float>(middle + 8);
            batch().Quad({strip.left, bottom, 0}, {strip.right, bottom, 0}, {strip.right, top, 0},
                         {strip.left, top, 0}, {0, 0}, {1, 1},
                         strip.textured ? Color::red : Color::green);
        }
        batch().End();
        glDisable(GL_BLEND);
        const CapturedImage image = Capture();
        SaveForInspection(image);
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        for (const Sample& sample : c.samples) {
            const Color32 expected =
                sample.red ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255};
            EXPECT_TRUE(NearColor(image.At(sample.x, middle), expected)) << "x=" << sample.x;
        }
    }
}

}  // namespace
}  // namespace engine::test
