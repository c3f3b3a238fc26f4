// What an ad network says one shown ad earned: the ad SDK's paid value.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct AdValue {
    /// Micro-units of the currency (1,000,000 = one unit).
    std::int64_t value = 0;
    std::string currencyCode = "USD";
    /// The network's precision code (estimated, publisher-defined, precise...), passed through.
    int precision = 0;
};

}  // namespace game
