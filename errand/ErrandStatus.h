// Lifecycle of a completion source: pending, then exactly one final state.
#pragma once

#include <cstdint>
#include <string_view>

namespace CORVID::Tasks {

enum class ErrandStatus : std::int32_t { Pending = 0, Succeeded = 1, Faulted = 2, Canceled = 3 };

struct ErrandStatusExtensions {
    static constexpr bool IsCompleted(ErrandStatus status) noexcept {
        return status != ErrandStatus::Pending;
    }
    /// The status name, as used in error messages ("Pending", "Succeeded", ...).
    static constexpr std::string_view ToString(ErrandStatus status) noexcept {
        switch (status) {
            case ErrandStatus::Pending:
                return "Pending";
            case ErrandStatus::Succeeded:
                return "Succeeded";
            case ErrandStatus::Faulted:
                return "Faulted";
            case ErrandStatus::Canceled:
                return "Canceled";
        }
        return "Unknown";
    }
};

}  // namespace CORVID::Tasks
