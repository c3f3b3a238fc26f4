// The game's painted icons: each is a visible shape on a clear square, no two look alike, and
// each can be fetched by its name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/art/Icons.h"

namespace game::test {
namespace {

using art::Icon;

double Coverage(const engine::Sprite& sprite) {
    double alpha = 0.0;
    for (std::size_t i = 3; i < sprite.rgba.size(); i += 4) alpha += sprite.rgba[i] / 255.0;
    return alpha / (static_cast<double>(sprite.width) * sprite.height);
}

TEST(IconsTest, EveryIconIsAVisibleDistinctShape) {
    for (int i = 0; i < art::kIconCount; ++i) {
        const auto icon = static_cast<Icon>(i);
        SCOPED_TRACE(art::IconName(icon));
        const auto sprite = art::GetIcon(icon);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite, art::GetIcon(icon));  // painted once, then shared
        EXPECT_EQ(sprite->name, art::IconName(icon));
        ASSERT_EQ(sprite->rgba.size(), static_cast<std::size_t>(sprite->width) * sprite->height * 4);
        const double covered = Coverage(*sprite);
        EXPECT_GT(covered, 0.05);
        EXPECT_LT(covered, 0.9);
        // The corners stay clear: an icon never fills its square.
        EXPECT_EQ(sprite->rgba[3], 0);
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(sprite->rgba, art::GetIcon(static_cast<Icon>(j))->rgba)
                << "same as " << art::IconName(static_cast<Icon>(j));
        }
    }
}

// The UI draws icons from one shared texture: each icon's pixels sit in the atlas unchanged, at
// a place of its own with a clear gutter round it. The disc and the ring are drawn from their
// radii instead.
TEST(IconsTest, EveryIconButTheRoundOnesSitsInOneAtlasPixelForPixel) {
    const auto atlas = art::GetIcon(Icon::Jump)->atlas;
    ASSERT_NE(atlas, nullptr);
    for (const Icon round : {Icon::Disc, Icon::Ring}) {
        const auto sprite = art::GetIcon(round);
        EXPECT_EQ(sprite->atlas, nullptr) << art::IconName(round);
        EXPECT_GT(sprite->roundOuter, sprite->roundInner) << art::IconName(round);
    }
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < art::kIconCount; ++i) {
        const auto sprite = art::GetIcon(static_cast<Icon>(i));
        if (sprite->roundOuter > 0.0f) continue;
        SCOPED_TRACE(sprite->name);
        ASSERT_EQ(sprite->atlas, atlas);
        ASSERT_GE(sprite->atlasX, 1);
        ASSERT_GE(sprite->atlasY, 1);
        ASSERT_LE(sprite->atlasX + sprite->width, atlas->width - 1);
        ASSERT_LE(sprite->atlasY + sprite->height, atlas->height - 1);
        for (const auto& [x, y] : places) {
            EXPECT_TRUE(std::abs(x - sprite->atlasX) > sprite->width || std::abs(y - sprite->atlasY) > sprite->height)
                << "overlaps or touches another icon";
        }
        places.emplace_back(sprite->atlasX, sprite->atlasY);
        int apart = 0;
        for (int y = -1; y <= sprite->height; ++y) {
            for (int x = -1; x <= sprite->width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(sprite->atlasY + y) * atlas->width +
                                        static_cast<std::size_t>(sprite->atlasX + x)) * 4;
                const bool gutter = x < 0 || y < 0 || x == sprite->width || y == sprite->height;
                if (gutter) {
                    apart += atlas->rgba[at + 3] != 0 ? 1 : 0;
                    continue;
                }
                const std::size_t own = (static_cast<std::size_t>(y) * sprite->width + static_cast<std::size_t>(x)) * 4;
                for (std::size_t k = 0; k < 4; ++k) apart += atlas->rgba[at + k] != sprite->rgba[own + k] ? 1 : 0;
            }
        }
        EXPECT_EQ(apart, 0);
    }
}

TEST(IconsTest, IconsAreFoundByNameAndUnknownNamesFindNothing) {
    for (int i = 0; i < art::kIconCount; ++i) {
        const auto icon = static_cast<Icon>(i);
        EXPECT_EQ(art::GetIcon(art::IconName(icon)), art::GetIcon(icon)) << art::IconName(icon);
    }
    EXPECT_EQ(art::GetIcon("coin"), nullptr);  // names are exact
    EXPECT_EQ(art::GetIcon(""), nullptr);
    EXPECT_EQ(art::GetIcon("NoSuchIcon"), nullptr);
}

}  // namespace
}  // namespace game::test
