// The game's painted icons: each is a visible shape on a clear square, no two look alike, and
// each can be fetched by its name.
#include <gtest/gtest.h>

#include <cstdint>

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
