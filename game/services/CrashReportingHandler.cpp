// The crash-reporting service's start-up check.
#include "game/services/CrashReportingHandler.h"

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/SceneManager.h"
#include "game/services/LocalCrashReportingService.h"

namespace game {
namespace {

// Holds the shared crash-reporting service and runs its start-up check as a coroutine. Start
// launches Initialise, which polls the dependency task and switches analytics on only once every
// check has passed. The slot starts empty and is filled by the first Service call or by
// SetService.
std::shared_ptr<ICrashReportingService>& Slot() {
    static std::shared_ptr<ICrashReportingService> service;
    return service;
}

}  // namespace

ICrashReportingService& CrashReportingHandler::Service() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<LocalCrashReportingService>();
    return *slot;
}

// A null only empties the slot; the next Service call builds the replacement.
void CrashReportingHandler::SetService(std::shared_ptr<ICrashReportingService> service) {
    Slot() = std::move(service);
}

void CrashReportingHandler::Start() {
    engine::Log::Info("CrashReporting: starting");
    engine::SceneManager::DontDestroyOnLoad(&gameObject());
    StartCoroutine(Initialise());
}

engine::Routine CrashReportingHandler::Initialise() {
    // Held for the whole wait: the service may swap its slot, the task stays ours.
    const std::shared_ptr<const DependencyCheckTask> task =
        Service().CheckAndFixDependenciesAsync();
    while (!task->isCompleted && !task->isFaulted) co_yield nullptr;

    // The fault is tested first because a faulted task carries its reason in `exception`, not in
    // `result`.
    if (task->isFaulted) {
        engine::Log::Error("CrashReporting: dependency check failed: {}", task->exception);
        co_return;
    }
    if (task->result != DependencyStatus::Available) {
        engine::Log::Error("CrashReporting: could not resolve all dependencies: {}",
                           ToString(task->result));
        co_return;
    }
    // Fetched again after the wait, since SetService may have replaced the service meanwhile.
    ICrashReportingService& service = Service();
    if (!service.GetDefaultApp()) {
        engine::Log::Error("CrashReporting: no default app");
        co_return;
    }
    service.SetAnalyticsCollectionEnabled(true);
    crashReportingInitialized = true;
    engine::Log::Info("CrashReporting: initialised");
}

}  // namespace game
