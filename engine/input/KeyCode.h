// The keys the game and its test builds read. Front ends map their own key codes onto these.
#pragma once

#include <cstdint>

namespace engine {

// clang-format off
enum class KeyCode : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M,
    N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, LeftShift, RightShift, LeftControl, RightControl,
    Escape, Return, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

}  // namespace engine
