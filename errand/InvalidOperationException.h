// Raised when a call does not fit the object's current state ("Invalid task token", ...).
#pragma once

#include <stdexcept>
#include <string>

namespace CORVID::Tasks {

class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

}  // namespace CORVID::Tasks
