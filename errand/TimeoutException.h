// Raised when an operation did not finish within its allotted time.
#pragma once

#include <stdexcept>
#include <string>

namespace CORVID::Tasks {

class TimeoutException : public std::runtime_error {
public:
    explicit TimeoutException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace CORVID::Tasks
