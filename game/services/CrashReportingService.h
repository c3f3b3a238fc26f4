// The crash-reporting and analytics service as the game sees it: a dependency check that
// completes later, analytics collection, and named events with ordered parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

enum class DependencyStatus : std::int32_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

/// The answer to a dependency check, filled in by the service when it is done.
struct DependencyCheckTask {
    bool isCompleted = false;
    bool isFaulted = false;
    /// The failure's message when faulted.
    std::string exception;
    DependencyStatus result = DependencyStatus::UnavailableOther;
};

struct EventParameter {
    std::string name;
    std::variant<double, std::int64_t, std::string> value;
};

class ICrashReportingService {
public:
    virtual ~ICrashReportingService() = default;
    /// Starts the check; the caller polls the task until it is completed or faulted.
    virtual std::shared_ptr<const DependencyCheckTask> CheckAndFixDependenciesAsync() = 0;
    /// The service's default app; false when it has none.
    virtual bool GetDefaultApp() = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Parameters keep their order.
    virtual void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) = 0;
};

}  // namespace game
