// Crash-reporting events written as JSON lines.
#include "game/services/LocalCrashReportingService.h"

#include "engine/content/JsonFields.h"
#include "game/services/JsonLinesLog.h"

namespace game {

// Imitates the crash-reporting service with a configurable dependency check and events written to
// a file. CheckAndFixDependenciesAsync hands out a task that the caller polls, and Finish fills in
// that same object through pending_, either at once or when called later. Analytics switches and
// events are each appended as one record.
std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::shared_ptr<const DependencyCheckTask>
LocalCrashReportingService::CheckAndFixDependenciesAsync() {
    pending_ = std::make_shared<DependencyCheckTask>();
    // Finish resets pending_, so without this second pointer a check completed at once would
    // return null.
    auto task = pending_;
    if (completeAtOnce) Finish();
    return task;
}

void LocalCrashReportingService::Finish() {
    // With no check pending, as on a repeated call, this does nothing.
    if (!pending_) return;
    // A fault leaves isCompleted false and the result at its default, so a waiting loop has to
    // watch both flags.
    if (!faultMessage.empty()) {
        pending_->isFaulted = true;
        pending_->exception = faultMessage;
    } else {
        pending_->isCompleted = true;
        pending_->result = dependencyStatus;
    }
    pending_.reset();
}

void LocalCrashReportingService::SetAnalyticsCollectionEnabled(bool enabled) {
    JsonLinesLog::Append("CrashReporting", FileName,
                         {{"event", "analytics_collection"}, {"enabled", enabled}});
}

void LocalCrashReportingService::LogEvent(std::string_view name,
                                          const std::vector<EventParameter>& parameters) {
    // Starting from an array makes an event without parameters record [] instead of null.
    engine::Json list = engine::Json::array();
    for (const EventParameter& p : parameters) {
        // The visitor keeps each value's own type, so a double of 0.0015 is written as a number
        // and "USD" as a string.
        std::visit(
            [&](const auto& v) {
                list.push_back(engine::Json::array({p.name, v}));
            },
            p.value);
    }
    JsonLinesLog::Append("CrashReporting", FileName, {{"event", name}, {"parameters", list}});
}

}  // namespace game
