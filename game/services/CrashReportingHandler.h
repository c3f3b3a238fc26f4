// Starts the crash-reporting and analytics service: checks its dependencies, then switches on
// analytics collection. Lives for the whole run.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Routine.h"
#include "game/services/CrashReportingService.h"

namespace game {

/// A failed check (faulted, or a status other than Available) is logged as an error and the
/// game goes on without the service.
class CrashReportingHandler : public engine::Component {
public:
    bool crashReportingInitialized = false;

    /// The service every wrapper sends to; the local stand-in unless one was installed.
    static ICrashReportingService& Service();
    /// Installs a service; nullptr brings back a fresh local stand-in.
    static void SetService(std::shared_ptr<ICrashReportingService> service);

    CrashReportingHandler() = default;
    CrashReportingHandler(const CrashReportingHandler&) = default;
    std::string TypeName() const override { return "CrashReportingHandler"; }

protected:
    void Start() override;

private:
    engine::Routine Initialise();
};

}  // namespace game
