// The standard error of an operation stopped by cancellation.
#pragma once

#include <stdexcept>
#include <string>

namespace CORVID::Tasks {

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
    explicit OperationCanceledException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace CORVID::Tasks
