// Records broken preconditions instead of stopping the test, so a test can see both the
// failure and the checked call's early return.
#pragma once

#include "engine/system/Precondition.h"

#include <string>
#include <vector>

namespace engine::test {

class PreconditionCapture {
public:
    PreconditionCapture() : previous_(SetPreconditionHandler(&Record)) { Failures().clear(); }
    ~PreconditionCapture() { SetPreconditionHandler(previous_); }
    PreconditionCapture(const PreconditionCapture&) = delete;
    PreconditionCapture& operator=(const PreconditionCapture&) = delete;

    /// The messages of the preconditions broken since this capture began.
    const std::vector<std::string>& failures() const { return Failures(); }

private:
    static std::vector<std::string>& Failures() {
        static std::vector<std::string> failures;
        return failures;
    }
    static void Record(const char*, const char* message, const char*, int) {
        Failures().emplace_back(message);
    }
    PreconditionHandler previous_;
};

}  // namespace engine::test
