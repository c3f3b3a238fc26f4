// The game's one seedable random source. Every random choice goes through it, so a
// headless run with the same seed and inputs replays exactly. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// PCG32 (XSH-RR) written out here so sequences do not depend on the standard library.
/// The process starts from a fixed seed; the app reseeds with InitState (the
/// headless runner with --seed).
class Random {
public:
    /// Restarts the sequence; the same seed always gives the same sequence.
    static void InitState(std::uint32_t seed);

    /// The complete generator state, to save and restore a sequence position.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t inc = 0;
    };
    static State state();
    static void SetState(const State& s);

    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform in [min, max], both ends included (order of the arguments does not matter).
    static float Range(float min, float max);
    /// Uniform integer in [min, maxExclusive); returns min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);

    /// Uniform point inside (or on) the sphere of radius 1.
    static Vector3 insideUnitSphere();
    /// Uniform point inside (or on) the circle of radius 1.
    static Vector2 insideUnitCircle();
    /// Uniform point on the sphere of radius 1.
    static Vector3 onUnitSphere();
    /// Uniformly distributed rotation.
    static Quaternion rotation();

    /// Next raw 32-bit output.
    static std::uint32_t NextUInt();

private:
    static State s_;
};

}  // namespace engine
