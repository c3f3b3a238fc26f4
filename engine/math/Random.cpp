// PCG32 (O'Neill, XSH-RR variant) and the engine's random helpers built on it.
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
// Stream 54 of the PCG reference demo (increment = 2 * stream + 1), fixed so only the
// seed picks the sequence and seed 42 reproduces the published reference outputs.
constexpr std::uint64_t kIncrement = (54ull << 1u) | 1u;
constexpr std::uint32_t kDefaultSeed = 0x4D41475Au;  // "MAGZ"

constexpr std::uint64_t SeededState(std::uint32_t seed) {
    // The reference pcg32_srandom: step, add the seed, step.
    std::uint64_t state = 0;
    state = state * kMultiplier + kIncrement;
    state += seed;
    state = state * kMultiplier + kIncrement;
    return state;
}

}  // namespace

// Constant-initialised, so randomness used by other static initialisers is well defined.
constinit Random::State Random::s_{SeededState(kDefaultSeed), kIncrement};

void Random::InitState(std::uint32_t seed) {
    s_ = State{SeededState(seed), kIncrement};
}

Random::State Random::state() {
    return s_;
}

void Random::SetState(const State& s) {
    s_ = s;
    s_.inc |= 1u;  // the increment must be odd for the full period
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = s_.state;
    s_.state = old * kMultiplier + s_.inc;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((-rot) & 31u));
}

float Random::value() {
    // 24 random bits map exactly onto floats; dividing by 2^24 - 1 includes both 0 and 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto bound = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely (no modulo bias).
    std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t r = NextUInt();
        if (r >= threshold) {
            return static_cast<int>(static_cast<std::int64_t>(min) + (r % bound));
        }
    }
}

Vector3 Random::onUnitSphere() {
    float z = Range(-1.0f, 1.0f);
    float phi = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 Random::insideUnitSphere() {
    // Radius by the cube root so points fill the volume evenly.
    Vector3 direction = onUnitSphere();
    return direction * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
    float phi = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(value());
    return {r * std::cos(phi), r * std::sin(phi)};
}

Quaternion Random::rotation() {
    // Shoemake's uniform unit quaternion.
    float u1 = value();
    float u2 = value() * 2.0f * Mathf::PI;
    float u3 = value() * 2.0f * Mathf::PI;
    float a = std::sqrt(1.0f - u1);
    float b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3))
        .normalized();
}

}  // namespace engine
