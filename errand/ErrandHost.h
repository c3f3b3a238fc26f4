// Holds the installed IErrandHost; without one, a built-in host keeps the library usable.
#pragma once

#include <atomic>
#include <exception>
#include <string>

#include "errand/IErrandHost.h"

namespace CORVID::Tasks {

class ErrandHost {
public:
    /// Installs `host` (not owned; it must outlive its use). Null restores the built-in
    /// host: game time and real time both read a steady clock started at first use, log
    /// lines go to stderr, no owner is ever destroyed, nothing is quitting, and nobody
    /// drives the passes — whoever uses the library that way calls
    /// ErrandScheduler::Update() and FixedUpdate() itself.
    static void Set(IErrandHost* host) noexcept;
    /// Inline: every pass and every delay asks for the host.
    static IErrandHost& Get() noexcept {
        IErrandHost* host = installed.load(std::memory_order_acquire);
        return host ? *host : Fallback();
    }

    /// A one-line description of an exception: its what() text, or "unknown exception".
    static std::string Describe(const std::exception_ptr& error);

private:
    static IErrandHost& Fallback() noexcept;
    static inline std::atomic<IErrandHost*> installed{nullptr};
};

}  // namespace CORVID::Tasks
