// Coin balance arithmetic and its mirror in the stored preferences.
#include "game/economy/EconomyManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/system/Log.h"
#include "game/persistence/PreferenceHandler.h"

namespace game {

void EconomyManager::OnEnable() {
    LoadPrice();
}

void EconomyManager::LoadPrice() {
    totalPrice = PreferenceHandler::LoadTotalPrice();
}

bool EconomyManager::HasEnoughPrice(int cost) const {
    return totalPrice >= cost;
}

// A cost equal to the balance passes and leaves 0, matching HasEnoughPrice.
void EconomyManager::DeductPrice(int cost, CurrencyPlacement /*placement*/) {
    if (totalPrice < cost) {
        engine::Log::Warning("Not enough price available to deduct.");
        return;
    }
    totalPrice -= cost;
    SavePrice();
}

// Works from the floor, so negatives need no special case: -2.5 has floor -3 and difference 0.5,
// and as -3 is odd the result is -2.
double EconomyManager::RoundHalfToEven(double amount) {
    const double floor = std::floor(amount);
    const double diff = amount - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

void EconomyManager::AddPrice(float amount, CurrencyPlacement /*placement*/) {
    // NaN would fail both clamp comparisons below and reach the cast to int, which is undefined
    // for it.
    if (!std::isfinite(amount)) {
        engine::Log::Warning("Coin amount {} is not a number; balance unchanged.", amount);
        return;
    }
    // A huge reward must not wrap the balance negative; clamp in a wider type first.
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // A double holds every 32-bit int exactly, so the clamp sees the true total: 2147483000 + 1000
    // exceeds 2147483647 and is stored as 2147483647.
    const double sum = static_cast<double>(totalPrice) + RoundHalfToEven(amount);
    totalPrice = static_cast<int>(sum < kMin ? kMin : (sum > kMax ? kMax : sum));
    SavePrice();
}

void EconomyManager::SavePrice() {
    PreferenceHandler::SaveTotalPrice(totalPrice);
}

}  // namespace game
