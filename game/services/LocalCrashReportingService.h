// The crash-reporting service's local stand-in: events as JSON lines in crash_reporting.jsonl
// in the state folder; the dependency check answers with a configured outcome.
#pragma once

#include <string>

#include "game/services/CrashReportingService.h"

namespace game {

///   {"event":"paid_ad_impression","parameters":[["value",0.0015],["currency","USD"],...]}
///   {"event":"analytics_collection","enabled":true}
/// Parameters are [name, value] pairs so their order survives.
class LocalCrashReportingService : public ICrashReportingService {
public:
    static constexpr std::string_view FileName = "crash_reporting.jsonl";

    /// The check's outcome: done at once with `dependencyStatus`, or faulted with
    /// `faultMessage` when that is not empty.
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    std::string faultMessage;
    /// When false the check stays pending until Finish() (tests of the waiting loop).
    bool completeAtOnce = true;

    std::shared_ptr<const DependencyCheckTask> CheckAndFixDependenciesAsync() override;
    bool GetDefaultApp() override { return true; }
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) override;

    /// Completes (or faults) a pending check as configured.
    void Finish();

private:
    std::shared_ptr<DependencyCheckTask> pending_;
};

}  // namespace game
