// Small enumerations shared by tween handles, sequences and the tween shortcuts.
#pragma once

#include <cstdint>

namespace engine::tween {

/// How a tween with several loops starts its next loop: from the start again, or back and
/// forth (odd loops play the same curve backwards).
enum class LoopType { Restart, Yoyo };

/// Fast takes the shortest way to the target rotation; FastBeyond360 interpolates the Euler
/// angles themselves, so (0, 720, 0) spins twice.
enum class RotateMode { Fast, FastBeyond360 };

enum class PathType { Linear, CatmullRom };
/// Only full 3D paths are implemented; the mode is accepted for readability at call sites.
enum class PathMode { Full3D };

/// Where a tween lives in the pool: a slot index plus the slot's generation. Generation 0
/// never names a live tween, so a default id is "no tween".
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

}  // namespace engine::tween
