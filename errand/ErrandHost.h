// Holds the installed IErrandHost; without one, a built-in host keeps the library usable.
#pragma once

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
    static IErrandHost& Get() noexcept;

    /// A one-line description of an exception: its what() text, or "unknown exception".
    static std::string Describe(const std::exception_ptr& error);
};

}  // namespace CORVID::Tasks
