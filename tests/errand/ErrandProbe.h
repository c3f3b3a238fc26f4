// A fire-and-forget routine that awaits one handle and records when and how it resumed.
#pragma once

#include <exception>
#include <optional>

#include "errand/Errand.h"
#include "tests/errand/FakeErrandHost.h"

namespace errand_test {

struct Probe {
    bool resumed = false;
    int resumedAtFrame = -1;
    bool resumedInsideCall = false;
    std::exception_ptr error;
};

inline CORVID::Tasks::Errand AwaitInto(CORVID::Tasks::Errand task, Probe& probe,
                                       const FakeErrandHost& host) {
    try {
        co_await task;
    } catch (...) {
        probe.error = std::current_exception();
    }
    probe.resumed = true;
    probe.resumedAtFrame = host.frame;
}

/// Starts AwaitInto and notes whether it finished inside the starting call.
inline Probe& Watch(CORVID::Tasks::Errand task, Probe& probe, const FakeErrandHost& host) {
    AwaitInto(std::move(task), probe, host);
    probe.resumedInsideCall = probe.resumed;
    return probe;
}

template <class E>
std::optional<E> ErrorAs(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

inline std::string Message(const std::exception_ptr& error) {
    return CORVID::Tasks::ErrandHost::Describe(error);
}

}  // namespace errand_test
