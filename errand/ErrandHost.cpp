// The installed host and the built-in fallback used when none is installed.
#include "errand/ErrandHost.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace CORVID::Tasks {

// Turns exceptions into log text and provides the clock-and-stderr host that ErrandHost::Get falls
// back to. This LogException goes through the virtual LogError, so a host's own error log receives
// the described exceptions too.
void IErrandHost::LogException(const std::exception_ptr& error) {
    LogError(ErrandHost::Describe(error));
}

namespace {

class SteadyClockHost final : public IErrandHost {
public:
    float GetTime() override { return Seconds(); }
    float GetRealtimeSinceStartup() override { return Seconds(); }
    void LogInfo(std::string_view message) override { Write("info", message); }
    void LogWarning(std::string_view message) override { Write("warning", message); }
    void LogError(std::string_view message) override { Write("error", message); }
    bool IsOwnerDestroyed(const void*) override { return false; }
    bool IsQuitting() override { return false; }
    void OnDriverNeeded() override {}

private:
    float Seconds() const {
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    }
    static void Write(const char* level, std::string_view message) {
        // A string_view need not end in a null character, so the length is passed as the
        // precision, which printf takes as an int.
        std::fprintf(stderr, "[errand] [%s] %.*s\n", level, static_cast<int>(message.size()),
                     message.data());
    }
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

}  // namespace

IErrandHost& ErrandHost::Fallback() noexcept {
    // Built on the first call, which is also when its clock starts.
    static SteadyClockHost host;
    return host;
}

void ErrandHost::Set(IErrandHost* host) noexcept {
    // Release pairs with the acquire load in Get, so a thread that sees the pointer also sees the
    // host's earlier initialization.
    installed.store(host, std::memory_order_release);
}

std::string ErrandHost::Describe(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it lets the handlers sort it
        // by type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace CORVID::Tasks
