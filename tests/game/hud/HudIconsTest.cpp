// The HUD's painted icons: each is a visible shape on a clear square, and no two look alike.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/hud/HudIcons.h"

namespace game::test {
namespace {

using hud::HudIcon;

double Coverage(const engine::Sprite& sprite) {
    double alpha = 0.0;
    for (std::size_t i = 3; i < sprite.rgba.size(); i += 4) alpha += sprite.rgba[i] / 255.0;
    return alpha / (static_cast<double>(sprite.width) * sprite.height);
}

TEST(HudIconsTest, EveryIconIsAVisibleDistinctShape) {
    for (int i = 0; i < hud::kHudIconCount; ++i) {
        const auto icon = static_cast<HudIcon>(i);
        SCOPED_TRACE(hud::HudIconName(icon));
        const auto sprite = hud::GetHudIcon(icon);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite, hud::GetHudIcon(icon));  // painted once, then shared
        EXPECT_EQ(sprite->name, hud::HudIconName(icon));
        ASSERT_EQ(sprite->rgba.size(), static_cast<std::size_t>(sprite->width) * sprite->height * 4);
        const double covered = Coverage(*sprite);
        EXPECT_GT(covered, 0.05);
        EXPECT_LT(covered, 0.9);
        // The corners stay clear: an icon never fills its square.
        EXPECT_EQ(sprite->rgba[3], 0);
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(sprite->rgba, hud::GetHudIcon(static_cast<HudIcon>(j))->rgba)
                << "same as " << hud::HudIconName(static_cast<HudIcon>(j));
        }
    }
}

}  // namespace
}  // namespace game::test
