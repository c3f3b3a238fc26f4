// Raised when a required argument is missing.
#pragma once

#include <string>

#include "errand/ArgumentException.h"

namespace CORVID::Tasks {

// Supplies a standard message for a missing argument, or takes a custom one.
class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
    // The name comes first here, the reverse of ArgumentException's order.
    ArgumentNullException(std::string paramName, const std::string& message)
        : ArgumentException(message, std::move(paramName)) {}
};

}  // namespace CORVID::Tasks
