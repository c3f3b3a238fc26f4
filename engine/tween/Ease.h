// Easing curves for tweens: the usual family (sine, quad, cubic, quart, quint, expo, circ,
// elastic, back, bounce in their In/Out/InOut forms) mapping progress 0..1 to an eased factor.
#pragma once

#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased factor for progress `t`. `t` is clamped to 0..1 and the ends are exact (0 gives
/// 0, 1 gives 1); in between, back and elastic curves overshoot outside 0..1 on purpose.
float Evaluate(Ease ease, float t);

/// The ease named exactly like the enumerator ("OutQuad", "Linear"), for content files.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine::tween
